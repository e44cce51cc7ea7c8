// Saving a report so that nothing is lost: the bytes go to a temporary file
// beside the target, are flushed to disk, and only then replace the target
// by a rename. Any failure leaves an earlier file as it was and no
// temporary file behind. Included by ui/ and cli/; no window, no locale.
#pragma once

#include <cstddef>

#include "platform/pm.h"

typedef struct _REPORTFILE {
  int fd;
  BOOL fFailed;
  char szTarget[CCHMAXPATH];
  char szTemp[CCHMAXPATH + 16];
} REPORTFILE;

// Opens a temporary file beside Path for a report that will replace Path.
// FALSE when Path cannot be written: a missing or read-only folder, a
// read-only file, a folder of that name, a name the file system refuses.
BOOL ReportFileOpen(REPORTFILE *File, const char *Path);

// Appends Size bytes. A failure is remembered; later writes do nothing.
BOOL ReportFileWrite(REPORTFILE *File, const char *Bytes, std::size_t Size);

// Flushes and closes the temporary file and renames it over the target.
// FALSE, with the temporary file removed and the target untouched, when any
// write, the flush, the close or the rename failed.
BOOL ReportFileCommit(REPORTFILE *File);
