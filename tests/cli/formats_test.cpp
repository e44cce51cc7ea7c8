// korvane-cli's CSV and JSON read back by Python's standard csv and json
// readers: every figure equals the text the report shows for the same loan,
// a finite one as a JSON number with the same digits, a word as a string.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/support.h"

namespace {

const char PYTHON[] = "/usr/bin/python3";

// Prints each CSV record as its fields joined by "|"; strict quoting.
const char CSV_READER[] = R"(
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    for row in csv.reader(f, strict=True):
        print('|'.join(row))
)";

// Prints the object's keys, then key=value per figure and one line per
// row; N marks a JSON number (its text as written), S a string. Anything
// but standard JSON (NaN, Infinity, trailing text) fails.
const char JSON_READER[] = R"(
import json, sys
def number(text): return ('N', text)
def refuse(text): raise ValueError('not standard JSON: ' + text)
with open(sys.argv[1], encoding='utf-8') as f:
    loan = json.load(f, parse_float=number, parse_int=number, parse_constant=refuse)
def typed(value): return value[0] + value[1] if isinstance(value, tuple) else 'S' + value
print(' '.join(loan.keys()))
for key, value in loan.items():
    if key != 'rows': print(key + '=' + typed(value))
for row in loan['rows']:
    print(' '.join(key + '=' + typed(value) for key, value in row.items()))
)";

struct FIGURES {
  std::string Principal, APR, Months, Payment;
  std::vector<std::vector<std::string>> Rows; // month as YYYY-MM, then the four amounts
};

std::vector<std::string> Split(const std::string &Text, const std::string &By) {
  std::vector<std::string> Parts;
  for (std::size_t Start = 0;;) {
    std::size_t End = Text.find(By, Start);
    Parts.push_back(Text.substr(Start, End - Start));
    if (End == std::string::npos)
      return Parts;
    Start = End + By.size();
  }
}

// The texts of a row line: the month's name, its year and four amounts. A
// text longer than its column touches the one before it, so each amount is
// read as a sign, then a word or digits with two decimals.
std::vector<std::string> RowTexts(const std::string &Line) {
  std::vector<std::string> All;
  std::size_t At = 0;
  auto SkipBlanks = [&] {
    while (At < Line.size() && Line[At] == ' ')
      ++At;
  };
  All.push_back(Line.substr(0, 3));
  At = 3;
  SkipBlanks();
  std::size_t Year = At;
  while (At < Line.size() && Line[At] != ' ')
    ++At;
  All.push_back(Line.substr(Year, At - Year));
  while (At < Line.size()) {
    SkipBlanks();
    std::size_t Start = At;
    if (At < Line.size() && Line[At] == '-')
      ++At;
    std::size_t Word = 0;
    for (const char *Each : {"overflow", "infinity", "nan"})
      if (Line.compare(At, std::strlen(Each), Each) == 0)
        Word = std::strlen(Each);
    if (Word > 0) {
      At += Word;
    } else {
      std::size_t Point = Line.find('.', At);
      At = Point == std::string::npos ? Line.size() : Point + 3;
    }
    All.push_back(Line.substr(Start, At - Start));
  }
  return All;
}

// "Feb" "2025" -> "2025-02"; "Jan" "0" -> "0000-01".
std::string Month(const std::string &Name, const std::string &Year) {
  static const std::string Names = "JanFebMarAprMayJunJulAugSepOctNovDec";
  int Number = (int)Names.find(Name) / 3 + 1;
  return std::string(Year.size() < 4 ? 4 - Year.size() : 0, '0') + Year + "-" + (Number < 10 ? "0" : "") +
         std::to_string(Number);
}

// The figures as the text report shows them.
FIGURES ReadReport(const std::string &Report) {
  std::vector<std::string> Lines = Split(Report, "\r\n");
  FIGURES Got;
  if (Lines.size() < 7)
    return Got;
  std::vector<std::string> Items = Split(Lines[2], "   ");
  if (Items.size() != 4)
    return Got;
  auto After = [](const std::string &Item) { return Item.substr(Item.find(": ") + 2); };
  Got.Principal = After(Items[0]);
  Got.APR = After(Items[1]).substr(0, After(Items[1]).size() - 1);
  Got.Months = After(Items[2]);
  Got.Payment = After(Items[3]);
  for (std::size_t I = 6; I + 1 < Lines.size(); ++I) {
    std::vector<std::string> Row = RowTexts(Lines[I]);
    if (Row.size() == 6)
      Got.Rows.push_back({Month(Row[0], Row[1]), Row[2], Row[3], Row[4], Row[5]});
  }
  return Got;
}

// What the JSON reader prints for a figure text: a word is a string.
std::string Typed(const std::string &Figure) {
  std::size_t First = Figure[0] == '-' ? 1 : 0;
  bool Word = First < Figure.size() && Figure[First] >= 'a' && Figure[First] <= 'z';
  return (Word ? "S" : "N") + Figure;
}

std::string ReadBack(const char *Reader, const std::string &Bytes, const TempFolder &Temp) {
  std::string Path = Temp / "output";
  std::ofstream(Path, std::ios::binary) << Bytes;
  PROGRAMSETUP Host;
  Host.HostProgram = true;
  PROGRAMRUN Got = RunProgram(PYTHON, {"-c", Reader, Path}, Host);
  EXPECT_EQ(Got.Exit, 0) << Got.Err;
  return Got.Out;
}

std::string ExpectedCsv(const FIGURES &Report) {
  std::string Text = "month|principal|interest|remaining_principal|total_interest\n";
  for (const auto &Row : Report.Rows)
    Text += Row[0] + "|" + Row[1] + "|" + Row[2] + "|" + Row[3] + "|" + Row[4] + "\n";
  return Text;
}

std::string ExpectedJson(const FIGURES &Report, const std::string &Solve, const std::string &FirstPayment) {
  std::string Total = Report.Rows.empty() ? "0.00" : Report.Rows.back()[4];
  std::string Text = "solve principal apr months payment first_payment total_interest rows\n"
                     "solve=S" +
                     Solve + "\nprincipal=" + Typed(Report.Principal) + "\napr=" + Typed(Report.APR) +
                     "\nmonths=" + Typed(Report.Months) + "\npayment=" + Typed(Report.Payment) + "\nfirst_payment=S" +
                     FirstPayment + "\ntotal_interest=" + Typed(Total) + "\n";
  for (const auto &Row : Report.Rows)
    Text += "month=S" + Row[0] + " principal=" + Typed(Row[1]) + " interest=" + Typed(Row[2]) +
            " remaining_principal=" + Typed(Row[3]) + " total_interest=" + Typed(Row[4]) + "\n";
  return Text;
}

struct LOANCASE {
  const char *Name;
  std::vector<std::string> Args;
  const char *FirstPayment;
  std::size_t Rows;
};

const LOANCASE LOANS[] = {
    {"payment",             {"--solve", "payment", "--principal", "100000", "--apr", "6"},                       "2025-02",  360},
    {"principal",           {"--solve", "principal", "--payment", "599.55", "--apr", "6"},                       "2025-02",  360},
    {"apr",                 {"--solve", "apr", "--principal", "100000", "--payment", "599.55"},                  "2025-02",  360},
    {"months",              {"--solve", "months", "--principal", "100000", "--apr", "6", "--payment", "599.55"}, "2025-02",  361},
    {"0 months, payment",   {"--solve", "payment", "--principal", "1000", "--months", "0"},                      "2025-02",  0  },
    {"0 months, principal", {"--solve", "principal", "--payment", "500", "--apr", "6", "--months", "0"},         "2025-02",  0  },
    {"overflowing rows",    {"--solve", "payment", "--principal", "1e30", "--apr", "6", "--months", "12"},       "2025-02",  12 },
    {"300-digit summary",   {"--solve", "payment", "--principal", "1e300", "--months", "1"},                     "2025-02",  1  },
    {"nan",                 {"--solve", "payment", "--principal", "nan", "--months", "3"},                       "2025-02",  3  },
    {"minus infinity",      {"--solve", "payment", "--principal", "-inf", "--apr", "6", "--months", "2"},        "2025-02",  2  },
    {"year wraps",          {"--solve", "payment", "--principal", "1000", "--months", "3"},                      "65535-12", 3  },
    {"year below 1000",     {"--solve", "payment", "--principal", "1000", "--months", "2"},                      "0999-11",  2  },
};

std::vector<std::string> Request(const LOANCASE &Loan, const char *Format) {
  std::vector<std::string> Args = Loan.Args;
  Args.insert(Args.end(), {"--first-payment", Loan.FirstPayment, "--format", Format});
  return Args;
}

TEST(Formats, CsvReadsBackAsTheReportsFigures) {
  TempFolder Temp;
  ASSERT_FALSE(Temp.Path().empty());
  for (const LOANCASE &Loan : LOANS) {
    SCOPED_TRACE(Loan.Name);
    PROGRAMRUN Text = RunProgram(KORVANE_CLI, Request(Loan, "text"));
    PROGRAMRUN Csv = RunProgram(KORVANE_CLI, Request(Loan, "csv"));
    ASSERT_EQ(Text.Exit, 0);
    EXPECT_EQ(Csv.Exit, 0);
    EXPECT_EQ(Csv.Err, "");
    FIGURES Report = ReadReport(Text.Out);
    ASSERT_EQ(Report.Rows.size(), Loan.Rows);
    EXPECT_EQ(Csv.Out.substr(0, 61), "month,principal,interest,remaining_principal,total_interest\r\n");
    EXPECT_EQ(Split(Csv.Out, "\r\n").size(), Loan.Rows + 2) << "every record ends with CR LF";
    EXPECT_EQ(ReadBack(CSV_READER, Csv.Out, Temp), ExpectedCsv(Report));
  }
}

TEST(Formats, JsonReadsBackAsTheReportsFigures) {
  TempFolder Temp;
  ASSERT_FALSE(Temp.Path().empty());
  for (const LOANCASE &Loan : LOANS) {
    SCOPED_TRACE(Loan.Name);
    PROGRAMRUN Text = RunProgram(KORVANE_CLI, Request(Loan, "text"));
    PROGRAMRUN Json = RunProgram(KORVANE_CLI, Request(Loan, "json"));
    ASSERT_EQ(Text.Exit, 0);
    EXPECT_EQ(Json.Exit, 0);
    EXPECT_EQ(Json.Err, "");
    FIGURES Report = ReadReport(Text.Out);
    ASSERT_EQ(Report.Rows.size(), Loan.Rows);
    EXPECT_EQ(ReadBack(JSON_READER, Json.Out, Temp), ExpectedJson(Report, Loan.Args[1], Loan.FirstPayment));
  }
}

TEST(Formats, ShowTheExampleLoanAsWritten) {
  static const struct {
    const char *Format;
    const char *Start;
  } Cases[] = {
      {"csv",  "month,principal,interest,remaining_principal,total_interest\r\n"
              "2025-02,99.55,500.00,99900.45,500.00\r\n"
              "2025-03,100.05,499.50,99800.40,999.50\r\n"},
      {"json", "{\"solve\":\"payment\",\"principal\":100000.00,\"apr\":6.000,\"months\":360,\"payment\":599.55,"
               "\"first_payment\":\"2025-02\",\"total_interest\":115838.19,\"rows\":[\n"
               "{\"month\":\"2025-02\",\"principal\":99.55,\"interest\":500.00,\"remaining_principal\":99900.45,"
               "\"total_interest\":500.00},\n"          },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Format);
    PROGRAMRUN Got = RunProgram(KORVANE_CLI, Request(LOANS[0], Case.Format));
    EXPECT_EQ(Got.Out.substr(0, std::string(Case.Start).size()), Case.Start);
  }
}

TEST(Formats, RefusalWritesNothingInAnyFormat) {
  static const struct {
    std::vector<std::string> Args;
    const char *Err;
  } Cases[] = {
      {{"--solve", "months", "--principal", "1200", "--apr", "12", "--payment", "12"},
       "korvane-cli: Payment is lower than monthly interest.  The debt will never be paid!\n"},
      {{"--solve", "apr", "--principal", "1000", "--months", "1", "--payment", "1000"},
       "korvane-cli: Iterative computation failed!\n"                                        },
      {{"--solve", "apr", "--principal", "250000", "--months", "360", "--payment", "500"},
       "korvane-cli: Iterative computation failed! (the payments add up to less than the principal, so only a negative "
       "rate would repay it)\n"                                                              },
  };
  for (const auto &Case : Cases) {
    for (const char *Format : {"text", "csv", "json"}) {
      SCOPED_TRACE(std::string(Case.Err) + Format);
      std::vector<std::string> Args = Case.Args;
      Args.insert(Args.end(), {"--format", Format});
      PROGRAMRUN Got = RunProgram(KORVANE_CLI, Args);
      EXPECT_EQ(Got.Exit, 1);
      EXPECT_EQ(Got.Out, "");
      EXPECT_EQ(Got.Err, Case.Err);
    }
  }
}

} // namespace
