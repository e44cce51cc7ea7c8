// Command-line parsing for korvane-cli. The three amount texts are kept as
// the dialog's 32-byte field reads would see them; the month count and the
// first payment month are checked here, since the dialog's spin button
// could never hold anything else. Each option is one row of OPTIONS.
#include "cli/args.h"

#include <cstring>

#include "cli/partread.h"
#include "loan/amounttext.h"
#include "loan/calendar.h"
#include "loan/limits.h"
#include "loan/numtext.h"
#include "loan/solver.h"
#include "report/escape.h"

#define SYNOPSIS                                                                                                       \
  "usage: korvane-cli --solve MODE [--principal TEXT] [--apr TEXT] [--months N] [--payment TEXT]\n"                    \
  "                   [--first-payment YYYY-MM] [--format FORMAT] [--output FILE]\n"                                   \
  "                   [--rounding full|cents] [--by month|year] [--extra AMOUNT]\n"                                    \
  "                   [--extra-once YYYY-MM=AMOUNT]... [--recast] [--decimal-comma]\n"                                 \
  "                   [--costs [--fee AMOUNT]... [--points PERCENT] [--monthly-fee AMOUNT[:MONTHS]]...\n"              \
  "                            [--funded YYYY-MM-DD --first-payment YYYY-MM-DD]]\n"                                    \
  "       korvane-cli --batch FILE [--keep COLUMN[,COLUMN...]] [--jobs N] [--format FORMAT]\n"                         \
  "                   [--delimiter ,|;|tab] [--output FILE] [the options above]\n"                                     \
  "       korvane-cli --help | --version\n"

const char CLI_SYNOPSIS[] = SYNOPSIS "Run korvane-cli --help for every option, the formats and the exit statuses.\n";

const char CLI_USAGE[] = SYNOPSIS // then every option, the formats and the exit statuses
    "Solves a loan as the dialog's Compute does and writes the report that Save writes.\n"
    "  --solve MODE             principal, apr, months or payment: the quantity to solve for\n"
    "  --principal TEXT         the three texts read as the dialog's fields read them\n"
    "  --apr TEXT               (their first 31 characters); an omitted one counts as 0,\n"
    "                           and one read only in part is named on standard error;\n"
    "  --payment TEXT           in a batch, or with --decimal-comma, each is read whole as\n"
    "                           a batch reads its amounts, or refused\n"
    "  --months N               whole number 0 to " MONTHS_SPIN_MAX_TEXT " (default " MONTHS_SPIN_DEFAULT_TEXT ")\n"
    "  --first-payment YYYY-MM  the first row's month (default: the month after this one)\n"
    "  --format FORMAT          text: the report, byte for byte (default)\n"
    "                           csv:  month,principal,interest,remaining_principal,total_interest\n"
    "                           json: the summary's figures and the rows in one object\n"
    "                           svg:  a chart of the schedule, one SVG 1.1 document\n"
    "  --rounding full|cents    full: the schedule at full precision, as the dialog shows it\n"
    "                           (default); cents: the lender's, every amount in whole cents:\n"
    "                           the summary's payment, each month's interest rounded half up\n"
    "                           to the cent, the last payment clearing the debt; its rows add\n"
    "                           the month's whole payment (Payment, payment)\n"
    "  --by month|year          a row per payment (default) or per calendar year: year,\n"
    "                           payments,paid,principal,interest,remaining_principal,\n"
    "                           total_interest\n"
    "  --extra AMOUNT           paid to principal every month beyond the payment (in the\n"
    "                           lender's schedule, which extras choose; the term shortens);\n"
    "                           rows add an extra column\n"
    "  --extra-once YYYY-MM=AMOUNT\n"
    "                           paid to principal in that month, any number of times\n"
    "  --recast                 after each --extra-once the payment that repays what is left\n"
    "                           over the months left, rounded half up to the cent\n"
    "  --costs                  the loan's cost summary instead of its schedule, as Label: value\n"
    "                           lines, one JSON object or a CSV header and row: principal,\n"
    "                           payment, payments, last_payment, last_payment_month,\n"
    "                           total_paid, total_interest (with extras interest_saved,\n"
    "                           payments_saved), prepaid_finance_charges, amount_financed,\n"
    "                           finance_charge, total_of_payments (12 CFR 1026.18; exact sums\n"
    "                           of cents), apr_regz (Regulation Z, Appendix J, 3 decimals),\n"
    "                           aprc_eu (the EU APRC, Annex I, 2 decimals) and\n"
    "                           total_interest_percentage (3 decimals). The figures follow\n"
    "                           the --rounding schedule's payments: full, its unrounded\n"
    "                           payment; cents, the cents it pays. The dialog's APR (--apr)\n"
    "                           is the note rate, not these\n"
    "  --fee AMOUNT             a prepaid finance charge paid at closing, any number of times\n"
    "  --points PERCENT         points: a prepaid finance charge of PERCENT of the principal,\n"
    "                           rounded half up to the cent\n"
    "  --monthly-fee AMOUNT[:MONTHS]\n"
    "                           a charge with each of the first MONTHS payments (mortgage\n"
    "                           insurance), or with every payment; up to " MONTHLY_FEES_MAX_TEXT " times\n"
    "  --funded YYYY-MM-DD      the day the loan is funded, with --first-payment YYYY-MM-DD:\n"
    "                           an odd first period (Appendix J: whole months back from the\n"
    "                           first payment and the days before them over 30; the APRC:\n"
    "                           the days over 365); without it the first payment falls a\n"
    "                           month after funding\n"
    "  --output FILE            write to FILE: a file is replaced only once written whole,\n"
    "                           a device or a FIFO is written straight; - is standard output\n"
    "                           (default)\n"
    "  --batch FILE             solve every loan of the CSV file FILE (- for standard input):\n"
    "                           a header naming any of solve,principal,apr,months,payment,\n"
    "                           first_payment,extra, then one loan a line; a column left out\n"
    "                           takes the option's value; blank lines are skipped.\n"
    "                           --rounding and --extra apply to every loan (an extra\n"
    "                           column's amount to its own); last_payment_month and\n"
    "                           total_interest then follow the lender's schedule.\n"
    "                           One result row per loan, in order, as CSV (or JSON Lines\n"
    "                           with --format json): solve,principal,apr,months,payment,\n"
    "                           first_payment,last_payment_month,total_interest,status,\n"
    "                           message; status is ok, refused or invalid. The message of\n"
    "                           an invalid row begins with the input line's number (the\n"
    "                           header is line 1). Amounts are read as people write them:\n"
    "                           250,000 or $1,234.50, in the semicolon dialect 250.000 or\n"
    "                           320.000,00, a currency sign ($, euro, pound) before or\n"
    "                           after; one not read whole makes its line invalid.\n"
    "                           With --costs the cost summary's columns follow the loan's,\n"
    "                           and the columns fees, points and monthly_fee\n"
    "                           (AMOUNT[:MONTHS]) may give a loan's own charges\n"
    "  --delimiter ,|;|tab      what separates a batch's fields; by default the first of\n"
    "                           , ; and tab that reads the header. A ; file is the semicolon\n"
    "                           dialect, with decimal commas; the rows are written with the\n"
    "                           separator read (; for , with --decimal-comma)\n"
    "  --decimal-comma          amounts with a decimal comma (--apr 6,5), and CSV written in\n"
    "                           the semicolon dialect, its figures with decimal commas; the\n"
    "                           text report and JSON keep the point\n"
    "  --keep COLUMN[,COLUMN...] input columns a batch carries through unchanged, as the\n"
    "                           first columns of every result row; in CSV a copied cell\n"
    "                           that starts with = + - @, a tab or a CR gets a leading '\n"
    "  --jobs N                 threads for a batch, 1 to 1024 (default: one per processor)\n"
    "  -h, --help               show this text\n"
    "  --version                show the version\n"
    "Every option takes --opt VALUE or --opt=VALUE; -- ends the options.\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  the loan was refused (the dialog's message is on standard error);\n"
    "     for a batch: a line was refused or invalid\n"
    "  2  bad usage\n"
    "  3  the output could not be opened or written, or the batch not read\n"
    "A reader that closes the pipe early ends the program quietly, by SIGPIPE.\n";

namespace {

typedef char REASON[CLI_REASON_MAX];

struct FORMATNAME {
  const char *Name;
  FORMAT Format;
};

constexpr FORMATNAME FORMATS[] = {
    {"text", FORMAT_TEXT},
    {"csv",  FORMAT_CSV },
    {"json", FORMAT_JSON},
    {"svg",  FORMAT_SVG },
};

// The reason, then as much of the offending argument as still fits, with
// its control characters escaped.
BOOL SetReason(REASON &Reason, const char *What, const char *Argument) {
  std::size_t Length = strnlen(What, CLI_REASON_MAX - 1);
  std::memcpy(Reason, What, Length);
  EscapeText(Argument, Reason + Length, CLI_REASON_MAX - Length);
  return FALSE;
}

// How many digits Text begins with: strspn's count, without the table it
// builds on every call.
std::size_t DigitsAt(const char *Text) {
  std::size_t Length = 0;
  while ((unsigned char)(Text[Length] - '0') < 10)
    ++Length;
  return Length;
}

// Digits only, Min to Max of them, read through the number texts' parser.
BOOL ParseDigits(const char *Text, std::size_t Min, std::size_t Max, double *Value) {
  std::size_t Length = DigitsAt(Text);
  if (Length < Min || Length > Max || Text[Length] != '\0')
    return FALSE;
  *Value = ParseDouble(Text, nullptr);
  return TRUE;
}

} // namespace

BOOL ParseMonths(const char *Text, ULONG *Months) {
  double Value;
  if (!ParseDigits(Text, 1, 9, &Value) || Value > MONTHS_SPIN_MAX)
    return FALSE;
  *Months = (ULONG)Value;
  return TRUE;
}

// YYYY-MM with a year of 1 to 65535 (four or five digits) and a month 01-12.
BOOL ParseFirstPayment(const char *Text, CDATE *Month) {
  return ReadMonth(Text, Month);
}

namespace {

// Digits with at most Decimals (2 or 3) after a point, no sign, read
// exactly as units of 10^-Decimals up to Limit.
BOOL ParseUnits(const char *Text, int Decimals, CENTS Limit, CENTS *Value) {
  std::size_t Whole = std::strspn(Text, "0123456789");
  const char *Fraction = Text[Whole] == '.' ? Text + Whole + 1 : Text + Whole;
  std::size_t Digits = std::strspn(Fraction, "0123456789");
  if (Whole == 0 || Whole > 12 || Digits > (std::size_t)Decimals || Fraction[Digits] != '\0')
    return FALSE;
  char Fixed[18] = {};
  std::memcpy(Fixed, Text, Whole);
  Fixed[Whole] = '.';
  std::memcpy(Fixed + Whole + 1, Fraction, Digits);
  std::memset(Fixed + Whole + 1 + Digits, '0', (std::size_t)Decimals - Digits);
  return ReadFixedUnits(Fixed, Decimals, Limit, Value);
}

} // namespace

BOOL ParseAmount(const char *Text, CENTS *Amount) {
  return ParseUnits(Text, 2, CENTS_LIMIT, Amount);
}

BOOL ParsePoints(const char *Text, CENTS *Points) {
  return ParseUnits(Text, 3, POINTS_LIMIT, Points);
}

BOOL ParseDay(const char *Text, CDATE *Day) {
  const char *Dash = std::strrchr(Text, '-');
  char Month[CCH_ENTRYTEXT] = {};
  double Value;
  if (!Dash || (std::size_t)(Dash - Text) >= sizeof Month || !ParseDigits(Dash + 1, 2, 2, &Value))
    return FALSE;
  std::memcpy(Month, Text, (std::size_t)(Dash - Text));
  if (!ParseFirstPayment(Month, Day))
    return FALSE;
  Day->day = (UCHAR)Value;
  return IsCalendarDay(*Day);
}

BOOL ParseMonthlyFee(const char *Text, MONTHLYFEE *Fee) {
  const char *Colon = std::strchr(Text, ':');
  char Amount[CCH_ENTRYTEXT] = {};
  std::size_t Length = Colon ? (std::size_t)(Colon - Text) : std::strlen(Text);
  if (Length >= sizeof Amount)
    return FALSE;
  std::memcpy(Amount, Text, Length);
  double Months = 0;
  if (Colon && (!ParseDigits(Colon + 1, 1, 5, &Months) || Months < 1 || Months > SCHEDULE_ROWS_MAX))
    return FALSE;
  Fee->Months = (LONG)Months;
  return ParseAmount(Amount, &Fee->Amount);
}

namespace {

// One option's effect: Value is the option's value (null for a flag).
// FALSE with the reason set when the value is refused.
typedef BOOL (*TAKE)(const char *Value, CLIARGS *Args, REASON &Reason);

BOOL TakeHelp(const char *, CLIARGS *Args, REASON &) {
  return Args->fHelp = TRUE;
}

BOOL TakeVersion(const char *, CLIARGS *Args, REASON &) {
  return Args->fVersion = TRUE;
}

BOOL TakeSolve(const char *Value, CLIARGS *Args, REASON &Reason) {
  Args->fSolve = ParseSolve(Value, &Args->Radio);
  return Args->fSolve || SetReason(Reason, "unknown mode: ", Value);
}

BOOL TakePrincipal(const char *Value, CLIARGS *Args, REASON &) {
  SetField(Args->szPrincipal, Value);
  Args->pszPrincipalArg = Value;
  return TRUE;
}

BOOL TakeAPR(const char *Value, CLIARGS *Args, REASON &) {
  SetField(Args->szAPR, Value);
  Args->pszAPRArg = Value;
  return TRUE;
}

BOOL TakePayment(const char *Value, CLIARGS *Args, REASON &) {
  SetField(Args->szPayment, Value);
  Args->pszPaymentArg = Value;
  return TRUE;
}

BOOL TakeMonths(const char *Value, CLIARGS *Args, REASON &Reason) {
  return ParseMonths(Value, &Args->Months) ||
         SetReason(Reason, "--months takes a whole number from 0 to " MONTHS_SPIN_MAX_TEXT ", not ", Value);
}

// YYYY-MM, or YYYY-MM-DD for the odd first period of the cost summary.
BOOL TakeFirstPayment(const char *Value, CLIARGS *Args, REASON &Reason) {
  CDATE Day;
  Args->FirstPaymentDay = 0;
  Args->fFirstPayment = ParseFirstPayment(Value, &Args->FirstPayment);
  if (!Args->fFirstPayment && ParseDay(Value, &Day)) {
    Args->fFirstPayment = TRUE;
    Args->FirstPayment = CDATE{1, Day.month, Day.year};
    Args->FirstPaymentDay = Day.day;
  }
  if (Args->fFirstPayment)
    return TRUE;
  const char *Dash = std::strchr(Value, '-');
  if (Dash && std::strchr(Dash + 1, '-'))
    return SetReason(Reason, "--first-payment takes YYYY-MM-DD with a day of that month, not ", Value);
  return SetReason(Reason, "--first-payment takes YYYY-MM (year 0001-65535, month 01-12), not ", Value);
}

BOOL TakeFormat(const char *Value, CLIARGS *Args, REASON &Reason) {
  for (const FORMATNAME &Each : FORMATS) {
    if (std::strcmp(Value, Each.Name) == 0) {
      Args->Format = Each.Format;
      Args->fFormat = TRUE;
      return TRUE;
    }
  }
  return SetReason(Reason, "--format takes text, csv, json or svg, not ", Value);
}

BOOL TakeOutput(const char *Value, CLIARGS *Args, REASON &) {
  Args->pszOutput = Value;
  return TRUE;
}

BOOL TakeBatch(const char *Value, CLIARGS *Args, REASON &) {
  Args->pszBatch = Value;
  return TRUE;
}

BOOL TakeKeep(const char *Value, CLIARGS *Args, REASON &) {
  Args->pszKeep = Value;
  return TRUE;
}

BOOL TakeJobs(const char *Value, CLIARGS *Args, REASON &Reason) {
  double Jobs;
  if (!ParseDigits(Value, 1, 4, &Jobs) || Jobs < 1 || Jobs > 1024)
    return SetReason(Reason, "--jobs takes a whole number from 1 to 1024, not ", Value);
  Args->Jobs = (unsigned)Jobs;
  return TRUE;
}

BOOL TakeRounding(const char *Value, CLIARGS *Args, REASON &Reason) {
  if (std::strcmp(Value, "full") == 0)
    Args->Rounding = ROUNDING_FULL;
  else if (std::strcmp(Value, "cents") == 0)
    Args->Rounding = ROUNDING_CENTS;
  else
    return SetReason(Reason, "--rounding takes full or cents, not ", Value);
  Args->fRounding = TRUE;
  return TRUE;
}

BOOL TakeBy(const char *Value, CLIARGS *Args, REASON &Reason) {
  if (std::strcmp(Value, "month") == 0)
    Args->Period = PERIOD_MONTH;
  else if (std::strcmp(Value, "year") == 0)
    Args->Period = PERIOD_YEAR;
  else
    return SetReason(Reason, "--by takes month or year, not ", Value);
  return TRUE;
}

#define AMOUNT_RULE "an amount from 0 to 100000000000.00 with at most two decimals"

BOOL TakeExtra(const char *Value, CLIARGS *Args, REASON &Reason) {
  return ParseAmount(Value, &Args->Extra) || SetReason(Reason, "--extra takes " AMOUNT_RULE ", not ", Value);
}

// YYYY-MM=AMOUNT, any number of times up to EXTRA_ONCE_MAX.
BOOL TakeExtraOnce(const char *Value, CLIARGS *Args, REASON &Reason) {
  if (Args->ExtraOnceCount == EXTRA_ONCE_MAX)
    return SetReason(Reason, "--extra-once is taken at most " EXTRA_ONCE_MAX_TEXT " times, not again for ", Value);
  const char *Equals = std::strchr(Value, '=');
  char Month[CCH_ENTRYTEXT] = {};
  EXTRAONCE *Once = &Args->ExtraOnce[Args->ExtraOnceCount];
  if (Equals && (std::size_t)(Equals - Value) < sizeof Month)
    std::memcpy(Month, Value, (std::size_t)(Equals - Value));
  if (!Equals || !ParseFirstPayment(Month, &Once->Month))
    return SetReason(Reason, "--extra-once takes YYYY-MM=AMOUNT (year 0001-65535, month 01-12), not ", Value);
  if (!ParseAmount(Equals + 1, &Once->Amount))
    return SetReason(Reason, "--extra-once takes YYYY-MM=AMOUNT with " AMOUNT_RULE ", not ", Value);
  ++Args->ExtraOnceCount;
  return TRUE;
}

BOOL TakeRecast(const char *, CLIARGS *Args, REASON &) {
  Args->fRecast = TRUE;
  return TRUE;
}

BOOL TakeCosts(const char *, CLIARGS *Args, REASON &) {
  Args->fCosts = TRUE;
  return TRUE;
}

// Any number of times; the fees are summed.
BOOL TakeFee(const char *Value, CLIARGS *Args, REASON &Reason) {
  CENTS Fee;
  if (!ParseAmount(Value, &Fee))
    return SetReason(Reason, "--fee takes " AMOUNT_RULE ", not ", Value);
  if (Fee > CENTS_LIMIT - Args->Fees)
    return SetReason(Reason, "the fees add up to more than 100000000000.00 with --fee ", Value);
  Args->Fees += Fee;
  return TRUE;
}

BOOL TakePoints(const char *Value, CLIARGS *Args, REASON &Reason) {
  return ParsePoints(Value, &Args->Points) ||
         SetReason(Reason, "--points takes a percentage from 0 to 100 with at most three decimals, not ", Value);
}

BOOL TakeMonthlyFee(const char *Value, CLIARGS *Args, REASON &Reason) {
  if (Args->MonthlyFeeCount == (LONG)MONTHLY_FEES_MAX)
    return SetReason(Reason, "--monthly-fee is taken at most " MONTHLY_FEES_MAX_TEXT " times, not again for ", Value);
  if (!ParseMonthlyFee(Value, &Args->MonthlyFee[Args->MonthlyFeeCount]))
    return SetReason(Reason, "--monthly-fee takes AMOUNT[:MONTHS] with " AMOUNT_RULE " and 1 to 65535 months, not ",
                     Value);
  ++Args->MonthlyFeeCount;
  return TRUE;
}

BOOL TakeFunded(const char *Value, CLIARGS *Args, REASON &Reason) {
  Args->fFunded = ParseDay(Value, &Args->Funded);
  return Args->fFunded || SetReason(Reason, "--funded takes a day YYYY-MM-DD (year 0001-65535), not ", Value);
}

BOOL TakeDelimiter(const char *Value, CLIARGS *Args, REASON &Reason) {
  if (std::strcmp(Value, ",") == 0 || std::strcmp(Value, ";") == 0)
    Args->Delimiter = Value[0];
  else if (std::strcmp(Value, "tab") == 0 || std::strcmp(Value, "\t") == 0)
    Args->Delimiter = '\t';
  else
    return SetReason(Reason, "--delimiter takes , ; or tab, not ", Value);
  return TRUE;
}

BOOL TakeDecimalComma(const char *, CLIARGS *Args, REASON &) {
  Args->fDecimalComma = TRUE;
  return TRUE;
}

struct OPTION {
  const char *Name;
  BOOL fValue; // takes a value
  TAKE Take;
};

constexpr OPTION OPTIONS[] = {
    {"--solve",         TRUE,  TakeSolve       },
    {"--principal",     TRUE,  TakePrincipal   },
    {"--apr",           TRUE,  TakeAPR         },
    {"--months",        TRUE,  TakeMonths      },
    {"--payment",       TRUE,  TakePayment     },
    {"--first-payment", TRUE,  TakeFirstPayment},
    {"--format",        TRUE,  TakeFormat      },
    {"--output",        TRUE,  TakeOutput      },
    {"--batch",         TRUE,  TakeBatch       },
    {"--jobs",          TRUE,  TakeJobs        },
    {"--rounding",      TRUE,  TakeRounding    },
    {"--by",            TRUE,  TakeBy          },
    {"--extra",         TRUE,  TakeExtra       },
    {"--extra-once",    TRUE,  TakeExtraOnce   },
    {"--recast",        FALSE, TakeRecast      },
    {"--costs",         FALSE, TakeCosts       },
    {"--fee",           TRUE,  TakeFee         },
    {"--points",        TRUE,  TakePoints      },
    {"--monthly-fee",   TRUE,  TakeMonthlyFee  },
    {"--funded",        TRUE,  TakeFunded      },
    {"--keep",          TRUE,  TakeKeep        },
    {"--delimiter",     TRUE,  TakeDelimiter   },
    {"--decimal-comma", FALSE, TakeDecimalComma},
    {"--help",          FALSE, TakeHelp        },
    {"-h",              FALSE, TakeHelp        },
    {"--version",       FALSE, TakeVersion     },
};

// The option that Argument names, up to its "=" if it has one.
const OPTION *FindOption(const char *Argument, std::size_t NameLength) {
  for (const OPTION &Option : OPTIONS)
    if (std::strlen(Option.Name) == NameLength && std::strncmp(Argument, Option.Name, NameLength) == 0)
      return &Option;
  return nullptr;
}

// The cost summary's options: only with --costs, and a funding day only
// with a first payment's day after it.
BOOL CheckCosts(const CLIARGS *Args, REASON &Reason) {
  BOOL fCostOptions =
      Args->Fees > 0 || Args->Points > 0 || Args->MonthlyFeeCount > 0 || Args->fFunded || Args->FirstPaymentDay > 0;
  if (!Args->fCosts) {
    if (fCostOptions)
      return SetReason(Reason, "--fee, --points, --monthly-fee, --funded and a day of --first-payment need --costs",
                       "");
    return TRUE;
  }
  if (Args->Format == FORMAT_SVG || Args->Period != PERIOD_MONTH)
    return SetReason(Reason, "--costs writes text, csv or json by month, not svg or --by year", "");
  if (Args->pszBatch && Args->fFunded)
    return SetReason(Reason, "--funded is for a single loan, not --batch", "");
  if (Args->fFunded != (Args->FirstPaymentDay > 0))
    return SetReason(Reason, "--funded YYYY-MM-DD goes with --first-payment YYYY-MM-DD", "");
  FIRSTPERIOD Period;
  CDATE First = {Args->FirstPaymentDay, Args->FirstPayment.month, Args->FirstPayment.year};
  if (Args->fFunded && !CountFirstPeriod(Args->Funded, First, &Period))
    return SetReason(Reason, "--funded must fall before the day of --first-payment", "");
  return TRUE;
}

// Options that only mean something together. Extra payments live in the
// lender's schedule alone, so they choose it unless --rounding says full.
BOOL CheckCombination(CLIARGS *Args, REASON &Reason) {
  if (!CheckCosts(Args, Reason))
    return FALSE;
  BOOL fExtras = Args->Extra > 0 || Args->ExtraOnceCount > 0 || Args->fRecast;
  if (fExtras && Args->fRounding && Args->Rounding == ROUNDING_FULL)
    return SetReason(Reason,
                     "--extra, --extra-once and --recast pay into the lender's schedule, which --rounding full "
                     "turns off",
                     "");
  if (fExtras)
    Args->Rounding = ROUNDING_CENTS;
  if (Args->pszBatch && (Args->Period != PERIOD_MONTH || Args->ExtraOnceCount > 0 || Args->fRecast))
    return SetReason(Reason, "--by, --extra-once and --recast are for a single loan, not --batch", "");
  if (Args->fRecast && Args->ExtraOnceCount == 0)
    return SetReason(Reason, "--recast recomputes the payment after an --extra-once, and there is none", "");
  return TRUE;
}

// The three amounts' values. A single run reads them as the dialog reads
// its fields. With --decimal-comma, and in a batch, which never computes
// from an amount read in part, each is read whole as people write it; an
// omitted or empty one counts as 0, and one not read whole is refused.
BOOL ReadAmounts(CLIARGS *Args, REASON &Reason) {
  const struct {
    const char *Option;
    const char *Argument;
    const char *Field;
    double *Value;
  } Amounts[] = {
      {"--principal", Args->pszPrincipalArg, Args->szPrincipal, &Args->Principal},
      {"--apr",       Args->pszAPRArg,       Args->szAPR,       &Args->APR      },
      {"--payment",   Args->pszPaymentArg,   Args->szPayment,   &Args->Payment  },
  };
  BOOL fWhole = Args->fDecimalComma || Args->pszBatch;
  for (const auto &Amount : Amounts) {
    *Amount.Value = 0.0;
    if (!fWhole) {
      *Amount.Value = ParseDouble(Amount.Field, nullptr);
      continue;
    }
    if (!Amount.Argument || Amount.Argument[std::strspn(Amount.Argument, " \t")] == '\0' ||
        ReadAmountText(Amount.Argument, Args->fDecimalComma, Amount.Value, nullptr))
      continue;
    char Note[UNREAD_NOTE_MAX];
    NoteUnreadAmount(Amount.Argument, Args->fDecimalComma,
                     Args->fDecimalComma ? "a decimal point reads" : "--decimal-comma reads", Note);
    char Shown[2 * CCH_ENTRYTEXT];
    EscapeText(Amount.Argument, Shown, sizeof Shown);
    REASON What = {};
    std::strncat(What, Amount.Option, sizeof What - 1);
    std::strncat(What, " '", sizeof What - 1 - std::strlen(What));
    std::strncat(What, Shown, sizeof What - 1 - std::strlen(What));
    std::strncat(What, Args->fDecimalComma ? "' is not a number with --decimal-comma " : "' is not a number ",
                 sizeof What - 1 - std::strlen(What));
    return SetReason(Reason, What, Note);
  }
  return TRUE;
}

void SetDefaults(CLIARGS *Args) {
  *Args = CLIARGS{};
  Args->Radio = SOLVE_PAYMENT;
  Args->Months = MONTHS_SPIN_DEFAULT;
  Args->Format = FORMAT_TEXT;
  Args->pszOutput = "-";
}

} // namespace

void SetField(char (&Field)[CCH_ENTRYTEXT], const char *Text) {
  std::size_t Length = strnlen(Text, CCH_ENTRYTEXT - 1);
  std::memcpy(Field, Text, Length);
  Field[Length] = '\0';
}

const char *FormatName(FORMAT Format) {
  for (const FORMATNAME &Each : FORMATS)
    if (Each.Format == Format)
      return Each.Name;
  return "text";
}

BOOL IsLendersSchedule(const CLIARGS *Args) {
  return Args->Rounding == ROUNDING_CENTS;
}

namespace {

char Lower(char Letter) {
  return Letter >= 'A' && Letter <= 'Z' ? (char)(Letter - 'A' + 'a') : Letter;
}

} // namespace

BOOL IsNameInAnyCase(const char *Text, const char *Name) {
  for (; *Text && *Name; ++Text, ++Name)
    if (Lower(*Text) != Lower(*Name))
      return FALSE;
  return *Text == '\0' && *Name == '\0';
}

BOOL ParseSolve(const char *Text, SHORT *Radio) {
  for (SHORT Mode = SOLVE_PRINCIPAL; Mode <= SOLVE_PAYMENT; ++Mode) {
    if (IsNameInAnyCase(Text, SolveName(Mode))) {
      *Radio = Mode;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL ParseArgs(int Argc, char **Argv, CLIARGS *Args, char (&Reason)[CLI_REASON_MAX]) {
  SetDefaults(Args);
  Reason[0] = '\0';
  for (int I = 1; I < Argc; ++I) {
    const char *Argument = Argv[I];
    if (std::strcmp(Argument, "--") == 0) {
      if (I + 1 < Argc)
        return SetReason(Reason, "unknown argument: ", Argv[I + 1]);
      break;
    }
    // "--opt=VALUE" splits at its first "="; a short option never does.
    const char *Equals = std::strncmp(Argument, "--", 2) == 0 ? std::strchr(Argument, '=') : nullptr;
    std::size_t NameLength = Equals ? (std::size_t)(Equals - Argument) : std::strlen(Argument);
    const OPTION *Option = FindOption(Argument, NameLength);
    if (!Option)
      return SetReason(Reason, "unknown argument: ", Argument);
    const char *Value = nullptr;
    if (Option->fValue) {
      if (Equals)
        Value = Equals + 1;
      else if (I + 1 < Argc)
        Value = Argv[++I];
      else
        return SetReason(Reason, "missing value after ", Argument);
    } else if (Equals) {
      char What[CLI_REASON_MAX] = {};
      std::strncat(What, Option->Name, sizeof What - 1);
      std::strncat(What, " takes no value, not ", sizeof What - 1 - std::strlen(What));
      return SetReason(Reason, What, Equals + 1);
    }
    if (!Option->Take(Value, Args, Reason))
      return FALSE;
    if (Args->fHelp || Args->fVersion)
      return TRUE;
  }
  if (Args->pszKeep && !Args->pszBatch)
    return SetReason(Reason, "--keep is for a batch (--batch FILE)", "");
  if (Args->Delimiter && !Args->pszBatch)
    return SetReason(Reason, "--delimiter is for a batch (--batch FILE)", "");
  // A batch's lines may name their own modes.
  if (!Args->fSolve && !Args->pszBatch)
    return SetReason(Reason, "missing --solve MODE", "");
  return CheckCombination(Args, Reason) && ReadAmounts(Args, Reason);
}
