// libFuzzer entry for CheckExt80: any difference ends the run.
#include "fuzz/checks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  if (const char *Why = CheckExt80(Data, Size)) {
    std::fprintf(stderr, "ext80: %s\n", Why);
    std::abort();
  }
  return 0;
}
