// korvane-bench: every benchmark, run inside the program's own main dialog
// when the desktop program is built, so the table benchmark can use it.
//   korvane-bench [benchmark flags]   time the benchmarks
//   korvane-bench --memory            peak memory of a 65535-row schedule
#include <benchmark/benchmark.h>

#include <cstring>

#ifdef KORVANE_BENCH_GUI
#include "bench/dialog_host.h"
#include "bench/memory_mode.h"
#endif

int main(int argc, char **argv) {
#ifdef KORVANE_BENCH_GUI
  if (argc == 2 && std::strcmp(argv[1], "--memory") == 0)
    return MeasureScheduleMemory();
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
#ifdef KORVANE_BENCH_GUI
  int Result = RunInMainDialog([](PMORT) { benchmark::RunSpecifiedBenchmarks(); });
#else
  int Result = 0;
  benchmark::RunSpecifiedBenchmarks();
#endif
  benchmark::Shutdown();
  return Result;
}
