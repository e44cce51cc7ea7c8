// Payment months as scripts read them: "YYYY-MM". Pure text work for the
// CSV and JSON writers: no clock, no locale. May be included by any layer
// but loan/.
#pragma once

#include <cstddef>

#include "Korvane.h"

// "65535-12" and its terminator.
inline constexpr std::size_t MONTH_TEXT_MAX = 9;

// Month as "YYYY-MM": the year in at least four digits, the month in two.
// Writes at most MONTH_TEXT_MAX bytes (terminated); returns the length.
//   {1, 2, 2025} -> "2025-02"     {1, 12, 999} -> "0999-12"
std::size_t FormatMonth(CDATE Month, char *Out);

// The month of a row's Date text ("Feb 2025", "Jan  999") as "YYYY-MM",
// the name looked up in MonthName. A text that is no month name, a blank
// and a year is written unchanged (cut to MONTH_TEXT_MAX - 1 bytes).
//   "Feb 2025" -> "2025-02"     "Dec  999" -> "0999-12"
std::size_t FormatRowMonth(const char *Date, const char (*MonthName)[CCH_MONTHNAME], char *Out);
