// Decimal digits of unsigned integers, the digit writer under the number
// texts and the month texts. A number of up to nine digits is written from
// its first digit on: one multiply turns it into a fixed-point fraction of
// its leading power of ten, and each further multiply by 100 brings the
// next two digits above the point, instead of one division per digit; a
// decimal point can go between any two digits. The count of digits comes
// from a few comparisons. Exactly the text is written, nothing around it;
// the same bytes on every CPU.
// May be included by loan/ and by the tests and benchmarks of loan/.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "loan/powten.h"

namespace digits {

// 10^0 to 10^19, every power a 64-bit integer holds.
inline constexpr std::array<std::uint64_t, 20> POW10 = powten::PowersOfTen<std::uint64_t, 20>();

// "00" to "99": PAIRS[2 * N] and PAIRS[2 * N + 1] are the digits of N.
inline constexpr std::array<char, 200> PAIRS = [] {
  std::array<char, 200> Table{};
  for (int I = 0; I < 100; ++I) {
    Table[2 * I] = (char)('0' + I / 10);
    Table[2 * I + 1] = (char)('0' + I % 10);
  }
  return Table;
}();

// Writes the two digits of N (below 100) at Out.
inline void PutPair(char *Out, unsigned N) {
  std::memcpy(Out, &PAIRS[2 * N], 2);
}

// The fixed point of PutExactly: FRACTION bits below the point.
inline constexpr int FRACTION = 57;

// The multiplier of a number of N digits in PutExactly: 2^57 / 10^K rounded
// up, where 10^K is the worth of its first digit (N odd) or pair (N even).
constexpr std::uint64_t Multiplier(int N) {
  return (std::uint64_t(1) << FRACTION) / POW10[(std::size_t)(N - 2 + N % 2)] + 1;
}

// Why PutExactly's digits are exact. For V below 10^N, T = V * M, with M =
// 2^57 / 10^K rounded up, stands for V / 10^K + e with 0 <= e <= V / 2^57 <
// 10^N / 2^57, which is below 10^-K whenever 10^(N+K) <= 2^57. Each step
// keeps the fraction below the point exactly (57 bits, and 100 times it
// still fits 64) and multiplies both the exact rest and e by 100. After J
// pairs the exact rest is a multiple of 10^(2J-K) below 1, so it lies at
// least 10^(2J-K) below the next whole number, while e has grown to 100^J e
// < 10^(2J-K): the digits above the point are always the exact ones.
// Checked here for every N used, with the room the products need.
constexpr bool FixedPointIsExact() {
  for (int N = 3; N <= 9; ++N) {
    const int K = N - 2 + N % 2;
    if (POW10[(std::size_t)(N + K)] > std::uint64_t(1) << FRACTION)
      return false;
    if (~std::uint64_t(0) / Multiplier(N) < POW10[(std::size_t)N] - 1)
      return false;
  }
  return ~std::uint64_t(0) / 100 >= (std::uint64_t(1) << FRACTION) - 1;
}
static_assert(FixedPointIsExact());

// Writes the pair P of digits At and At + 1 of a text with a decimal
// point before digit Point (none when Point is past the digits).
inline void PutPairAt(char *Out, int At, int Point, unsigned P) {
  if (At + 1 == Point) {
    Out[At] = PAIRS[2 * P];
    Out[At + 2] = PAIRS[2 * P + 1];
  } else {
    PutPair(Out + At + (At >= Point ? 1 : 0), P);
  }
}

// The N digits of V (below 10^N, N from 1 to 9), leading zeros included,
// at Out, with a decimal point before digit Point when Point < N; returns
// the length (N, or N + 1 with the point).
//   PutExactly<4>(2025, Out) -> "2025"     PutExactly<4>(999, Out) -> "0999"
//   PutExactly<5, 3>(12345, Out) -> "123.45"
template <int N, int Point = N> [[gnu::always_inline]] inline std::size_t PutExactly(std::uint32_t V, char *Out) {
  static_assert(N >= 1 && N <= 9 && Point >= 1 && Point <= N);
  if constexpr (Point < N)
    Out[Point] = '.';
  if constexpr (N == 1) {
    *Out = (char)('0' + V);
  } else if constexpr (N == 2) {
    PutPairAt(Out, 0, Point, V);
  } else {
    constexpr std::uint64_t MASK = (std::uint64_t(1) << FRACTION) - 1;
    std::uint64_t T = V * Multiplier(N);
    if constexpr (N % 2 != 0)
      *Out = (char)('0' + (T >> FRACTION));
    else
      PutPairAt(Out, 0, Point, (unsigned)(T >> FRACTION));
    for (int At = 2 - N % 2; At < N; At += 2) {
      T = (T & MASK) * 100;
      PutPairAt(Out, At, Point, (unsigned)(T >> FRACTION));
    }
  }
  return Point < N ? N + 1 : N;
}

// Values of bit length B have T or T + 1 digits, T = (B * 1233) >> 12
// (1233 / 4096 lies just above log10 2): 10^(T-1) <= 2^(B-1) and 2^B - 1 <
// 10^(T+1) for every B from 1 to 64, checked here; so one comparison with
// 10^T decides.
constexpr bool DigitGuessHolds() {
  for (int B = 1; B <= 64; ++B) {
    const int T = B * 1233 >> 12;
    const std::uint64_t Low = std::uint64_t(1) << (B - 1);
    const std::uint64_t High = Low - 1 + Low;
    if (T > 19 || (T > 0 && POW10[(std::size_t)T - 1] > Low) || (T + 1 < 20 && High >= POW10[(std::size_t)T + 1]))
      return false;
  }
  return true;
}
static_assert(DigitGuessHolds());

// The number of decimal digits of V, 1 for zero (V | 1 has as many: every
// power of ten from 10 on is even).
//   0 -> 1     9 -> 1     10 -> 2     18446744073709551615 -> 20
constexpr std::size_t DigitCount(std::uint64_t V) {
  V |= 1;
  const int Guess = (64 - std::countl_zero(V)) * 1233 >> 12;
  return (std::size_t)Guess + (V >= POW10[(std::size_t)Guess] ? 1 : 0);
}

// PutPointed of a value with Low to High digits before the decimal point:
// one comparison halves the range until one count is left.
template <int Decimals, int Low, int High>
[[gnu::always_inline]] inline std::size_t PutPointedIn(std::uint32_t V, char *Out) {
  if constexpr (Low == High) {
    return PutExactly<Low + Decimals, Low>(V, Out);
  } else {
    constexpr int Middle = (Low + High) / 2;
    if (V < POW10[Middle + Decimals])
      return PutPointedIn<Decimals, Low, Middle>(V, Out);
    return PutPointedIn<Decimals, Middle + 1, High>(V, Out);
  }
}

// V (below 10^9) as its digits with a decimal point before the last
// Decimals (0 to 3) of them and at least one digit before it, at Out, no
// terminator; returns the length. Three or four comparisons pick the count
// of digits.
//   PutPointed<2>(46416298, Out) -> "464162.98"     PutPointed<2>(5, Out) -> "0.05"
//   PutPointed<0>(360, Out) -> "360"
template <int Decimals> [[gnu::always_inline]] inline std::size_t PutPointed(std::uint32_t V, char *Out) {
  return PutPointedIn<Decimals, 1, 9 - Decimals>(V, Out);
}

// The decimal digits of V from 10^9 on (see PutDigits): groups of eight
// from the end, then the first digits. Out of line, so that the short
// numbers' callers keep their registers.
[[gnu::noinline]] inline std::size_t PutLong(std::uint64_t V, char *Out) {
  const std::size_t Count = DigitCount(V);
  char *At = Out + Count;
  for (; V >= 100000000; V /= 100000000)
    PutExactly<8>((std::uint32_t)(V % 100000000), At -= 8);
  PutPointed<0>((std::uint32_t)V, Out);
  return Count;
}

// The decimal digits of V, no leading zeros ("0" for zero), at Out, no
// terminator; returns their count (1 to 20, DigitCount(V)).
//   PutDigits(0, Out) -> "0", 1     PutDigits(1234567890, Out) -> "1234567890", 10
inline std::size_t PutDigits(std::uint64_t V, char *Out) {
  return V < 1000000000 ? PutPointed<0>((std::uint32_t)V, Out) : PutLong(V, Out);
}

// Units of 10^-Decimals (0 to 3) as their digits with the point before
// the last Decimals of them and at least one digit before it, at Out, no
// terminator; returns the length. Below 10^9 in one pass, else the whole
// part and then the decimals.
//   PutUnits<2>(46416298, Out) -> "464162.98"     PutUnits<3>(5, Out) -> "0.005"
template <int Decimals> inline std::size_t PutUnits(std::uint64_t Units, char *Out) {
  if (Units < 1000000000)
    return PutPointed<Decimals>((std::uint32_t)Units, Out);
  if constexpr (Decimals == 0) {
    return PutDigits(Units, Out);
  } else {
    const std::uint64_t Integer = Units / POW10[Decimals];
    const unsigned Fraction = (unsigned)(Units - Integer * POW10[Decimals]);
    char *Point = Out + PutDigits(Integer, Out);
    *Point = '.';
    if constexpr (Decimals == 1) {
      Point[1] = (char)('0' + Fraction);
    } else if constexpr (Decimals == 2) {
      PutPair(Point + 1, Fraction);
    } else {
      Point[1] = (char)('0' + Fraction / 100);
      PutPair(Point + 2, Fraction % 100);
    }
    return (std::size_t)(Point - Out) + Decimals + 1;
  }
}

} // namespace digits
