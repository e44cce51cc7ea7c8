// The digit writer under the number texts against one division per digit,
// with the decimal point in every place, at the values where a fixed-point
// shortcut would slip: the largest of each count of digits (their error is
// the largest), runs of nines and of zeros, every power of ten and of two.
// Each text is written into a block of exactly its size with a mark after
// it, so that a byte too many shows.
#include "loan/digits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// V in at least Width digits, one division per digit.
std::string Plain(std::uint64_t V, std::size_t Width) {
  std::string Text;
  do {
    Text.insert(Text.begin(), (char)('0' + V % 10));
    V /= 10;
  } while (V != 0);
  if (Text.size() < Width)
    Text.insert(0, Width - Text.size(), '0');
  return Text;
}

std::uint64_t Power(int N) {
  return digits::POW10[(std::size_t)N];
}

// Values below 10^N: every one when there are few, else the largest, the
// smallest, those that end in a run of nines or of zeros, and random ones.
std::vector<std::uint32_t> HardValues(int N) {
  const std::uint64_t Limit = Power(N);
  std::vector<std::uint32_t> Values;
  if (Limit <= 100000) {
    for (std::uint64_t V = 0; V < Limit; ++V)
      Values.push_back((std::uint32_t)V);
    return Values;
  }
  for (std::uint64_t K = 0; K < 20000; ++K) {
    Values.push_back((std::uint32_t)(Limit - 1 - K));
    Values.push_back((std::uint32_t)K);
  }
  std::mt19937_64 Random((std::uint64_t)N);
  for (int J = 1; J < N; ++J)
    for (int I = 0; I < 2000; ++I) {
      const std::uint64_t High = Random() % (Limit / Power(J));
      Values.push_back((std::uint32_t)(High * Power(J) + Power(J) - 1));
      Values.push_back((std::uint32_t)(High * Power(J)));
    }
  for (int I = 0; I < 20000; ++I)
    Values.push_back((std::uint32_t)(Random() % Limit));
  return Values;
}

// PutExactly<N, Point> against the plain digits with the point put in,
// the byte after the text marked.
template <int N, int Point> void ExpectExactlyAt(const std::vector<std::uint32_t> &Values) {
  SCOPED_TRACE(testing::Message() << N << " digits, point before " << Point);
  const std::size_t Length = Point < N ? N + 1 : N;
  char Out[N + 2];
  for (std::uint32_t V : Values) {
    std::string Expected = Plain(V, N);
    if (Point < N)
      Expected.insert((std::size_t)Point, 1, '.');
    Out[Length] = '#';
    ASSERT_EQ((digits::PutExactly<N, Point>(V, Out)), Length) << V;
    ASSERT_EQ(std::string(Out, Length), Expected) << V;
    ASSERT_EQ(Out[Length], '#') << V;
  }
}

// Every place of the point, and none.
template <int N> void ExpectExactly() {
  const std::vector<std::uint32_t> Values = HardValues(N);
  [&]<int... Point>(std::integer_sequence<int, Point...>) {
    (ExpectExactlyAt<N, Point + 1>(Values), ...);
  }
  (std::make_integer_sequence<int, N>{});
}

// PutPointed<Decimals> against the plain digits, padded to one more than
// Decimals, with the point put in.
template <int Decimals> void ExpectPointed() {
  SCOPED_TRACE(Decimals);
  std::vector<std::uint32_t> Values;
  for (int N = 1; N <= 9; ++N)
    for (std::uint32_t V : HardValues(N))
      Values.push_back(V);
  for (std::uint32_t V : Values) {
    std::string Expected = Plain(V, Decimals + 1);
    if (Decimals > 0)
      Expected.insert(Expected.size() - Decimals, 1, '.');
    std::unique_ptr<char[]> Out(new char[Expected.size() + 1]);
    Out[Expected.size()] = '#';
    ASSERT_EQ(digits::PutPointed<Decimals>(V, Out.get()), Expected.size()) << V;
    ASSERT_EQ(std::string(Out.get(), Expected.size()), Expected);
    ASSERT_EQ(Out[Expected.size()], '#') << V;
  }
}

TEST(Digits, ContractExamples) {
  char Out[24] = {};
  EXPECT_EQ(digits::PutExactly<4>(2025, Out), 4u);
  EXPECT_EQ(std::string(Out, 4), "2025");
  EXPECT_EQ(digits::PutExactly<4>(999, Out), 4u);
  EXPECT_EQ(std::string(Out, 4), "0999");
  EXPECT_EQ((digits::PutExactly<5, 3>(12345, Out)), 6u);
  EXPECT_EQ(std::string(Out, 6), "123.45");
  EXPECT_EQ(digits::PutPointed<2>(46416298, Out), 9u);
  EXPECT_EQ(std::string(Out, 9), "464162.98");
  EXPECT_EQ(digits::PutPointed<2>(5, Out), 4u);
  EXPECT_EQ(std::string(Out, 4), "0.05");
  EXPECT_EQ(digits::PutPointed<0>(360, Out), 3u);
  EXPECT_EQ(std::string(Out, 3), "360");
  EXPECT_EQ(digits::DigitCount(0), 1u);
  EXPECT_EQ(digits::DigitCount(9), 1u);
  EXPECT_EQ(digits::DigitCount(10), 2u);
  EXPECT_EQ(digits::DigitCount(18446744073709551615u), 20u);
  EXPECT_EQ(digits::PutDigits(0, Out), 1u);
  EXPECT_EQ(std::string(Out, 1), "0");
  EXPECT_EQ(digits::PutDigits(1234567890, Out), 10u);
  EXPECT_EQ(std::string(Out, 10), "1234567890");
}

TEST(Digits, FixedPointDigitsAreExact) {
  ExpectExactly<1>();
  ExpectExactly<2>();
  ExpectExactly<3>();
  ExpectExactly<4>();
  ExpectExactly<5>();
  ExpectExactly<6>();
  ExpectExactly<7>();
  ExpectExactly<8>();
  ExpectExactly<9>();
}

TEST(Digits, PointsGoBeforeTheDecimals) {
  ExpectPointed<0>();
  ExpectPointed<1>();
  ExpectPointed<2>();
  ExpectPointed<3>();
}

TEST(Digits, CountsDigitsAtEveryBoundary) {
  std::vector<std::uint64_t> Values = {0, 1, ~std::uint64_t(0)};
  for (int N = 1; N < 20; ++N) {
    Values.push_back(Power(N) - 1);
    Values.push_back(Power(N));
  }
  for (int B = 1; B < 64; ++B) {
    Values.push_back((std::uint64_t(1) << B) - 1);
    Values.push_back(std::uint64_t(1) << B);
  }
  for (std::uint64_t V : Values)
    EXPECT_EQ(digits::DigitCount(V), Plain(V, 0).size()) << V;
}

// Every count of digits from 1 to 20, each in a block of exactly its size.
TEST(Digits, WritesEveryCountInPlace) {
  std::vector<std::uint64_t> Values = {0, ~std::uint64_t(0), 100000000, 99999999, 10000000000000000u};
  std::mt19937_64 Random(5);
  for (int N = 1; N < 20; ++N) {
    Values.push_back(Power(N - 1));
    Values.push_back(Power(N) - 1);
    for (int I = 0; I < 200; ++I)
      Values.push_back(Power(N - 1) + Random() % (Power(N) - Power(N - 1)));
  }
  for (std::uint64_t V : Values) {
    const std::string Expected = Plain(V, 0);
    std::unique_ptr<char[]> Out(new char[Expected.size() + 1]);
    Out[Expected.size()] = '#';
    ASSERT_EQ(digits::PutDigits(V, Out.get()), Expected.size()) << V;
    EXPECT_EQ(std::string(Out.get(), Expected.size()), Expected);
    EXPECT_EQ(Out[Expected.size()], '#') << V;
  }
}

} // namespace
