// The formats of korvane-cli's output, one row of WRITERS each. The report
// and the chart are written by report/ through a byte sink; CSV and JSON a
// piece at a time: the head, each row, the tail.
#include "cli/document.h"
#include "cli/centsdocument.h"

#include "report/chart.h"
#include "report/csv.h"
#include "report/json.h"
#include "report/report.h"

namespace {

// The report that Save writes, walked the same way, as every format is.
void WriteTextReport(OUTPUT *Output, const DOCUMENT *Document) {
  WriteReport(Document->Mort, Document->First, NextChainedRow, nullptr, PutInOutput, Output);
}

void WriteCsvDocument(OUTPUT *Output, const DOCUMENT *Document) {
  WriteCsv(Document->Mort, Document->First, NextChainedRow, nullptr, PutInOutput, Output);
}

void WriteJsonDocument(OUTPUT *Output, const DOCUMENT *Document) {
  WriteJson(Document->Mort, SolveName(Document->Radio), Document->FirstPayment, Document->First, NextChainedRow,
            nullptr, PutInOutput, Output);
}

// A chart is drawn from all rows at once, not a row at a time.
void WriteSvg(OUTPUT *Output, const DOCUMENT *Document) {
  if (!WriteChart(Document->Mort, Document->First, NextChainedRow, nullptr, PutInOutput, Output))
    OutputAbandon(Output);
}

struct WRITER {
  FORMAT Format;
  void (*Write)(OUTPUT *Output, const DOCUMENT *Document);
};

constexpr WRITER WRITERS[] = {
    {FORMAT_TEXT, WriteTextReport  },
    {FORMAT_CSV,  WriteCsvDocument },
    {FORMAT_JSON, WriteJsonDocument},
    {FORMAT_SVG,  WriteSvg         },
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
