// Three in four amounts are whole cents between 0.01 and 10,000,000, spread
// evenly over the orders of magnitude and partly round (loan sizes are
// mostly whole thousands, payments whole or with cents); one in four is a
// month's interest, a balance times a monthly rate, kept at full precision.
#include "bench/amounts.h"

#include "loan/numtext.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// splitmix64: a tiny generator whose output is the same everywhere.
std::uint64_t Next(std::uint64_t &State) {
  std::uint64_t Z = (State += 0x9E3779B97F4A7C15ull);
  Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
  Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
  return Z ^ (Z >> 31);
}

// Uniform in [0, 1).
double Unit(std::uint64_t &State) {
  return (double)(Next(State) >> 11) * 0x1p-53;
}

// Whole cents from 1 (0.01) to 10^9 (10,000,000.00), log-uniform.
std::int64_t Cents(std::uint64_t &State) {
  std::int64_t Value = (std::int64_t)std::pow(10.0, 9.0 * Unit(State));
  switch (Next(State) % 4) {
  case 0: // whole thousands
    return Value >= 100000 ? Value / 100000 * 100000 : Value;
  case 1: // whole units
    return Value >= 100 ? Value / 100 * 100 : Value;
  default:
    return Value < 1 ? 1 : Value;
  }
}

double Interest(std::uint64_t &State) {
  static const double AnnualRate[] = {3.0, 4.5, 5.875, 6.0, 6.5, 7.25, 8.0, 12.0};
  double Rate = AnnualRate[Next(State) % 8] / 1200.0;
  double Balance = (double)(1000 + (std::int64_t)(Next(State) % 100000000)) / 100.0;
  return Balance * Rate;
}

// The two-decimal text with its trailing zeros and point dropped.
std::size_t TypedText(double Value, char *Out) {
  char Text[FIXED_TEXT_MAX];
  std::size_t Length = FormatFixed(Value, 2, Text);
  while (Text[Length - 1] == '0')
    --Length;
  if (Text[Length - 1] == '.')
    --Length;
  std::memcpy(Out, Text, Length);
  Out[Length] = '\0';
  return Length;
}

AmountSet Build() {
  AmountSet Set = {};
  std::uint64_t State = 20250101;
  for (std::size_t I = 0; I < AMOUNT_COUNT; ++I) {
    Set.IsCents[I] = I % 4 != 3;
    Set.Value[I] = Set.IsCents[I] ? (double)Cents(State) / 100.0 : Interest(State);
    Set.TypedLength[I] = TypedText(Set.Value[I], Set.Typed[I]);
  }
  return Set;
}

} // namespace

const AmountSet &Amounts() {
  static const AmountSet Set = Build();
  return Set;
}
