// Whole reports in Ext80 and on the x87 unit: the same field texts read,
// solved, scheduled and written in both arithmetics must give the same
// bytes, the summary's numbers and every row line included.
#include "loan/extended.h"
#include "loan/numtext.h"
#include "loan/schedule.h"
#include "loan/solver.h"
#include "report/report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#ifdef KORVANE_HAS_X87

namespace {

constexpr std::size_t ROWS_MAX = 2000;

struct REPORT {
  SOLVED Result;
  LOAN Loan;
  std::string Summary;
  std::vector<std::string> Lines;
};

// The summary's numbers as the report writes them, and every row line.
template <class Ext>
REPORT ReportWith(const char *Principal, const char *APR, double Months, const char *Payment, SHORT Radio) {
  static MORT Mort = [] {
    MORT Record{};
    Initialize(&Record);
    return Record;
  }();
  REPORT Report = {};
  Report.Loan = {ParseDoubleWith<Ext>(Principal, nullptr), ParseDoubleWith<Ext>(APR, nullptr), Months,
                 ParseDoubleWith<Ext>(Payment, nullptr), 0};
  Report.Result = SolveWith<Ext>(Radio, &Report.Loan);
  if (Report.Result != SOLVED_OK)
    return Report;
  char Text[FIXED_TEXT_MAX];
  for (double Value : {Report.Loan.Principal, Report.Loan.Payment}) {
    FormatFixedWith<Ext>(Value, 2, Text);
    Report.Summary += std::string(Text) + " ";
  }
  FormatFixedWith<Ext>(Report.Loan.APR, 3, Text);
  Report.Summary += Text;
  const LONG Count = ScheduleRowCount(Report.Loan.Months);
  std::vector<MORTRECORD> Rows(Count < (LONG)ROWS_MAX ? (std::size_t)Count : ROWS_MAX);
  FillScheduleWith<Ext>(ChainRows(Rows.data(), Rows.size()), &Report.Loan, {1, 2, 2025}, Mort.MonthName);
  char Line[REPORT_ROW_MAX];
  for (const MORTRECORD &Row : Rows) {
    FormatReportRow(&Row, Line);
    Report.Lines.push_back(Line);
  }
  return Report;
}

void ExpectSameReports(const std::string &Principal, const std::string &APR, double Months, const std::string &Payment,
                       SHORT Radio) {
  SCOPED_TRACE(Principal + " / " + APR + " / " + std::to_string(Months) + " / " + Payment + " mode " +
               std::to_string(Radio));
  const REPORT Ours = ReportWith<Ext80>(Principal.c_str(), APR.c_str(), Months, Payment.c_str(), Radio);
  const REPORT Theirs = ReportWith<X87>(Principal.c_str(), APR.c_str(), Months, Payment.c_str(), Radio);
  ASSERT_EQ(Ours.Result, Theirs.Result);
  ASSERT_EQ(std::memcmp(&Ours.Loan, &Theirs.Loan, sizeof Ours.Loan), 0);
  ASSERT_EQ(Ours.Summary, Theirs.Summary);
  ASSERT_EQ(Ours.Lines.size(), Theirs.Lines.size());
  for (std::size_t I = 0; I < Ours.Lines.size(); ++I)
    ASSERT_EQ(Ours.Lines[I], Theirs.Lines[I]) << "row " << I;
}

// Amounts as a person types them, with cents, and the odd long text.
std::string Amount(std::mt19937_64 &Random) {
  std::uniform_real_distribution<double> Digits(0.0, 7.0);
  const long long Cents = (long long)std::pow(10.0, Digits(Random)) * 100 + (long long)(Random() % 100);
  std::string Text = std::to_string(Cents / 100) + "." + std::to_string(Cents % 100 + 100).substr(1);
  if (Random() % 8 == 0)
    Text += std::to_string(Random());
  return Text;
}

std::string Rate(std::mt19937_64 &Random) {
  const unsigned Thousandths = (unsigned)(Random() % 30000);
  return std::to_string(Thousandths / 1000) + "." + std::to_string(Thousandths % 1000 + 1000).substr(1);
}

TEST(ReportArithmetics, PinnedLoansGiveTheSameReports) {
  static const struct {
    const char *Principal, *APR;
    double Months;
    const char *Payment;
    SHORT Radio;
  } Loans[] = {
      {"100000",  "6",      360, "",        SOLVE_PAYMENT  },
      {"",        "6",      360, "599.55",  SOLVE_PRINCIPAL},
      {"100000",  "",       360, "599.55",  SOLVE_APR      },
      {"100000",  "6",      0,   "599.55",  SOLVE_MONTHS   },
      {"1000",    "0",      0,   "300",     SOLVE_MONTHS   },
      {"100000",  "0",      0,   "1",       SOLVE_MONTHS   }, // the longest table
      {"100000",  "",       360, "200",     SOLVE_APR      },
      {"36000",   "",       360, "100",     SOLVE_APR      },
      {"1e308",   "99",     480, "",        SOLVE_PAYMENT  },
      {"inf",     "6",      360, "",        SOLVE_PAYMENT  },
      {"nan",     "-nan",   360, "",        SOLVE_PAYMENT  },
      {"1e-310",  "1e-300", 480, "",        SOLVE_PAYMENT  },
      {"100000",  "6",      0,   "",        SOLVE_PAYMENT  },
      {"4e15",    "7.25",   480, "",        SOLVE_PAYMENT  },
      {"-100000", "-6",     360, "-599.55", SOLVE_MONTHS   },
  };
  for (const auto &Loan : Loans)
    ExpectSameReports(Loan.Principal, Loan.APR, Loan.Months, Loan.Payment, Loan.Radio);
}

TEST(ReportArithmetics, RandomLoansGiveTheSameReports) {
  std::mt19937_64 Random(8);
  for (int I = 0; I < 3000; ++I) {
    const SHORT Radio = (SHORT)(Random() % 4);
    ExpectSameReports(Amount(Random), Rate(Random), (double)(Random() % 481), Amount(Random), Radio);
  }
}

} // namespace

#endif
