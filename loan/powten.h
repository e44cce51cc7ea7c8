// Powers of ten for the number texts, and the formatter's decimal exponent
// guess. One template builds every table of powers, whatever its element:
// 64-bit integers and doubles where the powers are exact, the extended
// types where each entry is the exact power rounded to nearest at 64
// significant bits. All of it is worked out at compile time from integer
// arithmetic, so that no decimal literal parsing takes part.
// May be included by loan/ and by the tests and benchmarks of loan/.
#pragma once

#include <array>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <type_traits>

#include "loan/ext80.h"
#include "loan/wide.h"

namespace powten {

// 5^448 has 1041 bits: 17 limbs of 64 bits.
inline constexpr int LIMBS = 17;

// 10^N = 5^N * 2^N rounded to nearest (ties to even) at 64 bits: 5^N
// exactly in limbs, then its top 64 bits rounded.
constexpr ExtParts Rounded(int N) {
  std::uint64_t Limb[LIMBS] = {1};
  int Used = 1;
  for (int I = 0; I < N; ++I) {
    std::uint64_t Carry = 0;
    for (int J = 0; J < Used; ++J) {
      const wide::U128 Product = wide::Add(wide::Multiply(Limb[J], 5), {0, Carry});
      Limb[J] = Product.Low;
      Carry = Product.High;
    }
    if (Carry != 0)
      Limb[Used++] = Carry;
  }
  const int Bits = (Used - 1) * 64 + (64 - std::countl_zero(Limb[Used - 1]));
  if (Bits <= 64)
    return {Limb[0] << (64 - Bits), Bits - 1 + N};
  const int Shift = Bits - 64;
  auto BitAt = [&](int Pos) { return (Limb[Pos / 64] >> (Pos % 64)) & 1; };
  std::uint64_t Top = 0;
  for (int Pos = Bits - 1; Pos >= Shift; --Pos)
    Top = (Top << 1) | BitAt(Pos);
  bool Sticky = false;
  for (int Pos = 0; Pos < Shift - 1; ++Pos)
    Sticky = Sticky || BitAt(Pos) != 0;
  int Exponent = Bits - 1 + N;
  if (BitAt(Shift - 1) != 0 && (Sticky || (Top & 1) != 0)) {
    if (++Top == 0) {
      Top = std::uint64_t(1) << 63;
      ++Exponent;
    }
  }
  return {Top, Exponent};
}

// 10^N as a T: exact for integers up to 10^19 and doubles up to 10^22
// (their powers have no more than 64 and 53 significant bits), rounded at
// 64 bits for the extended types.
template <class T> constexpr T PowerOfTen(int N) {
  const ExtParts Power = Rounded(N);
  if constexpr (std::is_same_v<T, std::uint64_t>)
    return Power.Significand >> (63 - Power.Exponent);
  else if constexpr (std::is_same_v<T, double>)
    return ToDouble(FromParts<Ext80>(Power.Significand, Power.Exponent));
  else
    return FromParts<T>(Power.Significand, Power.Exponent);
}

// 10^0, 10^Step, ... 10^((Count - 1) * Step).
template <class T, int Count, int Step = 1> constexpr std::array<T, Count> PowersOfTen() {
  std::array<T, Count> Table{};
  for (int I = 0; I < Count; ++I)
    Table[I] = PowerOfTen<T>(I * Step);
  return Table;
}

// 10^0 to 10^63; exact up to 10^27.
template <class Ext> inline constexpr std::array<Ext, 64> SMALL = PowersOfTen<Ext, 64>();
// 10^0, 10^64, ... 10^448: the formatter needs up to 10^320 (the smallest
// subnormals), the parser up to 10^448 (decimal exponents below 512).
template <class Ext> inline constexpr std::array<Ext, 8> LARGE = PowersOfTen<Ext, 8, 64>();

// 10^N for 0 <= N < 512, as one rounded product of the two tables (below
// 10^64 the product by 1 is exact, so the entry is the product).
template <class Ext> constexpr Ext Pow10(int N) {
  return N < 64 ? SMALL<Ext>[N] : SMALL<Ext>[N % 64] * LARGE<Ext>[N / 64];
}

// The reciprocals of the significands of SMALL, for Ext80's divisions.
inline constexpr std::array<std::uint64_t, 64> SMALL_INVERSE = [] {
  std::array<std::uint64_t, 64> Table{};
  for (int I = 0; I < 64; ++I)
    Table[I] = wide::Reciprocal(SMALL<Ext80>[I].Significand);
  return Table;
}();

// S / Pow10(N), rounded once. Ext80 divides by the powers below 10^64
// through their reciprocals, which gives the same bits without a hardware
// division.
template <class Ext> constexpr Ext DivideByPow10(Ext S, int N) {
  if constexpr (std::is_same_v<Ext, Ext80>) {
    if (N < 64)
      return ext80::QuotientBy(S, SMALL<Ext80>[N], SMALL_INVERSE[N]);
  }
  return S / Pow10<Ext>(N);
}

// 5^0 to 5^22, and 10^0 to 10^22 as doubles: both exact.
inline constexpr std::array<std::uint64_t, 23> FIVES = [] {
  std::array<std::uint64_t, 23> Table{};
  Table[0] = 1;
  for (int I = 1; I < 23; ++I)
    Table[I] = Table[I - 1] * 5;
  return Table;
}();
inline constexpr std::array<double, 23> DOUBLE_POWERS = PowersOfTen<double, 23>();

// ToDouble(DivideByPow10(WidenWide<Ext>({0, Integer}), N)) for a non-zero
// Integer and 0 <= N < 64: a typed number's digits over its power of ten.
//
// Ext80 takes an Integer below 2^53 over 10^N up to 10^22, both exact
// doubles, through the double division where doubles are evaluated as
// themselves: its quotient q = m * 2^e (m of 53 bits) is the exact one,
// x = Integer / 10^N, rounded once. Rounding first to 64 bits can change
// that only where it lands x on a midpoint between two doubles, which
// needs |x - q| within 2^-12 units of q of half a unit. In units of q,
// x - q = R / 5^N with the integer R = Integer * 2^-(N + e) - m * 5^N (its
// exponent -(N + e) is not negative, since q < 2^53 / 10^N); |R| is at most
// 5^N / 2 < 2^51, so its low 64 bits give it whole. Where 2048 |R| reaches
// 1023 * 5^N the extended division decides; no other quotient needs it.
// Over 10^0 to 10^4 none comes that near: x lies (5^N - 2 |R|) / (2 5^N)
// units from the midpoint, and 5^N - 2 |R| is odd, so at least 1; that is
// at least 1 / 1250 of a unit, beyond the 1 / 2048 that decides. The
// amounts people type, with up to four decimals, so need no R.
template <class Ext> constexpr double IntegerOverPow10(std::uint64_t Integer, int N) {
#if FLT_EVAL_METHOD == 0
  if constexpr (std::is_same_v<Ext, Ext80>) {
    if (Integer < std::uint64_t(1) << 53 && N < (int)FIVES.size()) {
      const double Quotient = (double)Integer / DOUBLE_POWERS[N];
      if (N <= 4)
        return Quotient;
      const std::uint64_t Bits = std::bit_cast<std::uint64_t>(Quotient);
      const std::uint64_t M = (Bits & ((std::uint64_t(1) << 52) - 1)) | std::uint64_t(1) << 52;
      const int Shift = -(N + (int)(Bits >> 52) - 1075);
      const std::uint64_t Scaled = Shift < 64 ? Integer << Shift : 0;
      const std::int64_t R = (std::int64_t)(Scaled - M * FIVES[N]);
      const std::uint64_t Size = (std::uint64_t)(R < 0 ? -R : R);
      if (Size * 2048 < FIVES[N] * 1023)
        return Quotient;
    }
  }
#endif
  const Ext Value = WidenWide<Ext>({0, Integer});
  return ToDouble(N == 0 ? Value : DivideByPow10(Value, N));
}

// The formatter's first guess at the decimal exponent of m * 2^Exp2
// (1 <= m < 2): u = Exp2 * log10(2) + log10(1.5) + (m - 1.5) / (1.5 ln 10)
// in extended precision, lowered by one when negative, truncated.
template <class Ext> constexpr int ExponentEstimate(int Exp2, double Mantissa) {
  const Ext U =
      WidenInteger<Ext>(Exp2) * 0.3010299956639812 + 0.1760912590558 + (Widen<Ext>(Mantissa) - 1.5) * 0.289529654602168;
  return (int)Truncate(U < 0.0 ? U - 1.0 : U);
}

// The same guess for the common binary exponents, read from a table. Each
// rounding step of the estimate is monotonic in m and m spans less than one
// decade, so for each Exp2 the guess is Low, or Low + 1 from the fraction
// Step on (Step = 2^52 when it never rises).
struct EstimateStep {
  int Low;
  std::uint64_t Step;
};
inline constexpr int ESTIMATE_MIN = -32;
inline constexpr int ESTIMATE_END = 64;

constexpr double MantissaOf(std::uint64_t Fraction) {
  return 1 + (double)Fraction * 0x1p-52;
}

constexpr EstimateStep FindStep(int Exp2) {
  const int Low = ExponentEstimate<Ext80>(Exp2, 1.0);
  std::uint64_t Below = 0, Step = std::uint64_t(1) << 52;
  if (ExponentEstimate<Ext80>(Exp2, MantissaOf(Step - 1)) == Low)
    return {Low, Step};
  while (Step - Below > 1) {
    std::uint64_t Middle = Below + (Step - Below) / 2;
    if (ExponentEstimate<Ext80>(Exp2, MantissaOf(Middle)) > Low)
      Step = Middle;
    else
      Below = Middle;
  }
  return {Low, Step};
}

inline constexpr std::array<EstimateStep, ESTIMATE_END - ESTIMATE_MIN> ESTIMATE = [] {
  std::array<EstimateStep, ESTIMATE_END - ESTIMATE_MIN> Table{};
  for (int Exp2 = ESTIMATE_MIN; Exp2 < ESTIMATE_END; ++Exp2)
    Table[Exp2 - ESTIMATE_MIN] = FindStep(Exp2);
  return Table;
}();

} // namespace powten
