// Starting a program and collecting what it wrote, for the tests.
#include "support.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Set in a cross build: the emulator that runs the target's programs, the
// ones a test starts as well as the tests themselves.
#ifndef KORVANE_EMULATOR
#define KORVANE_EMULATOR ""
#endif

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
  pid_t Child = fork();
  if (Child == 0) {
    if (Setup.Output == Stdout::Captured) {
      dup2(OutFd, STDOUT_FILENO);
    } else if (Setup.Output == Stdout::DevFull) {
      dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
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
    if (!Setup.InputFile.empty())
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
    execv(Argv[0], Argv.data());
    _exit(127);
  }
  int Status = 0;
  waitpid(Child, &Status, 0);
  close(OutFd);
  close(ErrFd);
  return {WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status), ReadFile(OutPath), ReadFile(ErrPath)};
}
