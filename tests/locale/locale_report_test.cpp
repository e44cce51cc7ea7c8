// The whole chain in one process, as the desktop program runs it after its
// application object has set the C locale from the environment: field
// texts read, the loan solved, the rows filled and the report formatted
// must give the same bytes as under the C locale.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "Korvane.h"
#include "loan/numtext.h"
#include "loan/schedule.h"
#include "loan/solver.h"
#include "report/report.h"

namespace {

struct LOANTEXTS {
  SHORT Radio;
  const char *Principal, *APR, *Payment;
  double Months;
};

const LOANTEXTS LOANS[] = {
    {SOLVE_PAYMENT,   "100000.125", "6.0625", "",       360},
    {SOLVE_PRINCIPAL, "",           "6",      "599.55", 360},
    {SOLVE_APR,       "100000",     "",       "599.55", 360},
    {SOLVE_MONTHS,    "1234,5",     "7.25",   "1e2",    0  },
    {SOLVE_PAYMENT,   "1e30",       "-inf",   "",       12 },
};

std::string Report(const LOANTEXTS &Texts) {
  MORT Mort{};
  Initialize(&Mort);
  LOAN Loan = {ParseDouble(Texts.Principal, nullptr), ParseDouble(Texts.APR, nullptr), Texts.Months,
               ParseDouble(Texts.Payment, nullptr), 0};
  EXPECT_EQ(Solve(Texts.Radio, &Loan), SOLVED_OK);
  Mort.Principal = Loan.Principal;
  Mort.APR = Loan.APR;
  Mort.Months = Loan.Months;
  Mort.Payment = Loan.Payment;
  std::vector<MORTRECORD> Rows((std::size_t)ScheduleRowCount(Loan.Months));
  for (std::size_t I = 0; I + 1 < Rows.size(); ++I)
    Rows[I].RecordCore.preccNextRecord = &Rows[I + 1].RecordCore;
  if (!Rows.empty())
    FillSchedule(Rows.data(), &Loan, CDATE{1, 2, 2025}, Mort.MonthName);
  char Head[REPORT_HEAD_MAX];
  FormatReportHead(&Mort, Head);
  std::string Bytes = Head;
  for (const MORTRECORD &Row : Rows) {
    char Line[REPORT_ROW_MAX];
    FormatReportRow(&Row, Line);
    Bytes += Line;
  }
  return Bytes;
}

class ReportUnderCountry : public testing::TestWithParam<const char *> {
protected:
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(ReportUnderCountry, ReportBytesAreTheSameAsUnderC) {
  for (const LOANTEXTS &Texts : LOANS) {
    SCOPED_TRACE(std::string(Texts.Principal) + " " + Texts.APR + " " + Texts.Payment);
    std::setlocale(LC_ALL, "C");
    std::string Plain = Report(Texts);
    if (std::setlocale(LC_ALL, GetParam()) == nullptr)
      GTEST_SKIP() << GetParam() << " is not installed (scripts/install-deps generates it)";
    EXPECT_EQ(Report(Texts), Plain);
  }
}

INSTANTIATE_TEST_SUITE_P(Countries, ReportUnderCountry, testing::Values("de_DE.UTF-8", "fr_FR.UTF-8"));

} // namespace
