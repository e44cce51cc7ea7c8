// CSV rows of any table.
#include "report/csv.h"

#include <cstring>

namespace {

// Whether a text field is quoted for Byte (a double quote, CR, LF or the
// separator), or ends at it: a table, as a field's bytes are looked at one
// by one.
struct QUOTEDBYTES {
  bool fQuoted[256];
};
constexpr QUOTEDBYTES QUOTED = [] {
  QUOTEDBYTES Bytes = {};
  Bytes.fQuoted[(unsigned char)'\0'] = Bytes.fQuoted[(unsigned char)'"'] = true;
  Bytes.fQuoted[(unsigned char)'\r'] = Bytes.fQuoted[(unsigned char)'\n'] = true;
  return Bytes;
}();

bool EndsRun(char Byte, char Separator) {
  return QUOTED.fQuoted[(unsigned char)Byte] || Byte == Separator;
}

// A field quoted: its quotes doubled. The sink is the caller's copy, and
// its new length is returned, so that the caller's own stays in registers
// on the common path.
std::size_t PutQuoted(SINK Sink, const char *Text) {
  SinkByte(&Sink, '"');
  for (; *Text; ++Text) {
    if (*Text == '"')
      SinkByte(&Sink, '"');
    SinkByte(&Sink, *Text);
  }
  SinkByte(&Sink, '"');
  return Sink.Length;
}

// A text field: as it is, or quoted when it holds a byte that needs it.
inline void PutField(SINK *Sink, const char *Text, char Separator) {
  // Copied as it is in one pass, and taken back to be quoted in the rare
  // field that needs it; past the room, what is left is still looked at.
  std::size_t Start = Sink->Length;
  const char *At = SinkUntil(Sink, Text, [Separator](char Byte) { return EndsRun(Byte, Separator); });
  while (!EndsRun(*At, Separator))
    ++At;
  if (*At == '\0')
    return;
  SINK Again = {Sink->Out, Sink->Capacity, Start};
  Sink->Length = PutQuoted(Again, Text);
}

// A figure with its point made a comma.
inline void PutCommaFigure(SINK *Sink, const char *Text) {
  auto fStop = [](char Byte) { return Byte == '\0' || Byte == '.'; };
  const char *At = SinkUntil(Sink, Text, fStop);
  while (*At == '.') {
    SinkByte(Sink, ',');
    At = SinkUntil(Sink, At + 1, fStop);
  }
}

// The cells that are seldom in a line: a copied cell, and a figure with a
// decimal comma where the comma is the separator too, which quotes it
// where it has a point. Returns the sink's new length, as PutQuoted does.
std::size_t PutRareCell(SINK Sink, CELLKIND Kind, const char *Text) {
  if (Kind == CELL_COPIED) {
    PutCsvCopiedField(&Sink, Text);
    return Sink.Length;
  }
  BOOL fQuoted = std::strchr(Text, '.') != nullptr;
  if (fQuoted)
    SinkByte(&Sink, '"');
  PutCommaFigure(&Sink, Text);
  if (fQuoted)
    SinkByte(&Sink, '"');
  return Sink.Length;
}

// A cell as its kind asks. A figure of the program's (digits, a sign and a
// point, or a word) the comma dialect never quotes.
inline void PutCell(SINK *Sink, CELLKIND Kind, const char *Text, CSVDIALECT Dialect) {
  if (!Text)
    return;
  if (Kind == CELL_TEXT)
    PutField(Sink, Text, Dialect.Separator);
  else if (Kind == CELL_PLAIN || (Kind == CELL_FIGURE && !Dialect.fDecimalComma))
    SinkText(Sink, Text);
  else if (Kind == CELL_FIGURE && Dialect.Separator != ',')
    PutCommaFigure(Sink, Text);
  else
    Sink->Length = PutRareCell(*Sink, Kind, Text);
}

} // namespace

void PutCsvField(SINK *Sink, const char *Text) {
  PutField(Sink, Text, ',');
}

void PutCsvCopiedField(SINK *Sink, const char *Text) {
  if (Text[0] == '\0')
    return;
  // A spreadsheet splitting on a semicolon or a tab takes the quotes as
  // text when the comma follows them, and starts a cell at each of those:
  // so each piece that one begins is guarded as the cell's start is.
  auto fStop = [](char Byte) { return Byte == '\0' || Byte == '"' || Byte == ';' || Byte == '\t'; };
  SinkByte(Sink, '"');
  for (const char *At = Text;; ++At) {
    // The piece's blanks, then an apostrophe before a byte that would
    // start a formula; then the rest of the piece, its quotes doubled.
    for (; *At == ' ' || *At == '\r' || *At == '\n'; ++At)
      SinkByte(Sink, *At);
    if (*At == '=' || *At == '+' || *At == '-' || *At == '@')
      SinkByte(Sink, '\'');
    for (At = SinkUntil(Sink, At, fStop); *At == '"'; At = SinkUntil(Sink, At + 1, fStop)) {
      SinkByte(Sink, '"');
      SinkByte(Sink, '"');
    }
    // The end, or no room for the rest, which would be dropped; else a
    // semicolon or a tab, which begins the next piece.
    if (*At != ';' && *At != '\t')
      break;
    SinkByte(Sink, *At);
  }
  SinkByte(Sink, '"');
}

std::size_t FormatCsvHeader(const ROWTABLE *Table, const CSVDIALECT *Dialect, char *Out, std::size_t Capacity) {
  SINK Sink = {Out, Capacity, 0};
  for (int Column = 0; Column < Table->Count; ++Column) {
    if (Column > 0)
      SinkByte(&Sink, Dialect->Separator);
    PutCell(&Sink, Table->Columns[Column].Kind == CELL_COPIED ? CELL_COPIED : CELL_TEXT, Table->Columns[Column].pszName,
            *Dialect);
  }
  SinkText(&Sink, "\r\n");
  return SinkEnd(&Sink);
}

std::size_t FormatCsvLine(const ROWTABLE *Table, const ROW *Row, const CSVDIALECT *Dialect, char *Out,
                          std::size_t Capacity) {
  // What the line is made of is read once: each byte written might be any
  // of it as far as the compiler knows.
  SINK Sink = {Out, Capacity, 0};
  const CSVDIALECT Each = *Dialect;
  const ROWCOLUMN *const Columns = Table->Columns;
  const int Count = Table->Count;
  for (int Column = 0; Column < Count; ++Column) {
    if (Column > 0)
      SinkByte(&Sink, Each.Separator);
    PutCell(&Sink, Columns[Column].Kind, Row->Cell[Column], Each);
  }
  SinkText(&Sink, "\r\n");
  return SinkEnd(&Sink);
}

std::size_t FormatCsvRow(const MORTRECORD *Record, const char (*MonthName)[CCH_MONTHNAME], char *Out) {
  TABLEROWS State = {};
  State.MonthName = MonthName;
  ROW Row;
  ReadTableRow(&State, Record, &Row);
  return FormatCsvLine(&FULL_MONTHS, &Row, &CSV_COMMA_DIALECT, Out, CSV_ROW_MAX);
}

void WriteCsvRows(ROWSOURCE *Rows, const CSVDIALECT *Dialect, PUTBYTES Put, void *Out) {
  char Line[CSV_ROW_MAX];
  Put(Out, Line, FormatCsvHeader(Rows->Table, Dialect, Line, sizeof Line));
  ROW Row;
  while (Rows->Next(Rows, &Row))
    Put(Out, Line, FormatCsvLine(Rows->Table, &Row, Dialect, Line, sizeof Line));
}

void WriteCsv(const MORT *Mort, const MORTRECORD *First, NEXTROW Next, void *Rows, PUTBYTES Put, void *Out) {
  TABLEROWS State;
  ROWSOURCE Source = TableRowSource(&State, First, Next, Rows, Mort->MonthName);
  WriteCsvRows(&Source, &CSV_COMMA_DIALECT, Put, Out);
}
