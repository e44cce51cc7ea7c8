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

// A byte a string cannot carry as it is: a quote, a backslash, a control
// (the terminator among them), or one above ASCII, which may begin no
// UTF-8 sequence.
struct SPECIALBYTES {
  bool fSpecial[256];
};
constexpr SPECIALBYTES SPECIAL = [] {
  SPECIALBYTES Bytes = {};
  for (int Byte = 0; Byte < 256; ++Byte)
    Bytes.fSpecial[Byte] = Byte == '"' || Byte == '\\' || Byte < 0x20 || Byte >= 0x80;
  return Bytes;
}();

bool IsSpecial(char Byte) {
  return SPECIAL.fSpecial[(unsigned char)Byte];
}

// The rest of a string from Text, a special byte, on, without the closing
// quote: each special byte escaped, replaced or taken with its sequence,
// the runs between copied. The sink is the caller's copy and its new
// length is returned, so that the caller's own stays in registers.
std::size_t PutEscaped(SINK Sink, const char *Text) {
  static const char Hex[] = "0123456789abcdef";
  const unsigned char *At = (const unsigned char *)Text;
  do {
    if (*At == '"' || *At == '\\') {
      SinkByte(&Sink, '\\');
      SinkByte(&Sink, (char)*At);
    } else if (*At < 0x20) {
      SinkText(&Sink, "\\u00");
      SinkByte(&Sink, Hex[*At >> 4]);
      SinkByte(&Sink, Hex[*At & 15]);
    } else if (std::size_t Length = Utf8SequenceLength((const char *)At)) {
      for (std::size_t I = 1; I < Length; ++I)
        SinkByte(&Sink, (char)*At++);
      SinkByte(&Sink, (char)*At);
    } else {
      SinkText(&Sink, UTF8_REPLACEMENT);
    }
    At = (const unsigned char *)SinkUntil(&Sink, (const char *)At + 1, IsSpecial);
  } while (*At != '\0' && IsSpecial((char)*At));
  return Sink.Length;
}

// A string: its first run of plain bytes, most often all of it, copied
// here. A run cut short by the room leaves the sink full, so the rest and
// the closing quote are dropped as they would be one by one.
inline void PutString(SINK *Sink, const char *Text) {
  SinkByte(Sink, '"');
  const char *At = SinkUntil(Sink, Text, IsSpecial);
  if (*At != '\0' && IsSpecial(*At))
    Sink->Length = PutEscaped(*Sink, At);
  SinkByte(Sink, '"');
}

// IsJsonNumber, which the writers take inline: an exported function may be
// replaced at load time, so the compiler calls it instead.
inline BOOL IsNumber(const char *Text) {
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

inline void PutFigure(SINK *Sink, const char *Figure) {
  if (IsNumber(Figure))
    SinkText(Sink, Figure);
  else
    PutString(Sink, Figure);
}

inline void PutName(SINK *Sink, const char *Name) {
  PutString(Sink, Name);
  SinkByte(Sink, ':');
}

inline void PutCell(SINK *Sink, CELLKIND Kind, const char *Text) {
  if (!Text)
    SinkText(Sink, "null");
  else if (Kind == CELL_FIGURE)
    PutFigure(Sink, Text);
  else
    PutString(Sink, Text);
}

} // namespace

BOOL IsJsonNumber(const char *Text) {
  return IsNumber(Text);
}

void PutJsonString(SINK *Sink, const char *Text) {
  PutString(Sink, Text);
}

void PutJsonFigure(SINK *Sink, const char *Figure) {
  PutFigure(Sink, Figure);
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
  // The table is read once: each byte written might be any of it as far
  // as the compiler knows.
  SINK Sink = {Out, Capacity, 0};
  const ROWCOLUMN *const Columns = Table->Columns;
  const int Count = Table->Count;
  SinkText(&Sink, Before);
  SinkByte(&Sink, '{');
  for (int Column = 0; Column < Count; ++Column) {
    if (Column > 0)
      SinkByte(&Sink, ',');
    PutName(&Sink, Columns[Column].pszName);
    PutCell(&Sink, Columns[Column].Kind, Row->Cell[Column]);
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
