// The months spin button: a typed number beyond its limits becomes the
// limit, visibly, instead of losing digits; the arrows and Page keys step
// as before; its digits are Latin ones under any country setting.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QSpinBox>
#include <QTest>

#include "dialog/gui_harness.h"

namespace {

std::string SpinText(HWND Dialog) {
  return ControlAs<QSpinBox>(Dialog, SPB_MONTHS)->text().toStdString();
}

// The country setting of Egypt, whose own digits are Arabic-Indic. The
// toolkit reads it from the environment (the C library needs no locale
// installed for it), once per process: so it is also made the default
// that every widget takes, for a run of the whole suite in one process.
class ArabicLocaleTest : public GuiTest {
protected:
  void BeforeInitialize() override { setenv("LC_ALL", "ar_EG.UTF-8", 1); }
  void SetUp() override {
    GuiTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
  }
  void TearDown() override {
    GuiTest::TearDown();
    QLocale::setDefault(QLocale::system());
    unsetenv("LC_ALL");
  }
};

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

TEST_F(ArabicLocaleTest, MonthsShowAndReadInLatinDigits) {
  RunDialog([this](HWND Dialog) {
    ASSERT_EQ(QLocale().toString(360), QString::fromUtf8("\u0663\u0666\u0660")) << "the country setting was not taken";
    EXPECT_EQ(SpinText(Dialog), "360");
    QAccessibleInterface *Spin = QAccessible::queryAccessibleInterface(Control(Dialog, SPB_MONTHS));
    ASSERT_NE(Spin, nullptr);
    EXPECT_EQ(Spin->text(QAccessible::Value).toStdString(), "360");
    // Typed Latin digits are taken, and a thousand shows no separator.
    WinSendDlgItemMsg(Dialog, SPB_MONTHS, SPBM_SETLIMITS, MPFROMLONG(5000), MPFROMLONG(0));
    TypeInto(Dialog, SPB_MONTHS, "1200");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(SpinText(Dialog), "1200");
    WinSendDlgItemMsg(Dialog, SPB_MONTHS, SPBM_SETLIMITS, MPFROMLONG(480), MPFROMLONG(0));
    ComputeWith(Dialog, "100000", "6", "", RB_PAYMENT);
    EXPECT_EQ(SpinText(Dialog), "480");
    EXPECT_EQ(Mort.Months, 480.0);
  });
}
