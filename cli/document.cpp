// The formats of korvane-cli's output, one row of WRITERS each. The report
// and the chart are written by report/ through a byte sink; CSV and JSON a
// piece at a time: the head, each row, the tail.
#include "cli/document.h"
#include "cli/centsdocument.h"

#include <cstring>

#include "report/chart.h"
#include "report/csv.h"
#include "report/json.h"
#include "report/report.h"

namespace {

// The longest piece the CSV and JSON writers write, terminator included.
constexpr std::size_t PIECE_MAX = 2048;
static_assert(CSV_ROW_MAX <= PIECE_MAX && sizeof CSV_HEADER <= PIECE_MAX && JSON_HEAD_MAX <= PIECE_MAX &&
              JSON_ROW_MAX <= PIECE_MAX && sizeof JSON_TAIL <= PIECE_MAX);

char Piece[PIECE_MAX];

void WriteText(const char *Text, OUTPUT *Output) {
  OutputWrite(Output, Text, std::strlen(Text));
}

// The report that Save writes, walked the same way.
void WriteTextReport(OUTPUT *Output, const DOCUMENT *Document) {
  WriteReport(Document->Mort, Document->First, NextChainedRow, nullptr, PutInOutput, Output);
}

void WriteCsv(OUTPUT *Output, const DOCUMENT *Document) {
  WriteText(CSV_HEADER, Output);
  for (const MORTRECORD *Row = Document->First; Row; Row = NextChainedRow(Row, nullptr))
    OutputWrite(Output, Piece, FormatCsvRow(Row, Document->Mort->MonthName, Piece));
}

// The total interest is the last row's; a loan without rows paid none.
void WriteJson(OUTPUT *Output, const DOCUMENT *Document) {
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
  OutputWrite(Output, Piece,
              FormatJsonHead(Document->Mort, SolveName(Document->Radio), Document->FirstPayment, Total, Piece));
  for (const MORTRECORD *Row = Document->First; Row; Row = NextChainedRow(Row, nullptr))
    OutputWrite(Output, Piece, FormatJsonRow(Row, Document->Mort->MonthName, Row == Document->First, Piece));
  WriteText(JSON_TAIL, Output);
}

// A chart is drawn from all rows at once, not a row at a time.
void WriteSvg(OUTPUT *Output, const DOCUMENT *Document) {
  if (!WriteChart(Document->Mort, Document->First, PutInOutput, Output))
    OutputAbandon(Output);
}

struct WRITER {
  FORMAT Format;
  void (*Write)(OUTPUT *Output, const DOCUMENT *Document);
};

constexpr WRITER WRITERS[] = {
    {FORMAT_TEXT, WriteTextReport},
    {FORMAT_CSV,  WriteCsv       },
    {FORMAT_JSON, WriteJson      },
    {FORMAT_SVG,  WriteSvg       },
};

} // namespace

void WriteDocument(OUTPUT *Output, FORMAT Format, const DOCUMENT *Document) {
  if (Document->Cents && Format != FORMAT_SVG) {
    WriteCentsDocument(Output, Format, Document);
    return;
  }
  for (const WRITER &Each : WRITERS)
    if (Each.Format == Format)
      Each.Write(Output, Document);
}
