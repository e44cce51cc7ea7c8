#include "loan/solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "loan/extended.h"
#include "loan/numtext.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::string Fixed(double Value, int Decimals) {
  char Out[FIXED_TEXT_MAX];
  FormatFixed(Value, Decimals, Out);
  return Out;
}

// The solved quantity of Loan for Radio.
double Unknown(SHORT Radio, const LOAN &Loan) {
  switch (Radio) {
  case SOLVE_PRINCIPAL:
    return Loan.Principal;
  case SOLVE_APR:
    return Loan.APR;
  case SOLVE_MONTHS:
    return Loan.Months;
  default:
    return Loan.Payment;
  }
}

struct SolveCase {
  const char *Name;
  SHORT Radio;
  double Principal, APR, Months, Payment;
  const char *Text; // the result as its field shows it; months as a whole number
};

TEST(Solve, ContractExamples) {
  LOAN Loan = {100000, 6, 360, 0, 0};
  ASSERT_EQ(Solve(SOLVE_PAYMENT, &Loan), SOLVED_OK);
  EXPECT_NEAR(Loan.Payment, 599.5505, 1e-4);
  Loan = {100000, 6, 0, 599.55, 0};
  ASSERT_EQ(Solve(SOLVE_MONTHS, &Loan), SOLVED_OK);
  EXPECT_EQ(Loan.Months, 361.0);
  Loan = {1200, 12, 0, 12, 0};
  EXPECT_EQ(Solve(SOLVE_MONTHS, &Loan), SOLVED_QUORLDEBT);
}

TEST(Solve, GivesTheFiguresTheFieldsShow) {
  static const SolveCase Cases[] = {
      {"payment",                SOLVE_PAYMENT,   100000, 6, 360, 0,      "599.55"   },
      {"any other index",        7,               100000, 6, 360, 0,      "599.55"   },
      {"no button selected",     -1,              100000, 6, 360, 0,      "599.55"   },
      {"principal",              SOLVE_PRINCIPAL, 0,      6, 360, 599.55, "99999.91" },
      {"apr",                    SOLVE_APR,       100000, 0, 360, 599.55, "6.000"    },
      {"months short a cent",    SOLVE_MONTHS,    100000, 6, 0,   599.55, "361"      },
      {"months exact",           SOLVE_MONTHS,    100000, 6, 0,   599.56, "360"      },
      {"months zero rate",       SOLVE_MONTHS,    1000,   0, 0,   300,    "4"        },
      {"principal zero rate",    SOLVE_PRINCIPAL, 0,      0, 360, 500,    "180000.00"},
      {"payment zero rate",      SOLVE_PAYMENT,   1000,   0, 3,   0,      "333.33"   },
      {"apr creeps toward zero", SOLVE_APR,       36000,  0, 360, 100,    "0.009"    },
      {"typed total equals it",  SOLVE_APR,       2.66,   0, 266, 0.01,   "0.010"    }, // 0.01 x 266 < 2.66 in binary
  };
  for (const SolveCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    LOAN Loan = {Case.Principal, Case.APR, Case.Months, Case.Payment, 0};
    ASSERT_EQ(Solve(Case.Radio, &Loan), SOLVED_OK);
    int Decimals = Case.Radio == SOLVE_APR ? 3 : Case.Radio == SOLVE_MONTHS ? 0 : 2;
    EXPECT_EQ(Fixed(Unknown(Case.Radio, Loan), Decimals), Case.Text);
  }
}

TEST(Solve, KeepsTheUnroundedResult) {
  LOAN Loan = {100000, 6, 360, 0, 0};
  ASSERT_EQ(Solve(SOLVE_PAYMENT, &Loan), SOLVED_OK);
  EXPECT_EQ(Loan.Payment, 599.5505251527569);
  EXPECT_EQ(Loan.MonthYield, 0.005);
  EXPECT_EQ(Loan.Principal, 100000);
  EXPECT_EQ(Loan.APR, 6);
  EXPECT_EQ(Loan.Months, 360);
}

TEST(Solve, AprModeHandsOnTheSolvedRate) {
  LOAN Loan = {100000, 99, 360, 599.55, 0}; // the APR field plays no part
  ASSERT_EQ(Solve(SOLVE_APR, &Loan), SOLVED_OK);
  EXPECT_NEAR(Loan.MonthYield, 0.005, 1e-8);
  EXPECT_EQ(Loan.APR, ToDouble(Widen<Extended>(Loan.MonthYield) * 1200.0));
}

TEST(Solve, RefusesAndLeavesTheLoanUnchanged) {
  static const SolveCase Cases[] = {
      {"interest equals payment",    SOLVE_MONTHS, 1200,     12, 77,  12,   "quorl"},
      {"zero payment, zero rate",    SOLVE_MONTHS, 1000,     0,  77,  0,    "quorl"},
      {"step budget used up",        SOLVE_APR,    1000,     55, 1,   1000, "cant" },
      {"payments repay nothing",     SOLVE_APR,    100000,   6,  360, 200,  "short"},
      {"payments 160 short",         SOLVE_APR,    250000,   0,  360, 694,  "short"},
      {"one cent short",             SOLVE_APR,    36000.01, 0,  360, 100,  "short"},
      {"no payments at all",         SOLVE_APR,    1000,     0,  0,   100,  "short"},
      {"infinite principal",         SOLVE_APR,    INF,      0,  360, 100,  "short"},
      {"no payment",                 SOLVE_APR,    100000,   0,  360, 0,    "none" },
      {"no payment, no principal",   SOLVE_APR,    0,        0,  360, 0,    "none" },
      {"negative zero payment",      SOLVE_APR,    100000,   0,  360, -0.0, "none" },
      {"negative mirror, short",     SOLVE_APR,    -100000,  0,  360, -200, "minus"},
      {"negative mirror, repaid",    SOLVE_APR,    -100000,  0,  360, -600, "minus"},
      {"negative payment",           SOLVE_APR,    1000,     0,  360, -1,   "sign" },
      {"infinite debt, repaid back", SOLVE_APR,    INF,      0,  360, -5,   "sign" },
  };
  for (const SolveCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    LOAN Loan = {Case.Principal, Case.APR, Case.Months, Case.Payment, -1};
    const std::string Text = Case.Text;
    SOLVED Expected = Text == "cant"    ? SOLVED_CANTCOMPUTE
                      : Text == "short" ? SOLVED_UNDERPAID
                      : Text == "none"  ? SOLVED_NOPAYMENT
                      : Text == "minus" ? SOLVED_NEGATIVE
                      : Text == "sign"  ? SOLVED_OPPOSITE
                                        : SOLVED_QUORLDEBT;
    EXPECT_EQ(Solve(Case.Radio, &Loan), Expected);
    EXPECT_EQ(Loan.Principal, Case.Principal);
    EXPECT_EQ(Loan.APR, Case.APR);
    EXPECT_EQ(Loan.Months, Case.Months);
    EXPECT_EQ(Loan.Payment, Case.Payment);
    EXPECT_EQ(Loan.MonthYield, -1);
  }
}

// Inputs outside the formulas' domain are not refused: the infinities and
// not-a-numbers they give reach the texts.
TEST(Solve, OutOfDomainResultsFlowThrough) {
  static const SolveCase Cases[] = {
      {"payment over 0 months",          SOLVE_PAYMENT,   1000,  6,     0,   0,   "infinity"},
      {"payment over 0 months, no rate", SOLVE_PAYMENT,   1000,  0,     0,   0,   "infinity"},
      {"nothing over 0 months",          SOLVE_PAYMENT,   0,     0,     0,   0,   "nan"     },
      {"rate lost beside 1, payment",    SOLVE_PAYMENT,   1000,  1e-15, 360, 0,   "infinity"},
      {"rate lost beside 1, months",     SOLVE_MONTHS,    1000,  1e-15, 0,   300, "nan"     }, // log 1 / log 1
      {"apr with principal 0",           SOLVE_APR,       0,     0,     360, 100, "nan"     },
      {"apr with a negative principal",  SOLVE_APR,       -1000, 0,     360, 100, "nan"     },
      {"huge rate to the 480th",         SOLVE_PRINCIPAL, 0,     1e6,   480, 100, "nan"     },
      {"infinite principal",             SOLVE_PAYMENT,   INF,   6,     360, 0,   "infinity"},
      {"nan principal",                  SOLVE_PAYMENT,   NaN,   6,     360, 0,   "nan"     },
      {"nan payment keeps on, months",   SOLVE_MONTHS,    1000,  6,     0,   NaN, "nan"     },
  };
  for (const SolveCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    LOAN Loan = {Case.Principal, Case.APR, Case.Months, Case.Payment, 0};
    ASSERT_EQ(Solve(Case.Radio, &Loan), SOLVED_OK);
    double Result = Unknown(Case.Radio, Loan);
    std::string Text = Fixed(std::fabs(Result), 2);
    EXPECT_EQ(Text, Case.Text);
  }
}

// A not-a-number that pow or log make from numbers, and everything
// computed from it, is negative on every CPU, as the x87 unit's default
// one: the texts read "-nan" alike.
TEST(Solve, NotANumberFromTheLibraryIsNegative) {
  static const struct {
    const char *Name;
    SHORT Radio;
    double Principal, APR, Months, Payment;
  } Cases[] = {
      {"log of a negative rate, months", SOLVE_MONTHS,  1000, -1e308, 0,   10},
      {"log of minus infinity, months",  SOLVE_MONTHS,  1000, -INF,   0,   10},
      {"negative base to a half",        SOLVE_PAYMENT, 1000, -2400,  0.5, 0 },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    LOAN Loan = {Case.Principal, Case.APR, Case.Months, Case.Payment, 0};
    LOAN Portable = Loan;
    ASSERT_EQ(Solve(Case.Radio, &Loan), SOLVED_OK);
    ASSERT_EQ(SolveWith<Ext80>(Case.Radio, &Portable), SOLVED_OK);
    for (double Result : {Unknown(Case.Radio, Loan), Unknown(Case.Radio, Portable)}) {
      EXPECT_TRUE(std::isnan(Result));
      EXPECT_TRUE(std::signbit(Result));
      EXPECT_EQ(Fixed(Result, 2), "-nan");
    }
  }
}

bool SameBits(const LOAN &A, const LOAN &B) {
  return std::memcmp(&A, &B, sizeof A) == 0;
}

// Rates whose monthly rate below 2^-11 has one plus it rounded otherwise by
// the extended steps than by one rounding to double.
constexpr double SMALL_RATES[] = {0.38030000000000003, 0.41602930982516112, 0.49515512114370891};

// APRs of every size: each one with three decimals up to 40, random ones
// across every binary exponent of a double and both signs, the ends of the
// ranges that Solve takes in plain doubles (APR 2^-1000 to 2^1000, a
// monthly rate of 2^-11 to 2^52) with their neighbours, and the rest.
std::vector<double> RatesOfEverySize() {
  std::vector<double> Rates;
  for (int Thousandths = 0; Thousandths <= 40000; ++Thousandths)
    Rates.push_back(Thousandths / 1000.0);
  std::mt19937_64 Random(20270104);
  for (int Exponent = -1074; Exponent <= 1023; ++Exponent)
    for (int I = 0; I < 4; ++I) {
      const double Rate = std::ldexp(1.0 + (double)(Random() >> 12) * 0x1p-52, Exponent);
      Rates.push_back(I % 2 == 0 ? Rate : -Rate);
    }
  for (double End : {0x1p-1000, 0x1p1000, 1200 * 0x1p-11, 1200 * 0x1p52, 1.0, 1200.0}) {
    for (double Rate : {End, std::nextafter(End, 0.0), std::nextafter(End, INF)}) {
      Rates.push_back(Rate);
      Rates.push_back(-Rate);
    }
  }
  for (double Rate : SMALL_RATES)
    Rates.push_back(Rate);
  for (double Rate : {0.0, -0.0, 4.9e-324, INF, -INF, NaN, -NaN, 1.7976931348623157e308})
    Rates.push_back(Rate);
  return Rates;
}

// Solve takes the monthly rate and one plus it in plain doubles where that
// is proven to give the extended steps' bits: every figure of every mode is
// the one that either extended arithmetic gives.
TEST(Solve, GivesTheExtendedArithmeticsBits) {
  const std::vector<double> Rates = RatesOfEverySize();
  for (std::size_t I = 0; I < Rates.size(); ++I) {
    for (SHORT Radio = SOLVE_PRINCIPAL; Radio <= SOLVE_PAYMENT; ++Radio) {
      const LOAN Loan = {100000, Rates[I], 360, 599.55, 0};
      LOAN Quick = Loan, Steps = Loan;
      const SOLVED Got = Solve(Radio, &Quick), Want = SolveWith<Extended>(Radio, &Steps);
      if (Got != Want || !SameBits(Quick, Steps))
        ADD_FAILURE() << "APR " << Fixed(Rates[I], 20) << " (rate " << I << "), mode " << Radio;
      if (I % 7 == 0) {
        LOAN Portable = Loan;
        if (SolveWith<Ext80>(Radio, &Portable) != Want || !SameBits(Portable, Steps))
          ADD_FAILURE() << "portable, APR " << Fixed(Rates[I], 20) << " (rate " << I << "), mode " << Radio;
      }
    }
  }
}

// The rates that keep one plus a monthly rate below 2^-11 in the extended
// steps: a plain sum would move the payment.
TEST(Solve, KeepsTheExtendedSumOfSmallRates) {
  for (double Rate : SMALL_RATES) {
    SCOPED_TRACE(Fixed(Rate, 20));
    const double MonthYield = Rate / 1200.0;
    ASSERT_NE(MonthYield + 1.0, ToDouble(Widen<Extended>(MonthYield) + 1.0));
    LOAN Quick = {100000, Rate, 360, 0, 0}, Steps = Quick;
    ASSERT_EQ(Solve(SOLVE_PAYMENT, &Quick), SOLVED_OK);
    ASSERT_EQ(SolveWith<Extended>(SOLVE_PAYMENT, &Steps), SOLVED_OK);
    EXPECT_TRUE(SameBits(Quick, Steps));
  }
}

TEST(MonthsToSpinValue, TruncatesAndSaturates) {
  static const struct {
    double Months;
    LONG Value;
  } Cases[] = {
      {361.0, 361            },
      {-3.7,  -3             },
      {1e12,  2147483647     },
      {-1e12, -2147483647 - 1},
      {INF,   2147483647     },
      {-INF,  -2147483647 - 1},
      {NaN,   0              },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Months);
    EXPECT_EQ(MonthsToSpinValue(Case.Months), Case.Value);
  }
}

} // namespace
