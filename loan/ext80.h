// The program's extended arithmetic in plain integers: a sign, a 15-bit
// exponent and a 64-bit significand with an explicit leading bit, every
// result rounded to nearest (ties to even) at 64 bits, with the 80-bit
// format's range, gradual underflow, infinities and not-a-numbers. Stored as
// a double, a value is rounded once more, to 53 bits. The same bits come out
// on every CPU; the tests compare them with the x87 unit's operation by
// operation. May be included by loan/, ui/ and the tests, fuzz checks and
// benchmarks of either. No floating-point environment, no traps and no
// floating-point arithmetic inside (doubles are only taken apart and put
// together as bits): every operation is constexpr.
#pragma once

#include <bit>
#include <cstdint>

#include "loan/wide.h"

// A finite, non-zero value as Significand * 2^(Exponent - 63), the
// significand's leading bit set (1 <= value / 2^Exponent < 2).
struct ExtParts {
  std::uint64_t Significand;
  int Exponent;
};

// The constructors every extended type of loan/ offers, chosen by type:
// Widen<X>(2.5), WidenInteger<X>(-7). All are exact but WidenWide, which
// rounds a value of more than 64 significant bits once. FromParts takes a
// significand with its leading bit set and an exponent of a normal value.
template <class X> constexpr X Widen(double Value);
template <class X> constexpr X WidenInteger(std::int64_t Value);
template <class X> constexpr X WidenWide(wide::U128 Value);
template <class X> constexpr X FromParts(std::uint64_t Significand, int Exponent);

struct Ext80 {
  std::uint64_t Significand; // the leading bit is stored, as in the 80-bit format
  std::uint16_t SignExp;     // sign in bit 15, exponent biased by 16383
};

namespace ext80 {

inline constexpr int BIAS = 16383;
inline constexpr int EXP_ALL = 0x7fff;
inline constexpr std::uint64_t LEAD = std::uint64_t(1) << 63;
inline constexpr std::uint64_t QUIET = std::uint64_t(1) << 62;
// What an invalid operation gives: negative, quiet, no payload.
inline constexpr Ext80 DEFAULT_NAN = {LEAD | QUIET, 0xffff};

constexpr bool Negative(Ext80 X) {
  return (X.SignExp >> 15) != 0;
}
constexpr int Biased(Ext80 X) {
  return X.SignExp & EXP_ALL;
}
constexpr bool IsNaN(Ext80 X) {
  return Biased(X) == EXP_ALL && X.Significand != LEAD;
}
constexpr bool IsInf(Ext80 X) {
  return Biased(X) == EXP_ALL && X.Significand == LEAD;
}
constexpr bool IsZero(Ext80 X) {
  return Biased(X) == 0 && X.Significand == 0;
}
// Finite and normal: the fast paths of the operations take these.
constexpr bool IsNormal(Ext80 X) {
  return (unsigned)(Biased(X) - 1) < (unsigned)(EXP_ALL - 1);
}

constexpr Ext80 Signed(bool Negative, Ext80 Magnitude) {
  return {Magnitude.Significand, (std::uint16_t)(Magnitude.SignExp | (Negative ? 0x8000 : 0))};
}
constexpr Ext80 Infinity(bool Negative) {
  return Signed(Negative, {LEAD, EXP_ALL});
}
constexpr Ext80 Zero(bool Negative) {
  return Signed(Negative, {0, 0});
}

// A finite non-zero value, its significand normalised (subnormals too).
constexpr ExtParts Unpack(Ext80 X) {
  if (Biased(X) != 0)
    return {X.Significand, Biased(X) - BIAS};
  const int Zeros = std::countl_zero(X.Significand);
  return {X.Significand << Zeros, 1 - BIAS - Zeros};
}

// Sig >> Drop rounded to nearest, ties to even, where Sticky says whether
// non-zero bits lie below Sig. Drop is at least 1.
constexpr std::uint64_t RoundShift(std::uint64_t Sig, int Drop, bool Sticky) {
  if (Drop > 64)
    return 0;
  const std::uint64_t Half = (Sig >> (Drop - 1)) & 1;
  const std::uint64_t Rest = Sticky || (Drop > 1 ? (Sig << (65 - Drop)) != 0 : false);
  const std::uint64_t Kept = Drop == 64 ? 0 : Sig >> Drop;
  // Bitwise, not short-circuit: whether to round up is a coin toss on real
  // data, and a branch on it would be mispredicted half the time.
  return Kept + (Half & (Rest | Kept));
}

// Sig * 2^(Exp - 127), Sig's top bit set, rounded to the 80-bit format.
constexpr Ext80 RoundNormalized(bool Negative, int Exp, wide::U128 Sig) {
  int Biased = Exp + BIAS;
  std::uint64_t Kept;
  if (Biased >= 1) {
    // Rounding at bit 64 of Sig: the High word is kept whole.
    // The round-up is added, as in RoundShift; only the rare carry out of
    // 64 bits branches.
    const std::uint64_t Half = Sig.Low >> 63;
    const std::uint64_t Rest = (Sig.Low << 1) != 0;
    Kept = Sig.High + (Half & (Rest | Sig.High));
    if (Kept == 0) {
      Kept = LEAD;
      ++Biased;
    }
    if (Biased >= EXP_ALL)
      return Infinity(Negative);
  } else {
    // Gradual underflow: the significand's unit is fixed at 2^-16445.
    Kept = RoundShift(Sig.High, 1 - Biased, Sig.Low != 0);
    Biased = (Kept >> 63) != 0 ? 1 : 0;
  }
  return Signed(Negative, {Kept, (std::uint16_t)Biased});
}

// Sig * 2^(Exp - 127), Sig not zero, rounded to the 80-bit format.
constexpr Ext80 Round(bool Negative, int Exp, wide::U128 Sig) {
  const int Zeros = wide::LeadingZeros(Sig);
  return RoundNormalized(Negative, Exp - Zeros, wide::ShiftLeft(Sig, Zeros));
}

// An operation on a not-a-number: the quiet form of the operand that the
// x87 unit picks (a quiet one over a signalling one, else the larger
// significand, else the positive one).
constexpr Ext80 PropagateNaN(Ext80 A, Ext80 B) {
  auto Quiet = [](Ext80 X) { return Ext80{X.Significand | QUIET, X.SignExp}; };
  if (!IsNaN(B))
    return Quiet(A);
  if (!IsNaN(A))
    return Quiet(B);
  const bool QuietA = (A.Significand & QUIET) != 0, QuietB = (B.Significand & QUIET) != 0;
  if (QuietA != QuietB)
    return Quiet(QuietA ? A : B);
  if (A.Significand != B.Significand)
    return Quiet(A.Significand > B.Significand ? A : B);
  return Quiet(Negative(A) ? B : A);
}

// A + B for finite, non-zero values.
constexpr Ext80 FiniteSum(Ext80 A, Ext80 B) {
  ExtParts Big = Unpack(A), Small = Unpack(B);
  bool Sign = Negative(A), SmallSign = Negative(B);
  if (Big.Exponent < Small.Exponent || (Big.Exponent == Small.Exponent && Big.Significand < Small.Significand)) {
    ExtParts Swap = Big;
    Big = Small;
    Small = Swap;
    bool SwapSign = Sign;
    Sign = SmallSign;
    SmallSign = SwapSign;
  }
  const int Shift = Big.Exponent - Small.Exponent;
  if (Shift < 64) {
    // The smaller operand fits the 128 bits below the larger one's top, so
    // the sum or difference is exact before its one rounding.
    const std::uint64_t Aligned = Small.Significand >> Shift;
    const std::uint64_t Below = Shift == 0 ? 0 : Small.Significand << (64 - Shift);
    if (Sign != SmallSign) {
      const wide::U128 Difference = wide::Subtract({Big.Significand, 0}, {Aligned, Below});
      return wide::IsZero(Difference) ? Zero(false) : Round(Sign, Big.Exponent, Difference);
    }
    const std::uint64_t High = Big.Significand + Aligned;
    if (High >= Big.Significand)
      return RoundNormalized(Sign, Big.Exponent, {High, Below});
    // A carry out of the top: one place lower, the bit that falls off kept
    // as a sticky bit far below the rounding position.
    return RoundNormalized(Sign, Big.Exponent + 1, {LEAD | High >> 1, High << 63 | Below >> 1 | (Below & 1)});
  }
  // One spare bit on top holds a carry; the smaller operand's bits that
  // fall off the bottom leave a sticky bit, which rounds like the exact
  // rest because 63 bits lie between it and the rounding position.
  const wide::U128 Top = {Big.Significand >> 1, Big.Significand << 63};
  wide::U128 Low = {Small.Significand >> 1, Small.Significand << 63};
  if (Shift < 128) {
    const bool Sticky = wide::AnyBelow(Low, Shift);
    Low = wide::ShiftRight(Low, Shift);
    Low.Low |= Sticky ? 1 : 0;
  } else {
    Low = {0, 1};
  }
  if (Sign == SmallSign)
    return Round(Sign, Big.Exponent + 1, wide::Add(Top, Low));
  const wide::U128 Difference = wide::Subtract(Top, Low);
  if (wide::IsZero(Difference))
    return Zero(false);
  return Round(Sign, Big.Exponent + 1, Difference);
}

constexpr Ext80 Sum(Ext80 A, Ext80 B) {
  if (IsNormal(A) && IsNormal(B))
    return FiniteSum(A, B);
  if (IsNaN(A) || IsNaN(B))
    return PropagateNaN(A, B);
  if (IsInf(A) || IsInf(B)) {
    if (IsInf(A) && IsInf(B) && Negative(A) != Negative(B))
      return DEFAULT_NAN;
    return IsInf(A) ? A : B;
  }
  if (IsZero(B))
    return IsZero(A) ? Zero(Negative(A) && Negative(B)) : A;
  if (IsZero(A))
    return B;
  return FiniteSum(A, B);
}

constexpr Ext80 Product(Ext80 A, Ext80 B) {
  if (IsNormal(A) && IsNormal(B))
    return Round(Negative(A) != Negative(B), Biased(A) + Biased(B) - 2 * BIAS + 1,
                 wide::Multiply(A.Significand, B.Significand));
  if (IsNaN(A) || IsNaN(B))
    return PropagateNaN(A, B);
  const bool Sign = Negative(A) != Negative(B);
  if (IsInf(A) || IsInf(B))
    return IsZero(A) || IsZero(B) ? DEFAULT_NAN : Infinity(Sign);
  if (IsZero(A) || IsZero(B))
    return Zero(Sign);
  const ExtParts P = Unpack(A), Q = Unpack(B);
  return Round(Sign, P.Exponent + Q.Exponent + 1, wide::Multiply(P.Significand, Q.Significand));
}

// A / B for normal values with the significands P and Q, the quotient of
// exactly 64 bits (its top bit set) from Divide; the remainder says where
// the rest lies against half a unit, which is all the rounding needs.
template <class Divider> constexpr Ext80 NormalQuotient(bool Sign, ExtParts P, ExtParts Q, Divider &&Divide) {
  // P / Q lies in [1/2, 2): halve P when it is the larger, without a
  // branch that real data would mispredict half the time.
  const int Larger = P.Significand >= Q.Significand ? 1 : 0;
  const wide::U128 Dividend = {P.Significand >> Larger, (P.Significand << 63) & (0 - (std::uint64_t)Larger)};
  std::uint64_t Remainder = 0;
  const std::uint64_t Whole = Divide(Dividend, Remainder);
  const std::uint64_t Other = Q.Significand - Remainder;
  const int Exp = P.Exponent - Q.Exponent - 1 + Larger;
  int Biased = Exp + BIAS;
  if (Biased >= 1 && Biased < EXP_ALL - 1) {
    // A normal result: up when the rest is above half, or at half with an
    // odd quotient; a carry out of 64 bits stays within the range.
    std::uint64_t Kept = Whole + ((Remainder > Other) | ((Remainder == Other) & (Whole & 1)));
    if (Kept == 0) {
      Kept = LEAD;
      ++Biased;
    }
    return Signed(Sign, {Kept, (std::uint16_t)Biased});
  }
  // Below, at or above half: 1, LEAD or LEAD | 1; 0 for an exact quotient.
  const std::uint64_t Inexact = Remainder != 0;
  const std::uint64_t Rest = (Inexact & (Remainder >= Other)) << 63 | (Inexact & (Remainder != Other));
  return RoundNormalized(Sign, Exp, {Whole, Rest});
}

constexpr Ext80 Quotient(Ext80 A, Ext80 B) {
  if (IsNormal(A) && IsNormal(B)) {
    const ExtParts P = {A.Significand, Biased(A) - BIAS}, Q = {B.Significand, Biased(B) - BIAS};
    return NormalQuotient(Negative(A) != Negative(B), P, Q, [&](wide::U128 N, std::uint64_t &Remainder) {
      return wide::Divide(N, Q.Significand, Remainder);
    });
  }
  if (IsNaN(A) || IsNaN(B))
    return PropagateNaN(A, B);
  const bool Sign = Negative(A) != Negative(B);
  if (IsInf(A))
    return IsInf(B) ? DEFAULT_NAN : Infinity(Sign);
  if (IsInf(B))
    return Zero(Sign);
  if (IsZero(B))
    return IsZero(A) ? DEFAULT_NAN : Infinity(Sign);
  if (IsZero(A))
    return Zero(Sign);
  const ExtParts P = Unpack(A), Q = Unpack(B);
  return NormalQuotient(
      Sign, P, Q, [&](wide::U128 N, std::uint64_t &Remainder) { return wide::Divide(N, Q.Significand, Remainder); });
}

// A / B for a normal B whose significand has the wide::Reciprocal Inverse:
// the same result as A / B without a hardware division.
constexpr Ext80 QuotientBy(Ext80 A, Ext80 B, std::uint64_t Inverse) {
  if (!IsNormal(A))
    return Quotient(A, B);
  const ExtParts P = {A.Significand, Biased(A) - BIAS}, Q = {B.Significand, Biased(B) - BIAS};
  return NormalQuotient(Negative(A) != Negative(B), P, Q, [&](wide::U128 N, std::uint64_t &Remainder) {
    return wide::DivideBy(N, Q.Significand, Inverse, Remainder);
  });
}

// -1, 0 or 1 as A is below, equal to or above B; 2 when either is a
// not-a-number. Zeros are equal whatever their signs.
constexpr int Order(Ext80 A, Ext80 B) {
  if (IsNormal(A) && IsNormal(B)) {
    if (A.SignExp == B.SignExp && A.Significand == B.Significand)
      return 0;
    if (Negative(A) != Negative(B))
      return Negative(A) ? -1 : 1;
    const bool Smaller = Biased(A) < Biased(B) || (Biased(A) == Biased(B) && A.Significand < B.Significand);
    return Smaller != Negative(A) ? -1 : 1;
  }
  if (IsNaN(A) || IsNaN(B))
    return 2;
  if (IsZero(A) && IsZero(B))
    return 0;
  if (Negative(A) != Negative(B))
    return Negative(A) ? -1 : 1;
  const int Flip = Negative(A) ? -1 : 1;
  if (Biased(A) != Biased(B))
    return Biased(A) < Biased(B) ? -Flip : Flip;
  if (A.Significand != B.Significand)
    return A.Significand < B.Significand ? -Flip : Flip;
  return 0;
}

} // namespace ext80

template <> constexpr Ext80 Widen<Ext80>(double Value) {
  const std::uint64_t Bits = std::bit_cast<std::uint64_t>(Value);
  const bool Negative = (Bits >> 63) != 0;
  const int Biased = (int)((Bits >> 52) & 0x7ff);
  const std::uint64_t Fraction = Bits & ((std::uint64_t(1) << 52) - 1);
  if (Biased == 0x7ff) {
    if (Fraction == 0)
      return ext80::Infinity(Negative);
    // Widening quiets a signalling not-a-number and keeps its payload.
    return ext80::Signed(Negative, {ext80::LEAD | ext80::QUIET | Fraction << 11, ext80::EXP_ALL});
  }
  if (Biased == 0) {
    if (Fraction == 0)
      return ext80::Zero(Negative);
    const int Zeros = std::countl_zero(Fraction);
    return ext80::Signed(Negative, {Fraction << Zeros, (std::uint16_t)(ext80::BIAS - 1074 + 63 - Zeros)});
  }
  return ext80::Signed(Negative, {ext80::LEAD | Fraction << 11, (std::uint16_t)(Biased - 1023 + ext80::BIAS)});
}

template <> constexpr Ext80 WidenInteger<Ext80>(std::int64_t Value) {
  if (Value == 0)
    return ext80::Zero(false);
  const std::uint64_t Magnitude = Value < 0 ? 0 - (std::uint64_t)Value : (std::uint64_t)Value;
  const int Zeros = std::countl_zero(Magnitude);
  return ext80::Signed(Value < 0, {Magnitude << Zeros, (std::uint16_t)(ext80::BIAS + 63 - Zeros)});
}

template <> constexpr Ext80 WidenWide<Ext80>(wide::U128 Value) {
  if (Value.High == 0) {
    if (Value.Low == 0)
      return ext80::Zero(false);
    const int Zeros = std::countl_zero(Value.Low);
    return {Value.Low << Zeros, (std::uint16_t)(ext80::BIAS + 63 - Zeros)};
  }
  return ext80::Round(false, 127, Value);
}

template <> constexpr Ext80 FromParts<Ext80>(std::uint64_t Significand, int Exponent) {
  return {Significand, (std::uint16_t)(Exponent + ext80::BIAS)};
}

// Rounded to double, ties to even, subnormal results included; overflow
// gives infinity. A not-a-number keeps its sign and the top of its payload.
constexpr double ToDouble(Ext80 X) {
  std::uint64_t Bits = (std::uint64_t)(X.SignExp & 0x8000) << 48;
  const unsigned Field = (unsigned)(ext80::Biased(X) - ext80::BIAS + 1022);
  if (Field < 2046) {
    // A normal double, unless the rounding carries past the largest one.
    const std::uint64_t Magnitude = ((std::uint64_t)Field << 52) + ext80::RoundShift(X.Significand, 11, false);
    return std::bit_cast<double>(Bits | (Magnitude >= 0x7ff0000000000000u ? 0x7ff0000000000000u : Magnitude));
  }
  if (ext80::IsNaN(X))
    return std::bit_cast<double>(Bits | 0x7ff0000000000000u | ((X.Significand << 1) >> 12));
  if (ext80::IsInf(X))
    return std::bit_cast<double>(Bits | 0x7ff0000000000000u);
  if (ext80::IsZero(X))
    return std::bit_cast<double>(Bits);
  const ExtParts P = ext80::Unpack(X);
  const int Biased = P.Exponent + 1023;
  if (Biased >= 0x7ff)
    return std::bit_cast<double>(Bits | 0x7ff0000000000000u);
  // A 53-bit significand for normal results, fewer below the normal range;
  // a carry out of the significand lands in the exponent field.
  const int Drop = Biased >= 1 ? 11 : 12 - Biased;
  const std::uint64_t Rounded = ext80::RoundShift(P.Significand, Drop, false);
  const std::uint64_t Magnitude = ((std::uint64_t)(Biased >= 1 ? Biased - 1 : 0) << 52) + Rounded;
  if (Magnitude >= 0x7ff0000000000000u)
    return std::bit_cast<double>(Bits | 0x7ff0000000000000u);
  return std::bit_cast<double>(Bits | Magnitude);
}

// Truncated toward zero; a not-a-number, an infinity or a value outside the
// 64-bit range gives the lowest 64-bit integer, as the x87 unit does.
constexpr std::int64_t Truncate(Ext80 X) {
  const std::int64_t Invalid = -0x7fffffffffffffff - 1;
  if (ext80::IsNaN(X) || ext80::IsInf(X))
    return Invalid;
  if (ext80::IsZero(X))
    return 0;
  const ExtParts P = ext80::Unpack(X);
  if (P.Exponent < 0)
    return 0;
  if (P.Exponent >= 63)
    return Invalid;
  const std::uint64_t Magnitude = P.Significand >> (63 - P.Exponent);
  return ext80::Negative(X) ? -(std::int64_t)Magnitude : (std::int64_t)Magnitude;
}

// The significand and exponent of a finite, non-zero value.
constexpr ExtParts PartsOf(Ext80 X) {
  return ext80::Unpack(X);
}

constexpr Ext80 operator+(Ext80 A, Ext80 B) {
  return ext80::Sum(A, B);
}
constexpr Ext80 operator-(Ext80 A, Ext80 B) {
  if (ext80::IsNaN(A) || ext80::IsNaN(B))
    return ext80::PropagateNaN(A, B);
  return ext80::Sum(A, {B.Significand, (std::uint16_t)(B.SignExp ^ 0x8000)});
}
constexpr Ext80 operator*(Ext80 A, Ext80 B) {
  return ext80::Product(A, B);
}
constexpr Ext80 operator/(Ext80 A, Ext80 B) {
  return ext80::Quotient(A, B);
}
constexpr bool operator==(Ext80 A, Ext80 B) {
  return ext80::Order(A, B) == 0;
}
constexpr bool operator<(Ext80 A, Ext80 B) {
  return ext80::Order(A, B) == -1;
}
constexpr bool operator>(Ext80 A, Ext80 B) {
  return ext80::Order(A, B) == 1;
}
constexpr bool operator<=(Ext80 A, Ext80 B) {
  const int Order = ext80::Order(A, B);
  return Order == -1 || Order == 0;
}
constexpr bool operator>=(Ext80 A, Ext80 B) {
  const int Order = ext80::Order(A, B);
  return Order == 1 || Order == 0;
}

// A double operand is widened first, exactly, as the x87 unit does.
constexpr Ext80 operator+(Ext80 A, double B) {
  return A + Widen<Ext80>(B);
}
constexpr Ext80 operator-(Ext80 A, double B) {
  return A - Widen<Ext80>(B);
}
constexpr Ext80 operator*(Ext80 A, double B) {
  return A * Widen<Ext80>(B);
}
constexpr Ext80 operator/(Ext80 A, double B) {
  return A / Widen<Ext80>(B);
}
constexpr Ext80 operator+(double A, Ext80 B) {
  return Widen<Ext80>(A) + B;
}
constexpr Ext80 operator-(double A, Ext80 B) {
  return Widen<Ext80>(A) - B;
}
constexpr Ext80 operator*(double A, Ext80 B) {
  return Widen<Ext80>(A) * B;
}
constexpr Ext80 operator/(double A, Ext80 B) {
  return Widen<Ext80>(A) / B;
}
constexpr bool operator==(Ext80 A, double B) {
  return A == Widen<Ext80>(B);
}
constexpr bool operator<(Ext80 A, double B) {
  return A < Widen<Ext80>(B);
}
constexpr bool operator>(Ext80 A, double B) {
  return A > Widen<Ext80>(B);
}
constexpr bool operator<=(Ext80 A, double B) {
  return A <= Widen<Ext80>(B);
}
constexpr bool operator>=(Ext80 A, double B) {
  return A >= Widen<Ext80>(B);
}
