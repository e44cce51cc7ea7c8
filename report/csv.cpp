// CSV rows of the schedule.
#include "report/csv.h"

#include <cstring>

#include "report/month.h"

void PutCsvField(SINK *Sink, const char *Text) {
  if (std::strpbrk(Text, ",\"\r\n") == nullptr) {
    SinkText(Sink, Text);
    return;
  }
  SinkByte(Sink, '"');
  for (; *Text; ++Text) {
    if (*Text == '"')
      SinkByte(Sink, '"');
    SinkByte(Sink, *Text);
  }
  SinkByte(Sink, '"');
}

std::size_t FormatCsvRow(const MORTRECORD *Row, const char (*MonthName)[CCH_MONTHNAME], char *Out) {
  SINK Sink = {Out, CSV_ROW_MAX, 0};
  char Month[MONTH_TEXT_MAX];
  FormatRowMonth(Row->Date, MonthName, Month);
  PutCsvField(&Sink, Month);
  for (const char *Money : Row->Money) {
    char Field[CCH_MONEY];
    std::size_t Length = strnlen(Money, CCH_MONEY - 1);
    std::memcpy(Field, Money, Length);
    Field[Length] = '\0';
    SinkByte(&Sink, ',');
    PutCsvField(&Sink, Field);
  }
  SinkText(&Sink, "\r\n");
  return SinkEnd(&Sink);
}

void WriteCsv(const MORT *Mort, const MORTRECORD *First, NEXTROW Next, void *Rows, PUTBYTES Put, void *Out) {
  Put(Out, CSV_HEADER, sizeof CSV_HEADER - 1);
  char Line[CSV_ROW_MAX];
  for (const MORTRECORD *Row = First; Row; Row = Next(Row, Rows))
    Put(Out, Line, FormatCsvRow(Row, Mort->MonthName, Line));
}
