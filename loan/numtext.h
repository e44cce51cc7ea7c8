// Number texts: every number the program shows, saves or reads passes
// through these conversions. They never consult the C locale, never call
// printf or strtod, allocate nothing and raise no floating-point fault.
// May be included by any layer.
#pragma once

#include <cstddef>
#include <cstdint>

// Longest fixed-point text of any double with 0 to 3 decimals, terminator
// included: a sign, 309 integer digits, the point, 3 decimals.
inline constexpr std::size_t FIXED_TEXT_MAX = 316;
// Longest integer text of a 32-bit value, terminator included: "-2147483648".
inline constexpr std::size_t INT_TEXT_MAX = 12;

// The fixed-point text of Value with Decimals (0 to 3) fraction digits, as
// "%.2f"/"%.3f" show it here (0 decimals writes no point): the value's short decimal form (at most 21
// digits) rounded half away from zero; "infinity" and "nan" for values that
// are not finite, each after "-" when the sign bit is set. Writes at most
// FIXED_TEXT_MAX bytes into Out (terminated) and returns the length.
//   FormatFixed(2.675, 2, Out)  -> "2.68"
//   FormatFixed(6.0625, 3, Out) -> "6.063"
//   FormatFixed(-0.0, 2, Out)   -> "-0.00"
std::size_t FormatFixed(double Value, int Decimals, char *Out);

// FormatFixed into a fixed field of Size bytes (terminator included). A text
// that does not fit is replaced by "overflow" (after "-" when negative), so
// no figure is ever cut; when the sign does not fit either, "overflow"
// alone, and when not even that fits, the empty text. Size 0 writes
// nothing. Returns the length written.
//   FormatFixedField(1e30, 2, Out, 32)  -> "overflow"
//   FormatFixedField(-1e10, 2, Out, 9)  -> "overflow"
//   FormatFixedField(1e10, 2, Out, 8)   -> ""
std::size_t FormatFixedField(double Value, int Decimals, char *Out, std::size_t Size);

// The whole units of the last decimal that FormatFixed's text of Value
// shows (its sign aside: the text has "-" when the sign bit is set), where
// the text is Value rounded plainly to the nearest unit, as it is for most
// amounts; FALSE for the values whose text only the formatter itself
// tells (near a half unit, very large, not finite).
//   FixedUnitsPlainly(-761.78, 2, &Units) -> TRUE, Units 76178
//   FixedUnitsPlainly(0.125, 2, &Units)   -> FALSE
bool FixedUnitsPlainly(double Value, int Decimals, std::uint64_t *Units);

// FormatFixed and FormatFixedField in the extended arithmetic Ext (Ext80,
// or X87 where the CPU has one; loan/extended.h), which the two above use
// as Extended. For the tests and benchmarks that compare the arithmetics.
template <class Ext> std::size_t FormatFixedWith(double Value, int Decimals, char *Out);
template <class Ext> std::size_t FormatFixedFieldWith(double Value, int Decimals, char *Out, std::size_t Size);

// "%i" (Width 0) or "%4i" (Width 4) of Value: decimal, "-" when negative,
// right-aligned with blanks in at least Width columns. Width is at most
// INT_TEXT_MAX - 1. Writes at most INT_TEXT_MAX bytes; returns the length.
//   FormatInt(999, 4, Out) -> " 999"
std::size_t FormatInt(std::int32_t Value, int Width, char *Out);

// The double that a field's text stands for: leading white space, an
// optional sign, then a decimal number or "inf"/"infinity"/"nan" in any
// case; the rest is ignored and a text without a number gives +0.0. At most
// 20 significant digits are used; no subnormal results. When End is not
// null it receives the position after the number (Text when none).
//   ParseDouble("  12.5abc", nullptr) -> 12.5
//   ParseDouble("100,000", nullptr)   -> 100
//   ParseDouble("1e400", nullptr)     -> infinity
double ParseDouble(const char *Text, const char **End);

// ParseDouble in the extended arithmetic Ext, as FormatFixedWith.
template <class Ext> double ParseDoubleWith(const char *Text, const char **End);
