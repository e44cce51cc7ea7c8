// Powers of ten in the x87 extended format, shared by the number texts.
// Each entry is the exact power rounded to nearest at 64 significant bits,
// built at compile time from integer arithmetic so that no decimal literal
// parsing takes part; with them, the formatter's decimal exponent guess.
// Included by numtext.cpp and parsetext.cpp only.
#pragma once

#include <array>
#include <cstdint>

namespace powten {

// 5^448 has 1041 bits: 17 limbs of 64 bits.
inline constexpr int LIMBS = 17;

// 2^Exp exactly, by doubling (every step is exact).
constexpr long double PowerOfTwo(int Exp) {
  long double Value = 1;
  for (int I = 0; I < Exp; ++I)
    Value *= 2;
  return Value;
}

// 10^N = 5^N * 2^N: 5^N exactly in limbs, then its top 64 bits rounded to
// nearest (ties to even) and scaled back.
constexpr long double Rounded(int N) {
  std::uint64_t Limb[LIMBS] = {1};
  int Used = 1;
  for (int I = 0; I < N; ++I) {
    unsigned __int128 Carry = 0;
    for (int J = 0; J < Used; ++J) {
      unsigned __int128 Product = (unsigned __int128)Limb[J] * 5 + Carry;
      Limb[J] = (std::uint64_t)Product;
      Carry = Product >> 64;
    }
    if (Carry != 0)
      Limb[Used++] = (std::uint64_t)Carry;
  }
  int Bits = (Used - 1) * 64 + (64 - __builtin_clzll(Limb[Used - 1]));
  int Shift = Bits > 64 ? Bits - 64 : 0;
  if (Shift == 0)
    return (long double)Limb[0] * PowerOfTwo(N);
  auto BitAt = [&](int Pos) { return (Limb[Pos / 64] >> (Pos % 64)) & 1; };
  std::uint64_t Top = 0;
  for (int Pos = Bits - 1; Pos >= Shift; --Pos)
    Top = (Top << 1) | BitAt(Pos);
  bool Sticky = false;
  for (int Pos = 0; Pos < Shift - 1; ++Pos)
    Sticky = Sticky || BitAt(Pos) != 0;
  if (BitAt(Shift - 1) != 0 && (Sticky || (Top & 1) != 0)) {
    ++Top;
    if (Top == 0) {
      Top = std::uint64_t(1) << 63;
      ++Shift;
    }
  }
  return (long double)Top * PowerOfTwo(Shift + N);
}

template <int Count, int Step> constexpr std::array<long double, Count> Powers() {
  std::array<long double, Count> Table{};
  for (int I = 0; I < Count; ++I)
    Table[I] = Rounded(I * Step);
  return Table;
}

// 10^0 to 10^63; exact up to 10^27.
inline constexpr std::array<long double, 64> SMALL = Powers<64, 1>();
// 10^0, 10^64, ... 10^448: the formatter needs up to 10^320 (the smallest
// subnormals), the parser up to 10^448 (decimal exponents below 512).
inline constexpr std::array<long double, 8> LARGE = Powers<8, 64>();

// 10^N for 0 <= N < 512, as one rounded product of the two tables.
inline long double Pow10(int N) {
  return SMALL[N % 64] * LARGE[N / 64];
}

// The formatter's first guess at the decimal exponent of m * 2^Exp2
// (1 <= m < 2): u = Exp2 * log10(2) + log10(1.5) + (m - 1.5) / (1.5 ln 10)
// in extended precision, lowered by one when negative, truncated.
constexpr long double ExponentEstimate(int Exp2, double Mantissa) {
  long double U = (long double)Exp2 * (long double)0.3010299956639812 + (long double)0.1760912590558 +
                  ((long double)Mantissa - (long double)1.5) * (long double)0.289529654602168;
  return U < 0 ? U - 1 : U;
}

// Truncation through double is fast; it may round U to the next integer
// away from zero, which the compare undoes.
inline int Truncate(long double U) {
  int W = (int)(double)U;
  if (U > 0 && W > U)
    --W;
  else if (U < 0 && W < U)
    ++W;
  return W;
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
  const int Low = (int)ExponentEstimate(Exp2, 1.0);
  std::uint64_t Below = 0, Step = std::uint64_t(1) << 52;
  if ((int)ExponentEstimate(Exp2, MantissaOf(Step - 1)) == Low)
    return {Low, Step};
  while (Step - Below > 1) {
    std::uint64_t Middle = Below + (Step - Below) / 2;
    if ((int)ExponentEstimate(Exp2, MantissaOf(Middle)) > Low)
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
