// One line of a batch: the header that names the columns, a loan read from
// its CSV fields and solved, and the result row written for it. Pure text
// and arithmetic: no file, no thread, no locale. May be included by cli/
// and its tests only.
#pragma once

#include <cstddef>

#include "Korvane.h"
#include "cli/args.h"
#include "loan/costs.h"
#include "loan/limits.h"
#include "loan/numtext.h"
#include "loan/solver.h"
#include "report/csv.h"

// Longest input line that is read; a longer one is a bad line.
inline constexpr std::size_t BATCH_LINE_MAX = 4096;
#define BATCH_LINE_MAX_TEXT "4096"
// Longest reason for a bad line or a bad header, or notes on a line's
// texts, terminator included.
inline constexpr std::size_t BATCH_REASON_MAX = 256;
// Longest echo of a line's solve text, terminator included.
inline constexpr std::size_t BATCH_SOLVE_MAX = 160;
static_assert(BATCH_LINE_MAX < 65535, "a field's place in a line fits 16 bits");

// Most input columns --keep may carry through, and the longest name of one
// (terminator included).
inline constexpr int KEEP_MAX = 16;
#define KEEP_MAX_TEXT "16"
inline constexpr std::size_t KEEP_NAME_MAX = 64;
#define KEEP_NAME_LONGEST_TEXT "63"
static_assert(IsDecimalText(BATCH_LINE_MAX_TEXT, (LONG)BATCH_LINE_MAX) && IsDecimalText(KEEP_MAX_TEXT, KEEP_MAX) &&
              IsDecimalText(KEEP_NAME_LONGEST_TEXT, (LONG)KEEP_NAME_MAX - 1));
// Longest result row without kept columns, terminator included: four
// summary figures of at most 315 characters, the months, a total of at
// most 31, a message of at most 255 and its line number (doubled quotes or
// JSON escapes included) and the names around them.
inline constexpr std::size_t BATCH_ROW_MAX = 4096;
// What the cost summary's twelve columns add at most: a figure of at most
// 315 characters and its name each.
inline constexpr std::size_t BATCH_COSTS_MAX = 12 * (FIXED_TEXT_MAX + 32);
// Longest result row with kept columns: the kept cells are at most a
// line's bytes, each growing to at most six in JSON, and their names.
inline constexpr std::size_t BATCH_RESULT_MAX =
    BATCH_ROW_MAX + BATCH_COSTS_MAX + 6 * BATCH_LINE_MAX + KEEP_MAX * 6 * KEEP_NAME_MAX;

// The columns a header may name, in the order the result row writes them.
typedef enum _BATCHCOLUMN {
  COLUMN_SOLVE,
  COLUMN_PRINCIPAL,
  COLUMN_APR,
  COLUMN_MONTHS,
  COLUMN_PAYMENT,
  COLUMN_FIRST_PAYMENT,
  COLUMN_EXTRA,
  COLUMN_FEES, // the cost summary's: the prepaid finance charges in all
  COLUMN_POINTS,
  COLUMN_MONTHLY_FEE, // AMOUNT[:MONTHS]
  COLUMN_COUNT,
} BATCHCOLUMN;

// The input columns that --keep names, in its order, as it spells them.
typedef struct _BATCHKEEP {
  int Count;
  char szName[KEEP_MAX][KEEP_NAME_MAX];
} BATCHKEEP;

// Most fields a header may name: the loan's columns and the kept ones.
inline constexpr int BATCH_FIELDS_MAX = COLUMN_COUNT + KEEP_MAX;

// Which column each field of a line fills (COLUMN_COUNT for a field that
// is only kept), and which field each kept column is.
typedef struct _BATCHHEADER {
  // How the lines are read: the comma or the semicolon dialect, or tabs;
  // --decimal-comma gives any of them the decimal comma.
  CSVDIALECT Dialect;
  int Fields;
  BATCHCOLUMN Column[BATCH_FIELDS_MAX];
  const BATCHKEEP *Keep;
  int KeptField[KEEP_MAX];
  // The result row's columns for these kept ones, without and with the
  // cost summary's (by fCosts): made once with the header, not for every
  // row.
  ROWCOLUMN ResultColumns[2][ROW_CELLS_MAX];
} BATCHHEADER;

// What a column that a header leaves out, or a solve, months or
// first_payment field left empty, stands for: the command line's options.
typedef struct _BATCHDEFAULTS {
  SHORT Radio;
  double Principal;
  double APR;
  double Payment;
  ULONG Months;
  CDATE FirstPayment;
  BOOL fCents; // the lender's schedule, in whole cents
  CENTS Extra; // paid beyond the payment every month
  // --costs and its charges, which the cost columns replace.
  BOOL fCosts;
  CENTS Fees;
  CENTS Points;
  LONG MonthlyFeeCount;
  MONTHLYFEE MonthlyFee[MONTHLY_FEES_MAX];
} BATCHDEFAULTS;

typedef enum _BATCHSTATUS {
  BATCH_OK,      // solved; Rows and Total describe its schedule
  BATCH_REFUSED, // the solver refused it; Loan holds what was read
  BATCH_INVALID, // the line could not be read; szReason says why
} BATCHSTATUS;

typedef struct _BATCHLOAN {
  BATCHSTATUS Status;
  const BATCHHEADER *Header;
  // The kept fields as they stand in the line (quotes included), which
  // must outlive the result row; Line is null when the line could not be
  // split into the header's fields, and the kept cells are then empty.
  const char *pLine;
  USHORT KeptStart[KEEP_MAX]; // a line is far shorter than 65535 bytes
  USHORT KeptEnd[KEEP_MAX];
  // The line's number in the input, the header being line 1; set by the
  // caller. The message of a bad line, or the notes of a solved one, begin
  // with it.
  unsigned long long Line;
  SHORT Radio;
  LOAN Loan;
  CDATE FirstPayment;
  LONG Rows;
  double Total; // filled by the caller from Rows, for BATCH_OK only
  CENTS Extra;
  // The lender's schedule, in whole cents: once TakeCentsSchedules has
  // run, Rows and CentsTotal are its own.
  BOOL fCents;
  CENTS CentsTotal;
  CENTSROW CentsLast; // the lender's last row
  // With --costs, the line's charges, and its summary once TakeCosts has
  // run.
  BOOL fCosts;
  CENTS Fees;
  CENTS Points;
  LONG MonthlyFeeCount;
  MONTHLYFEE MonthlyFee[MONTHLY_FEES_MAX];
  COSTS Costs;
  // The refusal's text or what was wrong with the line (empty when none).
  char szReason[BATCH_REASON_MAX];
  // The solve field as the line gave it, shown for a bad line.
  char szSolve[BATCH_SOLVE_MAX];
} BATCHLOAN;

// The longest result row (terminator included) with the kept columns Keep
// names, and the cost summary's with fCosts: BATCH_ROW_MAX for neither,
// else BATCH_RESULT_MAX. A batch without them so keeps its rows' room
// small.
std::size_t BatchResultMax(const BATCHKEEP *Keep, BOOL fCosts);

// Reads the column list of --keep: names separated by commas, blanks
// around a name ignored, at most KEEP_MAX, none twice (in any case) and
// none a column of the result. FALSE with the reason on anything else.
//   "id, name"   -> 2: "id", "name"
//   "id,status"  -> FALSE, "--keep names a column of the result: status"
BOOL ReadKeepList(const char *Text, BATCHKEEP *Keep, char (&Reason)[BATCH_REASON_MAX]);

// Whether a batch writes Format: CSV or JSON Lines.
//   FORMAT_JSON -> TRUE     FORMAT_SVG -> FALSE
BOOL IsBatchFormat(FORMAT Format);

// The dialect the result rows of a batch read in Read are written in: the
// same, but with semicolons where commas would have to quote every figure
// with a decimal comma.
//   {',', FALSE} -> {',', FALSE}     {',', TRUE} -> {';', TRUE}     {'\t', TRUE} -> {'\t', TRUE}
CSVDIALECT BatchResultDialect(const CSVDIALECT *Read);

// The result rows' header line for Format (none for JSON Lines) in the
// BatchResultDialect of Read, the kept columns first, the cost summary's
// after the loan's with fCosts; returns its length. Out holds
// BATCH_RESULT_MAX bytes.
std::size_t FormatBatchResultHeader(const BATCHKEEP *Keep, BOOL fCosts, const CSVDIALECT *Read, FORMAT Format,
                                    char *Out);

// Whether Header names a column of the cost summary's charges: fees,
// points or monthly_fee, which only a batch with --costs reads.
BOOL NamesCostColumns(const BATCHHEADER *Header);

// Reads a header line of Length bytes (no line end) naming some of solve,
// principal, apr, months, payment, first_payment and extra, each at most
// once, in any order and case, blanks around a name ignored, and every
// column that Keep names, each once. The fields are separated by
// Separator, or when it is 0 by the first of ',', ';' and tab (';' first
// with fDecimalComma) that reads the header, or else names a known column
// in it. The amounts have a
// decimal comma with fDecimalComma or the separator ';'. Header also gets
// the result row's columns for Keep. FALSE with the reason on anything
// else.
//   "principal,apr"     -> 2 fields: COLUMN_PRINCIPAL, COLUMN_APR; the comma dialect
//   "principal;apr"     -> the same fields; the semicolon dialect
//   "principal,rate"    -> FALSE, "unknown column: rate"
//   "loan;rate"         -> FALSE, "unknown column: loan;rate (split at commas, semicolons or tabs)"
//   "id,principal" with id kept -> 2 fields: COLUMN_COUNT, COLUMN_PRINCIPAL; id is field 0
BOOL ReadBatchHeader(const char *Line, std::size_t Length, const BATCHKEEP *Keep, char Separator, BOOL fDecimalComma,
                     BATCHHEADER *Header, char (&Reason)[BATCH_REASON_MAX]);

// Reads one loan line of Length bytes (no line end) with Header's fields
// and dialect, RFC 4180 quoting allowed, and solves it as a single run with
// those arguments would, its amounts read whole as people write them
// (loan/amounttext.h). Rows is set for BATCH_OK; Total and Line are left
// to the caller, and so is the lender's schedule (Defaults->fCents, and
// fCents set): TakeCentsSchedules. An amount not read whole makes the line
// BATCH_INVALID, after any other fault of the line.
//   "payment,100000,6" (solve,principal,apr) -> BATCH_OK, payment 599.5505..., 360 rows
//   "payment,\"$250,000\",6"                 -> BATCH_OK, payment 1498.876...
//   "payment,100000,\"3,85\""                -> BATCH_INVALID, "apr '3,85' is not a number in the
//                         comma dialect (the semicolon dialect or --decimal-comma reads 3.85)"
//   "months,1200,12,12" (solve,principal,apr,payment) -> BATCH_REFUSED
//   "payment,100000"   with three columns    -> BATCH_INVALID, "2 fields where the header names 3"
void ReadBatchLoan(const char *Line, std::size_t Length, const BATCHHEADER *Header, const BATCHDEFAULTS *Defaults,
                   const MORT *Mort, BATCHLOAN *Loan);

// ReadBatchLoan in its two steps, for a caller that reads many lines
// before it solves them, so that their solves run side by side: the line
// read, TRUE when it is to be solved (else BATCH_INVALID with the reason);
// then, for such a line, the solve. The two make the same Loan as
// ReadBatchLoan.
BOOL ReadBatchLine(const char *Line, std::size_t Length, const BATCHHEADER *Header, const BATCHDEFAULTS *Defaults,
                   BATCHLOAN *Loan);
void SolveBatchLine(const BATCHDEFAULTS *Defaults, const MORT *Mort, BATCHLOAN *Loan);

// The lender's schedules of the solved loans among Count that have fCents,
// side by side: each gets its Rows and CentsTotal, or is refused with the
// reason when its figures cannot be kept in cents.
//   100000, 6 %, 360 months, 599.55 -> 360 rows, total interest 115838.19
void TakeCentsSchedules(BATCHLOAN *Loans, std::size_t Count);

// The cost summaries of the solved loans among Count that have fCosts,
// after their schedules (TakeCentsSchedules and the totals): each gets its
// Costs, or is refused with the reason when a figure is beyond the
// summary's amounts.
void TakeCosts(BATCHLOAN *Loans, std::size_t Count);

// The result row of Loan in Format (one that IsBatchFormat), with its
// line end: the kept columns, unchanged (in CSV each copied cell, and the
// solve text echoed for a line that could not be read, is quoted and
// guarded as PutCsvCopiedField says, so that no spreadsheet runs it as a
// formula; in JSON a byte that is not UTF-8 becomes U+FFFD), solve,
// principal, apr, months and payment as the report's summary writes them,
// first_payment, last_payment_month, total_interest, with fCosts the cost
// summary's other members (payments, last_payment, total_paid,
// interest_saved, payments_saved, prepaid_finance_charges,
// amount_financed, finance_charge, total_of_payments, apr_regz, aprc_eu,
// total_interest_percentage), then status and message ("line N: " before a
// bad line's reason or a solved line's notes). Writes at most
// BatchResultMax(Loan->Header->Keep, Loan->fCosts) bytes (terminated);
// returns the length.
//   "payment,100000.00,6.000,360,599.55,2025-02,2055-01,115838.19,ok,\r\n"
std::size_t FormatBatchResult(const BATCHLOAN *Loan, FORMAT Format, char *Out);
