// Command-line parsing for korvane-cli. The three amount texts are kept as
// the dialog's 32-byte field reads would see them; the month count and the
// first payment month are checked here, since the dialog's spin button
// could never hold anything else.
#include "cli/args.h"

#include <cstring>

#include "loan/numtext.h"
#include "loan/solver.h"

const char CLI_USAGE[] =
    "usage: korvane-cli --solve MODE [--principal TEXT] [--apr TEXT] [--months N] [--payment TEXT] "
    "[--first-payment YYYY-MM] [--output FILE]\n"
    "  MODE is principal, apr, months or payment: the quantity to solve for.\n"
    "  The texts read as the dialog's fields do; an omitted one counts as 0.\n"
    "  --months N       whole number 0 to 480 (default 360)\n"
    "  --first-payment  the first row's month (default: the month after this one)\n"
    "  --output FILE    write the report to FILE, replaced only when written whole\n"
    "                   (default: standard output)\n";

namespace {

constexpr ULONG MONTHS_MAX = 480;
constexpr ULONG MONTHS_DEFAULT = 360;

struct ModeName {
  const char *Name;
  SHORT Radio;
};

constexpr ModeName MODES[] = {
    {"principal", SOLVE_PRINCIPAL},
    {"apr",       SOLVE_APR      },
    {"months",    SOLVE_MONTHS   },
    {"payment",   SOLVE_PAYMENT  },
};

constexpr const char *OPTIONS[] = {"--solve",   "--principal",     "--apr",   "--months",
                                   "--payment", "--first-payment", "--output"};

BOOL IsOption(const char *Text) {
  for (const char *Option : OPTIONS)
    if (std::strcmp(Text, Option) == 0)
      return TRUE;
  return FALSE;
}

// The reason, then as much of the offending argument as still fits.
void SetReason(char (&Reason)[CLI_REASON_MAX], const char *What, const char *Argument) {
  std::size_t Length = strnlen(What, CLI_REASON_MAX - 1);
  std::memcpy(Reason, What, Length);
  std::size_t Shown = strnlen(Argument, CLI_REASON_MAX - 1 - Length);
  std::memcpy(Reason + Length, Argument, Shown);
  Reason[Length + Shown] = '\0';
}

// A field text: the first 31 characters, as the dialog reads its fields.
void SetField(char (&Field)[CCH_NAME], const char *Text) {
  std::size_t Length = strnlen(Text, CCH_NAME - 1);
  std::memcpy(Field, Text, Length);
  Field[Length] = '\0';
}

// Digits only, Min to Max of them, read through the number texts' parser.
BOOL ParseDigits(const char *Text, std::size_t Min, std::size_t Max, double *Value) {
  std::size_t Length = std::strspn(Text, "0123456789");
  if (Length < Min || Length > Max || Text[Length] != '\0')
    return FALSE;
  *Value = ParseDouble(Text, nullptr);
  return TRUE;
}

BOOL ParseMonths(const char *Text, ULONG *Months) {
  double Value;
  if (!ParseDigits(Text, 1, 9, &Value) || Value > MONTHS_MAX)
    return FALSE;
  *Months = (ULONG)Value;
  return TRUE;
}

// YYYY-MM with a year of 1 to 65535 (four or five digits) and a month 01-12.
BOOL ParseFirstPayment(const char *Text, CDATE *Month) {
  const char *Dash = std::strchr(Text, '-');
  if (!Dash || Dash - Text > 5)
    return FALSE;
  char Year[6] = {};
  std::memcpy(Year, Text, (std::size_t)(Dash - Text));
  double YearValue, MonthValue;
  if (!ParseDigits(Year, 4, 5, &YearValue) || !ParseDigits(Dash + 1, 2, 2, &MonthValue))
    return FALSE;
  if (YearValue < 1 || YearValue > 65535 || MonthValue < 1 || MonthValue > 12)
    return FALSE;
  *Month = CDATE{1, (UCHAR)MonthValue, (USHORT)YearValue};
  return TRUE;
}

BOOL ParseMode(const char *Text, SHORT *Radio) {
  for (const ModeName &Mode : MODES) {
    if (std::strcmp(Text, Mode.Name) == 0) {
      *Radio = Mode.Radio;
      return TRUE;
    }
  }
  return FALSE;
}

// Takes one known option with its value; FALSE with the reason set.
BOOL ParseOption(const char *Option, const char *Value, CLIARGS *Args, BOOL *fSolve, char (&Reason)[CLI_REASON_MAX]) {
  if (std::strcmp(Option, "--solve") == 0) {
    *fSolve = ParseMode(Value, &Args->Radio);
    if (!*fSolve)
      SetReason(Reason, "unknown mode: ", Value);
    return *fSolve;
  }
  if (std::strcmp(Option, "--principal") == 0)
    SetField(Args->szPrincipal, Value);
  else if (std::strcmp(Option, "--apr") == 0)
    SetField(Args->szAPR, Value);
  else if (std::strcmp(Option, "--payment") == 0)
    SetField(Args->szPayment, Value);
  else if (std::strcmp(Option, "--output") == 0)
    Args->pszOutput = Value;
  else if (std::strcmp(Option, "--months") == 0) {
    if (!ParseMonths(Value, &Args->Months)) {
      SetReason(Reason, "--months takes a whole number from 0 to 480, not ", Value);
      return FALSE;
    }
  } else {
    Args->fFirstPayment = ParseFirstPayment(Value, &Args->FirstPayment);
    if (!Args->fFirstPayment) {
      SetReason(Reason, "--first-payment takes YYYY-MM (year 0001-65535, month 01-12), not ", Value);
      return FALSE;
    }
  }
  return TRUE;
}

} // namespace

BOOL ParseArgs(int Argc, char **Argv, CLIARGS *Args, char (&Reason)[CLI_REASON_MAX]) {
  *Args = CLIARGS{};
  Args->Radio = SOLVE_PAYMENT;
  Args->Months = MONTHS_DEFAULT;
  Reason[0] = '\0';
  BOOL fSolve = FALSE;
  for (int I = 1; I < Argc; I += 2) {
    if (std::strcmp(Argv[I], "--help") == 0) {
      Args->fHelp = TRUE;
      return TRUE;
    }
    if (!IsOption(Argv[I])) {
      SetReason(Reason, "unknown argument: ", Argv[I]);
      return FALSE;
    }
    if (I + 1 >= Argc) {
      SetReason(Reason, "missing value after ", Argv[I]);
      return FALSE;
    }
    if (!ParseOption(Argv[I], Argv[I + 1], Args, &fSolve, Reason))
      return FALSE;
  }
  if (!fSolve)
    SetReason(Reason, "missing --solve MODE", "");
  return fSolve;
}
