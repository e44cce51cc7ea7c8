// Signals during a save. The handler uses only calls that are safe in a
// signal handler: unlinkat, sigaction and raise. A signal sent to the
// process may arrive on any of its threads, so holding one back is a flag
// the handler reads, not a signal mask of the saving thread.
#include "save/savesignals.h"

#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The signals that end a run and find a temporary file on their way.
constexpr int ENDING[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int ENDING_COUNT = sizeof ENDING / sizeof ENDING[0];
// The signals a failed write raises in the writing thread; the write's
// error tells the failure.
constexpr int WRITING[] = {SIGPIPE, SIGXFSZ};
constexpr int WRITING_COUNT = sizeof WRITING / sizeof WRITING[0];

struct GUARD {
  struct sigaction Previous[ENDING_COUNT];
  volatile sig_atomic_t fInstalled[ENDING_COUNT];
  sigset_t PreviousMask;
  sigset_t PendingBefore;
  volatile sig_atomic_t Folder;
  volatile sig_atomic_t fNamed;
  volatile sig_atomic_t fHolding;
  volatile sig_atomic_t Deferred; // a signal that came while held, or 0
  char szName[SAVE_TEMP_NAME_MAX];
};

GUARD Guard = {{}, {}, {}, {}, -1, 0, 0, 0, {}};

// Gives Signal back the action it had before the save.
void RestoreAction(int Signal) {
  for (int I = 0; I < ENDING_COUNT; ++I) {
    if (ENDING[I] == Signal && Guard.fInstalled[I]) {
      sigaction(Signal, &Guard.Previous[I], nullptr);
      Guard.fInstalled[I] = 0;
    }
  }
}

void RemoveTempAndPassOn(int Signal) {
  if (Guard.fHolding) {
    Guard.Deferred = Signal;
    return;
  }
  if (Guard.fNamed)
    unlinkat(Guard.Folder, Guard.szName, 0);
  RestoreAction(Signal);
  // Blocked while this handler runs, so it arrives as soon as it returns,
  // at the action that was there before the save.
  raise(Signal);
}

void MaskOf(const int *Signals, int Count, sigset_t *Set) {
  sigemptyset(Set);
  for (int I = 0; I < Count; ++I)
    sigaddset(Set, Signals[I]);
}

// Delivers a signal that was held back, now that it may act.
void DeliverDeferred() {
  int Signal = Guard.Deferred;
  Guard.Deferred = 0;
  if (Signal != 0)
    raise(Signal);
}

} // namespace

void SaveSignalsGuard() {
  Guard.fNamed = 0;
  Guard.fHolding = 0;
  Guard.Deferred = 0;
  sigpending(&Guard.PendingBefore);
  sigset_t Writing;
  MaskOf(WRITING, WRITING_COUNT, &Writing);
  pthread_sigmask(SIG_BLOCK, &Writing, &Guard.PreviousMask);
  struct sigaction Cleanup;
  std::memset(&Cleanup, 0, sizeof Cleanup);
  Cleanup.sa_handler = RemoveTempAndPassOn;
  sigemptyset(&Cleanup.sa_mask);
  Cleanup.sa_flags = SA_RESTART;
  for (int I = 0; I < ENDING_COUNT; ++I) {
    Guard.fInstalled[I] = 0;
    // A signal the program ignores stays ignored: it never ends the save.
    // Marked before the handler goes in: a signal that arrives as soon as it
    // is in must find the action to restore, or it would raise itself again
    // and again.
    if (sigaction(ENDING[I], nullptr, &Guard.Previous[I]) == 0 && Guard.Previous[I].sa_handler != SIG_IGN) {
      Guard.fInstalled[I] = 1;
      if (sigaction(ENDING[I], &Cleanup, nullptr) != 0)
        Guard.fInstalled[I] = 0;
    }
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
  Guard.fHolding = 1;
}

void SaveSignalsAllow() {
  Guard.fHolding = 0;
  DeliverDeferred();
}

void SaveSignalsRelease() {
  Guard.fNamed = 0;
  for (int Signal : ENDING)
    RestoreAction(Signal);
  Guard.fHolding = 0;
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
  DeliverDeferred();
}
