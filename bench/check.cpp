#include "bench/check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void Require(bool Ok, const char *What) {
  if (Ok)
    return;
  std::fprintf(stderr, "korvane-bench: check failed: %s\n", What);
  std::exit(EXIT_FAILURE);
}

void RequireText(const char *Got, const char *Want, const char *What) {
  if (std::strcmp(Got, Want) == 0)
    return;
  std::fprintf(stderr, "korvane-bench: check failed: %s: got \"%s\", want \"%s\"\n", What, Got, Want);
  std::exit(EXIT_FAILURE);
}
