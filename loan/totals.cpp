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

// Totals for a two-decimal text take the months in plain doubles, no step
// checked, and bound how far each total can lie from the reference one.
// Their month is one fused step, b' = fl(b g - P) with g = fl(1 + y), and
// the total is y times the sum of the balances the months start from,
// rounded once: the interest of a month is y b.
//
// The reference path rounds every result to within a relative u = 2^-53 (1
// + 2^-10) of the exact operation on its own operands (to 64 bits first:
// 2^-53 + 2^-64). Let b, i, t be a path's balance, interest and total, B0
// the principal, y the yield, P the payment, e the distance of b from the
// exact schedule's balance and W >= (1 + y)^n. A loan runs here only when P
// >= B0 (y (1 + 2^-48) + 2^-48) even as rounded, which keeps every b of
// both paths at most B0 (b (g - 1) <= P, so b' <= b), and with the figures
// below no result comes near the subnormal range.
//
// The reference: a month moves e to at most (1 + y) e + 3 u B0 (1 + y) (1 +
// 2^-50): the interest's rounding, the owed sum's and the payment's, each
// at most u times B0 (1 + y) (1 + u)^2 (a balance that falls below zero is
// made zero in both, which never widens a distance). So e_k <= 3 u B0 (1 +
// y) ((1 + y)^k - 1) / y, each month's interest lies within y e_k + u B0 y
// of the exact one and each total's sum adds u t_n at most; with (1 + y)^k
// - 1 <= k y W, summing over the n months puts its total within
//   n u (1.5 B0 (1 + y) n y W + B0 y + t_n)
// of the exact schedule's.
//
// The plain months never make a balance zero: a balance below zero only
// falls further (b g - P < b), so a last balance b_n above -P says that
// b_0 .. b_n-1 all lie from 0 to B0, and the loans whose b_n does not take
// the reference steps. (A balance that the next month leaves at zero or
// above is at least P / 2, so no rounding that counts comes near the
// subnormal range.) Then b_k g - P lies within 2^-53 B0 (1 + 2^-52) of
// its rounding and b_k g within 2^-53 B0 (1 + y) of b_k (1 + y), so a month
// moves e to at most (1 + y) e + 2^-53 B0 (2 + y) (1 + 2^-52), and e_k <=
// 2^-53 B0 (2 + y) (1 + 2^-52) k W. The sum of n balances, all of one sign,
// lies within 2^-53 n (1 + 2^-36) of its own size from the exact sum, and
// y times it is one more rounding; so the plain total lies within
//   2^-53 n (B0 (1 + y / 2) n y W (1 + 2^-52) + t_n (1 + 2^-35))
// of the exact schedule's, which is below the reference path's bound.
//
// The two paths thus lie within twice the reference bound of each other.
// SureOfText takes 2u as 2^-52 (1 + 2^-9), whose slack holds the rounding of
// the bound itself, of W and of the other path's t_n.
//
// The formatter's text is the total rounded to the nearest cent wherever
// the total lies further than 2^-48 of itself from a half cent; so where
// the plain total lies further than the bound and 2^-44 of itself from a
// half cent, both totals give that text. The rest take the reference steps.
constexpr std::int64_t PLAIN_ROWS_MAX = 65535;

LANES_TARGET inline bool RunsPlainly(const LOAN *Loan, LONG Rows) {
  const double Owed = Loan->Principal * (Loan->MonthYield * 0x1.000000000001p0 + 0x1p-48);
  return Moderate(Loan->Principal, 0x1p-600, 0x1p60) && Moderate(Loan->MonthYield, 0x1p-200, 1.0) &&
         !std::signbit(Loan->Payment) && Loan->Payment <= 0x1p60 && Loan->Payment >= Owed && Rows <= PLAIN_ROWS_MAX;
}

// The widths the plain months run in: four lanes with AVX2 and FMA, and
// eight with AVX-512 where the processor has it. The months, their bound
// and their check are written once (PlainGroup) over a width's vectors;
// the steps that need the width's own instructions are its functions. The
// shared steps are compiled for a width only once inlined into its entry
// (PlainTotals), so they take and give no vector by value. Each width
// keeps enough vectors in flight that the fused products' two units stay
// busy while every balance waits on its own step.
struct FourLanes {
  static constexpr int LANES = 4, VECTORS = 6;
  typedef double Vector __attribute__((vector_size(32)));
  typedef std::int64_t Bits __attribute__((vector_size(32)));
  // Left = Balance * Factor - Payment, rounded once.
  LANES_TARGET static void FusedSub(Vector &Left, const Vector &Balance, const Vector &Factor, const Vector &Payment) {
    Left = (Vector)_mm256_fmsub_pd((__m256d)Balance, (__m256d)Factor, (__m256d)Payment);
  }
  LANES_TARGET static void Floor(Vector &Value) { Value = (Vector)_mm256_floor_pd((__m256d)Value); }
  // The lanes of Set that are true, as a bit mask.
  LANES_TARGET static int Mask(const Bits &Set) { return _mm256_movemask_pd((__m256d)Set); }
};

#define WIDE_TARGET __attribute__((target("avx512f")))

struct EightLanes {
  static constexpr int LANES = 8, VECTORS = 8;
  typedef double Vector __attribute__((vector_size(64)));
  typedef std::int64_t Bits __attribute__((vector_size(64)));
  WIDE_TARGET static void FusedSub(Vector &Left, const Vector &Balance, const Vector &Factor, const Vector &Payment) {
    Left = (Vector)_mm512_fmsub_pd((__m512d)Balance, (__m512d)Factor, (__m512d)Payment);
  }
  WIDE_TARGET static void Floor(Vector &Value) {
    Value = (Vector)_mm512_maskz_roundscale_pd(0xff, (__m512d)Value, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
  }
  WIDE_TARGET static int Mask(const Bits &Set) { return _mm512_test_epi64_mask((__m512i)Set, (__m512i)Set); }
};

template <class Width> struct PlainLoans {
  typedef typename Width::Vector Vector;
  Vector Principal[Width::VECTORS], MonthYield[Width::VECTORS], Factor[Width::VECTORS], Payment[Width::VECTORS],
      Months[Width::VECTORS];
  typename Width::Bits Rows[Width::VECTORS];
};

// Whether the plain total Plain of vector V surely gives the reference
// total's text, lane by lane: it lies further than the bound above and
// 2^-44 of itself from a half cent, below 2^50 cents. W >= (1 + y)^n comes
// by squaring, n below 2^16.
template <class Width>
__attribute__((always_inline)) inline int SureOfText(const PlainLoans<Width> &Loans, int V,
                                                     const typename Width::Vector &Plain) {
  typedef typename Width::Vector Vector;
  const Vector Zero = {}, One = Zero + 1.0;
  const Vector &Yield = Loans.MonthYield[V], &Principal = Loans.Principal[V], &Months = Loans.Months[V];
  Vector Power = One + Yield, Grown = One;
  for (int Bit = 0; Bit < 16; ++Bit) {
    const typename Width::Bits Set = ((Loans.Rows[V] >> Bit) & 1) != 0;
    Grown = Set ? Grown * Power : Grown;
    Power = Power * Power;
  }
  const Vector Compounded = 1.5 * Principal * (One + Yield) * Months * Yield * Grown;
  const Vector Bound = Months * 0x1.008p-52 * (Compounded + Principal * Yield + Plain);
  const Vector Cents = Plain * 100.0;
  Vector Whole = Cents;
  Width::Floor(Whole);
  Vector Off = Cents - Whole - 0.5;
  Off = Off < Zero ? -Off : Off;
  return Width::Mask((Off > Bound * 100.0 + Cents * 0x1p-44) & (Cents < 0x1p50));
}

// One month of every plain vector: the balance it starts from joins the
// sum, then the payment is taken. Masked holds back the lanes whose
// schedule has ended.
template <class Width, bool Masked>
__attribute__((always_inline)) inline void
PlainMonth(const PlainLoans<Width> &Loans, typename Width::Vector (&Balance)[Width::VECTORS],
           typename Width::Vector (&Sum)[Width::VECTORS], const typename Width::Bits &Row) {
#pragma GCC unroll 8
  for (int V = 0; V < Width::VECTORS; ++V) {
    const typename Width::Vector Summed = Sum[V] + Balance[V];
    typename Width::Vector Left;
    Width::FusedSub(Left, Balance[V], Loans.Factor[V], Loans.Payment[V]);
    if (Masked) {
      const typename Width::Bits Active = Row < Loans.Rows[V];
      Balance[V] = Active ? Left : Balance[V];
      Sum[V] = Active ? Summed : Sum[V];
    } else {
      Balance[V] = Left;
      Sum[V] = Summed;
    }
  }
}

// Up to VECTORS * LANES loans that run plainly; a loan whose text is not
// sure, or whose balance fell below zero, takes the reference steps.
template <class Width>
__attribute__((always_inline)) inline void PlainGroup(const LOAN *const *Loan, const LONG *Rows, double *const *Total,
                                                      std::size_t Count) {
  typedef typename Width::Vector Vector;
  typedef typename Width::Bits Bits;
  constexpr int LANES = Width::LANES;
  PlainLoans<Width> Loans = {};
  Vector Balance[Width::VECTORS] = {}, Sum[Width::VECTORS] = {};
  std::int64_t Longest = 0, Shortest = Count == Width::VECTORS * LANES ? Rows[0] : 0;
  for (std::size_t I = 0; I < Count; ++I) {
    const std::size_t V = I / LANES, Lane = I % LANES;
    Loans.Principal[V][Lane] = Balance[V][Lane] = Loan[I]->Principal;
    Loans.MonthYield[V][Lane] = Loan[I]->MonthYield;
    Loans.Factor[V][Lane] = 1.0 + Loan[I]->MonthYield;
    Loans.Payment[V][Lane] = Loan[I]->Payment;
    const std::int64_t LaneRows = Rows[I] > 0 ? Rows[I] : 0;
    Loans.Rows[V][Lane] = LaneRows;
    Loans.Months[V][Lane] = (double)LaneRows;
    Longest = LaneRows > Longest ? LaneRows : Longest;
    Shortest = LaneRows < Shortest ? LaneRows : Shortest;
  }
  std::int64_t Row = 0;
  for (; Row < Shortest; ++Row)
    PlainMonth<Width, false>(Loans, Balance, Sum, Bits{});
  for (; Row < Longest; ++Row)
    PlainMonth<Width, true>(Loans, Balance, Sum, Bits{} + Row);
  for (int V = 0; V < Width::VECTORS; ++V) {
    const Vector Plain = Loans.MonthYield[V] * Sum[V];
    const int Sure = Width::Mask(Balance[V] > -Loans.Payment[V]) & SureOfText<Width>(Loans, V, Plain);
    for (std::size_t Lane = 0; Lane < LANES && V * LANES + Lane < Count; ++Lane) {
      const std::size_t I = V * LANES + Lane;
      *Total[I] = (Sure & (1 << Lane)) != 0 ? Plain[Lane] : ReferenceTotal(Loan[I], Rows[I]);
    }
  }
}

LANES_TARGET void PlainTotals(const FourLanes &, const LOAN *const *Loan, const LONG *Rows, double *const *Total,
                              std::size_t Count) {
  PlainGroup<FourLanes>(Loan, Rows, Total, Count);
}

WIDE_TARGET void PlainTotals(const EightLanes &, const LOAN *const *Loan, const LONG *Rows, double *const *Total,
                             std::size_t Count) {
  PlainGroup<EightLanes>(Loan, Rows, Total, Count);
}

// The loans that run plainly go in full groups of Width's; the others side
// by side with every step checked.
template <class Width>
LANES_TARGET void TextTotals(const LOAN *Loan, const LONG *Rows, double *Total, std::size_t Count) {
  constexpr std::size_t PLAIN_GROUP = Width::VECTORS * Width::LANES;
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
      PlainTotals(Width{}, Plain, PlainRows, PlainTotal, Plains);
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

bool HasWideLanes() {
  static const bool Has = HasLanes() && __builtin_cpu_supports("avx512f");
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

void ScheduleTotalsForTextIn(int Lanes, const LOAN *Loan, const LONG *Rows, double *Total, std::size_t Count) {
#ifdef TOTALS_LANES
  if (Lanes >= 8 && HasWideLanes()) {
    TextTotals<EightLanes>(Loan, Rows, Total, Count);
    return;
  }
  if (Lanes >= 4 && HasLanes()) {
    TextTotals<FourLanes>(Loan, Rows, Total, Count);
    return;
  }
#endif
  ScheduleTotals(Loan, Rows, Total, Count);
}

void ScheduleTotalsForText(const LOAN *Loan, const LONG *Rows, double *Total, std::size_t Count) {
  ScheduleTotalsForTextIn(8, Loan, Rows, Total, Count);
}
