// The JSON object of one loan.
#include "report/json.h"

#include <cstring>

#include "report/report.h"
#include "report/utf8.h"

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

void PutCell(SINK *Sink, CELLKIND Kind, const char *Text) {
  if (!Text)
    SinkText(Sink, "null");
  else if (Kind == CELL_FIGURE)
    PutJsonFigure(Sink, Text);
  else
    PutJsonString(Sink, Text);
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
    } else if (*At < 0x80) {
      SinkByte(Sink, (char)*At);
    } else if (std::size_t Length = Utf8SequenceLength((const char *)At)) {
      for (std::size_t I = 1; I < Length; ++I)
        SinkByte(Sink, (char)*At++);
      SinkByte(Sink, (char)*At);
    } else {
      SinkText(Sink, UTF8_REPLACEMENT);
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

std::size_t FormatJsonObject(const ROWTABLE *Table, const ROW *Row, const char *Before, const char *After, char *Out,
                             std::size_t Capacity) {
  SINK Sink = {Out, Capacity, 0};
  SinkText(&Sink, Before);
  SinkByte(&Sink, '{');
  for (int Column = 0; Column < Table->Count; ++Column) {
    if (Column > 0)
      SinkByte(&Sink, ',');
    PutName(&Sink, Table->Columns[Column].pszName);
    PutCell(&Sink, Table->Columns[Column].Kind, Row->Cell[Column]);
  }
  SinkByte(&Sink, '}');
  SinkText(&Sink, After);
  return SinkEnd(&Sink);
}

std::size_t FormatJsonRow(const MORTRECORD *Record, const char (*MonthName)[CCH_MONTHNAME], BOOL fFirst, char *Out) {
  TABLEROWS State = {};
  State.MonthName = MonthName;
  ROW Row;
  ReadTableRow(&State, Record, &Row);
  return FormatJsonObject(&FULL_MONTHS, &Row, fFirst ? "\n" : ",\n", "", Out, JSON_ROW_MAX);
}

void WriteJsonRows(const SCHEDULEHEAD *Head, ROWSOURCE *Rows, PUTBYTES Put, void *Out) {
  // The total interest is the last row's; a loan without rows paid none.
  char Total[CENTS_TEXT_MAX > CCH_MONEY + 1 ? CENTS_TEXT_MAX : CCH_MONEY + 1] = "0.00";
  const int TotalColumn = ColumnOf(Rows->Table, ROLE_TOTAL);
  ROW Row;
  if (Head->pszTotal) {
    CopyText(Total, Head->pszTotal);
  } else {
    while (Rows->Next(Rows, &Row))
      CopyText(Total, Row.Cell[TotalColumn]);
    Rows->Rewind(Rows);
  }
  static_assert(JSON_HEAD_MAX >= JSON_ROW_MAX);
  char Piece[JSON_HEAD_MAX];
  Put(Out, Piece, FormatJsonHead(Head->Mort, Head->pszSolve, Head->FirstPayment, Total, Piece));
  for (BOOL fFirst = TRUE; Rows->Next(Rows, &Row); fFirst = FALSE)
    Put(Out, Piece, FormatJsonObject(Rows->Table, &Row, fFirst ? "\n" : ",\n", "", Piece, JSON_ROW_MAX));
  Put(Out, JSON_TAIL, sizeof JSON_TAIL - 1);
}

void WriteJson(const MORT *Mort, const char *Solve, CDATE FirstPayment, const MORTRECORD *First, NEXTROW Next,
               void *Rows, PUTBYTES Put, void *Out) {
  SCHEDULEHEAD Head = {Mort, Solve, FirstPayment, nullptr, nullptr};
  TABLEROWS State;
  ROWSOURCE Source = TableRowSource(&State, First, Next, Rows, Mort->MonthName);
  WriteJsonRows(&Head, &Source, Put, Out);
}
