#include "cli/args.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "loan/solver.h"

namespace {

BOOL Parse(std::initializer_list<const char *> Words, CLIARGS *Args, char (&Reason)[CLI_REASON_MAX]) {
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
  ASSERT_TRUE(Parse({"--solve", "months", "--months", "12"}, &Args, Reason));
  EXPECT_EQ(Args.Months, 12u);
  EXPECT_FALSE(Parse({"--solve", "rate"}, &Args, Reason));
  EXPECT_STREQ(Reason, "unknown mode: rate");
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

TEST(ParseArgs, LongBadValueStaysWithinTheReason) {
  CLIARGS Args;
  char Reason[CLI_REASON_MAX];
  std::string Long(1000, 'x');
  EXPECT_FALSE(Parse({"--solve", Long.c_str()}, &Args, Reason));
  EXPECT_LT(std::strlen(Reason), CLI_REASON_MAX);
}

} // namespace
