// Saving a report so that nothing is lost: the bytes go to a temporary file
// beside the target, are flushed to disk, and only then replace the target
// by a rename. Any failure leaves an earlier file as it was and no
// temporary file behind, and says which step failed and why. Included by
// ui/ and cli/; no window, no locale.
#pragma once

#include <cstddef>

#include "platform/pmdef.h"

// The step of a save that failed.
typedef enum _REPORTSTEP {
  REPORTSTEP_NONE,   // nothing has failed
  REPORTSTEP_OPEN,   // the target or the temporary file could not be opened
  REPORTSTEP_WRITE,  // a byte, or the space for them, could not be written
  REPORTSTEP_SYNC,   // the bytes could not be flushed to disk
  REPORTSTEP_RENAME, // the finished file could not take the target's name
} REPORTSTEP;

// Longest reason text ReportFileReason writes, with its terminator.
inline constexpr std::size_t REPORTFILE_REASON_MAX = 128;

// One save in progress. Step and Error tell a failure; the other fields are
// the saver's own.
typedef struct _REPORTFILE {
  int fd;
  BOOL fFailed;
  REPORTSTEP Step; // the first step that failed, REPORTSTEP_NONE while none has
  int Error;       // the system's error number of that failure, 0 while none
  char szTarget[CCHMAXPATH];
  char szTemp[CCHMAXPATH + 16];
} REPORTFILE;

// Opens a temporary file beside Path for a report that will replace Path.
// FALSE, with Step REPORTSTEP_OPEN, when Path cannot be written: a missing
// or read-only folder, a read-only file, a folder of that name, a name the
// file system refuses.
BOOL ReportFileOpen(REPORTFILE *File, const char *Path);

// Appends Size bytes. A failure is remembered; later writes do nothing.
BOOL ReportFileWrite(REPORTFILE *File, const char *Bytes, std::size_t Size);

// Flushes and closes the temporary file and renames it over the target.
// FALSE, with the temporary file removed and the target untouched, when any
// write, the flush, the close or the rename failed.
BOOL ReportFileCommit(REPORTFILE *File);

// The failure as a person reads it: the step's name, a colon and the
// system's own text for the error, in English whatever the locale. Writes
// at most REPORTFILE_REASON_MAX bytes, terminated, and returns the length;
// an empty text while nothing has failed.
//   REPORTSTEP_OPEN,   ENOENT -> "open: No such file or directory"
//   REPORTSTEP_RENAME, EACCES -> "rename: Permission denied"
//   REPORTSTEP_WRITE,  ENOSPC -> "write: No space left on device"
std::size_t ReportFileReason(const REPORTFILE *File, char (&Out)[REPORTFILE_REASON_MAX]);
