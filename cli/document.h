// One solved loan written in the format the command line asked for: the
// report that Save writes, CSV rows, one JSON object or a chart. May be
// included by cli/ and its tests only; it formats through report/ and writes
// through cli/output.h.
#pragma once

#include "Korvane.h"
#include "cli/args.h"
#include "cli/output.h"

typedef struct _DOCUMENT {
  const MORT *Mort;        // the four numbers and the fixed texts
  SHORT Radio;             // the solve mode
  CDATE FirstPayment;      // the first row's month
  const MORTRECORD *First; // the rows, chained by preccNextRecord; null when none
} DOCUMENT;

// Writes Document to Output as Format; failures show at OutputClose.
void WriteDocument(OUTPUT *Output, FORMAT Format, const DOCUMENT *Document);
