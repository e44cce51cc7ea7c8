// libFuzzer entry for CheckBatch: any broken property ends the run.
#include "fuzz/checks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  if (const char *Why = CheckBatch(Data, Size)) {
    std::fprintf(stderr, "batch: %s\n", Why);
    std::abort();
  }
  return 0;
}
