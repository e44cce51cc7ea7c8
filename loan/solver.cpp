// The loan solver. Each formula is written so that every intermediate is
// extended (Ext) and every named quantity a double, which reproduces the
// figures of the program's original extended-precision arithmetic; pow and
// log are the C library's doubles. Inputs outside the formulas' domain are
// not refused: their infinities and not-a-numbers flow through to the texts.
#include "loan/solver.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "loan/extended.h"

namespace {

// Steps the rate iteration may take before it gives up.
constexpr USHORT RATE_STEPS = 5000;

// How far below the principal the payments' total must fall to be refused,
// as a fraction of the principal: far above the rounding of typed decimals
// (a few parts in 10^16), far below any shortfall a person would type.
constexpr double SHORTFALL_MARGIN = 1e-12;

// What an invalid operation gives on x86-64: negative, quiet, no payload.
constexpr double DEFAULT_NAN = std::bit_cast<double>(std::uint64_t(0xfff8000000000000u));

// The C library's pow and log. A not-a-number that they make from numbers
// (a negative base or logarithm) is the negative default one on every CPU,
// as x86-64 gives it, so that the texts read "-nan" everywhere; one they
// are given is passed on as it came, sign included, as x86-64 does (RISC-V's
// arithmetic would give its own positive one instead).
double Pow(double Base, double Exponent) {
  const double Result = std::pow(Base, Exponent);
  if (!std::isnan(Result))
    return Result;
  return std::isnan(Base) ? Base : std::isnan(Exponent) ? Exponent : DEFAULT_NAN;
}

double Log(double Value) {
  const double Result = std::log(Value);
  if (!std::isnan(Result))
    return Result;
  return std::isnan(Value) ? Value : DEFAULT_NAN;
}

template <class Ext> double SolvePrincipal(const LOAN *Loan, double MonthYield, double MonthYieldP1) {
  if (MonthYield == 0.0)
    return ToDouble(Widen<Ext>(Loan->Payment) * Loan->Months);
  double MonthYieldP1n = Pow(MonthYieldP1, Loan->Months);
  return ToDouble(((Widen<Ext>(MonthYieldP1n) - 1.0) * Loan->Payment) / (Widen<Ext>(MonthYieldP1n) * MonthYield));
}

template <class Ext> double SolvePayment(const LOAN *Loan, double MonthYield, double MonthYieldP1) {
  if (MonthYield == 0.0)
    return ToDouble(Widen<Ext>(Loan->Principal) / Loan->Months);
  double MonthYieldP1n = Pow(MonthYieldP1, Loan->Months);
  return ToDouble(((Widen<Ext>(MonthYieldP1n) * Loan->Principal) * MonthYield) / (Widen<Ext>(MonthYieldP1n) - 1.0));
}

// Fixed-point iteration on x = 1 + monthly rate. FALSE when the whole step
// budget was used, even if the last step met the tolerance.
template <class Ext> BOOL SolveMonthYield(const LOAN *Loan, double *MonthYield) {
  USHORT Temp = RATE_STEPS;
  double X = ToDouble(Widen<Ext>(Loan->Payment) / Loan->Principal + 1.0);
  double Previous = -1.0;
  // A difference that is not a number ends the loop: the comparison fails.
  while (std::fabs(ToDouble(Widen<Ext>(X) - Previous)) > 1e-8 && Temp != 0) {
    Previous = X;
    double Xn = Pow(X, Loan->Months);
    X = ToDouble(((Widen<Ext>(Xn) - 1.0) * (Widen<Ext>(Loan->Payment) / Loan->Principal)) / Xn + 1.0);
    --Temp;
  }
  if (Temp == 0)
    return FALSE;
  *MonthYield = ToDouble(Widen<Ext>(X) - 1.0);
  return TRUE;
}

// The number of payments, rounded up to a whole month. FALSE when the
// monthly interest is not below the payment; an unordered comparison goes
// on.
template <class Ext> BOOL SolveMonths(const LOAN *Loan, double MonthYield, double MonthYieldP1, double *Months) {
  double Interest = ToDouble(Widen<Ext>(Loan->Principal) * MonthYield);
  if (Interest >= Loan->Payment)
    return FALSE;
  double Count;
  if (MonthYield == 0.0) {
    Count = ToDouble(Widen<Ext>(Loan->Principal) / Loan->Payment);
  } else {
    double Quotient =
        ToDouble(Widen<Ext>(Loan->Payment) / (Widen<Ext>(Loan->Payment) - Widen<Ext>(Loan->Principal) * MonthYield));
    Count = ToDouble(Widen<Ext>(Log(Quotient)) / Log(MonthYieldP1));
  }
  double Whole;
  // A not-a-number needs no rounding up, and modf's own arithmetic would
  // make it the CPU's default one, which is positive on RISC-V.
  if (!std::isnan(Count) && std::modf(Count, &Whole) != 0.0)
    Count = ToDouble(Widen<Ext>(Whole) + 1.0);
  *Months = Count;
  return TRUE;
}

// Whether the payments add up to less than a positive principal: then only
// a negative rate repays it, and the iteration would settle on x = 1, its
// trivial point, which is no answer. Typed decimals such as 0.01 x 266
// against 2.66 differ from an equal total in their last binary digits, so
// a total within SHORTFALL_MARGIN of the principal counts as equal and goes
// on to the iteration, which creeps toward a tiny positive rate.
template <class Ext> bool PaymentsFallShort(const LOAN *Loan) {
  return Loan->Principal > 0.0 && Loan->Payment > 0.0 &&
         Widen<Ext>(Loan->Payment) * Loan->Months < Widen<Ext>(Loan->Principal) * (1.0 - SHORTFALL_MARGIN);
}

// The monthly rate and one plus it, as the extended steps APR / 100 / 12
// and MonthYield + 1 give them. Quick takes them in doubles where that is
// proven to give the same bits:
// - APR / 1200 rounded once, for an APR of 2^-1000 to 2^1000 either side of
//   0. The steps' two roundings to 64 bits move the quotient x by at most
//   2^-63 (1 + 2^-64) of itself, below 2^(e-61.9) for x from 2^e to
//   2^(e+1). A midpoint
//   M between two doubles there is an odd multiple of 2^(e-53) (of
//   2^(e-54) just below 2^e), so 1200 M is a multiple of 2^(e-50), and so
//   is APR, at least 2^(e+10): x - M is 0 or at least 2^(e-50) / 1200,
//   above 2^(e-60.3), and the steps round to the double x rounds to. On a
//   midpoint they are exact: APR / 100 = 3 (2j + 1) 2^(e-51) has at most 55
//   bits.
// - 1 + y for a rate from 2^-11 to 2^52: the sum has at most 64
//   significant bits, so rounding it to 64 bits first changes nothing.
template <class Ext, bool Quick> void TakeMonthYield(double APR, double *MonthYield, double *MonthYieldP1) {
  const double Size = std::fabs(APR);
  if (Quick && Size >= 0x1p-1000 && Size <= 0x1p1000)
    *MonthYield = APR / 1200.0;
  else
    *MonthYield = ToDouble(Widen<Ext>(APR) / 100.0 / 12.0);
  if (Quick && *MonthYield >= 0x1p-11 && *MonthYield <= 0x1p52)
    *MonthYieldP1 = *MonthYield + 1.0;
  else
    *MonthYieldP1 = ToDouble(Widen<Ext>(*MonthYield) + 1.0);
}

// SolveWith, and with Quick the same figures sooner (TakeMonthYield).
template <class Ext, bool Quick> SOLVED SolveIn(SHORT Radio, LOAN *Loan) {
  double MonthYield, MonthYieldP1;
  TakeMonthYield<Ext, Quick>(Loan->APR, &MonthYield, &MonthYieldP1);
  switch (Radio) {
  case SOLVE_PRINCIPAL:
    Loan->Principal = SolvePrincipal<Ext>(Loan, MonthYield, MonthYieldP1);
    break;
  case SOLVE_APR:
    // Without a payment the iteration stands still at x = 1 and would call
    // that a rate of 0; the mirror of a loan, both amounts negative, would
    // be solved as a loan although nothing in it is repaid.
    if (Loan->Payment == 0.0)
      return SOLVED_NOPAYMENT;
    if (Loan->Principal < 0.0 && Loan->Payment < 0.0)
      return SOLVED_NEGATIVE;
    // Negative payments on a debt only add to it: no rate repays it, and
    // the iteration would again settle on its trivial point and call it 0.
    // (A negative principal with positive payments comes out as no number,
    // which the texts show as such.)
    if (Loan->Principal > 0.0 && Loan->Payment < 0.0)
      return SOLVED_OPPOSITE;
    if (PaymentsFallShort<Ext>(Loan))
      return SOLVED_UNDERPAID;
    if (!SolveMonthYield<Ext>(Loan, &MonthYield))
      return SOLVED_CANTCOMPUTE;
    Loan->APR = ToDouble(Widen<Ext>(MonthYield) * 1200.0);
    break;
  case SOLVE_MONTHS:
    if (!SolveMonths<Ext>(Loan, MonthYield, MonthYieldP1, &Loan->Months))
      return SOLVED_QUORLDEBT;
    break;
  default:
    Loan->Payment = SolvePayment<Ext>(Loan, MonthYield, MonthYieldP1);
    break;
  }
  Loan->MonthYield = MonthYield;
  return SOLVED_OK;
}

} // namespace

template <class Ext> SOLVED SolveWith(SHORT Radio, LOAN *Loan) {
  return SolveIn<Ext, false>(Radio, Loan);
}

template SOLVED SolveWith<Ext80>(SHORT, LOAN *);
#ifdef KORVANE_HAS_X87
template SOLVED SolveWith<X87>(SHORT, LOAN *);
#endif

SOLVED Solve(SHORT Radio, LOAN *Loan) {
  return SolveIn<Extended, true>(Radio, Loan);
}

LONG MonthsToSpinValue(double Months) {
  if (std::isnan(Months))
    return 0;
  if (Months >= 2147483647.0)
    return 2147483647;
  if (Months <= -2147483648.0)
    return -2147483647 - 1;
  return (LONG)Months;
}

const char *SolveName(SHORT Radio) {
  switch (Radio) {
  case SOLVE_PRINCIPAL:
    return "principal";
  case SOLVE_APR:
    return "apr";
  case SOLVE_MONTHS:
    return "months";
  default:
    return "payment";
  }
}
