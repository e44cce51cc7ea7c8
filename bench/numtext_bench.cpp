// The two-decimal formatter and the field parser against the C and C++
// libraries' conversions, on the same amounts. Each is checked once before
// it is timed: pinned texts, agreement with the references where a correct
// conversion cannot differ.
#include "bench/amounts.h"
#include "bench/check.h"

#include "loan/extended.h"
#include "loan/numtext.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct FormatOurs {
  std::size_t operator()(double Value, char *Out) const { return FormatFixed(Value, 2, Out); }
};
// The formatter in one chosen extended arithmetic, to time Ext80 against
// the x87 unit.
template <class Ext> struct FormatWith {
  std::size_t operator()(double Value, char *Out) const { return FormatFixedWith<Ext>(Value, 2, Out); }
};
struct FormatSnprintf {
  std::size_t operator()(double Value, char *Out) const {
    return (std::size_t)std::snprintf(Out, FIXED_TEXT_MAX, "%.2f", Value);
  }
};
struct FormatToChars {
  std::size_t operator()(double Value, char *Out) const {
    char *End = std::to_chars(Out, Out + FIXED_TEXT_MAX - 1, Value, std::chars_format::fixed, 2).ptr;
    *End = '\0';
    return (std::size_t)(End - Out);
  }
};

struct ParseOurs {
  double operator()(const char *Text, std::size_t) const { return ParseDouble(Text, nullptr); }
};
template <class Ext> struct ParseWith {
  double operator()(const char *Text, std::size_t) const { return ParseDoubleWith<Ext>(Text, nullptr); }
};
struct ParseStrtod {
  double operator()(const char *Text, std::size_t) const { return std::strtod(Text, nullptr); }
};
struct ParseFromChars {
  double operator()(const char *Text, std::size_t Length) const {
    double Value = 0.0;
    std::from_chars(Text, Text + Length, Value);
    return Value;
  }
};

// Values whose short digits round up where a correctly rounding library
// rounds down, and the widest kind of amount.
void CheckPinnedTexts() {
  static const struct {
    double Value;
    const char *Text;
  } Pinned[] = {
      {2.675,             "2.68"       },
      {4325.224999999999, "4325.23"    },
      {0.125,             "0.13"       },
      {9.995,             "10.00"      },
      {599.5505251527569, "599.55"     },
      {-0.0,              "-0.00"      },
      {10000000.0,        "10000000.00"},
  };
  char Out[FIXED_TEXT_MAX];
  for (const auto &Row : Pinned) {
    FormatFixed(Row.Value, 2, Out);
    RequireText(Out, Row.Text, "FormatFixed of a pinned value");
  }
}

void CheckFormatters() {
  static bool Checked = false;
  if (Checked)
    return;
  CheckPinnedTexts();
  const AmountSet &Set = Amounts();
  char Ours[FIXED_TEXT_MAX], Reference[FIXED_TEXT_MAX];
  for (std::size_t I = 0; I < AMOUNT_COUNT; ++I) {
    std::size_t Length = FormatOurs{}(Set.Value[I], Ours);
    Require(Length == std::strlen(Ours), "FormatFixed returns the length of its text");
    FormatWith<Ext80>{}(Set.Value[I], Reference);
    RequireText(Ours, Reference, "FormatFixed in Ext80 against the shipped one");
#ifdef KORVANE_HAS_X87
    FormatWith<X87>{}(Set.Value[I], Reference);
    RequireText(Ours, Reference, "FormatFixed on the x87 unit against the shipped one");
#endif
    if (!Set.IsCents[I])
      continue;
    FormatSnprintf{}(Set.Value[I], Reference);
    RequireText(Ours, Reference, "FormatFixed against snprintf on whole cents");
    FormatToChars{}(Set.Value[I], Reference);
    RequireText(Ours, Reference, "FormatFixed against to_chars on whole cents");
  }
  Checked = true;
}

void CheckParsers() {
  static bool Checked = false;
  if (Checked)
    return;
  const AmountSet &Set = Amounts();
  for (std::size_t I = 0; I < AMOUNT_COUNT; ++I) {
    double Ours = ParseOurs{}(Set.Typed[I], Set.TypedLength[I]);
    Require(Ours == ParseWith<Ext80>{}(Set.Typed[I], Set.TypedLength[I]), "ParseDouble in Ext80");
#ifdef KORVANE_HAS_X87
    Require(Ours == ParseWith<X87>{}(Set.Typed[I], Set.TypedLength[I]), "ParseDouble on the x87 unit");
#endif
    Require(Ours == ParseStrtod{}(Set.Typed[I], Set.TypedLength[I]), "ParseDouble against strtod");
    Require(Ours == ParseFromChars{}(Set.Typed[I], Set.TypedLength[I]), "ParseDouble against from_chars");
    if (Set.IsCents[I])
      Require(Ours == Set.Value[I], "ParseDouble gives back the typed amount");
  }
  Checked = true;
}

template <class Format> void BM_FormatFixed2(benchmark::State &State, Format Convert) {
  CheckFormatters();
  const AmountSet &Set = Amounts();
  char Out[FIXED_TEXT_MAX];
  for (auto _ : State) {
    std::size_t Total = 0;
    for (std::size_t I = 0; I < AMOUNT_COUNT; ++I)
      Total += Convert(Set.Value[I], Out);
    benchmark::DoNotOptimize(Total);
  }
  State.SetItemsProcessed((std::int64_t)State.iterations() * (std::int64_t)AMOUNT_COUNT);
}

template <class Parse> void BM_ParseAmount(benchmark::State &State, Parse Convert) {
  CheckParsers();
  const AmountSet &Set = Amounts();
  for (auto _ : State) {
    double Total = 0.0;
    for (std::size_t I = 0; I < AMOUNT_COUNT; ++I)
      Total += Convert(Set.Typed[I], Set.TypedLength[I]);
    benchmark::DoNotOptimize(Total);
  }
  State.SetItemsProcessed((std::int64_t)State.iterations() * (std::int64_t)AMOUNT_COUNT);
}

} // namespace

BENCHMARK_CAPTURE(BM_FormatFixed2, zelvaro, FormatOurs{});
BENCHMARK_CAPTURE(BM_FormatFixed2, ext80, FormatWith<Ext80>{});
#ifdef KORVANE_HAS_X87
BENCHMARK_CAPTURE(BM_FormatFixed2, x87, FormatWith<X87>{});
#endif
BENCHMARK_CAPTURE(BM_FormatFixed2, snprintf, FormatSnprintf{});
BENCHMARK_CAPTURE(BM_FormatFixed2, to_chars, FormatToChars{});

BENCHMARK_CAPTURE(BM_ParseAmount, zelvaro, ParseOurs{});
BENCHMARK_CAPTURE(BM_ParseAmount, ext80, ParseWith<Ext80>{});
#ifdef KORVANE_HAS_X87
BENCHMARK_CAPTURE(BM_ParseAmount, x87, ParseWith<X87>{});
#endif
BENCHMARK_CAPTURE(BM_ParseAmount, strtod, ParseStrtod{});
BENCHMARK_CAPTURE(BM_ParseAmount, from_chars, ParseFromChars{});
