// Where korvane-cli's output goes: standard output ("-"), or a file saved
// through save/savedfile.h (replaced only once the whole output is on
// disk). Writes are buffered and the first failure is remembered with the
// system's error number, so the caller checks once at the end. May be
// included by cli/ and its tests only; no locale, no window.
#pragma once

#include <cstddef>

#include "save/savedfile.h"

// Bytes gathered before one write to the destination.
inline constexpr std::size_t OUTPUT_BUFFER = 65536;

typedef struct _OUTPUT {
  BOOL fFile;
  BOOL fFailed;
  int Error; // standard output's errno of the first failure, 0 while none
  SAVEDFILE File;
  std::size_t Length;
  char Buffer[OUTPUT_BUFFER];
} OUTPUT;

// Starts writing to Path, or to standard output when Path is "-". FALSE
// when the file cannot be opened for saving.
BOOL OutputOpen(OUTPUT *Output, const char *Path);

// Appends Size bytes; a failure shows at OutputClose.
void OutputWrite(OUTPUT *Output, const char *Bytes, std::size_t Size);

// Writes what is gathered so far; a failure shows at OutputClose.
void OutputFlush(OUTPUT *Output);

// Writes what is left and, for a file, puts it in place. FALSE when any
// byte did not reach its destination (the file then stays as it was).
BOOL OutputClose(OUTPUT *Output);

// The system's error number of the first failure, 0 while none.
int OutputError(const OUTPUT *Output);

// The first failure as a message adds it in parentheses: the system's text
// for the error, after the failing step's name when that is not the
// opening (which the message itself names); empty when the failure has no
// error number (a writer that gave up). Writes at most
// SAVEDFILE_REASON_MAX bytes, terminated; returns the length.
//   a missing folder      -> "No such file or directory"
//   a rename refused      -> "rename: Permission denied"
//   standard output full  -> "No space left on device"
std::size_t OutputReason(const OUTPUT *Output, char (&Out)[SAVEDFILE_REASON_MAX]);
