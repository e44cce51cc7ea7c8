// Where korvane-cli's report goes: standard output, or a file that is
// replaced only once the whole report is on disk. Writes are buffered and
// every failure is remembered, so the caller checks once at the end.
// Included by cli/main.cpp; no locale, no window.
#pragma once

#include <cstddef>

#include "report/reportfile.h"

// Bytes gathered before one write to the destination.
inline constexpr std::size_t OUTPUT_BUFFER = 65536;

typedef struct _OUTPUT {
  BOOL fFile;
  BOOL fFailed;
  REPORTFILE File;
  std::size_t Length;
  char Buffer[OUTPUT_BUFFER];
} OUTPUT;

// Starts a report to Path, or to standard output when Path is null. FALSE
// when the file cannot be opened for saving.
BOOL OutputOpen(OUTPUT *Output, const char *Path);

// Appends Size bytes; a failure shows at OutputClose.
void OutputWrite(OUTPUT *Output, const char *Bytes, std::size_t Size);

// Writes what is left and, for a file, puts it in place. FALSE when any
// byte did not reach its destination (the file then stays as it was).
BOOL OutputClose(OUTPUT *Output);
