// The schedule row builder. The balance, the month's interest and the
// running total keep full double precision from row to row; only the texts
// are rounded to cents.
#include "loan/schedule.h"

#include <cstring>

#include "loan/numtext.h"

namespace {

// Advances a payment month; the 16-bit year wraps like the record's field.
void NextMonth(CDATE *Month) {
  if (++Month->month > 12) {
    Month->month = 1;
    Month->year = (USHORT)(Month->year + 1);
  }
}

// "Jan 2025": the three-letter name, a blank and the year in at least four
// places; a five-digit year still fits the ten bytes of Date.
void FormatDate(char (&Date)[CCH_DATE], const char *Name, USHORT Year) {
  std::size_t Length = strnlen(Name, CCH_MONTHNAME - 1);
  std::memcpy(Date, Name, Length);
  Date[Length] = ' ';
  FormatInt(Year, 4, Date + Length + 1);
}

void SetMoney(PMORTRECORD Row, int Column, double Value) {
  FormatFixedField(Value, 2, Row->Money[Column], CCH_MONEY);
  Row->MoneyString[Column] = Row->Money[Column];
}

} // namespace

LONG ScheduleRowCount(double Months) {
  if (!(Months >= 0.0))
    return 0;
  if (Months >= (double)SCHEDULE_ROWS_MAX)
    return SCHEDULE_ROWS_MAX;
  return (LONG)Months;
}

CDATE FirstPaymentMonth(const std::tm &Local) {
  // Unsigned arithmetic wraps the year into 16 bits without overflowing.
  CDATE Month = {1, 0, (USHORT)((unsigned)Local.tm_year + 1900u)};
  if (Local.tm_mon >= 0 && Local.tm_mon < 11) {
    Month.month = (UCHAR)(Local.tm_mon + 2);
  } else {
    // December, or a month that names none of the twelve: January next.
    Month.month = 1;
    Month.year = (USHORT)(Month.year + 1);
  }
  return Month;
}

CDATE FirstPaymentMonthAt(std::time_t Time) {
  std::tm Local;
  if (!localtime_r(&Time, &Local)) {
    Local = std::tm{};
    Local.tm_year = 70;
  }
  return FirstPaymentMonth(Local);
}

void FillSchedule(PMORTRECORD First, const LOAN *Loan, CDATE Start, const char (*MonthName)[CCH_MONTHNAME]) {
  double Balance = Loan->Principal;
  double Total = 0.0;
  CDATE Month = Start;
  if (Month.month < 1 || Month.month > 12)
    Month.month = 1;
  for (PMORTRECORD Row = First; Row; Row = (PMORTRECORD)Row->RecordCore.preccNextRecord) {
    Row->RecordCore.cb = sizeof(MORTRECORD);
    FormatDate(Row->Date, MonthName[Month.month - 1], Month.year);
    Row->DateString = Row->Date;
    NextMonth(&Month);

    double Interest = (double)((long double)Balance * Loan->MonthYield);
    SetMoney(Row, 1, Interest);
    Balance = (double)((long double)Balance + Interest);
    Total = (double)((long double)Total + Interest);
    // The final payment is smaller: it clears what is still owed. A
    // not-a-number balance takes the full payment.
    if (Balance < Loan->Payment)
      SetMoney(Row, 0, (double)((long double)Balance - Interest));
    else
      SetMoney(Row, 0, (double)((long double)Loan->Payment - Interest));
    Balance = (double)((long double)Balance - Loan->Payment);
    if (Balance < 0.0)
      Balance = 0.0;
    SetMoney(Row, 2, Balance);
    SetMoney(Row, 3, Total);
  }
}
