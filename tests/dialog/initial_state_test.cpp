// What a person sees when the dialog opens, and how the keyboard moves
// through it.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "dialog/gui_harness.h"
#include "platform/pmtest_qt.h"

namespace {

// The radio selection as the procedure leaves WM_INITDLG, before the posted
// selection has arrived.
LONG CheckIndexAfterInit = -2;

MRESULT RecordingDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MRESULT Result = MainDlgProc(hwnd, msg, mp1, mp2);
  if (msg == WM_INITDLG) {
    CheckIndexAfterInit = LONGFROMMR(WinSendDlgItemMsg(hwnd, RB_PRINCIPAL, BM_QUERYCHECKINDEX, nullptr, nullptr));
  }
  return Result;
}

} // namespace

TEST_F(GuiTest, OpensWithDefaultsAndEmptyTable) {
  RunDialog([](HWND Dialog) {
    QSpinBox *Spin = ControlAs<QSpinBox>(Dialog, SPB_MONTHS);
    EXPECT_EQ(Spin->minimum(), 0);
    EXPECT_EQ(Spin->maximum(), 480);
    EXPECT_EQ(Spin->value(), 360);
    EXPECT_TRUE(ControlAs<QRadioButton>(Dialog, RB_PAYMENT)->isChecked());
    for (ULONG Id : {ULONG(EF_PRINCIPAL), ULONG(EF_APR), ULONG(EF_PAYMENT)}) {
      SCOPED_TRACE(Id);
      EXPECT_EQ(FieldText(Dialog, Id), "");
    }
    EXPECT_FALSE(Control(Dialog, PB_SAVE)->isEnabled());
    EXPECT_TRUE(Control(Dialog, PB_COMPUTE)->isEnabled());
    EXPECT_EQ(Titles(Dialog),
              (std::vector<std::string>{"Date", "Principal", "Interest", "Remaining Principal", "Total Interest"}));
    EXPECT_TRUE(Table(Dialog)->horizontalHeader()->isVisible());
    EXPECT_EQ(RowCount(Dialog), 0);
    EXPECT_EQ(PmTestWidget(Dialog)->windowTitle().toStdString(), "Zelvaro");
  });
}

TEST_F(GuiTest, PaymentIsSelectedOnlyOnceTheDialogRuns) {
  RunDialog(
      [](HWND Dialog) {
        EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(Dialog, RB_PRINCIPAL, BM_QUERYCHECKINDEX, nullptr, nullptr)), 3);
      },
      RecordingDlgProc);
  EXPECT_EQ(CheckIndexAfterInit, -1);
}

TEST_F(GuiTest, TitlesAreReadFromTheRecord) {
  RunDialog([this](HWND Dialog) {
    // The columns reference the record's texts rather than copies of them.
    std::strcpy(Mort.Title[3], "Left to pay");
    EXPECT_EQ(Titles(Dialog)[3], "Left to pay");
  });
}

TEST_F(GuiTest, NoPushButtonIsDefault) {
  RunDialog([](HWND Dialog) {
    for (ULONG Id : {ULONG(PB_COMPUTE), ULONG(PB_SAVE), ULONG(DID_OK)}) {
      SCOPED_TRACE(Id);
      QPushButton *Button = ControlAs<QPushButton>(Dialog, Id);
      EXPECT_FALSE(Button->isDefault());
      EXPECT_FALSE(Button->autoDefault());
    }
    // Enter in a field clicks nothing: the table stays empty, Save disabled.
    TypeInto(Dialog, EF_PRINCIPAL, "100000");
    QTest::keyClick(Control(Dialog, EF_PRINCIPAL), Qt::Key_Return);
    EXPECT_EQ(RowCount(Dialog), 0);
    EXPECT_FALSE(Control(Dialog, PB_SAVE)->isEnabled());
  });
}

TEST_F(GuiTest, FocusChainFollowsTemplateOrder) {
  RunDialog([](HWND Dialog) {
    const ULONG Order[] = {RB_PRINCIPAL, RB_APR,     RB_MONTHS,  RB_PAYMENT, EF_PRINCIPAL, EF_APR,
                           SPB_MONTHS,   EF_PAYMENT, PB_COMPUTE, PB_SAVE,    CNR_SCHEDULE, DID_OK};
    std::vector<QWidget *> Expected;
    for (ULONG Id : Order) {
      Expected.push_back(Control(Dialog, Id));
    }
    std::vector<QWidget *> Chain;
    QWidget *Start = Control(Dialog, RB_PRINCIPAL);
    QWidget *Widget = Start;
    do {
      if (std::find(Expected.begin(), Expected.end(), Widget) != Expected.end()) {
        Chain.push_back(Widget);
      }
      Widget = Widget->nextInFocusChain();
    } while (Widget != Start && Chain.size() < 64);
    EXPECT_EQ(Chain, Expected);
  });
}

TEST_F(GuiTest, TabSkipsDisabledSave) {
  RunDialog([](HWND Dialog) {
    // From the payment field: Compute, then (Save being disabled) the table, then Exit.
    const ULONG Visits[] = {PB_COMPUTE, CNR_SCHEDULE, DID_OK};
    Control(Dialog, EF_PAYMENT)->setFocus();
    for (ULONG Id : Visits) {
      SCOPED_TRACE(Id);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), Control(Dialog, Id));
    }
  });
}
