// One operation on two doubles as the program stores its result: rounded to
// the extended type's 64-bit significand, then to double. The x87 unit does
// that itself; Ext80 takes the plain double operation wherever rounding twice
// cannot differ from rounding once, and its own steps only where it might.
// May be included by loan/ only.
#pragma once

#include <cfloat>
#include <cmath>

#include "loan/extended.h"

//   StoredSum<Ext>(0.1, 0.2) -> 0.30000000000000004
template <class Ext> double StoredSum(double A, double B) {
  return ToDouble(Widen<Ext>(A) + B);
}
template <class Ext> double StoredDifference(double A, double B) {
  return ToDouble(Widen<Ext>(A) - B);
}
template <class Ext> double StoredProduct(double A, double B) {
  return ToDouble(Widen<Ext>(A) * B);
}

namespace stored {

// Whether S, the double nearest the exact result S + E (E exact), is also
// what rounding to 64 bits first gives. The two differ only where the exact
// result lies within 2^-11 of a half gap h from a midpoint between doubles,
// so |E| >= h (1 - 2^-11); there E (1 + 2^-11 + 2^-21), even rounded,
// exceeds h and moves S when added. Where it leaves S, E lies short of that
// band (below a power of two, where the gap halves, too). Results below
// 2^-960 or above 2^1000, infinities and not-a-numbers answer false, so that
// E never underflows and the sums before it never overflow.
inline bool RoundsOnce(double S, double E) {
  const double Magnitude = std::fabs(S);
  return Magnitude >= 0x1p-960 && Magnitude <= 0x1p1000 && S + E * 0x1.002008p0 == S;
}

// The exact error of A + B rounded to double (the two-sum).
inline double SumError(double A, double B, double S) {
  const double BPart = S - A, APart = S - BPart;
  return (A - APart) + (B - BPart);
}

// The exact error of A * B rounded to double, for normal A and B: one fused
// multiply-add where the processor has it, else Dekker's product of halves,
// each of at most 26 bits, so that every partial product and sum is exact
// (an operand beyond 2^995 makes its halves not-a-numbers, which RoundsOnce
// turns away).
inline double ProductError(double A, double B, double P) {
#ifdef FP_FAST_FMA
  return std::fma(A, B, -P);
#else
  auto Split = [](double X, double &High, double &Low) {
    const double Scaled = X * 134217729.0; // 2^27 + 1
    High = Scaled - (Scaled - X);
    Low = X - High;
  };
  double AHigh, ALow, BHigh, BLow;
  Split(A, AHigh, ALow);
  Split(B, BHigh, BLow);
  return ((AHigh * BHigh - P) + AHigh * BLow + ALow * BHigh) + ALow * BLow;
#endif
}

} // namespace stored

// Where doubles are evaluated as themselves: not on the x87 unit, which
// carries them with 64 bits.
#if FLT_EVAL_METHOD == 0
template <> inline double StoredSum<Ext80>(double A, double B) {
  const double S = A + B;
  if (stored::RoundsOnce(S, stored::SumError(A, B, S)))
    return S;
  return ToDouble(Widen<Ext80>(A) + B);
}

template <> inline double StoredDifference<Ext80>(double A, double B) {
  const double S = A - B;
  if (stored::RoundsOnce(S, stored::SumError(A, -B, S)))
    return S;
  return ToDouble(Widen<Ext80>(A) - B);
}

template <> inline double StoredProduct<Ext80>(double A, double B) {
  const double P = A * B;
  const bool Normal = std::fabs(A) >= DBL_MIN && std::fabs(B) >= DBL_MIN;
  if (Normal && stored::RoundsOnce(P, stored::ProductError(A, B, P)))
    return P;
  return ToDouble(Widen<Ext80>(A) * B);
}
#endif
