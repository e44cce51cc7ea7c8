// The row shape: each source's texts, the year sums over any month source,
// and every writer over every table.
#include "report/rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loan/schedule.h"
#include "report/csv.h"
#include "report/json.h"
#include "report/report.h"
#include "row.h"

namespace {

std::string Text(CENTS Amount) {
  char Out[CENTS_TEXT_MAX];
  FormatCents(Amount, Out);
  return Out;
}

// Every row of a source: its label, then its cells, "-" for an absent one.
std::vector<std::vector<std::string>> Read(ROWSOURCE *Source) {
  std::vector<std::vector<std::string>> Rows;
  ROW Row;
  while (Source->Next(Source, &Row)) {
    std::vector<std::string> Texts = {Row.pszLabel};
    for (int I = 0; I < Source->Table->Count; ++I)
      Texts.push_back(Row.Cell[I] ? Row.Cell[I] : "-");
    Rows.push_back(Texts);
  }
  return Rows;
}

struct Rows : testing::Test {
  MORT Mort{};
  void SetUp() override { Initialize(&Mort); }
};

TEST_F(Rows, SourcesReadEachKindOfRowAsTexts) {
  MORTRECORD Records[2] = {Row("Dec 2024", "99.55", "500.00", "99900.45", "500.00"),
                           Row("Foo 2025", "1.00", "2.00", "3.00", "4.00")};
  TABLEROWS Table;
  ROWSOURCE Full = TableRowSource(&Table, ChainRows(Records, 2), NextChainedRow, nullptr, Mort.MonthName);
  EXPECT_EQ(Read(&Full), (std::vector<std::vector<std::string>>{
                             {"Dec 2024", "2024-12",  "99.55", "500.00", "99900.45", "500.00"},
                             {"Foo 2025", "Foo 2025", "1.00",  "2.00",   "3.00",     "4.00"  }, // no month name: as it is
  }));

  const CENTSROW Cents[2] = {
      {76178, 23865, 52313, 16176135, 52313,  0    },
      {86178, 33943, 52235, 16142192, 104548, 10000},
  };
  CENTSROWS Lender;
  ROWSOURCE Plain = CentsRowSource(&Lender, Cents, 2, CDATE{1, 12, 999}, FALSE, Mort.MonthName);
  EXPECT_EQ(Read(&Plain), (std::vector<std::vector<std::string>>{
                              {"Dec  999", "0999-12", "761.78", "238.65", "523.13", "161761.35", "523.13" },
                              {"Jan 1000", "1000-01", "861.78", "339.43", "522.35", "161421.92", "1045.48"},
  }));
  ROWSOURCE Extra = CentsRowSource(&Lender, Cents, 2, CDATE{1, 2, 2025}, TRUE, Mort.MonthName);
  EXPECT_EQ(Read(&Extra).back().back(), "100.00");
  Extra.Rewind(&Extra);
  EXPECT_EQ(Read(&Extra).front().front(), "Feb 2025") << "a rewound source starts again";

  const YEARROW Years[1] = {
      {999, 1, 76178, 23865, 52313, 16176135, 52313}
  };
  YEARROWS Yearly;
  ROWSOURCE Sums = YearRowSource(&Yearly, Years, 1);
  EXPECT_EQ(Read(&Sums), (std::vector<std::vector<std::string>>{
                             {" 999", "999", "1", "761.78", "238.65", "523.13", "161761.35", "523.13"}
  }));
}

// The lender's 162000 at 3.875 % over 360 months from Feb 2025.
TEST_F(Rows, YearsSumTheirMonths) {
  CENTSPLAN Plan = {16200000, 3875, 76178, 360, 0, nullptr, 0, FALSE};
  std::vector<CENTSROW> Months(360);
  LONG Count = 0;
  ASSERT_EQ(FillCentsSchedule(&Plan, Months.data(), &Count), CENTS_DONE);
  ASSERT_EQ(Count, 360);
  CENTSROWS State;
  ROWSOURCE Source = CentsRowSource(&State, Months.data(), Count, CDATE{1, 2, 2025}, FALSE, Mort.MonthName);
  std::vector<YEARROW> Years((std::size_t)YearsMax(360));
  LONG YearCount = 0;
  char Bad[YEAR_FIGURE_MAX];
  ASSERT_TRUE(SumYears(&Source, CDATE{1, 2, 2025}, Years.data(), &YearCount, Bad));
  ASSERT_EQ(YearCount, 31);
  static const struct {
    std::size_t Index;
    USHORT Year;
    LONG Payments;
    std::vector<std::string> Texts; // paid, principal, interest, remaining, total interest
  } Cases[] = {
      {0,  2025, 11, {"8379.58", "2667.99", "5711.59", "159332.01", "5711.59"} },
      {1,  2026, 12, {"9141.36", "3020.51", "6120.85", "156311.50", "11832.44"}},
      {30, 2055, 1,  {"764.68", "762.22", "2.46", "0.00", "112243.70"}         },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Year);
    const YEARROW &Year = Years[Case.Index];
    EXPECT_EQ(Year.Year, Case.Year);
    EXPECT_EQ(Year.Payments, Case.Payments);
    EXPECT_EQ((std::vector<std::string>{Text(Year.Paid), Text(Year.Principal), Text(Year.Interest),
                                        Text(Year.Remaining), Text(Year.TotalInterest)}),
              Case.Texts);
  }
}

TEST_F(Rows, YearsStartInTheFirstMonthsYear) {
  std::vector<CENTSROW> Months(13, CENTSROW{100, 100, 0, 0, 0, 0});
  std::vector<YEARROW> Years((std::size_t)YearsMax(13));
  static const struct {
    CDATE Start;
    LONG Years;
    USHORT First, Last;
    LONG LastPayments;
  } Cases[] = {
      {{1, 12, 2024}, 2, 2024,  2025, 12},
      {{1, 1, 2025},  2, 2025,  2026, 1 },
      {{1, 13, 2025}, 2, 2025,  2026, 1 }, // no such month: January
      {{1, 6, 65535}, 2, 65535, 0,    6 },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Start.month);
    CENTSROWS State;
    ROWSOURCE Source = CentsRowSource(&State, Months.data(), 13, Case.Start, FALSE, Mort.MonthName);
    LONG Count = 0;
    char Bad[YEAR_FIGURE_MAX];
    ASSERT_TRUE(SumYears(&Source, Case.Start, Years.data(), &Count, Bad));
    ASSERT_EQ(Count, Case.Years);
    EXPECT_EQ(Years[0].Year, Case.First);
    EXPECT_EQ(Years[(std::size_t)Count - 1].Year, Case.Last);
    EXPECT_EQ(Years[(std::size_t)Count - 1].Payments, Case.LastPayments);
  }
}

// The full schedule's texts are read back; one that is no amount in cents
// stops the sums and is named.
TEST_F(Rows, YearsOfTheFullScheduleSumItsTexts) {
  MORTRECORD Records[3] = {Row("Dec 2024", "99.55", "500.00", "99900.45", "500.00"),
                           Row("Jan 2025", "100.05", "499.50", "99800.40", "999.50"),
                           Row("Feb 2025", "100.55", "overflow", "99699.85", "1498.50")};
  TABLEROWS Table;
  ROWSOURCE Source = TableRowSource(&Table, ChainRows(Records, 2), NextChainedRow, nullptr, Mort.MonthName);
  YEARROW Years[3];
  LONG Count = 0;
  char Bad[YEAR_FIGURE_MAX];
  ASSERT_TRUE(SumYears(&Source, CDATE{1, 12, 2024}, Years, &Count, Bad));
  ASSERT_EQ(Count, 2);
  EXPECT_EQ(Text(Years[0].Paid), "599.55") << "a month without a payment column pays its principal and interest";
  EXPECT_EQ(Text(Years[1].TotalInterest), "999.50");
  Source = TableRowSource(&Table, ChainRows(Records, 3), NextChainedRow, nullptr, Mort.MonthName);
  EXPECT_FALSE(SumYears(&Source, CDATE{1, 12, 2024}, Years, &Count, Bad));
  EXPECT_STREQ(Bad, "overflow");
}

void AppendTo(void *Text, const char *Bytes, std::size_t Size) {
  static_cast<std::string *>(Text)->append(Bytes, Size);
}

// One table, three formats: the lender's rows with the extra column.
TEST_F(Rows, EveryWriterTakesTheLendersRows) {
  const CENTSROW Cents[1] = {
      {86178, 33865, 52313, 16166135, 52313, 10000}
  };
  Mort.Principal = 162000;
  Mort.APR = 3.875;
  Mort.Months = 360;
  Mort.Payment = 761.78;
  SCHEDULEHEAD Head = {
      &Mort, "payment", CDATE{1, 2, 2025},
        "Extra: 100.00 a month", nullptr
  };
  CENTSROWS State;
  ROWSOURCE Source = CentsRowSource(&State, Cents, 1, CDATE{1, 2, 2025}, TRUE, Mort.MonthName);
  std::string Report, Csv, Json;
  WriteReportRows(&Head, &Source, AppendTo, &Report);
  EXPECT_NE(Report.find("Payment: 761.78\r\nExtra: 100.00 a month\r\n\r\nDate          Payment"), std::string::npos)
      << Report;
  EXPECT_EQ(Report.substr(Report.find("Feb 2025")),
            "Feb 2025        861.78      338.65      523.13           161661.35          523.13\r\n");
  Source.Rewind(&Source);
  WriteCsvRows(&Source, &CSV_COMMA_DIALECT, AppendTo, &Csv);
  EXPECT_EQ(Csv, "month,payment,principal,interest,remaining_principal,total_interest,extra\r\n"
                 "2025-02,861.78,338.65,523.13,161661.35,523.13,100.00\r\n");
  Source.Rewind(&Source);
  WriteJsonRows(&Head, &Source, AppendTo, &Json);
  EXPECT_NE(Json.find("\"total_interest\":523.13,\"rows\":[\n{\"month\":\"2025-02\",\"payment\":861.78,"),
            std::string::npos)
      << Json;
  EXPECT_EQ(Json.substr(Json.size() - 19), "\"extra\":100.00}\n]}\n");
}

} // namespace
