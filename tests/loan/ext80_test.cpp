// Ext80 against the x87 unit, operation by operation: every result must
// have the same bits, not-a-numbers and signed zeros included. Operands come
// from doubles of every kind, from full 64-bit significands across the whole
// exponent range, and from pairs built to round on a tie.
#include "loan/ext80.h"
#include "loan/numtext.h"
#include "loan/powten.h"
#include "loan/x87.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Results the x87 unit gives, pinned so that CPUs without one check them
// too: ties to even, the rounding of 0.86 * 100 below 86, overflow,
// gradual underflow and the negative default not-a-number.
TEST(Ext80, KnownResultsHaveTheX87Bits) {
  const Ext80 One = Widen<Ext80>(1.0), Three = Widen<Ext80>(3.0);
  const Ext80 Tiny = FromParts<Ext80>(std::uint64_t(1) << 63, -16000);
  const Ext80 Zero = Widen<Ext80>(0.0), Inf = Widen<Ext80>(std::numeric_limits<double>::infinity());
  const struct {
    const char *Name;
    Ext80 Result;
    std::uint64_t Significand;
    std::uint16_t SignExp;
  } Rows[] = {
      {"1 + 2^-64, a tie, to even", One + 0x1p-64,                               0x8000000000000000u, 0x3fff                                           },
      {"1 + 3 * 2^-65",             One + 0x1.8p-64,                             0x8000000000000001u, 0x3fff                                           },
      {"1 / 3",                     One / Three,                                 0xaaaaaaaaaaaaaaabu, 0x3ffd                                           },
      {"0.86 * 100",                Widen<Ext80>(0.86) * 100.0,                  0xabffffffffffff40u, 0x4005                                           },
      {"1e300 * 1e300",             Widen<Ext80>(1e300) * 1e300,                 0x8eb39714297eff60u, 0x47c8                                           },
      {"1e-300 * 1e-300",           Widen<Ext80>(1e-300) * 1e-300,               0xe5a04aa62b5541d7u, 0x3835                                           },
      {"5e-324 / 3",                Widen<Ext80>(5e-324) / Three,                0xaaaaaaaaaaaaaaabu, 0x3bcb                                           },
      {"largest double * 10",       Widen<Ext80>(1.7976931348623157e308) * 10.0, 0x9ffffffffffffb00u, 0x4402                                           },
      {"2^16383 * 2, overflow",     FromParts<Ext80>(std::uint64_t(1) << 63,     16383) * 2.0,        0x8000000000000000u,                               0x7fff},
      {"2^-16000 * 1.5 * 2^-440",                           Tiny * 0x1.8p-440,                                              0x0000000000000030u,                      0x0000      },
      {"2^-16445 / 3, underflow",                           Tiny * 0x1p-445 / Three,                                              0x0000000000000000u,                0x0000},
      {"infinity - infinity",                           Inf - Inf,                                                  0xc000000000000000u,                                  0xffff                    },
      {"0 * infinity",                           Zero * Inf,                                                         0xc000000000000000u,                                        0xffff},
      {"0 / 0",                           Zero / Zero,                                                                0xc000000000000000u,                                              0xffff                   },
  };
  for (const auto &Row : Rows) {
    SCOPED_TRACE(Row.Name);
    EXPECT_EQ(Row.Result.Significand, Row.Significand);
    EXPECT_EQ(Row.Result.SignExp, Row.SignExp);
  }
  // Rounded twice, first to 64 bits and then to 53: 1 + 2^-53 + 2^-70
  // loses its last bit to the first rounding and then ties down to 1.
  EXPECT_EQ(ToDouble(One + 0x1p-53 + 0x1p-70), 1.0);
  EXPECT_EQ(ToDouble(Widen<Ext80>(0.86) * 100.0), 86.0);
  EXPECT_EQ(Truncate(Widen<Ext80>(0.86) * 100.0), 85);
  EXPECT_TRUE(std::signbit(ToDouble(Inf - Inf)));
}

} // namespace

#ifdef KORVANE_HAS_X87

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// The 80 bits of an x87 value as Ext80 holds them.
Ext80 BitsOf(long double Value) {
  Ext80 Bits;
  std::memcpy(&Bits.Significand, &Value, sizeof Bits.Significand);
  std::memcpy(&Bits.SignExp, reinterpret_cast<const char *>(&Value) + 8, sizeof Bits.SignExp);
  return Bits;
}

long double X87Of(Ext80 Bits) {
  long double Value = 0;
  std::memcpy(&Value, &Bits.Significand, sizeof Bits.Significand);
  std::memcpy(reinterpret_cast<char *>(&Value) + 8, &Bits.SignExp, sizeof Bits.SignExp);
  return Value;
}

std::string Show(Ext80 X) {
  char Text[40];
  std::snprintf(Text, sizeof Text, "%04x:%016llx", X.SignExp, (unsigned long long)X.Significand);
  return Text;
}

bool Same(Ext80 A, Ext80 B) {
  return A.SignExp == B.SignExp && A.Significand == B.Significand;
}

// One operand pair through every operation of both types. The x87 side
// sits behind volatile so that the compiler cannot fold it.
void ExpectSameOps(Ext80 A, Ext80 B) {
  volatile long double VA = X87Of(A), VB = X87Of(B);
  const long double XA = VA, XB = VB;
  struct {
    const char *Name;
    Ext80 Ours;
    long double X87;
  } const Ops[] = {
      {"+", A + B, XA + XB},
      {"-", A - B, XA - XB},
      {"*", A * B, XA * XB},
      {"/", A / B, XA / XB},
  };
  for (const auto &Op : Ops)
    ASSERT_TRUE(Same(Op.Ours, BitsOf(Op.X87)))
        << Show(A) << " " << Op.Name << " " << Show(B) << ": " << Show(Op.Ours) << " x87 " << Show(BitsOf(Op.X87));
  ASSERT_EQ(A == B, XA == XB) << Show(A) << " == " << Show(B);
  ASSERT_EQ(A < B, XA < XB) << Show(A) << " < " << Show(B);
  ASSERT_EQ(A > B, XA > XB) << Show(A) << " > " << Show(B);
  ASSERT_EQ(A <= B, XA <= XB) << Show(A) << " <= " << Show(B);
  ASSERT_EQ(A >= B, XA >= XB) << Show(A) << " >= " << Show(B);
}

// Rounding to double and truncation of one value.
void ExpectSameNarrowing(Ext80 A) {
  volatile long double VA = X87Of(A);
  const long double XA = VA;
  const double Ours = ToDouble(A), Theirs = (double)XA;
  ASSERT_EQ(std::memcmp(&Ours, &Theirs, sizeof Ours), 0)
      << Show(A) << " to double: " << std::hexfloat << Ours << " x87 " << Theirs;
  const bool InRange = XA > -0x1p63L && XA < 0x1p63L;
  const std::int64_t Expected = InRange ? (std::int64_t)XA : std::numeric_limits<std::int64_t>::min();
  ASSERT_EQ(Truncate(A), Expected) << Show(A) << " truncated";
  ASSERT_EQ(Truncate(X87{XA}), Expected) << Show(A) << " truncated on x87";
  if (!std::isnan(XA) && !std::isinf(XA) && XA != 0) {
    const ExtParts Ours = PartsOf(A), Theirs = PartsOf(X87{XA});
    ASSERT_EQ(Ours.Significand, Theirs.Significand) << Show(A);
    ASSERT_EQ(Ours.Exponent, Theirs.Exponent) << Show(A);
    int Exp2 = 0;
    const long double Fraction = std::frexp(XA, &Exp2);
    ASSERT_EQ(Ours.Exponent, Exp2 - 1) << Show(A);
    ASSERT_EQ(std::ldexp((long double)Ours.Significand, -64), std::fabs(Fraction)) << Show(A);
  }
}

Ext80 Wide(double Value) {
  const Ext80 Ours = Widen<Ext80>(Value);
  volatile double V = Value;
  const long double Theirs = V;
  EXPECT_TRUE(Same(Ours, BitsOf(Theirs))) << std::hexfloat << Value;
  return Ours;
}

double RandomDouble(std::mt19937_64 &Random) {
  double Value;
  const std::uint64_t Bits = Random();
  std::memcpy(&Value, &Bits, sizeof Value);
  return Value;
}

// A 64-bit significand at any exponent of the format, biased 1 to 0x7ffe.
Ext80 RandomExtended(std::mt19937_64 &Random, int Low, int High) {
  std::uniform_int_distribution<int> Exponent(Low, High);
  Ext80 X = FromParts<Ext80>(Random() | (std::uint64_t(1) << 63), Exponent(Random));
  X.SignExp |= (Random() & 1) != 0 ? 0x8000 : 0;
  return X;
}

const double SPECIAL[] = {
    0.0,
    -0.0,
    INF,
    -INF,
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::signaling_NaN(),
    std::numeric_limits<double>::denorm_min(),
    -0x1.8p-1070,
    0x1.fffffffffffffp-1023,
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    1.0,
    -1.0,
    0.5,
    3.0,
    10.0,
    0.1,
    1e-8,
    1e300,
    1e-300,
    0x1p-64,
    0x1p63,
    -0x1p63,
    0x1.fffffffffffffp62,
    9.223372036854775e18,
    0.86,
    0.9299999999999999,
    0.04666666666666667,
};

TEST(Ext80Differential, SpecialOperandsGiveTheSameBits) {
  std::vector<Ext80> Operands;
  for (double Value : SPECIAL)
    Operands.push_back(Wide(Value));
  // Not-a-numbers with payloads and signs that differ, and the largest and
  // smallest values of the format itself.
  Operands.push_back(Wide(std::bit_cast<double>(0x7ff0000000000123ull)));
  Operands.push_back(Wide(std::bit_cast<double>(0xfff8000000000123ull)));
  Operands.push_back(Wide(std::bit_cast<double>(0x7ff8000000000456ull)));
  Operands.push_back(ext80::DEFAULT_NAN);
  Operands.push_back(FromParts<Ext80>(~std::uint64_t(0), 16383));
  Operands.push_back(FromParts<Ext80>(std::uint64_t(1) << 63, -16382));
  Operands.push_back(FromParts<Ext80>(0xc000000000000001u, -16382));
  for (Ext80 A : Operands) {
    ExpectSameNarrowing(A);
    for (Ext80 B : Operands)
      ExpectSameOps(A, B);
  }
}

TEST(Ext80Differential, WideningGivesTheSameBits) {
  std::mt19937_64 Random(5);
  for (int I = 0; I < 200000; ++I) {
    Wide(RandomDouble(Random));
    const std::int64_t Integer = (std::int64_t)(Random() >> (Random() % 64));
    const std::int64_t Signed = (Random() & 1) != 0 ? -Integer : Integer;
    volatile std::int64_t V = Signed;
    ASSERT_TRUE(Same(WidenInteger<Ext80>(Signed), BitsOf((long double)V))) << Signed;
    // Up to 128 bits, as the parser's twenty digits need 67.
    const wide::U128 Long = wide::ShiftRight({Random(), Random()}, (int)(Random() % 128));
#ifdef __SIZEOF_INT128__ // a 32-bit x87 CPU has no 128-bit integers
    volatile unsigned __int128 L = (unsigned __int128)Long.High << 64 | Long.Low;
    ASSERT_TRUE(Same(WidenWide<Ext80>(Long), BitsOf((long double)L))) << Long.High << ":" << Long.Low;
#endif
    ASSERT_TRUE(Same(WidenWide<Ext80>(Long), BitsOf(WidenWide<X87>(Long).Value))) << Long.High << ":" << Long.Low;
  }
  ASSERT_TRUE(Same(WidenInteger<Ext80>(std::numeric_limits<std::int64_t>::min()), BitsOf(-0x1p63L)));
}

TEST(Ext80Differential, RandomDoublesGiveTheSameBits) {
  std::mt19937_64 Random(1);
  for (int I = 0; I < 400000; ++I) {
    const Ext80 A = Wide(RandomDouble(Random)), B = Wide(RandomDouble(Random));
    ExpectSameOps(A, B);
    ExpectSameNarrowing(A * B);
    ExpectSameNarrowing(A / B);
    ExpectSameNarrowing(A + B);
  }
}

// Full 64-bit significands, near the top and bottom of the range too:
// overflow to infinity and gradual underflow below 2^-16382.
TEST(Ext80Differential, FullSignificandsAcrossTheRangeGiveTheSameBits) {
  std::mt19937_64 Random(2);
  const int Ranges[][2] = {
      {-40,    40    },
      {-16382, 16383 },
      {8000,   8200  },
      {-8300,  -8100 },
      {16300,  16383 },
      {-16382, -16300}
  };
  for (int I = 0; I < 600000; ++I) {
    const int *Range = Ranges[I % std::size(Ranges)];
    const Ext80 A = RandomExtended(Random, Range[0], Range[1]);
    const Ext80 B = RandomExtended(Random, Range[0], Range[1]);
    ExpectSameOps(A, B);
    ExpectSameNarrowing(A);
    ExpectSameNarrowing(A * B);
    ExpectSameNarrowing(A / B);
  }
}

// Values that round to double across the subnormal range and at its edge.
TEST(Ext80Differential, NarrowingNearTheDoubleLimitsGivesTheSameBits) {
  std::mt19937_64 Random(3);
  const int Ranges[][2] = {
      {-1140, -1020},
      {1000,  1030 },
      {-64,   70   }
  };
  for (int I = 0; I < 300000; ++I) {
    const int *Range = Ranges[I % std::size(Ranges)];
    const Ext80 A = RandomExtended(Random, Range[0], Range[1]);
    ExpectSameNarrowing(A);
    // A tie at 53 bits, and one unit either side of it.
    Ext80 Tie = A;
    Tie.Significand = (Tie.Significand & ~std::uint64_t(0x7ff)) | 0x400;
    ExpectSameNarrowing(Tie);
    ++Tie.Significand;
    ExpectSameNarrowing(Tie);
    Tie.Significand -= 2;
    ExpectSameNarrowing(Tie);
  }
}

// Sums whose exact value lies at, just above or just below half a unit of
// the 64th bit, and products of significands with short tails.
TEST(Ext80Differential, NearHalfwayResultsGiveTheSameBits) {
  std::mt19937_64 Random(4);
  for (int I = 0; I < 400000; ++I) {
    const Ext80 A = RandomExtended(Random, -10, 10);
    const int Gap = 60 + (int)(Random() % 12);
    Ext80 B = FromParts<Ext80>((std::uint64_t(1) << 63) | (Random() & 3) << (Random() % 62), PartsOf(A).Exponent - Gap);
    B.SignExp |= (Random() & 1) != 0 ? 0x8000 : 0;
    ExpectSameOps(A, B);
    const Ext80 C = Wide((double)(Random() >> 11) * 0x1p-20), D = Wide((double)((Random() >> 40) | 1));
    ExpectSameOps(C, D);
    ExpectSameOps(A, D);
    ExpectSameOps(A / D, D);
  }
}

// Division by a power of ten through its reciprocal, as the number texts
// divide, against the x87 unit's division by the same power.
TEST(Ext80Differential, DivisionByPowersOfTenGivesTheSameBits) {
  std::mt19937_64 Random(6);
  for (int I = 0; I < 200000; ++I) {
    const int N = (int)(Random() % 70);
    const Ext80 S = I % 2 == 0 ? Wide(RandomDouble(Random)) : RandomExtended(Random, -16382, 16383);
    volatile long double VS = X87Of(S);
    const long double Theirs = VS / powten::Pow10<X87>(N).Value;
    const Ext80 Ours = powten::DivideByPow10(S, N);
    ASSERT_TRUE(Same(Ours, BitsOf(Theirs))) << Show(S) << " / 10^" << N << ": " << Show(Ours);
    ASSERT_TRUE(Same(Ours, S / powten::Pow10<Ext80>(N))) << Show(S) << " / 10^" << N;
  }
}

// The division through a reciprocal gives the quotient and remainder of
// the plain division, for every divisor with its top bit set.
TEST(Ext80Differential, ReciprocalDivisionMatchesDivision) {
  std::mt19937_64 Random(7);
  for (int I = 0; I < 300000; ++I) {
    const std::uint64_t D = Random() | std::uint64_t(1) << 63;
    const wide::U128 N = {Random() % D, Random()};
    std::uint64_t Remainder = 0, Expected = 0;
    const std::uint64_t Quotient = wide::DivideBy(N, D, wide::Reciprocal(D), Remainder);
    ASSERT_EQ(Quotient, wide::Divide(N, D, Expected)) << N.High << ":" << N.Low << " / " << D;
    ASSERT_EQ(Remainder, Expected) << N.High << ":" << N.Low << " / " << D;
#ifdef __SIZEOF_INT128__
    volatile unsigned __int128 Value = (unsigned __int128)N.High << 64 | N.Low;
    ASSERT_EQ(Quotient, (std::uint64_t)(Value / D));
    ASSERT_EQ(Remainder, (std::uint64_t)(Value % D));
#endif
  }
}

// A typed number's digits over its power of ten, as the parser divides
// them: integers of up to 19 digits over 10^0 to 10^63, straight and as the
// parser reads their text, against the x87 unit's quotient rounded to
// double. Among them must be quotients whose first rounding, to 64 bits,
// lands them on a midpoint between two doubles, where the double division
// alone would give the other neighbour.
TEST(Ext80Differential, IntegersOverPowersOfTenGiveTheSameDouble) {
  std::mt19937_64 Random(8);
  int TwiceRounded = 0;
  for (int I = 0; I < 1000000; ++I) {
    const int N = I % 4 == 0 ? (int)(Random() % 64) : (int)(Random() % 23);
    std::uint64_t Integer = Random() >> (Random() % 64);
    if (I % 2 == 0)
      Integer >>= 11;
    if (Integer == 0 || Integer >= 10000000000000000000u)
      continue;
    volatile long double Digits = (long double)Integer;
    const double Theirs = (double)(Digits / powten::Pow10<X87>(N).Value);
    const double Ours = powten::IntegerOverPow10<Ext80>(Integer, N);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(Ours), std::bit_cast<std::uint64_t>(Theirs)) << Integer << " / 10^" << N;
    if (Integer < std::uint64_t(1) << 53 && N <= 22) {
      volatile double Once = (double)Integer;
      TwiceRounded += Once / powten::PowerOfTen<double>(N) != Theirs ? 1 : 0;
    }
    std::string Text = std::to_string(Integer);
    if ((int)Text.size() <= N)
      Text.insert(0, (std::size_t)(N + 1) - Text.size(), '0');
    Text.insert(Text.size() - (std::size_t)N, ".");
    const double Parsed = ParseDoubleWith<Ext80>(Text.c_str(), nullptr);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(Parsed), std::bit_cast<std::uint64_t>(Theirs)) << Text;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(ParseDoubleWith<X87>(Text.c_str(), nullptr)),
              std::bit_cast<std::uint64_t>(Theirs))
        << Text;
  }
  EXPECT_GT(TwiceRounded, 10);
}

} // namespace

#endif
