// korvane-cli run under LC_ALL=C and under countries that write a decimal
// comma: the report on standard output and the saved file must be the same
// bytes. A country that is not installed is skipped with its name.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

std::string Read(const std::string &Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream Bytes;
  Bytes << In.rdbuf();
  return Bytes.str();
}

struct CLIRUN {
  int Exit;
  std::string Shown, Saved;
};

// The companion under LC_ALL=Locale, once to standard output and once to a
// file.
CLIRUN RunUnder(const char *Locale, std::vector<std::string> Args) {
  Args.insert(Args.end(), {"--first-payment", "2025-02"});
  char Folder[] = "/tmp/locale-cli-XXXXXX";
  EXPECT_NE(mkdtemp(Folder), nullptr);
  std::string Shown = std::string(Folder) + "/shown", Saved = std::string(Folder) + "/saved";
  CLIRUN Got = {0, "", ""};
  for (const std::string *Target : {&Shown, &Saved}) {
    pid_t Child = fork();
    if (Child == 0) {
      setenv("LC_ALL", Locale, 1);
      int Out = open(Shown.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      dup2(Out, STDOUT_FILENO);
      std::vector<std::string> All = Args;
      if (Target == &Saved)
        All.insert(All.end(), {"--output", Saved});
      std::vector<char *> Argv = {const_cast<char *>(KORVANE_CLI)};
      for (std::string &Arg : All)
        Argv.push_back(Arg.data());
      Argv.push_back(nullptr);
      execv(KORVANE_CLI, Argv.data());
      _exit(127);
    }
    int Status = 0;
    waitpid(Child, &Status, 0);
    Got.Exit |= WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
  }
  Got.Shown = Read(Shown);
  Got.Saved = Read(Saved);
  EXPECT_EQ(std::system(("rm -rf " + std::string(Folder)).c_str()), 0);
  return Got;
}

class CliUnderCountry : public testing::TestWithParam<const char *> {};

TEST_P(CliUnderCountry, ShownAndSavedReportsAreTheSameBytes) {
  if (std::setlocale(LC_ALL, GetParam()) == nullptr)
    GTEST_SKIP() << GetParam() << " is not installed (scripts/install-deps generates it)";
  std::setlocale(LC_ALL, "C");
  for (const auto &Loan : LOANS) {
    SCOPED_TRACE(Loan[1] + " " + Loan[3]);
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

INSTANTIATE_TEST_SUITE_P(Countries, CliUnderCountry, testing::ValuesIn(COUNTRIES));

} // namespace
