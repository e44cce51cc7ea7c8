// Building every row's texts of a schedule: the rows are allocated and
// chained once, outside the timed loop, as the table would hand them over.
#include "bench/check.h"
#include "bench/loans.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_Schedule(benchmark::State &State) {
  BenchLoan Bench = SolvedLoan((LONG)State.range(0));
  std::vector<MORTRECORD> Rows = ScheduleRows(Bench);
  RequireRow(Rows.front(), Bench.First, "first row of the schedule");
  RequireRow(Rows.back(), Bench.Last, "last row of the schedule");
  Require(Rows.back().RecordCore.cb == sizeof(MORTRECORD), "every row's size is set");

  for (auto _ : State) {
    FillSchedule(Rows.data(), &Bench.Loan, BENCH_START, BenchMonthNames());
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed((std::int64_t)State.iterations() * Bench.Rows);
}

} // namespace

BENCHMARK(BM_Schedule)->Arg(MONTHS_SPIN_MAX)->Arg(SCHEDULE_ROWS_MAX)->Unit(benchmark::kMicrosecond);
