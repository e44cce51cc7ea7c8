// korvane-cli's messages on standard error. Every path or argument they
// echo has its control characters escaped. Included by cli/.
#pragma once

// Writes "korvane-cli: WHERE: TEXT (REASON)" and a line feed, REASON being
// the system's text for Error (left out, with its parentheses, when Error
// is 0).
//   "out/x.txt", "Can't open file for saving!", ENOENT ->
//   "korvane-cli: out/x.txt: Can't open file for saving! (No such file or directory)"
void ShowFailure(const char *Where, const char *Text, int Error);

// Ends the run as a filter ends when its reader has gone: quietly, by
// SIGPIPE (a shell reports status 141), even when the signal was ignored.
[[noreturn]] void EndForClosedPipe();
