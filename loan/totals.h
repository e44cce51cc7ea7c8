// The end of a schedule without its texts: the running total of interest
// after the last payment, for callers that print only that (the
// companion's batches). Pure computation: no text, no
// allocation, no window, no clock. Included by cli/ and the benchmarks.
#pragma once

#include <cstddef>

#include "Korvane.h"
#include "loan/solver.h"

// The running total of interest after Rows payments of Loan, bit for bit
// the total that FillSchedule shows in the last of Rows rows: the balance
// starts at Loan->Principal and each month takes the same interest,
// balance and total steps. 0.0 when Rows is 0 or less.
//   100000 at 6 %, payment 599.5505..., 360 rows -> shows as 115838.19
//   100000 at 0 %, payment 300, 4 rows           -> 0.0
double ScheduleTotal(const LOAN *Loan, LONG Rows);

// The last of Rows rows of Loan's schedule as FillSchedule fills it, its
// four figures bit for bit before they become texts: the principal part,
// the interest, what remains owed and the total interest. All 0.0 when
// Rows is 0 or less.
//   100000 at 6 %, payment 599.5505..., 360 rows -> 596.57, 2.98, 0.00, 115838.19
typedef struct _SCHEDULEEND {
  double Principal;
  double Interest;
  double Remaining;
  double Total;
} SCHEDULEEND;
SCHEDULEEND ScheduleEnd(const LOAN *Loan, LONG Rows);

// ScheduleTotal of Count loans at once: Total[I] = ScheduleTotal(&Loan[I],
// Rows[I]). Loans run side by side where the processor can, which is what
// makes a batch fast; the figures never differ from ScheduleTotal's.
void ScheduleTotals(const LOAN *Loan, const LONG *Rows, double *Total, std::size_t Count);

// ScheduleTotals for a total that is shown with two decimals: Total[I] may
// differ from ScheduleTotal(&Loan[I], Rows[I]) in its last binary places,
// never in its FormatFixed or FormatFixedField text with two decimals.
// Most loans take the exact schedule's total in closed form in plain
// doubles, with a bound on its error, which makes it many times faster
// than ScheduleTotals.
void ScheduleTotalsForText(const LOAN *Loan, const LONG *Rows, double *Total, std::size_t Count);
