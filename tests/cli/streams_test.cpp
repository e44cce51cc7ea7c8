// The companion's standard streams as shells, editors and job runners hand
// them over: a non-blocking pipe that fills up before its reader starts,
// a non-blocking input that keeps running dry, and long outputs that leave
// in writes of the output buffer's size.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/support.h"

namespace {

// A batch of Count loans, written to Path.
void WriteLoans(const std::string &Path, int Count) {
  std::ofstream File(Path, std::ios::binary);
  File << "principal,apr,months\n";
  for (int I = 0; I < Count; ++I)
    File << 1000 + I << "," << I % 13 << "," << 12 + I % 400 << "\n";
}

// The longest schedule: 65,535 rows, about 4.8 MB of report.
const std::vector<std::string> LONGEST = {"--solve", "months",    "--principal", "100000",          "--apr",
                                          "0.001",   "--payment", "0.0834",      "--first-payment", "2025-02"};

TEST(KorvaneStreams, ANonBlockingPipeWithALateReaderGetsEveryByte) {
  TempFolder Folder;
  WriteLoans(Folder / "loans.csv", 3000);
  const struct {
    const char *Name;
    std::vector<std::string> Args;
  } Cases[] = {
      {"batch of 3,000 loans", {"--batch", Folder / "loans.csv", "--first-payment", "2025-02", "--jobs", "4"}},
      {"65,535-row report",    LONGEST                                                                       },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    PROGRAMRUN ToFile = RunProgram(KORVANE_CLI, Case.Args);
    ASSERT_EQ(ToFile.Exit, 0) << ToFile.Err;
    ASSERT_GT(ToFile.Out.size(), 2 * 65536u) << "more than the pipe holds";
    PROGRAMSETUP Setup;
    Setup.Output = Stdout::LateNonBlockingPipe;
    PROGRAMRUN Piped = RunProgram(KORVANE_CLI, Case.Args, Setup);
    EXPECT_EQ(Piped.Exit, 0);
    EXPECT_EQ(Piped.Err, "");
    EXPECT_EQ(Piped.Out.size(), ToFile.Out.size());
    EXPECT_TRUE(Piped.Out == ToFile.Out);
  }
}

TEST(KorvaneStreams, ANonBlockingInputFedSlowlyGivesEveryRow) {
  TempFolder Folder;
  WriteLoans(Folder / "loans.csv", 3000);
  PROGRAMRUN FromFile = RunProgram(KORVANE_CLI, {"--batch", Folder / "loans.csv", "--first-payment", "2025-02"});
  ASSERT_EQ(FromFile.Exit, 0) << FromFile.Err;
  for (const char *Jobs : {"1", "4"}) {
    SCOPED_TRACE(std::string(Jobs) + " jobs");
    PROGRAMSETUP Setup;
    Setup.InputFile = Folder / "loans.csv";
    Setup.InputTrickles = true;
    PROGRAMRUN Trickled =
        RunProgram(KORVANE_CLI, {"--batch", "-", "--first-payment", "2025-02", "--jobs", Jobs}, Setup);
    EXPECT_EQ(Trickled.Exit, 0);
    EXPECT_EQ(Trickled.Err, "");
    EXPECT_TRUE(Trickled.Out == FromFile.Out);
  }
}

// Reads Fd until it has given Want line feeds or Seconds have passed;
// returns the line feeds read.
int ReadLineFeeds(int Fd, int Want, int Seconds) {
  int Feeds = 0;
  char Buffer[65536];
  for (int Waited = 0; Feeds < Want && Waited < Seconds * 10;) {
    struct pollfd Poll = {Fd, POLLIN, 0};
    if (poll(&Poll, 1, 100) <= 0) {
      ++Waited;
      continue;
    }
    ssize_t Got = read(Fd, Buffer, sizeof Buffer);
    if (Got <= 0)
      break;
    for (ssize_t I = 0; I < Got; ++I)
      Feeds += Buffer[I] == '\n';
  }
  return Feeds;
}

// Input that comes in bursts, as from a program that works between them:
// the rows of every line of a burst come out before the next burst is sent,
// however many chunks the burst fills and however many workers there are.
TEST(KorvaneStreams, RowsOfABurstComeOutBeforeTheNextBurst) {
  constexpr int BURST = 2500;
  for (const char *Jobs : {"1", "4"}) {
    SCOPED_TRACE(std::string(Jobs) + " jobs");
    int In[2], Out[2];
    ASSERT_EQ(pipe(In), 0);
    ASSERT_EQ(pipe(Out), 0);
    const std::string Program = KORVANE_CLI;
    const std::vector<std::string> Args = {"--batch", "-", "--first-payment", "2025-02", "--jobs", Jobs};
    std::vector<char *> Argv = ProgramArgv(Program, Args);
    pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
      // Moved above the standard streams first: a test run without them
      // may have been given them as the pipes' ends.
      const int From = fcntl(In[0], F_DUPFD, 10), To = fcntl(Out[1], F_DUPFD, 10);
      close(In[0]);
      close(In[1]);
      close(Out[0]);
      close(Out[1]);
      dup2(From, STDIN_FILENO);
      dup2(To, STDOUT_FILENO);
      close(From);
      close(To);
      execv(Argv[0], Argv.data());
      _exit(127);
    }
    close(In[0]);
    close(Out[1]);
    // A first line alone, whose row leaves the workers with nothing to
    // do; then a burst of several chunks; then a last line.
    std::string Bursts[3] = {"principal,apr,months\n1000,5,12\n", "", "2000,5,12\n"};
    for (int I = 0; I < BURST; ++I)
      Bursts[1] += std::to_string(1000 + I) + ",5,12\n";
    const int Rows[3] = {2, BURST, 1};
    for (int B = 0; B < 3; ++B) {
      ASSERT_EQ(write(In[1], Bursts[B].data(), Bursts[B].size()), (ssize_t)Bursts[B].size());
      if (B == 2)
        close(In[1]);
      EXPECT_EQ(ReadLineFeeds(Out[0], Rows[B], 20), Rows[B]) << "burst " << B;
    }
    close(Out[0]);
    int Status = 0;
    ASSERT_EQ(waitpid(Child, &Status, 0), Child);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
  }
}

// A handful of writes beyond one per buffer: the messages and the
// emulator's own in a cross build.
constexpr long long SPARE_WRITES = 8;

TEST(KorvaneStreams, ALongReportLeavesInWritesOfTheBuffersSize) {
  TempFolder Folder;
  for (const char *Output : {"-", "file"}) {
    SCOPED_TRACE(Output);
    std::vector<std::string> Args = LONGEST;
    Args.insert(Args.end(), {"--output", Output[0] == '-' ? "-" : Folder / "report.txt"});
    PROGRAMRUN Got = RunProgram(KORVANE_CLI, Args);
    ASSERT_EQ(Got.Exit, 0) << Got.Err;
    if (Got.Writes < 0)
      GTEST_SKIP() << "the kernel keeps no count of write calls";
    std::size_t Bytes = Output[0] == '-' ? Got.Out.size() : ReadFile(Folder / "report.txt").size();
    EXPECT_GT(Bytes, 4000000u);
    EXPECT_LE(Got.Writes, (long long)(Bytes / 65536) + 1 + SPARE_WRITES);
  }
}

} // namespace

namespace {

TEST(KorvaneStreams, AClosedStandardOutputIsNeverTakenForTheFileOpened) {
  TempFolder Folder;
  std::ofstream(Folder / "report.txt") << "earlier\n";
  ASSERT_EQ(symlink((Folder / "report.txt").c_str(), (Folder / "link").c_str()), 0);
  std::vector<std::string> Args = {"--solve", "payment",  "--principal", "100000",          "--apr",
                                   "6",       "--months", "360",         "--first-payment", "2025-02"};
  PROGRAMRUN Expected = RunProgram(KORVANE_CLI, Args);
  Args.insert(Args.end(), {"--output", Folder / "link"});
  PROGRAMSETUP Setup;
  Setup.Output = Stdout::Closed;
  PROGRAMRUN Got = RunProgram(KORVANE_CLI, Args, Setup);
  EXPECT_EQ(Got.Exit, 0) << Got.Err;
  EXPECT_EQ(ReadFile(Folder / "report.txt"), Expected.Out);
}

} // namespace

namespace {

// Descriptor 3 appends to a log, as "3>> log" leaves it; every name that
// reaches it gets the report appended, never a replaced log.
TEST(KorvaneStreams, EveryNameOfAnAppendingDescriptorAppends) {
  std::vector<std::string> Args = {"--solve", "payment",  "--principal", "100000",          "--apr",
                                   "6",       "--months", "360",         "--first-payment", "2025-02"};
  std::string Expected = RunProgram(KORVANE_CLI, Args).Out;
  for (const char *Name : {"/proc/PID/fd/3", "/proc/thread-self/fd/3", "link to /dev/fd/3", "/dev/fd/3"}) {
    SCOPED_TRACE(Name);
    TempFolder Here;
    std::string Log = Here / "log", Link = Here / "link";
    std::ofstream(Log) << "before\n";
    ASSERT_EQ(symlink("/dev/fd/3", Link.c_str()), 0);
    struct stat Before;
    ASSERT_EQ(stat(Log.c_str(), &Before), 0);
    std::string Program = KORVANE_CLI;
    pid_t Child = fork();
    if (Child == 0) {
      // The process's own number is known once it runs.
      std::string Target = Name;
      if (Target.find("PID") != std::string::npos)
        Target = "/proc/" + std::to_string(getpid()) + "/fd/3";
      else if (Target[0] != '/')
        Target = Link;
      std::vector<std::string> Saving = Args;
      Saving.insert(Saving.end(), {"--output", Target});
      dup2(open(Log.c_str(), O_WRONLY | O_APPEND), 3);
      std::vector<char *> Argv = ProgramArgv(Program, Saving);
      execv(Argv[0], Argv.data());
      _exit(127);
    }
    int Status = 0;
    waitpid(Child, &Status, 0);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
    struct stat After;
    ASSERT_EQ(stat(Log.c_str(), &After), 0);
    EXPECT_EQ(After.st_ino, Before.st_ino);
    EXPECT_EQ(ReadFile(Log), "before\n" + Expected);
  }
}

} // namespace

namespace {

const std::vector<std::string> LOAN = {"--solve", "payment",  "--principal", "100000",          "--apr",
                                       "6",       "--months", "360",         "--first-payment", "2025-02"};

// Runs Script in a shell, with the companion's command line (LOAN, then
// --output) as "$@" and File as $0.
PROGRAMRUN InShell(const std::string &Script, const std::string &File) {
  std::vector<std::string> Args = {"-c", Script, File};
  const std::string Program = KORVANE_CLI;
  for (char *Part : ProgramArgv(Program, LOAN)) {
    if (Part)
      Args.push_back(Part);
  }
  Args.push_back("--output");
  PROGRAMSETUP Setup;
  Setup.HostProgram = true;
  return RunProgram("/bin/sh", Args, Setup);
}

// exec 3>> LOG, and the report saved to the shell's own /proc/PID/fd/3:
// that name reaches the log the program was handed as its descriptor 3,
// so the report is appended between the shell's lines, as through
// /dev/fd/3.
TEST(KorvaneStreams, TheCallersNameOfAnInheritedLogAppends) {
  std::string Expected = RunProgram(KORVANE_CLI, LOAN).Out;
  TempFolder Here;
  std::string Log = Here / "log";
  std::ofstream(Log) << "before\n";
  PROGRAMRUN Run = InShell("exec 3>>\"$0\"; \"$@\" /proc/$$/fd/3; echo \"exit $?\" >&3", Log);
  EXPECT_EQ(Run.Exit, 0) << Run.Err;
  EXPECT_EQ(Run.Err, "");
  EXPECT_EQ(ReadFile(Log), "before\n" + Expected + "exit 0\n");
}

// With standard input closed, /dev/stdin names the stand-in that holds its
// number: refused, never a report "saved" into nothing.
TEST(KorvaneStreams, AClosedStandardInputIsNoPlaceToSave) {
  TempFolder Here;
  PROGRAMRUN Run = InShell("\"$@\" /dev/stdin <&-", Here / "unused");
  EXPECT_EQ(Run.Exit, 3);
  EXPECT_EQ(Run.Err, "korvane-cli: /dev/stdin: Can't open file for saving! (Bad file descriptor)\n");
  EXPECT_EQ(Run.Out, "");
}

} // namespace
