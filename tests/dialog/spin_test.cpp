// The months spin button: a typed number beyond its limits becomes the
// limit, visibly, instead of losing digits; the arrows and Page keys step
// as before.
#include <QApplication>
#include <QSpinBox>
#include <QTest>

#include "dialog/gui_harness.h"

namespace {

std::string SpinText(HWND Dialog) {
  return ControlAs<QSpinBox>(Dialog, SPB_MONTHS)->text().toStdString();
}

} // namespace

TEST_F(GuiTest, TypedMonthsBeyondTheLimitsBecomeTheLimit) {
  struct CASE {
    const char *Typed;
    const char *Shown;
  };
  const CASE Cases[] = {
      {"600",                   "480"},
      {"481",                   "480"},
      {"99999999999999999999",  "480"}, // far beyond any integer
      {"480",                   "480"},
      {"75",                    "75" },
      {"0480",                  "480"},
      {"-5",                    "0"  },
      {"-99999999999999999999", "0"  },
  };
  RunDialog([&Cases](HWND Dialog) {
    for (const CASE &Case : Cases) {
      SCOPED_TRACE(Case.Typed);
      TypeInto(Dialog, SPB_MONTHS, Case.Typed);
      // While typing, every digit is kept.
      EXPECT_EQ(SpinText(Dialog), Case.Typed);
      // Leaving the spin button shows the value that counts.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(SpinText(Dialog), Case.Shown);
    }
  });
}

TEST_F(GuiTest, ComputeTakesTheClampedMonths) {
  RunDialog([this](HWND Dialog) {
    TypeInto(Dialog, SPB_MONTHS, "600");
    ComputeWith(Dialog, "100000", "6", "", RB_PAYMENT);
    EXPECT_EQ(SpinText(Dialog), "480");
    EXPECT_EQ(RowCount(Dialog), 480);
    EXPECT_EQ(Mort.Months, 480.0);
  });
}

TEST_F(GuiTest, ArrowsAndPageKeysStepTheMonths) {
  struct STEP {
    Qt::Key Key;
    const char *Shown;
  };
  const STEP Steps[] = {
      {Qt::Key_Up,       "361"},
      {Qt::Key_PageUp,   "371"},
      {Qt::Key_Down,     "370"},
      {Qt::Key_PageDown, "360"},
  };
  RunDialog([&Steps](HWND Dialog) {
    Control(Dialog, SPB_MONTHS)->setFocus();
    for (const STEP &Step : Steps) {
      SCOPED_TRACE(Step.Shown);
      QTest::keyClick(QApplication::focusWidget(), Step.Key);
      EXPECT_EQ(SpinText(Dialog), Step.Shown);
    }
    // The limits hold against the keys too.
    WinSendDlgItemMsg(Dialog, SPB_MONTHS, SPBM_SETCURRENTVALUE, MPFROMLONG(475), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(SpinText(Dialog), "480");
    WinSendDlgItemMsg(Dialog, SPB_MONTHS, SPBM_SETCURRENTVALUE, MPFROMLONG(1), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(SpinText(Dialog), "0");
  });
}
