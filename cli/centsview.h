// The rows that --rounding cents, --by year and the extra payments ask
// for, built from a solved loan: the lender's schedule from the summary's
// texts, or the full schedule's rows read back as cents, then summed by
// year. May be included by cli/ only.
#pragma once

#include "Korvane.h"
#include "cli/args.h"
#include "cli/document.h"

typedef struct _CENTSVIEW {
  CENTSDOCUMENT Document;
  CENTSROW *Months; // owned
  CENTSYEAR *Years; // owned
} CENTSVIEW;

// TRUE when Args asks for anything but the full schedule by month.
BOOL WantsCentsView(const CLIARGS *Args);

// Builds View for the loan in Mort, whose schedule has Count rows from
// Start on; FullRows holds the full schedule's rows when the rounding is
// full. With --rounding cents and FullRows (room for Count rows, for a
// chart), FullRows receives the lender's rows as texts, chained to their
// number, and *Chart is set to their first (null when none). Returns STATUS_DONE, or after a
// message on standard error the status to end with: a month of
// --extra-once before the first payment is bad usage, a schedule that
// cannot be kept in cents is refused. Free the view with FreeCentsView.
int BuildCentsView(const CLIARGS *Args, const MORT *Mort, CDATE Start, LONG Count, PMORTRECORD FullRows,
                   PMORTRECORD *Chart, CENTSVIEW *View);

void FreeCentsView(CENTSVIEW *View);
