// The report writer: the exact bytes of a schedule report, CR LF line ends
// written explicitly, and the one walk over the rows that every report
// takes. Pure formatting into caller buffers: no file, no window, no
// locale, no exceptions. May be included by any layer; save/savedfile.h saves
// the bytes.
#pragma once

#include <cstddef>

#include "Korvane.h"
#include "loan/numtext.h"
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

// One row line: Date, two blanks, the four Money texts right-aligned in 12,
// 12, 20 and 16 columns, CR LF. Writes at most REPORT_ROW_MAX bytes,
// terminated; returns the length.
//   "Feb 2025" 99.55 500.00 99900.45 500.00 ->
//   "Feb 2025         99.55      500.00            99900.45          500.00\r\n"
std::size_t FormatReportRow(const MORTRECORD *Row, char *Out);

// The row after Row in the order the report lists them, or null after the
// last one; Rows is the caller's own pointer, handed through.
typedef const MORTRECORD *(*NEXTROW)(const MORTRECORD *Row, void *Rows);

// Writes the report of Mort's loan: one call of Put with the head, then one
// per row with its line, from First on in the order Next gives. A null
// First writes the head alone.
//   a 1-month loan of 100 at 0 % from Feb 2025 -> Put(head), then
//   Put("Feb 2025        100.00        0.00                0.00            0.00\r\n")
void WriteReport(const MORT *Mort, const MORTRECORD *First, NEXTROW Next, void *Rows, PUTBYTES Put, void *Out);

// The row chained after Row through its preccNextRecord: the NEXTROW of
// rows linked by ChainRows; Rows is not used.
const MORTRECORD *NextChainedRow(const MORTRECORD *Row, void *Rows);
