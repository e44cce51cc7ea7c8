// Schedule totals. The reference step is the schedule builder's arithmetic:
// every operation rounded to the 64-bit significand, then to double. On
// x86-64 processors with AVX2 and FMA four loans also run side by side in
// plain doubles: each operation's exact error is known there (FMA for the
// product, the two-sum for the additions), and a double rounding can only
// differ from the single one when that error lies within 2^-11 of half a
// unit in the last place. Such a step, or one near the ends of the range,
// is taken again with the reference step, so the figures stay identical.
#include "loan/totals.h"

#include <cstdint>
#include <cstring>

#include "loan/extended.h"
#include "loan/monthstep.h"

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
typedef std::uint64_t LaneWords __attribute__((vector_size(32)));

constexpr std::int64_t EXPONENT = 0x7FF0000000000000;
constexpr std::int64_t MAGNITUDE = 0x7FFFFFFFFFFFFFFF;
constexpr std::int64_t FRACTION = 0x000FFFFFFFFFFFFF;
// Results outside 2^-960 to 2^977 (subnormal neighbours, overflowing
// two-sums) always take the reference step.
constexpr std::int64_t EXPONENT_LOW = (std::int64_t)(1023 - 960) << 52;
constexpr std::int64_t EXPONENT_HIGH = (std::int64_t)(1023 + 977) << 52;
// Half a unit in the last place of a result in [2^E, 2^(E+1)) is 2^(E-53);
// the window starts at 2^(E-53) * (1 - 2^-11), whose bits are the result's
// exponent bits less this constant, and is 2^42 bit patterns wide.
constexpr std::int64_t WINDOW_START = ((std::int64_t)53 << 52) + ((std::int64_t)1 << 52) - 0xFFC0000000000;
constexpr std::uint64_t WINDOW_WIDTH_SHIFT = 42;

LANES_TARGET inline LaneBits BitsOf(Lanes Value) {
  LaneBits Bits;
  std::memcpy(&Bits, &Value, sizeof Bits);
  return Bits;
}

// Lanes where Result, whose exact error is Error, may round otherwise when
// rounded to 64 bits first: an error in the window below half a unit, a
// power of two (its lower neighbour is closer), a result near the range's
// ends, or not finite. Exact results (Error zero) never need a second look
// unless Always says so.
LANES_TARGET inline LaneBits Unsure(Lanes Result, Lanes Error, bool Always) {
  LaneBits Bits = BitsOf(Result);
  LaneBits Exponent = Bits & EXPONENT;
  LaneBits Size = BitsOf(Error) & MAGNITUDE;
  LaneBits Offset = Size - (Exponent - WINDOW_START);
  LaneBits Near = ((LaneWords)Offset >> WINDOW_WIDTH_SHIFT) == 0;
  LaneBits Edge = (Exponent < EXPONENT_LOW) | (Exponent > EXPONENT_HIGH) | ((Bits & FRACTION) == 0);
  return Always ? (Near | Edge) : (Near | (Edge & (Size != 0)));
}

// The exact error of A + B rounded to Sum (no overflow: Unsure catches it).
LANES_TARGET inline Lanes SumError(Lanes A, Lanes B, Lanes Sum) {
  Lanes BPart = Sum - A;
  return (A - (Sum - BPart)) + (B - BPart);
}

LANES_TARGET inline Lanes ProductError(Lanes A, Lanes B, Lanes Product) {
  Lanes Error;
  for (int Lane = 0; Lane < LANES; ++Lane)
    Error[Lane] = __builtin_fma(A[Lane], B[Lane], -Product[Lane]);
  return Error;
}

struct LaneState {
  Lanes Balance, Total, MonthYield, Payment;
  LaneBits Rows;
  const LOAN *Loan[LANES];
};

// The rare lanes whose step is not sure in doubles take the reference step.
__attribute__((noinline)) LANES_TARGET void RetakeLanes(LaneState *State, Lanes *Balance, Lanes *Total,
                                                        LaneBits Retake) {
  for (int Lane = 0; Lane < LANES; ++Lane) {
    if (!Retake[Lane])
      continue;
    double LaneBalance = State->Balance[Lane], LaneTotal = State->Total[Lane];
    ReferenceStep(&LaneBalance, &LaneTotal, State->Loan[Lane]);
    (*Balance)[Lane] = LaneBalance;
    (*Total)[Lane] = LaneTotal;
  }
}

// One month for the Active lanes (every lane unless Masked).
template <bool Masked> LANES_TARGET inline void LaneStep(LaneState *State, LaneBits Active) {
  Lanes Interest = State->Balance * State->MonthYield;
  LaneBits Retake = Unsure(Interest, ProductError(State->Balance, State->MonthYield, Interest), true) &
                    ((BitsOf(Interest) & MAGNITUDE) != 0);
  Lanes Owed = State->Balance + Interest;
  Retake |= Unsure(Owed, SumError(State->Balance, Interest, Owed), false);
  Lanes Total = State->Total + Interest;
  Retake |= Unsure(Total, SumError(State->Total, Interest, Total), false);
  Lanes Balance = Owed - State->Payment;
  Retake |= Unsure(Balance, SumError(Owed, -State->Payment, Balance), false);
  Lanes Zero = {0.0, 0.0, 0.0, 0.0};
  Balance = Balance < Zero ? Zero : Balance;
  if (Masked)
    Retake &= Active;
  if (__builtin_expect((Retake[0] | Retake[1] | Retake[2] | Retake[3]) != 0, 0))
    RetakeLanes(State, &Balance, &Total, Retake);
  State->Balance = Masked ? (Active ? Balance : State->Balance) : Balance;
  State->Total = Masked ? (Active ? Total : State->Total) : Total;
}

// Up to GROUP loans in GROUP / LANES vectors stepped together, so that one
// vector's step runs while another waits on its arithmetic; lanes past
// Count run an empty schedule.
constexpr int VECTORS = 2;
constexpr std::size_t GROUP = VECTORS * LANES;

LANES_TARGET void LaneTotals(const LOAN *Loan, const LONG *Rows, double *Total, std::size_t Count) {
  LaneState State[VECTORS] = {};
  std::int64_t Longest = 0, Shortest = Count == GROUP ? Rows[0] : 0;
  for (std::size_t I = 0; I < Count; ++I) {
    LaneState *Vector = &State[I / LANES];
    std::size_t Lane = I % LANES;
    Vector->Balance[Lane] = Loan[I].Principal;
    Vector->MonthYield[Lane] = Loan[I].MonthYield;
    Vector->Payment[Lane] = Loan[I].Payment;
    Vector->Rows[Lane] = Rows[I];
    Vector->Loan[Lane] = &Loan[I];
    if (Rows[I] > Longest)
      Longest = Rows[I];
    if (Rows[I] < Shortest)
      Shortest = Rows[I];
  }
  // Every lane takes the months they all have, then the longer ones go on.
  LaneBits All = {-1, -1, -1, -1};
  std::int64_t Row = 0;
  for (; Row < Shortest; ++Row)
    for (LaneState &Vector : State)
      LaneStep<false>(&Vector, All);
  for (; Row < Longest; ++Row) {
    LaneBits RowLanes = {Row, Row, Row, Row};
    for (LaneState &Vector : State)
      LaneStep<true>(&Vector, RowLanes < Vector.Rows);
  }
  for (std::size_t I = 0; I < Count; ++I)
    Total[I] = State[I / LANES].Total[I % LANES];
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
