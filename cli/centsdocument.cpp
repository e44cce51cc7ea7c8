// The formats of the lender's schedule: the report's head, then a row a
// month or a year; CSV's header; JSON's head with the total interest.
#include "cli/centsdocument.h"

#include <cstring>

#include "loan/totals.h"
#include "report/centsrows.h"
#include "report/json.h"

namespace {

constexpr std::size_t PIECE_MAX = 2048;
static_assert(CENTS_HEAD_MAX <= PIECE_MAX && CENTS_ROW_MAX <= PIECE_MAX && JSON_HEAD_MAX <= PIECE_MAX &&
              sizeof CENTS_CSV_EXTRA_HEADER <= PIECE_MAX && sizeof YEARS_CSV_HEADER <= PIECE_MAX);

char Piece[PIECE_MAX];

void WriteText(OUTPUT *Output, const char *Text) {
  OutputWrite(Output, Text, std::strlen(Text));
}

// The month of the Row-th payment (0 is the first).
CDATE RowMonth(CDATE Start, LONG Row) {
  return LastPaymentMonth(Start, Row + 1);
}

void WriteReportRows(OUTPUT *Output, const DOCUMENT *Document) {
  const CENTSDOCUMENT *Cents = Document->Cents;
  OutputWrite(Output, Piece, FormatCentsReportHead(Document->Mort, Cents->Years != nullptr, Piece));
  for (LONG I = 0; I < Cents->YearCount; ++I)
    OutputWrite(Output, Piece, FormatYearReportRow(&Cents->Years[I], Piece));
  for (LONG I = 0; I < Cents->MonthCount; ++I)
    OutputWrite(
        Output, Piece,
        FormatCentsReportRow(RowMonth(Document->FirstPayment, I), Document->Mort->MonthName, &Cents->Months[I], Piece));
}

void WriteCsvRows(OUTPUT *Output, const DOCUMENT *Document) {
  const CENTSDOCUMENT *Cents = Document->Cents;
  if (Cents->Years)
    WriteText(Output, YEARS_CSV_HEADER);
  else
    WriteText(Output, Cents->fExtra ? CENTS_CSV_EXTRA_HEADER : CENTS_CSV_HEADER);
  for (LONG I = 0; I < Cents->YearCount; ++I)
    OutputWrite(Output, Piece, FormatYearCsvRow(&Cents->Years[I], Piece));
  for (LONG I = 0; I < Cents->MonthCount; ++I)
    OutputWrite(Output, Piece,
                FormatCentsCsvRow(RowMonth(Document->FirstPayment, I), &Cents->Months[I], Cents->fExtra, Piece));
}

// The total interest is the last row's; a loan without rows paid none.
void WriteJsonRows(OUTPUT *Output, const DOCUMENT *Document) {
  const CENTSDOCUMENT *Cents = Document->Cents;
  CENTS Total = 0;
  if (Cents->YearCount > 0)
    Total = Cents->Years[Cents->YearCount - 1].TotalInterest;
  if (Cents->MonthCount > 0)
    Total = Cents->Months[Cents->MonthCount - 1].TotalInterest;
  char TotalText[CENTS_TEXT_MAX];
  FormatCents(Total, TotalText);
  OutputWrite(Output, Piece,
              FormatJsonHead(Document->Mort, SolveName(Document->Radio), Document->FirstPayment, TotalText, Piece));
  for (LONG I = 0; I < Cents->YearCount; ++I)
    OutputWrite(Output, Piece, FormatYearJsonRow(&Cents->Years[I], I == 0, Piece));
  for (LONG I = 0; I < Cents->MonthCount; ++I)
    OutputWrite(
        Output, Piece,
        FormatCentsJsonRow(RowMonth(Document->FirstPayment, I), &Cents->Months[I], Cents->fExtra, I == 0, Piece));
  WriteText(Output, JSON_TAIL);
}

struct WRITER {
  FORMAT Format;
  void (*Write)(OUTPUT *Output, const DOCUMENT *Document);
};

constexpr WRITER WRITERS[] = {
    {FORMAT_TEXT, WriteReportRows},
    {FORMAT_CSV,  WriteCsvRows   },
    {FORMAT_JSON, WriteJsonRows  },
};

} // namespace

void WriteCentsDocument(OUTPUT *Output, FORMAT Format, const DOCUMENT *Document) {
  for (const WRITER &Each : WRITERS)
    if (Each.Format == Format)
      Each.Write(Output, Document);
}
