// Saving under limits the user's session may impose: the save fails with
// its message and exit code, it never kills the program, and the earlier
// file stays as it was with nothing left beside it.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <set>
#include <string>

#include "support/support.h"

namespace {

const std::string EARLIER = "an earlier report that a failed save must leave alone\r\n";

std::set<std::string> Names(const std::string &Folder) {
  std::set<std::string> All;
  if (DIR *Dir = opendir(Folder.c_str())) {
    while (dirent *Entry = readdir(Dir))
      All.insert(Entry->d_name);
    closedir(Dir);
  }
  return All;
}

// Runs the companion on the example loan with a file size limit, the way a
// shell's "ulimit -f" leaves it: the limit's signal at its default action.
// Returns the exit status as the shell reports it (128 + signal when killed).
int SaveUnderSizeLimit(const std::string &Path, rlim_t Bytes) {
  PROGRAMSETUP Setup;
  Setup.FileSizeLimit = Bytes;
  return RunProgram(KORVANE_CLI,
                    {"--solve", "payment", "--principal", "100000", "--apr", "6", "--months", "360", "--first-payment",
                     "2025-02", "--output", Path},
                    Setup)
      .Exit;
}

TEST(SaveLimits, FileSizeLimitFailsTheSaveWithoutKillingTheProgram) {
  TempFolder Temp;
  ASSERT_FALSE(Temp.Path().empty());
  std::string Folder = Temp.Path(), Path = Temp / "report.txt";
  std::ofstream(Path, std::ios::binary) << EARLIER;
  std::set<std::string> Before = Names(Folder);

  EXPECT_EQ(SaveUnderSizeLimit(Path, 1000), 3); // the report is some 26 KB
  EXPECT_EQ(ReadFile(Path), EARLIER);
  EXPECT_EQ(Names(Folder), Before) << "a temporary file was left beside the report";
}

} // namespace
