// Unsigned 128-bit integers for the exact arithmetic of loan/: products of
// two 64-bit words, shifts, sums and the division of a 128-bit value by a
// 64-bit one. The compiler's 128-bit type does the work where it has one;
// elsewhere (32-bit targets) the same results come from 32-bit halves.
// May be included by loan/ and by the tests, fuzz checks and benchmarks of
// loan/. Everything is constexpr; nothing here allocates or traps.
#pragma once

#include <bit>
#include <cstdint>

#if defined(__SIZEOF_INT128__) && !defined(KORVANE_WIDE_HALVES)
#define KORVANE_WIDE_NATIVE 1
#endif

namespace wide {

struct U128 {
  std::uint64_t High;
  std::uint64_t Low;
};

#ifdef KORVANE_WIDE_NATIVE
constexpr unsigned __int128 Native(U128 A) {
  return (unsigned __int128)A.High << 64 | A.Low;
}
constexpr U128 FromNative(unsigned __int128 A) {
  return {(std::uint64_t)(A >> 64), (std::uint64_t)A};
}
#endif

// A * B, exactly.
constexpr U128 Multiply(std::uint64_t A, std::uint64_t B) {
#ifdef KORVANE_WIDE_NATIVE
  return FromNative((unsigned __int128)A * B);
#else
  const std::uint64_t Mask = 0xffffffffu;
  std::uint64_t A0 = A & Mask, A1 = A >> 32, B0 = B & Mask, B1 = B >> 32;
  std::uint64_t P00 = A0 * B0, P01 = A0 * B1, P10 = A1 * B0, P11 = A1 * B1;
  std::uint64_t Middle = (P00 >> 32) + (P01 & Mask) + (P10 & Mask);
  return {P11 + (P01 >> 32) + (P10 >> 32) + (Middle >> 32), (Middle << 32) | (P00 & Mask)};
#endif
}

// A + B and A - B, modulo 2^128.
constexpr U128 Add(U128 A, U128 B) {
  std::uint64_t Low = A.Low + B.Low;
  return {A.High + B.High + (Low < A.Low ? 1 : 0), Low};
}
constexpr U128 Subtract(U128 A, U128 B) {
  return {A.High - B.High - (A.Low < B.Low ? 1 : 0), A.Low - B.Low};
}

constexpr bool IsZero(U128 A) {
  return (A.High | A.Low) == 0;
}

// Shifts by 0 to 127 places.
constexpr U128 ShiftLeft(U128 A, int N) {
  if (N == 0)
    return A;
  if (N >= 64)
    return {A.Low << (N - 64), 0};
  return {(A.High << N) | (A.Low >> (64 - N)), A.Low << N};
}
constexpr U128 ShiftRight(U128 A, int N) {
  if (N == 0)
    return A;
  if (N >= 64)
    return {0, A.High >> (N - 64)};
  return {A.High >> N, (A.Low >> N) | (A.High << (64 - N))};
}

// The low N bits of A (0 to 128) are not all zero.
constexpr bool AnyBelow(U128 A, int N) {
  if (N >= 128)
    return !IsZero(A);
  if (N <= 0)
    return false;
  return !IsZero(Subtract(A, ShiftLeft(ShiftRight(A, N), N)));
}

// Leading zero bits of A, 128 for zero.
constexpr int LeadingZeros(U128 A) {
  return A.High != 0 ? std::countl_zero(A.High) : 64 + std::countl_zero(A.Low);
}

// N / D with its remainder, for N.High < D (so the quotient fits 64 bits).
constexpr std::uint64_t Divide(U128 N, std::uint64_t D, std::uint64_t &Remainder) {
#ifdef KORVANE_WIDE_NATIVE
  unsigned __int128 Value = Native(N);
  Remainder = (std::uint64_t)(Value % D);
  return (std::uint64_t)(Value / D);
#else
  // Two steps of schoolbook division in 32-bit digits, each quotient digit
  // estimated from the top digit of the normalised divisor and corrected.
  const std::uint64_t Base = std::uint64_t(1) << 32;
  const int Shift = std::countl_zero(D);
  D <<= Shift;
  const std::uint64_t D1 = D >> 32, D0 = D & 0xffffffffu;
  const std::uint64_t Top = Shift == 0 ? N.High : (N.High << Shift) | (N.Low >> (64 - Shift));
  const std::uint64_t Rest = N.Low << Shift;
  const std::uint64_t N1 = Rest >> 32, N0 = Rest & 0xffffffffu;
  std::uint64_t Q1 = Top / D1, R = Top - Q1 * D1;
  while (Q1 >= Base || Q1 * D0 > ((R << 32) | N1)) {
    --Q1;
    R += D1;
    if (R >= Base)
      break;
  }
  const std::uint64_t Middle = (Top << 32) + N1 - Q1 * D;
  std::uint64_t Q0 = Middle / D1;
  R = Middle - Q0 * D1;
  while (Q0 >= Base || Q0 * D0 > ((R << 32) | N0)) {
    --Q0;
    R += D1;
    if (R >= Base)
      break;
  }
  Remainder = ((Middle << 32) + N0 - Q0 * D) >> Shift;
  return (Q1 << 32) + Q0;
#endif
}

// floor((2^128 - 1) / D) - 2^64 for D with its top bit set: the
// reciprocal that lets Divide by the same D run on multiplications.
constexpr std::uint64_t Reciprocal(std::uint64_t D) {
  std::uint64_t Remainder = 0;
  return Divide({~D, ~std::uint64_t(0)}, D, Remainder);
}

// Divide for a D with its top bit set and its Reciprocal: the quotient
// from one product, then at most two corrections (the two-by-one division
// by an invariant integer of Moller and Granlund). Same results as Divide.
constexpr std::uint64_t DivideBy(U128 N, std::uint64_t D, std::uint64_t Inverse, std::uint64_t &Remainder) {
  const U128 Q = Add(Multiply(Inverse, N.High), {N.High + 1, N.Low});
  // The first correction is taken about as often as not, so it is made of
  // masks; the second is rare and stays a branch.
  const std::uint64_t Over = 0 - (std::uint64_t)(N.Low - Q.High * D > Q.Low);
  std::uint64_t Quotient = Q.High + Over;
  std::uint64_t Rest = N.Low - Q.High * D + (D & Over);
  if (Rest >= D) {
    ++Quotient;
    Rest -= D;
  }
  Remainder = Rest;
  return Quotient;
}

} // namespace wide
