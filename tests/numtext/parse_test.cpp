#include "loan/numtext.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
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
