// One solved loan as the command line asked for it: the rounding (the
// dialog's full schedule or the lender's in whole cents) and the period (a
// row a month or a year) are decided here once, into one row source, which
// one writer per format writes. May be included by cli/ and its tests
// only; it builds through loan/, formats through report/ and writes through
// save/output.h.
#pragma once

#include "Korvane.h"
#include "cli/args.h"
#include "loan/schedule.h"
#include "loan/solver.h"
#include "report/costrow.h"
#include "report/csv.h"
#include "report/report.h"
#include "report/rows.h"
#include "save/output.h"

typedef struct _DOCUMENT {
  SCHEDULEHEAD Head;
  char szExtras[REPORT_EXTRAS_MAX]; // the head's extras line, when it has one
  ROWSOURCE Rows;                   // what every format writes
  CSVDIALECT Csv;                   // the semicolon dialect with --decimal-comma
  // What the rows are read from, owned; the states the sources read with.
  // The full schedule is built a block at a time in two blocks of Records,
  // one being read while the other is filled: Walk is where it has got to,
  // RowsLeft the rows not yet built.
  PMORTRECORD Records;
  LOAN Loan;
  CDATE Start;
  LONG RowCount, RowsLeft;
  SCHEDULEWALK Walk;
  BOOL fSecondBlock;                    // the block filled last is the second one
  void (*TableRewind)(ROWSOURCE *Rows); // the table source's own rewind
  CENTSROW *Months;
  YEARROW *Years;
  TABLEROWS TableState;
  CENTSROWS CentsState;
  YEARROWS YearState;
  // With --costs, the cost summary written instead of the rows.
  BOOL fCosts;
  COSTTEXTS CostTexts;
  ROW CostRow;
} DOCUMENT;

// Builds Document for Loan, solved and stored in Mort, as Args asks, the
// first payment in Start. Returns STATUS_DONE, or after a
// message on standard error the status to end with: a month of
// --extra-once before the first payment is bad usage, a schedule that
// cannot be kept in cents (or a summary beyond its amounts) is refused, no
// memory is an output failure.
// Free the document with FreeDocument, whatever it returned.
int BuildDocument(const CLIARGS *Args, const MORT *Mort, const LOAN *Loan, CDATE Start, DOCUMENT *Document);

// Writes Document's rows to Output as Format; failures show at OutputClose.
void WriteDocument(OUTPUT *Output, FORMAT Format, DOCUMENT *Document);

void FreeDocument(DOCUMENT *Document);
