// The progress line of a long batch on a terminal's standard error: loans
// done, their rate and, when the input's size is known, the time left. It
// appears once a batch has run for a second and never when standard error
// is not a terminal. May be included by cli/ and its tests only.
#pragma once

#include <chrono>

#include "platform/pmdef.h"

typedef struct _PROGRESS {
  BOOL fTerminal;
  BOOL fShown;
  unsigned long long InputSize; // 0 when unknown
  std::chrono::steady_clock::time_point Start, Last;
} PROGRESS;

// Starts the clock for an input of InputSize bytes (0: unknown).
void ProgressStart(PROGRESS *Progress, unsigned long long InputSize);

// Shows Loans done and Consumed input bytes, at most a few times a second.
void ProgressShow(PROGRESS *Progress, unsigned long long Loans, unsigned long long Consumed);

// Takes the line away (before other output, and at the end).
void ProgressClear(PROGRESS *Progress);
