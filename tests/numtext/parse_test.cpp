#include "loan/numtext.h"

#include "loan/ext80.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>

namespace {

const double INF = std::numeric_limits<double>::infinity();

struct ParseCase {
  const char *Text;
  double Value;
  std::size_t Used; // characters taken by the number
};

void ExpectParsed(const ParseCase *Cases, std::size_t Count) {
  for (std::size_t I = 0; I < Count; ++I) {
    const ParseCase &Case = Cases[I];
    SCOPED_TRACE(std::string("\"") + Case.Text + "\"");
    const char *End = nullptr;
    double Value = ParseDouble(Case.Text, &End);
    EXPECT_EQ(Value, Case.Value);
    EXPECT_EQ(std::signbit(Value), std::signbit(Case.Value));
    EXPECT_EQ((std::size_t)(End - Case.Text), Case.Used);
  }
}

TEST(ParseDouble, ContractExamples) {
  EXPECT_EQ(ParseDouble("  12.5abc", nullptr), 12.5);
  EXPECT_EQ(ParseDouble("100,000", nullptr), 100);
  EXPECT_EQ(ParseDouble("1e400", nullptr), INF);
}

TEST(ParseDouble, ReadsTheLeadingNumberOnly) {
  static const ParseCase Cases[] = {
      {"  12.5abc",                      12.5,  6 },
      {"100,000",                        100,   3 },
      {"1 000",                          1,     1 },
      {" \t\n\v\f\r7",                   7,     7 },
      {"+.5",                            0.5,   3 },
      {"5.",                             5,     2 },
      {"-2.75",                          -2.75, 5 },
      {"1.5e3x",                         1500,  5 },
      {"1E-2",                           0.01,  4 },
      {"1e",                             1,     1 }, // an exponent needs a digit
      {"1e+",                            1,     1 },
      {"1e-x",                           1,     1 },
      {"0x10",                           0,     1 },
      {"000000000000000000000000000001", 1,     30},
  };
  ExpectParsed(Cases, std::size(Cases));
}

TEST(ParseDouble, TextWithoutNumberGivesPositiveZero) {
  static const ParseCase Cases[] = {
      {"$100", 0.0, 0},
      {"",     0.0, 0},
      {"-",    0.0, 0},
      {".",    0.0, 0},
      {"-.",   0.0, 0},
      {".e5",  0.0, 0},
      {"   ",  0.0, 0},
      {"e5",   0.0, 0},
      {"+-1",  0.0, 0},
  };
  ExpectParsed(Cases, std::size(Cases));
}

TEST(ParseDouble, ZeroDigitsKeepTheSign) {
  static const ParseCase Cases[] = {
      {"-0",             -0.0, 2 },
      {"0",              0.0,  1 },
      {"-0.000",         -0.0, 6 },
      {"0e999999999999", 0.0,  14},
      {"-.0e-5",         -0.0, 6 },
  };
  ExpectParsed(Cases, std::size(Cases));
}

TEST(ParseDouble, WordsInAnyCase) {
  static const ParseCase Cases[] = {
      {"inf",      INF,  3},
      {"Infinity", INF,  8},
      {"INFINITE", INF,  3}, // "INF", then "INITE" is left
      {"-iNf",     -INF, 4},
      {"infinit",  INF,  3},
      {"in",       0.0,  0},
  };
  ExpectParsed(Cases, std::size(Cases));
  const char *End = nullptr;
  const char *Text = "-NaN(1)";
  double Value = ParseDouble(Text, &End);
  EXPECT_TRUE(std::isnan(Value));
  EXPECT_TRUE(std::signbit(Value));
  EXPECT_EQ(End, Text + 4);
  EXPECT_FALSE(std::signbit(ParseDouble("nan", nullptr)));
}

TEST(ParseDouble, RangeWithoutSubnormals) {
  static const ParseCase Cases[] = {
      {"1e400",                   INF,     5 },
      {"-1e400",                  -INF,    6 },
      {"1e-400",                  0.0,     6 },
      {"-1e-400",                 -0.0,    7 }, // the sign is applied last
      {"1e511",                   INF,     5 },
      {"1e-511",                  0.0,     6 },
      {"1.7976931348623157e308",  DBL_MAX, 22},
      {"1.7976931348623158e308",  INF,     22}, // above the largest double
      {"2.2250738585072014e-308", DBL_MIN, 23},
      {"2.2250738585072011e-308", 0.0,     23}, // would be subnormal
      {"4.9e-324",                0.0,     8 },
      {"1e107374182",             INF,     11},
      {"1e1073741829999",         INF,     15}, // exponent digits past the cap are read and ignored
      {"1e-99999999999",          0.0,     14},
  };
  ExpectParsed(Cases, std::size(Cases));
}

TEST(ParseDouble, UsesTwentySignificantDigits) {
  static const ParseCase Cases[] = {
      {"1234567890123456789012345",        1.2345678901234568e24,  25}, // read as its first 20 digits
      {"12345678901234567890",             12345678901234567890.0, 20},
      {"99999999999999999999",             1e20,                   20},
      {"99999999999999999999.9",           1e20,                   22},
      {"1.2345678901234567890999",         1.2345678901234567,     24},
      {"0.000000000000000000000000000001", 1e-30,                  32},
  };
  ExpectParsed(Cases, std::size(Cases));
}

// The plain decimals most texts are (digits, maybe a point and more
// digits, no exponent) are read by a shorter path than texts with an
// exponent; "e0" after the number leaves its value as it is and takes the
// other path. Both must give the same bits in either arithmetic, and end
// the number at the same place: at the edges of the shorter path (19 and
// 20 digits, leading zeros, a bare point, a sign, what follows) and over
// random digits, which meet the quotients whose rounding is closest.
TEST(ParseDouble, PlainDecimalsReadAsWithAnExponent) {
  static const struct {
    const char *Number, *After;
  } Cases[] = {
      {"0",                      ""    },
      {"-0",                     ""    },
      {"-0.000",                 ""    },
      {"007",                    ""    },
      {"5.",                     ""    },
      {"-5.",                    "x"   },
      {"+12.50",                 " "   },
      {"12.5",                   "abc" },
      {"100",                    ",000"},
      {"1.5",                    ".5"  },
      {"0.5",                    "-"   },
      {"250000.00",              ""    },
      {"9007199254740993",       ""    }, // 2^53 + 1
      {"9007199254740993.5",     ""    },
      {"1234567890123456789",    ""    }, // 19 digits
      {"123456789.0123456789",   ""    },
      {"9999999999999999999",    ""    },
      {"0.000000000000000001",   ""    },
      {"12345678901234567890",   ""    }, // 20 digits
      {"18446744073709551616",   ""    }, // 2^64
      {"99999999999999999999",   ""    },
      {"0.0000000000000000001",  ""    },
      {"99999999999999999999.9", "x"   },
      {"1",                      "e"   },
      {"1",                      "E+"  },
  };
  auto Expect = [](const std::string &Number, const std::string &After) {
    SCOPED_TRACE("\"" + Number + After + "\"");
    const std::string Plain = Number + After, Exponent = Number + "e0" + After;
    for (auto Parse : {ParseDoubleWith<Ext80>, ParseDouble}) {
      const char *PlainEnd = nullptr, *ExponentEnd = nullptr;
      const double Read = Parse(Plain.c_str(), &PlainEnd), Expected = Parse(Exponent.c_str(), &ExponentEnd);
      ASSERT_EQ(std::memcmp(&Read, &Expected, sizeof Read), 0) << Read << " against " << Expected;
      ASSERT_EQ(PlainEnd - Plain.c_str(), (ExponentEnd - Exponent.c_str()) - 2);
    }
  };
  for (const auto &Case : Cases)
    Expect(Case.Number, Case.After);
  std::mt19937_64 Random(31);
  for (int I = 0; I < 200000; ++I) {
    std::string Digits;
    for (std::size_t Count = 1 + Random() % 21; Digits.size() < Count;)
      Digits += (char)('0' + Random() % 10);
    if (I % 3 != 0)
      Digits.insert(Random() % (Digits.size() + 1), ".");
    if (Digits[0] == '.')
      Digits.insert(0, "0");
    Expect(I % 5 == 0 ? "-" + Digits : Digits, I % 7 == 0 ? ";" : "");
  }
}

TEST(ParseDouble, StopsAtTerminator) {
  // Each prefix lives in a buffer of exactly its own size.
  const std::string Full = "-Infinity1.5e+7";
  for (std::size_t Length = 0; Length <= Full.size(); ++Length) {
    std::unique_ptr<char[]> Text(new char[Length + 1]);
    std::memcpy(Text.get(), Full.data(), Length);
    Text[Length] = '\0';
    const char *End = nullptr;
    ParseDouble(Text.get(), &End);
    EXPECT_LE(End, Text.get() + Length);
  }
}

TEST(ParseDouble, FormattedTextsReadBackToTheSameText) {
  for (long long Cents = -200000; Cents <= 200000; Cents += 7) {
    for (double Scale : {1.0, 1e6, 1e9}) {
      char Text[FIXED_TEXT_MAX];
      FormatFixed((double)Cents / 100 * Scale, 2, Text);
      char Again[FIXED_TEXT_MAX];
      FormatFixed(ParseDouble(Text, nullptr), 2, Again);
      ASSERT_STREQ(Again, Text);
    }
  }
}

} // namespace
