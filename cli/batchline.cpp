// Batch lines. Each physical line is one record, so a stray quote spoils
// only its own line; a field keeps its first FIELD_KEPT bytes, which is
// more than any good value has.
#include "cli/batchline.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "cli/costs.h"
#include "cli/partread.h"
#include "loan/amounttext.h"
#include "loan/calendar.h"
#include "loan/cents.h"
#include "loan/numtext.h"
#include "loan/schedule.h"
#include "loan/totals.h"
#include "report/costrow.h"
#include "report/csv.h"
#include "report/json.h"
#include "report/report.h"
#include "report/rows.h"
#include "report/sink.h"

namespace {

typedef char REASON[BATCH_REASON_MAX];

constexpr std::size_t FIELD_KEPT = 63;

struct FIELD {
  char Text[FIELD_KEPT + 1];
  std::size_t Length;     // the whole field's length, kept or not
  BOOL fCut;              // bytes other than blanks and tabs past the kept ones
  std::size_t Start, End; // where it stands in the line, quotes included
};

static_assert(KEEP_NAME_MAX == FIELD_KEPT + 1, "a kept name is compared with a header field's kept text");

constexpr const char *COLUMN_NAMES[COLUMN_COUNT] = {"solve",         "principal", "apr",  "months", "payment",
                                                    "first_payment", "extra",     "fees", "points", "monthly_fee"};

// Sets a message (a reason, or the echoed solve text) of N bytes.
template <std::size_t N> BOOL Fail(char (&Reason)[N], const char *Text) {
  std::size_t Length = strnlen(Text, N - 1);
  std::memcpy(Reason, Text, Length);
  Reason[Length] = '\0';
  return FALSE;
}

// Appends Text for a message: printable ASCII as it is, every other byte
// as \xHH, cut where the reason ends (never inside an escape).
template <std::size_t N> void AppendEcho(char (&Reason)[N], const char *Text) {
  static const char Hex[] = "0123456789abcdef";
  std::size_t Length = strnlen(Reason, N - 1);
  for (const unsigned char *At = (const unsigned char *)Text; *At; ++At) {
    BOOL fPlain = *At >= 0x20 && *At < 0x7f && *At != '\\';
    std::size_t Need = fPlain ? 1 : 4;
    if (Length + Need >= N)
      break;
    if (fPlain) {
      Reason[Length++] = (char)*At;
    } else {
      Reason[Length++] = '\\';
      Reason[Length++] = 'x';
      Reason[Length++] = Hex[*At >> 4];
      Reason[Length++] = Hex[*At & 15];
    }
  }
  Reason[Length] = '\0';
}

BOOL FailWith(REASON &Reason, const char *What, const char *Text) {
  Fail(Reason, What);
  AppendEcho(Reason, Text);
  return FALSE;
}

void Keep(FIELD *Field, char Byte) {
  if (Field->Length < FIELD_KEPT)
    Field->Text[Field->Length] = Byte;
  else if (Byte != ' ' && Byte != '\t')
    Field->fCut = TRUE;
  ++Field->Length;
}

void EndField(FIELD *Field) {
  Field->Text[Field->Length < FIELD_KEPT ? Field->Length : FIELD_KEPT] = '\0';
}

// A line past the longest is judged by its length alone, whatever it holds.
BOOL FitsLine(std::size_t Length, REASON &Reason) {
  return Length <= BATCH_LINE_MAX ? TRUE : Fail(Reason, "the line is longer than " BATCH_LINE_MAX_TEXT " bytes");
}

// Where the first of the eight bytes at At that equals Byte stands, 8 when
// none does. Word ^ Byte in each byte is zero exactly where they match, and
// ~(((X & LOW) + LOW) | X | LOW), with 0x7f in each byte of LOW, sets the
// top bit of exactly the zero bytes of X: no byte's sum carries into the
// next, and a byte's top bit stays clear when it had one or its low seven
// bits were not all zero. The first byte in memory is the word's lowest on
// a little-endian CPU, its highest on a big-endian one.
std::size_t FirstOfEight(const char *At, char Byte) {
  static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);
  constexpr std::uint64_t ONES = 0x0101010101010101u, LOW = 0x7f * ONES;
  std::uint64_t Word;
  std::memcpy(&Word, At, sizeof Word);
  std::uint64_t X = Word ^ (ONES * (unsigned char)Byte);
  std::uint64_t Found = ~(((X & LOW) + LOW) | X | LOW);
  if (Found == 0)
    return 8;
  return (std::size_t)(std::endian::native == std::endian::little ? std::countr_zero(Found) : std::countl_zero(Found)) /
         8;
}

// Reads an unquoted field at At up to Separator or the line's end into
// Field, as Keep would byte by byte: eight bytes at a time while they are
// the line's and the field keeps them all (the bytes copied past the
// separator lie beyond the field's text, which EndField ends), then byte
// by byte. Returns where the field ends.
std::size_t TakeUnquoted(const char *Line, std::size_t Length, std::size_t At, char Separator, FIELD *Field) {
  const std::size_t Start = At;
  std::size_t Found = 8;
  while (Found == 8 && Length - At >= 8 && At - Start + 8 <= FIELD_KEPT) {
    Found = FirstOfEight(Line + At, Separator);
    std::memcpy(Field->Text + (At - Start), Line + At, 8);
    At += Found;
  }
  if (Found == 8) {
    std::size_t Stop = Length - Start > FIELD_KEPT ? Start + FIELD_KEPT : Length;
    for (char *Out = Field->Text + (At - Start); At < Stop && Line[At] != Separator; ++At)
      *Out++ = Line[At];
  }
  Field->Length = At - Start;
  for (; At < Length && Line[At] != Separator; ++At)
    Keep(Field, Line[At]);
  return At;
}

// Splits a line at Separator into at most BATCH_FIELDS_MAX fields (Count
// says how many there were in all). FALSE with the reason for a line that
// is not CSV.
BOOL SplitFields(const char *Line, std::size_t Length, char Separator, FIELD (&Fields)[BATCH_FIELDS_MAX], int *Count,
                 REASON &Reason) {
  FIELD Spare;
  int Taken = 0;
  std::size_t At = 0;
  for (;;) {
    FIELD *Field = Taken < BATCH_FIELDS_MAX ? &Fields[Taken] : &Spare;
    Field->Length = 0;
    Field->fCut = FALSE;
    Field->Start = At;
    *Count = ++Taken;
    if (At < Length && Line[At] == '"') {
      for (++At;; ++At) {
        if (At == Length)
          return Fail(Reason, "a quoted field is not closed");
        if (Line[At] == '"') {
          if (At + 1 < Length && Line[At + 1] == '"')
            ++At;
          else
            break;
        }
        Keep(Field, Line[At]);
      }
      ++At;
      if (At < Length && Line[At] != Separator)
        return Fail(Reason, "text after a quoted field's closing quote");
    } else {
      At = TakeUnquoted(Line, Length, At, Separator, Field);
    }
    EndField(Field);
    Field->End = At;
    if (At == Length)
      return TRUE;
    ++At; // the separator
  }
}

BOOL IsControl(unsigned char Byte) {
  return (Byte < 0x20 && Byte != '\t') || Byte == 0x7f;
}

// Whether some byte of Word is below 0x20 or is 0x7f. Subtracting Below
// from each byte, (Word - Below) & ~Word & High is not zero exactly when
// some byte is under 0x20: bytes of 0x20 and more borrow nothing and keep
// no top bit that ~Word leaves, while the lowest byte under 0x20 borrows
// and ends with its top bit set, a bit ~Word keeps. Word ^ DEL has a zero
// byte, one under 0x20, where Word had 0x7f. Tabs are among what is found,
// and the caller looks at the bytes then.
BOOL MayHoldControl(std::uint64_t Word) {
  constexpr std::uint64_t ONES = 0x0101010101010101u, HIGH = 0x8080808080808080u;
  constexpr std::uint64_t BELOW = 0x20 * ONES, DEL = 0x7f * ONES;
  std::uint64_t Del = Word ^ DEL;
  return (((Word - BELOW) & ~Word) | ((Del - BELOW) & ~Del)) & HIGH ? TRUE : FALSE;
}

// Whether the line holds a control character other than the tab: eight
// bytes at a time, each byte of a group that may hold one looked at.
BOOL HasControl(const char *Line, std::size_t Length) {
  std::size_t I = 0;
  for (; I + 8 <= Length; I += 8) {
    std::uint64_t Word;
    std::memcpy(&Word, Line + I, sizeof Word);
    if (!MayHoldControl(Word))
      continue;
    for (std::size_t J = I; J < I + 8; ++J)
      if (IsControl((unsigned char)Line[J]))
        return TRUE;
  }
  for (; I < Length; ++I)
    if (IsControl((unsigned char)Line[I]))
      return TRUE;
  return FALSE;
}

// The field without the blanks and tabs around it, *Length bytes. A field
// holds no NUL (a line or header with a control character is refused
// before it is split, and --keep's names end at theirs), so its text is
// its kept bytes.
const char *TrimTo(FIELD *Field, std::size_t *Length) {
  char *Start = Field->Text;
  while (*Start == ' ' || *Start == '\t')
    ++Start;
  std::size_t Size = (Field->Length < FIELD_KEPT ? Field->Length : FIELD_KEPT) - (std::size_t)(Start - Field->Text);
  while (Size > 0 && (Start[Size - 1] == ' ' || Start[Size - 1] == '\t'))
    Start[--Size] = '\0';
  *Length = Size;
  return Start;
}

const char *Trim(FIELD *Field) {
  std::size_t Length;
  return TrimTo(Field, &Length);
}

// How a message names where an amount was read, and who reads the other
// decimal sign.
void DialectWords(const CSVDIALECT *Dialect, const char **Where, const char **Other) {
  if (Dialect->Separator == ';') {
    *Where = "in the semicolon dialect";
    *Other = "the comma dialect reads";
  } else if (Dialect->fDecimalComma) {
    *Where = "with --decimal-comma";
    *Other = "a decimal point reads";
  } else if (Dialect->Separator == ',') {
    *Where = "in the comma dialect";
    *Other = "the semicolon dialect or --decimal-comma reads";
  } else {
    *Where = "in the tab-separated dialect";
    *Other = "--decimal-comma reads";
  }
}

// An amount column's value: the field read whole as people write amounts
// in the dialect, 0 when it is empty. FALSE with the reason naming the
// text, what of it is read and who would read it whole.
BOOL TakeAmount(FIELD *Field, BATCHCOLUMN Column, const CSVDIALECT *Dialect, double *Value, REASON &Reason) {
  BOOL fLong = Field->fCut;
  std::size_t Length;
  const char *Text = TrimTo(Field, &Length);
  *Value = 0.0;
  if (!fLong && (Length == 0 || ReadAmountTextOf(Text, Length, Dialect->fDecimalComma, Value, nullptr)))
    return TRUE;
  const char *Where, *Other;
  DialectWords(Dialect, &Where, &Other);
  char Note[UNREAD_NOTE_MAX] = "(longer than 31 characters)";
  if (!fLong)
    NoteUnreadAmount(Text, Dialect->fDecimalComma, Other, Note);
  FailWith(Reason, COLUMN_NAMES[Column], " '");
  AppendEcho(Reason, Text);
  AppendEcho(Reason, "' is not a number ");
  AppendEcho(Reason, Where);
  AppendEcho(Reason, " ");
  AppendEcho(Reason, Note);
  return FALSE;
}

// A charge's text (an extra, fees, points, a monthly fee) in the dialect
// as the options' readers take it: the amount before any ':' in its plain
// form, the rest as it is; the text itself where that is no amount, for
// the reader to refuse.
//   "1.500,00" with a decimal comma -> "1500.00"     "82,35:80" -> "82.35:80"
typedef char CHARGETEXT[2 * (FIELD_KEPT + 1)];
const char *PlainCharge(const char *Text, const CSVDIALECT *Dialect, CHARGETEXT &Out) {
  const char *Colon = std::strchr(Text, ':');
  std::size_t Length = Colon ? (std::size_t)(Colon - Text) : std::strlen(Text);
  char Amount[FIELD_KEPT + 1];
  std::memcpy(Amount, Text, Length);
  Amount[Length] = '\0';
  double Value;
  char Plain[AMOUNT_PLAIN_MAX];
  if (!ReadAmountText(Amount, Dialect->fDecimalComma, &Value, &Plain))
    return Text;
  SINK Sink = {Out, sizeof Out, 0};
  SinkText(&Sink, Plain);
  SinkText(&Sink, Colon ? Colon : "");
  SinkEnd(&Sink);
  return Out;
}

// The columns' values of one line, over the defaults in Loan and Months
// where it gives none; the amounts go straight into Loan->Loan. FALSE with
// the reason for a value the single run would refuse too, or for an amount
// not read whole; the amounts are read last, as a single run reads its
// options first.
BOOL TakeFields(FIELD (&Fields)[BATCH_FIELDS_MAX], const BATCHHEADER *Header, BATCHLOAN *Loan, ULONG *Months) {
  FIELD *AmountField[3] = {};
  CHARGETEXT Charge;
  for (int I = 0; I < Header->Fields; ++I) {
    FIELD *Field = &Fields[I];
    BOOL fLong = Field->Length > FIELD_KEPT;
    switch (Header->Column[I]) {
    case COLUMN_SOLVE: {
      const char *Text = Trim(Field);
      Fail(Loan->szSolve, "");
      AppendEcho(Loan->szSolve, Text);
      if (*Text && (fLong || !ParseSolve(Text, &Loan->Radio))) {
        FailWith(Loan->szReason, "unknown mode '", Text);
        AppendEcho(Loan->szReason, "' (principal, apr, months or payment)");
        return FALSE;
      }
      break;
    }
    case COLUMN_PRINCIPAL:
      AmountField[0] = Field;
      break;
    case COLUMN_APR:
      AmountField[1] = Field;
      break;
    case COLUMN_PAYMENT:
      AmountField[2] = Field;
      break;
    case COLUMN_MONTHS: {
      const char *Text = Trim(Field);
      if (*Text && (fLong || !ParseMonths(Text, Months)))
        return FailWith(Loan->szReason, "months takes a whole number from 0 to " MONTHS_SPIN_MAX_TEXT ", not ", Text);
      break;
    }
    case COLUMN_FIRST_PAYMENT: {
      const char *Text = Trim(Field);
      if (*Text && (fLong || !ParseFirstPayment(Text, &Loan->FirstPayment)))
        return FailWith(Loan->szReason, "first_payment takes YYYY-MM (year 0001-65535, month 01-12), not ", Text);
      break;
    }
    case COLUMN_EXTRA: {
      const char *Text = Trim(Field);
      if (*Text && (fLong || !ParseAmount(PlainCharge(Text, &Header->Dialect, Charge), &Loan->Extra)))
        return FailWith(Loan->szReason,
                        "extra takes an amount from 0 to 100000000000.00 with at most two decimals, not ", Text);
      break;
    }
    case COLUMN_FEES: {
      const char *Text = Trim(Field);
      if (*Text && (fLong || !ParseAmount(PlainCharge(Text, &Header->Dialect, Charge), &Loan->Fees)))
        return FailWith(Loan->szReason,
                        "fees takes an amount from 0 to 100000000000.00 with at most two decimals, not ", Text);
      break;
    }
    case COLUMN_POINTS: {
      const char *Text = Trim(Field);
      if (*Text && (fLong || !ParsePoints(PlainCharge(Text, &Header->Dialect, Charge), &Loan->Points)))
        return FailWith(Loan->szReason, "points takes a percentage from 0 to 100 with at most three decimals, not ",
                        Text);
      break;
    }
    case COLUMN_MONTHLY_FEE: {
      const char *Text = Trim(Field);
      if (!*Text)
        break;
      if (fLong || !ParseMonthlyFee(PlainCharge(Text, &Header->Dialect, Charge), &Loan->MonthlyFee[0]))
        return FailWith(Loan->szReason,
                        "monthly_fee takes AMOUNT[:MONTHS] with an amount from 0 to 100000000000.00 with at most two "
                        "decimals and 1 to 65535 months, not ",
                        Text);
      Loan->MonthlyFeeCount = 1;
      break;
    }
    case COLUMN_COUNT:
      break;
    }
  }
  static const BATCHCOLUMN AMOUNT_COLUMNS[3] = {COLUMN_PRINCIPAL, COLUMN_APR, COLUMN_PAYMENT};
  double *const Amounts[3] = {&Loan->Loan.Principal, &Loan->Loan.APR, &Loan->Loan.Payment};
  for (int I = 0; I < 3; ++I)
    if (AmountField[I] && !TakeAmount(AmountField[I], AMOUNT_COLUMNS[I], &Header->Dialect, Amounts[I], Loan->szReason))
      return FALSE;
  return TRUE;
}

// Loans whose lender's schedules run side by side at a time.
constexpr std::size_t CENTS_GROUP = 256;

// A loan whose figures the lender's schedule cannot keep in cents.
void RefuseCents(BATCHLOAN *Loan, CENTSRESULT Result) {
  Loan->Status = BATCH_REFUSED;
  Loan->Rows = 0;
  Loan->fCents = FALSE;
  Fail(Loan->szReason, "schedule in cents: ");
  AppendEcho(Loan->szReason, CentsResultText(Result));
}

// The result's columns after the kept ones, in their order.
enum {
  RESULT_SOLVE,
  RESULT_PRINCIPAL,
  RESULT_FIRST_PAYMENT = RESULT_PRINCIPAL + 4,
  RESULT_LAST_PAYMENT_MONTH,
  RESULT_TOTAL_INTEREST,
  RESULT_STATUS,
  RESULT_MESSAGE,
  RESULT_COUNT
};

// The mode's name, the months (YYYY-MM) and the status are words and
// digits that no dialect quotes; the message may hold anything.
constexpr ROWCOLUMN RESULT_COLUMNS[RESULT_COUNT] = {
    {"solve",              CELL_PLAIN,  ROLE_NONE,  0},
    {"principal",          CELL_FIGURE, ROLE_NONE,  0},
    {"apr",                CELL_FIGURE, ROLE_NONE,  0},
    {"months",             CELL_FIGURE, ROLE_NONE,  0},
    {"payment",            CELL_FIGURE, ROLE_NONE,  0},
    {"first_payment",      CELL_PLAIN,  ROLE_NONE,  0},
    {"last_payment_month", CELL_PLAIN,  ROLE_NONE,  0},
    {"total_interest",     CELL_FIGURE, ROLE_TOTAL, 0},
    {"status",             CELL_PLAIN,  ROLE_NONE,  0},
    {"message",            CELL_TEXT,   ROLE_NONE,  0},
};
// The cost summary's members that a result row adds after the loan's
// columns, which hold the others already.
constexpr COSTCOLUMN BATCH_COSTS[] = {
    COST_PAYMENTS,        COST_LAST_PAYMENT,   COST_TOTAL_PAID,
    COST_INTEREST_SAVED,  COST_PAYMENTS_SAVED, COST_PREPAID_FINANCE_CHARGES,
    COST_AMOUNT_FINANCED, COST_FINANCE_CHARGE, COST_TOTAL_OF_PAYMENTS,
    COST_APR_REGZ,        COST_APRC_EU,        COST_TOTAL_INTEREST_PERCENTAGE,
};
constexpr int BATCH_COST_COUNT = (int)(sizeof BATCH_COSTS / sizeof *BATCH_COSTS);
static_assert(BATCH_COSTS_MAX >= BATCH_COST_COUNT * (COST_TEXT_MAX + 32), "a cost cell and its name fit");

static_assert(KEEP_MAX + RESULT_COUNT + BATCH_COST_COUNT <= ROW_CELLS_MAX, "every result column has a cell");

// The result row's columns into Columns: the kept ones, copied cells
// named as --keep spells them, then the result's own, with fCosts the cost
// summary's before the status. Returns their count.
int ResultColumns(const BATCHKEEP *Keep, BOOL fCosts, ROWCOLUMN *Columns) {
  int Count = 0;
  for (int K = 0; K < Keep->Count; ++K)
    Columns[Count++] = ROWCOLUMN{Keep->szName[K], CELL_COPIED, ROLE_NONE, 0};
  for (int I = 0; I < RESULT_STATUS; ++I)
    Columns[Count++] = RESULT_COLUMNS[I];
  for (int C = 0; fCosts && C < BATCH_COST_COUNT; ++C)
    Columns[Count++] = COST_SUMMARY.Columns[BATCH_COSTS[C]];
  Columns[Count++] = RESULT_COLUMNS[RESULT_STATUS];
  Columns[Count++] = RESULT_COLUMNS[RESULT_MESSAGE];
  return Count;
}

// A field's text from where it stands in the line: its quotes taken off
// and its doubled quotes made single. Returns the end of the text's
// terminator in Out.
char *Unquote(const char *Line, std::size_t Start, std::size_t End, char *Out) {
  if (Start < End && Line[Start] == '"') {
    for (std::size_t At = Start + 1; At + 1 < End; ++At) {
      *Out++ = Line[At];
      if (Line[At] == '"')
        ++At;
    }
  } else {
    for (std::size_t At = Start; At < End; ++At)
      *Out++ = Line[At];
  }
  *Out++ = '\0';
  return Out;
}

// The texts of one result row, which the row's cells point into. The kept
// cells together are never longer than their line.
struct RESULTTEXTS {
  char Kept[BATCH_LINE_MAX + KEEP_MAX];
  REPORTSUMMARY Summary;
  char FirstPayment[MONTH_TEXT_MAX];
  char LastPayment[MONTH_TEXT_MAX];
  char Total[CCH_MONEY];
  char Message[sizeof "line : " + FIXED_TEXT_MAX + BATCH_REASON_MAX];
  COSTTEXTS Costs;
};

// The kept cells, absent when the line could not be split into the
// header's fields.
void TakeKept(const BATCHLOAN *Loan, RESULTTEXTS *Texts, ROW *Row) {
  char *Free = Texts->Kept;
  for (int K = 0; K < Loan->Header->Keep->Count; ++K) {
    Row->Cell[K] = nullptr;
    if (Loan->pLine) {
      Row->Cell[K] = Free;
      Free = Unquote(Loan->pLine, Loan->KeptStart[K], Loan->KeptEnd[K], Free);
    }
  }
}

void Absent(const char **Cells, int Count) {
  for (int I = 0; I < Count; ++I)
    Cells[I] = nullptr;
}

void TakeFigures(const BATCHLOAN *Loan, RESULTTEXTS *Texts, const char **Cells) {
  MORT Numbers;
  Numbers.Principal = Loan->Loan.Principal;
  Numbers.APR = Loan->Loan.APR;
  Numbers.Months = Loan->Loan.Months;
  Numbers.Payment = Loan->Loan.Payment;
  FormatReportSummary(&Numbers, &Texts->Summary);
  Cells[0] = Texts->Summary.szPrincipal;
  Cells[1] = Texts->Summary.szAPR;
  Cells[2] = Texts->Summary.szMonths;
  Cells[3] = Texts->Summary.szPayment;
  FormatMonth(Loan->FirstPayment, Texts->FirstPayment);
  Cells[4] = Texts->FirstPayment;
}

void TakeTotals(const BATCHLOAN *Loan, RESULTTEXTS *Texts, const char **Cells) {
  Cells[0] = nullptr;
  if (Loan->Rows > 0) {
    FormatMonth(LastPaymentMonth(Loan->FirstPayment, Loan->Rows), Texts->LastPayment);
    Cells[0] = Texts->LastPayment;
  }
  if (Loan->fCents)
    FormatCents(Loan->CentsTotal, Texts->Total);
  else
    FormatFixedField(Loan->Total, 2, Texts->Total, CCH_MONEY);
  Cells[1] = Texts->Total;
}

// The cost summary's cells that the row adds.
void TakeCostCells(const BATCHLOAN *Loan, RESULTTEXTS *Texts, const char **Cells) {
  const char *All[COST_COLUMNS];
  FormatCostRow(&Loan->Costs, LastPaymentMonth(Loan->FirstPayment, Loan->Rows), &Texts->Costs, All);
  for (int C = 0; C < BATCH_COST_COUNT; ++C)
    Cells[C] = All[BATCH_COSTS[C]];
}

// The message: the reason or notes, after the line's number for a bad line
// or a solved one.
const char *TakeMessage(const BATCHLOAN *Loan, RESULTTEXTS *Texts) {
  if (Loan->Status == BATCH_REFUSED || Loan->szReason[0] == '\0')
    return Loan->szReason;
  char Number[FIXED_TEXT_MAX];
  FormatFixed((double)Loan->Line, 0, Number);
  SINK Text = {Texts->Message, sizeof Texts->Message, 0};
  SinkText(&Text, "line ");
  SinkText(&Text, Number);
  SinkText(&Text, ": ");
  SinkText(&Text, Loan->szReason);
  SinkEnd(&Text);
  return Texts->Message;
}

// BatchResultDialect, which the rows take inline: an exported function may
// be replaced at load time, so the compiler calls it instead.
CSVDIALECT ResultDialect(const CSVDIALECT *Read) {
  return CSVDIALECT{Read->Separator == ',' && Read->fDecimalComma ? ';' : Read->Separator, Read->fDecimalComma};
}

// The formats a batch writes, each its header line (none for JSON Lines)
// and its row lines.
struct BATCHWRITER {
  FORMAT Format;
  BOOL fHeader;
  std::size_t (*Line)(const ROWTABLE *Table, const ROW *Row, const CSVDIALECT *Dialect, char *Out,
                      std::size_t Capacity);
};

// JSON keeps its numbers' point in any dialect.
std::size_t JsonLine(const ROWTABLE *Table, const ROW *Row, const CSVDIALECT *, char *Out, std::size_t Capacity) {
  return FormatJsonObject(Table, Row, "", "\n", Out, Capacity);
}

constexpr BATCHWRITER BATCH_WRITERS[] = {
    {FORMAT_CSV,  TRUE,  FormatCsvLine},
    {FORMAT_JSON, FALSE, JsonLine     },
};

const BATCHWRITER *WriterOf(FORMAT Format) {
  for (const BATCHWRITER &Each : BATCH_WRITERS)
    if (Each.Format == Format)
      return &Each;
  return nullptr;
}

// Reads a header split at Separator. fKnown says whether any of its
// fields names a column of the loan's or a kept one.
BOOL ReadHeaderAt(const char *Line, std::size_t Length, const BATCHKEEP *Keep, char Separator, BATCHHEADER *Header,
                  REASON &Reason, BOOL *fKnown) {
  FIELD Fields[BATCH_FIELDS_MAX];
  int Count;
  *fKnown = FALSE;
  if (!SplitFields(Line, Length, Separator, Fields, &Count, Reason))
    return FALSE;
  int Column[BATCH_FIELDS_MAX], Kept[BATCH_FIELDS_MAX];
  for (int I = 0; I < Count && I < BATCH_FIELDS_MAX; ++I) {
    BOOL fLong = Fields[I].Length > FIELD_KEPT;
    const char *Name = Trim(&Fields[I]);
    Column[I] = 0;
    while (Column[I] < COLUMN_COUNT && (fLong || !IsNameInAnyCase(Name, COLUMN_NAMES[Column[I]])))
      ++Column[I];
    Kept[I] = 0;
    while (Kept[I] < Keep->Count && (fLong || !IsNameInAnyCase(Name, Keep->szName[Kept[I]])))
      ++Kept[I];
    *fKnown = *fKnown || Column[I] < COLUMN_COUNT || Kept[I] < Keep->Count;
  }
  if (Count > COLUMN_COUNT + Keep->Count)
    return Fail(Reason, Keep->Count == 0
                            ? "the header names more than the ten columns solve, principal, apr, months, payment, "
                              "first_payment, extra, fees, points, monthly_fee"
                            : "the header names more than the ten columns solve, principal, apr, months, payment, "
                              "first_payment, extra, fees, points, monthly_fee and the kept ones");
  BOOL fSeen[COLUMN_COUNT] = {};
  Header->Fields = Count;
  Header->Keep = Keep;
  for (int K = 0; K < Keep->Count; ++K)
    Header->KeptField[K] = -1;
  for (int I = 0; I < Count; ++I) {
    const char *Name = Fields[I].Text + std::strspn(Fields[I].Text, " \t");
    if (Column[I] == COLUMN_COUNT && Kept[I] == Keep->Count)
      return FailWith(Reason, "unknown column: ", Name);
    if (Column[I] < COLUMN_COUNT ? fSeen[Column[I]] : Header->KeptField[Kept[I]] >= 0)
      return FailWith(Reason, "column named twice: ", Name);
    if (Column[I] < COLUMN_COUNT)
      fSeen[Column[I]] = TRUE;
    else
      Header->KeptField[Kept[I]] = I;
    Header->Column[I] = (BATCHCOLUMN)Column[I];
  }
  for (int K = 0; K < Keep->Count; ++K)
    if (Header->KeptField[K] < 0)
      return FailWith(Reason, "--keep names a column the header lacks: ", Keep->szName[K]);
  return TRUE;
}

} // namespace

BOOL ReadKeepList(const char *Text, BATCHKEEP *List, REASON &Reason) {
  List->Count = 0;
  for (const char *At = Text;; ++At) {
    const char *Comma = std::strchr(At, ',');
    std::size_t Length = Comma ? (std::size_t)(Comma - At) : std::strlen(At);
    FIELD Name;
    Name.Length = 0;
    Name.fCut = FALSE;
    for (std::size_t I = 0; I < Length; ++I)
      Keep(&Name, At[I]);
    EndField(&Name);
    const char *Trimmed = Trim(&Name);
    if (*Trimmed == '\0')
      return FailWith(Reason, "--keep takes column names separated by commas, not ", Text);
    if (Name.Length > FIELD_KEPT)
      return FailWith(Reason, "--keep takes names of at most " KEEP_NAME_LONGEST_TEXT " characters, not ", Trimmed);
    if (List->Count == KEEP_MAX)
      return Fail(Reason, "--keep names at most " KEEP_MAX_TEXT " columns");
    for (const ROWCOLUMN &Result : RESULT_COLUMNS)
      if (IsNameInAnyCase(Trimmed, Result.pszName))
        return FailWith(Reason, "--keep names a column of the result: ", Trimmed);
    for (const char *Column : COLUMN_NAMES)
      if (IsNameInAnyCase(Trimmed, Column))
        return FailWith(Reason, "--keep names a column of the result: ", Trimmed);
    for (COSTCOLUMN Column : BATCH_COSTS)
      if (IsNameInAnyCase(Trimmed, COST_SUMMARY.Columns[Column].pszName))
        return FailWith(Reason, "--keep names a column of the result: ", Trimmed);
    for (int I = 0; I < List->Count; ++I)
      if (IsNameInAnyCase(Trimmed, List->szName[I]))
        return FailWith(Reason, "--keep names a column twice: ", Trimmed);
    std::memcpy(List->szName[List->Count++], Trimmed, std::strlen(Trimmed) + 1);
    if (!Comma)
      return TRUE;
    At = Comma;
  }
}

BOOL IsBatchFormat(FORMAT Format) {
  return WriterOf(Format) != nullptr;
}

CSVDIALECT BatchResultDialect(const CSVDIALECT *Read) {
  return ResultDialect(Read);
}

std::size_t FormatBatchResultHeader(const BATCHKEEP *Keep, BOOL fCosts, const CSVDIALECT *Read, FORMAT Format,
                                    char *Out) {
  ROWCOLUMN Columns[ROW_CELLS_MAX];
  ROWTABLE Table = {Columns, ResultColumns(Keep, fCosts, Columns), nullptr, FALSE};
  if (!WriterOf(Format)->fHeader) {
    Out[0] = '\0';
    return 0;
  }
  CSVDIALECT Dialect = BatchResultDialect(Read);
  return FormatCsvHeader(&Table, &Dialect, Out, BATCH_RESULT_MAX);
}

namespace {

BOOL NamesColumn(const BATCHHEADER *Header, BATCHCOLUMN Column) {
  for (int I = 0; I < Header->Fields; ++I)
    if (Header->Column[I] == Column)
      return TRUE;
  return FALSE;
}

} // namespace

BOOL NamesCostColumns(const BATCHHEADER *Header) {
  return NamesColumn(Header, COLUMN_FEES) || NamesColumn(Header, COLUMN_POINTS) ||
         NamesColumn(Header, COLUMN_MONTHLY_FEE);
}

BOOL ReadBatchHeader(const char *Line, std::size_t Length, const BATCHKEEP *Keep, char Separator, BOOL fDecimalComma,
                     BATCHHEADER *Header, REASON &Reason) {
  if (!FitsLine(Length, Reason))
    return FALSE;
  if (HasControl(Line, Length))
    return Fail(Reason, "the header holds a control character");
  BOOL fRead = FALSE;
  if (Separator) {
    BOOL fKnown;
    fRead = ReadHeaderAt(Line, Length, Keep, Separator, Header, Reason, &fKnown);
  } else {
    // The first separator that reads the header; else the reason of the
    // first that finds a known column in it, or else the comma's. With a
    // decimal comma the semicolon comes first, so that a header of one
    // column leaves the commas to the amounts.
    BOOL fKnownSeen = FALSE;
    static const char POINT_FIRST[] = {',', ';', '\t'}, COMMA_FIRST[] = {';', ',', '\t'};
    for (char Each : fDecimalComma ? COMMA_FIRST : POINT_FIRST) {
      REASON Tried;
      BOOL fKnown;
      if (ReadHeaderAt(Line, Length, Keep, Each, Header, Tried, &fKnown)) {
        Separator = Each;
        fRead = TRUE;
        break;
      }
      if ((fKnown && !fKnownSeen) || Each == ',')
        Fail(Reason, Tried);
      fKnownSeen = fKnownSeen || fKnown;
    }
    if (!fRead && !fKnownSeen && std::strncmp(Reason, "unknown column: ", 16) == 0)
      AppendEcho(Reason, " (split at commas, semicolons or tabs)");
  }
  Header->Dialect = {Separator, fDecimalComma || Separator == ';'};
  for (int fCosts = 0; fCosts < 2; ++fCosts)
    ResultColumns(Keep, fCosts, Header->ResultColumns[fCosts]);
  return fRead;
}

BOOL ReadBatchLine(const char *Line, std::size_t Length, const BATCHHEADER *Header, const BATCHDEFAULTS *Defaults,
                   BATCHLOAN *Loan) {
  Loan->Status = BATCH_INVALID;
  Loan->Header = Header;
  Loan->pLine = nullptr;
  Loan->Line = 0;
  Loan->Radio = Defaults->Radio;
  Loan->FirstPayment = Defaults->FirstPayment;
  Loan->Rows = 0;
  Loan->Total = 0.0;
  Loan->Extra = Defaults->Extra;
  Loan->fCents = FALSE;
  Loan->CentsTotal = 0;
  Loan->fCosts = Defaults->fCosts;
  Loan->Fees = Defaults->Fees;
  Loan->Points = Defaults->Points;
  Loan->MonthlyFeeCount = Defaults->MonthlyFeeCount;
  // The lender's last row and the charges are read only with the lender's
  // schedule and with the cost summary; a batch without them leaves their
  // room as it is.
  if (Defaults->fCents)
    Loan->CentsLast = CENTSROW{};
  if (Defaults->fCosts) {
    std::memcpy(Loan->MonthlyFee, Defaults->MonthlyFee, sizeof Loan->MonthlyFee);
    Loan->Costs = COSTS{};
  }
  Loan->szReason[0] = '\0';
  Loan->szSolve[0] = '\0';
  FIELD Fields[BATCH_FIELDS_MAX];
  int Count;
  if (!FitsLine(Length, Loan->szReason))
    return FALSE;
  if (HasControl(Line, Length))
    return Fail(Loan->szReason, "the line holds a control character");
  if (!SplitFields(Line, Length, Header->Dialect.Separator, Fields, &Count, Loan->szReason))
    return FALSE;
  if (Count != Header->Fields) {
    char Numbers[2][INT_TEXT_MAX];
    FormatInt(Count, 0, Numbers[0]);
    FormatInt(Header->Fields, 0, Numbers[1]);
    FailWith(Loan->szReason, Numbers[0],
             Count == 1 ? " field where the header names " : " fields where the header names ");
    AppendEcho(Loan->szReason, Numbers[1]);
    return FALSE;
  }
  Loan->pLine = Line;
  for (int K = 0; K < Header->Keep->Count; ++K) {
    Loan->KeptStart[K] = (USHORT)Fields[Header->KeptField[K]].Start;
    Loan->KeptEnd[K] = (USHORT)Fields[Header->KeptField[K]].End;
  }
  Fail(Loan->szSolve, SolveName(Defaults->Radio));
  // The amounts are read straight into the loan, over the defaults.
  Loan->Loan = {Defaults->Principal, Defaults->APR, 0.0, Defaults->Payment, 0};
  ULONG Months = Defaults->Months;
  if (!TakeFields(Fields, Header, Loan, &Months))
    return FALSE;
  if (Loan->Extra > 0 && !Defaults->fCents)
    return Fail(Loan->szReason, "extra needs --rounding cents");
  Loan->Loan.Months = (double)Months;
  return TRUE;
}

void SolveBatchLine(const BATCHDEFAULTS *Defaults, const MORT *Mort, BATCHLOAN *Loan) {
  SOLVED Result = Solve(Loan->Radio, &Loan->Loan);
  if (Result != SOLVED_OK) {
    Loan->Status = BATCH_REFUSED;
    REFUSAL Refusal = RefusalFor(Mort, Result);
    Fail(Loan->szReason, Refusal.pszText);
    if (Refusal.pszDetail[0] != '\0') {
      AppendEcho(Loan->szReason, " (");
      AppendEcho(Loan->szReason, Refusal.pszDetail);
      AppendEcho(Loan->szReason, ")");
    }
    return;
  }
  Loan->Status = BATCH_OK;
  Loan->Rows = ScheduleRowCount(Loan->Loan.Months);
  Loan->fCents = Defaults->fCents;
}

void ReadBatchLoan(const char *Line, std::size_t Length, const BATCHHEADER *Header, const BATCHDEFAULTS *Defaults,
                   const MORT *Mort, BATCHLOAN *Loan) {
  if (ReadBatchLine(Line, Length, Header, Defaults, Loan))
    SolveBatchLine(Defaults, Mort, Loan);
}

void TakeCentsSchedules(BATCHLOAN *Loans, std::size_t Count) {
  CENTSPLAN Plans[CENTS_GROUP];
  BATCHLOAN *Taken[CENTS_GROUP];
  CENTSRESULT Results[CENTS_GROUP];
  LONG Rows[CENTS_GROUP];
  CENTSROW Lasts[CENTS_GROUP];
  std::size_t I = 0;
  while (I < Count) {
    std::size_t Group = 0;
    for (; I < Count && Group < CENTS_GROUP; ++I) {
      BATCHLOAN *Loan = &Loans[I];
      if (Loan->Status != BATCH_OK || !Loan->fCents)
        continue;
      CENTSRESULT Result = ReadCentsLoan(&Loan->Loan, Loan->Rows, &Plans[Group]);
      if (Result != CENTS_DONE) {
        RefuseCents(Loan, Result);
        continue;
      }
      Plans[Group].Every = Loan->Extra;
      Taken[Group++] = Loan;
    }
    CentsScheduleEnds(Plans, Group, Results, Rows, Lasts);
    for (std::size_t G = 0; G < Group; ++G) {
      if (Results[G] != CENTS_DONE) {
        RefuseCents(Taken[G], Results[G]);
        continue;
      }
      Taken[G]->Rows = Rows[G];
      Taken[G]->CentsTotal = Lasts[G].TotalInterest;
      Taken[G]->CentsLast = Lasts[G];
    }
  }
}

void TakeCosts(BATCHLOAN *Loans, std::size_t Count) {
  for (std::size_t I = 0; I < Count; ++I) {
    BATCHLOAN *Loan = &Loans[I];
    if (Loan->Status != BATCH_OK || !Loan->fCosts)
      continue;
    CHARGES Charges = {Loan->Fees, Loan->Points, Loan->MonthlyFee, (std::size_t)Loan->MonthlyFeeCount,
                       FIRST_PERIOD_MONTH};
    char Bad[COST_BAD_MAX] = "";
    BOOL fDone;
    if (Loan->fCents) {
      // The plan again, for its principal and payment; the rows it paid
      // are the schedule's own.
      CENTSPLAN Plan;
      fDone = ReadCentsLoan(&Loan->Loan, ScheduleRowCount(Loan->Loan.Months), &Plan) == CENTS_DONE;
      Plan.Every = Loan->Extra;
      fDone = fDone && CentsCosts(&Plan, nullptr, Loan->Rows, &Loan->CentsLast, &Charges, &Loan->Costs) == CENTS_DONE;
    } else {
      fDone = FullCosts(&Loan->Loan, Loan->Rows, &Charges, &Loan->Costs, Bad);
    }
    if (!fDone) {
      Loan->Status = BATCH_REFUSED;
      Loan->Rows = 0;
      Fail(Loan->szReason, "cost summary: ");
      AppendEcho(Loan->szReason, COSTS_OUT_OF_RANGE);
      if (Bad[0]) {
        AppendEcho(Loan->szReason, ": ");
        AppendEcho(Loan->szReason, Bad);
      }
    }
  }
}

std::size_t BatchResultMax(const BATCHKEEP *Keep, BOOL fCosts) {
  return Keep->Count > 0 || fCosts ? BATCH_RESULT_MAX : BATCH_ROW_MAX;
}

std::size_t FormatBatchResult(const BATCHLOAN *Loan, FORMAT Format, char *Out) {
  static const char *const STATUS[] = {"ok", "refused", "invalid"};
  const int Kept = Loan->Header->Keep->Count;
  ROWTABLE Table = {Loan->Header->ResultColumns[Loan->fCosts ? 1 : 0],
                    Kept + RESULT_COUNT + (Loan->fCosts ? BATCH_COST_COUNT : 0), nullptr, FALSE};
  // The solve cell of a line that could not be read echoes the line, and
  // is copied then.
  ROWCOLUMN Echoing[ROW_CELLS_MAX];
  if (Loan->Status == BATCH_INVALID) {
    std::memcpy(Echoing, Table.Columns, (std::size_t)Table.Count * sizeof *Echoing);
    Echoing[Kept + RESULT_SOLVE].Kind = CELL_COPIED;
    Table.Columns = Echoing;
  }
  RESULTTEXTS Texts;
  ROW Row;
  Row.pszLabel = "";
  TakeKept(Loan, &Texts, &Row);
  // Each cell is set once, the absent ones null, by the step that knows
  // which: clearing them all first costs a row more than its figures'
  // copies do.
  const char **Cells = Row.Cell + Kept;
  // A line that was read names its mode as the summary does; only a bad
  // line echoes its solve field (and the loan's room for that is seldom
  // in the cache by now).
  Cells[RESULT_SOLVE] = Loan->Status == BATCH_INVALID ? Loan->szSolve : SolveName(Loan->Radio);
  if (Loan->Status != BATCH_INVALID)
    TakeFigures(Loan, &Texts, Cells + RESULT_PRINCIPAL);
  else
    Absent(Cells + RESULT_PRINCIPAL, RESULT_LAST_PAYMENT_MONTH - RESULT_PRINCIPAL);
  if (Loan->Status == BATCH_OK)
    TakeTotals(Loan, &Texts, Cells + RESULT_LAST_PAYMENT_MONTH);
  else
    Absent(Cells + RESULT_LAST_PAYMENT_MONTH, RESULT_STATUS - RESULT_LAST_PAYMENT_MONTH);
  int Status = RESULT_STATUS;
  if (Loan->fCosts) {
    if (Loan->Status == BATCH_OK)
      TakeCostCells(Loan, &Texts, Cells + RESULT_STATUS);
    else
      Absent(Cells + RESULT_STATUS, BATCH_COST_COUNT);
    Status += BATCH_COST_COUNT;
  }
  Cells[Status] = STATUS[Loan->Status];
  Cells[Status + 1] = TakeMessage(Loan, &Texts);
  CSVDIALECT Dialect = ResultDialect(&Loan->Header->Dialect);
  return WriterOf(Format)->Line(&Table, &Row, &Dialect, Out, BatchResultMax(Loan->Header->Keep, Loan->fCosts));
}
