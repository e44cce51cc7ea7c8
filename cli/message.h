// korvane-cli's messages on standard error. Every path or argument they
// echo has its control characters escaped. May be included by cli/ and its
// tests only.
#pragma once

// Writes "korvane-cli: WHERE: TEXT (REASON)" and a line feed; the
// parentheses are left out when Reason is empty.
//   "out/x.txt", "Can't open file for saving!", "No such file or directory" ->
//   "korvane-cli: out/x.txt: Can't open file for saving! (No such file or directory)"
void ShowFailure(const char *Where, const char *Text, const char *Reason);

// Ends the run as a filter ends when its reader has gone: quietly, by
// SIGPIPE (a shell reports status 141), even when the signal was ignored
// or blocked.
[[noreturn]] void EndForClosedPipe();
