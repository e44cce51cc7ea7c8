// Saving under limits the user's session may impose: the save fails with
// its message and exit code, it never kills the program, and the earlier
// file stays as it was with nothing left beside it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string EARLIER = "an earlier report that a failed save must leave alone\r\n";

std::string Read(const std::string &Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream Bytes;
  Bytes << In.rdbuf();
  return Bytes.str();
}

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
  pid_t Child = fork();
  if (Child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit Limit = {Bytes, Bytes};
    setrlimit(RLIMIT_FSIZE, &Limit);
    int Null = open("/dev/null", O_WRONLY);
    dup2(Null, STDERR_FILENO);
    execl(KORVANE_CLI, KORVANE_CLI, "--solve", "payment", "--principal", "100000", "--apr", "6", "--months", "360",
          "--first-payment", "2025-02", "--output", Path.c_str(), (char *)nullptr);
    _exit(127);
  }
  int Status = 0;
  waitpid(Child, &Status, 0);
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}

TEST(SaveLimits, FileSizeLimitFailsTheSaveWithoutKillingTheProgram) {
  char Template[] = "/tmp/regress-save-XXXXXX";
  ASSERT_NE(mkdtemp(Template), nullptr);
  std::string Folder = Template, Path = Folder + "/report.txt";
  std::ofstream(Path, std::ios::binary) << EARLIER;
  std::set<std::string> Before = Names(Folder);

  EXPECT_EQ(SaveUnderSizeLimit(Path, 1000), 1); // the report is some 26 KB
  EXPECT_EQ(Read(Path), EARLIER);
  EXPECT_EQ(Names(Folder), Before) << "a temporary file was left beside the report";

  EXPECT_EQ(std::system(("rm -rf " + Folder).c_str()), 0);
}

} // namespace
