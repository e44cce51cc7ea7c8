// The schedule as CSV (RFC 4180, CR LF line ends) for spreadsheets and
// scripts: the row texts exactly as the report shows them, without padding.
// Pure formatting into caller buffers: no file, no locale. May be included
// by any layer but loan/.
#pragma once

#include <cstddef>

#include "Korvane.h"
#include "report/report.h"
#include "report/sink.h"

// The header row.
inline constexpr char CSV_HEADER[] = "month,principal,interest,remaining_principal,total_interest\r\n";

// Longest row with its terminator: a month, four amounts of at most 31
// characters, their commas and the line end fit with room to spare.
inline constexpr std::size_t CSV_ROW_MAX = 256;

// Appends Text as one field: as it is, or between double quotes (with its
// quotes doubled) when it holds a comma, a double quote, CR or LF.
//   12.5 -> 12.5     a,b -> "a,b"     say "hi" -> "say ""hi"""
void PutCsvField(SINK *Sink, const char *Text);

// One schedule row: its month as YYYY-MM, then its four Money texts.
// Writes at most CSV_ROW_MAX bytes (terminated); returns the length.
//   "Feb 2025" 99.55 500.00 99900.45 500.00 -> "2025-02,99.55,500.00,99900.45,500.00\r\n"
std::size_t FormatCsvRow(const MORTRECORD *Row, const char (*MonthName)[CCH_MONTHNAME], char *Out);

// Writes the header row, then one row per schedule row from First on in the
// order Next gives, as WriteReport walks them; Put takes each line.
void WriteCsv(const MORT *Mort, const MORTRECORD *First, NEXTROW Next, void *Rows, PUTBYTES Put, void *Out);
