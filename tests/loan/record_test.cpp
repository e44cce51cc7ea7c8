// The application record's own steps after a solve: keeping the loan for
// the report, and the first payment month read from the clock.
#include "Korvane.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace {

TEST(StoreLoan, KeepsTheFourNumbersAndNothingElse) {
  MORT Mort{};
  Initialize(&Mort);
  Mort.hwndFrame = 7;
  const LOAN Loan = {100000, 6, 360, 599.5505251527569, 0.005};
  StoreLoan(&Mort, &Loan);
  EXPECT_EQ(Mort.Principal, 100000.0);
  EXPECT_EQ(Mort.APR, 6.0);
  EXPECT_EQ(Mort.Months, 360.0);
  EXPECT_EQ(Mort.Payment, 599.5505251527569);
  EXPECT_EQ(Mort.hwndFrame, 7u);
  EXPECT_STREQ(Mort.szScheduleKey[3], "Payment");
}

// The clock's own time in UTC; one that local time cannot express (its
// year does not fit an int) starts the schedule in February 1970.
TEST(FirstPaymentMonthAt, ReadsTheClockInLocalTime) {
  const char *Saved = std::getenv("TZ");
  std::string Zone = Saved ? Saved : "";
  setenv("TZ", "UTC", 1);
  tzset();
  static const struct {
    std::time_t Time;
    UCHAR Month;
    USHORT Year;
  } Cases[] = {
      {1734264000,                              1, 2025}, // 2024-12-15 12:00
      {1736942400,                              2, 2025}, // 2025-01-15 12:00
      {std::numeric_limits<std::time_t>::max(), 2, 1970},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Time);
    CDATE Month = FirstPaymentMonthAt(Case.Time);
    EXPECT_EQ(Month.day, 1);
    EXPECT_EQ(Month.month, Case.Month);
    EXPECT_EQ(Month.year, Case.Year);
  }
  if (Saved)
    setenv("TZ", Zone.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

} // namespace
