// The command line of korvane-cli: which quantity to solve, the three field
// texts, the month count and where the report goes. Parsing only: no
// output, no file, no locale. Included by cli/main.cpp.
#pragma once

#include "Korvane.h"

// The usage text, printed for --help and after a bad argument.
extern const char CLI_USAGE[];

// Longest reason for a bad argument, terminator included.
inline constexpr std::size_t CLI_REASON_MAX = 160;

typedef struct _CLIARGS {
  BOOL fHelp;
  SHORT Radio;
  // The texts as the dialog's entry fields would hold them: at most 31
  // characters, the rest of the argument dropped.
  char szPrincipal[CCH_NAME];
  char szAPR[CCH_NAME];
  char szPayment[CCH_NAME];
  ULONG Months;
  BOOL fFirstPayment;
  CDATE FirstPayment;
  const char *pszOutput; // null: standard output
} CLIARGS;

// Reads Argv into Args. FALSE with a one-line reason in Reason (no line
// feed) on a bad argument. --help sets fHelp and stops reading.
//   --solve payment --principal 100000 --apr 6 -> Radio SOLVE_PAYMENT, Months 360
//   --solve months --months 12                  -> Months 12
//   --solve rate                                -> FALSE, "unknown mode: rate"
BOOL ParseArgs(int Argc, char **Argv, CLIARGS *Args, char (&Reason)[CLI_REASON_MAX]);
