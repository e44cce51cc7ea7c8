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

#include <algorithm>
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

// Whether Value is +0 or lies from Least to Most.
LANES_TARGET inline bool Moderate(double Value, double Least, double Most) {
  return (Value == 0.0 && !std::signbit(Value)) || (Value >= Least && Value <= Most);
}

// A loan runs in the lanes when its figures keep every step's error exact
// and ordered: a principal and a payment that are +0 or at least 2^-600,
// finite, and a monthly yield that is +0 or from 2^-200 to 1. Then the
// interest never exceeds the balance (so the balance's sum needs no
// two-sum), and a balance that is not zero stays above 2^-653 (it is at
// least the principal, the payment or the payment's last place), so no
// result or error comes near the subnormal range. The rest runs one by one.
LANES_TARGET inline bool RunsInLanes(const LOAN *Loan) {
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

// Totals for a two-decimal text take no months at all: the exact
// schedule's total in closed form, in plain doubles, with a bound on how far
// it can lie from the reference total.
//
// The reference path rounds every result to within a relative u = 2^-53 (1
// + 2^-10) of the exact operation on its own operands (to 64 bits first:
// 2^-53 + 2^-64). Let b, i, t be its balance, interest and total, B0 the
// principal, y the yield, P the payment, e the distance of b from the exact
// schedule's balance and W >= (1 + y)^n. A loan runs here only when P >= B0
// (y (1 + 2^-48) + 2^-48) even as rounded, which keeps every b at most B0,
// and with the figures below no result comes near the subnormal range. A
// month moves e to at most (1 + y) e + 3 u B0 (1 + y) (1 + 2^-50): the
// interest's rounding, the owed sum's and the payment's, each at most u
// times B0 (1 + y) (1 + u)^2 (a balance that falls below zero is made zero
// in both, which never widens a distance). So e_k <= 3 u B0 (1 + y) ((1 +
// y)^k - 1) / y, each month's interest lies within y e_k + u B0 y of the
// exact one and each total's sum adds u t_n at most; with (1 + y)^k - 1 <=
// k y W, summing over the n months puts the reference total within
//   n u (1.5 B0 (1 + y) n y W + B0 y + t_n)
// of the exact schedule's. SureOfText takes twice that, with 2u as 2^-52 (1
// + 2^-9), whose slack holds the rounding of the bound itself, of W and of
// the plain total standing in for t_n.
//
// The exact schedule, while no balance is held at zero, owes e_k = B0 - C
// A_k after k months, with C = P - y B0 > 0 and A_k = ((1 + y)^k - 1) / y,
// and its total after n months is T = n P - C A_n. Its balances only fall
// (e_k+1 - e_k = y e_k - P < 0, e_k being at most B0), so e_n > -P, that
// is L = B0 + P - C A_n > 0, says that e_0 .. e_n-1 are all positive and T
// is the total; a loan whose L is not surely positive takes the reference
// steps.
//
// E_m = (1 + y)^m - 1 comes by squaring, E_1 = y and E_a+b = E_a E_b + (E_a
// + E_b) in one fused step after one sum. If each computed E_a lies within
// d_a W_a of E_a (W_a = 1 + E_a), then (1 + E_a)(1 + E_b) lies within
// W_a+b (d_a + d_b + d_a d_b) of W_a+b, and the two roundings add 2u (1 +
// 2^-50) of it, so d_m <= 2^-52 (m - 1) (1 + 2^-30) for m below 2^16. Then
// A = E_n / y (one rounding), C (one fused rounding), N = n P and the
// fused T = N - C A and L = (B0 + P) - C A bring T within
//   2^-53 (1 + 2^-20) (T + N + 2 C A + 2 n C W / y)
// and L within the same with L and B0 + P in place of T and N, W taken as
// 1 + E_n, whose own distance and rounding the slack 2^-20 holds with that
// of the sum; the terms N and B0 + P keep both bounds far above the
// subnormal range. The reference path's bound and this one together bound
// the plain total's distance from the reference total.
//
// The formatter's text is the total rounded to the nearest cent wherever
// the total lies further than 2^-48 of itself from a half cent; so where
// the plain total lies further than the bound and 2^-44 of itself from a
// half cent, both totals give that text. The rest take the reference steps,
// and so does a plain total that is not above zero, whose text could carry
// a sign the reference total, never below zero, does not.
constexpr std::int64_t PLAIN_ROWS_MAX = 65535;

LANES_TARGET inline bool RunsPlainly(const LOAN *Loan, LONG Rows) {
  const double Owed = Loan->Principal * (Loan->MonthYield * 0x1.000000000001p0 + 0x1p-48);
  return Moderate(Loan->Principal, 0x1p-600, 0x1p60) && Moderate(Loan->MonthYield, 0x1p-200, 1.0) &&
         !std::signbit(Loan->Payment) && Loan->Payment <= 0x1p60 && Loan->Payment >= Owed && Rows <= PLAIN_ROWS_MAX;
}

// Loans side by side in PLAIN_VECTORS vectors, whose steps do not wait on
// each other.
constexpr int PLAIN_VECTORS = 4;
constexpr std::size_t PLAIN_GROUP = PLAIN_VECTORS * LANES;

// Factor * Other + Term, rounded once.
LANES_TARGET inline Lanes MulAdd(Lanes Factor, Lanes Other, Lanes Term) {
  return (Lanes)_mm256_fmadd_pd((__m256d)Factor, (__m256d)Other, (__m256d)Term);
}

// How far the plain total may lie from the reference one: twice the
// reference path's bound, Grown standing in for W, and the closed form's
// own Error (see above).
LANES_TARGET inline Lanes Bound(Lanes Principal, Lanes MonthYield, Lanes Months, Lanes Grown, Lanes Total,
                                Lanes Error) {
  const Lanes One = {1.0, 1.0, 1.0, 1.0}, Half = {1.5, 1.5, 1.5, 1.5};
  const Lanes TwiceU = {0x1.008p-52, 0x1.008p-52, 0x1.008p-52, 0x1.008p-52};
  const Lanes Compounded = Half * Principal * (One + MonthYield) * Months * MonthYield * Grown;
  return Months * TwiceU * (Compounded + Principal * MonthYield + Total) + Error;
}

// Whether the plain total surely gives the reference total's text: it lies
// further than Bound and 2^-44 of itself from a half cent, below 2^50 cents.
LANES_TARGET inline int SureOfText(Lanes Total, Lanes Bound) {
  const Lanes Hundred = {100.0, 100.0, 100.0, 100.0}, Half = {0.5, 0.5, 0.5, 0.5};
  const Lanes Relative = {0x1p-44, 0x1p-44, 0x1p-44, 0x1p-44}, Largest = {0x1p50, 0x1p50, 0x1p50, 0x1p50};
  const Lanes Cents = Total * Hundred;
  Lanes Off = Cents - (Lanes)_mm256_floor_pd((__m256d)Cents) - Half;
  Off = Off < Lanes{} ? -Off : Off;
  return _mm256_movemask_pd((__m256d)((Off > Bound * Hundred + Cents * Relative) & (Cents < Largest)));
}

// Up to PLAIN_GROUP loans that run plainly, Longest rows at most; a loan
// whose text is not sure, or whose balance may fall to zero before its
// last row, takes the reference steps.
LANES_TARGET void PlainTotals(const LOAN *const *Loan, const LONG *Rows, double *const *Total, std::size_t Count) {
  // Lanes past Count take a loan without figures, whose total is not kept.
  static const LOAN NONE = {};
  const LOAN *Taken[PLAIN_GROUP];
  std::int64_t TakenRows[PLAIN_GROUP];
  for (std::size_t I = 0; I < PLAIN_GROUP; ++I) {
    Taken[I] = I < Count ? Loan[I] : &NONE;
    TakenRows[I] = I < Count && Rows[I] > 0 ? Rows[I] : 0;
  }
  const Lanes Zero = {}, One = {1.0, 1.0, 1.0, 1.0}, Two = {2.0, 2.0, 2.0, 2.0};
  const Lanes Slack = {0x1.00001p-53, 0x1.00001p-53, 0x1.00001p-53, 0x1.00001p-53};
  for (std::size_t First = 0; First < Count; First += LANES) {
    const LOAN *const *Four = &Taken[First];
    const std::int64_t *FourRows = &TakenRows[First];
    // Built in registers from the loans, never stored lane by lane and read
    // back whole, which would wait on every store.
    const Lanes Yield = {Four[0]->MonthYield, Four[1]->MonthYield, Four[2]->MonthYield, Four[3]->MonthYield};
    const Lanes Principal = {Four[0]->Principal, Four[1]->Principal, Four[2]->Principal, Four[3]->Principal};
    const Lanes Payment = {Four[0]->Payment, Four[1]->Payment, Four[2]->Payment, Four[3]->Payment};
    const LaneBits RowBits = {FourRows[0], FourRows[1], FourRows[2], FourRows[3]};
    const Lanes Months = {(double)FourRows[0], (double)FourRows[1], (double)FourRows[2], (double)FourRows[3]};
    const std::int64_t Longest = std::max(std::max(FourRows[0], FourRows[1]), std::max(FourRows[2], FourRows[3]));
    // E_m for m = 2^Bit (Power) and for the bits of n below Bit (Grown).
    Lanes Power = Yield, Grown = Zero;
    for (int Bit = 0; (Longest >> Bit) != 0; ++Bit) {
      const LaneBits Set = ((RowBits >> Bit) & 1) != 0;
      const Lanes Joined = MulAdd(Grown, Power, Grown + Power);
      Grown = Set ? Joined : Grown;
      Power = MulAdd(Power, Power, Power + Power);
    }
    // -C, exact before its one rounding; then T and L.
    const Lanes Annuity = Grown / Yield, Owed = Principal + Payment, Paid = Months * Payment;
    const Lanes Owing = MulAdd(Yield, Principal, -Payment);
    const Lanes Plain = MulAdd(Owing, Annuity, Paid), Left = MulAdd(Owing, Annuity, Owed);
    const Lanes Whole = Grown + One;
    const Lanes Spread = Two * -Owing * Annuity + Two * Months * -Owing * Whole / Yield;
    const Lanes Error = Slack * (Plain + Paid + Spread), LeftError = Slack * (Left + Owed + Spread);
    const int Held = _mm256_movemask_pd((__m256d)((Left > LeftError) & (Plain > Zero)));
    const int Sure = Held & SureOfText(Plain, Bound(Principal, Yield, Months, Whole, Plain, Error));
    // A yield of +0 makes every interest +0, and so the total.
    const int Free = _mm256_movemask_pd((__m256d)(Yield == Zero));
    for (std::size_t Lane = 0; Lane < LANES && First + Lane < Count; ++Lane) {
      const std::size_t I = First + Lane;
      if ((Free & (1 << Lane)) != 0)
        *Total[I] = 0.0;
      else
        *Total[I] = (Sure & (1 << Lane)) != 0 ? Plain[Lane] : ReferenceTotal(Loan[I], Rows[I]);
    }
  }
}

// The loans that run plainly go in full groups; the others side by side
// with every step checked.
LANES_TARGET void TextTotals(const LOAN *Loan, const LONG *Rows, double *Total, std::size_t Count) {
  const LOAN *Plain[PLAIN_GROUP];
  LONG PlainRows[PLAIN_GROUP];
  double *PlainTotal[PLAIN_GROUP];
  std::size_t Plains = 0;
  LOAN Checked[GROUP];
  LONG CheckedRows[GROUP];
  double CheckedTotal[GROUP];
  std::size_t CheckedIndex[GROUP];
  std::size_t Checks = 0;
  for (std::size_t I = 0; I < Count; ++I) {
    if (RunsPlainly(&Loan[I], Rows[I])) {
      Plain[Plains] = &Loan[I];
      PlainRows[Plains] = Rows[I];
      PlainTotal[Plains++] = &Total[I];
    } else {
      Checked[Checks] = Loan[I];
      CheckedRows[Checks] = Rows[I];
      CheckedIndex[Checks++] = I;
    }
    const bool Last = I + 1 == Count;
    if (Plains == PLAIN_GROUP || (Last && Plains > 0)) {
      PlainTotals(Plain, PlainRows, PlainTotal, Plains);
      Plains = 0;
    }
    if (Checks == GROUP || (Last && Checks > 0)) {
      LaneTotals(Checked, CheckedRows, CheckedTotal, Checks);
      for (std::size_t C = 0; C < Checks; ++C)
        Total[CheckedIndex[C]] = CheckedTotal[C];
      Checks = 0;
    }
  }
}

bool HasLanes() {
  static const bool Has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return Has;
}

#endif

} // namespace

SCHEDULEEND ScheduleEnd(const LOAN *Loan, LONG Rows) {
  SCHEDULEEND End = {0.0, 0.0, 0.0, 0.0};
  double Balance = Loan->Principal;
  for (LONG Row = 0; Row < Rows; ++Row) {
    End.Interest = AddMonthInterest<Extended>(&Balance, &End.Total, Loan->MonthYield);
    // The final payment clears what is still owed, as the row builder's.
    End.Principal = StoredDifference<Extended>(Balance < Loan->Payment ? Balance : Loan->Payment, End.Interest);
    TakePayment<Extended>(&Balance, Loan->Payment);
  }
  End.Remaining = Rows > 0 ? Balance : 0.0;
  return End;
}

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

void ScheduleTotalsForText(const LOAN *Loan, const LONG *Rows, double *Total, std::size_t Count) {
#ifdef TOTALS_LANES
  if (HasLanes()) {
    TextTotals(Loan, Rows, Total, Count);
    return;
  }
#endif
  ScheduleTotals(Loan, Rows, Total, Count);
}
