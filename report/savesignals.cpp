// Signals during a save. The handler uses only calls that are safe in a
// signal handler: unlinkat, sigaction and raise.
#include "report/savesignals.h"

#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The signals that end a run and find a temporary file on their way.
constexpr int ENDING[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int ENDING_COUNT = sizeof ENDING / sizeof ENDING[0];
// The signals a failed write raises; the write's error tells the failure.
constexpr int WRITING[] = {SIGPIPE, SIGXFSZ};

struct GUARD {
  struct sigaction Previous[ENDING_COUNT];
  bool fInstalled[ENDING_COUNT];
  sigset_t PreviousMask;
  sigset_t PendingBefore;
  volatile sig_atomic_t Folder;
  volatile sig_atomic_t fNamed;
  char szName[16];
};

GUARD Guard = {{}, {}, {}, {}, -1, 0, {}};

void RemoveTempAndPassOn(int Signal) {
  if (Guard.fNamed)
    unlinkat(Guard.Folder, Guard.szName, 0);
  for (int I = 0; I < ENDING_COUNT; ++I) {
    if (ENDING[I] == Signal && Guard.fInstalled[I]) {
      sigaction(Signal, &Guard.Previous[I], nullptr);
      Guard.fInstalled[I] = false;
    }
  }
  // Blocked while this handler runs, so it arrives as soon as it returns,
  // at the action that was there before the save.
  raise(Signal);
}

void MaskOf(const int *Signals, int Count, sigset_t *Set) {
  sigemptyset(Set);
  for (int I = 0; I < Count; ++I)
    sigaddset(Set, Signals[I]);
}

} // namespace

void SaveSignalsGuard() {
  Guard.fNamed = 0;
  sigpending(&Guard.PendingBefore);
  sigset_t Writing;
  MaskOf(WRITING, 2, &Writing);
  pthread_sigmask(SIG_BLOCK, &Writing, &Guard.PreviousMask);
  struct sigaction Cleanup;
  std::memset(&Cleanup, 0, sizeof Cleanup);
  Cleanup.sa_handler = RemoveTempAndPassOn;
  sigemptyset(&Cleanup.sa_mask);
  Cleanup.sa_flags = SA_RESTART;
  for (int I = 0; I < ENDING_COUNT; ++I) {
    Guard.fInstalled[I] = false;
    // A signal the program ignores stays ignored: it never ends the save.
    if (sigaction(ENDING[I], nullptr, &Guard.Previous[I]) == 0 && Guard.Previous[I].sa_handler != SIG_IGN)
      Guard.fInstalled[I] = sigaction(ENDING[I], &Cleanup, nullptr) == 0;
  }
}

void SaveSignalsTempName(int Folder, const char *Name) {
  Guard.fNamed = 0;
  if (!Name)
    return;
  std::strncpy(Guard.szName, Name, sizeof Guard.szName - 1);
  Guard.szName[sizeof Guard.szName - 1] = '\0';
  Guard.Folder = Folder;
  Guard.fNamed = 1;
}

void SaveSignalsHold() {
  sigset_t Ending;
  MaskOf(ENDING, ENDING_COUNT, &Ending);
  pthread_sigmask(SIG_BLOCK, &Ending, nullptr);
}

void SaveSignalsAllow() {
  sigset_t Ending;
  MaskOf(ENDING, ENDING_COUNT, &Ending);
  for (int Signal : ENDING)
    if (sigismember(&Guard.PreviousMask, Signal))
      sigdelset(&Ending, Signal);
  pthread_sigmask(SIG_UNBLOCK, &Ending, nullptr);
}

void SaveSignalsRelease() {
  Guard.fNamed = 0;
  for (int I = 0; I < ENDING_COUNT; ++I) {
    if (Guard.fInstalled[I])
      sigaction(ENDING[I], &Guard.Previous[I], nullptr);
    Guard.fInstalled[I] = false;
  }
  sigset_t Pending;
  sigpending(&Pending);
  for (int Signal : WRITING) {
    if (sigismember(&Pending, Signal) && !sigismember(&Guard.PendingBefore, Signal) &&
        !sigismember(&Guard.PreviousMask, Signal)) {
      sigset_t One;
      MaskOf(&Signal, 1, &One);
      const struct timespec Now = {0, 0};
      sigtimedwait(&One, nullptr, &Now);
    }
  }
  pthread_sigmask(SIG_SETMASK, &Guard.PreviousMask, nullptr);
}
