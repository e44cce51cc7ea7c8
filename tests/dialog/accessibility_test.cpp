// What a screen reader is told about each control, read through the
// toolkit's accessibility interface: radio buttons with their checked
// state and what choosing them does, fields named by the quantity they
// hold, a named table with its column titles, and buttons named by their
// texts; and the focus is drawn from the start.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QStyleOption>
#include <QTableView>

#include "dialog/gui_harness.h"
#include "platform/pmtest_qt.h"

namespace {

QAccessibleInterface *Accessible(HWND Dialog, ULONG Id) {
  return QAccessible::queryAccessibleInterface(Control(Dialog, Id));
}

} // namespace

TEST_F(GuiTest, EveryControlHasTheRoleAndNameAPersonExpects) {
  struct CASE {
    ULONG Id;
    QAccessible::Role Role;
    const char *Name;
  };
  const CASE Cases[] = {
      {RB_PRINCIPAL, QAccessible::RadioButton,  "Principal"            },
      {RB_APR,       QAccessible::RadioButton,  "APR"                  },
      {RB_MONTHS,    QAccessible::RadioButton,  "# of Months"          },
      {RB_PAYMENT,   QAccessible::RadioButton,  "Payment"              },
      {EF_PRINCIPAL, QAccessible::EditableText, "Principal"            },
      {EF_APR,       QAccessible::EditableText, "APR"                  },
      {SPB_MONTHS,   QAccessible::SpinBox,      "Number of months"     },
      {EF_PAYMENT,   QAccessible::EditableText, "Payment"              },
      {PB_COMPUTE,   QAccessible::Button,       "Compute"              },
      {PB_SAVE,      QAccessible::Button,       "Save"                 },
      {CNR_SCHEDULE, QAccessible::Table,        "Amortization schedule"},
      {DID_OK,       QAccessible::Button,       "Exit"                 },
  };
  RunDialog([&Cases](HWND Dialog) {
    for (const CASE &Case : Cases) {
      SCOPED_TRACE(Case.Name);
      QAccessibleInterface *Interface = Accessible(Dialog, Case.Id);
      ASSERT_NE(Interface, nullptr);
      EXPECT_EQ(Interface->role(), Case.Role);
      EXPECT_EQ(Interface->text(QAccessible::Name).toStdString(), Case.Name);
    }
  });
}

TEST_F(GuiTest, RadioButtonsTellWhichIsChecked) {
  RunDialog([](HWND Dialog) {
    struct CASE {
      ULONG Id;
      bool Checked;
    };
    const CASE Cases[] = {
        {RB_PRINCIPAL, false},
        {RB_APR,       true },
        {RB_MONTHS,    false},
        {RB_PAYMENT,   false},
    };
    Click(Dialog, RB_APR);
    for (const CASE &Case : Cases) {
      SCOPED_TRACE(Case.Id);
      QAccessible::State State = Accessible(Dialog, Case.Id)->state();
      EXPECT_TRUE(State.checkable);
      EXPECT_EQ(bool(State.checked), Case.Checked);
    }
  });
}

TEST_F(GuiTest, TableTellsItsColumnTitlesAndCells) {
  RunDialog([](HWND Dialog) {
    ComputeWith(Dialog, "100000", "6", "", RB_PAYMENT);
    QAccessibleTableInterface *Table = Accessible(Dialog, CNR_SCHEDULE)->tableInterface();
    ASSERT_NE(Table, nullptr);
    EXPECT_EQ(Table->columnCount(), 5);
    EXPECT_EQ(Table->rowCount(), 360);
    std::vector<std::string> Described;
    for (int Column = 0; Column < Table->columnCount(); ++Column) {
      Described.push_back(Table->columnDescription(Column).toStdString());
    }
    EXPECT_EQ(Described, Titles(Dialog));
    QAccessibleInterface *FirstInterest = Table->cellAt(0, 2);
    ASSERT_NE(FirstInterest, nullptr);
    EXPECT_EQ(FirstInterest->text(QAccessible::Name).toStdString(), "500.00");
  });
}

TEST_F(GuiTest, RadioButtonsSayThatChoosingThemPicksTheUnknown) {
  struct CASE {
    ULONG Id;
    const char *Quantity;
  };
  const CASE Cases[] = {
      {RB_PRINCIPAL, "the principal"       },
      {RB_APR,       "the APR"             },
      {RB_MONTHS,    "the number of months"},
      {RB_PAYMENT,   "the payment"         },
  };
  RunDialog([&Cases](HWND Dialog) {
    for (const CASE &Case : Cases) {
      SCOPED_TRACE(Case.Quantity);
      std::string Description = Accessible(Dialog, Case.Id)->text(QAccessible::Description).toStdString();
      EXPECT_NE(Description.find(Case.Quantity), std::string::npos) << Description;
      EXPECT_NE(Description.find("Compute solves for"), std::string::npos) << Description;
    }
    // The label on screen stays as the template has it.
    EXPECT_EQ(ControlAs<QAbstractButton>(Dialog, RB_MONTHS)->text().toStdString(), "# of Months");
  });
}

TEST_F(GuiTest, TheFocusIsDrawnFromTheStart) {
  RunDialog([](HWND Dialog) {
    QWidget *Focus = QApplication::focusWidget();
    ASSERT_NE(Focus, nullptr);
    EXPECT_EQ(Focus->window(), PmTestWidget(Dialog));
    // The state the style draws the focused control with.
    QStyleOption Option;
    Option.initFrom(Focus);
    EXPECT_TRUE(Option.state & QStyle::State_HasFocus);
    EXPECT_TRUE(Option.state & QStyle::State_KeyboardFocusChange);
  });
}
