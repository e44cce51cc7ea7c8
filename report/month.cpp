// "YYYY-MM" months, from a date record or from a row's date text.
#include "report/month.h"

#include <cstring>

#include "report/sink.h"

namespace {

void PutDigits(SINK *Sink, unsigned Value, int Width) {
  char Digits[8];
  int Count = 0;
  do {
    Digits[Count++] = (char)('0' + Value % 10);
    Value /= 10;
  } while (Value > 0);
  for (int Pad = Count; Pad < Width; ++Pad)
    SinkByte(Sink, '0');
  while (Count > 0)
    SinkByte(Sink, Digits[--Count]);
}

// The month (1 to 12) and year a Date text names; FALSE when it names none.
BOOL ReadDate(const char *Date, const char (*MonthName)[CCH_MONTHNAME], CDATE *Month) {
  std::size_t Length = strnlen(Date, CCH_DATE);
  if (Length < 5 || Date[3] != ' ')
    return FALSE;
  Month->month = 0;
  for (int I = 0; I < 12; ++I)
    if (std::strncmp(Date, MonthName[I], 3) == 0)
      Month->month = (UCHAR)(I + 1);
  std::size_t At = 4;
  while (At < Length && Date[At] == ' ')
    ++At;
  unsigned Year = 0;
  std::size_t Digits = 0;
  for (; At < Length && Date[At] >= '0' && Date[At] <= '9'; ++At, ++Digits)
    Year = Year * 10 + (unsigned)(Date[At] - '0');
  if (Month->month == 0 || Digits == 0 || Digits > 5 || At != Length || Year > 65535)
    return FALSE;
  Month->year = (USHORT)Year;
  return TRUE;
}

} // namespace

std::size_t FormatMonth(CDATE Month, char *Out) {
  SINK Sink = {Out, MONTH_TEXT_MAX, 0};
  PutDigits(&Sink, Month.year, 4);
  SinkByte(&Sink, '-');
  PutDigits(&Sink, Month.month, 2);
  return SinkEnd(&Sink);
}

std::size_t FormatRowMonth(const char *Date, const char (*MonthName)[CCH_MONTHNAME], char *Out) {
  CDATE Month = {1, 0, 0};
  if (ReadDate(Date, MonthName, &Month))
    return FormatMonth(Month, Out);
  std::size_t Length = strnlen(Date, MONTH_TEXT_MAX - 1);
  std::memcpy(Out, Date, Length);
  Out[Length] = '\0';
  return Length;
}
