// A save stopped by SIGINT, SIGTERM or SIGHUP leaves the old report whole
// and no temporary file, and the process ends by that signal as it would
// have without the save; an ignored signal lets the save finish.
#include "save/savedfile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/saving.h"
#include "support/support.h"

namespace {

const std::string EARLIER = "the earlier report\r\n";
const std::string REPORT(50000, 'r');

// How the save's child ended.
enum ENDING { SAVED, KILLED_BY_SIGNAL, SKIPPED, BROKEN };

// Saves REPORT to Path in a child that raises Signal halfway through the
// save (at its action of Handler), optionally without unnamed files.
ENDING SaveAndSignal(const std::string &Path, int Signal, void (*Handler)(int), bool fNamed) {
  pid_t Child = fork();
  if (Child == 0) {
    if (fNamed && !RefuseUnnamedFiles())
      _exit(2);
    std::signal(Signal, Handler);
    SAVEDFILE File;
    if (!SavedFileOpen(&File, Path.c_str(), SAVER_COMMAND) || !SavedFileWrite(&File, REPORT.data(), REPORT.size() / 2))
      _exit(3);
    raise(Signal);
    SavedFileWrite(&File, REPORT.data() + REPORT.size() / 2, REPORT.size() - REPORT.size() / 2);
    _exit(SavedFileCommit(&File) ? 0 : 3);
  }
  int Status = 0;
  waitpid(Child, &Status, 0);
  if (WIFSIGNALED(Status) && WTERMSIG(Status) == Signal)
    return KILLED_BY_SIGNAL;
  if (WIFEXITED(Status) && WEXITSTATUS(Status) == 2)
    return SKIPPED;
  return WIFEXITED(Status) && WEXITSTATUS(Status) == 0 ? SAVED : BROKEN;
}

// How the report reaches its target.
enum WAY { UNNAMED_TEMP, NAMED_TEMP, IN_PLACE };

TEST(SaveSignals, AnEndingSignalRemovesTheTemporaryFileAndEndsTheRun) {
  static const struct {
    const char *Name;
    int Signal;
  } Signals[] = {
      {"SIGINT",  SIGINT },
      {"SIGTERM", SIGTERM},
      {"SIGHUP",  SIGHUP },
  };
  static const struct {
    const char *Name;
    WAY Way;
  } Ways[] = {
      {"unnamed temporary file", UNNAMED_TEMP},
      {"hard-linked target",     IN_PLACE    },
      {"named temporary file",   NAMED_TEMP  }, // last: skipped where it cannot be made
  };
  for (const auto &Way : Ways) {
    for (const auto &Case : Signals) {
      SCOPED_TRACE(std::string(Case.Name) + ", " + Way.Name);
      TempFolder Here;
      std::string Path = Here / "report.txt";
      std::ofstream(Path, std::ios::binary) << EARLIER;
      std::set<std::string> Names = {"report.txt"};
      if (Way.Way == IN_PLACE) {
        ASSERT_EQ(link(Path.c_str(), (Here / "other.txt").c_str()), 0);
        Names.insert("other.txt");
      }
      ENDING Ending = SaveAndSignal(Path, Case.Signal, SIG_DFL, Way.Way == NAMED_TEMP);
      if (Ending == SKIPPED)
        GTEST_SKIP() << "unnamed files cannot be refused here";
      EXPECT_EQ(Ending, KILLED_BY_SIGNAL);
      EXPECT_EQ(ReadFile(Path), EARLIER);
      EXPECT_EQ(NamesBelow(Here.Path()), Names);
    }
  }
}

TEST(SaveSignals, AnIgnoredSignalLetsTheSaveFinish) {
  for (bool fNamed : {false, true}) {
    SCOPED_TRACE(fNamed ? "named temporary file" : "unnamed temporary file");
    TempFolder Here;
    std::string Path = Here / "report.txt";
    std::ofstream(Path, std::ios::binary) << EARLIER;
    ENDING Ending = SaveAndSignal(Path, SIGHUP, SIG_IGN, fNamed);
    if (Ending == SKIPPED)
      GTEST_SKIP() << "unnamed files cannot be refused here";
    EXPECT_EQ(Ending, SAVED);
    EXPECT_EQ(ReadFile(Path), REPORT);
    EXPECT_EQ(NamesBelow(Here.Path()), std::set<std::string>{"report.txt"});
  }
}

} // namespace
