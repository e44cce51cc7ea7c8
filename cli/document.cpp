// The formats of korvane-cli's output, one row of WRITERS each: what comes
// before the rows, each row, and what comes after them.
#include "cli/document.h"

#include <cstring>

#include "report/chart.h"
#include "report/csv.h"
#include "report/json.h"
#include "report/report.h"

namespace {

std::size_t Copy(const char *Text, char *Out) {
  std::size_t Length = std::strlen(Text);
  std::memcpy(Out, Text, Length + 1);
  return Length;
}

std::size_t Nothing(const DOCUMENT *, char *Out) {
  Out[0] = '\0';
  return 0;
}

std::size_t CsvHead(const DOCUMENT *, char *Out) {
  return Copy(CSV_HEADER, Out);
}

std::size_t CsvRow(const DOCUMENT *Document, const MORTRECORD *Row, char *Out) {
  return FormatCsvRow(Row, Document->Mort->MonthName, Out);
}

// The total interest is the last row's; a loan without rows paid none.
std::size_t JsonHead(const DOCUMENT *Document, char *Out) {
  const char *Total = "0.00";
  char Last[CCH_MONEY];
  for (const MORTRECORD *Row = Document->First; Row; Row = NextChainedRow(Row, nullptr)) {
    if (!NextChainedRow(Row, nullptr)) {
      std::size_t Length = strnlen(Row->Money[3], CCH_MONEY - 1);
      std::memcpy(Last, Row->Money[3], Length);
      Last[Length] = '\0';
      Total = Last;
    }
  }
  return FormatJsonHead(Document->Mort, SolveName(Document->Radio), Document->FirstPayment, Total, Out);
}

std::size_t JsonRow(const DOCUMENT *Document, const MORTRECORD *Row, char *Out) {
  return FormatJsonRow(Row, Document->Mort->MonthName, Row == Document->First, Out);
}

std::size_t JsonTail(const DOCUMENT *, char *Out) {
  return Copy(JSON_TAIL, Out);
}

// The longest piece any format writes, terminator included.
constexpr std::size_t PIECE_MAX = 2048;
static_assert(CSV_ROW_MAX <= PIECE_MAX && sizeof CSV_HEADER <= PIECE_MAX && JSON_HEAD_MAX <= PIECE_MAX &&
              JSON_ROW_MAX <= PIECE_MAX && sizeof JSON_TAIL <= PIECE_MAX);

struct WRITER {
  FORMAT Format;
  std::size_t (*Head)(const DOCUMENT *Document, char *Out);
  std::size_t (*Row)(const DOCUMENT *Document, const MORTRECORD *Row, char *Out);
  std::size_t (*Tail)(const DOCUMENT *Document, char *Out);
};

constexpr WRITER WRITERS[] = {
    {FORMAT_CSV,  CsvHead,  CsvRow,  Nothing },
    {FORMAT_JSON, JsonHead, JsonRow, JsonTail},
};

void WriteToOutput(void *Output, const char *Bytes, std::size_t Size) {
  OutputWrite((OUTPUT *)Output, Bytes, Size);
}

} // namespace

void WriteDocument(OUTPUT *Output, FORMAT Format, const DOCUMENT *Document) {
  // A chart is drawn from all rows at once, not a row at a time.
  if (Format == FORMAT_SVG) {
    if (!WriteChart(Document->Mort, Document->First, WriteToOutput, Output))
      Output->fFailed = TRUE;
    return;
  }
  // The report is the one that Save writes, walked the same way.
  if (Format == FORMAT_TEXT) {
    WriteReport(Document->Mort, Document->First, NextChainedRow, nullptr, WriteToOutput, Output);
    return;
  }
  const WRITER *Writer = &WRITERS[0];
  for (const WRITER &Each : WRITERS)
    if (Each.Format == Format)
      Writer = &Each;
  static char Piece[PIECE_MAX];
  OutputWrite(Output, Piece, Writer->Head(Document, Piece));
  for (const MORTRECORD *Row = Document->First; Row; Row = NextChainedRow(Row, nullptr))
    OutputWrite(Output, Piece, Writer->Row(Document, Row, Piece));
  OutputWrite(Output, Piece, Writer->Tail(Document, Piece));
}
