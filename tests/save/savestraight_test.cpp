// Descriptors named by path, devices and FIFOs are written straight: the
// descriptor already open keeps its flags (appending stays appending) and
// is never reopened or replaced; a write that fails there is reported, and
// a reader that has gone never ends the program.
#include "save/savedfile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "support/saving.h"
#include "support/support.h"

namespace {

const std::string REPORT(100000, 'r');

SAVED Save(const std::string &Path, const std::string &Bytes = REPORT) {
  return SaveBytes(Path, Bytes);
}

TEST(SaveStraight, ADescriptorNamedByPathKeepsItsFileAndFlags) {
  static const struct {
    const char *Name;
    const char *Prefix; // the descriptor's number follows
  } Cases[] = {
      {"/dev/fd/N",       "/dev/fd/"      },
      {"/proc/self/fd/N", "/proc/self/fd/"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TempFolder Here;
    std::string Log = Here / "log";
    int Fd = open(Log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(Fd, 0);
    ASSERT_EQ(write(Fd, "before\n", 7), 7);
    struct stat Before;
    fstat(Fd, &Before);
    SAVED Saved = Save(Case.Prefix + std::to_string(Fd));
    EXPECT_TRUE(Saved.fSaved) << Saved.Reason;
    // Still open, still appending, still the same file under the same name.
    ASSERT_EQ(write(Fd, "after\n", 6), 6);
    close(Fd);
    struct stat After;
    ASSERT_EQ(stat(Log.c_str(), &After), 0);
    EXPECT_EQ(After.st_ino, Before.st_ino);
    EXPECT_EQ(ReadFile(Log), "before\n" + REPORT + "after\n");
    EXPECT_EQ(NamesBelow(Here.Path()), std::set<std::string>{"log"});
  }
}

TEST(SaveStraight, DevicesAreWrittenAndTheirFailuresReported) {
  static const struct {
    const char *Path;
    bool fSaved;
    const char *Reason;
  } Cases[] = {
      {"/dev/null", true,  ""                              },
      {"/dev/full", false, "write: No space left on device"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Path);
    struct stat Before;
    ASSERT_EQ(stat(Case.Path, &Before), 0);
    SAVED Saved = Save(Case.Path);
    EXPECT_EQ(Saved.fSaved, Case.fSaved);
    EXPECT_EQ(Saved.Reason, Case.Reason);
    struct stat After;
    ASSERT_EQ(stat(Case.Path, &After), 0);
    EXPECT_TRUE(S_ISCHR(After.st_mode));
    EXPECT_EQ(After.st_rdev, Before.st_rdev);
  }
}

TEST(SaveStraight, AFifoGetsTheWholeReport) {
  TempFolder Here;
  std::string Fifo = Here / "fifo";
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
  std::string Read;
  std::thread Reader([&] { Read = ReadFile(Fifo); });
  SAVED Saved = Save(Fifo);
  Reader.join();
  EXPECT_TRUE(Saved.fSaved) << Saved.Reason;
  EXPECT_EQ(Read, REPORT);
  struct stat After;
  ASSERT_EQ(lstat(Fifo.c_str(), &After), 0);
  EXPECT_TRUE(S_ISFIFO(After.st_mode));
  EXPECT_EQ(NamesBelow(Here.Path()), std::set<std::string>{"fifo"});
}

// SIGPIPE is at its default action here, as in the desktop program: the save
// must fail with the reason instead of ending the process.
TEST(SaveStraight, AReaderThatHasGoneFailsTheWrite) {
  int Pipe[2];
  ASSERT_EQ(pipe(Pipe), 0);
  close(Pipe[0]);
  SAVED Saved = Save("/dev/fd/" + std::to_string(Pipe[1]));
  close(Pipe[1]);
  EXPECT_FALSE(Saved.fSaved);
  EXPECT_EQ(Saved.Reason, "write: Broken pipe");
}

TEST(SaveStraight, ADescriptorThatCannotBeWrittenIsRefused) {
  int ReadOnly = open("/dev/null", O_RDONLY);
  ASSERT_GE(ReadOnly, 0);
  static const struct {
    const char *Name;
    std::string Path;
  } Cases[] = {
      {"closed descriptor",    "/dev/fd/999"                              },
      {"read-only descriptor", "/proc/self/fd/" + std::to_string(ReadOnly)},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    SAVED Saved = Save(Case.Path);
    EXPECT_FALSE(Saved.fSaved);
    EXPECT_EQ(Saved.Reason, "open: Bad file descriptor");
  }
  // The descriptor is still open afterwards.
  EXPECT_GE(fcntl(ReadOnly, F_GETFD), 0);
  close(ReadOnly);
}

} // namespace
