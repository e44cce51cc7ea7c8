// Rows of the lender's schedule, month by month or year by year.
#include "report/centsrows.h"

#include <cstring>

#include "loan/numtext.h"
#include "report/json.h"
#include "report/month.h"
#include "report/report.h"
#include "report/sink.h"

namespace {

constexpr char MONTH_HEADING[] = "Date          Payment   Principal    Interest Remaining Principal  Total Interest\n"
                                 "----------------------------------------------------------------------------------\n";
constexpr char YEAR_HEADING[] =
    "Year  Payments        Paid   Principal    Interest Remaining Principal  Total Interest\n"
    "--------------------------------------------------------------------------------------\n";

// Copies Text, turning each line feed into CR LF as the report does.
void PutLines(SINK *Sink, const char *Text, std::size_t Size) {
  for (std::size_t I = 0; I < Size && Text[I] != '\0'; ++I) {
    if (Text[I] == '\n')
      SinkByte(Sink, '\r');
    SinkByte(Sink, Text[I]);
  }
}

void PutRight(SINK *Sink, const char *Text, std::size_t Width) {
  for (std::size_t Pad = std::strlen(Text); Pad < Width; ++Pad)
    SinkByte(Sink, ' ');
  SinkText(Sink, Text);
}

void PutAmountRight(SINK *Sink, CENTS Amount, std::size_t Width) {
  char Text[CENTS_TEXT_MAX];
  FormatCents(Amount, Text);
  PutRight(Sink, Text, Width);
}

void PutAmount(SINK *Sink, CENTS Amount) {
  char Text[CENTS_TEXT_MAX];
  FormatCents(Amount, Text);
  SinkText(Sink, Text);
}

void PutCount(SINK *Sink, LONG Count, int Width) {
  char Text[INT_TEXT_MAX];
  FormatInt(Count, Width, Text);
  SinkText(Sink, Text);
}

// A JSON member: ",name:" (no comma for the first), then the figure.
void PutMember(SINK *Sink, const char *Name, BOOL fFirst) {
  if (!fFirst)
    SinkByte(Sink, ',');
  PutJsonString(Sink, Name);
  SinkByte(Sink, ':');
}

// An amount of a row with its name in CSV and JSON and its width in the
// report.
struct AMOUNT {
  const char *Name;
  CENTS Amount;
  std::size_t Width;
};

// A month row's amounts in their order; the extra is the sixth, written
// only when asked for.
constexpr std::size_t MONTH_AMOUNTS = 6;
void MonthAmounts(const CENTSROW *Row, AMOUNT (&Amounts)[MONTH_AMOUNTS]) {
  Amounts[0] = {"payment", Row->Payment, 12};
  Amounts[1] = {"principal", Row->Principal, 12};
  Amounts[2] = {"interest", Row->Interest, 12};
  Amounts[3] = {"remaining_principal", Row->Remaining, 20};
  Amounts[4] = {"total_interest", Row->TotalInterest, 16};
  Amounts[5] = {"extra", Row->Extra, 0};
}

constexpr std::size_t YEAR_AMOUNTS = 5;
void YearAmounts(const CENTSYEAR *Year, AMOUNT (&Amounts)[YEAR_AMOUNTS]) {
  Amounts[0] = {"paid", Year->Paid, 12};
  Amounts[1] = {"principal", Year->Principal, 12};
  Amounts[2] = {"interest", Year->Interest, 12};
  Amounts[3] = {"remaining_principal", Year->Remaining, 20};
  Amounts[4] = {"total_interest", Year->TotalInterest, 16};
}

void PutReportAmounts(SINK *Sink, const AMOUNT *Amounts, std::size_t Count) {
  for (std::size_t I = 0; I < Count; ++I)
    PutAmountRight(Sink, Amounts[I].Amount, Amounts[I].Width);
  SinkText(Sink, "\r\n");
}

void PutCsvAmounts(SINK *Sink, const AMOUNT *Amounts, std::size_t Count) {
  for (std::size_t I = 0; I < Count; ++I) {
    SinkByte(Sink, ',');
    PutAmount(Sink, Amounts[I].Amount);
  }
  SinkText(Sink, "\r\n");
}

void PutJsonAmounts(SINK *Sink, const AMOUNT *Amounts, std::size_t Count) {
  for (std::size_t I = 0; I < Count; ++I) {
    PutMember(Sink, Amounts[I].Name, FALSE);
    PutAmount(Sink, Amounts[I].Amount);
  }
  SinkByte(Sink, '}');
}

} // namespace

void FormatMonthDate(CDATE Month, const char (*MonthName)[CCH_MONTHNAME], char (&Date)[CCH_DATE]) {
  int Index = Month.month >= 1 && Month.month <= 12 ? Month.month - 1 : 0;
  SINK Sink = {Date, CCH_DATE, 0};
  char Name[CCH_MONTHNAME] = {};
  std::memcpy(Name, MonthName[Index], strnlen(MonthName[Index], CCH_MONTHNAME - 1));
  SinkText(&Sink, Name);
  SinkByte(&Sink, ' ');
  PutCount(&Sink, Month.year, 4);
  SinkEnd(&Sink);
}

std::size_t FormatCentsReportHead(const MORT *Mort, BOOL fYears, char *Out) {
  SINK Sink = {Out, CENTS_HEAD_MAX, 0};
  PutLines(&Sink, Mort->szHeader, CCH_HEADER);
  char Summary[REPORT_SUMMARY_LINE_MAX];
  FormatReportSummaryLine(Mort, Summary);
  SinkText(&Sink, Summary);
  PutLines(&Sink, "\n\n", 2);
  const char *Heading = fYears ? YEAR_HEADING : MONTH_HEADING;
  PutLines(&Sink, Heading, std::strlen(Heading));
  return SinkEnd(&Sink);
}

std::size_t FormatCentsReportRow(CDATE Month, const char (*MonthName)[CCH_MONTHNAME], const CENTSROW *Row, char *Out) {
  SINK Sink = {Out, CENTS_ROW_MAX, 0};
  char Date[CCH_DATE];
  FormatMonthDate(Month, MonthName, Date);
  SinkText(&Sink, Date);
  SinkText(&Sink, "  ");
  AMOUNT Amounts[MONTH_AMOUNTS];
  MonthAmounts(Row, Amounts);
  PutReportAmounts(&Sink, Amounts, MONTH_AMOUNTS - 1);
  return SinkEnd(&Sink);
}

std::size_t FormatCentsCsvRow(CDATE Month, const CENTSROW *Row, BOOL fExtra, char *Out) {
  SINK Sink = {Out, CENTS_ROW_MAX, 0};
  char Text[MONTH_TEXT_MAX];
  FormatMonth(Month, Text);
  SinkText(&Sink, Text);
  AMOUNT Amounts[MONTH_AMOUNTS];
  MonthAmounts(Row, Amounts);
  PutCsvAmounts(&Sink, Amounts, fExtra ? MONTH_AMOUNTS : MONTH_AMOUNTS - 1);
  return SinkEnd(&Sink);
}

std::size_t FormatCentsJsonRow(CDATE Month, const CENTSROW *Row, BOOL fExtra, BOOL fFirst, char *Out) {
  SINK Sink = {Out, CENTS_ROW_MAX, 0};
  SinkText(&Sink, fFirst ? "\n{" : ",\n{");
  char Text[MONTH_TEXT_MAX];
  FormatMonth(Month, Text);
  PutMember(&Sink, "month", TRUE);
  PutJsonString(&Sink, Text);
  AMOUNT Amounts[MONTH_AMOUNTS];
  MonthAmounts(Row, Amounts);
  PutJsonAmounts(&Sink, Amounts, fExtra ? MONTH_AMOUNTS : MONTH_AMOUNTS - 1);
  return SinkEnd(&Sink);
}

std::size_t FormatYearReportRow(const CENTSYEAR *Year, char *Out) {
  SINK Sink = {Out, CENTS_ROW_MAX, 0};
  PutCount(&Sink, Year->Year, 4);
  SinkText(&Sink, "  ");
  PutCount(&Sink, Year->Payments, 8);
  AMOUNT Amounts[YEAR_AMOUNTS];
  YearAmounts(Year, Amounts);
  PutReportAmounts(&Sink, Amounts, YEAR_AMOUNTS);
  return SinkEnd(&Sink);
}

std::size_t FormatYearCsvRow(const CENTSYEAR *Year, char *Out) {
  SINK Sink = {Out, CENTS_ROW_MAX, 0};
  PutCount(&Sink, Year->Year, 0);
  SinkByte(&Sink, ',');
  PutCount(&Sink, Year->Payments, 0);
  AMOUNT Amounts[YEAR_AMOUNTS];
  YearAmounts(Year, Amounts);
  PutCsvAmounts(&Sink, Amounts, YEAR_AMOUNTS);
  return SinkEnd(&Sink);
}

std::size_t FormatYearJsonRow(const CENTSYEAR *Year, BOOL fFirst, char *Out) {
  SINK Sink = {Out, CENTS_ROW_MAX, 0};
  SinkText(&Sink, fFirst ? "\n{" : ",\n{");
  PutMember(&Sink, "year", TRUE);
  PutCount(&Sink, Year->Year, 0);
  PutMember(&Sink, "payments", FALSE);
  PutCount(&Sink, Year->Payments, 0);
  AMOUNT Amounts[YEAR_AMOUNTS];
  YearAmounts(Year, Amounts);
  PutJsonAmounts(&Sink, Amounts, YEAR_AMOUNTS);
  return SinkEnd(&Sink);
}
