// Writing the chart of the longest schedule: the rows are built once,
// outside the timed loop, and the document goes to memory.
#include "bench/check.h"
#include "bench/loans.h"
#include "report/chart.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

void AppendToString(void *Context, const char *Bytes, std::size_t Size) {
  static_cast<std::string *>(Context)->append(Bytes, Size);
}

void BM_Chart(benchmark::State &State) {
  BenchLoan Bench = SolvedLoan((LONG)State.range(0));
  std::vector<MORTRECORD> Rows = ScheduleRows(Bench);
  MORT Mort{};
  Initialize(&Mort);

  std::string Document;
  Require(WriteChart(&Mort, Rows.data(), NextChainedRow, nullptr, AppendToString, &Document), "the chart is written");
  Require(Document.size() < 1024 * 1024, "the chart stays under 1 MB");
  Require(Document.rfind("</svg>\n") == Document.size() - 7, "the chart ends its document");
  Require(Document.find(Bench.Last.Remaining) != std::string::npos, "the chart names the last remaining principal");

  for (auto _ : State) {
    Document.clear();
    WriteChart(&Mort, Rows.data(), NextChainedRow, nullptr, AppendToString, &Document);
    benchmark::DoNotOptimize(Document.data());
  }
  State.SetItemsProcessed((std::int64_t)State.iterations() * Bench.Rows);
}

} // namespace

BENCHMARK(BM_Chart)->Arg(SCHEDULE_ROWS_MAX)->Unit(benchmark::kMillisecond);
