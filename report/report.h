// The text report: the exact bytes of a schedule report of any row table,
// CR LF line ends written explicitly, and the head that every document of a
// schedule starts from. Pure formatting into caller buffers: no file, no
// window, no locale, no exceptions. May be included by any layer but loan/;
// save/savedfile.h saves the bytes.
#pragma once

#include <cstddef>

#include "Korvane.h"
#include "loan/numtext.h"
#include "report/rows.h"
#include "report/sink.h"

// Longest head (header, summary, column heading) with its terminator.
inline constexpr std::size_t REPORT_HEAD_MAX = 2048;
// Longest row line with its terminator (fields longer than their column are
// written whole).
inline constexpr std::size_t REPORT_ROW_MAX = 256;

// The summary's four figures as the report writes them: principal and
// payment with two decimals, the APR with three (no percent sign), the
// month count as described at FormatReportHead.
typedef struct _REPORTSUMMARY {
  char szPrincipal[FIXED_TEXT_MAX];
  char szAPR[FIXED_TEXT_MAX];
  char szMonths[FIXED_TEXT_MAX];
  char szPayment[FIXED_TEXT_MAX];
} REPORTSUMMARY;

// Fills Summary from Mort's four numbers.
//   100000, 6, 360, 599.5505... -> "100000.00", "6.000", "360", "599.55"
void FormatReportSummary(const MORT *Mort, REPORTSUMMARY *Summary);

// Longest summary line (keys and figures, no line end) with its terminator.
inline constexpr std::size_t REPORT_SUMMARY_LINE_MAX = 4 * (CCH_SCHEDULEKEY + 2) + 4 * FIXED_TEXT_MAX + 16;

// The summary line of the report, without its line end: each key, ": " and
// its figure, three blanks between them. Writes at most
// REPORT_SUMMARY_LINE_MAX bytes, terminated; returns the length.
//   -> "Principal: 100000.00   APR: 6.000%   # of months: 360   Payment: 599.55"
std::size_t FormatReportSummaryLine(const MORT *Mort, char *Out);

// The header, the summary line of Mort's four numbers and the two heading
// lines. A month count outside the 32-bit range is written as its whole
// number (or "infinity", "nan") rather than wrapped. Writes at most REPORT_HEAD_MAX bytes, terminated; returns the
// length.
std::size_t FormatReportHead(const MORT *Mort, char *Out);

// What a document of a schedule says above its rows.
typedef struct _SCHEDULEHEAD {
  const MORT *Mort;      // the four numbers and the fixed texts
  const char *pszSolve;  // the solve mode's name, for JSON
  CDATE FirstPayment;    // the first row's month, for JSON
  const char *pszExtras; // a line on the extra payments, or null when there are none
  // The last row's total interest as its cell reads, for JSON's head; null
  // when the builder has not got it, and JSON reads the rows once for it.
  const char *pszTotal;
} SCHEDULEHEAD;

// Longest extras line with its terminator.
inline constexpr std::size_t REPORT_EXTRAS_MAX = 160;

// The head of a report of Table's rows: the header, the summary line, the
// extras line when there is one, a blank line and Table's heading (the
// record's szScheduleTop for the dialog's own rows). Writes at most
// REPORT_HEAD_MAX bytes, terminated; returns the length.
//   with extras -> ... "Payment: 1580.17\r\nExtra: 300.00 a month   Paid off: Sep 2046 after 236 payments\r\n\r\n" ...
std::size_t FormatScheduleHead(const SCHEDULEHEAD *Head, const ROWTABLE *Table, char *Out);

// One row line of Table: the row's label, two blanks, each column that has
// a width right-aligned in it (a longer text written whole), CR LF.
// Writes at most REPORT_ROW_MAX bytes, terminated; returns the length.
//   "Feb 2025" | 2025-02, 99.55, 500.00, 99900.45, 500.00 ->
//   "Feb 2025         99.55      500.00            99900.45          500.00\r\n"
std::size_t FormatReportLine(const ROWTABLE *Table, const ROW *Row, char *Out);

// FormatReportLine of one of the table's records, its texts cut at their
// fields' ends.
std::size_t FormatReportRow(const MORTRECORD *Row, char *Out);

// Writes the report: one call of Put with the head, then one per row with
// its line, in the order Rows gives them.
void WriteReportRows(const SCHEDULEHEAD *Head, ROWSOURCE *Rows, PUTBYTES Put, void *Out);

// Writes the report of Mort's loan from the table's records, First on in
// the order Next gives (Rows handed through). A null First writes the head
// alone.
//   a 1-month loan of 100 at 0 % from Feb 2025 -> Put(head), then
//   Put("Feb 2025        100.00        0.00                0.00            0.00\r\n")
void WriteReport(const MORT *Mort, const MORTRECORD *First, NEXTROW Next, void *Rows, PUTBYTES Put, void *Out);
