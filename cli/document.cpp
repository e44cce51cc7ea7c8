// The document builder: the rows of the schedule that the options ask for,
// built once, and the one table of writers that every format goes through.
#include "cli/document.h"

#include <cstdio>
#include <cstdlib>

#include "cli/costs.h"
#include "cli/message.h"
#include "cli/status.h"
#include "loan/calendar.h"
#include "loan/numtext.h"
#include "loan/schedule.h"
#include "loan/totals.h"
#include "report/chart.h"
#include "report/csv.h"
#include "report/json.h"
#include "report/sink.h"

namespace {

// What the cents schedule cannot take, and the figure.
int Refuse(const char *Why, const char *Figure) {
  ShowFailure("schedule in cents", Why, Figure);
  return STATUS_REFUSED;
}

int OutOfMemory() {
  ShowFailure("schedule", "out of memory", "");
  return STATUS_OUTPUT;
}

// Rows of the full schedule built at a time. The longest schedule built
// whole would take 65535 records, 14 MiB that the kernel faults in and
// frees again, half the time of a long report.
constexpr LONG ROW_BLOCK = 2048;

// Builds the next block of rows into the block not read last; its first
// row, or null when every row is built.
const MORTRECORD *FillNextBlock(DOCUMENT *Document) {
  LONG Count = Document->RowsLeft < ROW_BLOCK ? Document->RowsLeft : ROW_BLOCK;
  if (Count == 0)
    return nullptr;
  Document->fSecondBlock = !Document->fSecondBlock && Document->RowCount > ROW_BLOCK;
  PMORTRECORD First = ChainRows(Document->Records + (Document->fSecondBlock ? ROW_BLOCK : 0), (std::size_t)Count);
  FillScheduleRows(&Document->Walk, First, &Document->Loan);
  Document->RowsLeft -= Count;
  return First;
}

// The row after Row: within its block, or the first of the next one. The
// row just read stays as it was until the one after it is read, since the
// next block goes into the other block.
const MORTRECORD *NextBuiltRow(const MORTRECORD *Row, void *Document) {
  const MORTRECORD *Next = (const MORTRECORD *)Row->RecordCore.preccNextRecord;
  return Next ? Next : FillNextBlock((DOCUMENT *)Document);
}

// Builds the schedule from its first row again.
const MORTRECORD *StartBuiltRows(DOCUMENT *Document) {
  StartSchedule(&Document->Walk, &Document->Loan, Document->Start, Document->Head.Mort->MonthName);
  Document->RowsLeft = Document->RowCount;
  Document->fSecondBlock = TRUE;
  return FillNextBlock(Document);
}

void RewindBuiltRows(ROWSOURCE *Source) {
  TABLEROWS *State = (TABLEROWS *)Source->State;
  DOCUMENT *Document = (DOCUMENT *)State->Rows;
  State->First = StartBuiltRows(Document);
  Document->TableRewind(Source);
}

// The dialog's own schedule, in rows chained the way the table hands them
// out.
int BuildFullRows(const MORT *Mort, const LOAN *Loan, CDATE Start, LONG Count, DOCUMENT *Document) {
  if (Count > 0) {
    std::size_t Records = (std::size_t)(Count > ROW_BLOCK ? 2 * ROW_BLOCK : Count);
    Document->Records = (PMORTRECORD)std::calloc(Records, sizeof(MORTRECORD));
    if (!Document->Records)
      return OutOfMemory();
  }
  Document->Loan = *Loan;
  Document->Start = Start;
  Document->RowCount = Count;
  const MORTRECORD *First = StartBuiltRows(Document);
  Document->Rows = TableRowSource(&Document->TableState, First, NextBuiltRow, Document, Mort->MonthName);
  Document->TableRewind = Document->Rows.Rewind;
  Document->Rows.Rewind = RewindBuiltRows;
  return STATUS_DONE;
}

// The summary's three texts as the lender's plan, with the extras.
int ReadPlan(const CLIARGS *Args, const MORT *Mort, CDATE Start, LONG Count, CENTSEXTRA *Once, CENTSPLAN *Plan) {
  LOAN Loan = {Mort->Principal, Mort->APR, Mort->Months, Mort->Payment, 0.0};
  CENTSRESULT Result = ReadCentsLoan(&Loan, Count, Plan);
  if (Result != CENTS_DONE) {
    REPORTSUMMARY Summary;
    FormatReportSummary(Mort, &Summary);
    const char *Figure = Result == CENTS_PRINCIPAL_UNREADABLE || Result == CENTS_PRINCIPAL_NEGATIVE
                             ? Summary.szPrincipal
                         : Result == CENTS_APR_UNREADABLE ? Summary.szAPR
                                                          : Summary.szPayment;
    return Refuse(CentsResultText(Result), Figure);
  }
  Plan->Every = Args->Extra;
  Plan->Once = Once;
  Plan->OnceCount = (std::size_t)Args->ExtraOnceCount;
  Plan->fRecast = Args->fRecast;
  for (LONG I = 0; I < Args->ExtraOnceCount; ++I) {
    const EXTRAONCE *Extra = &Args->ExtraOnce[I];
    LONG Row = RowOfMonth(Start, Extra->Month);
    if (Row < 0) {
      char Month[MONTH_TEXT_MAX], FirstMonth[MONTH_TEXT_MAX];
      FormatMonth(Extra->Month, Month);
      FormatMonth(CalendarStart(Start), FirstMonth);
      std::fprintf(stderr, "korvane-cli: --extra-once %s falls before the first payment, %s\n%s", Month, FirstMonth,
                   CLI_SYNOPSIS);
      return STATUS_USAGE;
    }
    Once[I] = CENTSEXTRA{Row, Extra->Amount};
  }
  return STATUS_DONE;
}

// A one-off extra in a month after the last payment is never paid: said on
// standard error, the schedule written as it is.
void NoteUnpaidExtras(const CLIARGS *Args, const CENTSEXTRA *Once, CDATE Start, LONG Paid) {
  for (LONG I = 0; I < Args->ExtraOnceCount; ++I) {
    if (Once[I].Row < Paid)
      continue;
    char Month[MONTH_TEXT_MAX], Last[MONTH_TEXT_MAX];
    FormatMonth(Args->ExtraOnce[I].Month, Month);
    if (Paid == 0) {
      std::fprintf(stderr, "korvane-cli: --extra-once %s is not paid: the schedule has no payments\n", Month);
      continue;
    }
    FormatMonth(LastPaymentMonth(Start, Paid), Last);
    std::fprintf(stderr, "korvane-cli: --extra-once %s falls after the last payment, %s, and is not paid\n", Month,
                 Last);
  }
}

// "Extra: 300.00 a month, 5000.00 in Jun 2026   Paid off: Sep 2046 after 236 payments"
void FormatExtras(const CLIARGS *Args, const MORT *Mort, CDATE Start, LONG Rows, char (&Out)[REPORT_EXTRAS_MAX]) {
  SINK Sink = {Out, sizeof Out, 0};
  char Amount[CENTS_TEXT_MAX], Count[INT_TEXT_MAX];
  const char *Between = "Extra: ";
  if (Args->Extra > 0) {
    FormatCents(Args->Extra, Amount);
    SinkText(&Sink, Between);
    SinkText(&Sink, Amount);
    SinkText(&Sink, " a month");
    Between = ", ";
  }
  if (Args->ExtraOnceCount == 1) {
    char Date[CCH_DATE];
    FormatMonthDate(Args->ExtraOnce[0].Month, Mort->MonthName, Date);
    FormatCents(Args->ExtraOnce[0].Amount, Amount);
    SinkText(&Sink, Between);
    SinkText(&Sink, Amount);
    SinkText(&Sink, " in ");
    SinkText(&Sink, Date);
    Between = ", ";
  } else if (Args->ExtraOnceCount > 1) {
    CENTS Sum = 0;
    for (LONG I = 0; I < Args->ExtraOnceCount; ++I)
      Sum += Args->ExtraOnce[I].Amount;
    FormatInt(Args->ExtraOnceCount, 0, Count);
    FormatCents(Sum, Amount);
    SinkText(&Sink, Between);
    SinkText(&Sink, Count);
    SinkText(&Sink, " one-off payments, ");
    SinkText(&Sink, Amount);
    SinkText(&Sink, " in all");
    Between = ", ";
  }
  if (Args->fRecast) {
    SinkText(&Sink, Between);
    SinkText(&Sink, "the payment recast after each one-off");
  }
  if (Rows > 0) {
    char Date[CCH_DATE];
    FormatMonthDate(LastPaymentMonth(Start, Rows), Mort->MonthName, Date);
    FormatInt(Rows, 0, Count);
    SinkText(&Sink, "   Paid off: ");
    SinkText(&Sink, Date);
    SinkText(&Sink, " after ");
    SinkText(&Sink, Count);
    SinkText(&Sink, Rows == 1 ? " payment" : " payments");
  }
  SinkEnd(&Sink);
}

// The summary of Costs, whose last payment is the Paid-th from Start.
void SetCostRow(const COSTS *Costs, CDATE Start, LONG Paid, DOCUMENT *Document) {
  Document->fCosts = TRUE;
  Document->CostRow.pszLabel = "";
  FormatCostRow(Costs, LastPaymentMonth(Start, Paid), &Document->CostTexts, Document->CostRow.Cell);
}

// The full schedule's costs, from its last row alone.
int BuildFullCosts(const CLIARGS *Args, const LOAN *Loan, CDATE Start, LONG Count, DOCUMENT *Document) {
  CHARGES Charges = ChargesOf(Args);
  COSTS Costs;
  char Bad[COST_BAD_MAX];
  if (!FullCosts(Loan, Count, &Charges, &Costs, Bad)) {
    ShowFailure("cost summary", COSTS_OUT_OF_RANGE, Bad);
    return STATUS_REFUSED;
  }
  SetCostRow(&Costs, Start, Count, Document);
  return STATUS_DONE;
}

// The lender's schedule from the summary's texts, with the extras.
int BuildCentsRows(const CLIARGS *Args, const MORT *Mort, CDATE Start, LONG Count, DOCUMENT *Document) {
  Document->Months = (CENTSROW *)std::calloc((std::size_t)Count + 1, sizeof(CENTSROW));
  if (!Document->Months)
    return OutOfMemory();
  static CENTSEXTRA Once[EXTRA_ONCE_MAX];
  CENTSPLAN Plan;
  int Status = ReadPlan(Args, Mort, Start, Count, Once, &Plan);
  if (Status != STATUS_DONE)
    return Status;
  LONG Rows = 0;
  if (FillCentsSchedule(&Plan, Document->Months, &Rows) != CENTS_DONE)
    return Refuse(CentsResultText(CENTS_OUT_OF_RANGE), "");
  NoteUnpaidExtras(Args, Once, Start, Rows);
  if (Args->fCosts) {
    CHARGES Charges = ChargesOf(Args);
    COSTS Costs;
    if (CentsCosts(&Plan, Document->Months, Rows, &Document->Months[Rows > 0 ? Rows - 1 : 0], &Charges, &Costs) !=
        CENTS_DONE)
      return Refuse(CentsResultText(CENTS_OUT_OF_RANGE), "");
    SetCostRow(&Costs, Start, Rows, Document);
  }
  BOOL fExtras = Args->Extra > 0 || Args->ExtraOnceCount > 0;
  if (fExtras) {
    FormatExtras(Args, Mort, Start, Rows, Document->szExtras);
    Document->Head.pszExtras = Document->szExtras;
  }
  Document->Rows = CentsRowSource(&Document->CentsState, Document->Months, Rows, Start, fExtras, Mort->MonthName);
  return STATUS_DONE;
}

// The month rows summed by calendar year.
int BuildYearRows(CDATE Start, LONG Count, DOCUMENT *Document) {
  Document->Years = (YEARROW *)std::calloc((std::size_t)YearsMax(Count), sizeof(YEARROW));
  if (!Document->Years)
    return OutOfMemory();
  LONG Years = 0;
  char Bad[YEAR_FIGURE_MAX];
  if (!SumYears(&Document->Rows, Start, Document->Years, &Years, Bad))
    return Refuse("a yearly sum needs figures within plus or minus 100000000000.00", Bad);
  Document->Rows = YearRowSource(&Document->YearState, Document->Years, Years);
  return STATUS_DONE;
}

void WriteTextReport(OUTPUT *Output, DOCUMENT *Document) {
  WriteReportRows(&Document->Head, &Document->Rows, PutInOutput, Output);
}

void WriteCsvDocument(OUTPUT *Output, DOCUMENT *Document) {
  WriteCsvRows(&Document->Rows, &Document->Csv, PutInOutput, Output);
}

void WriteJsonDocument(OUTPUT *Output, DOCUMENT *Document) {
  // JSON's head names the total first. The full schedule's months, built a
  // block at a time, would be built twice to find it, so it is summed
  // without their texts and written as their last cell is; the other rows
  // are kept whole, and JSON reads it from them.
  SCHEDULEHEAD Head = Document->Head;
  char Total[CCH_MONEY];
  if (Document->Records && !Document->Years) {
    FormatFixedField(ScheduleTotal(&Document->Loan, Document->RowCount), 2, Total, sizeof Total);
    Head.pszTotal = Total;
  }
  WriteJsonRows(&Head, &Document->Rows, PutInOutput, Output);
}

// A chart is drawn from all rows at once, not a row at a time.
void WriteSvg(OUTPUT *Output, DOCUMENT *Document) {
  if (!WriteChartRows(&Document->Head, &Document->Rows, PutInOutput, Output))
    OutputAbandon(Output);
}

// The cost summary: "Label: value" lines, a CSV header and row, or one
// JSON object.
void WriteCostLines(OUTPUT *Output, DOCUMENT *Document) {
  char Piece[COST_LINES_MAX];
  OutputWrite(Output, Piece, FormatCostLines(&Document->CostRow, Piece, sizeof Piece));
}

void WriteCostCsv(OUTPUT *Output, DOCUMENT *Document) {
  char Piece[COST_LINES_MAX];
  OutputWrite(Output, Piece, FormatCsvHeader(&COST_SUMMARY, &Document->Csv, Piece, sizeof Piece));
  OutputWrite(Output, Piece, FormatCsvLine(&COST_SUMMARY, &Document->CostRow, &Document->Csv, Piece, sizeof Piece));
}

void WriteCostJson(OUTPUT *Output, DOCUMENT *Document) {
  char Piece[COST_LINES_MAX];
  OutputWrite(Output, Piece, FormatJsonObject(&COST_SUMMARY, &Document->CostRow, "", "\n", Piece, sizeof Piece));
}

struct WRITER {
  FORMAT Format;
  void (*Write)(OUTPUT *Output, DOCUMENT *Document);
};

constexpr WRITER WRITERS[] = {
    {FORMAT_TEXT, WriteTextReport  },
    {FORMAT_CSV,  WriteCsvDocument },
    {FORMAT_JSON, WriteJsonDocument},
    {FORMAT_SVG,  WriteSvg         },
};

constexpr WRITER COST_WRITERS[] = {
    {FORMAT_TEXT, WriteCostLines},
    {FORMAT_CSV,  WriteCostCsv  },
    {FORMAT_JSON, WriteCostJson },
};

} // namespace

int BuildDocument(const CLIARGS *Args, const MORT *Mort, const LOAN *Loan, CDATE Start, DOCUMENT *Document) {
  *Document = DOCUMENT{};
  Document->Csv = Args->fDecimalComma ? CSV_SEMICOLON_DIALECT : CSV_COMMA_DIALECT;
  Document->Head = SCHEDULEHEAD{Mort, SolveName(Args->Radio), Start, nullptr, nullptr};
  LONG Count = ScheduleRowCount(Mort->Months);
  if (Args->fCosts && !IsLendersSchedule(Args))
    return BuildFullCosts(Args, Loan, Start, Count, Document);
  int Status = IsLendersSchedule(Args) ? BuildCentsRows(Args, Mort, Start, Count, Document)
                                       : BuildFullRows(Mort, Loan, Start, Count, Document);
  if (Status == STATUS_DONE && Args->Period == PERIOD_YEAR)
    Status = BuildYearRows(Start, Count, Document);
  return Status;
}

void WriteDocument(OUTPUT *Output, FORMAT Format, DOCUMENT *Document) {
  const WRITER *Writers = Document->fCosts ? COST_WRITERS : WRITERS;
  std::size_t Count = Document->fCosts ? sizeof COST_WRITERS / sizeof *COST_WRITERS : sizeof WRITERS / sizeof *WRITERS;
  for (std::size_t I = 0; I < Count; ++I)
    if (Writers[I].Format == Format)
      Writers[I].Write(Output, Document);
}

void FreeDocument(DOCUMENT *Document) {
  std::free(Document->Records);
  std::free(Document->Months);
  std::free(Document->Years);
  Document->Records = nullptr;
  Document->Months = nullptr;
  Document->Years = nullptr;
}
