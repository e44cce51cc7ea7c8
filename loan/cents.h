// The lender's schedule: every amount kept in whole cents and every month's
// interest rounded to the cent, so the rows match a lender's statement to
// the cent. Exact integer arithmetic over the summary's texts (the
// principal and the payment with two decimals, the APR with three); only a
// recast payment comes from the solver. No allocation, no clock, no window.
// May be included by any layer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "loan/solver.h"
#include "platform/pmdef.h"

// An amount in cents, or an APR in thousandths of a percent.
typedef std::int64_t CENTS;

// The largest amount a cents schedule holds, in cents: 100000000000.00.
// Every input, and what is owed in any month, stays within its plus and
// minus; the running total of 65535 months of such interest still fits.
inline constexpr CENTS CENTS_LIMIT = 10000000000000;
// The largest APR, in thousandths of a percent: 1000000.000 %.
inline constexpr CENTS CENTS_APR_LIMIT = 1000000000;

// Longest text of an amount, terminator included: "-9223372036854775.808".
inline constexpr std::size_t CENTS_TEXT_MAX = 24;

// Reads a fixed-point text with exactly Decimals (1 to 3) fraction digits,
// an optional "-" and at least one integer digit, as a whole number of
// 10^-Decimals units. FALSE for any other text or a magnitude above Limit.
//   ("761.78", 2) -> 76178     ("3.875", 3) -> 3875     ("-0.00", 2) -> 0
//   ("infinity", 2) -> FALSE   ("1.5", 2) -> FALSE
BOOL ReadFixedUnits(const char *Text, int Decimals, CENTS Limit, CENTS *Value);

// The text of Value units of 10^-Decimals (1 to 3): "-" when negative,
// the whole units, the point and Decimals decimals. Writes at most
// CENTS_TEXT_MAX bytes; returns the length.
//   (69457, 3) -> "69.457"     (-5, 3) -> "-0.005"
std::size_t FormatFixedUnits(CENTS Value, int Decimals, char *Out);

// The text of Amount cents: "-" when negative, the whole units, the point
// and two decimals. Writes at most CENTS_TEXT_MAX bytes; returns the length.
//   16176135 -> "161761.35"     -5 -> "-0.05"     0 -> "0.00"
std::size_t FormatCents(CENTS Amount, char *Out);

// One month's interest on Balance cents at APR thousandths of a percent:
// Balance * APR / 1200, rounded half away from zero to the cent. Balance
// within CENTS_LIMIT and APR within CENTS_APR_LIMIT never overflow.
//   16200000 at 3875 -> 52313 (523.125 rounds up)     5000000 at 13250 -> 55208
CENTS MonthInterestCents(CENTS Balance, CENTS APR);

// A payment beyond the regular one in one month, counted from the first
// payment (0).
typedef struct _CENTSEXTRA {
  LONG Row;
  CENTS Amount;
} CENTSEXTRA;

typedef struct _CENTSPLAN {
  CENTS Principal;
  CENTS APR; // thousandths of a percent
  CENTS Payment;
  LONG Rows;   // the term in months
  CENTS Every; // paid beyond the payment every month
  const CENTSEXTRA *Once;
  std::size_t OnceCount;
  // After a month with a one-off extra, the payment that repays what is
  // left over the term's remaining months.
  BOOL fRecast;
  // The term goes on past the Rows months (a term beyond the schedule's
  // row limit): the last row pays as any other, and what it leaves is
  // still owed.
  BOOL fTermGoesOn = FALSE;
} CENTSPLAN;

// One month; Payment = Principal + Interest, Extra = what the payment
// holds beyond the regular one of the extras asked for (0 when nothing;
// never the last month's rest).
typedef struct _CENTSROW {
  CENTS Payment;
  CENTS Principal;
  CENTS Interest;
  CENTS Remaining;
  CENTS TotalInterest;
  CENTS Extra;
} CENTSROW;

typedef enum _CENTSRESULT {
  CENTS_DONE,
  CENTS_OUT_OF_RANGE,         // what is owed left the range of CENTS_LIMIT; no rows
  CENTS_PRINCIPAL_UNREADABLE, // the principal's text is not within CENTS_LIMIT
  CENTS_APR_UNREADABLE,       // the APR's text is not within CENTS_APR_LIMIT
  CENTS_PAYMENT_UNREADABLE,   // the payment's text is not within CENTS_LIMIT
  CENTS_PRINCIPAL_NEGATIVE,   // a negative principal is no debt to repay
} CENTSRESULT;

// The row of a month that owed Owed, Interest of it this month's, and paid
// Paid: Payment is the regular payment and Asked the extras asked for
// beyond it, Total the interest so far.
//   Interest 523, Owed 100523, Paid 1150, Payment 1000, Asked 150 -> principal 627, remaining 99373, extra 150
CENTSROW CentsMonthRow(CENTS Interest, CENTS Owed, CENTS Paid, CENTS Payment, CENTS Asked, CENTS Total);

// Why a cents schedule could not be made, as a message says it; empty for
// CENTS_DONE.
//   CENTS_OUT_OF_RANGE -> "what is owed grows beyond plus or minus 100000000000.00"
const char *CentsResultText(CENTSRESULT Result);

// The plan of a solved Loan of Rows months, from the texts its summary
// shows: the principal and the payment with two decimals, the APR with
// three; no extras. A loan without rows needs no figures; one whose term
// is longer than Rows goes on past them.
//   100000, 6, 360, 599.5505... -> 10000000, 6000, 59955, 360
//   100000, 0, 10000000, 0.01, 65535 rows -> fTermGoesOn
//   -1000, 6, 12, -86.07        -> CENTS_PRINCIPAL_NEGATIVE
CENTSRESULT ReadCentsLoan(const LOAN *Loan, LONG Rows, CENTSPLAN *Plan);

// Fills Rows (room for Plan->Rows rows) with the schedule of Plan and sets
// *Count to the rows written. Each month takes its interest; when what is
// then owed is at most the payment and that month's extras, or in the
// term's last month, the payment is all that is owed and the schedule ends
// there at 0.00. Otherwise the payment and the extras are paid, so a term
// that goes on past the rows ends them with what is still owed.
//   162000.00 at 3.875 %, 761.78, 360 months -> first row 761.78 = 238.65 + 523.13,
//                                              remaining 161761.35
CENTSRESULT FillCentsSchedule(const CENTSPLAN *Plan, CENTSROW *Rows, LONG *Count);

// The same schedule without its rows: *Count and the last row in *Last
// (all zero when there is none).
CENTSRESULT CentsScheduleEnd(const CENTSPLAN *Plan, LONG *Count, CENTSROW *Last);

// The ends of Count schedules at once, each the same as CentsScheduleEnd
// of Plans[I] gives: Results[I], Counts[I] and Lasts[I]. Ordinary loans
// (no one-off extras) whose balance never grows run side by side, which
// takes a batch's months several at a time; the rest, and the loans too
// large for the side-by-side steps to take exactly, run one by one.
void CentsScheduleEnds(const CENTSPLAN *Plans, std::size_t Count, CENTSRESULT *Results, LONG *Counts, CENTSROW *Lasts);
