#include "bench/loans.h"

#include "bench/check.h"

#include <cstring>

BenchLoan SolvedLoan(LONG Rows) {
  BenchLoan Bench = {};
  if (Rows == MONTHS_SPIN_MAX) {
    Bench.Loan = {100000.0, 6.0, (double)MONTHS_SPIN_MAX, 0.0, 0.0};
    Require(Solve(SOLVE_PAYMENT, &Bench.Loan) == SOLVED_OK, "the 480-month loan solves for its payment");
    Bench.First = {"Feb 2025", "50.21", "500.00", "99949.79", "500.00"};
    Bench.Last = {"Jan 2065", "547.48", "2.74", "0.00", "164102.55"};
  } else {
    Require(Rows == SCHEDULE_ROWS_MAX, "a benchmarked schedule has 480 or 65535 rows");
    Bench.Loan = {100000.0, 0.0, 0.0, 1.0, 0.0};
    Require(Solve(SOLVE_MONTHS, &Bench.Loan) == SOLVED_OK, "the zero-rate loan solves for its months");
    Require(Bench.Loan.Months >= 65535.0, "the zero-rate loan needs at least 65535 months");
    Bench.First = {"Feb 2025", "1.00", "0.00", "99999.00", "0.00"};
    Bench.Last = {"Apr 7486", "1.00", "0.00", "34465.00", "0.00"};
  }
  Bench.Rows = ScheduleRowCount(Bench.Loan.Months);
  Require(Bench.Rows == Rows, "ScheduleRowCount gives the benchmarked number of rows");
  return Bench;
}

std::vector<MORTRECORD> ScheduleRows(const BenchLoan &Bench) {
  std::vector<MORTRECORD> Rows((std::size_t)Bench.Rows);
  FillSchedule(ChainRows(Rows.data(), Rows.size()), &Bench.Loan, BENCH_START, BenchMonthNames());
  return Rows;
}

const char (*BenchMonthNames())[CCH_MONTHNAME] {
  static MORT Mort = {};
  if (Mort.MonthName[0][0] == '\0')
    Initialize(&Mort);
  return Mort.MonthName;
}

void RequireRow(const MORTRECORD &Row, const RowTexts &Want, const char *What) {
  Require(Row.DateString == Row.Date, What);
  RequireText(Row.DateString, Want.Date, What);
  RequireText(Row.MoneyString[0], Want.Principal, What);
  RequireText(Row.MoneyString[1], Want.Interest, What);
  RequireText(Row.MoneyString[2], Want.Remaining, What);
  RequireText(Row.MoneyString[3], Want.Total, What);
}
