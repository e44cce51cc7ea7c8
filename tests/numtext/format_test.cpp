#include "loan/numtext.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct FixedCase {
  double Value;
  int Decimals;
  const char *Text;
};

std::string Fixed(double Value, int Decimals) {
  char Out[FIXED_TEXT_MAX];
  std::size_t Length = FormatFixed(Value, Decimals, Out);
  EXPECT_EQ(Length, std::string(Out).size());
  return Out;
}

void ExpectFixed(const FixedCase *Cases, std::size_t Count) {
  for (std::size_t I = 0; I < Count; ++I) {
    SCOPED_TRACE(Cases[I].Text);
    EXPECT_EQ(Fixed(Cases[I].Value, Cases[I].Decimals), Cases[I].Text);
  }
}

TEST(FormatFixed, ContractExamples) {
  EXPECT_EQ(Fixed(2.675, 2), "2.68");
  EXPECT_EQ(Fixed(6.0625, 3), "6.063");
  EXPECT_EQ(Fixed(-0.0, 2), "-0.00");
}

TEST(FormatFixed, RoundsHalfUpOnShortDigits) {
  static const FixedCase Cases[] = {
      {0.125,              2, "0.13"               },
      {2.675,              2, "2.68"               }, // stored below 2.675, yet shows 2.68
      {1.005,              2, "1.01"               },
      {0.015,              2, "0.02"               },
      {9.995,              2, "10.00"              },
      {100000.125,         2, "100000.13"          },
      {4325.224999999999,  2, "4325.23"            },
      {599.5505251527569,  2, "599.55"             },
      {6.0625,             3, "6.063"              },
      {0.005,              2, "0.01"               },
      {0.0049999999999999, 2, "0.00"               },
      {9.9995,             3, "10.000"             },
      {0.0005,             3, "0.001"              },
      {0.99999,            2, "1.00"               },
      {1e15 + 0.125,       2, "1000000000000000.00"}, // the eighth lies within the tolerance
      {-2.675,             2, "-2.68"              },
      {-9.995,             2, "-10.00"             },
  };
  ExpectFixed(Cases, std::size(Cases));
}

TEST(FormatFixed, ToleranceGrowsWithLeadingDigit) {
  static const FixedCase Cases[] = {
      {5.004999999999999,  2, "5.01" }, // one unit below 5.005 still reads as 5.005
      {1.0049999999999997, 2, "1.00" }, // one unit below 1.005 does not
      {5.999995748159925,  3, "6.000"},
  };
  ExpectFixed(Cases, std::size(Cases));
}

TEST(FormatFixed, LargeValuesShowShortDigitsThenZeros) {
  static const FixedCase Cases[] = {
      {1e22,                 2, "10000000000000000000000.00"},
      {123456789012345678.0, 2, "123456789012345700.00"     },
      {9007199254740993.0,   2, "9007199254741000.00"       },
      {-4294967296.0,        0, "-4294967296"               },
  };
  ExpectFixed(Cases, std::size(Cases));
}

TEST(FormatFixed, HugeValuesWriteEveryIntegerDigit) {
  EXPECT_EQ(Fixed(1e300, 0), "1" + std::string(300, '0'));
  EXPECT_EQ(Fixed(DBL_MAX, 2), "17976931348623157" + std::string(292, '0') + ".00");
}

TEST(FormatFixed, ZeroDecimalsWriteNoPoint) {
  static const FixedCase Cases[] = {
      {360.0, 0, "360"},
      {359.5, 0, "360"},
      {0.4,   0, "0"  },
      {0.5,   0, "1"  },
      {0.0,   0, "0"  },
      {-0.0,  0, "-0" },
  };
  ExpectFixed(Cases, std::size(Cases));
}

TEST(FormatFixed, WordsForValuesThatAreNotFinite) {
  const double Inf = std::numeric_limits<double>::infinity();
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  static const FixedCase Cases[] = {
      {Inf,  2, "infinity" },
      {-Inf, 2, "-infinity"},
      {NaN,  2, "nan"      },
      {-NaN, 3, "-nan"     },
      {Inf,  0, "infinity" },
  };
  ExpectFixed(Cases, std::size(Cases));
}

TEST(FormatFixed, ExtremeMagnitudes) {
  const double Denormal = std::numeric_limits<double>::denorm_min();
  static const FixedCase Cases[] = {
      {DBL_MIN,   2, "0.00" },
      {Denormal,  3, "0.000"},
      {-Denormal, 2, "-0.00"},
      {1e-310,    2, "0.00" },
  };
  ExpectFixed(Cases, std::size(Cases));
}

TEST(FormatFixed, LongestTextFitsItsBuffer) {
  const std::string Expected = "-17976931348623157" + std::string(292, '0') + ".000";
  ASSERT_LE(Expected.size() + 1, FIXED_TEXT_MAX);
  // Exactly the needed bytes on the heap, so that a sanitizer sees any overrun.
  std::unique_ptr<char[]> Out(new char[Expected.size() + 1]);
  EXPECT_EQ(FormatFixed(-DBL_MAX, 3, Out.get()), Expected.size());
  EXPECT_EQ(std::string(Out.get()), Expected);
}

// Every length of text a plain amount can have, each in a block of
// exactly its size with a mark after it.
TEST(FormatFixed, WritesNothingPastItsTerminator) {
  for (int Decimals = 0; Decimals <= 3; ++Decimals)
    for (double Value = 0.0625; Value < 1e17; Value = Value * 10 + 0.0625)
      for (double Signed : {Value, -Value, Value * 0.99}) {
        const std::string Expected = Fixed(Signed, Decimals);
        SCOPED_TRACE(Expected);
        std::unique_ptr<char[]> Out(new char[Expected.size() + 2]);
        Out[Expected.size() + 1] = '#';
        EXPECT_EQ(FormatFixed(Signed, Decimals, Out.get()), Expected.size());
        EXPECT_EQ(std::string(Out.get()), Expected);
        EXPECT_EQ(Out[Expected.size() + 1], '#');
      }
}

TEST(FormatFixed, DecimalsOutsideRangeAreClamped) {
  EXPECT_EQ(Fixed(1.23456, 7), "1.235");
  EXPECT_EQ(Fixed(1.5, -2), "2");
}

struct IntCase {
  std::int32_t Value;
  int Width;
  const char *Text;
};

TEST(FormatInt, RightAlignsInWidth) {
  static const IntCase Cases[] = {
      {999,             4,  " 999"       }, // contract example
      {2025,            4,  "2025"       },
      {12345,           4,  "12345"      }, // a longer text is written whole
      {0,               0,  "0"          },
      {-7,              4,  "  -7"       },
      {-2147483647 - 1, 0,  "-2147483648"},
      {2147483647,      11, " 2147483647"},
      {5,               40, "          5"}, // the width is capped at INT_TEXT_MAX - 1
  };
  for (const IntCase &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    char Out[INT_TEXT_MAX];
    std::size_t Length = FormatInt(Case.Value, Case.Width, Out);
    EXPECT_EQ(std::string(Out), Case.Text);
    EXPECT_EQ(Length, std::string(Case.Text).size());
  }
}

// Every count of digits, both signs, against the plain decimal text.
TEST(FormatInt, WritesEveryCountOfDigits) {
  std::vector<std::int64_t> Values = {0, -2147483647 - 1, 2147483647};
  for (std::int64_t Power = 1; Power <= 1000000000; Power *= 10)
    for (std::int64_t Value : {Power - 1, Power, Power + 1, 2 * Power - 1})
      if (Value <= 2147483647) {
        Values.push_back(Value);
        Values.push_back(-Value);
      }
  for (std::int64_t Value : Values)
    for (int Width : {0, 4, 11}) {
      std::string Expected = std::to_string(Value);
      if (Expected.size() < (std::size_t)Width)
        Expected.insert(0, (std::size_t)Width - Expected.size(), ' ');
      SCOPED_TRACE(Expected);
      char Out[INT_TEXT_MAX + 1];
      Out[Expected.size() + 1] = '#';
      EXPECT_EQ(FormatInt((std::int32_t)Value, Width, Out), Expected.size());
      EXPECT_EQ(std::string(Out), Expected);
      EXPECT_EQ(Out[Expected.size() + 1], '#');
    }
}

} // namespace

namespace {

// The text of Units units of the last of Decimals decimals, after "-" when
// Negative.
std::string UnitsText(std::uint64_t Units, int Decimals, bool Negative) {
  std::string Digits = std::to_string(Units);
  if (Decimals > 0) {
    if (Digits.size() <= (std::size_t)Decimals)
      Digits.insert(0, (std::size_t)Decimals + 1 - Digits.size(), '0');
    Digits.insert(Digits.size() - (std::size_t)Decimals, ".");
  }
  return (Negative ? "-" : "") + Digits;
}

} // namespace

// The plain units are what the text shows, for every value they are given
// for; the ordinary amounts get them and the values near a half unit, the
// largest and the words do not.
TEST(FormatFixed, PlainUnitsAreTheTextsDigits) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  static const struct {
    double Value;
    int Decimals;
    bool fPlain;
    std::uint64_t Units;
  } Cases[] = {
      {761.78,            2, true,  76178       },
      {-761.78,           2, true,  76178       },
      {3.875,             3, true,  3875        },
      {100000.125,        2, false, 0           },
      {0.125,             2, false, 0           },
      {2.5,               0, false, 0           },
      {-0.0,              2, true,  0           },
      {0.004,             2, true,  0           },
      {1e9,               2, true,  100000000000},
      {0x1p52 / 100,      2, false, 0           },
      {599.5505251527569, 2, true,  59955       },
      {6.0625,            3, false, 0           },
      {INF,               2, false, 0           },
      {std::nan(""),      3, false, 0           },
      {1e300,             2, false, 0           },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Value);
    std::uint64_t Units = 12345;
    ASSERT_EQ(FixedUnitsPlainly(Case.Value, Case.Decimals, &Units), Case.fPlain);
    if (Case.fPlain) {
      EXPECT_EQ(Units, Case.Units);
    }
  }
  // Amounts of every size at, near and between the half units, and random
  // bits of every exponent, at every count of decimals.
  std::mt19937_64 Random(5);
  std::vector<double> Values;
  for (int I = 0; I < 200000; ++I) {
    double Whole = (double)(Random() % 100000000000000ull >> (Random() % 48));
    double Half = (Whole + 0.5) / (double)(1 << (Random() % 12));
    double Near = std::nextafter(Half, Random() % 2 == 0 ? INF : -INF);
    std::uint64_t Bits = Random();
    double Any;
    std::memcpy(&Any, &Bits, sizeof Any);
    Values.insert(Values.end(), {Half, Near, -Near, Whole / 1000.0, Any});
  }
  for (double Value : Values) {
    for (int Decimals = 0; Decimals <= 3; ++Decimals) {
      std::uint64_t Units = 0;
      if (!FixedUnitsPlainly(Value, Decimals, &Units))
        continue;
      ASSERT_EQ(Fixed(Value, Decimals), UnitsText(Units, Decimals, std::signbit(Value)))
          << Value << " with " << Decimals;
    }
  }
}
