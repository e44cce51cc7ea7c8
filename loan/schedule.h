// The amortization schedule: the first payment month and the texts of every
// row. Pure computation over rows that the table allocated: it fills them in
// place, allocates nothing and makes no window call. Included by ui/ and
// cli/.
#pragma once

#include <ctime>

#include "Korvane.h"
#include "loan/solver.h"

// The most rows one schedule holds.
inline constexpr LONG SCHEDULE_ROWS_MAX = 65535;

// The number of rows for Months payments: Months truncated toward zero,
// 0 when negative or not a number, at most SCHEDULE_ROWS_MAX. The
// allocation and the insertion both use this one count.
//   ScheduleRowCount(361.0) -> 361     ScheduleRowCount(1e12) -> 65535
LONG ScheduleRowCount(double Months);

// The month after the one that Local (a local calendar time) lies in, day 1;
// December gives January of the next year.
//   2025-01-17 -> {1, 2, 2025}          2024-12-31 -> {1, 1, 2025}
CDATE FirstPaymentMonth(const std::tm &Local);

// FirstPaymentMonth of the local time of the calendar time Time. A clock
// that local time cannot express counts as January 1970, so the first row
// is then February 1970.
CDATE FirstPaymentMonthAt(std::time_t Time);

// Fills the chain of rows that starts at First (linked by preccNextRecord,
// ending at null) with the schedule of Loan from month Start on: each row's
// cb, Date and Money texts and the pointers into itself.
void FillSchedule(PMORTRECORD First, const LOAN *Loan, CDATE Start, const char (*MonthName)[CCH_MONTHNAME]);
