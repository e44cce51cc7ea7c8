// korvane-cli: solves a loan the way the dialog's Compute does and writes
// the report that Save would write for it, byte for byte.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Korvane.h"
#include "cli/args.h"
#include "cli/output.h"
#include "loan/numtext.h"
#include "loan/schedule.h"
#include "loan/solver.h"
#include "report/report.h"

namespace {

enum : int { EXIT_REFUSED = 1, EXIT_BAD_ARGUMENT = 2 };

int Fail(const char *Where, const char *Message) {
  std::fprintf(stderr, "korvane-cli: %s: %s\n", Where, Message);
  return EXIT_FAILURE;
}

// The rows in one block, chained the way the table hands them out.
PMORTRECORD AllocateRows(LONG Count) {
  if (Count == 0)
    return nullptr;
  PMORTRECORD Rows = (PMORTRECORD)std::calloc((std::size_t)Count, sizeof(MORTRECORD));
  if (Rows)
    for (LONG I = 0; I + 1 < Count; ++I)
      Rows[I].RecordCore.preccNextRecord = &Rows[I + 1].RecordCore;
  return Rows;
}

void WriteReport(OUTPUT *Output, const MORT *Mort, const MORTRECORD *First) {
  char Head[REPORT_HEAD_MAX];
  OutputWrite(Output, Head, FormatReportHead(Mort, Head));
  for (const MORTRECORD *Row = First; Row; Row = (const MORTRECORD *)Row->RecordCore.preccNextRecord) {
    char Line[REPORT_ROW_MAX];
    OutputWrite(Output, Line, FormatReportRow(Row, Line));
  }
}

int Run(const CLIARGS *Args) {
  MORT Mort{};
  Initialize(&Mort);
  LOAN Loan = {ParseDouble(Args->szPrincipal, nullptr), ParseDouble(Args->szAPR, nullptr), (double)Args->Months,
               ParseDouble(Args->szPayment, nullptr), 0};
  switch (Solve(Args->Radio, &Loan)) {
  case SOLVED_CANTCOMPUTE:
    std::fprintf(stderr, "%s\n", Mort.szCantCompute);
    return EXIT_REFUSED;
  case SOLVED_QUORLDEBT:
    std::fprintf(stderr, "%s\n", Mort.szQuorlDebt);
    return EXIT_REFUSED;
  case SOLVED_OK:
    break;
  }
  Mort.Principal = Loan.Principal;
  Mort.APR = Loan.APR;
  Mort.Months = Loan.Months;
  Mort.Payment = Loan.Payment;

  CDATE Start = Args->fFirstPayment ? Args->FirstPayment : FirstPaymentMonthAt(std::time(nullptr));
  LONG Count = ScheduleRowCount(Loan.Months);
  PMORTRECORD Rows = AllocateRows(Count);
  if (Count > 0 && !Rows)
    return Fail("schedule", "out of memory");
  FillSchedule(Rows, &Loan, Start, Mort.MonthName);

  const char *Where = Args->pszOutput ? Args->pszOutput : "standard output";
  static OUTPUT Output;
  if (!OutputOpen(&Output, Args->pszOutput)) {
    std::free(Rows);
    return Fail(Where, Mort.szCantOpen);
  }
  WriteReport(&Output, &Mort, Rows);
  std::free(Rows);
  if (!OutputClose(&Output))
    return Fail(Where, Args->pszOutput ? Mort.szCantWrite : "the report could not be written whole");
  return EXIT_SUCCESS;
}

} // namespace

int main(int Argc, char **Argv) {
  // A closed pipe or a file size limit is a write failure to report, not a
  // reason to die halfway through a save.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  CLIARGS Args;
  char Reason[CLI_REASON_MAX];
  if (!ParseArgs(Argc, Argv, &Args, Reason)) {
    std::fprintf(stderr, "korvane-cli: %s\n%s", Reason, CLI_USAGE);
    return EXIT_BAD_ARGUMENT;
  }
  if (Args.fHelp) {
    if (std::fputs(CLI_USAGE, stdout) < 0 || std::fflush(stdout) != 0)
      return Fail("standard output", "the usage could not be written");
    return EXIT_SUCCESS;
  }
  return Run(&Args);
}
