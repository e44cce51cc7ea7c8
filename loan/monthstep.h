// One month of a schedule in the extended arithmetic: the interest on the
// balance, added to the balance and to the running total, then the payment
// taken off. Every step is rounded to the extended type, then to double, as
// every named quantity is. The schedule's rows and the batch's totals take
// these same steps, so their figures cannot drift apart. May be included by
// loan/ only; no text, no allocation.
#pragma once

#include "loan/stored.h"

// Adds one month's interest on *Balance to *Balance and to *Total and
// returns that interest.
//   Balance 100000, Total 0, MonthYield 0.005 -> 500, Balance 100500, Total 500
template <class Ext> double AddMonthInterest(double *Balance, double *Total, double MonthYield) {
  double Interest = StoredProduct<Ext>(*Balance, MonthYield);
  *Balance = StoredSum<Ext>(*Balance, Interest);
  *Total = StoredSum<Ext>(*Total, Interest);
  return Interest;
}

// Takes Payment off *Balance; a balance that falls below 0 is 0.
//   Balance 100500, Payment 600 -> 99900     Balance 300, Payment 600 -> 0
template <class Ext> void TakePayment(double *Balance, double Payment) {
  *Balance = StoredDifference<Ext>(*Balance, Payment);
  if (*Balance < 0.0)
    *Balance = 0.0;
}
