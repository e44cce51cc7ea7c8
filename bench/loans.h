// The loans whose schedules the benchmarks build, and the texts their rows
// must hold, shared by the schedule, chart and table benchmarks.
#pragma once

#include "Korvane.h"
#include "loan/limits.h"
#include "loan/schedule.h"

#include <vector>

// The month every benchmarked schedule starts in.
inline constexpr CDATE BENCH_START = {1, 2, 2025};

// The five texts of one row.
struct RowTexts {
  const char *Date;
  const char *Principal;
  const char *Interest;
  const char *Remaining;
  const char *Total;
};

// A solved loan of Rows payments and the texts of its first and last rows:
// 480 rows of 100000 at 6 %, or for 65535 the months-mode loan of 100000 at
// 0 % paid back 1 a month, whose 100000 months the table caps at 65535.
struct BenchLoan {
  LOAN Loan;
  LONG Rows;
  RowTexts First;
  RowTexts Last;
};

BenchLoan SolvedLoan(LONG Rows);

// The rows of Bench's schedule, chained and filled from BENCH_START.
std::vector<MORTRECORD> ScheduleRows(const BenchLoan &Bench);

// The month abbreviations of the application record.
const char (*BenchMonthNames())[CCH_MONTHNAME];

// Ends the run unless Row holds Want's texts; What names the row.
void RequireRow(const MORTRECORD &Row, const RowTexts &Want, const char *What);
