// Compute in every mode: the solved field, and the schedule in the table.
#include <QSpinBox>
#include <ctime>

#include "dialog/gui_harness.h"
#include "loan/numtext.h"
#include "loan/schedule.h"

namespace {

// The first row's date: the month after the clock's current one.
std::string FirstMonthText(const MORT &Mort) {
  CDATE Start = FirstPaymentMonthAt(std::time(nullptr));
  char Year[8];
  FormatInt(Start.year, 4, Year);
  return std::string(Mort.MonthName[Start.month - 1]) + " " + Year;
}

} // namespace

TEST_F(GuiTest, PaymentModeFillsPaymentAndSchedule) {
  RunDialog([this](HWND Dialog) {
    ComputeWith(Dialog, "100000", "6", "", RB_PAYMENT);
    EXPECT_EQ(FieldText(Dialog, EF_PAYMENT), "599.55");
    ASSERT_EQ(RowCount(Dialog), 360);
    EXPECT_EQ(Row(Dialog, 0),
              (std::vector<std::string>{FirstMonthText(Mort), "99.55", "500.00", "99900.45", "500.00"}));
    std::vector<std::string> Last = Row(Dialog, 359);
    EXPECT_EQ(std::vector<std::string>(Last.begin() + 1, Last.begin() + 4),
              (std::vector<std::string>{"596.57", "2.98", "0.00"}));
  });
}

TEST_F(GuiTest, EachModeWritesItsResult) {
  struct CASE {
    const char *Name;
    ULONG Radio;
    const char *Principal, *APR, *Payment;
    ULONG ResultField;
    const char *Result;
  };
  const CASE Cases[] = {
      {"principal", RB_PRINCIPAL, "",       "6", "599.55", EF_PRINCIPAL, "99999.91"},
      {"apr",       RB_APR,       "100000", "",  "599.55", EF_APR,       "6.000"   },
      {"payment",   RB_PAYMENT,   "100000", "6", "",       EF_PAYMENT,   "599.55"  },
  };
  RunDialog([&Cases](HWND Dialog) {
    for (const CASE &Case : Cases) {
      SCOPED_TRACE(Case.Name);
      ComputeWith(Dialog, Case.Principal, Case.APR, Case.Payment, Case.Radio);
      EXPECT_EQ(FieldText(Dialog, Case.ResultField), Case.Result);
      EXPECT_EQ(RowCount(Dialog), 360);
    }
  });
}

TEST_F(GuiTest, MonthsModeSetsSpinButtonAndRowCount) {
  RunDialog([](HWND Dialog) {
    ComputeWith(Dialog, "100000", "6", "599.55", RB_MONTHS);
    EXPECT_EQ(ControlAs<QSpinBox>(Dialog, SPB_MONTHS)->value(), 361);
    ASSERT_EQ(RowCount(Dialog), 361);
    EXPECT_EQ(Cell(Dialog, 360, 1), "0.53");
    EXPECT_EQ(Cell(Dialog, 360, 3), "0.00");
  });
}

TEST_F(GuiTest, TypedSpinValueSizesTheSchedule) {
  RunDialog([](HWND Dialog) {
    // A person selects the spin button's text and types a new count.
    TypeInto(Dialog, SPB_MONTHS, "12");
    ComputeWith(Dialog, "1200", "0", "", RB_PAYMENT);
    EXPECT_EQ(FieldText(Dialog, EF_PAYMENT), "100.00");
    EXPECT_EQ(RowCount(Dialog), 12);
  });
}

TEST_F(GuiTest, ZeroMonthScheduleEmptiesTable) {
  RunDialog([](HWND Dialog) {
    ComputeWith(Dialog, "100000", "6", "", RB_PAYMENT);
    ASSERT_EQ(RowCount(Dialog), 360);
    TypeInto(Dialog, SPB_MONTHS, "0");
    ComputeWith(Dialog, "", "6", "599.55", RB_PRINCIPAL);
    EXPECT_EQ(FieldText(Dialog, EF_PRINCIPAL), "0.00");
    EXPECT_EQ(RowCount(Dialog), 0);
  });
}

TEST_F(GuiTest, LayoutIsTheSameAfterCompute) {
  RunDialog([](HWND Dialog) {
    std::vector<QRect> Before;
    for (ULONG Id : {CNR_SCHEDULE, RB_PRINCIPAL, EF_PAYMENT, PB_COMPUTE}) {
      Before.push_back(Control(Dialog, Id)->geometry());
    }
    ComputeWith(Dialog, "100000", "6", "", RB_PAYMENT);
    std::vector<QRect> After;
    for (ULONG Id : {CNR_SCHEDULE, RB_PRINCIPAL, EF_PAYMENT, PB_COMPUTE}) {
      After.push_back(Control(Dialog, Id)->geometry());
    }
    EXPECT_EQ(After, Before);
  });
}
