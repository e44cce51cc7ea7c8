#include "loan/totals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Korvane.h"
#include "loan/calendar.h"
#include "loan/numtext.h"
#include "loan/schedule.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::string TotalText(double Total) {
  char Text[CCH_MONEY];
  FormatFixedField(Total, 2, Text, CCH_MONEY);
  return Text;
}

std::string Bits(double Value) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "%a", Value);
  return Text;
}

// The schedule's own last row, built the way the table is filled.
struct LastRow {
  std::string Date, Total;
};

LastRow BuildLastRow(const LOAN &Loan, LONG Rows, CDATE Start) {
  static MORT Mort = {};
  if (Mort.MonthName[0][0] == '\0')
    Initialize(&Mort);
  std::vector<MORTRECORD> Chain((std::size_t)Rows);
  for (std::size_t I = 0; I + 1 < Chain.size(); ++I)
    Chain[I].RecordCore.preccNextRecord = &Chain[I + 1].RecordCore;
  FillSchedule(Chain.data(), &Loan, Start, Mort.MonthName);
  return {Chain.back().Date, Chain.back().Money[3]};
}

std::string DateText(CDATE Month) {
  static const char *const NAMES[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char Year[INT_TEXT_MAX];
  FormatInt(Month.year, 4, Year);
  return std::string(NAMES[Month.month - 1]) + " " + Year;
}

// Loans of every kind a batch may hold: ordinary ones with rounded and
// unrounded payments, zero rates, months-mode lengths, and figures at the
// ends of the range that the side-by-side steps must hand back.
std::vector<LOAN> MixedLoans(std::size_t Count) {
  std::mt19937_64 Random(20251222);
  std::uniform_real_distribution<double> Principal(500.0, 3e6), APR(0.0, 30.0);
  std::vector<LOAN> Loans;
  for (std::size_t I = 0; I < Count; ++I) {
    LOAN Loan = {Principal(Random), APR(Random), (double)(Random() % 481), 0.0, 0.0};
    if (I % 3 == 0)
      Loan.Principal = std::round(Loan.Principal);
    if (I % 5 == 0)
      Loan.APR = std::round(Loan.APR * 8) / 8;
    if (I % 13 == 0)
      Loan.APR = 0.0;
    Solve(SOLVE_PAYMENT, &Loan);
    if (I % 2 == 0)
      Loan.Payment = std::round(Loan.Payment * 100) / 100;
    if (I % 17 == 0)
      Loan.Payment *= 0.9; // the payment falls short: the balance grows
    Loans.push_back(Loan);
  }
  const LOAN Edges[] = {
      {100000,                 6, 360, INF,                     0.005       },
      {100000,                 6, 360, NaN,                     0.005       },
      {INF,                    6, 360, 599.55,                  0.005       },
      {NaN,                    6, 360, 599.55,                  0.005       },
      {100000,                 6, 360, 599.55,                  INF         },
      {100000,                 6, 360, 599.55,                  NaN         },
      {-100000,                6, 360, -599.55,                 0.005       },
      {100000,                 6, 360, -599.55,                 -0.005      },
      {1e300,                  6, 360, 1e290,                   0.5         },
      {1e-300,                 6, 360, 1e-310,                  0.005       },
      {4.9e-324,               6, 360, 0.0,                     0.5         },
      {1024,                   6, 360, 1,                       0.25        },
      {1048576,                6, 360, 4096,                    0.0009765625},
      {0.0,                    6, 360, 599.55,                  0.005       },
      {-0.0,                   6, 360, 0.0,                     -0.0        },
      {1.7976931348623157e308, 6, 360, -1.7976931348623157e308, 1.0         },
  };
  for (const LOAN &Edge : Edges)
    Loans.push_back(Edge);
  return Loans;
}

TEST(ScheduleTotals, HeaderExamplesHold) {
  LOAN Loan = {100000, 6, 360, 0, 0};
  ASSERT_EQ(Solve(SOLVE_PAYMENT, &Loan), SOLVED_OK);
  EXPECT_EQ(TotalText(ScheduleTotal(&Loan, 360)), "115838.19");
  LOAN Flat = {100000, 0, 0, 300, 0};
  EXPECT_EQ(ScheduleTotal(&Flat, 4), 0.0);
}

TEST(ScheduleTotals, AreTheLastRowsTotalAndMonth) {
  static const struct {
    LOAN Loan;
    SHORT Radio;
    CDATE Start;
  } Cases[] = {
      {{100000, 6, 360, 0, 0},     SOLVE_PAYMENT,   {1, 2, 2025} },
      {{100000, 6, 0, 599.55, 0},  SOLVE_MONTHS,    {1, 12, 2025}}, // 361 rows
      {{1000, 0, 0, 300, 0},       SOLVE_MONTHS,    {1, 11, 2025}},
      {{36000, 0, 360, 100, 0},    SOLVE_APR,       {1, 1, 999}  }, // a tiny rate, found after many steps
      {{0, 6, 480, 599.55, 0},     SOLVE_PRINCIPAL, {1, 6, 65535}}, // the year wraps
      {{100000, 0, 0, 1, 0},       SOLVE_MONTHS,    {1, 13, 2025}}, // 65535 rows, a month past December
      {{1e27, 29.5, 480, 0, 0},    SOLVE_PAYMENT,   {1, 2, 2025} }, // the total no longer fits its field
      {{100000, 1e300, 480, 0, 0}, SOLVE_PAYMENT,   {1, 2, 2025} }, // figures turn into words
  };
  for (const auto &Case : Cases) {
    LOAN Loan = Case.Loan;
    ASSERT_EQ(Solve(Case.Radio, &Loan), SOLVED_OK);
    LONG Rows = ScheduleRowCount(Loan.Months);
    SCOPED_TRACE(std::to_string(Loan.Principal) + " over " + std::to_string(Rows) + " rows");
    LastRow Want = BuildLastRow(Loan, Rows, Case.Start);
    EXPECT_EQ(TotalText(ScheduleTotal(&Loan, Rows)), Want.Total);
    double Total;
    ScheduleTotals(&Loan, &Rows, &Total, 1);
    EXPECT_EQ(TotalText(Total), Want.Total);
    EXPECT_EQ(DateText(LastPaymentMonth(Case.Start, Rows)), Want.Date);
  }
}

// Each loan's schedule length, and for some a longer one than its months.
std::vector<LONG> RowsOf(const std::vector<LOAN> &Loans) {
  std::vector<LONG> Rows;
  for (std::size_t I = 0; I < Loans.size(); ++I)
    Rows.push_back(I % 97 == 0 ? 2000 : ScheduleRowCount(Loans[I].Months));
  return Rows;
}

TEST(ScheduleTotals, SideBySideEqualOneByOneBitForBit) {
  std::vector<LOAN> Loans = MixedLoans(40000);
  std::vector<LONG> Rows = RowsOf(Loans);
  std::vector<double> Totals(Loans.size());
  ScheduleTotals(Loans.data(), Rows.data(), Totals.data(), Loans.size());
  for (std::size_t I = 0; I < Loans.size(); ++I) {
    double Want = ScheduleTotal(&Loans[I], Rows[I]);
    if (std::memcmp(&Want, &Totals[I], sizeof Want) != 0)
      ADD_FAILURE() << "loan " << I << " over " << Rows[I] << " rows: " << Bits(Totals[I]) << ", want " << Bits(Want);
  }
}

TEST(ScheduleTotals, EqualTheScheduleBuildersTotals) {
  std::vector<LOAN> Loans = MixedLoans(1500);
  for (std::size_t I = 0; I < Loans.size(); ++I) {
    LONG Rows = ScheduleRowCount(Loans[I].Months);
    if (Rows == 0)
      continue;
    SCOPED_TRACE("loan " + std::to_string(I));
    EXPECT_EQ(TotalText(ScheduleTotal(&Loans[I], Rows)), BuildLastRow(Loans[I], Rows, {1, 2, 2025}).Total);
  }
}

TEST(ScheduleTotalsForText, GiveTheOneByOneTexts) {
  std::vector<LOAN> Loans = MixedLoans(40000);
  std::vector<LONG> Rows = RowsOf(Loans);
  std::vector<double> Totals(Loans.size());
  ScheduleTotalsForText(Loans.data(), Rows.data(), Totals.data(), Loans.size());
  for (std::size_t I = 0; I < Loans.size(); ++I) {
    std::string Want = TotalText(ScheduleTotal(&Loans[I], Rows[I]));
    if (TotalText(Totals[I]) != Want)
      ADD_FAILURE() << "loan " << I << " over " << Rows[I] << " rows: " << TotalText(Totals[I]) << ", want " << Want;
  }
}

// The months in plain doubles, unchecked, one rounding for each of the
// interest, the owed sum and the payment's difference.
double PlainTotal(const LOAN &Loan, LONG Rows) {
  double Balance = Loan.Principal, Total = 0.0;
  for (LONG Row = 0; Row < Rows; ++Row) {
    const double Interest = Balance * Loan.MonthYield;
    const double Left = (Balance + Interest) - Loan.Payment;
    Total += Interest;
    Balance = Left < 0.0 ? 0.0 : Left;
  }
  return Total;
}

// Loans whose plain double total lies on the other side of a half cent
// than the reference total: only the reference steps give their text.
TEST(ScheduleTotalsForText, RetakeTotalsNearAHalfCent) {
  const LOAN Loans[] = {
      {0x1.3eb00001d9cecp+18, 0x1.82c083126e979p+2, 360, 0x1.eb651f68661b6p+10, 0x1.4a0743798abecp-8},
      {0x1.6b418049fb329p+17, 0x1.0547ae147ae14p+3, 360, 0x1.5a8a3e39b5069p+10, 0x1.bdeaf94f536bfp-8},
      {0x1.dcaeffc27ce07p+18, 0x1.9cfdf3b645a1dp+2, 360, 0x1.7fc682df6f0afp+11, 0x1.606b7aa25d8d8p-8},
      {0x1.bde7ffec8b579p+17, 0x1.d676c8b439581p+2, 360, 0x1.8946ce5da96bap+10, 0x1.91766dd3d15c3p-8},
  };
  const std::vector<LONG> Rows(std::size(Loans), 360);
  double Totals[std::size(Loans)];
  ScheduleTotalsForText(Loans, Rows.data(), Totals, std::size(Loans));
  for (std::size_t I = 0; I < std::size(Loans); ++I) {
    SCOPED_TRACE("loan " + std::to_string(I));
    const std::string Want = TotalText(ScheduleTotal(&Loans[I], 360));
    ASSERT_NE(TotalText(PlainTotal(Loans[I], 360)), Want);
    EXPECT_EQ(TotalText(Totals[I]), Want);
  }
}

// A loan and the rows of its schedule that a test takes.
struct LOANROWS {
  LOAN Loan;
  LONG Rows;
};

// ScheduleTotalsForText gives each of Cases the reference total's text,
// which Unchecked, a way of taking the totals without a check, misses.
template <std::size_t N>
void ExpectTheReferenceTexts(const LOANROWS (&Cases)[N], double (*Unchecked)(const LOAN &, LONG)) {
  std::vector<LOAN> Loans;
  std::vector<LONG> Rows;
  for (const LOANROWS &Case : Cases) {
    Loans.push_back(Case.Loan);
    Rows.push_back(Case.Rows);
  }
  std::vector<double> Totals(Loans.size());
  ScheduleTotalsForText(Loans.data(), Rows.data(), Totals.data(), Loans.size());
  for (std::size_t I = 0; I < Loans.size(); ++I) {
    SCOPED_TRACE("loan " + std::to_string(I));
    const std::string Want = TotalText(ScheduleTotal(&Loans[I], Rows[I]));
    ASSERT_NE(TotalText(Unchecked(Loans[I], Rows[I])), Want);
    EXPECT_EQ(TotalText(Totals[I]), Want);
  }
}

// The months in fused steps, unchecked, as the totals once took them: the
// balance less the payment in one rounding, b g - P with g = 1 + y, and the
// total y times the sum of the balances the months start from. A balance
// below zero is never held at zero.
double FusedTotal(const LOAN &Loan, LONG Rows) {
  const double Factor = 1.0 + Loan.MonthYield;
  double Balance = Loan.Principal, Sum = 0.0;
  for (LONG Row = 0; Row < Rows; ++Row) {
    Sum += Balance;
    Balance = std::fma(Balance, Factor, -Loan.Payment);
  }
  return Loan.MonthYield * Sum;
}

// Loans whose fused total gives another text than the reference total:
// the first ones lie near a half cent, the others' balances fall below
// zero before their last row, which the fused months never hold at zero.
TEST(ScheduleTotalsForText, RetakeFusedTotalsThatMissTheirText) {
  static const LOANROWS Cases[] = {
      {{0x1.6828e2ccccccdp+21, 0x1.1dced916872bp+4, 394, 0x1.582423d70a3d7p+15, 0x1.e7c76bab915a7p-7},  394},
      {{0x1.4e80e1999999ap+21, 0x1.c09ba5e353f7dp+3, 480, 0x1.f61b4a978dbc4p+14, 0x1.7ecfe9b7bf1e9p-7}, 480},
      {{0x1.13d34b70a3d71p+21, 0x1.40d916872b021p+4, 413, 0x1.274ed70a3d70ap+15, 0x1.11ca50a9f4e9ep-6}, 413},
      {{0x1.4f20f228f5c29p+21, 0x1.23916872b020cp+4, 475, 0x1.45f67f114f39p+15, 0x1.f19c00c3bbf3ap-7},  475},
      {{0x1.00ba547ae147bp+17, 0x1.daf5c28f5c28fp+4, 449, 0x1.967570a3d70a4p+11, 0x1.954c985f06f69p-6},
       449                                                                                                 }, // paid off a month early
      {{100000, 6, 360, 0x1.2bc6779bb35bbp+9, 0x1.47ae147ae147bp-8},                                    400}, // 40 rows after the end
  };
  ExpectTheReferenceTexts(Cases, FusedTotal);
}

// The exact schedule's total in closed form, unchecked: n P - C A with C =
// P - y B0 and A = ((1 + y)^n - 1) / y, the power's excess by squaring, each
// step fused, as the totals take it.
double ClosedTotal(const LOAN &Loan, LONG Rows) {
  const double Yield = Loan.MonthYield;
  double Power = Yield, Grown = 0.0;
  for (int Bit = 0; (Rows >> Bit) != 0; ++Bit) {
    const double Joined = std::fma(Grown, Power, Grown + Power);
    if (((Rows >> Bit) & 1) != 0)
      Grown = Joined;
    Power = std::fma(Power, Power, Power + Power);
  }
  return std::fma(std::fma(Yield, Loan.Principal, -Loan.Payment), Grown / Yield, (double)Rows * Loan.Payment);
}

// Loans whose closed-form total gives another text than the reference
// total. The first ones lie so near a half cent that a bound three hundred
// times smaller than the proven one would keep their closed totals (their
// distance is far beyond the formatter's own margin); the next ones'
// balances fall below zero before their last row, where the closed form no
// longer holds; the last one's total comes out below zero, a hair from a
// total of 0, and would read "-0.00".
TEST(ScheduleTotalsForText, RetakeClosedTotalsThatMissTheirText) {
  static const LOANROWS Cases[] = {
      {{0x1.4e80e1999999ap+21, 0x1.c09ba5e353f7dp+3, 480, 0x1.f61b4a978dbc4p+14, 0x1.7ecfe9b7bf1e9p-7}, 480},
      {{0x1.6828e2ccccccdp+21, 0x1.1dced916872bp+4, 394, 0x1.582423d70a3d7p+15, 0x1.e7c76bab915a7p-7},  394},
      {{0x1.27a456b851eb8p+21, 0x1.3ca7ef9db22d1p+4, 480, 0x1.382d6c9fbcb17p+15, 0x1.0e368f08461fap-6}, 480},
      {{0x1.0b858f47ae148p+21, 0x1.d34fdf3b645a2p+4, 389, 0x1.a0c1a629c7a24p+15, 0x1.8ec5dd361831ap-6}, 389},
      {{0x1.00ba547ae147bp+17, 0x1.daf5c28f5c28fp+4, 449, 0x1.967570a3d70a4p+11, 0x1.954c985f06f69p-6}, 449},
      {{100000, 6, 360, 0x1.2bc6779bb35bbp+9, 0x1.47ae147ae147bp-8},                                    400},
      {{0x1.8734p+16, 0, 360, 0x1.1630a3d70a3d7p+8, 0x1p-64},                                           360},
  };
  ExpectTheReferenceTexts(Cases, ClosedTotal);
}

} // namespace
