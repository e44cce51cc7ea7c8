// The limits of one loan and its schedule: the month counts the dialog's
// spin button holds, the rows and the columns of a schedule. May be included
// by any layer; the dialog, the companion, the fuzz checks and every text
// that names a limit take it from here. Constants, and the compile-time
// checks that tie each text to its number.
#pragma once

#include "platform/pmdef.h"

// The month counts the spin button offers (0 to MONTHS_SPIN_MAX) and the
// one it shows first; the companion accepts the same range and default.
inline constexpr LONG MONTHS_SPIN_MAX = 480;
inline constexpr LONG MONTHS_SPIN_DEFAULT = 360;

// The same two numbers as text, for messages put together from literals;
// the checks below keep each text equal to its number.
#define MONTHS_SPIN_MAX_TEXT "480"
#define MONTHS_SPIN_DEFAULT_TEXT "360"

// The most rows one schedule holds.
inline constexpr LONG SCHEDULE_ROWS_MAX = 65535;

// The schedule's columns: the date, then principal part, interest,
// remaining principal and total interest.
inline constexpr ULONG SCHEDULE_COLUMNS = 5;

// True when Text is the decimal digits of Value, without a sign.
constexpr bool IsDecimalText(const char *Text, LONG Value) {
  LONG Read = 0;
  if (*Text == '\0')
    return false;
  for (; *Text != '\0'; ++Text) {
    if (*Text < '0' || *Text > '9')
      return false;
    Read = Read * 10 + (*Text - '0');
  }
  return Read == Value;
}

static_assert(IsDecimalText(MONTHS_SPIN_MAX_TEXT, MONTHS_SPIN_MAX));
static_assert(IsDecimalText(MONTHS_SPIN_DEFAULT_TEXT, MONTHS_SPIN_DEFAULT));
