#include "report/report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "loan/schedule.h"
#include "row.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

const char HEAD_TOP[] = "OS/2 Zelvaro v1.00\r\n\r\n";
const char HEAD_TABLE[] = "Date          Principal    Interest    Remaining Principal   Total Interest\r\n"
                          "---------------------------------------------------------------------------\r\n";

struct ReportHead : testing::Test {
  MORT Mort{};
  void SetUp() override { Initialize(&Mort); }

  std::string Head(double Principal, double APR, double Months, double Payment) {
    Mort.Principal = Principal;
    Mort.APR = APR;
    Mort.Months = Months;
    Mort.Payment = Payment;
    char Out[REPORT_HEAD_MAX];
    std::size_t Length = FormatReportHead(&Mort, Out);
    EXPECT_EQ(Length, std::strlen(Out));
    return Out;
  }

  // The summary line alone, without its CR LF and the empty line.
  std::string Summary(double Principal, double APR, double Months, double Payment) {
    std::string Text = Head(Principal, APR, Months, Payment);
    std::size_t Start = std::strlen(HEAD_TOP);
    return Text.substr(Start, Text.find("\r\n", Start) - Start);
  }
};

TEST_F(ReportHead, WritesHeaderSummaryAndHeadingWithCrLf) {
  EXPECT_EQ(Head(100000, 6, 360, 599.5505251527569),
            std::string(HEAD_TOP) + "Principal: 100000.00   APR: 6.000%   # of months: 360   Payment: 599.55\r\n\r\n" +
                HEAD_TABLE);
}

TEST_F(ReportHead, FormatsTheNumbersAfresh) {
  static const struct {
    double Principal, APR, Months, Payment;
    const char *Summary;
  } Cases[] = {
      {100000.125, 6.0625, 361,                                      599.5505251527569,
       "Principal: 100000.13   APR: 6.063%   # of months: 361   Payment: 599.55"                                                                                        },
      {0,          0,      0,                                        0,                 "Principal: 0.00   APR: 0.000%   # of months: 0   Payment: 0.00"                },
      {1000,       6,      -3.9,                                     10,                "Principal: 1000.00   APR: 6.000%   # of months: -3   Payment: 10.00"           },
      {1000,       6,      1e10,                                     10,                // beyond 32 bits: the whole number, not a wrapped one
       "Principal: 1000.00   APR: 6.000%   # of months: 10000000000   Payment: 10.00"           },
      {1000,       6,      2147483647.0,                             10,                "Principal: 1000.00   APR: 6.000%   # of months: 2147483647   Payment: 10.00"   },
      {1000,       6,      -2147483648.0,                            10,                "Principal: 1000.00   APR: 6.000%   # of months: -2147483648   Payment: 10.00"  },
      {-INF,       6,      INF,                                      INF,               "Principal: -infinity   APR: 6.000%   # of months: infinity   Payment: infinity"},
      {1000,       6,      std::numeric_limits<double>::quiet_NaN(), 10,
       "Principal: 1000.00   APR: 6.000%   # of months: nan   Payment: 10.00"                                                                                           },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Summary);
    EXPECT_EQ(Summary(Case.Principal, Case.APR, Case.Months, Case.Payment), Case.Summary);
  }
}

TEST_F(ReportHead, WidestNumbersStayWithinTheBuffer) {
  double Max = std::numeric_limits<double>::max();
  std::string Text = Head(-Max, -Max, -Max, -Max);
  EXPECT_LT(Text.size(), REPORT_HEAD_MAX);
  EXPECT_EQ(Text.substr(Text.size() - std::strlen(HEAD_TABLE)), HEAD_TABLE);
}

std::string RowLine(const MORTRECORD &Record) {
  char Out[REPORT_ROW_MAX];
  std::size_t Length = FormatReportRow(&Record, Out);
  EXPECT_EQ(Length, std::strlen(Out));
  return Out;
}

TEST(ReportRow, ContractExample) {
  EXPECT_EQ(RowLine(Row("Feb 2025", "99.55", "500.00", "99900.45", "500.00")),
            "Feb 2025         99.55      500.00            99900.45          500.00\r\n");
}

TEST(ReportRow, LongFiguresAreWrittenWholeAndPushTheLine) {
  static const struct {
    MORTRECORD Record;
    const char *Line;
  } Cases[] = {
      {Row("Mar 2025",  "1000000000.00", "0.00",      "0.00", "0.00"),
       "Mar 2025  1000000000.00        0.00                0.00            0.00\r\n"},
      {Row("Jan 65535", "1.00",          "2.00",      "3.00", "4.00"),
       "Jan 65535          1.00        2.00                3.00            4.00\r\n"},
      {Row("Feb 2025",  "overflow",      "-overflow", "0.00", "0.00"),
       "Feb 2025      overflow   -overflow                0.00            0.00\r\n" },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Line);
    EXPECT_EQ(RowLine(Case.Record), Case.Line);
  }
}

TEST(ReportRow, WidestRowStaysWithinTheBuffer) {
  std::string Wide(CCH_MONEY - 1, '9');
  MORTRECORD Record = Row("Jan 65535", Wide.c_str(), Wide.c_str(), Wide.c_str(), Wide.c_str());
  EXPECT_EQ(RowLine(Record), "Jan 65535  " + Wide + Wide + Wide + Wide + "\r\n");
}

TEST(ReportRow, UnterminatedTextsAreCutAtTheirField) {
  MORTRECORD Record;
  std::memset(&Record, 'x', sizeof Record);
  std::string Line = RowLine(Record);
  EXPECT_EQ(Line, std::string(CCH_DATE, 'x') + "  " + std::string(4 * CCH_MONEY, 'x') + "\r\n");
}

// Every text the walker hands over, one entry per call.
void Collect(void *Parts, const char *Bytes, std::size_t Size) {
  static_cast<std::vector<std::string> *>(Parts)->emplace_back(Bytes, Size);
}

TEST(WriteReport, ContractExample) {
  MORT Mort{};
  Initialize(&Mort);
  LOAN Loan = {100, 0, 1, 0, 0};
  ASSERT_EQ(Solve(SOLVE_PAYMENT, &Loan), SOLVED_OK);
  StoreLoan(&Mort, &Loan);
  MORTRECORD Rows[1] = {};
  FillSchedule(ChainRows(Rows, 1), &Loan, CDATE{1, 2, 2025}, Mort.MonthName);
  std::vector<std::string> Parts;
  WriteReport(&Mort, Rows, NextChainedRow, nullptr, Collect, &Parts);
  EXPECT_EQ(Parts, (std::vector<std::string>{
                       std::string(HEAD_TOP) +
                           "Principal: 100.00   APR: 0.000%   # of months: 1   Payment: 100.00\r\n\r\n" + HEAD_TABLE,
                       "Feb 2025        100.00        0.00                0.00            0.00\r\n"}));
}

// The rows come in the order of the caller's next-row function, whatever
// their chain says; with no first row the head stands alone.
TEST(WriteReport, FollowsTheCallersOrder) {
  MORT Mort{};
  Initialize(&Mort);
  MORTRECORD Rows[3] = {Row("Jan 2025", "1", "0", "0", "0"), Row("Feb 2025", "2", "0", "0", "0"),
                        Row("Mar 2025", "3", "0", "0", "0")};
  ChainRows(Rows, 3);
  struct BACKWARDS {
    static const MORTRECORD *Next(const MORTRECORD *Row, void *First) { return Row == First ? nullptr : Row - 1; }
  };
  std::vector<std::string> Parts;
  WriteReport(&Mort, &Rows[2], BACKWARDS::Next, &Rows[0], Collect, &Parts);
  ASSERT_EQ(Parts.size(), 4u);
  EXPECT_EQ(Parts[1].substr(0, 8), "Mar 2025");
  EXPECT_EQ(Parts[2].substr(0, 8), "Feb 2025");
  EXPECT_EQ(Parts[3].substr(0, 8), "Jan 2025");
  Parts.clear();
  WriteReport(&Mort, nullptr, NextChainedRow, nullptr, Collect, &Parts);
  ASSERT_EQ(Parts.size(), 1u);
  EXPECT_EQ(Parts[0].substr(Parts[0].size() - std::strlen(HEAD_TABLE)), HEAD_TABLE);
}

} // namespace
