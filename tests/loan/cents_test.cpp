#include "loan/cents.h"
#include "loan/numtext.h"
#include "loan/wide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Text(CENTS Amount) {
  char Out[CENTS_TEXT_MAX];
  FormatCents(Amount, Out);
  return Out;
}

struct Schedule {
  CENTSRESULT Result;
  std::vector<CENTSROW> Rows;
};

Schedule Build(const CENTSPLAN &Plan) {
  Schedule Got{CENTS_DONE, std::vector<CENTSROW>((std::size_t)Plan.Rows)};
  LONG Count = -1;
  Got.Result = FillCentsSchedule(&Plan, Got.Rows.data(), &Count);
  Got.Rows.resize((std::size_t)Count);
  return Got;
}

// Payment, principal, interest, remaining, total interest, extra.
std::vector<std::string> Texts(const CENTSROW &Row) {
  return {Text(Row.Payment),   Text(Row.Principal),     Text(Row.Interest),
          Text(Row.Remaining), Text(Row.TotalInterest), Text(Row.Extra)};
}

// Units as their text by plain decimal arithmetic: the digits of the
// magnitude, zeros in front to one before the point, the sign.
std::string UnitsText(CENTS Value, int Decimals) {
  const std::uint64_t Size = Value < 0 ? 0 - (std::uint64_t)Value : (std::uint64_t)Value;
  std::string Digits = std::to_string(Size);
  if (Digits.size() <= (std::size_t)Decimals)
    Digits.insert(0, (std::size_t)Decimals + 1 - Digits.size(), '0');
  Digits.insert(Digits.size() - (std::size_t)Decimals, ".");
  return (Value < 0 ? "-" : "") + Digits;
}

// Every count of digits, either side of each power of ten (the short
// amounts' digit writer below 10^9, the digit loop above), both signs and
// the ends of the range.
TEST(Cents, WritesUnitsOfEveryLength) {
  std::vector<CENTS> Values = {0, std::numeric_limits<CENTS>::max(), std::numeric_limits<CENTS>::min()};
  for (CENTS Power = 1; Power <= std::numeric_limits<CENTS>::max() / 10; Power *= 10)
    for (CENTS Near : {Power - 1, Power, Power + 1, 3 * Power + 7})
      Values.insert(Values.end(), {Near, -Near});
  std::mt19937_64 Random(4);
  for (int I = 0; I < 20000; ++I)
    Values.push_back((CENTS)(Random() >> (Random() % 64)) * (I % 2 ? 1 : -1));
  for (int Decimals = 1; Decimals <= 3; ++Decimals) {
    for (CENTS Value : Values) {
      char Out[CENTS_TEXT_MAX];
      const std::size_t Length = FormatFixedUnits(Value, Decimals, Out);
      const std::string Want = UnitsText(Value, Decimals);
      ASSERT_EQ(std::string(Out), Want) << Value << ", " << Decimals << " decimals";
      ASSERT_EQ(Length, Want.size());
    }
  }
}

TEST(Cents, ReadsOnlyFixedTextsOfTheirDecimals) {
  static const struct {
    const char *Text;
    int Decimals;
    BOOL fRead;
    CENTS Value;
  } Cases[] = {
      {"761.78",                     2, TRUE,  76178      },
      {"3.875",                      3, TRUE,  3875       },
      {"-0.00",                      2, TRUE,  0          },
      {"-12.05",                     2, TRUE,  -1205      },
      {"100000000000.00",            2, TRUE,  CENTS_LIMIT},
      {"100000000000.01",            2, FALSE, 0          },
      {"99999999999999999999999.00", 2, FALSE, 0          },
      {"infinity",                   2, FALSE, 0          },
      {"nan",                        2, FALSE, 0          },
      {"1.5",                        2, FALSE, 0          },
      {"1.500",                      2, FALSE, 0          },
      {".50",                        2, FALSE, 0          },
      {"1.50 ",                      2, FALSE, 0          },
      {"",                           2, FALSE, 0          },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    CENTS Value = 0;
    EXPECT_EQ(ReadFixedUnits(Case.Text, Case.Decimals, CENTS_LIMIT, &Value), Case.fRead);
    EXPECT_EQ(Value, Case.Value);
  }
}

TEST(Cents, WritesTwoDecimals) {
  static const struct {
    CENTS Amount;
    const char *Text;
  } Cases[] = {
      {16176135,  "161761.35"            },
      {-5,        "-0.05"                },
      {0,         "0.00"                 },
      {-100,      "-1.00"                },
      {INT64_MIN, "-92233720368547758.08"},
  };
  for (const auto &Case : Cases)
    EXPECT_EQ(Text(Case.Amount), Case.Text);
}

TEST(Cents, InterestRoundsHalfAwayFromZero) {
  static const struct {
    CENTS Balance, APR, Interest;
  } Cases[] = {
      {16200000,       3875,            52313           }, // 523.125
      {5000000,        13250,           55208           }, // 552.083...
      {100,            6000,            1               }, // 0.5
      {99,             6000,            0               }, // 0.495
      {300,            6000,            2               }, // 1.5
      {-100,           6000,            -1              },
      {-99,            6000,            0               },
      {100,            -6000,           -1              },
      {0,              6000,            0               },
      {CENTS_LIMIT,    CENTS_APR_LIMIT, 8333333333333333},
 // the largest products taken in one multiplication, and just past them
      {CENTS_LIMIT,    1800000,         15000000000000  },
      {-CENTS_LIMIT,   1800000,         -15000000000000 },
      {CENTS_LIMIT,    1800001,         15000008333333  },
      {9999999999998,  1500000,         12499999999998  }, // ...997.5
      {-9999999999998, 1500000,         -12499999999998 },
      {9999999999999,  1799999,         14999991666665  },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Balance);
    EXPECT_EQ(MonthInterestCents(Case.Balance, Case.APR), Case.Interest);
  }
}

// Every balance and APR within their limits, both ways of taking the
// product, against the exact quotient in 128 bits.
TEST(Cents, InterestIsTheExactQuotientRounded) {
  std::mt19937_64 Random(31);
  for (int I = 0; I < 1000000; ++I) {
    // Magnitudes spread over every size, both signs.
    CENTS Balance = (CENTS)(Random() % (std::uint64_t)CENTS_LIMIT >> (Random() % 44));
    CENTS APR = (CENTS)(Random() % (std::uint64_t)CENTS_APR_LIMIT >> (Random() % 30));
    Balance = Random() % 2 ? -Balance : Balance;
    APR = Random() % 2 ? -APR : APR;
    wide::U128 Product = wide::Add(
        wide::Multiply((std::uint64_t)(Balance < 0 ? -Balance : Balance), (std::uint64_t)(APR < 0 ? -APR : APR)),
        wide::U128{0, 600000});
    std::uint64_t Rest;
    CENTS Want = (CENTS)wide::Divide(Product, 1200000, Rest);
    if ((Balance < 0) != (APR < 0))
      Want = -Want;
    ASSERT_EQ(MonthInterestCents(Balance, APR), Want) << Balance << " at " << APR;
  }
}

// Published figures: a regulator's sample disclosure (162000 at 3.875 %), a
// financial calculator's manual (50000 at 13.25 %) and a lender's statement
// after 60 payments (150000 at 7 %).
TEST(Cents, MatchesPublishedFigures) {
  static const struct {
    CENTS Principal, APR, Payment;
    std::size_t Row;
    std::vector<std::string> Texts;
  } Cases[] = {
      {16200000, 3875,  76178, 0,  {"761.78", "238.65", "523.13", "161761.35", "523.13", "0.00"}  },
      {5000000,  13250, 56289, 0,  {"562.89", "10.81", "552.08", "49989.19", "552.08", "0.00"}    },
      {15000000, 7000,  99795, 59, {"997.95", "173.29", "824.66", "141197.64", "51074.64", "0.00"}},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Principal);
    Schedule Got = Build({Case.Principal, Case.APR, Case.Payment, 360, 0, nullptr, 0, FALSE});
    ASSERT_EQ(Got.Result, CENTS_DONE);
    ASSERT_EQ(Got.Rows.size(), 360u);
    EXPECT_EQ(Texts(Got.Rows[Case.Row]), Case.Texts);
  }
}

// The last payment is what is owed, so the schedule ends at 0.00, and the
// payments add up to the principal and the interest.
TEST(Cents, LastPaymentClearsTheDebt) {
  static const struct {
    CENTSPLAN Plan;
    std::size_t Rows;
    std::vector<std::string> Last;
  } Cases[] = {
  // a regular payment a little short: the last one is larger
      {{16200000, 3875, 76178, 360, 0, nullptr, 0, FALSE},
       360,                                                   {"764.68", "762.22", "2.46", "0.00", "112243.70", "0.00"}   }, // the rest is no extra
  // a little long: the last one is smaller
      {{5000000, 13250, 56289, 360, 0, nullptr, 0, FALSE},
       360,                                                   {"547.84", "541.86", "5.98", "0.00", "152625.35", "0.00"}   },
 // nothing repaid: the term's last month pays it all
      {{100000, 12000, 1000, 3, 0, nullptr, 0, FALSE},     3, {"1010.00", "1000.00", "10.00", "0.00", "30.00", "0.00"}    },
 // paid off early
      {{100000, 0, 30000, 12, 0, nullptr, 0, FALSE},       4, {"100.00", "100.00", "0.00", "0.00", "0.00", "0.00"}        },
 // a payment above the first month's debt
      {{100000, 12000, 500000, 12, 0, nullptr, 0, FALSE},  1, {"1010.00", "1000.00", "10.00", "0.00", "10.00", "0.00"}    },
      {{-100000, 12000, 1000, 12, 0, nullptr, 0, FALSE},
       1,                                                     {"-1010.00", "-1000.00", "-10.00", "0.00", "-10.00", "0.00"}},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Plan.Principal);
    Schedule Got = Build(Case.Plan);
    ASSERT_EQ(Got.Result, CENTS_DONE);
    ASSERT_EQ(Got.Rows.size(), Case.Rows);
    EXPECT_EQ(Texts(Got.Rows.back()), Case.Last);
    CENTS Paid = 0;
    for (const CENTSROW &Row : Got.Rows) {
      EXPECT_EQ(Row.Principal + Row.Interest, Row.Payment);
      Paid += Row.Payment;
    }
    EXPECT_EQ(Paid, Case.Plan.Principal + Got.Rows.back().TotalInterest);
  }
}

TEST(Cents, ExtrasGoToPrincipal) {
  static const CENTSEXTRA Large[] = {
      {1, 500000}
  };
  static const CENTSEXTRA First[] = {
      {0, 1000000}
  };
  static const CENTSEXTRA Twice[] = {
      {2, 100},
      {2, 200}
  };
  static const struct {
    const char *Name;
    CENTSPLAN Plan;
    std::size_t Rows;
    std::size_t Row;
    std::vector<std::string> Texts;
  } Cases[] = {
      {"larger than the debt",
       {100000, 12000, 10000, 5, 0, Large, 1, FALSE},
       2,   1,
       {"919.10", "910.00", "9.10", "0.00", "19.10", "819.10"}       },
      {"every month",
       {10000000, 6000, 59955, 360, 10000, nullptr, 0, FALSE},
       252, 0,
       {"699.55", "199.55", "500.00", "99800.45", "500.00", "100.00"}},
      {"every month, last",
       {10000000, 6000, 59955, 360, 10000, nullptr, 0, FALSE},
       252, 251,
       {"350.99", "349.24", "1.75", "0.00", "75938.04", "0.00"}      },
      {"once, term shortens",
       {10000000, 6000, 59955, 360, 0, First, 1, FALSE},
       279, 1,
       {"599.55", "150.05", "449.50", "89750.40", "949.50", "0.00"}  },
      {"once, recast",
       {10000000, 6000, 59955, 360, 0, First, 1, TRUE},
       360, 1,
       {"539.54", "90.04", "449.50", "89810.41", "949.50", "0.00"}   },
      {"once, recast, last",
       {10000000, 6000, 59955, 360, 0, First, 1, TRUE},
       360, 359,
       {"535.22", "532.56", "2.66", "0.00", "104290.09", "0.00"}     },
      {"two in one month",
       {100000, 0, 10000, 10, 0, Twice, 2, FALSE},
       10,  2,
       {"103.00", "103.00", "0.00", "697.00", "0.00", "3.00"}        },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Schedule Got = Build(Case.Plan);
    ASSERT_EQ(Got.Result, CENTS_DONE);
    ASSERT_EQ(Got.Rows.size(), Case.Rows);
    EXPECT_EQ(Texts(Got.Rows[Case.Row]), Case.Texts);
    EXPECT_EQ(Got.Rows.back().Remaining, 0);
  }
}

TEST(Cents, ADebtBeyondTheRangeKeepsNoRows) {
  static const struct {
    const char *Name;
    CENTSPLAN Plan;
  } Cases[] = {
      {"interest at once", {CENTS_LIMIT, CENTS_APR_LIMIT, 0, 12, 0, nullptr, 0, FALSE}},
      {"growing debt",     {CENTS_LIMIT - 100, 12000, 0, 12, 0, nullptr, 0, FALSE}    },
      {"falling debt",     {-CENTS_LIMIT, 12000, 0, 12, 0, nullptr, 0, FALSE}         },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Schedule Got = Build(Case.Plan);
    EXPECT_EQ(Got.Result, CENTS_OUT_OF_RANGE);
    EXPECT_TRUE(Got.Rows.empty());
  }
}

TEST(Cents, ReadsASolvedLoanAsItsSummaryShowsIt) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  static const struct {
    LOAN Loan;
    LONG Rows;
    CENTSRESULT Result;
    CENTS Principal, APR, Payment;
  } Cases[] = {
      {{100000, 6, 360, 599.5505251527569, 0.005}, 360, CENTS_DONE,                 10000000, 6000, 59955},
      {{162000, 3.875, 360, 761.78, 0},            360, CENTS_DONE,                 16200000, 3875, 76178},
      {{100000.125, 6.0625, 1, 1, 0},              1,   CENTS_DONE,                 10000013, 6063, 100  },
      {{1e12, 1, 360, 1, 0},                       360, CENTS_PRINCIPAL_UNREADABLE, 0,        0,    0    },
      {{1000, 1e7, 360, 1, 0},                     360, CENTS_APR_UNREADABLE,       100000,   0,    0    },
      {{1000, 6, 0, INF, 0},                       1,   CENTS_PAYMENT_UNREADABLE,   100000,   6000, 0    },
      {{1000, 6, 0, INF, 0},                       0,   CENTS_DONE,                 0,        0,    0    },
      {{-1000, 6, 12, -86.07, 0},                  12,  CENTS_PRINCIPAL_NEGATIVE,   -100000,  0,    0    },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Loan.Principal);
    CENTSPLAN Plan;
    EXPECT_EQ(ReadCentsLoan(&Case.Loan, Case.Rows, &Plan), Case.Result);
    EXPECT_EQ(Plan.Principal, Case.Principal);
    EXPECT_EQ(Plan.APR, Case.APR);
    EXPECT_EQ(Plan.Payment, Case.Payment);
    EXPECT_EQ(Plan.Rows, Case.Rows);
  }
}

// The end alone is the last row of the whole schedule.
TEST(Cents, EndIsTheLastRow) {
  static const CENTSEXTRA Once[] = {
      {3, 250000}
  };
  static const CENTSPLAN Cases[] = {
      {16200000,    3875,            76178, 360, 0,     nullptr, 0, FALSE},
      {10000000,    6000,            59955, 360, 10000, Once,    1, TRUE },
      {100000,      12000,           1000,  3,   0,     nullptr, 0, FALSE},
      {100000,      6000,            1000,  0,   0,     nullptr, 0, FALSE},
      {CENTS_LIMIT, CENTS_APR_LIMIT, 0,     12,  0,     nullptr, 0, FALSE},
  };
  for (const CENTSPLAN &Plan : Cases) {
    SCOPED_TRACE(Plan.Principal);
    Schedule Whole = Build(Plan);
    LONG Count = -1;
    CENTSROW Last;
    EXPECT_EQ(CentsScheduleEnd(&Plan, &Count, &Last), Whole.Result);
    ASSERT_EQ((std::size_t)Count, Whole.Rows.size());
    EXPECT_EQ(Texts(Last), Texts(Whole.Rows.empty() ? CENTSROW{} : Whole.Rows.back()));
  }
}

// A term past the rows (the row limit) is not ended by them: the last row
// pays what the others pay, and the rest stays owed.
TEST(Cents, ATermPastTheRowsEndsOwing) {
  static const struct {
    LOAN Loan;
    LONG Rows;
    BOOL fTermGoesOn;
    std::vector<std::string> Last;
  } Cases[] = {
      {{100000, 0, 1e7, 0.01, 0},   65535, TRUE,  {"0.01", "0.01", "0.00", "99344.65", "0.00", "0.00"}        },
      {{1000, 12, 65536, 10, 0.01}, 65535, TRUE,  {"10.00", "0.00", "10.00", "1000.00", "655350.00", "0.00"}  },
      {{1000, 12, 65535, 10, 0.01}, 65535, FALSE, {"1010.00", "1000.00", "10.00", "0.00", "655350.00", "0.00"}},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Loan.Months);
    CENTSPLAN Plan;
    ASSERT_EQ(ReadCentsLoan(&Case.Loan, Case.Rows, &Plan), CENTS_DONE);
    EXPECT_EQ(Plan.fTermGoesOn, Case.fTermGoesOn);
    Schedule Got = Build(Plan);
    ASSERT_EQ(Got.Result, CENTS_DONE);
    ASSERT_EQ(Got.Rows.size(), (std::size_t)Case.Rows);
    EXPECT_EQ(Texts(Got.Rows.back()), Case.Last);
  }
}

// Many schedules at once end as each ends alone: the plans of the test
// above, the edges of the side-by-side steps (a balance times the APR at
// their bound of 2^50, a tie at half a cent, a debt that leaves the range
// or grows, a term of one month, figures the steps leave alone) and 40,000 mixed loans, in one call so that their
// lanes end and refill at different months.
TEST(Cents, EndsSideBySideAreTheEndsAlone) {
  static const CENTSEXTRA Once[] = {
      {3, 250000}
  };
  std::vector<CENTSPLAN> Plans = {
      {16200000,     3875,            76178,      360,        0,                 nullptr, 0,   FALSE},
      {10000000,     6000,            59955,      360,        10000,             Once,    1,   TRUE },
      {100000,       12000,           1000,       3,          0,                 nullptr, 0,   FALSE},
      {100000,       6000,            1000,       0,          0,                 nullptr, 0,   FALSE},
      {CENTS_LIMIT,  CENTS_APR_LIMIT, 0,          12,         0,                 nullptr, 0,   FALSE},
      {CENTS_LIMIT,  1000,            1,          480,        0,                 nullptr, 0,   FALSE}, // grows out of range
      {9000000000,   1000000,         7500000000, 480,        0,                 nullptr, 0,   FALSE}, // products near 2^53
      {9007199,      CENTS_APR_LIMIT, 7505999,    480,        0,                 nullptr, 0,   FALSE},
      {1,            0,               1,          1,          0,                 nullptr, 0,   FALSE},
      {1125899906,   1000000,         938249922,  480,        0,                 nullptr, 0,   FALSE}, // balance times APR just below 2^50
      {1125899907,   1000000,         938249923,  480,        0,                 nullptr, 0,   FALSE}, // and just above
      {1125899,      CENTS_APR_LIMIT, 938249167,  12,         0,                 nullptr, 0,   FALSE},
      {1125899,      CENTS_APR_LIMIT, 939375066,  12,         0,                 nullptr, 0,   FALSE}, // repaid in one month
      {187649984473, 6000,            938249922,  360,        0,                 nullptr, 0,   FALSE},
      {100,          6000,            1,          360,        0,                 nullptr, 0,   FALSE}, // interest of exactly half a cent
      {12000000,     1200,            12000,      360,        0,                 nullptr, 0,   FALSE}, // a balance that never falls
      {12000000,     1200,            11999,      360,        0,                 nullptr, 0,   FALSE}, // one that grows a cent a month
      {10000000,     1,               153,        65535,      0,                 nullptr, 0,   FALSE}, // the longest term's total interest
      {10000000,     1,               100,        65535,      53,                nullptr, 0,   FALSE},
      {500,          6000,            1,          65535,      0,                 nullptr, 0,   FALSE},
      {-10000000,    6000,            59955,      360,        0,                 nullptr, 0,   FALSE},
      {10000000,     6000,            -59955,     360,        0,                 nullptr, 0,   FALSE},
      {10000000,     -6000,           59955,      360,        0,                 nullptr, 0,   FALSE},
      {0,            6000,            59955,      360,        0,                 nullptr, 0,   FALSE},
      {10000000,     6000,            0,          360,        5000,              nullptr, 0,   FALSE},
      {10000000,     0,               1,          65535,      0,                 nullptr, 0,   FALSE, TRUE}, // the term goes on
      {10000000,            6000,                    59900,               360, 150, nullptr,     0, FALSE}, // the last month's rest
  };
  std::mt19937_64 Random(27);
  for (int I = 0; I < 40000; ++I) {
    CENTS Principal = 1 + (CENTS)(Random() % (std::uint64_t)CENTS_LIMIT >> (Random() % 40));
    CENTS APR = (CENTS)(Random() % 30000) >> (Random() % 4 == 0 ? 0 : Random() % 16);
    LONG Rows = Random() % 8 == 0 ? 1 + (LONG)(Random() % 480) : 360;
    // About the payment that repays it, a little more or less, or far off.
    double Rate = (double)APR / 1200000.0, Term = (double)Rows;
    double Repays =
        Rate > 0 ? (double)Principal * Rate / (1.0 - std::pow(1.0 + Rate, -Term)) : (double)Principal / Term;
    double Factor = Random() % 4 == 0 ? (double)(Random() % 2000) / 1000.0 : 1.0 + (double)(Random() % 21 - 10) / 1e4;
    CENTS Payment = (CENTS)std::fmin(Repays * Factor, (double)CENTS_LIMIT) + 1;
    CENTS Every = Random() % 4 == 0 ? (CENTS)(Random() % 100000) : 0;
    Plans.push_back({Principal, APR, Payment, Rows, Every, nullptr, 0, FALSE});
  }
  std::vector<CENTSRESULT> Results(Plans.size());
  std::vector<LONG> Counts(Plans.size(), -1);
  std::vector<CENTSROW> Lasts(Plans.size());
  CentsScheduleEnds(Plans.data(), Plans.size(), Results.data(), Counts.data(), Lasts.data());
  for (std::size_t I = 0; I < Plans.size(); ++I) {
    SCOPED_TRACE(I);
    LONG Count = -1;
    CENTSROW Last;
    ASSERT_EQ(Results[I], CentsScheduleEnd(&Plans[I], &Count, &Last));
    ASSERT_EQ(Counts[I], Count);
    ASSERT_EQ(Texts(Lasts[I]), Texts(Last));
  }
}

TEST(Cents, NoTermNoRows) {
  Schedule Got = Build({100000, 6000, 1000, 0, 0, nullptr, 0, FALSE});
  EXPECT_EQ(Got.Result, CENTS_DONE);
  EXPECT_TRUE(Got.Rows.empty());
}

} // namespace

namespace {

// What a figure's text with Decimals decimals reads as.
bool ReadText(double Value, int Decimals, CENTS Limit, CENTS *Units) {
  char Out[FIXED_TEXT_MAX];
  FormatFixed(Value, Decimals, Out);
  return ReadFixedUnits(Out, Decimals, Limit, Units);
}

} // namespace

// Each figure of a loan reads as its text does, whichever way it is taken:
// amounts at the limits and just past them, at and beside half a cent, the
// negative and the words, and random amounts and bits.
TEST(Cents, ReadsEveryFigureAsItsTextReads) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  std::vector<double> Values = {1e11,
                                std::nextafter(1e11, INF),
                                1e11 + 0.005,
                                99999999999.995,
                                99999999999.994,
                                1e6,
                                1000000.0005,
                                1000000.0004,
                                1000000.001,
                                -0.0,
                                -0.004,
                                -0.005,
                                0.005,
                                0.015,
                                2.675,
                                0.0005,
                                -1e-300,
                                INF,
                                -INF,
                                std::nan(""),
                                1e300,
                                0x1p52 / 100,
                                0x1p52 / 1000};
  std::mt19937_64 Random(12);
  for (int I = 0; I < 20000; ++I) {
    double Cents = (double)(Random() % 20000000000000ull >> (Random() % 44)) / 100.0;
    double Mils = (double)(Random() % 2000000000ull >> (Random() % 30)) / 1000.0;
    std::uint64_t Bits = Random();
    double Any;
    std::memcpy(&Any, &Bits, sizeof Any);
    Values.insert(Values.end(), {Cents, std::nextafter(Cents + 0.005, Random() % 2 == 0 ? INF : -INF), Mils,
                                 Mils + 0.0005, -Cents, Any});
  }
  for (double Value : Values) {
    SCOPED_TRACE(Value);
    CENTSPLAN Plan;
    CENTS Units = 0;
    bool fRead = ReadText(Value, 2, CENTS_LIMIT, &Units);
    LOAN Loan = {Value, 6, 360, 500, 0};
    CENTSRESULT Result = ReadCentsLoan(&Loan, 360, &Plan);
    EXPECT_EQ(Result, !fRead ? CENTS_PRINCIPAL_UNREADABLE : Units < 0 ? CENTS_PRINCIPAL_NEGATIVE : CENTS_DONE);
    if (fRead) {
      EXPECT_EQ(Plan.Principal, Units);
    }
    Loan = {1000, Value, 360, 500, 0};
    fRead = ReadText(Value, 3, CENTS_APR_LIMIT, &Units);
    EXPECT_EQ(ReadCentsLoan(&Loan, 360, &Plan), fRead ? CENTS_DONE : CENTS_APR_UNREADABLE);
    if (fRead) {
      EXPECT_EQ(Plan.APR, Units);
    }
    Loan = {1000, 6, 360, Value, 0};
    fRead = ReadText(Value, 2, CENTS_LIMIT, &Units);
    EXPECT_EQ(ReadCentsLoan(&Loan, 360, &Plan), fRead ? CENTS_DONE : CENTS_PAYMENT_UNREADABLE);
    if (fRead) {
      EXPECT_EQ(Plan.Payment, Units);
    }
  }
}
