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
    BOOL fWritten = Output->fFile ? SavedFileWrite(&Output->File, Output->Buffer, Output->Length)
                                  : WriteStandardOutput(Output->Buffer, Output->Length, &Output->Error);
    Output->fFailed = !fWritten;
  }
  Output->Length = 0;
}

// The system's text for an error, in English under any locale.
std::size_t SystemText(int Error, char (&Out)[SAVEDFILE_REASON_MAX]) {
  const char *Text = strerrordesc_np(Error);
  if (!Text)
    Text = "unknown error";
  std::size_t Length = strnlen(Text, sizeof Out - 1);
  std::memcpy(Out, Text, Length);
  Out[Length] = '\0';
  return Length;
}

} // namespace

BOOL OutputOpen(OUTPUT *Output, const char *Path) {
  Output->fFile = std::strcmp(Path, "-") != 0;
  Output->Error = 0;
  Output->Length = 0;
  Output->fFailed = Output->fFile && !SavedFileOpen(&Output->File, Path);
  return !Output->fFailed;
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

void OutputFlush(OUTPUT *Output) {
  Flush(Output);
}

BOOL OutputClose(OUTPUT *Output) {
  Flush(Output);
  if (!Output->fFile)
    return !Output->fFailed;
  return SavedFileCommit(&Output->File) && !Output->fFailed;
}

int OutputError(const OUTPUT *Output) {
  return Output->fFile ? Output->File.Error : Output->Error;
}

std::size_t OutputReason(const OUTPUT *Output, char (&Out)[SAVEDFILE_REASON_MAX]) {
  if (Output->fFile && Output->File.Step != SAVESTEP_OPEN && Output->File.Step != SAVESTEP_NONE)
    return SavedFileReason(&Output->File, Out);
  if (OutputError(Output) == 0) {
    Out[0] = '\0';
    return 0;
  }
  return SystemText(OutputError(Output), Out);
}
