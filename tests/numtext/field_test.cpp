#include "loan/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(FormatFixedField, ContractExample) {
  static const struct {
    double Value;
    std::size_t Size;
    const char *Text;
  } Examples[] = {
      {1e30,  32, "overflow"},
      {-1e10, 9,  "overflow"},
      {1e10,  8,  ""        },
  };
  for (const auto &Example : Examples) {
    SCOPED_TRACE(Example.Value);
    char Out[32];
    EXPECT_EQ(FormatFixedField(Example.Value, 2, Out, Example.Size), std::strlen(Example.Text));
    EXPECT_STREQ(Out, Example.Text);
  }
}

struct FieldCase {
  double Value;
  std::size_t Size;
  const char *Text;
};

TEST(FormatFixedField, WritesWholeTextOrOverflowWithinSize) {
  static const FieldCase Cases[] = {
      {1e10,  15, "10000000000.00" }, // exactly the needed size
      {1e10,  14, "overflow"       }, // one byte less
      {-1e10, 16, "-10000000000.00"},
      {-1e10, 15, "-overflow"      },
      {-1e10, 10, "-overflow"      },
      {-1e10, 9,  "overflow"       }, // the sign no longer fits
      {1e10,  8,  ""               }, // not even the word fits
      {1e10,  1,  ""               },
      {-0.0,  6,  "-0.00"          },
      {-0.0,  5,  "overflow"       },
  };
  for (const FieldCase &Case : Cases) {
    SCOPED_TRACE(std::string(Case.Text) + " in " + std::to_string(Case.Size));
    char Out[40];
    std::memset(Out, 'x', sizeof Out);
    std::size_t Length = FormatFixedField(Case.Value, 2, Out, Case.Size);
    if (std::strlen(Case.Text) < Case.Size) {
      EXPECT_STREQ(Out, Case.Text);
      EXPECT_EQ(Length, std::strlen(Case.Text));
    } else {
      EXPECT_EQ(Length, 0u);
      EXPECT_EQ(Out[0], '\0');
    }
    EXPECT_EQ(Out[Case.Size], 'x') << "wrote past the field";
  }
}

// Values on both sides of every power of ten that a field's bound can fall
// on, and the ones whose rounding carries into one more integer digit.
std::vector<double> ValuesNearFitBounds() {
  std::vector<double> Values = {0.0, 0.004, 0.005, 0.5, 0.9995, 0.99999};
  double Power = 1;
  for (int Exp = 0; Exp <= 32; ++Exp, Power *= 10) {
    for (double Value : {Power, Power * 0.9995, Power * 0.99995, Power * 0.999999999, Power * 1.0000001}) {
      Values.push_back(Value);
      Values.push_back(std::nextafter(Value, 0.0));
      Values.push_back(std::nextafter(Value, INFINITY));
    }
    Values.push_back(Power - 0.005);
    Values.push_back(Power - 0.0005);
  }
  return Values;
}

TEST(FormatFixedField, MatchesFormatFixedNearTheFitBound) {
  for (double Magnitude : ValuesNearFitBounds()) {
    for (double Value : {Magnitude, -Magnitude}) {
      for (int Decimals = 0; Decimals <= 3; ++Decimals) {
        char Whole[FIXED_TEXT_MAX];
        std::size_t WholeLength = FormatFixed(Value, Decimals, Whole);
        for (std::size_t Size = 1; Size <= 40; ++Size) {
          SCOPED_TRACE(std::string(Whole) + " in " + std::to_string(Size));
          char Out[48];
          std::memset(Out, 'x', sizeof Out);
          std::size_t Length = FormatFixedField(Value, Decimals, Out, Size);
          if (WholeLength < Size) {
            EXPECT_STREQ(Out, Whole);
          } else {
            EXPECT_TRUE(std::strcmp(Out, "overflow") == 0 || std::strcmp(Out, "-overflow") == 0 || Out[0] == '\0');
          }
          EXPECT_EQ(Length, std::strlen(Out));
          EXPECT_LT(Length, Size);
          for (std::size_t I = Size; I < sizeof Out; ++I)
            ASSERT_EQ(Out[I], 'x') << "wrote past the field";
        }
      }
    }
  }
}

TEST(FormatFixedField, ZeroSizeWritesNothing) {
  char Out[1] = {'x'};
  EXPECT_EQ(FormatFixedField(1.0, 2, Out, 0), 0u);
  EXPECT_EQ(Out[0], 'x');
}

} // namespace
