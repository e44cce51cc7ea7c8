// The progress line, redrawn in place with a carriage return.
#include "cli/progress.h"

#include <cstring>
#include <unistd.h>

#include "loan/numtext.h"
#include "save/bytes.h"

namespace {

constexpr std::chrono::milliseconds FIRST_SHOWN{1000};
constexpr std::chrono::milliseconds REDRAWN{250};
// Erases from the cursor to the end of the line.
const char ERASE[] = "\r\x1b[K";

void Append(char *Line, std::size_t *Length, const char *Text) {
  std::size_t Size = std::strlen(Text);
  std::memcpy(Line + *Length, Text, Size);
  *Length += Size;
}

void AppendCount(char *Line, std::size_t *Length, double Count) {
  char Text[FIXED_TEXT_MAX];
  FormatFixed(Count, 0, Text);
  Append(Line, Length, Text);
}

void AppendTwoDigits(char *Line, std::size_t *Length, unsigned long long Value) {
  char Text[3] = {(char)('0' + Value / 10 % 10), (char)('0' + Value % 10), '\0'};
  Append(Line, Length, Text);
}

} // namespace

void ProgressStart(PROGRESS *Progress, unsigned long long InputSize) {
  Progress->fTerminal = isatty(STDERR_FILENO);
  Progress->fShown = FALSE;
  Progress->InputSize = InputSize;
  Progress->Start = Progress->Last = std::chrono::steady_clock::now();
}

void ProgressShow(PROGRESS *Progress, unsigned long long Loans, unsigned long long Consumed) {
  if (!Progress->fTerminal)
    return;
  auto Now = std::chrono::steady_clock::now();
  if (Now - Progress->Start < FIRST_SHOWN || (Progress->fShown && Now - Progress->Last < REDRAWN))
    return;
  Progress->Last = Now;
  double Seconds = std::chrono::duration<double>(Now - Progress->Start).count();
  char Line[256];
  std::size_t Length = 0;
  Append(Line, &Length, ERASE);
  Append(Line, &Length, "korvane-cli: ");
  AppendCount(Line, &Length, (double)Loans);
  Append(Line, &Length, " loans, ");
  AppendCount(Line, &Length, (double)Loans / Seconds);
  Append(Line, &Length, " loans/s");
  if (Progress->InputSize > 0 && Consumed > 0 && Consumed <= Progress->InputSize) {
    unsigned long long Left =
        (unsigned long long)(Seconds * (double)(Progress->InputSize - Consumed) / (double)Consumed + 0.5);
    Append(Line, &Length, ", ");
    AppendCount(Line, &Length, (double)(Left / 60));
    Append(Line, &Length, ":");
    AppendTwoDigits(Line, &Length, Left % 60);
    Append(Line, &Length, " left");
  }
  // The progress line is a courtesy: a terminal that fails a write loses it.
  WriteAll(STDERR_FILENO, Line, Length, -1);
  Progress->fShown = TRUE;
}

void ProgressClear(PROGRESS *Progress) {
  if (!Progress->fShown)
    return;
  WriteAll(STDERR_FILENO, ERASE, sizeof ERASE - 1, -1);
  Progress->fShown = FALSE;
}
