// The JSON object of one loan.
#include "report/json.h"

#include <cstring>

#include "report/month.h"
#include "report/report.h"

namespace {

bool IsDigit(char Byte) {
  return Byte >= '0' && Byte <= '9';
}

const char *SkipDigits(const char *Text) {
  while (IsDigit(*Text))
    ++Text;
  return Text;
}

void PutName(SINK *Sink, const char *Name) {
  PutJsonString(Sink, Name);
  SinkByte(Sink, ':');
}

// A Money text of a row, which fills its field when it is 31 characters.
void PutMoney(SINK *Sink, const char *Name, const char (&Money)[CCH_MONEY]) {
  char Figure[CCH_MONEY];
  std::size_t Length = strnlen(Money, CCH_MONEY - 1);
  std::memcpy(Figure, Money, Length);
  Figure[Length] = '\0';
  SinkByte(Sink, ',');
  PutName(Sink, Name);
  PutJsonFigure(Sink, Figure);
}

} // namespace

BOOL IsJsonNumber(const char *Text) {
  if (*Text == '-')
    ++Text;
  if (*Text == '0')
    ++Text;
  else if (IsDigit(*Text))
    Text = SkipDigits(Text);
  else
    return FALSE;
  if (*Text == '.') {
    if (!IsDigit(Text[1]))
      return FALSE;
    Text = SkipDigits(Text + 1);
  }
  if (*Text == 'e' || *Text == 'E') {
    ++Text;
    if (*Text == '+' || *Text == '-')
      ++Text;
    if (!IsDigit(*Text))
      return FALSE;
    Text = SkipDigits(Text);
  }
  return *Text == '\0';
}

void PutJsonString(SINK *Sink, const char *Text) {
  static const char Hex[] = "0123456789abcdef";
  SinkByte(Sink, '"');
  for (const unsigned char *At = (const unsigned char *)Text; *At; ++At) {
    if (*At == '"' || *At == '\\') {
      SinkByte(Sink, '\\');
      SinkByte(Sink, (char)*At);
    } else if (*At < 0x20) {
      SinkText(Sink, "\\u00");
      SinkByte(Sink, Hex[*At >> 4]);
      SinkByte(Sink, Hex[*At & 15]);
    } else {
      SinkByte(Sink, (char)*At);
    }
  }
  SinkByte(Sink, '"');
}

void PutJsonFigure(SINK *Sink, const char *Figure) {
  if (IsJsonNumber(Figure))
    SinkText(Sink, Figure);
  else
    PutJsonString(Sink, Figure);
}

std::size_t FormatJsonHead(const MORT *Mort, const char *Solve, CDATE FirstPayment, const char *TotalInterest,
                           char *Out) {
  SINK Sink = {Out, JSON_HEAD_MAX, 0};
  REPORTSUMMARY Summary;
  FormatReportSummary(Mort, &Summary);
  char Month[MONTH_TEXT_MAX];
  FormatMonth(FirstPayment, Month);
  const struct {
    const char *Name;
    const char *Figure;
  } Figures[] = {
      {"principal", Summary.szPrincipal},
      {"apr",       Summary.szAPR      },
      {"months",    Summary.szMonths   },
      {"payment",   Summary.szPayment  },
  };
  SinkByte(&Sink, '{');
  PutName(&Sink, "solve");
  PutJsonString(&Sink, Solve);
  for (const auto &Each : Figures) {
    SinkByte(&Sink, ',');
    PutName(&Sink, Each.Name);
    PutJsonFigure(&Sink, Each.Figure);
  }
  SinkByte(&Sink, ',');
  PutName(&Sink, "first_payment");
  PutJsonString(&Sink, Month);
  SinkByte(&Sink, ',');
  PutName(&Sink, "total_interest");
  PutJsonFigure(&Sink, TotalInterest);
  SinkText(&Sink, ",\"rows\":[");
  return SinkEnd(&Sink);
}

std::size_t FormatJsonRow(const MORTRECORD *Row, const char (*MonthName)[CCH_MONTHNAME], BOOL fFirst, char *Out) {
  SINK Sink = {Out, JSON_ROW_MAX, 0};
  char Month[MONTH_TEXT_MAX];
  FormatRowMonth(Row->Date, MonthName, Month);
  SinkText(&Sink, fFirst ? "\n{" : ",\n{");
  PutName(&Sink, "month");
  PutJsonString(&Sink, Month);
  PutMoney(&Sink, "principal", Row->Money[0]);
  PutMoney(&Sink, "interest", Row->Money[1]);
  PutMoney(&Sink, "remaining_principal", Row->Money[2]);
  PutMoney(&Sink, "total_interest", Row->Money[3]);
  SinkByte(&Sink, '}');
  return SinkEnd(&Sink);
}

void WriteJson(const MORT *Mort, const char *Solve, CDATE FirstPayment, const MORTRECORD *First, NEXTROW Next,
               void *Rows, PUTBYTES Put, void *Out) {
  char Total[CCH_MONEY] = "0.00";
  for (const MORTRECORD *Row = First; Row; Row = Next(Row, Rows)) {
    if (!Next(Row, Rows)) {
      std::size_t Length = strnlen(Row->Money[3], CCH_MONEY - 1);
      std::memcpy(Total, Row->Money[3], Length);
      Total[Length] = '\0';
    }
  }
  static_assert(JSON_HEAD_MAX >= JSON_ROW_MAX);
  char Piece[JSON_HEAD_MAX];
  Put(Out, Piece, FormatJsonHead(Mort, Solve, FirstPayment, Total, Piece));
  for (const MORTRECORD *Row = First; Row; Row = Next(Row, Rows))
    Put(Out, Piece, FormatJsonRow(Row, Mort->MonthName, Row == First, Piece));
  Put(Out, JSON_TAIL, sizeof JSON_TAIL - 1);
}
