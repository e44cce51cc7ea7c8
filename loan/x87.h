// The x87 unit's extended arithmetic behind the same interface as Ext80,
// where the CPU has one (x86-64 and i386, whose long double is that
// format): the reference the tests compare Ext80 with, and the fast path
// where it measures faster. KORVANE_HAS_X87 says whether it exists. May be
// included by loan/, ui/ and the tests, fuzz checks and benchmarks of
// either. Nothing else in the program names long double.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "loan/ext80.h"
#include "loan/wide.h"

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define KORVANE_HAS_X87 1

struct X87 {
  long double Value;
};

template <> constexpr X87 Widen<X87>(double Value) {
  return {Value};
}
template <> constexpr X87 WidenInteger<X87>(std::int64_t Value) {
  return {(long double)Value};
}
// High * 2^64 is exact, so the sum is the only rounding.
template <> constexpr X87 WidenWide<X87>(wide::U128 Value) {
  if (Value.High == 0)
    return {(long double)Value.Low};
  return {(long double)Value.High * 0x1p64L + (long double)Value.Low};
}
// Doubling is exact, so the power of two is too.
template <> constexpr X87 FromParts<X87>(std::uint64_t Significand, int Exponent) {
  long double Value = (long double)Significand;
  for (int I = 63; I < Exponent; ++I)
    Value *= 2;
  for (int I = Exponent; I < 63; ++I)
    Value /= 2;
  return {Value};
}

constexpr double ToDouble(X87 X) {
  return (double)X.Value;
}

// As Truncate(Ext80). Small values go through double, whose conversion is
// cheap where the x87 one is not; the compare undoes a rounding up.
constexpr std::int64_t Truncate(X87 X) {
  const std::int64_t Invalid = -0x7fffffffffffffff - 1;
  if (!(X.Value > -0x1p63L && X.Value < 0x1p63L))
    return Invalid;
  if (!(X.Value > -0x1p52L && X.Value < 0x1p52L))
    return (std::int64_t)X.Value;
  std::int64_t Whole = (std::int64_t)(double)X.Value;
  if (X.Value > 0 && Whole > X.Value)
    --Whole;
  else if (X.Value < 0 && Whole < X.Value)
    ++Whole;
  return Whole;
}

// The format's own fields: the significand at bytes 0-7, the biased
// exponent in the low 15 bits of bytes 8-9.
inline ExtParts PartsOf(X87 X) {
  Ext80 Bits;
  std::memcpy(&Bits.Significand, &X.Value, sizeof Bits.Significand);
  std::memcpy(&Bits.SignExp, reinterpret_cast<const char *>(&X.Value) + 8, sizeof Bits.SignExp);
  return PartsOf(Bits);
}

constexpr X87 operator+(X87 A, X87 B) {
  return {A.Value + B.Value};
}
constexpr X87 operator-(X87 A, X87 B) {
  return {A.Value - B.Value};
}
constexpr X87 operator*(X87 A, X87 B) {
  return {A.Value * B.Value};
}
constexpr X87 operator/(X87 A, X87 B) {
  return {A.Value / B.Value};
}
constexpr bool operator==(X87 A, X87 B) {
  return A.Value == B.Value;
}
constexpr bool operator<(X87 A, X87 B) {
  return A.Value < B.Value;
}
constexpr bool operator>(X87 A, X87 B) {
  return A.Value > B.Value;
}
constexpr bool operator<=(X87 A, X87 B) {
  return A.Value <= B.Value;
}
constexpr bool operator>=(X87 A, X87 B) {
  return A.Value >= B.Value;
}

constexpr X87 operator+(X87 A, double B) {
  return {A.Value + B};
}
constexpr X87 operator-(X87 A, double B) {
  return {A.Value - B};
}
constexpr X87 operator*(X87 A, double B) {
  return {A.Value * B};
}
constexpr X87 operator/(X87 A, double B) {
  return {A.Value / B};
}
constexpr X87 operator+(double A, X87 B) {
  return {A + B.Value};
}
constexpr X87 operator-(double A, X87 B) {
  return {A - B.Value};
}
constexpr X87 operator*(double A, X87 B) {
  return {A * B.Value};
}
constexpr X87 operator/(double A, X87 B) {
  return {A / B.Value};
}
constexpr bool operator==(X87 A, double B) {
  return A.Value == B;
}
constexpr bool operator<(X87 A, double B) {
  return A.Value < B;
}
constexpr bool operator>(X87 A, double B) {
  return A.Value > B;
}
constexpr bool operator<=(X87 A, double B) {
  return A.Value <= B;
}
constexpr bool operator>=(X87 A, double B) {
  return A.Value >= B;
}

#endif
