// korvane-cli run under LC_ALL=C and under countries that write a decimal
// comma: the report on standard output and the saved file must be the same
// bytes. A country that is not installed is skipped with its name.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "support/support.h"

namespace {

const char *const COUNTRIES[] = {"de_DE.UTF-8", "fr_FR.UTF-8"};

// Loans in every solve mode, with texts a country might read differently.
const std::vector<std::vector<std::string>> LOANS = {
    {"--solve", "payment",   "--principal", "100000.125", "--apr",     "6.0625", "--months",  "360"},
    {"--solve", "principal", "--apr",       "6",          "--payment", "599.55", "--months",  "360"},
    {"--solve", "apr",       "--principal", "100000",     "--payment", "599.55", "--months",  "360"},
    {"--solve", "months",    "--principal", "1234,5",     "--apr",     "7.25",   "--payment", "1e2"},
    {"--solve", "payment",   "--principal", "1e30",       "--apr",     "nan",    "--months",  "12" },
};

struct CLIRUN {
  int Exit;
  std::string Shown, Saved;
};

// The companion under LC_ALL=Locale, once to standard output and once to a
// file.
CLIRUN RunUnder(const char *Locale, std::vector<std::string> Args) {
  Args.insert(Args.end(), {"--first-payment", "2025-02"});
  TempFolder Folder;
  EXPECT_FALSE(Folder.Path().empty());
  std::string Saved = Folder / "saved";
  PROGRAMSETUP Setup;
  Setup.Environment = {
      {"LC_ALL", Locale}
  };
  PROGRAMRUN Shown = RunProgram(KORVANE_CLI, Args, Setup);
  Args.insert(Args.end(), {"--output", Saved});
  PROGRAMRUN ToFile = RunProgram(KORVANE_CLI, Args, Setup);
  return {Shown.Exit | ToFile.Exit, Shown.Out + ToFile.Out, ReadFile(Saved)};
}

class CliUnderCountry : public testing::TestWithParam<const char *> {};

TEST_P(CliUnderCountry, ShownAndSavedReportsAreTheSameBytes) {
  if (std::setlocale(LC_ALL, GetParam()) == nullptr)
    GTEST_SKIP() << GetParam() << " is not installed (scripts/install-deps generates it)";
  std::setlocale(LC_ALL, "C");
  for (const auto &Each : LOANS) {
    for (const char *Format : {"text", "csv", "json"}) {
      SCOPED_TRACE(Each[1] + " " + Each[3] + " " + Format);
      std::vector<std::string> Loan = Each;
      Loan.insert(Loan.end(), {"--format", Format});
      CLIRUN Plain = RunUnder("C", Loan);
      ASSERT_EQ(Plain.Exit, 0);
      ASSERT_FALSE(Plain.Shown.empty());
      ASSERT_EQ(Plain.Saved, Plain.Shown);
      CLIRUN Country = RunUnder(GetParam(), Loan);
      EXPECT_EQ(Country.Exit, 0);
      EXPECT_EQ(Country.Shown, Plain.Shown);
      EXPECT_EQ(Country.Saved, Plain.Saved);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Countries, CliUnderCountry, testing::ValuesIn(COUNTRIES));

} // namespace
