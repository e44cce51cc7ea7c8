// One solved loan written in the format the command line asked for: the
// report that Save writes, CSV rows, one JSON object or a chart. May be
// included by cli/ and its tests only; it formats through report/ and writes
// through save/output.h.
#pragma once

#include "Korvane.h"
#include "cli/args.h"
#include "loan/cents.h"
#include "save/output.h"

// The lender's schedule in whole cents, a row a month, or the year rows of
// either schedule.
typedef struct _CENTSDOCUMENT {
  const CENTSROW *Months; // null when by year
  LONG MonthCount;
  const CENTSYEAR *Years; // null when by month
  LONG YearCount;
  BOOL fExtra; // the month rows carry the extra column
} CENTSDOCUMENT;

typedef struct _DOCUMENT {
  const MORT *Mort;        // the four numbers and the fixed texts
  SHORT Radio;             // the solve mode
  CDATE FirstPayment;      // the first row's month
  const MORTRECORD *First; // the rows, chained by preccNextRecord; null when none
  // Written instead of First's rows by the report, CSV and JSON when set;
  // the chart always draws First's.
  const CENTSDOCUMENT *Cents;
} DOCUMENT;

// Writes Document to Output as Format; failures show at OutputClose.
void WriteDocument(OUTPUT *Output, FORMAT Format, const DOCUMENT *Document);
