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

void AppendTo(void *Text, const char *Bytes, std::size_t Size) {
  static_cast<std::string *>(Text)->append(Bytes, Size);
}

std::string Report(const LOANTEXTS &Texts) {
  MORT Mort{};
  Initialize(&Mort);
  LOAN Loan = {ParseDouble(Texts.Principal, nullptr), ParseDouble(Texts.APR, nullptr), Texts.Months,
               ParseDouble(Texts.Payment, nullptr), 0};
  EXPECT_EQ(Solve(Texts.Radio, &Loan), SOLVED_OK);
  StoreLoan(&Mort, &Loan);
  std::vector<MORTRECORD> Rows((std::size_t)ScheduleRowCount(Loan.Months));
  PMORTRECORD First = ChainRows(Rows.data(), Rows.size());
  if (First)
    FillSchedule(First, &Loan, CDATE{1, 2, 2025}, Mort.MonthName);
  std::string Bytes;
  WriteReport(&Mort, First, NextChainedRow, nullptr, AppendTo, &Bytes);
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
