// libFuzzer entry for CheckParse: any broken property ends the run.
#include "fuzz/checks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  if (const char *Why = CheckParse(Data, Size)) {
    std::fprintf(stderr, "parse: %s\n", Why);
    std::abort();
  }
  return 0;
}
