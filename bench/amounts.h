// The input set shared by the number-text benchmarks: the same 4096 amounts
// for every formatter and, as a user types them, for every parser. Built
// once from a fixed seed, so every run and every machine times the same
// values.
#pragma once

#include <cstddef>

inline constexpr std::size_t AMOUNT_COUNT = 4096;
// An entry field holds at most 31 characters.
inline constexpr std::size_t TYPED_TEXT_MAX = 32;

struct AmountSet {
  double Value[AMOUNT_COUNT];
  // A whole number of cents: every correct two-decimal formatter writes the
  // same text for it. The others are interests at full precision.
  bool IsCents[AMOUNT_COUNT];
  // The two-decimal text without trailing zeros, as typed: "100000", "6.5".
  char Typed[AMOUNT_COUNT][TYPED_TEXT_MAX];
  std::size_t TypedLength[AMOUNT_COUNT];
};

// The one shared set; built on first use.
const AmountSet &Amounts();
