// libFuzzer entry for CheckSchedule: any broken property ends the run.
#include "fuzz/checks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  if (const char *Why = CheckSchedule(Data, Size)) {
    std::fprintf(stderr, "schedule: %s\n", Why);
    std::abort();
  }
  return 0;
}
