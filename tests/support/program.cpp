// Starting a program and collecting what it wrote, for the tests.
#include "support.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Set in a cross build: the emulator that runs the target's programs, the
// ones a test starts as well as the tests themselves.
#ifndef KORVANE_EMULATOR
#define KORVANE_EMULATOR ""
#endif

namespace {

// The count of write calls in a /proc io file, -1 without one.
long long WriteCalls(const std::string &IoFile) {
  std::string Text = ReadFile(IoFile);
  std::size_t At = Text.find("syscw: ");
  return At == std::string::npos ? -1 : std::atoll(Text.c_str() + At + 7);
}

// Feeds Bytes to Fd in pieces with a pause after each, then closes it. A
// reader that has gone ends the feeding instead of the test.
void Trickle(int Fd, std::string Bytes) {
  sigset_t Pipe;
  sigemptyset(&Pipe);
  sigaddset(&Pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &Pipe, nullptr);
  for (std::size_t Sent = 0; Sent < Bytes.size();) {
    ssize_t Written = write(Fd, Bytes.data() + Sent, std::min<std::size_t>(Bytes.size() - Sent, 1000));
    if (Written <= 0)
      break;
    Sent += (std::size_t)Written;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  close(Fd);
}

// Everything that arrives on Fd until its end, read only after a pause.
std::string ReadLate(int Fd) {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::string Got;
  char Buffer[65536];
  for (ssize_t Size; (Size = read(Fd, Buffer, sizeof Buffer)) > 0;)
    Got.append(Buffer, (std::size_t)Size);
  close(Fd);
  return Got;
}

} // namespace

std::vector<char *> ProgramArgv(const std::string &Program, const std::vector<std::string> &Args, bool HostProgram) {
  std::vector<char *> Argv;
  if (*KORVANE_EMULATOR && !HostProgram) {
    Argv.push_back(const_cast<char *>(KORVANE_EMULATOR));
  }
  Argv.push_back(const_cast<char *>(Program.c_str()));
  for (const std::string &Arg : Args) {
    Argv.push_back(const_cast<char *>(Arg.c_str()));
  }
  Argv.push_back(nullptr);
  return Argv;
}

PROGRAMRUN RunProgram(const std::string &Program, const std::vector<std::string> &Args, const PROGRAMSETUP &Setup) {
  TempFolder Folder;
  std::string OutPath = Folder / "stdout", ErrPath = Folder / "stderr";
  int OutFd = open(OutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int ErrFd = open(ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char *> Argv = ProgramArgv(Program, Args, Setup.HostProgram);
  // The program's ends are the non-blocking ones.
  int OutPipe[2] = {-1, -1}, InPipe[2] = {-1, -1};
  if (Setup.Output == Stdout::LateNonBlockingPipe && pipe2(OutPipe, O_CLOEXEC) == 0)
    fcntl(OutPipe[1], F_SETFL, O_NONBLOCK);
  if (Setup.InputTrickles && pipe2(InPipe, O_CLOEXEC) == 0)
    fcntl(InPipe[0], F_SETFL, O_NONBLOCK);
  pid_t Child = fork();
  if (Child == 0) {
    if (Setup.Output == Stdout::Captured) {
      dup2(OutFd, STDOUT_FILENO);
    } else if (Setup.Output == Stdout::DevFull) {
      dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
    } else if (Setup.Output == Stdout::LateNonBlockingPipe) {
      dup2(OutPipe[1], STDOUT_FILENO);
    } else if (Setup.Output == Stdout::ReaderGone) {
      int Pipe[2];
      if (pipe(Pipe) == 0) {
        close(Pipe[0]);
        dup2(Pipe[1], STDOUT_FILENO);
      }
    } else {
      close(STDOUT_FILENO);
    }
    dup2(ErrFd, STDERR_FILENO);
    if (Setup.InputTrickles)
      dup2(InPipe[0], STDIN_FILENO);
    else if (!Setup.InputFile.empty())
      dup2(open(Setup.InputFile.c_str(), O_RDONLY), STDIN_FILENO);
    for (const auto &[Name, Value] : Setup.Environment) {
      setenv(Name.c_str(), Value.c_str(), 1);
    }
    std::signal(SIGPIPE, Setup.PipeSignalIgnored ? SIG_IGN : SIG_DFL);
    if (Setup.FileSizeLimit != RLIM_INFINITY) {
      std::signal(SIGXFSZ, SIG_DFL);
      rlimit Limit = {Setup.FileSizeLimit, Setup.FileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &Limit);
    }
    if (Setup.AddressSpaceLimit != RLIM_INFINITY) {
      rlimit Limit = {Setup.AddressSpaceLimit, Setup.AddressSpaceLimit};
      setrlimit(RLIMIT_AS, &Limit);
    }
    execv(Argv[0], Argv.data());
    _exit(127);
  }
  for (int Fd : {OutPipe[1], InPipe[0]})
    if (Fd >= 0)
      close(Fd);
  std::thread Feeder;
  if (InPipe[1] >= 0)
    Feeder = std::thread(Trickle, InPipe[1], ReadFile(Setup.InputFile));
  std::string Piped = OutPipe[0] >= 0 ? ReadLate(OutPipe[0]) : "";
  // The ended program's count is read before it is reaped.
  siginfo_t Ended;
  waitid(P_PID, (id_t)Child, &Ended, WEXITED | WNOWAIT);
  long long Writes = WriteCalls("/proc/" + std::to_string(Child) + "/io");
  int Status = 0;
  waitpid(Child, &Status, 0);
  if (Feeder.joinable())
    Feeder.join();
  close(OutFd);
  close(ErrFd);
  return {WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status), OutPipe[0] >= 0 ? Piped : ReadFile(OutPath),
          ReadFile(ErrPath), Writes};
}
