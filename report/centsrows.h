// The lender's schedule in whole cents as the companion writes it: the
// report with a fifth money column, CSV and JSON rows with the month's whole
// payment, and the same three formats a row per calendar year. Pure
// formatting into caller buffers: no file, no locale. May be included by
// any layer but loan/.
#pragma once

#include <cstddef>

#include "Korvane.h"
#include "loan/cents.h"

// Longest head of a report (header, summary, column heading), terminator
// included.
inline constexpr std::size_t CENTS_HEAD_MAX = 2048;
// Longest row of any of the formats, terminator included: six amounts of
// at most CENTS_TEXT_MAX - 1 characters, a month and the names around them.
inline constexpr std::size_t CENTS_ROW_MAX = 512;

// The CSV header rows: by month, by month with the extra payments, by year.
inline constexpr char CENTS_CSV_HEADER[] = "month,payment,principal,interest,remaining_principal,total_interest\r\n";
inline constexpr char CENTS_CSV_EXTRA_HEADER[] =
    "month,payment,principal,interest,remaining_principal,total_interest,extra\r\n";
inline constexpr char YEARS_CSV_HEADER[] =
    "year,payments,paid,principal,interest,remaining_principal,total_interest\r\n";

// The report's head: the header, the summary line of Mort's four numbers and
// the two heading lines, of the month rows or (fYears) the year rows, each
// title right-aligned above its figures. Writes at most CENTS_HEAD_MAX
// bytes (terminated); returns the length.
//   -> ... "Date          Payment   Principal    Interest Remaining Principal  Total Interest\r\n"
std::size_t FormatCentsReportHead(const MORT *Mort, BOOL fYears, char *Out);

// One month row of the report: its date as the table shows it ("Feb 2025"),
// two blanks, then payment, principal, interest, remaining principal and
// total interest right-aligned in 12, 12, 12, 20 and 16 columns, CR LF.
//   -> "Feb 2025        761.78      238.65      523.13           161761.35          523.13\r\n"
std::size_t FormatCentsReportRow(CDATE Month, const char (*MonthName)[CCH_MONTHNAME], const CENTSROW *Row, char *Out);

// One month as CSV: month as YYYY-MM, payment, principal, interest,
// remaining_principal, total_interest and (fExtra) extra.
//   -> "2025-02,761.78,238.65,523.13,161761.35,523.13\r\n"
std::size_t FormatCentsCsvRow(CDATE Month, const CENTSROW *Row, BOOL fExtra, char *Out);

// One month as a JSON object on a line of its own, after a comma unless
// fFirst, with the CSV row's names.
//   -> "\n{"month":"2025-02","payment":761.78,"principal":238.65,...,"total_interest":523.13}"
std::size_t FormatCentsJsonRow(CDATE Month, const CENTSROW *Row, BOOL fExtra, BOOL fFirst, char *Out);

// One year of the report: the year in at least four places, two blanks,
// the payments in 8 columns, then paid, principal, interest, remaining
// principal and total interest in 12, 12, 12, 20 and 16.
//   -> "2025        11     8379.58     2667.99     5711.59           159332.01         5711.59\r\n"
std::size_t FormatYearReportRow(const CENTSYEAR *Year, char *Out);

// One year as CSV with YEARS_CSV_HEADER's columns.
//   -> "2025,11,8379.58,2667.99,5711.59,159332.01,5711.59\r\n"
std::size_t FormatYearCsvRow(const CENTSYEAR *Year, char *Out);

// One year as a JSON object, as FormatCentsJsonRow.
//   -> "\n{"year":2025,"payments":11,"paid":8379.58,...,"total_interest":5711.59}"
std::size_t FormatYearJsonRow(const CENTSYEAR *Year, BOOL fFirst, char *Out);

// The date text a month row shows: the month's name, a blank and the year
// in at least four places, as the table's rows have it.
//   {1, 2, 2025} -> "Feb 2025"     {1, 12, 999} -> "Dec  999"
void FormatMonthDate(CDATE Month, const char (*MonthName)[CCH_MONTHNAME], char (&Date)[CCH_DATE]);
