// The lender's schedule in whole cents. A month's interest is one 64-bit
// product where it fits and is split at the divisor where it would not, so
// that every CPU gets it without a wider integer type.
#include "loan/cents.h"

#include "loan/digits.h"
#include "loan/numtext.h"
#include "loan/solver.h"

#include <cmath>

namespace {

// Cents times thousandths of a percent per month: 1200 * 1000.
constexpr std::uint64_t INTEREST_DIVISOR = 1200000;
// The highest APR whose product with any balance within CENTS_LIMIT fits
// one unsigned 64-bit integer: 1800.000 %.
constexpr std::uint64_t ONE_PRODUCT_APR = 1800000;
static_assert((UINT64_MAX - INTEREST_DIVISOR / 2) / ONE_PRODUCT_APR >= (std::uint64_t)CENTS_LIMIT,
              "a balance within the limit times the APR, and half the divisor, fit 64 bits");

CENTS Magnitude(CENTS Value) {
  return Value < 0 ? -Value : Value;
}

} // namespace

std::size_t FormatFixedUnits(CENTS Value, int Decimals, char *Out) {
  // The magnitude unsigned, so that the most negative value needs no
  // negation of its own.
  const std::uint64_t Size = Value < 0 ? 0 - (std::uint64_t)Value : (std::uint64_t)Value;
  std::size_t Length = 0;
  if (Value < 0)
    Out[Length++] = '-';
  if (Decimals == 2)
    Length += digits::PutUnits<2>(Size, Out + Length);
  else if (Decimals == 3)
    Length += digits::PutUnits<3>(Size, Out + Length);
  else
    Length += digits::PutUnits<1>(Size, Out + Length);
  Out[Length] = '\0';
  return Length;
}

namespace {

// The units that Value's text with Decimals decimals reads back as
// (ReadFixedUnits of FormatFixed's text). Where the text is Value rounded
// plainly, it is the sign, the units' digits, the point and the decimals,
// which read back as the units, signed, when within Limit; the rest are
// read from the text itself.
BOOL ReadShownUnits(double Value, int Decimals, CENTS Limit, CENTS *Units) {
  std::uint64_t Plain = 0;
  if (FixedUnitsPlainly(Value, Decimals, &Plain)) {
    if (Plain > (std::uint64_t)Limit)
      return FALSE;
    *Units = std::signbit(Value) ? -(CENTS)Plain : (CENTS)Plain;
    return TRUE;
  }
  char Text[FIXED_TEXT_MAX];
  FormatFixed(Value, Decimals, Text);
  return ReadFixedUnits(Text, Decimals, Limit, Units);
}

// The payment that repays Balance over Months at APR, as the summary would
// show it: the solver's payment rounded to its two-decimal text.
BOOL RecastPayment(CENTS Balance, CENTS APR, LONG Months, CENTS *Payment) {
  char Principal[CENTS_TEXT_MAX], Rate[CENTS_TEXT_MAX];
  FormatFixedUnits(Balance, 2, Principal);
  FormatFixedUnits(APR, 3, Rate);
  LOAN Loan = {ParseDouble(Principal, nullptr), ParseDouble(Rate, nullptr), (double)Months, 0.0, 0.0};
  if (Solve(SOLVE_PAYMENT, &Loan) != SOLVED_OK)
    return FALSE;
  return ReadShownUnits(Loan.Payment, 2, CENTS_LIMIT, Payment);
}

// The extras of month Row beyond the monthly one.
CENTS OnceExtras(const CENTSPLAN *Plan, LONG Row, BOOL *fAny) {
  CENTS Sum = 0;
  for (std::size_t I = 0; I < Plan->OnceCount; ++I) {
    if (Plan->Once[I].Row == Row) {
      Sum += Plan->Once[I].Amount;
      *fAny = TRUE;
    }
  }
  return Sum;
}

// A schedule that left the range keeps none of its rows.
CENTSRESULT LeftRange(LONG *Count) {
  *Count = 0;
  return CENTS_OUT_OF_RANGE;
}

} // namespace

BOOL ReadFixedUnits(const char *Text, int Decimals, CENTS Limit, CENTS *Value) {
  bool fNegative = *Text == '-';
  if (fNegative)
    ++Text;
  CENTS Units = 0;
  int Whole = 0;
  for (; *Text >= '0' && *Text <= '9'; ++Text, ++Whole) {
    Units = Units * 10 + (*Text - '0');
    if (Units > Limit)
      return FALSE;
  }
  if (Whole == 0 || *Text++ != '.')
    return FALSE;
  for (int I = 0; I < Decimals; ++I, ++Text) {
    if (*Text < '0' || *Text > '9')
      return FALSE;
    Units = Units * 10 + (*Text - '0');
  }
  if (*Text != '\0' || Units > Limit)
    return FALSE;
  *Value = fNegative ? -Units : Units;
  return TRUE;
}

std::size_t FormatCents(CENTS Amount, char *Out) {
  return FormatFixedUnits(Amount, 2, Out);
}

CENTS MonthInterestCents(CENTS Balance, CENTS APR) {
  std::uint64_t Size = (std::uint64_t)Magnitude(Balance), Rate = (std::uint64_t)Magnitude(APR);
  std::uint64_t Whole;
  if (Size <= (std::uint64_t)CENTS_LIMIT && Rate <= ONE_PRODUCT_APR) {
    // One product: Size * Rate <= 10^13 * 1.8 * 10^6 = 1.8 * 10^19, and with
    // the half divisor added it stays below 2^64 (about 1.8447 * 10^19).
    // Adding half the (even) divisor before the floor rounds up exactly
    // when the product's remainder is at least half, as the split does.
    Whole = (Size * Rate + INTEREST_DIVISOR / 2) / INTEREST_DIVISOR;
  } else {
    Whole = Size / INTEREST_DIVISOR * Rate;
    std::uint64_t Part = Size % INTEREST_DIVISOR * Rate;
    Whole += Part / INTEREST_DIVISOR;
    if (Part % INTEREST_DIVISOR * 2 >= INTEREST_DIVISOR)
      ++Whole;
  }
  return (Balance < 0) != (APR < 0) ? -(CENTS)Whole : (CENTS)Whole;
}

CENTSROW CentsMonthRow(CENTS Interest, CENTS Owed, CENTS Paid, CENTS Payment, CENTS Asked, CENTS Total) {
  CENTSROW Month;
  Month.Payment = Paid;
  Month.Interest = Interest;
  Month.Principal = Paid - Interest;
  // Only what was asked for beyond the payment: the last month's rest of
  // the rounding is the payment's own.
  Month.Extra = Paid <= Payment ? 0 : Paid - Payment < Asked ? Paid - Payment : Asked;
  Month.Remaining = Owed - Paid;
  Month.TotalInterest = Total;
  return Month;
}

namespace {

// The schedule's one walk: every month into Rows when it is not null, the
// last one into *Last.
CENTSRESULT WalkCents(const CENTSPLAN *Plan, CENTSROW *Rows, LONG *Count, CENTSROW *Last) {
  *Count = 0;
  *Last = CENTSROW{};
  CENTS Balance = Plan->Principal, Payment = Plan->Payment, Total = 0;
  for (LONG Row = 0; Row < Plan->Rows; ++Row) {
    CENTS Interest = MonthInterestCents(Balance, Plan->APR);
    CENTS Owed = Balance + Interest;
    if (Magnitude(Owed) > CENTS_LIMIT)
      return LeftRange(Count);
    BOOL fOnce = FALSE;
    CENTS Asked = Plan->Every + OnceExtras(Plan, Row, &fOnce);
    CENTS Paid = Payment + Asked;
    BOOL fLast = Owed <= Paid || (Row + 1 == Plan->Rows && !Plan->fTermGoesOn);
    if (fLast)
      Paid = Owed;
    Total += Interest;
    CENTSROW Month = CentsMonthRow(Interest, Owed, Paid, Payment, Asked, Total);
    Balance = Month.Remaining;
    if (Rows)
      Rows[Row] = Month;
    *Last = Month;
    *Count = Row + 1;
    if (fLast)
      break;
    if (Plan->fRecast && fOnce && !RecastPayment(Balance, Plan->APR, Plan->Rows - Row - 1, &Payment))
      return LeftRange(Count);
  }
  return CENTS_DONE;
}

} // namespace

const char *CentsResultText(CENTSRESULT Result) {
  switch (Result) {
  case CENTS_DONE:
    break;
  case CENTS_OUT_OF_RANGE:
    return "what is owed grows beyond plus or minus 100000000000.00";
  case CENTS_PRINCIPAL_UNREADABLE:
    return "the principal is beyond plus or minus 100000000000.00";
  case CENTS_APR_UNREADABLE:
    return "the APR is beyond plus or minus 1000000.000";
  case CENTS_PAYMENT_UNREADABLE:
    return "the payment is beyond plus or minus 100000000000.00";
  case CENTS_PRINCIPAL_NEGATIVE:
    return "a negative principal is no debt to repay";
  }
  return "";
}

CENTSRESULT ReadCentsLoan(const LOAN *Loan, LONG Rows, CENTSPLAN *Plan) {
  *Plan = CENTSPLAN{0, 0, 0, Rows, 0, nullptr, 0, FALSE};
  if (Rows <= 0)
    return CENTS_DONE;
  if (!ReadShownUnits(Loan->Principal, 2, CENTS_LIMIT, &Plan->Principal))
    return CENTS_PRINCIPAL_UNREADABLE;
  // What is owed is compared with what is paid, which a negative debt
  // always is below.
  if (Plan->Principal < 0)
    return CENTS_PRINCIPAL_NEGATIVE;
  Plan->fTermGoesOn = Loan->Months > (double)Rows;
  if (!ReadShownUnits(Loan->APR, 3, CENTS_APR_LIMIT, &Plan->APR))
    return CENTS_APR_UNREADABLE;
  if (!ReadShownUnits(Loan->Payment, 2, CENTS_LIMIT, &Plan->Payment))
    return CENTS_PAYMENT_UNREADABLE;
  return CENTS_DONE;
}

CENTSRESULT FillCentsSchedule(const CENTSPLAN *Plan, CENTSROW *Rows, LONG *Count) {
  CENTSROW Last;
  return WalkCents(Plan, Rows, Count, &Last);
}

CENTSRESULT CentsScheduleEnd(const CENTSPLAN *Plan, LONG *Count, CENTSROW *Last) {
  return WalkCents(Plan, nullptr, Count, Last);
}
