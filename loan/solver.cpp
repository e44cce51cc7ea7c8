// The loan solver. Each formula is written so that every intermediate is
// long double and every named quantity a double, which reproduces the
// figures of the program's original extended-precision arithmetic. Inputs
// outside the formulas' domain are not refused: their infinities and
// not-a-numbers flow through to the texts.
#include "loan/solver.h"

#include <cmath>

namespace {

// Steps the rate iteration may take before it gives up.
constexpr USHORT RATE_STEPS = 5000;

double SolvePrincipal(const LOAN *Loan, double MonthYield, double MonthYieldP1) {
  if (MonthYield == 0.0)
    return (double)((long double)Loan->Payment * Loan->Months);
  double MonthYieldP1n = std::pow(MonthYieldP1, Loan->Months);
  return (double)((((long double)MonthYieldP1n - 1) * Loan->Payment) / ((long double)MonthYieldP1n * MonthYield));
}

double SolvePayment(const LOAN *Loan, double MonthYield, double MonthYieldP1) {
  if (MonthYield == 0.0)
    return (double)((long double)Loan->Principal / Loan->Months);
  double MonthYieldP1n = std::pow(MonthYieldP1, Loan->Months);
  return (double)((((long double)MonthYieldP1n * Loan->Principal) * MonthYield) / ((long double)MonthYieldP1n - 1));
}

// Fixed-point iteration on x = 1 + monthly rate. FALSE when the whole step
// budget was used, even if the last step met the tolerance.
BOOL SolveMonthYield(const LOAN *Loan, double *MonthYield) {
  USHORT Temp = RATE_STEPS;
  double X = (double)((long double)Loan->Payment / Loan->Principal + 1);
  double Previous = -1.0;
  // A difference that is not a number ends the loop: the comparison fails.
  while (std::fabs((double)((long double)X - Previous)) > 1e-8 && Temp != 0) {
    Previous = X;
    double Xn = std::pow(X, Loan->Months);
    X = (double)((((long double)Xn - 1) * ((long double)Loan->Payment / Loan->Principal)) / Xn + 1);
    --Temp;
  }
  if (Temp == 0)
    return FALSE;
  *MonthYield = (double)((long double)X - 1);
  return TRUE;
}

// The number of payments, rounded up to a whole month. FALSE when the
// monthly interest is not below the payment; an unordered comparison goes
// on.
BOOL SolveMonths(const LOAN *Loan, double MonthYield, double MonthYieldP1, double *Months) {
  double Interest = (double)((long double)Loan->Principal * MonthYield);
  if (Interest >= Loan->Payment)
    return FALSE;
  double Count;
  if (MonthYield == 0.0) {
    Count = (double)((long double)Loan->Principal / Loan->Payment);
  } else {
    double Quotient =
        (double)((long double)Loan->Payment / ((long double)Loan->Payment - (long double)Loan->Principal * MonthYield));
    Count = (double)((long double)std::log(Quotient) / std::log(MonthYieldP1));
  }
  double Whole;
  if (std::modf(Count, &Whole) != 0.0)
    Count = (double)((long double)Whole + 1);
  *Months = Count;
  return TRUE;
}

} // namespace

SOLVED Solve(SHORT Radio, LOAN *Loan) {
  double MonthYield = (double)((long double)Loan->APR / 100 / 12);
  double MonthYieldP1 = (double)((long double)MonthYield + 1);
  switch (Radio) {
  case SOLVE_PRINCIPAL:
    Loan->Principal = SolvePrincipal(Loan, MonthYield, MonthYieldP1);
    break;
  case SOLVE_APR:
    if (!SolveMonthYield(Loan, &MonthYield))
      return SOLVED_CANTCOMPUTE;
    Loan->APR = (double)((long double)MonthYield * 1200);
    break;
  case SOLVE_MONTHS:
    if (!SolveMonths(Loan, MonthYield, MonthYieldP1, &Loan->Months))
      return SOLVED_QUORLDEBT;
    break;
  default:
    Loan->Payment = SolvePayment(Loan, MonthYield, MonthYieldP1);
    break;
  }
  Loan->MonthYield = MonthYield;
  return SOLVED_OK;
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
