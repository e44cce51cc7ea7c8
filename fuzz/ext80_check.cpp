// Ext80 against the x87 unit on whatever the input makes of them:
//   - a chain of operations, each step's operand and operation taken from
//     the next 9 bytes (a double, a full 64-bit significand near the
//     running value, or the running value itself), every result, rounding
//     to double, truncation and comparison compared bit for bit;
//   - the input as a field text, read by the parser in both arithmetics;
//   - each 8-byte group as a double, written by the formatter in both;
//   - a loan from the input, solved and scheduled in both, row by row.
// Where the CPU has no x87 unit there is nothing to compare with.
#include "fuzz/checks.h"

#include "loan/ext80.h"
#include "loan/numtext.h"
#include "loan/schedule.h"
#include "loan/solver.h"
#include "loan/x87.h"

#include <cmath>
#include <cstring>
#include <vector>

#ifdef KORVANE_HAS_X87

namespace {

constexpr std::size_t FIELD_TEXT_MAX = 31;
constexpr std::size_t ROWS_MAX = 480;

struct PAIR {
  Ext80 Ours;
  X87 Theirs;
};

bool SameBits(Ext80 Ours, X87 Theirs) {
  Ext80 Bits;
  std::memcpy(&Bits.Significand, &Theirs.Value, sizeof Bits.Significand);
  std::memcpy(&Bits.SignExp, reinterpret_cast<const char *>(&Theirs.Value) + 8, sizeof Bits.SignExp);
  return Bits.Significand == Ours.Significand && Bits.SignExp == Ours.SignExp;
}

bool SameDouble(double A, double B) {
  return std::memcmp(&A, &B, sizeof A) == 0;
}

PAIR PairOf(Ext80 Value) {
  long double Theirs = 0;
  std::memcpy(&Theirs, &Value.Significand, sizeof Value.Significand);
  std::memcpy(reinterpret_cast<char *>(&Theirs) + 8, &Value.SignExp, sizeof Value.SignExp);
  return {Value, {Theirs}};
}

double DoubleAt(const std::uint8_t *Data) {
  double Value;
  std::memcpy(&Value, Data, sizeof Value);
  return Value;
}

// An operand of the next step: a double, or a full significand whose
// exponent lies within 127 places of the running value's (so that sums
// round on every bit and products stay near the format's edges).
PAIR Operand(std::uint8_t Kind, const std::uint8_t *Data, const PAIR &Running) {
  const double Value = DoubleAt(Data);
  if (Kind % 2 == 0 || !ext80::IsNormal(Running.Ours))
    return {Widen<Ext80>(Value), Widen<X87>(Value)};
  std::uint64_t Significand;
  std::memcpy(&Significand, Data, sizeof Significand);
  int Exponent = PartsOf(Running.Ours).Exponent + (int)(Significand >> 57) - 63;
  Exponent = Exponent < -16382 ? -16382 : Exponent > 16383 ? 16383 : Exponent;
  Ext80 Ours = FromParts<Ext80>(Significand | std::uint64_t(1) << 63, Exponent);
  Ours.SignExp |= (Kind & 4) != 0 ? 0x8000 : 0;
  return PairOf(Ours);
}

const char *CheckStep(const PAIR &Value) {
  if (!SameDouble(ToDouble(Value.Ours), ToDouble(Value.Theirs)))
    return "rounding to double differs from the x87 unit";
  if (Truncate(Value.Ours) != Truncate(Value.Theirs))
    return "truncation differs from the x87 unit";
  return nullptr;
}

const char *CheckChain(const std::uint8_t *Data, std::size_t Size) {
  PAIR Running = {Widen<Ext80>(1.0), Widen<X87>(1.0)};
  for (std::size_t At = 0; At + 9 <= Size; At += 9) {
    const std::uint8_t Op = Data[At];
    const PAIR B = Operand(Op >> 3, Data + At + 1, Running);
    const PAIR A = (Op & 4) != 0 ? B : Running;
    const PAIR C = (Op & 4) != 0 ? Running : B;
    if ((A.Ours < C.Ours) != (A.Theirs < C.Theirs) || (A.Ours == C.Ours) != (A.Theirs == C.Theirs) ||
        (A.Ours >= C.Ours) != (A.Theirs >= C.Theirs))
      return "comparison differs from the x87 unit";
    switch (Op & 3) {
    case 0:
      Running = {A.Ours + C.Ours, A.Theirs + C.Theirs};
      break;
    case 1:
      Running = {A.Ours - C.Ours, A.Theirs - C.Theirs};
      break;
    case 2:
      Running = {A.Ours * C.Ours, A.Theirs * C.Theirs};
      break;
    default:
      Running = {A.Ours / C.Ours, A.Theirs / C.Theirs};
      break;
    }
    if (!SameBits(Running.Ours, Running.Theirs))
      return "an operation's result differs from the x87 unit";
    if (const char *Why = CheckStep(Running))
      return Why;
  }
  return nullptr;
}

const char *CheckTexts(const std::uint8_t *Data, std::size_t Size) {
  char Text[FIELD_TEXT_MAX + 1] = {};
  std::memcpy(Text, Data, Size < FIELD_TEXT_MAX ? Size : FIELD_TEXT_MAX);
  if (!SameDouble(ParseDoubleWith<Ext80>(Text, nullptr), ParseDoubleWith<X87>(Text, nullptr)))
    return "the parser's result differs between the arithmetics";
  for (std::size_t At = 0; At + 8 <= Size; At += 8) {
    const double Value = DoubleAt(Data + At);
    for (int Decimals = 0; Decimals <= 3; ++Decimals) {
      char Ours[FIXED_TEXT_MAX], Theirs[FIXED_TEXT_MAX];
      FormatFixedWith<Ext80>(Value, Decimals, Ours);
      FormatFixedWith<X87>(Value, Decimals, Theirs);
      if (std::strcmp(Ours, Theirs) != 0)
        return "the formatter's text differs between the arithmetics";
    }
  }
  return nullptr;
}

bool SameLoan(const LOAN &A, const LOAN &B) {
  return SameDouble(A.Principal, B.Principal) && SameDouble(A.APR, B.APR) && SameDouble(A.Months, B.Months) &&
         SameDouble(A.Payment, B.Payment) && SameDouble(A.MonthYield, B.MonthYield);
}

// A loan quantity from 8 bytes. The program's quantities come from the
// parser or from arithmetic, neither of which makes a signalling not-a-number,
// so one is made quiet here: where a compiler quiets it (on loading it into
// the x87 unit, or not until an operation) would otherwise decide the
// payload of a result.
double QuantityAt(const std::uint8_t *Data) {
  std::uint64_t Bits;
  std::memcpy(&Bits, Data, sizeof Bits);
  const std::uint64_t Exponent = 0x7FF0000000000000u, Quiet = 0x0008000000000000u;
  if ((Bits & Exponent) == Exponent && (Bits & ~(Exponent | 0x8000000000000000u)) != 0)
    Bits |= Quiet;
  double Value;
  std::memcpy(&Value, &Bits, sizeof Value);
  return Value;
}

// The first 33 bytes: a solve mode, then principal, APR and payment.
const char *CheckLoan(const std::uint8_t *Data, std::size_t Size) {
  if (Size < 33)
    return nullptr;
  static const char NAMES[12][CCH_MONTHNAME] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const SHORT Radio = (SHORT)(Data[0] % 4);
  LOAN Ours = {QuantityAt(Data + 1), QuantityAt(Data + 9), (double)(Data[0] >> 2) * 8, QuantityAt(Data + 17), 0};
  LOAN Theirs = Ours, Quick = Ours;
  const SOLVED Result = SolveWith<X87>(Radio, &Theirs);
  if (SolveWith<Ext80>(Radio, &Ours) != Result || !SameLoan(Ours, Theirs))
    return "the solver's result differs between the arithmetics";
  if (Solve(Radio, &Quick) != Result || !SameLoan(Quick, Theirs))
    return "the solver's plain double steps differ from the extended ones";
  LONG Count = ScheduleRowCount(Ours.Months);
  std::vector<MORTRECORD> OurRows(Count < (LONG)ROWS_MAX ? (std::size_t)Count : ROWS_MAX);
  std::vector<MORTRECORD> TheirRows(OurRows.size());
  const CDATE Start = {1, 2, 2025};
  FillScheduleWith<Ext80>(ChainRows(OurRows.data(), OurRows.size()), &Ours, Start, NAMES);
  FillScheduleWith<X87>(ChainRows(TheirRows.data(), TheirRows.size()), &Theirs, Start, NAMES);
  for (std::size_t I = 0; I < OurRows.size(); ++I)
    for (int Column = 0; Column < 4; ++Column)
      if (std::strcmp(OurRows[I].Money[Column], TheirRows[I].Money[Column]) != 0)
        return "a schedule text differs between the arithmetics";
  return nullptr;
}

} // namespace

const char *CheckExt80(const std::uint8_t *Data, std::size_t Size) {
  if (const char *Why = CheckChain(Data, Size))
    return Why;
  if (const char *Why = CheckTexts(Data, Size))
    return Why;
  return CheckLoan(Data, Size);
}

#else

const char *CheckExt80(const std::uint8_t *, std::size_t) {
  return nullptr;
}

#endif
