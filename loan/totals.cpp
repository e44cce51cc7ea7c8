// Schedule totals. The reference step is the schedule builder's arithmetic:
// every operation rounded to the 64-bit significand, then to double. On
// x86-64 processors with AVX2 and FMA four loans also run side by side in
// plain doubles, with each operation's exact error beside its result (FMA
// for the product, the two-sum for the additions). Rounding twice, first to
// 64 bits, gives another double than rounding once only where the exact
// value lies within 2^-12 units in the last place of a midpoint between two
// doubles; such a step is taken again with the reference step, so the
// figures stay identical.
#include "loan/totals.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "loan/extended.h"
#include "loan/monthstep.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace {

// One month of the schedule, as the row builder takes it.
void ReferenceStep(double *Balance, double *Total, const LOAN *Loan) {
  AddMonthInterest<Extended>(Balance, Total, Loan->MonthYield);
  TakePayment<Extended>(Balance, Loan->Payment);
}

double ReferenceTotal(const LOAN *Loan, LONG Rows) {
  double Balance = Loan->Principal;
  double Total = 0.0;
  for (LONG Row = 0; Row < Rows; ++Row)
    ReferenceStep(&Balance, &Total, Loan);
  return Total;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TOTALS_LANES 1
#define LANES_TARGET __attribute__((target("avx2,fma")))

constexpr int LANES = 4;
typedef double Lanes __attribute__((vector_size(32)));
typedef std::int64_t LaneBits __attribute__((vector_size(32)));

// A loan runs in the lanes when its figures keep every step's error exact
// and ordered: a principal and a payment that are +0 or at least 2^-600,
// finite, and a monthly yield that is +0 or from 2^-200 to 1. Then the
// interest never exceeds the balance (so the balance's sum needs no
// two-sum), and a balance that is not zero stays above 2^-653 (it is at
// least the principal, the payment or the payment's last place), so no
// result or error comes near the subnormal range. The rest runs one by one.
LANES_TARGET inline bool RunsInLanes(const LOAN *Loan) {
  auto Moderate = [](double Value, double Least, double Most) {
    return (Value == 0.0 && !std::signbit(Value)) || (Value >= Least && Value <= Most);
  };
  return Moderate(Loan->Principal, 0x1p-600, 0x1p1000) && Moderate(Loan->Payment, 0x1p-600, 0x1p1000) &&
         Moderate(Loan->MonthYield, 0x1p-200, 1.0);
}

// Whether Sum, with the exact error Error, may round otherwise when rounded
// to 64 bits first, lane by lane: the exact value Sum + Error within 2^-12
// units of a midpoint. Error is never more than half a unit, and Sum + Error
// * (1 + 2^-11 + 2^-21), rounded once, leaves Sum exactly when Error lies
// short of that band: below a power of two, where the units halve, too,
// and a not-a-number or infinity never leaves it. Lanes where Error is
// zero never answer yes.
const Lanes WIDER = {0x1.002008p0, 0x1.002008p0, 0x1.002008p0, 0x1.002008p0};

LANES_TARGET inline LaneBits Unsure(Lanes Sum, Lanes Error) {
  const Lanes Moved = (Lanes)_mm256_fmadd_pd((__m256d)Error, (__m256d)WIDER, (__m256d)Sum);
  return Moved != Sum;
}

struct LaneMonth {
  Lanes Balance, Total;
};

struct LaneLoans {
  Lanes MonthYield, Payment;
  LaneBits Rows;
  const LOAN *Loan[LANES];
};

// The rare lanes whose step is not sure in doubles take the reference step
// from the month before.
__attribute__((noinline)) LANES_TARGET void RetakeLanes(const LaneLoans *Loans, const LaneMonth *Before,
                                                        LaneMonth *After, int Retake) {
  for (int Lane = 0; Lane < LANES; ++Lane) {
    if ((Retake & (1 << Lane)) == 0)
      continue;
    double Balance = Before->Balance[Lane], Total = Before->Total[Lane];
    ReferenceStep(&Balance, &Total, Loans->Loan[Lane]);
    After->Balance[Lane] = Balance;
    After->Total[Lane] = Total;
  }
}

// Owed and the total stay below 2^1000, so that no sum or its error can
// overflow; a step beyond takes the reference step.
const Lanes LARGEST = {0x1p1000, 0x1p1000, 0x1p1000, 0x1p1000};

// A sum or difference of two doubles whose exponents lie at most 10 apart
// has at most 64 significant bits, so rounding it to 64 bits first changes
// nothing: only where the smaller part is below 2^-10 of the larger (Small
// * 1024 < Large, exactly) can a sum's two roundings differ. This keeps the
// exact midpoints of such sums, which are common and harmless, from being
// taken again.
const Lanes SCALE = {1024.0, 1024.0, 1024.0, 1024.0};

LANES_TARGET inline LaneBits FarApart(Lanes Large, Lanes Small) {
  return Small * SCALE < Large;
}

// One month in plain doubles for every lane, with the lanes that must take
// it again (as a bit mask) in *Retake. The product's error comes from FMA;
// the balance's sum and the payment's difference from the fast two-sum,
// since the interest is at most the balance and a difference that stays
// above zero has the payment as its smaller part (one below zero becomes
// zero however it rounds); the total's sum from the full two-sum. A yield
// of at least 2^-10 makes an interest that is never far below its balance,
// so where every lane has one (Near), the balance's sum needs no test.
template <bool Near>
LANES_TARGET inline LaneMonth MonthInLanes(LaneMonth Now, Lanes MonthYield, Lanes Payment, int *Retake) {
  const Lanes Interest = Now.Balance * MonthYield;
  const Lanes InterestError = (Lanes)_mm256_fmsub_pd((__m256d)Now.Balance, (__m256d)MonthYield, (__m256d)Interest);
  const Lanes Owed = Now.Balance + Interest;
  const Lanes OwedError = Interest - (Owed - Now.Balance);
  const Lanes Total = Now.Total + Interest;
  const Lanes InterestPart = Total - Now.Total;
  const Lanes TotalError = (Now.Total - (Total - InterestPart)) + (Interest - InterestPart);
  const Lanes Left = Owed - Payment;
  const Lanes LeftError = (Owed - Left) - Payment;
  const Lanes Zero = {0.0, 0.0, 0.0, 0.0};
  const LaneBits Paid = Left < Zero;
  const Lanes TotalLarge = Now.Total > Interest ? Now.Total : Interest;
  const Lanes TotalSmall = Now.Total > Interest ? Interest : Now.Total;
  LaneBits Unsafe = Unsure(Interest, InterestError) | (Unsure(Total, TotalError) & FarApart(TotalLarge, TotalSmall)) |
                    (Unsure(Left, LeftError) & FarApart(Owed, Payment) & ~Paid);
  if (!Near)
    Unsafe |= Unsure(Owed, OwedError) & FarApart(Now.Balance, Interest);
  // Owed and the total are finite here, whatever their order.
  const Lanes Largest = Owed > Total ? Owed : Total;
  Unsafe |= Largest >= LARGEST;
  *Retake = _mm256_movemask_pd((__m256d)Unsafe);
  return {Paid ? Zero : Left, Total};
}

// Up to GROUP loans in GROUP / LANES vectors stepped together, so that one
// vector's step runs while another waits on its arithmetic; lanes past
// Count, and loans that do not run in lanes, run an empty schedule.
constexpr int VECTORS = 2;
constexpr std::size_t GROUP = VECTORS * LANES;

// One month of every vector; Active masks the lanes whose schedule has
// this month (every lane unless Masked).
template <bool Masked, bool Near>
LANES_TARGET inline void GroupMonth(const LaneLoans (&Loans)[VECTORS], LaneMonth (&Month)[VECTORS], LaneBits Row) {
  LaneMonth Next[VECTORS];
  int Retake[VECTORS];
  int Any = 0;
#pragma GCC unroll 4
  for (int V = 0; V < VECTORS; ++V) {
    Next[V] = MonthInLanes<Near>(Month[V], Loans[V].MonthYield, Loans[V].Payment, &Retake[V]);
    if (Masked)
      Retake[V] &= _mm256_movemask_pd((__m256d)(Row < Loans[V].Rows));
    Any |= Retake[V];
  }
  if (__builtin_expect(Any != 0, 0)) {
#pragma GCC unroll 4
    for (int V = 0; V < VECTORS; ++V) {
      // Copies, so that the running state itself never needs an address.
      const LaneMonth Before = Month[V];
      LaneMonth After = Next[V];
      if (Retake[V] != 0)
        RetakeLanes(&Loans[V], &Before, &After, Retake[V]);
      Next[V] = After;
    }
  }
#pragma GCC unroll 4
  for (int V = 0; V < VECTORS; ++V) {
    if (Masked) {
      const LaneBits Active = Row < Loans[V].Rows;
      Month[V] = {Active ? Next[V].Balance : Month[V].Balance, Active ? Next[V].Total : Month[V].Total};
    } else {
      Month[V] = Next[V];
    }
  }
}

template <bool Near>
LANES_TARGET inline void GroupMonths(const LaneLoans (&Loans)[VECTORS], LaneMonth (&Month)[VECTORS],
                                     std::int64_t Shortest, std::int64_t Longest) {
  std::int64_t Row = 0;
  for (; Row < Shortest; ++Row)
    GroupMonth<false, Near>(Loans, Month, LaneBits{});
  for (; Row < Longest; ++Row)
    GroupMonth<true, Near>(Loans, Month, LaneBits{Row, Row, Row, Row});
}

const Lanes NEAR_YIELD = {0x1p-10, 0x1p-10, 0x1p-10, 0x1p-10};

LANES_TARGET void LaneTotals(const LOAN *Loan, const LONG *Rows, double *Total, std::size_t Count) {
  LaneLoans Loans[VECTORS] = {};
  LaneMonth Month[VECTORS] = {};
  std::int64_t Longest = 0, Shortest = Count == GROUP ? Rows[0] : 0;
  for (std::size_t I = 0; I < Count; ++I) {
    const bool InLanes = RunsInLanes(&Loan[I]);
    if (!InLanes)
      Total[I] = ReferenceTotal(&Loan[I], Rows[I]);
    const std::int64_t LaneRows = InLanes ? Rows[I] : 0;
    LaneLoans *Vector = &Loans[I / LANES];
    std::size_t Lane = I % LANES;
    Month[I / LANES].Balance[Lane] = InLanes ? Loan[I].Principal : 0.0;
    Vector->MonthYield[Lane] = InLanes ? Loan[I].MonthYield : 0.0;
    Vector->Payment[Lane] = InLanes ? Loan[I].Payment : 0.0;
    Vector->Rows[Lane] = LaneRows;
    Vector->Loan[Lane] = &Loan[I];
    if (LaneRows > Longest)
      Longest = LaneRows;
    if (LaneRows < Shortest)
      Shortest = LaneRows;
  }
  // Every lane takes the months they all have, then the longer ones go on.
  // Lanes without months never count: their steps are thrown away.
  bool Near = true;
  for (const LaneLoans &Vector : Loans) {
    const LaneBits NoMonths = Vector.Rows <= LaneBits{};
    Near = Near && _mm256_movemask_pd((__m256d)((Vector.MonthYield >= NEAR_YIELD) | NoMonths)) == (1 << LANES) - 1;
  }
  if (Near)
    GroupMonths<true>(Loans, Month, Shortest, Longest);
  else
    GroupMonths<false>(Loans, Month, Shortest, Longest);
  for (std::size_t I = 0; I < Count; ++I)
    if (RunsInLanes(&Loan[I]))
      Total[I] = Month[I / LANES].Total[I % LANES];
}

bool HasLanes() {
  static const bool Has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return Has;
}
#endif

} // namespace

double ScheduleTotal(const LOAN *Loan, LONG Rows) {
  return ReferenceTotal(Loan, Rows);
}

void ScheduleTotals(const LOAN *Loan, const LONG *Rows, double *Total, std::size_t Count) {
#ifdef TOTALS_LANES
  if (HasLanes()) {
    for (std::size_t First = 0; First < Count; First += GROUP)
      LaneTotals(Loan + First, Rows + First, Total + First, Count - First < GROUP ? Count - First : GROUP);
    return;
  }
#endif
  for (std::size_t I = 0; I < Count; ++I)
    Total[I] = ReferenceTotal(&Loan[I], Rows[I]);
}

CDATE LastPaymentMonth(CDATE Start, LONG Rows) {
  CDATE Month = Start;
  if (Month.month < 1 || Month.month > 12)
    Month.month = 1;
  if (Rows <= 1)
    return Month;
  // Whole years first, then the months left; unsigned arithmetic wraps the
  // year into 16 bits as the row builder's does.
  unsigned Ahead = (unsigned)Rows - 1u + (unsigned)(Month.month - 1);
  Month.year = (USHORT)(Month.year + Ahead / 12u);
  Month.month = (UCHAR)(Ahead % 12u + 1u);
  return Month;
}
