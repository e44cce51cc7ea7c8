// Building every row's texts of a schedule: the rows are allocated and
// chained once, outside the timed loop, as the table would hand them over.
#include "bench/check.h"
#include "bench/loans.h"

#include "loan/extended.h"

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

// The same rows in one chosen extended arithmetic, to time Ext80 against
// the x87 unit.
template <class Ext> void BM_ScheduleWith(benchmark::State &State) {
  BenchLoan Bench = SolvedLoan((LONG)State.range(0));
  std::vector<MORTRECORD> Rows((std::size_t)Bench.Rows);
  ChainRows(Rows.data(), Rows.size());
  FillScheduleWith<Ext>(Rows.data(), &Bench.Loan, BENCH_START, BenchMonthNames());
  RequireRow(Rows.front(), Bench.First, "first row of the schedule");
  RequireRow(Rows.back(), Bench.Last, "last row of the schedule");

  for (auto _ : State) {
    FillScheduleWith<Ext>(Rows.data(), &Bench.Loan, BENCH_START, BenchMonthNames());
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed((std::int64_t)State.iterations() * Bench.Rows);
}

} // namespace

BENCHMARK(BM_Schedule)->Arg(MONTHS_SPIN_MAX)->Arg(SCHEDULE_ROWS_MAX)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ScheduleWith, Ext80)->Arg(MONTHS_SPIN_MAX)->Unit(benchmark::kMicrosecond);
#ifdef KORVANE_HAS_X87
BENCHMARK_TEMPLATE(BM_ScheduleWith, X87)->Arg(MONTHS_SPIN_MAX)->Unit(benchmark::kMicrosecond);
#endif
