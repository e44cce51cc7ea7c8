// Batches of loans: a CSV file of loans in, one result row per loan out,
// in input order, on every core. Memory stays flat however long the input
// is, and results are written while the input is still being read.
// May be included by cli/ and its tests only; it reads the input, writes
// through save/output.h and reports on standard error.
#pragma once

#include "cli/args.h"

// Runs the batch that Args names (pszBatch, "-" for standard input) with
// Args' options as the defaults of the columns its header leaves out, on
// Args->Jobs threads (0: one per processor this process may use). The
// output is the same for any number of threads. Returns the exit status:
// STATUS_DONE when every line was ok, STATUS_REFUSED when any was refused
// or invalid, STATUS_USAGE for a header that names no known columns,
// STATUS_OUTPUT when the input could not be read or the output written.
int RunBatch(const CLIARGS *Args);
