// korvane-cli's messages on standard error. Every path or argument they
// echo has its control characters escaped. May be included by cli/ and its
// tests only.
#pragma once

#include "Korvane.h"
#include "save/output.h"

// What a message calls the standard streams.
inline constexpr char STANDARD_INPUT[] = "standard input";
inline constexpr char STANDARD_OUTPUT[] = "standard output";

// Whether a file argument is "-", the standard stream.
BOOL IsStandardStream(const char *Path);

// Starts the output a file argument names: standard output for "-", else
// a file saved there. FALSE when the file cannot be opened for saving.
BOOL OpenOutput(OUTPUT *Output, const char *Path);

// Writes "korvane-cli: WHERE: TEXT (REASON)" and a line feed; the
// parentheses are left out when Reason is empty.
//   "out/x.txt", "Can't open file for saving!", "No such file or directory" ->
//   "korvane-cli: out/x.txt: Can't open file for saving! (No such file or directory)"
void ShowFailure(const char *Where, const char *Text, const char *Reason);

// Writes a refused loan's text, with its detail in parentheses when it
// has one: "korvane-cli: Iterative computation failed! (the payments ...)".
void ShowRefusal(const REFUSAL *Refusal);

// Writes the note on an option's amount text read only in part, if it was:
//   "--principal", "250,000" ->
//   "korvane-cli: --principal '250,000': read as 250; the text after it is ignored"
void ShowReadInPart(const char *Option, const char *Text);

// Ends the run as a filter ends when its reader has gone: quietly, by
// SIGPIPE (a shell reports status 141), even when the signal was ignored
// or blocked.
[[noreturn]] void EndForClosedPipe();

// After Output failed on its way to Path: a closed pipe ends the run
// quietly; any other failure shows Text with the output's name and the
// system's reason. Returns STATUS_OUTPUT.
//   "out/x.txt", no such folder, "Can't open file for saving!" ->
//   "korvane-cli: out/x.txt: Can't open file for saving! (No such file or directory)"
int ShowOutputFailure(const OUTPUT *Output, const char *Path, const char *Text);
