// The payment calendar: the month of a row and back, the first payment
// month, and both texts of a month, each way.
#include "loan/calendar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Numbered(CDATE Month) {
  char Out[MONTH_TEXT_MAX];
  std::size_t Length = FormatMonth(Month, Out);
  EXPECT_EQ(Length, std::strlen(Out));
  return Out;
}

std::string Named(CDATE Month) {
  MORT Mort{};
  Initialize(&Mort);
  char Date[CCH_DATE];
  FormatMonthDate(Month, Mort.MonthName, Date);
  return std::string(Date, strnlen(Date, CCH_DATE));
}

TEST(Calendar, RowsFallInTheMonthsAfterTheFirst) {
  static const struct {
    CDATE Start;
    LONG Row;
    const char *Month;
  } Cases[] = {
      {{1, 2, 2025},  359,   "2055-01"},
      {{1, 12, 2025}, 1,     "2026-01"},
      {{1, 12, 2025}, 0,     "2025-12"},
      {{1, 12, 2025}, -1,    "2025-12"}, // before the first row: the first
      {{1, 13, 2025}, 0,     "2025-01"}, // no such month: January
      {{1, 6, 65535}, 7,     "0000-01"}, // the 16-bit year wraps
      {{1, 1, 2025},  65534, "7486-03"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Numbered(Case.Start) + " + " + std::to_string(Case.Row));
    CDATE Month = MonthOfRow(Case.Start, Case.Row);
    EXPECT_EQ(Numbered(Month), Case.Month);
    EXPECT_EQ(Numbered(LastPaymentMonth(Case.Start, Case.Row + 1)), Case.Month);
    CDATE Stepped = CalendarStart(Case.Start);
    for (LONG I = 0; I < Case.Row; ++I)
      StepMonth(&Stepped);
    EXPECT_EQ(Numbered(Stepped), Case.Month) << "stepping a month at a time lands on the same month";
    if (Case.Row >= 0 && Month.year >= CalendarStart(Case.Start).year) {
      EXPECT_EQ(RowOfMonth(Case.Start, Month), Case.Row);
    }
  }
  EXPECT_EQ(RowOfMonth(CDATE{1, 2, 2025}, CDATE{1, 1, 2025}), -1);
}

TEST(Calendar, FirstPaymentIsTheMonthAfterTheLocalOne) {
  static const struct {
    std::int64_t Year;
    int Month;
    UCHAR FirstMonth;
    USHORT FirstYear;
  } Cases[] = {
      {2025,  1,  2,  2025         },
      {2024,  12, 1,  2025         },
      {2024,  11, 12, 2024         },
      {1970,  1,  2,  1970         },
      {65535, 12, 1,  0            }, // the 16-bit year wraps
      {70000, 3,  4,  70000 % 65536},
      {2025,  13, 1,  2026         }, // no such month: January next
      {2025,  0,  1,  2026         },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Year << "-" << Case.Month);
    CDATE Month = FirstPaymentMonth(Case.Year, Case.Month);
    EXPECT_EQ(Month.day, 1);
    EXPECT_EQ(Month.month, Case.FirstMonth);
    EXPECT_EQ(Month.year, Case.FirstYear);
  }
}

TEST(Calendar, MonthsAreWrittenAndReadBothWays) {
  MORT Mort{};
  Initialize(&Mort);
  static const struct {
    CDATE Month;
    const char *Numbered;
    const char *Named;
  } Cases[] = {
      {{1, 2, 2025},   "2025-02",  "Feb 2025" },
      {{1, 12, 999},   "0999-12",  "Dec  999" },
      {{1, 1, 0},      "0000-01",  "Jan    0" },
      {{1, 12, 65535}, "65535-12", "Dec 65535"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Named);
    EXPECT_EQ(Numbered(Case.Month), Case.Numbered);
    EXPECT_EQ(Named(Case.Month), Case.Named);
    CDATE Back = {};
    ASSERT_TRUE(ReadMonthDate(Case.Named, Mort.MonthName, &Back));
    EXPECT_EQ(Numbered(Back), Case.Numbered);
    if (Case.Month.year > 0) {
      ASSERT_TRUE(ReadMonth(Case.Numbered, &Back));
      EXPECT_EQ(Numbered(Back), Case.Numbered);
    }
  }
  EXPECT_EQ(Named(CDATE{1, 13, 2025}), "Jan 2025");
  EXPECT_EQ(Numbered(CDATE{1, 12, 65535}).size(), MONTH_TEXT_MAX - 1);
}

// The year in at least four places and the month in at least two, whatever
// the record holds, and nothing written after the terminator.
TEST(Calendar, NumberedMonthsPadTheirFields) {
  static const struct {
    CDATE Month;
    const char *Numbered;
  } Cases[] = {
      {{1, 1, 9},      "0009-01" },
      {{1, 9, 10},     "0010-09" },
      {{1, 10, 1000},  "1000-10" },
      {{1, 12, 9999},  "9999-12" },
      {{1, 1, 10000},  "10000-01"},
      {{1, 0, 2025},   "2025-00" }, // no such month: written as held
      {{1, 99, 2025},  "2025-99" },
      {{1, 100, 2025}, "2025-100"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Numbered);
    char Out[16];
    std::memset(Out, '#', sizeof Out);
    EXPECT_EQ(FormatMonth(Case.Month, Out), std::strlen(Case.Numbered));
    EXPECT_STREQ(Out, Case.Numbered);
    EXPECT_EQ(Out[std::strlen(Case.Numbered) + 1], '#');
  }
}

TEST(Calendar, ReadsOnlyWellFormedMonths) {
  MORT Mort{};
  Initialize(&Mort);
  CDATE Month;
  for (const char *Text : {"25-02", "2025-2", "2025-13", "2025-00", "0000-01", "65536-01", "2025-02-01", "2025/02", "",
                           "x2025-02", "123456-01"}) {
    SCOPED_TRACE(Text);
    EXPECT_FALSE(ReadMonth(Text, &Month));
  }
  EXPECT_TRUE(ReadMonth("02025-02", &Month)) << "five digits of a year";
  for (const char *Date : {"Foo 2025", "Feb", "Feb 20x5", "Feb2025", "Feb 123456", "Feb 65536"}) {
    SCOPED_TRACE(Date);
    EXPECT_FALSE(ReadMonthDate(Date, Mort.MonthName, &Month));
  }
}

TEST(Calendar, CountsDays) {
  EXPECT_TRUE(IsCalendarDay(CDATE{29, 2, 2024}));
  EXPECT_FALSE(IsCalendarDay(CDATE{29, 2, 2025}));
  EXPECT_FALSE(IsCalendarDay(CDATE{29, 2, 1900})); // a century is no leap year
  EXPECT_TRUE(IsCalendarDay(CDATE{29, 2, 2000}));  // but every fourth one is
  EXPECT_FALSE(IsCalendarDay(CDATE{1, 13, 2025}));
  EXPECT_FALSE(IsCalendarDay(CDATE{0, 1, 2025}));
  EXPECT_FALSE(IsCalendarDay(CDATE{1, 1, 0}));
  EXPECT_EQ(DayNumber(CDATE{1, 4, 1978}) - DayNumber(CDATE{10, 2, 1978}), 50);
  EXPECT_EQ(DayNumber(CDATE{1, 1, 2025}) - DayNumber(CDATE{1, 1, 2024}), 366);
  EXPECT_EQ(DayNumber(CDATE{1, 1, 65535}) - DayNumber(CDATE{31, 12, 65534}), 1);
  static const struct {
    CDATE Day;
    LONG Months;
    CDATE Before;
  } Cases[] = {
      {{31, 3, 2025}, 1,  {28, 2, 2025} },
      {{1, 4, 1978},  2,  {1, 2, 1978}  },
      {{31, 3, 2024}, 1,  {29, 2, 2024} },
      {{31, 1, 2025}, 2,  {30, 11, 2024}},
      {{15, 6, 2025}, 0,  {15, 6, 2025} },
      {{15, 6, 2025}, 18, {15, 12, 2023}},
  };
  for (const auto &Case : Cases) {
    CDATE Got = MonthsBefore(Case.Day, Case.Months);
    EXPECT_EQ(Got.day, Case.Before.day);
    EXPECT_EQ(Got.month, Case.Before.month);
    EXPECT_EQ(Got.year, Case.Before.year);
  }
}

} // namespace
