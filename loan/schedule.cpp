// The schedule row builder. The balance, the month's interest and the
// running total keep full double precision from row to row; only the texts
// are rounded to cents.
#include "loan/schedule.h"

#include <cstring>

#include "loan/extended.h"
#include "loan/monthstep.h"
#include "loan/numtext.h"

namespace {

// Advances a payment month; the 16-bit year wraps like the record's field.
void NextMonth(CDATE *Month) {
  if (++Month->month > 12) {
    Month->month = 1;
    Month->year = (USHORT)(Month->year + 1);
  }
}

// "Jan " to "Dec ": a month's name and the blank, padded to four bytes so
// that a row copies it in one fixed move.
struct DatePrefix {
  char Text[CCH_MONTHNAME];
  std::size_t Length;
};

// " 999", "2025", "65535": the year in at least four places and the
// terminator, padded with terminators to six bytes.
struct YearText {
  char Text[6];
  USHORT Year;
};

// The name and the blank never take more than four bytes, the year and its
// terminator never more than six: together they fill Date at most.
static_assert(CCH_MONTHNAME + sizeof(YearText::Text) <= CCH_DATE);

// A 16-bit year takes at most five places, so its text always fits.
void PrepareYear(YearText *Year, USHORT Value) {
  char Text[INT_TEXT_MAX] = {};
  FormatInt(Value, 4, Text);
  std::memcpy(Year->Text, Text, sizeof Year->Text);
  Year->Year = Value;
}

// The twelve prefixes from the names, each cut to three letters.
void PreparePrefixes(DatePrefix (&Prefix)[12], const char (*MonthName)[CCH_MONTHNAME]) {
  for (int I = 0; I < 12; ++I) {
    Prefix[I] = DatePrefix{};
    Prefix[I].Length = strnlen(MonthName[I], CCH_MONTHNAME - 1);
    std::memcpy(Prefix[I].Text, MonthName[I], Prefix[I].Length);
    Prefix[I].Text[Prefix[I].Length++] = ' ';
  }
}

// "Jan 2025": the three-letter name, a blank and the year in at least four
// places; a five-digit year still fits the ten bytes of Date.
void FormatDate(char (&Date)[CCH_DATE], const DatePrefix &Prefix, const YearText &Year) {
  std::memcpy(Date, Prefix.Text, sizeof Prefix.Text);
  std::memcpy(Date + Prefix.Length, Year.Text, sizeof Year.Text);
}

template <class Ext> void SetMoney(PMORTRECORD Row, int Column, double Value) {
  FormatFixedFieldWith<Ext>(Value, 2, Row->Money[Column], CCH_MONEY);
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

CDATE FirstPaymentMonth(std::int64_t Year, int Month) {
  // Unsigned arithmetic wraps the year into 16 bits without overflowing.
  CDATE First = {1, 0, (USHORT)(std::uint64_t)Year};
  if (Month >= 1 && Month < 12) {
    First.month = (UCHAR)(Month + 1);
  } else {
    // December, or a month that names none of the twelve: January next.
    First.month = 1;
    First.year = (USHORT)(First.year + 1);
  }
  return First;
}

PMORTRECORD ChainRows(PMORTRECORD Rows, std::size_t Count) {
  if (Count == 0)
    return nullptr;
  for (std::size_t I = 0; I + 1 < Count; ++I)
    Rows[I].RecordCore.preccNextRecord = &Rows[I + 1].RecordCore;
  Rows[Count - 1].RecordCore.preccNextRecord = nullptr;
  return Rows;
}

template <class Ext>
void FillScheduleWith(PMORTRECORD First, const LOAN *Loan, CDATE Start, const char (*MonthName)[CCH_MONTHNAME]) {
  double Balance = Loan->Principal;
  double Total = 0.0;
  CDATE Month = Start;
  if (Month.month < 1 || Month.month > 12)
    Month.month = 1;
  DatePrefix Prefix[12];
  PreparePrefixes(Prefix, MonthName);
  YearText Year;
  PrepareYear(&Year, Month.year);
  for (PMORTRECORD Row = First; Row; Row = (PMORTRECORD)Row->RecordCore.preccNextRecord) {
    Row->RecordCore.cb = sizeof(MORTRECORD);
    if (Year.Year != Month.year)
      PrepareYear(&Year, Month.year);
    FormatDate(Row->Date, Prefix[Month.month - 1], Year);
    Row->DateString = Row->Date;
    NextMonth(&Month);

    double Interest = AddMonthInterest<Ext>(&Balance, &Total, Loan->MonthYield);
    SetMoney<Ext>(Row, 1, Interest);
    // The final payment is smaller: it clears what is still owed. A
    // not-a-number balance takes the full payment.
    if (Balance < Loan->Payment)
      SetMoney<Ext>(Row, 0, StoredDifference<Ext>(Balance, Interest));
    else
      SetMoney<Ext>(Row, 0, StoredDifference<Ext>(Loan->Payment, Interest));
    TakePayment<Ext>(&Balance, Loan->Payment);
    SetMoney<Ext>(Row, 2, Balance);
    SetMoney<Ext>(Row, 3, Total);
  }
}

template void FillScheduleWith<Ext80>(PMORTRECORD, const LOAN *, CDATE, const char (*)[CCH_MONTHNAME]);
#ifdef KORVANE_HAS_X87
template void FillScheduleWith<X87>(PMORTRECORD, const LOAN *, CDATE, const char (*)[CCH_MONTHNAME]);
#endif

void FillSchedule(PMORTRECORD First, const LOAN *Loan, CDATE Start, const char (*MonthName)[CCH_MONTHNAME]) {
  FillScheduleWith<Extended>(First, Loan, Start, MonthName);
}
