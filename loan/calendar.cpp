// Months of the payment calendar and their two texts.
#include "loan/calendar.h"

#include <cstring>

#include "loan/digits.h"
#include "loan/numtext.h"

namespace {

// Value in at least Width digits, zeros in front; returns the end.
char *PutPadded(char *Out, unsigned Value, std::size_t Width) {
  for (std::size_t Count = digits::DigitCount(Value); Count < Width; ++Count)
    *Out++ = '0';
  return Out + digits::PutDigits(Value, Out);
}

// Reads exactly Min to Max digits that end the text or stop at Stop.
BOOL ReadDigits(const char *Text, char Stop, std::size_t Min, std::size_t Max, unsigned *Value, const char **End) {
  std::size_t Count = 0;
  *Value = 0;
  for (; Text[Count] >= '0' && Text[Count] <= '9'; ++Count) {
    if (Count == Max)
      return FALSE;
    *Value = *Value * 10 + (unsigned)(Text[Count] - '0');
  }
  *End = Text + Count;
  return Count >= Min && **End == Stop;
}

} // namespace

CDATE CalendarStart(CDATE Start) {
  if (Start.month < 1 || Start.month > 12)
    Start.month = 1;
  return Start;
}

CDATE MonthOfRow(CDATE Start, LONG Row) {
  CDATE Month = CalendarStart(Start);
  if (Row < 1)
    return Month;
  // Whole years first, then the months left; unsigned arithmetic wraps the
  // year into 16 bits as stepping a month at a time does.
  unsigned Ahead = (unsigned)Row + (unsigned)(Month.month - 1);
  Month.year = (USHORT)(Month.year + Ahead / 12u);
  Month.month = (UCHAR)(Ahead % 12u + 1u);
  return Month;
}

CDATE LastPaymentMonth(CDATE Start, LONG Rows) {
  return MonthOfRow(Start, Rows - 1);
}

LONG RowOfMonth(CDATE Start, CDATE Month) {
  CDATE First = CalendarStart(Start);
  return ((LONG)Month.year - (LONG)First.year) * 12 + (LONG)Month.month - (LONG)First.month;
}

CDATE FirstPaymentMonth(std::int64_t Year, int Month) {
  // Unsigned arithmetic wraps the year into 16 bits without overflowing.
  CDATE First = {1, (UCHAR)(Month >= 1 && Month <= 12 ? Month : 12), (USHORT)(std::uint64_t)Year};
  StepMonth(&First);
  return First;
}

std::size_t FormatMonth(CDATE Month, char *Out) {
  if (Month.year < 10000 && Month.month < 100) {
    // Years below 10000 fill exactly four places and months below 100
    // two, so that the text has one fixed layout.
    digits::PutExactly<4>(Month.year, Out);
    Out[4] = '-';
    digits::PutPair(Out + 5, Month.month);
    Out[7] = '\0';
    return 7;
  }
  char *End = PutPadded(Out, Month.year, 4);
  *End++ = '-';
  End = PutPadded(End, Month.month, 2);
  *End = '\0';
  return (std::size_t)(End - Out);
}

BOOL ReadMonth(const char *Text, CDATE *Month) {
  unsigned Year, Number;
  const char *End;
  if (!ReadDigits(Text, '-', 4, 5, &Year, &End) || !ReadDigits(End + 1, '\0', 2, 2, &Number, &End))
    return FALSE;
  if (Year < 1 || Year > 65535 || Number < 1 || Number > 12)
    return FALSE;
  *Month = CDATE{1, (UCHAR)Number, (USHORT)Year};
  return TRUE;
}

void PrepareMonthDates(MONTHDATES *Dates, const char (*MonthName)[CCH_MONTHNAME]) {
  *Dates = MONTHDATES{};
  for (int I = 0; I < 12; ++I) {
    Dates->Prefix[I].Length = strnlen(MonthName[I], CCH_MONTHNAME - 1);
    std::memcpy(Dates->Prefix[I].Text, MonthName[I], Dates->Prefix[I].Length);
    Dates->Prefix[I].Text[Dates->Prefix[I].Length++] = ' ';
  }
}

// The name and the blank never take more than four bytes, the year and its
// terminator never more than six: together they fill Date at most.
static_assert(CCH_MONTHNAME + sizeof(MONTHDATES::Year) <= CCH_DATE);

void FormatMonthDateWith(MONTHDATES *Dates, CDATE Month, char (&Date)[CCH_DATE]) {
  if (!Dates->fYear || Dates->YearValue != Month.year) {
    // A 16-bit year takes at most five places, so its text always fits.
    char Text[INT_TEXT_MAX] = {};
    FormatInt(Month.year, 4, Text);
    std::memcpy(Dates->Year, Text, sizeof Dates->Year);
    Dates->YearValue = Month.year;
    Dates->fYear = TRUE;
  }
  const auto &Prefix = Dates->Prefix[CalendarStart(Month).month - 1];
  std::memcpy(Date, Prefix.Text, sizeof Prefix.Text);
  std::memcpy(Date + Prefix.Length, Dates->Year, sizeof Dates->Year);
}

void FormatMonthDate(CDATE Month, const char (*MonthName)[CCH_MONTHNAME], char (&Date)[CCH_DATE]) {
  MONTHDATES Dates;
  PrepareMonthDates(&Dates, MonthName);
  FormatMonthDateWith(&Dates, Month, Date);
}

BOOL ReadMonthDate(const char *Date, const char (*MonthName)[CCH_MONTHNAME], CDATE *Month) {
  std::size_t Length = strnlen(Date, CCH_DATE);
  if (Length < 5 || Date[3] != ' ')
    return FALSE;
  // The last name whose first three characters match, as strncmp would
  // find them (the first five of Date are not NUL), without a call for each
  // of the twelve: a long CSV report reads a date on every row.
  UCHAR Number = 0;
  for (int I = 11; I >= 0 && Number == 0; --I)
    if (Date[0] == MonthName[I][0] && Date[1] == MonthName[I][1] && Date[2] == MonthName[I][2])
      Number = (UCHAR)(I + 1);
  std::size_t At = 4;
  while (At < Length && Date[At] == ' ')
    ++At;
  unsigned Year = 0;
  std::size_t Digits = 0;
  for (; At < Length && Date[At] >= '0' && Date[At] <= '9'; ++At, ++Digits)
    Year = Year * 10 + (unsigned)(Date[At] - '0');
  if (Number == 0 || Digits == 0 || Digits > 5 || At != Length || Year > 65535)
    return FALSE;
  *Month = CDATE{1, Number, (USHORT)Year};
  return TRUE;
}

namespace {

LONG DaysInMonth(LONG Year, LONG Month) {
  static const LONG DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  BOOL fLeap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
  return Month == 2 && fLeap ? 29 : DAYS[Month - 1];
}

} // namespace

BOOL IsCalendarDay(CDATE Day) {
  return Day.year >= 1 && Day.month >= 1 && Day.month <= 12 && Day.day >= 1 &&
         Day.day <= DaysInMonth(Day.year, Day.month);
}

LONG DayNumber(CDATE Day) {
  // Years counted from March, so that a leap day ends its year.
  LONG Year = Day.month <= 2 ? Day.year - 1 : Day.year;
  LONG Era = Year / 400;
  LONG YearOfEra = Year - Era * 400;
  LONG DayOfYear = (153 * (Day.month > 2 ? Day.month - 3 : Day.month + 9) + 2) / 5 + Day.day - 1;
  return Era * 146097 + YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
}

CDATE MonthsBefore(CDATE Day, LONG Months) {
  LONG Index = (LONG)Day.year * 12 + Day.month - 1 - Months;
  LONG Year = Index / 12, Month = Index % 12 + 1;
  LONG Last = DaysInMonth(Year, Month);
  return CDATE{(UCHAR)(Day.day < Last ? Day.day : Last), (UCHAR)Month, (USHORT)Year};
}
