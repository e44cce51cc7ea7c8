// Buffered output for korvane-cli.
#include "cli/output.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Standard output may be a pipe or a terminal: loop over short writes and
// interruptions like the report file does.
BOOL WriteStandardOutput(const char *Bytes, std::size_t Size, int *Error) {
  while (Size > 0) {
    ssize_t Written = write(STDOUT_FILENO, Bytes, Size);
    if (Written < 0 && errno == EINTR)
      continue;
    if (Written <= 0) {
      *Error = Written < 0 ? errno : EIO;
      return FALSE;
    }
    Bytes += Written;
    Size -= (std::size_t)Written;
  }
  return TRUE;
}

void Flush(OUTPUT *Output) {
  if (!Output->fFailed && Output->Length > 0) {
    errno = 0;
    BOOL fWritten = Output->fFile ? ReportFileWrite(&Output->File, Output->Buffer, Output->Length)
                                  : WriteStandardOutput(Output->Buffer, Output->Length, &Output->Error);
    if (!fWritten && Output->fFile)
      Output->Error = errno;
    Output->fFailed = !fWritten;
  }
  Output->Length = 0;
}

} // namespace

BOOL OutputOpen(OUTPUT *Output, const char *Path) {
  Output->fFile = std::strcmp(Path, "-") != 0;
  Output->fFailed = FALSE;
  Output->Error = 0;
  Output->Length = 0;
  if (!Output->fFile)
    return TRUE;
  errno = 0;
  if (ReportFileOpen(&Output->File, Path))
    return TRUE;
  Output->Error = errno;
  Output->fFailed = TRUE;
  return FALSE;
}

void OutputWrite(OUTPUT *Output, const char *Bytes, std::size_t Size) {
  while (Size > 0) {
    if (Output->Length == OUTPUT_BUFFER)
      Flush(Output);
    std::size_t Part = OUTPUT_BUFFER - Output->Length;
    if (Part > Size)
      Part = Size;
    std::memcpy(Output->Buffer + Output->Length, Bytes, Part);
    Output->Length += Part;
    Bytes += Part;
    Size -= Part;
  }
}

BOOL OutputClose(OUTPUT *Output) {
  Flush(Output);
  if (!Output->fFile)
    return !Output->fFailed;
  errno = 0;
  BOOL fCommitted = ReportFileCommit(&Output->File);
  if (!fCommitted && !Output->fFailed)
    Output->Error = errno;
  return fCommitted && !Output->fFailed;
}
