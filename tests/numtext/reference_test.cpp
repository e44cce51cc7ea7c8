// The formatter runs its digit loop on integers and stops once the text's
// digits are settled; this reference follows the extended-precision steps
// one by one, and the two must agree on every value.
#include "loan/numtext.h"
#include "loan/powten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

std::string Reference(double Value, int Decimals) {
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
    long double U = (long double)E * (long double)0.3010299956639812 + (long double)0.1760912590558 +
                    ((long double)M - (long double)1.5) * (long double)0.289529654602168;
    if (U < 0)
      U -= 1;
    int W = (int)U;
    long double S = X;
    if (W < 0) {
      S = S * powten::SMALL[(-W) % 64];
      S = S * powten::LARGE[(-W) / 64];
    } else if (W > 0) {
      S = S / (powten::SMALL[W % 64] * powten::LARGE[W / 64]);
    }
    K = W;
    for (; S < 1; --K)
      S *= 10;
    for (; S >= 10; ++K)
      S /= 10;
    int Log2 = S >= 8 ? 3 : S >= 4 ? 2 : S >= 2 ? 1 : 0;
    long double T = std::ldexp((long double)1, 2 * Log2 - 52);
    Digit[0] = (int)S;
    long double R = S - Digit[0];
    while (Count < 21 && T < R && (long double)(1 - R) > T) {
      R = R * 10;
      Digit[Count] = (int)R;
      R = R - Digit[Count++];
      T = T * 10;
    }
    if (R >= (long double)0.5) {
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
  std::string Digits;
  for (int I = 0; I <= K; ++I)
    Digits += (char)('0' + At(I));
  if (K < 0)
    Digits = "0";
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

void ExpectSameAsReference(double Value) {
  for (int Decimals = 0; Decimals <= 3; ++Decimals) {
    char Out[FIXED_TEXT_MAX];
    FormatFixed(Value, Decimals, Out);
    ASSERT_EQ(std::string(Out), Reference(Value, Decimals)) << "value " << std::hexfloat << Value;
  }
}

TEST(FormatFixedReference, PowerTablesAreCorrectlyRounded) {
  for (int N = 1; N <= 27; ++N)
    EXPECT_EQ(powten::SMALL[N], powten::SMALL[N - 1] * 10) << N; // exact
  EXPECT_EQ(powten::SMALL[28], 0x813f3978f8940984p30L);
  EXPECT_EQ(powten::SMALL[63], 0x9b934c3b330c8577p146L);
  EXPECT_EQ(powten::LARGE[1], 0xc2781f49ffcfa6d5p149L);
  EXPECT_EQ(powten::LARGE[5], 0x81842f29f2cce376p1000L);
  EXPECT_EQ(powten::LARGE[7], 0x957a4ae1ebf7f3d4p1425L);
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

} // namespace
