// korvane-cli as a Unix tool: its version, help, both option forms, "--",
// "-" for standard output, its exit statuses, a quiet end when the reader
// of its output goes away, and failures that say why.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/support.h"
#include "version.h"

namespace {

const std::vector<std::string> LOAN = {"--solve", "payment",  "--principal", "100000",          "--apr",
                                       "6",       "--months", "360",         "--first-payment", "2025-02"};

std::vector<std::string> With(std::vector<std::string> Args, const std::vector<std::string> &More) {
  Args.insert(Args.end(), More.begin(), More.end());
  return Args;
}

PROGRAMRUN RunCli(const std::vector<std::string> &Args, const PROGRAMSETUP &Setup = {}) {
  return RunProgram(KORVANE_CLI, Args, Setup);
}

TEST(Conventions, VersionIsOneLine) {
  PROGRAMRUN Got = RunCli({"--version"});
  EXPECT_EQ(Got.Exit, 0);
  EXPECT_EQ(Got.Out, std::string("korvane-cli ") + ZELVARO_VERSION + "\n");
  EXPECT_EQ(Got.Err, "");
}

TEST(Conventions, HelpListsEveryOptionFormatAndExitStatus) {
  PROGRAMRUN Help = RunCli({"--help"});
  EXPECT_EQ(Help.Exit, 0);
  EXPECT_EQ(Help.Err, "");
  EXPECT_EQ(RunCli({"-h"}).Out, Help.Out);
  static const char *const Listed[] = {
      "--solve MODE",
      "--principal TEXT",
      "--apr TEXT",
      "--payment TEXT",
      "--months N",
      "--first-payment YYYY-MM",
      "--format FORMAT",
      "--output FILE",
      "-h, --help",
      "--version",
      "principal, apr, months or payment",
      "text:",
      "csv:",
      "json:",
      "--opt VALUE or --opt=VALUE",
      "-- ends the options",
      "0  done",
      "1  the loan was refused",
      "2  bad usage",
      "3  the output could not be opened or written",
  };
  for (const char *Text : Listed) {
    SCOPED_TRACE(Text);
    EXPECT_NE(Help.Out.find(Text), std::string::npos);
  }
}

TEST(Conventions, EveryFormOfTheSameRequestWritesTheSameBytes) {
  const std::string Report = RunCli(LOAN).Out;
  ASSERT_FALSE(Report.empty());
  // Each form split at its blanks.
  static const char *const Forms[] = {
      "--solve=payment --principal=100000 --apr=6 --months=360 --first-payment=2025-02",
      "--first-payment 2025-02 --months 360 --apr 6 --principal 100000 --solve payment",
      "--solve payment --principal 100000 --apr 6 --first-payment=2025-02 --",
      "--solve payment --principal 100000 --apr 6 --first-payment=2025-02 --output -",
      "--solve payment --principal 100000 --apr 6 --first-payment=2025-02 --output=-",
      "--solve payment --principal 100000 --apr 6 --first-payment=2025-02 --output=/dev/stdout",
      "--solve payment --principal 100000 --apr 6 --first-payment=2025-02 --format=text",
  };
  for (const char *Form : Forms) {
    SCOPED_TRACE(Form);
    std::vector<std::string> Args;
    std::istringstream Words(Form);
    for (std::string Word; Words >> Word;)
      Args.push_back(Word);
    PROGRAMRUN Got = RunCli(Args);
    EXPECT_EQ(Got.Exit, 0);
    EXPECT_EQ(Got.Err, "");
    EXPECT_TRUE(Got.Out == Report);
  }
}

TEST(Conventions, ExitStatusTellsWhatHappened) {
  TempFolder Temp;
  ASSERT_FALSE(Temp.Path().empty());
  PROGRAMSETUP Full;
  Full.Output = Stdout::DevFull;
  static const struct {
    const char *Name;
    std::vector<std::string> Args;
    bool fFull;
    int Exit;
  } Cases[] = {
      {"done",          {"--format", "csv"},                                                             false, 0},
      {"refused",       {"--solve", "months", "--payment", "1"},                                         false, 1},
      {"bad usage",     {"--months", "999"},                                                             false, 2},
      {"cannot open",   {"--output", "/nonexistent-folder/x.txt"},                                       false, 3},
      {"cannot write",  {},                                                                              true,  3},
      {"refused first", {"--solve", "apr", "--months", "1", "--payment", "1000", "--principal", "1000"}, true,  1},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    PROGRAMRUN Got = RunCli(With(LOAN, Case.Args), Case.fFull ? Full : PROGRAMSETUP{});
    EXPECT_EQ(Got.Exit, Case.Exit);
    EXPECT_EQ(Got.Err.empty(), Case.Exit == 0);
  }
}

TEST(Conventions, ReaderThatLeavesEndsTheRunQuietly) {
  static const struct {
    const char *Name;
    bool fIgnored;
    std::vector<std::string> Args;
  } Cases[] = {
      {"report",                false, {}                  },
      {"csv",                   false, {"--format", "csv"} },
      {"json, SIGPIPE ignored", true,  {"--format", "json"}},
      {"help, SIGPIPE ignored", true,  {"--help"}          },
      {"version",               false, {"--version"}       },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    PROGRAMSETUP Setup;
    Setup.Output = Stdout::ReaderGone;
    Setup.PipeSignalIgnored = Case.fIgnored;
    PROGRAMRUN Got = RunCli(Case.Args.size() == 1 ? Case.Args : With(LOAN, Case.Args), Setup);
    EXPECT_EQ(Got.Exit, 128 + SIGPIPE); // as cat or grep end
    EXPECT_EQ(Got.Err, "");
  }
}

TEST(Conventions, FailuresNameTheOutputAndTheSystemsReason) {
  TempFolder Temp;
  ASSERT_FALSE(Temp.Path().empty());
  ASSERT_EQ(mkdir((Temp / "folder").c_str(), 0700), 0);
  PROGRAMSETUP Full;
  Full.Output = Stdout::DevFull;
  PROGRAMSETUP Closed;
  Closed.Output = Stdout::Closed;
  const struct {
    const char *Name;
    std::string Output;
    PROGRAMSETUP Setup;
    std::string Err;
  } Cases[] = {
      {"missing folder",
       Temp / "missing/x.txt",
       {},
       "korvane-cli: " + Temp.Path() + "/missing/x.txt: Can't open file for saving! (No such file or directory)\n"},
      {"a folder",
       Temp / "folder",
       {},
       "korvane-cli: " + Temp.Path() + "/folder: Can't open file for saving! (Is a directory)\n"                  },
      {"control characters",
       Temp / "a\x1b[2J\nb/x.txt",
       {},
       "korvane-cli: " + Temp.Path() +
           "/a\\x1b[2J\\nb/x.txt: Can't open file for saving! (No such file or directory)\n"                      },
      {"full device",
       "/dev/full",                   {},
       "korvane-cli: /dev/full: Can't write the whole file! It was not saved. (write: No space left on device)\n" },
      {"full standard output",   "-", Full,
       "korvane-cli: standard output: the output could not be written whole (No space left on device)\n"          },
      {"closed standard output", "-", Closed,
       "korvane-cli: standard output: the output could not be written whole (Bad file descriptor)\n"              },
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    PROGRAMRUN Got = RunCli(With(LOAN, {"--output", Case.Output}), Case.Setup);
    EXPECT_EQ(Got.Exit, 3);
    EXPECT_EQ(Got.Out, "");
    EXPECT_EQ(Got.Err, Case.Err);
  }
}

// What a reader of the FIFO at Path gets, read on a thread of its own: all
// of it, or the first Limit bytes before the reader leaves.
struct FifoReader {
  std::string Path, Bytes;
  std::thread Thread;

  explicit FifoReader(std::string Where, std::size_t Limit = SIZE_MAX) : Path(std::move(Where)) {
    Thread = std::thread([this, Limit] {
      int Fd = open(Path.c_str(), O_RDONLY);
      char Buffer[4096];
      ssize_t Got = 0;
      while (Fd >= 0 && Bytes.size() < Limit &&
             (Got = read(Fd, Buffer, std::min(sizeof Buffer, Limit - Bytes.size()))) > 0)
        Bytes.append(Buffer, (std::size_t)Got);
      if (Fd >= 0)
        close(Fd);
    });
  }

  // Waits for the reader; a reader still waiting for a writer (the program
  // never opened the FIFO) is let go with an empty read.
  std::string Finish() {
    int Fd = open(Path.c_str(), O_WRONLY | O_NONBLOCK);
    if (Fd >= 0)
      close(Fd);
    Thread.join();
    return Bytes;
  }
};

TEST(Conventions, OutputGoesToADeviceOrAFifoAsNamed) {
  TempFolder Temp;
  ASSERT_FALSE(Temp.Path().empty());
  std::string Fifo = Temp / "fifo";
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
  for (const char *Format : {"text", "csv", "json"}) {
    SCOPED_TRACE(Format);
    std::vector<std::string> Args = With(LOAN, {"--format", Format});
    const std::string Bytes = RunCli(Args).Out;
    ASSERT_FALSE(Bytes.empty());

    PROGRAMRUN Null = RunCli(With(Args, {"--output", "/dev/null"}));
    EXPECT_EQ(Null.Exit, 0);
    EXPECT_EQ(Null.Err, "");
    EXPECT_EQ(Null.Out, "");

    FifoReader Reader(Fifo);
    PROGRAMRUN Piped = RunCli(With(Args, {"--output", Fifo}));
    std::string Read = Reader.Finish();
    EXPECT_EQ(Piped.Exit, 0);
    EXPECT_EQ(Piped.Err, "");
    EXPECT_TRUE(Read == Bytes) << Read.size() << " bytes read, " << Bytes.size() << " written";
    struct stat After;
    EXPECT_TRUE(stat(Fifo.c_str(), &After) == 0 && S_ISFIFO(After.st_mode)) << "the FIFO stays a FIFO";
  }
}

TEST(Conventions, ReaderOfAFifoThatLeavesEndsTheRunQuietly) {
  TempFolder Temp;
  ASSERT_FALSE(Temp.Path().empty());
  std::string Fifo = Temp / "fifo";
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
  // 4479 rows, some 180 KB: far more than a pipe holds, so the program is still
  // writing when its reader leaves.
  std::vector<std::string> Args = {"--solve",   "months",      "--principal", "100000", "--apr",    "6",
                                   "--payment", "500.0000001", "--format",    "csv",    "--output", Fifo};
  FifoReader Reader(Fifo, 10);
  PROGRAMRUN Got = RunCli(Args);
  EXPECT_EQ(Reader.Finish(), "month,prin");
  EXPECT_EQ(Got.Exit, 128 + SIGPIPE);
  EXPECT_EQ(Got.Err, "");
}

} // namespace
