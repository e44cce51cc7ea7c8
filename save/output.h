// Buffered output: a document written in pieces leaves in writes of
// OUTPUT_BUFFER bytes, to a descriptor handed over (standard output) or to
// a file saved through save/savedfile.h (in place only once the whole
// output is written). The first failure is remembered with the system's
// error number, so the caller checks once at the end. May be included by
// ui/, cli/ and their tests; no locale, no window; one file save at a time.
#pragma once

#include <cstddef>

#include "save/savedfile.h"

// Bytes gathered before one write to the destination.
inline constexpr std::size_t OUTPUT_BUFFER = 65536;

typedef struct _OUTPUT {
  int fd; // the descriptor handed over, -1 when the output is File
  BOOL fFailed;
  int Error; // the descriptor's errno of the first failure, 0 while none
  SAVEDFILE File;
  std::size_t Length;
  char Buffer[OUTPUT_BUFFER];
} OUTPUT;

// Starts saving a file to Path for Saver. FALSE when it cannot be opened
// for saving (Output->File tells why); OutputClose is then not needed.
BOOL OutputOpen(OUTPUT *Output, const char *Path, SAVER Saver);

// Starts writing to Fd, a descriptor the program did not open (standard
// output), through the one write loop.
void OutputOpenDescriptor(OUTPUT *Output, int Fd);

// Appends Size bytes; a failure shows at OutputClose.
void OutputWrite(OUTPUT *Output, const char *Bytes, std::size_t Size);

// Writes what is gathered, then Size bytes already in one block, as they
// are: a batch's rows of a chunk, which the buffer would only copy again
// (into a pipe that copy alone slowed the batch). A failure shows at
// OutputClose.
void OutputWriteBlock(OUTPUT *Output, const char *Bytes, std::size_t Size);

// OutputWrite as a PUTBYTES for the writers of report/: Output is an OUTPUT.
void PutInOutput(void *Output, const char *Bytes, std::size_t Size);

// Writes what is gathered so far; a failure shows at OutputClose.
void OutputFlush(OUTPUT *Output);

// Gives up the output: nothing more is written, OutputClose returns FALSE,
// and a saved file keeps what it held. Bytes already written to a
// descriptor stay written.
void OutputAbandon(OUTPUT *Output);

// Writes what is left and, for a file, puts it in place. FALSE when any
// byte did not reach its destination (the file then stays as it was).
BOOL OutputClose(OUTPUT *Output);

// The descriptor the bytes go straight to as they are written (standard
// output, a device, a FIFO, a descriptor named by its path), or -1 while
// they reach their file only at OutputClose.
int OutputStraightDescriptor(const OUTPUT *Output);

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
