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

// Cents times thousandths of a percent per month, and half of it.
constexpr double DIVISOR = 1200000.0;
constexpr double HALF = 600000.0;
constexpr double TWO_53 = 9007199254740992.0;
// Adding and taking away 2^52 rounds a double from 0 to 2^51 to an integer.
constexpr double ROUNDER = 4503599627370496.0;
// The bits of 1.0.
constexpr std::int64_t ONE_BITS = 0x3ff0000000000000;

// The largest balance whose month the steps take exactly: what is owed
// after its interest must stay within CENTS_LIMIT (beyond, the schedule
// leaves the range, which CentsScheduleEnd says), and Balance * APR with
// one and a half divisors must stay below 2^53.
double LaneLimit(CENTS APR) {
  double Limit = (double)CENTS_LIMIT;
  if (APR > 0) {
    double Exact = (double)(((std::int64_t)TWO_53 - 3 * (std::int64_t)HALF) / APR);
    Limit = Exact < Limit ? Exact : Limit;
  }
  return Limit;
}

// Whether a plan can run in a lane: an ordinary loan of positive figures
// whose balance never grows, and whose first month the steps take. The
// interest is floor((Balance * APR + D / 2) / D), never smaller for a
// smaller balance; so where the first month's interest is at most what is
// paid a month, the next balance is at most the principal, its interest at
// most the first, and so on: no balance is above the principal and nothing
// owed above the first month's, which LaneLimit bounds. The steps then
// need no bound of their own.
bool FitsLane(const CENTSPLAN *Plan) {
  if (Plan->OnceCount != 0 || Plan->fTermGoesOn || Plan->Rows <= 0 || Plan->Rows > SCHEDULE_ROWS_MAX ||
      Plan->Principal <= 0 || Plan->APR < 0 || Plan->APR > CENTS_APR_LIMIT || Plan->Payment <= 0 ||
      Plan->Payment > CENTS_LIMIT || Plan->Every < 0 || Plan->Every > CENTS_LIMIT || Plan->Principal > CENTS_LIMIT)
    return false;
  CENTS Interest = MonthInterestCents(Plan->Principal, Plan->APR);
  return Interest <= Plan->Payment + Plan->Every && (double)(Plan->Principal + Interest) <= LaneLimit(Plan->APR);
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

// Next, the balance after one month of Balance at APR paying Paid. Where
// Balance * APR + HALF = Y is below 2^53 - D (D the divisor; FitsLane
// keeps it so), each step is exact but the one product with the
// reciprocal: Y * (1/D) lies within 2^-51 Y/D < 2^-18 of Y / D, so the
// integer Q nearest it is within 1/2 + 2^-18 of Y / D, and floor(Y / D) is
// Q or Q - 1. Q * D < Y + D < 2^53 is exact, so is the rest Y - Q * D, and
// its sign tells the two apart: the interest is floor((Balance * APR + D /
// 2) / D), MonthInterestCents's. Balance - Paid, and that plus the
// interest, are integers below 2^53 in size, so exact as well. A fused
// multiply-add anywhere here only leaves out a rounding and keeps this so.
template <typename V>
__attribute__((always_inline)) inline void MonthStep(const V &Balance, const V &APR, const V &Paid, V *Next) {
  V Y = Balance * APR + HALF;
  V Q = (Y * (1.0 / DIVISOR) + ROUNDER) - ROUNDER;
  V Rest = Y - Q * DIVISOR;
  // A true comparison is all ones: with the bits of 1.0 kept, it takes
  // one away.
  *Next = ((Balance - Paid) + Q) - (V)((Rest < 0.0) & ONE_BITS);
}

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
    V Least = Next[0];
#pragma GCC unroll 64
    for (std::size_t I = 1; I < VECTORS; ++I)
      Least = Least < Next[I] ? Least : Next[I];
    bool fEnds = Step == Until;
#pragma GCC unroll 16
    for (std::size_t W = 0; W < LANESOF<V>::WIDTH; ++W)
      fEnds |= Least[W] <= 0.0;
    if (fEnds) {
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
    Until = INT64_MAX;
    for (std::size_t L = 0; L < LANES; ++L) {
      if (Lanes.Plan[L] != Count && (Get(Lanes.Balance, L) <= 0.0 || Lanes.Last[L] == Step)) {
        Finish(&Lanes, L, Step, Plans, Results, Counts, Lasts);
        Load(&Lanes, L, Plans, NextLanePlan(Plans, Count, &Next, Results, Counts, Lasts), Count, Step + 1);
        Busy -= Lanes.Plan[L] == Count;
      }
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
