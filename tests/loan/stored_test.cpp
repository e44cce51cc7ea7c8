#include "loan/stored.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

struct Operation {
  const char *Name;
  double (*Stored)(double, double);
  double (*Steps)(double, double); // Ext80's own steps, every time
  double (*Plain)(double, double);
};

const Operation OPERATIONS[] = {
    {"+", StoredSum<Ext80>,        [](double A, double B) { return ToDouble(Widen<Ext80>(A) + B); },
     [](double A, double B) { return A + B; }},
    {"-", StoredDifference<Ext80>, [](double A, double B) { return ToDouble(Widen<Ext80>(A) - B); },
     [](double A, double B) { return A - B; }},
    {"*", StoredProduct<Ext80>,    [](double A, double B) { return ToDouble(Widen<Ext80>(A) * B); },
     [](double A, double B) { return A * B; }},
};

bool SameBits(double A, double B) {
  return std::memcmp(&A, &B, sizeof A) == 0;
}

// Random significands at exponents close together and far apart, of both
// signs; B near A's magnitude or a product's factor near 1 makes the sums
// and products whose two roundings differ.
double RandomDouble(std::mt19937_64 &Random, int Exponent) {
  const double Significand = 1.0 + (double)(Random() >> 12) * 0x1p-52;
  return std::ldexp((Random() & 1) != 0 ? -Significand : Significand, Exponent);
}

// The plain double operation wherever it is taken must be what Ext80's
// steps give; the pairs must include enough whose single rounding is wrong.
TEST(StoredOperations, EqualExt80sOwnSteps) {
  std::mt19937_64 Random(20261225);
  for (const Operation &Op : OPERATIONS) {
    int Differ = 0;
    for (int I = 0; I < 1000000; ++I) {
      const int Exponent = (int)(Random() % 200) - 100;
      const double A = RandomDouble(Random, Exponent);
      const double B =
          RandomDouble(Random, Op.Name[0] == '*' ? (int)(Random() % 3) - 1 : Exponent - (int)(Random() % 70));
      const double Want = Op.Steps(A, B);
      Differ += SameBits(Op.Plain(A, B), Want) ? 0 : 1;
      ASSERT_TRUE(SameBits(Op.Stored(A, B), Want)) << std::hexfloat << A << " " << Op.Name << " " << B;
    }
    EXPECT_GT(Differ, 10) << Op.Name;
  }
}

TEST(StoredOperations, EqualExt80sOwnStepsAtTheEdges) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();
  const double Edges[] = {
      0.0,        -0.0,    1.0,       -1.0,     0x1p-53,   0x1p-53 + 0x1p-80,      0x1p-960, 0x1.8p-961, 0x1p1000,
      0x1.fp1000, 0x1p995, 0x1.1p996, 4.9e-324, -2.2e-308, 1.7976931348623157e308, INF,      -INF,       NAN_,
      -NAN_};
  for (const Operation &Op : OPERATIONS)
    for (double A : Edges)
      for (double B : Edges)
        EXPECT_TRUE(SameBits(Op.Stored(A, B), Op.Steps(A, B))) << std::hexfloat << A << " " << Op.Name << " " << B;
}

} // namespace
