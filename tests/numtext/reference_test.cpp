// The formatter runs its digit loop on integers and stops once the text's
// digits are settled; this reference follows the extended-precision steps
// one by one, and the two must agree on every value, in each extended
// arithmetic the formatter can be built with.
#include "loan/extended.h"
#include "loan/numtext.h"
#include "loan/powten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

template <class Ext> std::string Reference(double Value, int Decimals) {
  std::string Text = std::signbit(Value) ? "-" : "";
  double X = std::fabs(Value);
  if (std::isinf(X))
    return Text + "infinity";
  if (std::isnan(X))
    return Text + "nan";
  int Digit[21] = {0};
  int Count = 1;
  int K = 0;
  if (X != 0) {
    int E;
    double M = std::frexp(X, &E) * 2;
    --E;
    Ext U = Widen<Ext>(E) * 0.3010299956639812 + 0.1760912590558 + (Widen<Ext>(M) - 1.5) * 0.289529654602168;
    if (U < 0.0)
      U = U - 1.0;
    int W = (int)Truncate(U);
    Ext S = Widen<Ext>(X);
    if (W < 0) {
      S = S * powten::SMALL<Ext>[(-W) % 64];
      S = S * powten::LARGE<Ext>[(-W) / 64];
    } else if (W > 0) {
      S = S / (powten::SMALL<Ext>[W % 64] * powten::LARGE<Ext>[W / 64]);
    }
    K = W;
    for (; S < 1.0; --K)
      S = S * 10.0;
    for (; S >= 10.0; ++K)
      S = S / 10.0;
    int Log2 = S >= 8.0 ? 3 : S >= 4.0 ? 2 : S >= 2.0 ? 1 : 0;
    Ext T = FromParts<Ext>(std::uint64_t(1) << 63, 2 * Log2 - 52);
    Digit[0] = (int)Truncate(S);
    Ext R = S - (double)Digit[0];
    while (Count < 21 && T < R && (1.0 - R) > T) {
      R = R * 10.0;
      Digit[Count] = (int)Truncate(R);
      R = R - (double)Digit[Count++];
      T = T * 10.0;
    }
    if (R >= 0.5) {
      int I = Count - 1;
      for (; I >= 0 && Digit[I] == 9; --I)
        Digit[I] = 0;
      if (I >= 0) {
        ++Digit[I];
      } else {
        Digit[0] = 1;
        Count = 1;
        ++K;
      }
    }
  }
  auto At = [&](int I) { return I >= 0 && I < Count ? Digit[I] : 0; };
  std::string Digits = K < 0 ? "0" : "";
  for (int I = 0; I <= K; ++I)
    Digits += (char)('0' + At(I));
  if (Decimals > 0)
    Digits += '.';
  for (int J = 1; J <= Decimals; ++J)
    Digits += (char)('0' + At(K + J));
  if (At(K + Decimals + 1) >= 5) {
    int I = (int)Digits.size() - 1;
    for (; I >= 0 && (Digits[I] == '9' || Digits[I] == '.'); --I)
      if (Digits[I] == '9')
        Digits[I] = '0';
    if (I >= 0)
      ++Digits[I];
    else
      Digits.insert(Digits.begin(), '1');
  }
  return Text + Digits;
}

// The shipped formatter and the one in each arithmetic against the
// reference in the same arithmetic.
void ExpectSameAsReference(double Value, int Decimals) {
  char Out[FIXED_TEXT_MAX];
  FormatFixed(Value, Decimals, Out);
  ASSERT_EQ(std::string(Out), Reference<Extended>(Value, Decimals)) << "value " << std::hexfloat << Value;
  FormatFixedWith<Ext80>(Value, Decimals, Out);
  ASSERT_EQ(std::string(Out), Reference<Ext80>(Value, Decimals)) << "value " << std::hexfloat << Value;
#ifdef KORVANE_HAS_X87
  FormatFixedWith<X87>(Value, Decimals, Out);
  ASSERT_EQ(std::string(Out), Reference<X87>(Value, Decimals)) << "value " << std::hexfloat << Value;
#endif
}

void ExpectSameAsReference(double Value) {
  for (int Decimals = 0; Decimals <= 3; ++Decimals)
    ExpectSameAsReference(Value, Decimals);
}

// The value and its neighbours up to Ulps units in the last place away.
void ExpectNeighboursSame(double Value, int Ulps, int Decimals) {
  double Below = Value, Above = Value;
  ExpectSameAsReference(Value, Decimals);
  for (int I = 0; I < Ulps; ++I) {
    Below = std::nextafter(Below, 0.0);
    Above = std::nextafter(Above, 1e300);
    ExpectSameAsReference(Below, Decimals);
    ExpectSameAsReference(Above, Decimals);
  }
}

// The estimate worked out at run time in each arithmetic; volatile keeps
// the compiler from folding it with its own.
int EstimateAtRunTime(int Exp2, std::uint64_t Fraction) {
  volatile double Mantissa = powten::MantissaOf(Fraction);
  volatile int Exp = Exp2;
  const int Ours = powten::ExponentEstimate<Ext80>(Exp, Mantissa);
#ifdef KORVANE_HAS_X87
  long double U = (long double)Exp * (long double)0.3010299956639812 + (long double)0.1760912590558 +
                  ((long double)Mantissa - (long double)1.5) * (long double)0.289529654602168;
  if (U < 0)
    U -= 1;
  EXPECT_EQ(Ours, (int)U) << Exp2 << " " << Fraction;
#endif
  return Ours;
}

// A table entry as significand and power of two: Significand * 2^Exp2.
template <class Ext> void ExpectEntry(Ext Entry, std::uint64_t Significand, int Exp2) {
  const ExtParts Parts = PartsOf(Entry);
  EXPECT_EQ(Parts.Significand, Significand);
  EXPECT_EQ(Parts.Exponent, Exp2 + 63);
}

template <class Ext> void ExpectTablesCorrectlyRounded() {
  for (int N = 1; N <= 27; ++N)
    EXPECT_TRUE(powten::SMALL<Ext>[N] == powten::SMALL<Ext>[N - 1] * 10.0) << N; // exact
  ExpectEntry(powten::SMALL<Ext>[28], 0x813f3978f8940984u, 30);
  ExpectEntry(powten::SMALL<Ext>[63], 0x9b934c3b330c8577u, 146);
  ExpectEntry(powten::LARGE<Ext>[1], 0xc2781f49ffcfa6d5u, 149);
  ExpectEntry(powten::LARGE<Ext>[5], 0x81842f29f2cce376u, 1000);
  ExpectEntry(powten::LARGE<Ext>[7], 0x957a4ae1ebf7f3d4u, 1425);
}

TEST(FormatFixedReference, PowerTablesAreCorrectlyRounded) {
  ExpectTablesCorrectlyRounded<Ext80>();
#ifdef KORVANE_HAS_X87
  ExpectTablesCorrectlyRounded<X87>();
  EXPECT_EQ(powten::SMALL<X87>[28].Value, 0x813f3978f8940984p30L);
  EXPECT_EQ(powten::SMALL<X87>[63].Value, 0x9b934c3b330c8577p146L);
  EXPECT_EQ(powten::LARGE<X87>[1].Value, 0xc2781f49ffcfa6d5p149L);
  EXPECT_EQ(powten::LARGE<X87>[5].Value, 0x81842f29f2cce376p1000L);
  EXPECT_EQ(powten::LARGE<X87>[7].Value, 0x957a4ae1ebf7f3d4p1425L);
  for (int N = 0; N < 64; ++N) {
    EXPECT_EQ(std::memcmp(&powten::SMALL<X87>[N].Value, &powten::SMALL<Ext80>[N], 10), 0) << N;
    EXPECT_EQ(std::memcmp(&powten::LARGE<X87>[N % 8].Value, &powten::LARGE<Ext80>[N % 8], 10), 0) << N;
  }
#endif
}

TEST(FormatFixedReference, AgreesOnEveryBinaryExponent) {
  std::mt19937_64 Random(20250101);
  for (int I = 0; I < 50000; ++I) {
    std::uint64_t Bits = Random();
    double Value;
    std::memcpy(&Value, &Bits, sizeof Value);
    ExpectSameAsReference(Value);
  }
}

TEST(FormatFixedReference, AgreesOnAmountsNearRoundingPoints) {
  std::mt19937_64 Random(42);
  for (int I = 0; I < 20000; ++I) {
    double Whole = (double)(Random() % 10000000);
    double Half = (Whole * 1000 + 5 + (double)(Random() % 10) * 10) / 10000; // x.xx5 and x.xxx5
    ExpectSameAsReference(Half);
    ExpectSameAsReference(std::nextafter(Half, 0.0));
    ExpectSameAsReference(std::nextafter(Half, 1e300));
    ExpectSameAsReference(-(double)(Random() % 100000000000) / 100);
    ExpectSameAsReference(std::ldexp((double)(Random() >> 11), (int)(Random() % 200) - 100));
  }
}

TEST(FormatFixedReference, AgreesOnRunsOfNines) {
  for (double Value : {0.9999999999999999, 9.999999999999998, 0.0099999999999999, 0.0995, 0.00095, 99999.9999999,
                       999999999999.995, 0.000999999, 1e-5, 0.0005, 0.00049999999999999})
    ExpectSameAsReference(Value);
  double Value = 1;
  for (int I = 0; I < 400; ++I, Value *= 10) {
    ExpectSameAsReference(Value);
    ExpectSameAsReference(std::nextafter(Value, 0.0));
    ExpectSameAsReference(1 / Value);
  }
}

// Values from one to 2^16 units in the last place either side of a half
// unit of the last decimal: nearby, the short form can land on the half and
// round up; further off, the formatter takes the plain rounding instead of
// the digit loop. Both sides of that distance give the loop's text.
TEST(FormatFixedReference, AgreesAwayFromHalfUnits) {
  static const double SCALE[] = {1, 10, 100, 1000};
  std::mt19937_64 Random(2026);
  for (int I = 0; I < 4000; ++I) {
    const int Decimals = I % 4;
    const std::uint64_t Limit = std::uint64_t(10) << (Random() % 48);
    const double Half = ((double)(Random() % Limit) + 0.5) / SCALE[Decimals];
    const double Ulp = std::nextafter(Half, 1e300) - Half;
    for (double Step = 1; Step <= 0x1p16; Step *= 2)
      for (double Units : {Step, Step + 1, Step * 1.5}) {
        ExpectSameAsReference(Half + Units * Ulp, Decimals);
        ExpectSameAsReference(Half - Units * Ulp, Decimals);
      }
  }
}

// The guess is monotonic in the fraction, so agreeing on both sides of each
// step and at both ends agrees on every fraction.
TEST(FormatFixedReference, EstimateTableMatchesExtendedArithmetic) {
  const std::uint64_t End = std::uint64_t(1) << 52;
  for (int Exp2 = powten::ESTIMATE_MIN; Exp2 < powten::ESTIMATE_END; ++Exp2) {
    SCOPED_TRACE(Exp2);
    const powten::EstimateStep &Step = powten::ESTIMATE[Exp2 - powten::ESTIMATE_MIN];
    EXPECT_EQ(EstimateAtRunTime(Exp2, 0), Step.Low);
    EXPECT_EQ(EstimateAtRunTime(Exp2, Step.Step - 1), Step.Low);
    if (Step.Step < End) {
      EXPECT_EQ(EstimateAtRunTime(Exp2, Step.Step), Step.Low + 1);
      EXPECT_EQ(EstimateAtRunTime(Exp2, End - 1), Step.Low + 1);
    }
  }
}

TEST(FormatFixedReference, AgreesWhereTheEstimateSteps) {
  for (int Exp2 = powten::ESTIMATE_MIN - 2; Exp2 < powten::ESTIMATE_END + 2; ++Exp2) {
    int Index = Exp2 < powten::ESTIMATE_MIN    ? 0
                : Exp2 >= powten::ESTIMATE_END ? powten::ESTIMATE_END - 1 - powten::ESTIMATE_MIN
                                               : Exp2 - powten::ESTIMATE_MIN;
    double Step = std::ldexp(powten::MantissaOf(powten::ESTIMATE[Index].Step % (std::uint64_t(1) << 52)), Exp2);
    for (int Decimals = 0; Decimals <= 3; ++Decimals) {
      ExpectNeighboursSame(Step, 3, Decimals);
      ExpectNeighboursSame(std::ldexp(1.0, Exp2), 3, Decimals);
    }
  }
}

TEST(FormatFixedReference, AgreesOnEveryPowerOfTen) {
  for (int Exp10 = -20; Exp10 <= 22; ++Exp10) {
    double Power = std::pow(10.0, Exp10);
    for (int Decimals = 0; Decimals <= 3; ++Decimals) {
      ExpectNeighboursSame(Power, 8, Decimals);
      ExpectNeighboursSame(Power / 2, 4, Decimals); // a half at the rounding digit
      ExpectNeighboursSame(Power * 9.995, 4, Decimals);
    }
  }
}

// Whole cents from 0.01 to 10^10, with a 4, 5 or 9 after them, and the values a few
// units in the last place either side, which land on either side of the tolerance.
TEST(FormatFixedReference, AgreesOnWholeCentsAndTheirNeighbours) {
  static const double NEXT_DIGIT[] = {4, 5, 9};
  std::mt19937_64 Random(7);
  std::uniform_real_distribution<double> Digits(0.0, 12.0);
  for (int I = 0; I < 60000; ++I) {
    double Cents = std::floor(std::pow(10.0, Digits(Random)));
    double Next = NEXT_DIGIT[I % 3];
    ExpectNeighboursSame(Cents / 100, 3, 2);
    ExpectNeighboursSame((Cents * 10 + Next) / 1000, 2, 2);
    ExpectNeighboursSame((Cents * 10 + Next) / 10000, 2, 3);
  }
}

TEST(FormatFixedReference, AgreesOnMonthlyInterest) {
  static const double AnnualRate[] = {0.125, 1.0, 2.99, 3.0, 4.5, 5.875, 6.0, 6.5, 7.25, 8.0, 12.0, 18.75, 99.9};
  std::mt19937_64 Random(11);
  std::uniform_real_distribution<double> Digits(0.0, 11.0);
  for (int I = 0; I < 150000; ++I) {
    double Balance = std::floor(std::pow(10.0, Digits(Random))) / 100;
    double Rate = AnnualRate[Random() % std::size(AnnualRate)] / 1200;
    ExpectSameAsReference(Balance * Rate, 2);
    ExpectSameAsReference(Balance * 0.005, 2);
    ExpectSameAsReference(Balance * Rate * 100, 3);
  }
}

// Each count of digits of the units at each number of decimals, at both
// ends of its range and between, both signs, and the neighbours of each:
// the digit writer takes its own layout for every count.
TEST(FormatFixedReference, AgreesOnEveryCountOfDigits) {
  static const double SCALE[] = {1, 10, 100, 1000};
  std::mt19937_64 Random(31);
  for (int Decimals = 0; Decimals <= 3; ++Decimals)
    for (int Count = 1; Count <= 16; ++Count) {
      const double Low = std::pow(10.0, Count - 1), High = std::pow(10.0, Count);
      for (double Units : {Low, Low + 1, High - 1, std::floor(Low + (High - Low) * 0.5)}) {
        ExpectNeighboursSame(Units / SCALE[Decimals], 2, Decimals);
        ExpectNeighboursSame(-Units / SCALE[Decimals], 2, Decimals);
      }
      for (int I = 0; I < 200; ++I) {
        const double Units = std::floor(Low + (High - Low) * std::ldexp((double)(Random() >> 11), -53));
        ExpectSameAsReference(Units / SCALE[Decimals], Decimals);
        ExpectSameAsReference((Units + 0.25) / SCALE[Decimals], Decimals);
        ExpectSameAsReference((Units + 0.75) / SCALE[Decimals], Decimals);
      }
    }
}

// Just below 2^52 units the plain rounding adds 2^52 to the scaled value
// and may reach 2^53; the half unit there rounds up to it and must be left
// to the loop.
TEST(FormatFixedReference, AgreesBelowTwoToThe52Units) {
  for (double Value : {0x1p52 - 0.5, 0x1p52 - 1.5, 0x1p52 - 1, 0x1p51 + 0.5, 0x1p52, 0x1p52 + 1})
    ExpectSameAsReference(Value, 0);
  static const double SCALE[] = {1, 10, 100, 1000};
  for (int Decimals = 0; Decimals <= 3; ++Decimals) {
    ExpectNeighboursSame(0x1p52 / SCALE[Decimals], 64, Decimals);
    ExpectNeighboursSame((0x1p52 - 0.5) / SCALE[Decimals], 64, Decimals);
  }
}

TEST(FormatFixedReference, AgreesOnRandomBitsOfCommonMagnitudes) {
  std::mt19937_64 Random(99);
  for (int I = 0; I < 300000; ++I) {
    int Exp2 = powten::ESTIMATE_MIN - 4 + (int)(Random() % (powten::ESTIMATE_END - powten::ESTIMATE_MIN + 8));
    double Value = std::ldexp(powten::MantissaOf(Random() >> 12), Exp2);
    ExpectSameAsReference(Value, 2);
    ExpectSameAsReference(-Value, (int)(Random() % 4));
  }
}

} // namespace
