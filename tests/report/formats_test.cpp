// The CSV, JSON and month writers: their contract examples, the quoting
// and escaping rules, and the widest texts within their buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "loan/schedule.h"
#include "report/chart.h"
#include "report/csv.h"
#include "report/json.h"
#include "report/report.h"
#include "report/utf8.h"
#include "row.h"

namespace {

struct RowWriters : testing::Test {
  MORT Mort{};
  void SetUp() override { Initialize(&Mort); }

  std::string Csv(const MORTRECORD &Record) {
    char Out[CSV_ROW_MAX];
    std::size_t Length = FormatCsvRow(&Record, Mort.MonthName, Out);
    EXPECT_EQ(Length, std::strlen(Out));
    return Out;
  }

  std::string Json(const MORTRECORD &Record, BOOL fFirst) {
    char Out[JSON_ROW_MAX];
    std::size_t Length = FormatJsonRow(&Record, Mort.MonthName, fFirst, Out);
    EXPECT_EQ(Length, std::strlen(Out));
    return Out;
  }

  // The month cell a record's Date text gives every format.
  std::string RowMonth(const char *Date) {
    TABLEROWS State = {};
    State.MonthName = Mort.MonthName;
    MORTRECORD Record = Row(Date, "0.00", "0.00", "0.00", "0.00");
    ROW Read;
    ReadTableRow(&State, &Record, &Read);
    return Read.Cell[0];
  }
};

std::string Field(const char *Text, BOOL fJson) {
  char Out[64];
  SINK Sink = {Out, sizeof Out, 0};
  if (fJson)
    PutJsonString(&Sink, Text);
  else
    PutCsvField(&Sink, Text);
  SinkEnd(&Sink);
  return Out;
}

std::string Figure(const char *Text) {
  char Out[64];
  SINK Sink = {Out, sizeof Out, 0};
  PutJsonFigure(&Sink, Text);
  SinkEnd(&Sink);
  return Out;
}

TEST_F(RowWriters, RowMonthReadsTheDateText) {
  static const struct {
    const char *Date;
    const char *Month;
  } Cases[] = {
      {"Feb 2025",  "2025-02" },
      {"Dec  999",  "0999-12" },
      {"Jan    0",  "0000-01" }, // the year after 65535
      {"Jan 65535", "65535-01"},
      {"Foo 2025",  "Foo 2025"}, // no month name: the text unchanged
      {"Feb",       "Feb"     },
      {"Feb 20x5",  "Feb 20x5"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Date);
    EXPECT_EQ(RowMonth(Case.Date), Case.Month);
  }
}

TEST_F(RowWriters, CsvContractExample) {
  EXPECT_EQ(Csv(Row("Feb 2025", "99.55", "500.00", "99900.45", "500.00")), "2025-02,99.55,500.00,99900.45,500.00\r\n");
}

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
  static const struct {
    const char *Text;
    const char *Field;
  } Cases[] = {
      {"12.5",         "12.5"              },
      {"a,b",          "\"a,b\""           },
      {"say \"hi\"",   "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""  },
      {"",             ""                  },
      {"-infinity",    "-infinity"         },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    EXPECT_EQ(Field(Case.Text, FALSE), Case.Field);
  }
}

std::string Copied(const char *Text) {
  char Out[64];
  SINK Sink = {Out, sizeof Out, 0};
  PutCsvCopiedField(&Sink, Text);
  SinkEnd(&Sink);
  return Out;
}

TEST(CsvCopiedField, QuotesAlwaysAndGuardsEveryPieceAFormulaCouldStart) {
  static const struct {
    const char *Text;
    const char *Field;
  } Cases[] = {
      {"=1+2",        "\"'=1+2\""          }, // the header's examples
      {" -5",         "\" '-5\""           },
      {"x;=3+4",      "\"x;'=3+4\""        },
      {"id-7",        "\"id-7\""           },
      {"",            ""                   },
      {"7",           "\"7\""              },
      {"\t\r\n@x",    "\"\t\r\n'@x\""      },
      {"a\t+1",       "\"a\t'+1\""         },
      {"a; ;-1",      "\"a; ;'-1\""        },
      {"say \"=hi\"", "\"say \"\"=hi\"\"\""}, // no piece starts at the quote
      {"'=1",         "\"'=1\""            },
      {"a,=b",        "\"a,=b\""           }, // the comma's quotes hold
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    EXPECT_EQ(Copied(Case.Text), Case.Field);
  }
}

TEST(Utf8, ContractExamples) {
  EXPECT_EQ(Utf8SequenceLength("a"), 1u);
  EXPECT_EQ(Utf8SequenceLength("\xC3\xA9"), 2u);
  EXPECT_EQ(Utf8SequenceLength("\xE2\x82\xAC"), 3u);
  EXPECT_EQ(Utf8SequenceLength("\xC3\x28"), 0u);
  EXPECT_EQ(Utf8SequenceLength("\xED\xA0\x80"), 0u);
  EXPECT_EQ(Utf8SequenceLength("\xC0\xAF"), 0u);
}

// Each range's edges: the first and last well-formed sequence of each
// length, and the ill-formed ones just outside them.
TEST(Utf8, TakesExactlyTheWellFormedSequences) {
  static const struct {
    const char *Bytes;
    std::size_t Length;
  } Cases[] = {
      {"\x7F",             1},
      {"\x80",             0}, // a continuation byte alone
      {"\xBF",             0},
      {"\xC1\xBF",         0}, // overlong
      {"\xC2\x80",         2},
      {"\xDF\xBF",         2},
      {"\xE0\x9F\xBF",     0}, // overlong
      {"\xE0\xA0\x80",     3},
      {"\xED\x9F\xBF",     3}, // the last before the surrogates
      {"\xED\xBF\xBF",     0}, // a surrogate
      {"\xEE\x80\x80",     3},
      {"\xEF\xBF\xBF",     3},
      {"\xF0\x8F\xBF\xBF", 0}, // overlong
      {"\xF0\x90\x80\x80", 4},
      {"\xF4\x8F\xBF\xBF", 4},
      {"\xF4\x90\x80\x80", 0}, // past U+10FFFF
      {"\xF5\x80\x80\x80", 0},
      {"\xFF",             0},
      {"\xE2\x82",         0}, // cut short by the terminator
      {"\xE2\x28\xAC",     0},
      {"\xF0\x90\x80\x28", 0},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(Case.Bytes)));
    EXPECT_EQ(Utf8SequenceLength(Case.Bytes), Case.Length);
  }
}

// A field that needs quotes is first copied as it is, then written again:
// neither way writes past the sink, and a field whose quote is past the end
// still ends cut, never half plain.
TEST(CsvField, StopsAtTheSinksEnd) {
  static const struct {
    const char *Text;
    std::size_t Capacity;
    const char *Field;
  } Cases[] = {
      {"12.5",      5, "12.5"     },
      {"12.5",      4, "12."      },
      {"abc,d",     8, "\"abc,d\""},
      {"abc,d",     7, "\"abc,d"  },
      {"abcdefgh,", 6, "\"abcd"   }, // the comma itself is beyond the room
      {"a\"b",      6, "\"a\"\"b" },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    std::vector<char> Out(Case.Capacity);
    SINK Sink = {Out.data(), Out.size(), 0};
    PutCsvField(&Sink, Case.Text);
    SinkEnd(&Sink);
    EXPECT_EQ(std::string(Out.data()), Case.Field);
  }
}

// A plain cell is written as it is in every dialect, its point kept where
// a figure's becomes a comma, and is a string in JSON: for a text that
// needs no quotes, the same bytes as a text cell.
TEST(LineWriters, PlainCellsAreWrittenAsTheyAre) {
  static const ROWCOLUMN Columns[] = {
      {"status", CELL_PLAIN,  ROLE_NONE, 0},
      {"month",  CELL_PLAIN,  ROLE_NONE, 0},
      {"apr",    CELL_FIGURE, ROLE_NONE, 0},
  };
  const ROWTABLE Table = {Columns, 3, nullptr, FALSE};
  ROW Row;
  Row.pszLabel = "";
  Row.Cell[0] = "ok";
  Row.Cell[1] = "2025-02";
  Row.Cell[2] = "6.000";
  static const struct {
    CSVDIALECT Dialect;
    const char *Line;
  } Cases[] = {
      {{',', FALSE}, "ok,2025-02,6.000\r\n"    },
      {{';', TRUE},  "ok;2025-02;6,000\r\n"    },
      {{'\t', TRUE}, "ok\t2025-02\t6,000\r\n"  },
      {{',', TRUE},  "ok,2025-02,\"6,000\"\r\n"},
  };
  ROWCOLUMN AsTexts[3] = {Columns[0], Columns[1], Columns[2]};
  AsTexts[0].Kind = AsTexts[1].Kind = CELL_TEXT;
  const ROWTABLE Texts = {AsTexts, 3, nullptr, FALSE};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Line);
    char Out[64], Text[64];
    EXPECT_EQ(std::string(Out, FormatCsvLine(&Table, &Row, &Case.Dialect, Out, sizeof Out)), Case.Line);
    EXPECT_EQ(std::string(Text, FormatCsvLine(&Texts, &Row, &Case.Dialect, Text, sizeof Text)), Case.Line);
  }
  char Out[64];
  EXPECT_EQ(std::string(Out, FormatJsonObject(&Table, &Row, "", "", Out, sizeof Out)),
            "{\"status\":\"ok\",\"month\":\"2025-02\",\"apr\":6.000}");
}

// A line writer given less room than its line writes the line's first
// bytes, as many as fit, and nothing past the room: in every dialect, with
// figures, fields that need quotes, copied cells and escapes longer than
// the runs copied at once, into buffers of every size up to the whole
// line's (exact sizes, so that the sanitizer sees an overrun).
TEST(LineWriters, LessRoomKeepsTheLinesFirstBytes) {
  static const ROWCOLUMN Columns[] = {
      {"principal", CELL_FIGURE, ROLE_NONE, 0},
      {"note",      CELL_TEXT,   ROLE_NONE, 0},
      {"id",        CELL_COPIED, ROLE_NONE, 0},
      {"total",     CELL_FIGURE, ROLE_NONE, 0},
      {"message",   CELL_TEXT,   ROLE_NONE, 0},
      {"month",     CELL_PLAIN,  ROLE_NONE, 0},
  };
  const ROWTABLE Table = {Columns, 6, nullptr, FALSE};
  static const struct {
    const char *Cell[6];
  } Rows[] = {
      {{"1234567.89", "payment", "cust-7", "-0.25", "", "2025-02"}},
      {{"123456789012345.5", "say \"hi\", then; go", " =1+2;\t@x \"q\"", "infinity", "line 3: caf\xc3\xa9\x01",
        "65535-12"}},
      {{"12.5.5", "a\r\nb\tc", "\xff\xfe;-1", nullptr, "\\ \"\xed\xa0\x80 end", "refused"}},
  };
  static const CSVDIALECT Dialects[] = {
      {',',  FALSE},
      {';',  TRUE },
      {'\t', FALSE},
      {'\t', TRUE },
      {',',  TRUE },
  };
  for (const auto &Each : Rows) {
    ROW Row;
    Row.pszLabel = "";
    for (int Column = 0; Column < 6; ++Column)
      Row.Cell[Column] = Each.Cell[Column];
    for (int Writer = 0; Writer < 6; ++Writer) {
      auto Write = [&](char *Out, std::size_t Capacity) {
        return Writer < 5 ? FormatCsvLine(&Table, &Row, &Dialects[Writer], Out, Capacity)
                          : FormatJsonObject(&Table, &Row, ",\n", "\n", Out, Capacity);
      };
      std::vector<char> Whole(1024);
      std::string Line(Whole.data(), Write(Whole.data(), Whole.size()));
      for (std::size_t Capacity = 1; Capacity <= Line.size() + 1; ++Capacity) {
        SCOPED_TRACE(::testing::PrintToString(Line) + " in " + std::to_string(Capacity) + " bytes");
        std::vector<char> Out(Capacity);
        std::size_t Length = Write(Out.data(), Capacity);
        ASSERT_EQ(Length, Capacity - 1 < Line.size() ? Capacity - 1 : Line.size());
        ASSERT_EQ(std::string(Out.data(), Length + 1), Line.substr(0, Length) + std::string(1, '\0'));
      }
    }
  }
}

TEST(Json, ContractExamples) {
  EXPECT_TRUE(IsJsonNumber("599.55"));
  EXPECT_TRUE(IsJsonNumber("-0.00"));
  EXPECT_FALSE(IsJsonNumber("infinity"));
  EXPECT_FALSE(IsJsonNumber("01"));
  EXPECT_EQ(Field("a\"b", TRUE), "\"a\\\"b\"");
  EXPECT_EQ(Figure("599.55"), "599.55");
  EXPECT_EQ(Figure("-infinity"), "\"-infinity\"");
}

TEST(Json, NumbersFollowTheGrammar) {
  static const struct {
    const char *Text;
    BOOL fNumber;
  } Cases[] = {
      {"0",           TRUE },
      {"361",         TRUE },
      {"-2147483648", TRUE },
      {"6.000",       TRUE },
      {"1e5",         TRUE },
      {"1E+05",       TRUE },
      {"2.5e-3",      TRUE },
      {"",            FALSE},
      {"-",           FALSE},
      {"00",          FALSE},
      {"1.",          FALSE},
      {".5",          FALSE},
      {"1e",          FALSE},
      {"1e+",         FALSE},
      {"+1",          FALSE},
      {"nan",         FALSE},
      {"-nan",        FALSE},
      {"overflow",    FALSE},
      {"1 ",          FALSE},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    EXPECT_EQ(IsJsonNumber(Case.Text), Case.fNumber);
  }
}

TEST(Json, StringsEscapeQuotesBackslashesAndControls) {
  static const struct {
    const char *Text;
    const char *String;
  } Cases[] = {
      {"payment",      "\"payment\""                             },
      {"a\\b",         "\"a\\\\b\""                              },
      {"tab\there",    "\"tab\\u0009here\""                      },
      {"\x1f\x7f",     "\"\\u001f\x7f\""                         }, // DEL is no control in JSON
      {"caf\xc3\xa9",  "\"caf\xc3\xa9\""                         },
      {"caf\xe9",      "\"caf\xef\xbf\xbd\""                     }, // one U+FFFD a byte that is no UTF-8
      {"\xC3(",        "\"\xef\xbf\xbd(\""                       },
      {"\xED\xA0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.String);
    EXPECT_EQ(Field(Case.Text, TRUE), Case.String);
  }
}

TEST_F(RowWriters, JsonHeadContractExample) {
  Mort.Principal = 100000;
  Mort.APR = 6;
  Mort.Months = 360;
  Mort.Payment = 599.5505251527569;
  char Out[JSON_HEAD_MAX];
  std::size_t Length = FormatJsonHead(&Mort, "payment", CDATE{1, 2, 2025}, "115838.19", Out);
  EXPECT_EQ(Length, std::strlen(Out));
  EXPECT_STREQ(Out, "{\"solve\":\"payment\",\"principal\":100000.00,\"apr\":6.000,\"months\":360,\"payment\":599.55,"
                    "\"first_payment\":\"2025-02\",\"total_interest\":115838.19,\"rows\":[");
}

TEST_F(RowWriters, JsonRowContractExample) {
  MORTRECORD Record = Row("Feb 2025", "99.55", "500.00", "99900.45", "500.00");
  EXPECT_EQ(Json(Record, TRUE), "\n{\"month\":\"2025-02\",\"principal\":99.55,\"interest\":500.00,"
                                "\"remaining_principal\":99900.45,\"total_interest\":500.00}");
  EXPECT_EQ(Json(Record, FALSE).substr(0, 3), ",\n{");
}

TEST_F(RowWriters, WordsAreStringsInAJsonRow) {
  MORTRECORD Record = Row("Jan 2026", "overflow", "nan", "-infinity", "infinity");
  EXPECT_EQ(Json(Record, TRUE), "\n{\"month\":\"2026-01\",\"principal\":\"overflow\",\"interest\":\"nan\","
                                "\"remaining_principal\":\"-infinity\",\"total_interest\":\"infinity\"}");
}

TEST_F(RowWriters, WidestTextsStayWithinTheBuffers) {
  std::string Wide(CCH_MONEY - 1, '9');
  MORTRECORD Record = Row("Jan 65535", Wide.c_str(), Wide.c_str(), Wide.c_str(), Wide.c_str());
  EXPECT_EQ(Csv(Record), "65535-01," + Wide + "," + Wide + "," + Wide + "," + Wide + "\r\n");
  std::string Line = Json(Record, FALSE);
  EXPECT_EQ(Line.substr(Line.size() - Wide.size() - 1), Wide + "}");
  double Max = std::numeric_limits<double>::max();
  Mort.Principal = Mort.APR = Mort.Months = Mort.Payment = -Max;
  char Head[JSON_HEAD_MAX];
  std::string Text(Head, FormatJsonHead(&Mort, "principal", CDATE{1, 12, 65535}, Wide.c_str(), Head));
  EXPECT_EQ(Text.substr(Text.size() - 9), ",\"rows\":[");
}

// Every format takes a record's texts as the report does: whole, to the end
// of their field.
TEST_F(RowWriters, UnterminatedRowTextsAreCutAtTheirField) {
  MORTRECORD Record;
  std::memset(&Record, '7', sizeof Record);
  std::string Money(CCH_MONEY, '7');
  EXPECT_EQ(Csv(Record), "77777777," + Money + "," + Money + "," + Money + "," + Money + "\r\n");
  std::string Line = Json(Record, TRUE);
  EXPECT_EQ(Line.substr(Line.size() - Money.size() - 1), Money + "}");
}

TEST_F(RowWriters, SummaryContractExample) {
  Mort.Principal = 100000;
  Mort.APR = 6;
  Mort.Months = 360;
  Mort.Payment = 599.5505251527569;
  REPORTSUMMARY Summary;
  FormatReportSummary(&Mort, &Summary);
  EXPECT_STREQ(Summary.szPrincipal, "100000.00");
  EXPECT_STREQ(Summary.szAPR, "6.000");
  EXPECT_STREQ(Summary.szMonths, "360");
  EXPECT_STREQ(Summary.szPayment, "599.55");
}

} // namespace

namespace {

void AppendTo(void *Text, const char *Bytes, std::size_t Size) {
  static_cast<std::string *>(Text)->append(Bytes, Size);
}

// Every format walks the rows in the caller's order, as the report does,
// whatever their chain says: here from the last row back to the first.
TEST_F(RowWriters, EveryFormatFollowsTheCallersOrder) {
  MORTRECORD Rows[3] = {Row("Jan 2025", "1.00", "0.00", "2.00", "0.50"),
                        Row("Feb 2025", "2.00", "0.00", "0.00", "0.00"),
                        Row("Mar 2025", "3.00", "0.00", "0.00", "7.00")};
  ChainRows(Rows, 3);
  struct BACKWARDS {
    static const MORTRECORD *Next(const MORTRECORD *Row, void *First) { return Row == First ? nullptr : Row - 1; }
  };
  std::string Csv, Json, Chart;
  WriteCsv(&Mort, &Rows[2], BACKWARDS::Next, &Rows[0], AppendTo, &Csv);
  EXPECT_EQ(Csv, std::string(CSV_HEADER) + "2025-03,3.00,0.00,0.00,7.00\r\n2025-02,2.00,0.00,0.00,0.00\r\n" +
                     "2025-01,1.00,0.00,2.00,0.50\r\n");
  WriteJson(&Mort, "payment", CDATE{1, 3, 2025}, &Rows[2], BACKWARDS::Next, &Rows[0], AppendTo, &Json);
  // The total interest is the last row walked: January's.
  EXPECT_NE(Json.find("\"total_interest\":0.50,\"rows\":[\n{\"month\":\"2025-03\""), std::string::npos) << Json;
  EXPECT_LT(Json.find("2025-02"), Json.find("2025-01"));
  ASSERT_TRUE(WriteChart(&Mort, &Rows[2], BACKWARDS::Next, &Rows[0], AppendTo, &Chart));
  std::string Forward;
  ASSERT_TRUE(WriteChart(&Mort, &Rows[0], NextChainedRow, nullptr, AppendTo, &Forward));
  EXPECT_NE(Chart, Forward) << "the same rows in another order draw another picture";
}

} // namespace
