// The ends of many lender's schedules side by side. One loan's months are
// one long chain (each balance waits for the month before), so a batch
// runs LANES loans in step: every month of every lane in doubles, two,
// four (AVX2) or eight (AVX-512) to a vector. A lane whose loan ends takes
// the next loan; the steps give CentsScheduleEnd's integers exactly (the
// proof is at MonthStep), and a loan whose balance could grow beyond their
// bound is left to it (FitsLane).
#include "loan/cents.h"

#include "loan/limits.h"

namespace {

// Enough lanes that each month's chain of steps overlaps the next vector's.
constexpr std::size_t LANES = 64;

typedef double VDOUBLE2 __attribute__((vector_size(16)));
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CENTS_WIDE_LANES 1
typedef double VDOUBLE4 __attribute__((vector_size(32)));
typedef double VDOUBLE8 __attribute__((vector_size(64)));
#endif

// Cents times thousandths of a percent per month.
constexpr double DIVISOR = 1200000.0;
// Adding and taking away 2^52 rounds a double from 0 to 2^51 to an integer.
constexpr double ROUNDER = 4503599627370496.0;
// Every product of a balance and an APR the steps take is below it: 2^50.
constexpr std::int64_t PRODUCT_LIMIT = std::int64_t(1) << 50;

// Whether a plan can run in a lane: an ordinary loan of positive figures
// whose balance never grows, and whose every month the steps take. The
// interest is floor((Balance * APR + D / 2) / D), never smaller for a
// smaller balance; so where the first month's interest is at most what is
// paid a month, the next balance is at most the principal, its interest at
// most the first, and so on: no balance is above the principal and nothing
// owed above the first month's. What the steps need then holds for every
// month when it holds for the principal, and the range for the first
// month's owed.
bool FitsLane(const CENTSPLAN *Plan) {
  if (Plan->OnceCount != 0 || Plan->fTermGoesOn || Plan->Rows <= 0 || Plan->Rows > SCHEDULE_ROWS_MAX ||
      Plan->Principal <= 0 || Plan->APR < 0 || Plan->APR > CENTS_APR_LIMIT || Plan->Payment <= 0 ||
      Plan->Payment > CENTS_LIMIT || Plan->Every < 0 || Plan->Every > CENTS_LIMIT || Plan->Principal > CENTS_LIMIT)
    return false;
  if (Plan->APR > 0 && Plan->Principal > (PRODUCT_LIMIT - 1) / Plan->APR)
    return false;
  CENTS Interest = MonthInterestCents(Plan->Principal, Plan->APR);
  return Interest <= Plan->Payment + Plan->Every && Plan->Principal + Interest <= CENTS_LIMIT;
}

// The lanes in vectors of V: lane L is element L % WIDTH of vector
// L / WIDTH.
template <typename V> struct LANESOF {
  static constexpr std::size_t WIDTH = sizeof(V) / sizeof(double);
  static constexpr std::size_t VECTORS = LANES / WIDTH;
  // The balance of each lane before its next month, its figures as
  // doubles (every one an integer below 2^53, so exact): the APR and what
  // is paid a month.
  V Balance[VECTORS], APR[VECTORS], Paid[VECTORS];
  // The balances before the month the steps stopped at.
  V Before[VECTORS];
  // The steps (months of the whole run) of each lane's first month and of
  // its term's last.
  std::int64_t First[LANES], Last[LANES];
  // The plan of each lane, or the count of plans when the lane is idle.
  std::size_t Plan[LANES];
};

template <typename V> double Get(const V *Figure, std::size_t L) {
  return Figure[L / LANESOF<V>::WIDTH][L % LANESOF<V>::WIDTH];
}

template <typename V> void Set(V *Figure, std::size_t L, double Value) {
  Figure[L / LANESOF<V>::WIDTH][L % LANESOF<V>::WIDTH] = Value;
}

// Next, the balance after one month of Balance (above 0) at APR paying
// Paid, where Balance * APR is below 2^50 (FitsLane keeps it so). With
// Balance * APR = M D + S (D the divisor, 0 <= S < D) the interest is M,
// or M + 1 when S is at least D / 2 (MonthInterestCents's
// floor((Balance * APR + D / 2) / D)): the integer nearest T = (Balance *
// APR + 1/2) / D = M + (S + 1/2) / D, which lies at least 1/2D from any
// half. Balance * APR and the added half are exact below 2^52; the
// reciprocal and its product round once each, by 2^-53 at most, so Z lies
// within T 2^-52 (1 + 2^-54) of T, and as T is below 2^50 / D that is
// less than 1/4D: Z rounded to the nearest integer (below 2^51, so by
// ROUNDER) is the interest. The balance less what is paid, and that plus
// the interest, are integers below 2^53 in size, so exact as well. A fused
// multiply-add anywhere here only leaves out a rounding and keeps this so.
template <typename V>
__attribute__((always_inline)) inline void MonthStep(const V &Balance, const V &APR, const V &Paid, V *Next) {
  V Z = (Balance * APR + 0.5) * (1.0 / DIVISOR);
  *Next = (Balance - Paid) + ((Z + ROUNDER) - ROUNDER);
}

// Whether any lane of X owes nothing, halving the vector down to one
// comparison.
__attribute__((always_inline)) inline bool AnyOwesNothing(const VDOUBLE2 &X) {
  return (X[0] < X[1] ? X[0] : X[1]) <= 0.0;
}

#ifdef CENTS_WIDE_LANES
__attribute__((always_inline)) inline bool AnyOwesNothing(const VDOUBLE4 &X) {
  VDOUBLE2 Low = __builtin_shufflevector(X, X, 0, 1), High = __builtin_shufflevector(X, X, 2, 3);
  return AnyOwesNothing(Low < High ? Low : High);
}

__attribute__((always_inline)) inline bool AnyOwesNothing(const VDOUBLE8 &X) {
  VDOUBLE4 Low = __builtin_shufflevector(X, X, 0, 1, 2, 3), High = __builtin_shufflevector(X, X, 4, 5, 6, 7);
  return AnyOwesNothing(Low < High ? Low : High);
}
#endif

// Runs every lane's months from step Step on, until the month after which
// a lane owes nothing or step Until, the next end of a term; returns that
// step. Leaves the balances before it in Before and after it in Balance.
// Only the balances change from month to month, so they alone are carried,
// in registers; the rest of a lane's end is had from them when it ends.
template <typename V>
__attribute__((always_inline)) inline std::int64_t RunMonths(LANESOF<V> *Lanes, std::int64_t Step, std::int64_t Until) {
  constexpr std::size_t VECTORS = LANESOF<V>::VECTORS;
  V Balance[VECTORS];
#pragma GCC unroll 64
  for (std::size_t I = 0; I < VECTORS; ++I)
    Balance[I] = Lanes->Balance[I];
  for (;; ++Step) {
    V Next[VECTORS];
#pragma GCC unroll 64
    for (std::size_t I = 0; I < VECTORS; ++I)
      MonthStep(Balance[I], Lanes->APR[I], Lanes->Paid[I], &Next[I]);
    // The least balance of all, in a tree, so that the test waits for
    // few steps.
    V Least[VECTORS];
#pragma GCC unroll 64
    for (std::size_t I = 0; I < VECTORS; ++I)
      Least[I] = Next[I];
#pragma GCC unroll 8
    for (std::size_t Span = VECTORS / 2; Span > 0; Span /= 2) {
#pragma GCC unroll 64
      for (std::size_t I = 0; I < Span; ++I)
        Least[I] = Least[I] < Least[I + Span] ? Least[I] : Least[I + Span];
    }
    if (AnyOwesNothing(Least[0]) || Step == Until) {
#pragma GCC unroll 64
      for (std::size_t I = 0; I < VECTORS; ++I) {
        Lanes->Before[I] = Balance[I];
        Lanes->Balance[I] = Next[I];
      }
      return Step;
    }
#pragma GCC unroll 64
    for (std::size_t I = 0; I < VECTORS; ++I)
      Balance[I] = Next[I];
  }
}

// Sets lane L to plan Index, whose first month is step Step, or idle (a
// balance that never ends) when there is none.
template <typename V>
void Load(LANESOF<V> *Lanes, std::size_t L, const CENTSPLAN *Plans, std::size_t Index, std::size_t Count,
          std::int64_t Step) {
  Lanes->Plan[L] = Index;
  Lanes->First[L] = Step;
  if (Index == Count) {
    Set(Lanes->Balance, L, 1.0);
    Set(Lanes->APR, L, 0.0);
    Set(Lanes->Paid, L, 0.0);
    Lanes->Last[L] = INT64_MAX;
    return;
  }
  const CENTSPLAN *Plan = &Plans[Index];
  Set(Lanes->Balance, L, (double)Plan->Principal);
  Set(Lanes->APR, L, (double)Plan->APR);
  Set(Lanes->Paid, L, (double)(Plan->Payment + Plan->Every));
  Lanes->Last[L] = Step + Plan->Rows - 1;
}

// The end of lane L's loan in step Step, its last month, which pays all
// that is owed. What was owed is the balance after the month plus what a
// month pays; the month's interest is that less the balance before it.
// Every month but the last owed its balance and interest and paid Paid,
// so the total interest of N months is the last month's owed less the
// principal, plus (N - 1) * Paid: within 64 bits, as 65535 months of
// CENTS_LIMIT twice are.
template <typename V>
void Finish(const LANESOF<V> *Lanes, std::size_t L, std::int64_t Step, const CENTSPLAN *Plans, CENTSRESULT *Results,
            LONG *Counts, CENTSROW *Lasts) {
  std::size_t Index = Lanes->Plan[L];
  const CENTSPLAN *Plan = &Plans[Index];
  CENTS Paid = Plan->Payment + Plan->Every;
  CENTS Owed = (CENTS)Get(Lanes->Balance, L) + Paid;
  LONG Months = (LONG)(Step - Lanes->First[L]) + 1;
  CENTS Total = Owed - Plan->Principal + (CENTS)(Months - 1) * Paid;
  Lasts[Index] = CentsMonthRow(Owed - (CENTS)Get(Lanes->Before, L), Owed, Owed, Plan->Payment, Plan->Every, Total);
  Counts[Index] = Months;
  Results[Index] = CENTS_DONE;
}

// The next plan for a lane, or Count when none is left; the plans before
// it that cannot run in a lane end on the way, one by one.
std::size_t NextLanePlan(const CENTSPLAN *Plans, std::size_t Count, std::size_t *Next, CENTSRESULT *Results,
                         LONG *Counts, CENTSROW *Lasts) {
  for (; *Next < Count; ++*Next) {
    if (FitsLane(&Plans[*Next]))
      return (*Next)++;
    Results[*Next] = CentsScheduleEnd(&Plans[*Next], &Counts[*Next], &Lasts[*Next]);
  }
  return Count;
}

// CentsScheduleEnds in lanes of vectors V.
template <typename V>
__attribute__((always_inline)) inline void EndsInLanes(const CENTSPLAN *Plans, std::size_t Count, CENTSRESULT *Results,
                                                       LONG *Counts, CENTSROW *Lasts) {
  LANESOF<V> Lanes;
  std::size_t Next = 0, Busy = 0;
  std::int64_t Step = 0, Until = INT64_MAX;
  for (std::size_t L = 0; L < LANES; ++L) {
    Load(&Lanes, L, Plans, NextLanePlan(Plans, Count, &Next, Results, Counts, Lasts), Count, Step);
    Busy += Lanes.Plan[L] != Count;
    Until = Lanes.Last[L] < Until ? Lanes.Last[L] : Until;
  }
  while (Busy > 0) {
    Step = RunMonths(&Lanes, Step, Until);
    // A term's end may end a lane of any vector; a repaid balance only
    // those of a vector that has one. The ends of terms are looked for
    // again only after one: a lane repaid before its term's end leaves
    // Until early, which costs one look and misses nothing.
    bool fTermEnds = Step == Until;
    if (fTermEnds)
      Until = INT64_MAX;
    for (std::size_t I = 0; I < LANESOF<V>::VECTORS; ++I) {
      if (!fTermEnds && !AnyOwesNothing(Lanes.Balance[I]))
        continue;
      for (std::size_t L = I * LANESOF<V>::WIDTH; L < (I + 1) * LANESOF<V>::WIDTH; ++L) {
        if (Lanes.Plan[L] != Count && (Get(Lanes.Balance, L) <= 0.0 || Lanes.Last[L] == Step)) {
          Finish(&Lanes, L, Step, Plans, Results, Counts, Lasts);
          Load(&Lanes, L, Plans, NextLanePlan(Plans, Count, &Next, Results, Counts, Lasts), Count, Step + 1);
          Busy -= Lanes.Plan[L] == Count;
          Until = Lanes.Last[L] < Until ? Lanes.Last[L] : Until;
        }
      }
    }
    if (fTermEnds) {
      for (std::size_t L = 0; L < LANES; ++L)
        Until = Lanes.Last[L] < Until ? Lanes.Last[L] : Until;
    }
    ++Step;
  }
}

#ifdef CENTS_WIDE_LANES
// The same steps, eight and four to a vector, for the processors that have
// them; the bits are the same at every width.
__attribute__((target("avx512f,avx512dq"))) void
EndsInWidestLanes(const CENTSPLAN *Plans, std::size_t Count, CENTSRESULT *Results, LONG *Counts, CENTSROW *Lasts) {
  EndsInLanes<VDOUBLE8>(Plans, Count, Results, Counts, Lasts);
}

__attribute__((target("avx2"))) void EndsInWideLanes(const CENTSPLAN *Plans, std::size_t Count, CENTSRESULT *Results,
                                                     LONG *Counts, CENTSROW *Lasts) {
  EndsInLanes<VDOUBLE4>(Plans, Count, Results, Counts, Lasts);
}
#endif

} // namespace

void CentsScheduleEnds(const CENTSPLAN *Plans, std::size_t Count, CENTSRESULT *Results, LONG *Counts, CENTSROW *Lasts) {
#ifdef CENTS_WIDE_LANES
  static const bool fWidest = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
  if (fWidest) {
    EndsInWidestLanes(Plans, Count, Results, Counts, Lasts);
    return;
  }
  static const bool fWide = __builtin_cpu_supports("avx2");
  if (fWide) {
    EndsInWideLanes(Plans, Count, Results, Counts, Lasts);
    return;
  }
#endif
  EndsInLanes<VDOUBLE2>(Plans, Count, Results, Counts, Lasts);
}
