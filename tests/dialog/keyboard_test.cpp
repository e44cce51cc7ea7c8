// The dialog without a mouse: Tab and Shift+Tab walk the controls and leave
// a filled table, the arrows move the radio selection, Enter and Space press
// the focused button and nothing else, Alt chords type nothing, Ctrl+C
// copies the selected row, and Ctrl+A then Ctrl+C the whole schedule.
#include <QApplication>
#include <QClipboard>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "dialog/gui_harness.h"
#include "platform/pmtest.h"
#include "platform/pmtest_qt.h"

namespace {

const ULONG AllControls[] = {RB_PRINCIPAL, RB_APR,     RB_MONTHS,  RB_PAYMENT, EF_PRINCIPAL, EF_APR,
                             SPB_MONTHS,   EF_PAYMENT, PB_COMPUTE, PB_SAVE,    CNR_SCHEDULE, DID_OK};

// The control that holds the keyboard focus, or 0.
ULONG FocusedControl(HWND Dialog) {
  QWidget *Focus = QApplication::focusWidget();
  for (ULONG Id : AllControls) {
    QWidget *Widget = Control(Dialog, Id);
    if (Focus && (Widget == Focus || Widget->isAncestorOf(Focus))) {
      return Id;
    }
  }
  return 0;
}

// A key pressed and released where the focus is, as on a keyboard.
void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), Key, Modifiers);
}

LONG CheckedIndex(HWND Dialog) {
  return LONGFROMMR(WinSendDlgItemMsg(Dialog, RB_PRINCIPAL, BM_QUERYCHECKINDEX, nullptr, nullptr));
}

} // namespace

TEST_F(GuiTest, OpensWithTheFocusOnTheSelectedUnknown) {
  RunDialog([](HWND Dialog) {
    EXPECT_EQ(FocusedControl(Dialog), ULONG(RB_PAYMENT));
    // A selection the program makes inside the group takes the focus along;
    // one made while the focus is elsewhere leaves it there.
    WinSendDlgItemMsg(Dialog, RB_APR, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    EXPECT_EQ(FocusedControl(Dialog), ULONG(RB_APR));
    Control(Dialog, EF_APR)->setFocus();
    WinSendDlgItemMsg(Dialog, RB_MONTHS, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    EXPECT_EQ(FocusedControl(Dialog), ULONG(EF_APR));
  });
}

TEST_F(GuiTest, TabWalksTheControlsAndLeavesAFilledTable) {
  RunDialog([](HWND Dialog) {
    ComputeWith(Dialog, "100000", "6", "", RB_PAYMENT);
    ASSERT_EQ(RowCount(Dialog), 360);
    // The radio group is one stop, at its selected button.
    const ULONG Forward[] = {EF_PRINCIPAL, EF_APR,       SPB_MONTHS, EF_PAYMENT, PB_COMPUTE,
                             PB_SAVE,      CNR_SCHEDULE, DID_OK,     RB_PAYMENT};
    Control(Dialog, RB_PAYMENT)->setFocus();
    for (ULONG Id : Forward) {
      SCOPED_TRACE(testing::Message() << "Tab to " << Id);
      Press(Qt::Key_Tab);
      EXPECT_EQ(FocusedControl(Dialog), Id);
    }
    const ULONG Backward[] = {DID_OK,     CNR_SCHEDULE, PB_SAVE,      PB_COMPUTE, EF_PAYMENT,
                              SPB_MONTHS, EF_APR,       EF_PRINCIPAL, RB_PAYMENT};
    for (ULONG Id : Backward) {
      SCOPED_TRACE(testing::Message() << "Shift+Tab to " << Id);
      Press(Qt::Key_Tab, Qt::ShiftModifier);
      EXPECT_EQ(FocusedControl(Dialog), Id);
    }
  });
}

TEST_F(GuiTest, KeysMoveInsideTheTableUntilTab) {
  RunDialog([](HWND Dialog) {
    ComputeWith(Dialog, "100000", "6", "", RB_PAYMENT);
    QTableView *View = Table(Dialog);
    View->setFocus();
    struct STEP {
      Qt::Key Key;
      Qt::KeyboardModifiers Modifiers;
      int Row;
    };
    // Coming into the table makes its first row current.
    EXPECT_EQ(View->currentIndex().row(), 0);
    const STEP Steps[] = {
        {Qt::Key_Down, Qt::NoModifier,      1  },
        {Qt::Key_Down, Qt::NoModifier,      2  },
        {Qt::Key_End,  Qt::ControlModifier, 359},
        {Qt::Key_Up,   Qt::NoModifier,      358},
        {Qt::Key_Home, Qt::ControlModifier, 0  },
    };
    for (const STEP &Step : Steps) {
      SCOPED_TRACE(Step.Row);
      Press(Step.Key, Step.Modifiers);
      EXPECT_EQ(View->currentIndex().row(), Step.Row);
      EXPECT_EQ(FocusedControl(Dialog), ULONG(CNR_SCHEDULE));
    }
    Press(Qt::Key_PageDown);
    EXPECT_GT(View->currentIndex().row(), 0);
    EXPECT_EQ(FocusedControl(Dialog), ULONG(CNR_SCHEDULE));
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedControl(Dialog), ULONG(DID_OK));
  });
}

TEST_F(GuiTest, ArrowsMoveTheRadioSelectionWithTheFocus) {
  struct STEP {
    Qt::Key Key;
    ULONG Selected;
    LONG Index;
  };
  const STEP Steps[] = {
      {Qt::Key_Left,  RB_MONTHS,    2},
      {Qt::Key_Up,    RB_APR,       1},
      {Qt::Key_Left,  RB_PRINCIPAL, 0},
      {Qt::Key_Left,  RB_PAYMENT,   3}, // wraps round to the last
      {Qt::Key_Right, RB_PRINCIPAL, 0}, // and back to the first
      {Qt::Key_Down,  RB_APR,       1},
  };
  RunDialog([&Steps](HWND Dialog) {
    Control(Dialog, RB_PAYMENT)->setFocus();
    for (const STEP &Step : Steps) {
      SCOPED_TRACE(Step.Selected);
      Press(Step.Key);
      EXPECT_EQ(FocusedControl(Dialog), Step.Selected);
      EXPECT_TRUE(ControlAs<QRadioButton>(Dialog, Step.Selected)->isChecked());
      EXPECT_EQ(CheckedIndex(Dialog), Step.Index);
    }
    // Tab leaves the group and Shift+Tab comes back to its selected button.
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedControl(Dialog), ULONG(EF_PRINCIPAL));
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedControl(Dialog), ULONG(RB_APR));
  });
}

TEST_F(GuiTest, EnterAndSpacePressTheFocusedButton) {
  struct CASE {
    ULONG Button;
    Qt::Key Key;
  };
  const CASE Cases[] = {
      {PB_COMPUTE, Qt::Key_Return},
      {PB_COMPUTE, Qt::Key_Enter },
      {PB_COMPUTE, Qt::Key_Space },
      {PB_SAVE,    Qt::Key_Return},
      {PB_SAVE,    Qt::Key_Space },
      {DID_OK,     Qt::Key_Return},
      {DID_OK,     Qt::Key_Space },
  };
  for (const CASE &Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Button << " key " << Case.Key);
    PmTestReset();
    int FileDialogs = -1;
    RunDialog([&Case, &FileDialogs](HWND Dialog) {
      TypeInto(Dialog, EF_PRINCIPAL, "100000");
      TypeInto(Dialog, EF_APR, "6");
      WinEnableWindow(WinWindowFromID(Dialog, PB_SAVE), TRUE);
      PmTestAnswerFileDlg("", true);
      Control(Dialog, Case.Button)->setFocus();
      Press(Case.Key);
      FileDialogs = static_cast<int>(PmTestFileDlgs().size());
      if (Case.Button == PB_COMPUTE) {
        EXPECT_EQ(RowCount(Dialog), 360);
        EXPECT_EQ(FieldText(Dialog, EF_PAYMENT), "599.55");
      } else {
        EXPECT_EQ(RowCount(Dialog), 0);
      }
    });
    EXPECT_EQ(FileDialogs, Case.Button == PB_SAVE ? 1 : 0);
    // Exit ends the dialog; the others leave it open.
    EXPECT_EQ(StillOpen, Case.Button != DID_OK);
  }
}

TEST_F(GuiTest, EnterInAFieldPressesNothing) {
  RunDialog([](HWND Dialog) {
    TypeInto(Dialog, EF_PRINCIPAL, "100000");
    TypeInto(Dialog, EF_APR, "6");
    for (ULONG Id : {ULONG(EF_PRINCIPAL), ULONG(EF_APR), ULONG(SPB_MONTHS), ULONG(EF_PAYMENT)}) {
      SCOPED_TRACE(Id);
      Control(Dialog, Id)->setFocus();
      Press(Qt::Key_Return);
      Press(Qt::Key_Enter);
      EXPECT_EQ(RowCount(Dialog), 0);
      EXPECT_FALSE(Control(Dialog, PB_SAVE)->isEnabled());
      EXPECT_TRUE(PmTestWidget(Dialog)->isVisible());
    }
    EXPECT_EQ(FieldText(Dialog, EF_PAYMENT), "");
  });
}

TEST_F(GuiTest, AltChordsTypeNothing) {
  RunDialog([](HWND Dialog) {
    for (ULONG Id : {ULONG(EF_PRINCIPAL), ULONG(EF_APR), ULONG(EF_PAYMENT)}) {
      SCOPED_TRACE(Id);
      TypeInto(Dialog, Id, "12");
      Press(Qt::Key_C, Qt::AltModifier);
      Press(Qt::Key_5, Qt::AltModifier);
      Press(Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier);
      EXPECT_EQ(FieldText(Dialog, Id), "12");
    }
    Control(Dialog, SPB_MONTHS)->setFocus();
    Press(Qt::Key_End);
    Press(Qt::Key_1, Qt::AltModifier);
    Press(Qt::Key_Tab);
    ULONG Months = 0;
    WinSendDlgItemMsg(Dialog, SPB_MONTHS, SPBM_QUERYVALUE, MPFROMP(&Months), nullptr);
    EXPECT_EQ(Months, 360u);
  });
}

TEST_F(GuiTest, CtrlCCopiesTheSelectedRow) {
  RunDialog([](HWND Dialog) {
    ComputeWith(Dialog, "100000", "6", "", RB_PAYMENT);
    QClipboard *Clipboard = QGuiApplication::clipboard();
    Clipboard->setText("before");
    // Nothing selected yet: nothing is copied.
    Table(Dialog)->setFocus();
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard->text().toStdString(), "before");

    // The first row is current; Down selects the second.
    Press(Qt::Key_Down);
    Press(Qt::Key_C, Qt::ControlModifier);
    std::vector<std::string> Shown = Row(Dialog, 1);
    std::string Expected = Shown[0];
    for (std::size_t Column = 1; Column < Shown.size(); ++Column) {
      Expected += "\t" + Shown[Column];
    }
    EXPECT_EQ(Clipboard->text().toStdString(), Expected + "\n");
    EXPECT_EQ(Shown[4], "999.50"); // the second month's total interest, unpadded
  });
}

TEST_F(GuiTest, CtrlAThenCtrlCCopiesTheWholeScheduleWithItsTitles) {
  RunDialog([](HWND Dialog) {
    ComputeWith(Dialog, "100000", "6", "", RB_PAYMENT);
    Table(Dialog)->setFocus();
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_C, Qt::ControlModifier);
    std::string Expected;
    for (const std::vector<std::string> &Line : {Titles(Dialog), Row(Dialog, 0)}) {
      for (std::size_t Column = 0; Column < Line.size(); ++Column) {
        Expected += (Column ? "\t" : "") + Line[Column];
      }
      Expected += "\n";
    }
    std::string Copied = QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(Copied.substr(0, Expected.size()), Expected);
    EXPECT_EQ(std::count(Copied.begin(), Copied.end(), '\n'), 361);
    EXPECT_EQ(Copied.back(), '\n');
    std::vector<std::string> Last = Row(Dialog, 359);
    EXPECT_NE(Copied.find("\n" + Last[0] + "\t" + Last[1] + "\t"), std::string::npos);
    EXPECT_EQ(Copied.find('\r'), std::string::npos);

    // A click selects one row again, which copies alone.
    QTableView *View = Table(Dialog);
    QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->visualRect(View->model()->index(2, 0)).center());
    Press(Qt::Key_C, Qt::ControlModifier);
    std::string One = QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(One.rfind(Row(Dialog, 2)[0] + "\t", 0), 0u);
    EXPECT_EQ(std::count(One.begin(), One.end(), '\n'), 1);
  });
}
