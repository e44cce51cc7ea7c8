#include "cli/args.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "loan/solver.h"

namespace {

BOOL Parse(std::vector<const char *> Words, CLIARGS *Args, char (&Reason)[CLI_REASON_MAX]) {
  std::vector<char *> Argv = {const_cast<char *>("korvane-cli")};
  for (const char *Word : Words)
    Argv.push_back(const_cast<char *>(Word));
  return ParseArgs((int)Argv.size(), Argv.data(), Args, Reason);
}

TEST(ParseArgs, ContractExamples) {
  CLIARGS Args;
  char Reason[CLI_REASON_MAX];
  ASSERT_TRUE(Parse({"--solve", "payment", "--principal", "100000", "--apr", "6"}, &Args, Reason));
  EXPECT_EQ(Args.Radio, SOLVE_PAYMENT);
  EXPECT_EQ(Args.Months, 360u);
  EXPECT_STREQ(Args.szPrincipal, "100000");
  EXPECT_STREQ(Args.szAPR, "6");
  EXPECT_STREQ(Args.szPayment, "");
  ASSERT_TRUE(Parse({"--solve=months", "--months=12"}, &Args, Reason));
  EXPECT_EQ(Args.Radio, SOLVE_MONTHS);
  EXPECT_EQ(Args.Months, 12u);
  EXPECT_FALSE(Parse({"--solve", "rate"}, &Args, Reason));
  EXPECT_STREQ(Reason, "unknown mode: rate");
  SHORT Radio = -1;
  EXPECT_TRUE(ParseSolve("apr", &Radio));
  EXPECT_EQ(Radio, SOLVE_APR);
  EXPECT_FALSE(ParseSolve("rate", &Radio));
  EXPECT_STREQ(SolveName(SOLVE_MONTHS), "months");
  EXPECT_STREQ(SolveName(-1), "payment");
}

// What a parse gave, in one line: mode, the three texts, months, format,
// output.
std::string Shown(const CLIARGS &Args) {
  return std::string(SolveName(Args.Radio)) + "|" + Args.szPrincipal + "|" + Args.szAPR + "|" + Args.szPayment + "|" +
         std::to_string(Args.Months) + "|" + std::to_string((int)Args.Format) + "|" + Args.pszOutput;
}

TEST(ParseArgs, TakesEachOptionInBothForms) {
  static const struct {
    std::vector<const char *> Words;
    const char *Shown;
  } Cases[] = {
      {{"--solve", "apr"},                                         "apr||||360|0|-"       },
      {{"--solve=apr"},                                            "apr||||360|0|-"       },
      {{"--solve=apr", "--principal", "-5"},                       "apr|-5|||360|0|-"     }, // a value may start with "-"
      {{"--solve=apr", "--principal=-5"},                          "apr|-5|||360|0|-"     },
      {{"--solve=apr", "--apr=6", "--payment=599.55"},             "apr||6|599.55|360|0|-"},
      {{"--solve=apr", "--apr="},                                  "apr||||360|0|-"       },
      {{"--solve=apr", "--months=0"},                              "apr||||0|0|-"         },
      {{"--solve=apr", "--format=csv"},                            "apr||||360|1|-"       },
      {{"--solve=apr", "--format", "json"},                        "apr||||360|2|-"       },
      {{"--solve=apr", "--format", "json", "--format=text"},       "apr||||360|0|-"       }, // the last one counts
      {{"--solve=apr", "--output=a=b"},                            "apr||||360|0|a=b"     }, // split at the first "="
      {{"--solve=apr", "--output", "--"},                          "apr||||360|0|--"      },
      {{"--solve=apr", "--output", "-"},                           "apr||||360|0|-"       },
      {{"--solve=apr", "--"},                                      "apr||||360|0|-"       },
      {{"--principal", "1", "--solve", "months", "--principal=2"}, "months|2|||360|0|-"   },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Shown);
    CLIARGS Args;
    char Reason[CLI_REASON_MAX];
    ASSERT_TRUE(Parse(Case.Words, &Args, Reason)) << Reason;
    EXPECT_EQ(Shown(Args), Case.Shown);
  }
}

TEST(ParseArgs, HelpAndVersionStopTheReading) {
  static const struct {
    std::vector<const char *> Words;
    BOOL fHelp, fVersion;
  } Cases[] = {
      {{"--help"},                        TRUE,  FALSE},
      {{"-h"},                            TRUE,  FALSE},
      {{"--version"},                     FALSE, TRUE },
      {{"--solve", "payment", "-h", "x"}, TRUE,  FALSE},
      {{"--version", "--solve", "rate"},  FALSE, TRUE },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Words[0]);
    CLIARGS Args;
    char Reason[CLI_REASON_MAX];
    ASSERT_TRUE(Parse(Case.Words, &Args, Reason)) << Reason;
    EXPECT_EQ(Args.fHelp, Case.fHelp);
    EXPECT_EQ(Args.fVersion, Case.fVersion);
  }
}

TEST(ParseArgs, RefusesWithAReason) {
  static const struct {
    std::vector<const char *> Words;
    const char *Reason;
  } Cases[] = {
      {{"--help=1"},                           "--help takes no value, not 1"                  },
      {{"--version="},                         "--version takes no value, not "                },
      {{"--solve=payment", "--", "x"},         "unknown argument: x"                           },
      {{"--solve=payment", "--", "--help"},    "unknown argument: --help"                      }, // no option after "--"
      {{"--solve=payment", "-x"},              "unknown argument: -x"                          },
      {{"--solve=payment", "-"},               "unknown argument: -"                           },
      {{"--sol", "payment"},                   "unknown argument: --sol"                       }, // no abbreviations
      {{"--solve=payment", "--output"},        "missing value after --output"                  },
      {{"--solve="},                           "unknown mode: "                                },
      {{"--solve=payment", "--format=pdf"},    "--format takes text, csv, json or svg, not pdf"},
      {{"--solve=payment", "--format", "SVG"}, "--format takes text, csv, json or svg, not SVG"},
      {{"--solve", "a\x1b[2Jb"},               "unknown mode: a\\x1b[2Jb"                      },
      {{"--solve=payment", "\tx\n"},           "unknown argument: \\tx\\n"                     },
      {{"--output=x"},                         "missing --solve MODE"                          },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Reason);
    CLIARGS Args;
    char Reason[CLI_REASON_MAX];
    EXPECT_FALSE(Parse(Case.Words, &Args, Reason));
    EXPECT_STREQ(Reason, Case.Reason);
  }
}

TEST(ParseArgs, KeepsTheFirst31CharactersOfAText) {
  CLIARGS Args;
  char Reason[CLI_REASON_MAX];
  std::string Long(40, '7');
  ASSERT_TRUE(Parse({"--solve", "apr", "--payment", Long.c_str()}, &Args, Reason));
  EXPECT_EQ(std::string(Args.szPayment), Long.substr(0, 31));
}

TEST(ParseArgs, ReadsTheFirstPaymentMonth) {
  static const struct {
    const char *Text;
    UCHAR Month;
    USHORT Year;
  } Cases[] = {
      {"2025-02",  2,  2025 },
      {"0001-12",  12, 1    },
      {"65535-01", 1,  65535},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    CLIARGS Args;
    char Reason[CLI_REASON_MAX];
    ASSERT_TRUE(Parse({"--solve", "payment", "--first-payment", Case.Text}, &Args, Reason));
    EXPECT_TRUE(Args.fFirstPayment);
    EXPECT_EQ(Args.FirstPayment.day, 1);
    EXPECT_EQ(Args.FirstPayment.month, Case.Month);
    EXPECT_EQ(Args.FirstPayment.year, Case.Year);
  }
}

TEST(ParseArgs, ReadsExtraAmountsExactly) {
  static const struct {
    const char *Text;
    BOOL fRead;
    CENTS Cents;
  } Cases[] = {
      {"100",             TRUE,  10000      },
      {"0.5",             TRUE,  50         },
      {"0",               TRUE,  0          },
      {"250.05",          TRUE,  25005      },
      {"7.",              TRUE,  700        },
      {"100000000000.00", TRUE,  CENTS_LIMIT},
      {"100000000000.01", FALSE, 0          },
      {"1000000000000",   FALSE, 0          },
      {"-5",              FALSE, 0          },
      {"+5",              FALSE, 0          },
      {"1.234",           FALSE, 0          },
      {".5",              FALSE, 0          },
      {"1e3",             FALSE, 0          },
      {"1,000",           FALSE, 0          },
      {"",                FALSE, 0          },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    CENTS Cents = 0;
    EXPECT_EQ(ParseAmount(Case.Text, &Cents), Case.fRead);
    EXPECT_EQ(Cents, Case.Cents);
  }
}

TEST(ParseArgs, CollectsTheExtraPayments) {
  CLIARGS Args;
  char Reason[CLI_REASON_MAX];
  ASSERT_TRUE(Parse({"--solve", "payment", "--rounding=cents", "--by", "year", "--extra", "50", "--extra-once",
                     "2026-03=1000", "--extra-once=2027-12=0.01", "--recast"},
                    &Args, Reason));
  EXPECT_EQ(Args.Rounding, ROUNDING_CENTS);
  EXPECT_EQ(Args.Period, PERIOD_YEAR);
  EXPECT_EQ(Args.Extra, 5000);
  EXPECT_TRUE(Args.fRecast);
  ASSERT_EQ(Args.ExtraOnceCount, 2);
  EXPECT_EQ(Args.ExtraOnce[0].Month.year, 2026);
  EXPECT_EQ(Args.ExtraOnce[0].Month.month, 3);
  EXPECT_EQ(Args.ExtraOnce[0].Amount, 100000);
  EXPECT_EQ(Args.ExtraOnce[1].Month.year, 2027);
  EXPECT_EQ(Args.ExtraOnce[1].Amount, 1);

  std::vector<const char *> Many = {"--solve", "payment", "--rounding", "cents"};
  for (LONG I = 0; I <= EXTRA_ONCE_MAX; ++I)
    Many.insert(Many.end(), {"--extra-once", "2030-01=1"});
  EXPECT_FALSE(Parse(Many, &Args, Reason));
  EXPECT_STREQ(Reason, "--extra-once is taken at most 600 times, not again for 2030-01=1");
}

TEST(ParseArgs, LongBadValueStaysWithinTheReason) {
  CLIARGS Args;
  char Reason[CLI_REASON_MAX];
  std::string Long(1000, 'x');
  EXPECT_FALSE(Parse({"--solve", Long.c_str()}, &Args, Reason));
  EXPECT_LT(std::strlen(Reason), CLI_REASON_MAX);
}

} // namespace
