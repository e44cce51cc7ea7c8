// Batch lines. Each physical line is one record, so a stray quote spoils
// only its own line; a field keeps its first FIELD_KEPT bytes, which is
// more than any good value has.
#include "cli/batchline.h"

#include <cstring>

#include "cli/partread.h"
#include "loan/cents.h"
#include "loan/numtext.h"
#include "loan/schedule.h"
#include "loan/totals.h"
#include "report/csv.h"
#include "report/json.h"
#include "report/month.h"
#include "report/report.h"
#include "report/sink.h"

namespace {

typedef char REASON[BATCH_REASON_MAX];

constexpr std::size_t FIELD_KEPT = 63;

struct FIELD {
  char Text[FIELD_KEPT + 1];
  std::size_t Length;     // the whole field's length, kept or not
  std::size_t Start, End; // where it stands in the line, quotes included
};

static_assert(KEEP_NAME_MAX == FIELD_KEPT + 1, "a kept name is compared with a header field's kept text");

// The result's own columns and the loan's, which no kept column may be
// called.
constexpr const char *RESULT_NAMES[] = {
    "solve",          "principal", "apr",     "months", "payment", "first_payment", "last_payment_month",
    "total_interest", "status",    "message", "extra"};

constexpr const char *COLUMN_NAMES[COLUMN_COUNT] = {"solve",   "principal",     "apr",  "months",
                                                    "payment", "first_payment", "extra"};

const char CSV_RESULT_HEADER[] =
    "solve,principal,apr,months,payment,first_payment,last_payment_month,total_interest,status,message\r\n";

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
  ++Field->Length;
}

void EndField(FIELD *Field) {
  Field->Text[Field->Length < FIELD_KEPT ? Field->Length : FIELD_KEPT] = '\0';
}

// A line past the longest is judged by its length alone, whatever it holds.
BOOL FitsLine(std::size_t Length, REASON &Reason) {
  return Length <= BATCH_LINE_MAX ? TRUE : Fail(Reason, "the line is longer than 4096 bytes");
}

// Splits a line into at most BATCH_FIELDS_MAX fields (Count says how many
// there were in all). FALSE with the reason for a line that is not CSV.
BOOL SplitFields(const char *Line, std::size_t Length, FIELD (&Fields)[BATCH_FIELDS_MAX], int *Count, REASON &Reason) {
  FIELD Spare;
  *Count = 0;
  std::size_t At = 0;
  for (;;) {
    FIELD *Field = *Count < BATCH_FIELDS_MAX ? &Fields[*Count] : &Spare;
    Field->Length = 0;
    Field->Start = At;
    ++*Count;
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
      if (At < Length && Line[At] != ',')
        return Fail(Reason, "text after a quoted field's closing quote");
    } else {
      for (; At < Length && Line[At] != ','; ++At)
        Keep(Field, Line[At]);
    }
    EndField(Field);
    Field->End = At;
    if (At == Length)
      return TRUE;
    ++At; // the comma
  }
}

BOOL HasControl(const char *Line, std::size_t Length) {
  for (std::size_t I = 0; I < Length; ++I) {
    unsigned char Byte = (unsigned char)Line[I];
    if ((Byte < 0x20 && Byte != '\t') || Byte == 0x7f)
      return TRUE;
  }
  return FALSE;
}

// The field without the blanks and tabs around it.
const char *Trim(FIELD *Field) {
  char *Start = Field->Text;
  while (*Start == ' ' || *Start == '\t')
    ++Start;
  std::size_t Length = std::strlen(Start);
  while (Length > 0 && (Start[Length - 1] == ' ' || Start[Length - 1] == '\t'))
    Start[--Length] = '\0';
  return Start;
}

// A field text: the first 31 characters, as the dialog reads its fields.
void SetField(char (&Field)[CCH_ENTRYTEXT], const char *Text) {
  std::size_t Length = strnlen(Text, CCH_ENTRYTEXT - 1);
  std::memcpy(Field, Text, Length);
  Field[Length] = '\0';
}

// An amount column's text: kept as the dialog's field would hold it, and
// noted in Notes when it is read only in part.
void TakeAmount(char (&Amount)[CCH_ENTRYTEXT], FIELD *Field, BATCHCOLUMN Column, REASON &Notes) {
  SetField(Amount, Field->Text);
  char Note[PART_READ_NOTE_MAX];
  if (!NoteReadInPart(Field->Text, Field->Length > FIELD_KEPT, Note))
    return;
  if (Notes[0] != '\0')
    AppendEcho(Notes, "; ");
  AppendEcho(Notes, COLUMN_NAMES[Column]);
  AppendEcho(Notes, " '");
  AppendEcho(Notes, Field->Text);
  AppendEcho(Notes, "': ");
  AppendEcho(Notes, Note);
}

// The columns' texts of one line, the defaults where it gives none. FALSE
// with the reason for a value the single run would refuse too.
BOOL TakeFields(FIELD (&Fields)[BATCH_FIELDS_MAX], const BATCHHEADER *Header, BATCHLOAN *Loan,
                char (&Principal)[CCH_ENTRYTEXT], char (&APR)[CCH_ENTRYTEXT], char (&Payment)[CCH_ENTRYTEXT],
                ULONG *Months) {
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
      TakeAmount(Principal, Field, COLUMN_PRINCIPAL, Loan->szReason);
      break;
    case COLUMN_APR:
      TakeAmount(APR, Field, COLUMN_APR, Loan->szReason);
      break;
    case COLUMN_PAYMENT:
      TakeAmount(Payment, Field, COLUMN_PAYMENT, Loan->szReason);
      break;
    case COLUMN_MONTHS: {
      const char *Text = Trim(Field);
      if (*Text && (fLong || !ParseMonths(Text, Months)))
        return FailWith(Loan->szReason, "months takes a whole number from 0 to 480, not ", Text);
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
      if (*Text && (fLong || !ParseAmount(Text, &Loan->Extra)))
        return FailWith(Loan->szReason,
                        "extra takes an amount from 0 to 100000000000.00 with at most two decimals, not ", Text);
      break;
    }
    case COLUMN_COUNT:
      break;
    }
  }
  return TRUE;
}

// The lender's schedule of a solved loan: its rows and total interest, or
// the refusal of figures it cannot keep in cents.
void TakeCentsSchedule(BATCHLOAN *Loan) {
  CENTSPLAN Plan;
  CENTSRESULT Result = ReadCentsLoan(&Loan->Loan, Loan->Rows, &Plan);
  Plan.Every = Loan->Extra;
  CENTSROW Last;
  if (Result == CENTS_DONE)
    Result = CentsScheduleEnd(&Plan, &Loan->Rows, &Last);
  if (Result != CENTS_DONE) {
    Loan->Status = BATCH_REFUSED;
    Loan->Rows = 0;
    Fail(Loan->szReason, "schedule in cents: ");
    AppendEcho(Loan->szReason, CentsResultText(Result));
    return;
  }
  Loan->fCents = TRUE;
  Loan->CentsTotal = Last.TotalInterest;
}

// A figure is digits, a sign and a point, or a word: never a text that
// CSV would have to quote.
void PutFigure(SINK *Sink, FORMAT Format, const char *Figure) {
  if (Format == FORMAT_JSON)
    PutJsonFigure(Sink, Figure);
  else
    SinkText(Sink, Figure);
}

// A fixed word or a month ("ok", "2025-02"): never a text that CSV would
// have to quote, so it is not searched for quotes.
void PutWord(SINK *Sink, FORMAT Format, const char *Word) {
  if (Format == FORMAT_JSON)
    PutJsonString(Sink, Word);
  else
    SinkText(Sink, Word);
}

void PutText(SINK *Sink, FORMAT Format, const char *Text) {
  if (Format == FORMAT_JSON)
    PutJsonString(Sink, Text);
  else
    PutCsvField(Sink, Text);
}

// Nothing at all in CSV, null in JSON.
void PutNothing(SINK *Sink, FORMAT Format) {
  if (Format == FORMAT_JSON)
    SinkText(Sink, "null");
}

// The separator and, in JSON, the name of the next field.
void PutName(SINK *Sink, FORMAT Format, const char *Name) {
  if (Format != FORMAT_JSON) {
    SinkByte(Sink, ',');
    return;
  }
  SinkByte(Sink, ',');
  PutJsonString(Sink, Name);
  SinkByte(Sink, ':');
}

// A CSV cell copied from the input. One that a spreadsheet would run as a
// formula (or as the start of one) gets an apostrophe in front, which the
// spreadsheet shows as text.
void PutCopiedField(SINK *Sink, const char *Text) {
  if (Text[0] == '\0' || !std::strchr("=+-@\t\r", Text[0])) {
    PutCsvField(Sink, Text);
    return;
  }
  char Guarded[BATCH_LINE_MAX + 2] = "'";
  std::size_t Length = strnlen(Text, BATCH_LINE_MAX);
  std::memcpy(Guarded + 1, Text, Length);
  Guarded[Length + 1] = '\0';
  PutCsvField(Sink, Guarded);
}

// A text copied from the input: guarded in CSV, as it is in JSON.
void PutCopiedText(SINK *Sink, FORMAT Format, const char *Text) {
  if (Format == FORMAT_JSON)
    PutText(Sink, Format, Text);
  else
    PutCopiedField(Sink, Text);
}

// A field's text from where it stands in the line: its quotes taken off
// and its doubled quotes made single.
void Unquote(const char *Line, std::size_t Start, std::size_t End, char (&Text)[BATCH_LINE_MAX + 1]) {
  std::size_t Length = 0;
  if (Start < End && Line[Start] == '"') {
    for (std::size_t At = Start + 1; At + 1 < End; ++At) {
      Text[Length++] = Line[At];
      if (Line[At] == '"')
        ++At;
    }
  } else {
    for (std::size_t At = Start; At < End; ++At)
      Text[Length++] = Line[At];
  }
  Text[Length] = '\0';
}

// The kept cells, each followed by its separator; empty when the line
// could not be split into the header's fields.
void PutKept(SINK *Sink, FORMAT Format, const BATCHLOAN *Loan) {
  const BATCHKEEP *Keep = Loan->Header->Keep;
  for (int K = 0; K < Keep->Count; ++K) {
    if (Format == FORMAT_JSON) {
      PutJsonString(Sink, Keep->szName[K]);
      SinkByte(Sink, ':');
    }
    if (Loan->pLine) {
      char Text[BATCH_LINE_MAX + 1];
      Unquote(Loan->pLine, Loan->KeptStart[K], Loan->KeptEnd[K], Text);
      PutCopiedText(Sink, Format, Text);
    } else {
      PutNothing(Sink, Format);
    }
    SinkByte(Sink, ',');
  }
}

void PutMonth(SINK *Sink, FORMAT Format, CDATE Month) {
  char Text[MONTH_TEXT_MAX];
  FormatMonth(Month, Text);
  PutWord(Sink, Format, Text);
}

void PutFigures(SINK *Sink, FORMAT Format, const BATCHLOAN *Loan) {
  MORT Numbers;
  Numbers.Principal = Loan->Loan.Principal;
  Numbers.APR = Loan->Loan.APR;
  Numbers.Months = Loan->Loan.Months;
  Numbers.Payment = Loan->Loan.Payment;
  REPORTSUMMARY Summary;
  FormatReportSummary(&Numbers, &Summary);
  const char *Figures[4] = {Summary.szPrincipal, Summary.szAPR, Summary.szMonths, Summary.szPayment};
  for (int I = 0; I < 4; ++I) {
    PutName(Sink, Format, COLUMN_NAMES[COLUMN_PRINCIPAL + I]);
    PutFigure(Sink, Format, Figures[I]);
  }
  PutName(Sink, Format, "first_payment");
  PutMonth(Sink, Format, Loan->FirstPayment);
}

void PutNothings(SINK *Sink, FORMAT Format, const char *const *Names, int Count) {
  for (int I = 0; I < Count; ++I) {
    PutName(Sink, Format, Names[I]);
    PutNothing(Sink, Format);
  }
}

// The message: the reason or notes, after the line's number for a bad line
// or a solved one.
void PutMessage(SINK *Sink, FORMAT Format, const BATCHLOAN *Loan) {
  if (Loan->Status == BATCH_REFUSED || Loan->szReason[0] == '\0') {
    PutText(Sink, Format, Loan->szReason);
    return;
  }
  char Number[FIXED_TEXT_MAX];
  FormatFixed((double)Loan->Line, 0, Number);
  char Message[sizeof "line : " + FIXED_TEXT_MAX + BATCH_REASON_MAX];
  SINK Text = {Message, sizeof Message, 0};
  SinkText(&Text, "line ");
  SinkText(&Text, Number);
  SinkText(&Text, ": ");
  SinkText(&Text, Loan->szReason);
  SinkEnd(&Text);
  PutText(Sink, Format, Message);
}

void PutTotals(SINK *Sink, FORMAT Format, const BATCHLOAN *Loan) {
  PutName(Sink, Format, "last_payment_month");
  if (Loan->Rows > 0)
    PutMonth(Sink, Format, LastPaymentMonth(Loan->FirstPayment, Loan->Rows));
  else
    PutNothing(Sink, Format);
  char Total[CCH_MONEY];
  if (Loan->fCents)
    FormatCents(Loan->CentsTotal, Total);
  else
    FormatFixedField(Loan->Total, 2, Total, CCH_MONEY);
  PutName(Sink, Format, "total_interest");
  PutFigure(Sink, Format, Total);
}

} // namespace

BOOL ReadKeepList(const char *Text, BATCHKEEP *List, REASON &Reason) {
  List->Count = 0;
  for (const char *At = Text;; ++At) {
    const char *Comma = std::strchr(At, ',');
    std::size_t Length = Comma ? (std::size_t)(Comma - At) : std::strlen(At);
    FIELD Name;
    Name.Length = 0;
    for (std::size_t I = 0; I < Length; ++I)
      Keep(&Name, At[I]);
    EndField(&Name);
    const char *Trimmed = Trim(&Name);
    if (*Trimmed == '\0')
      return FailWith(Reason, "--keep takes column names separated by commas, not ", Text);
    if (Name.Length > FIELD_KEPT)
      return FailWith(Reason, "--keep takes names of at most 63 characters, not ", Trimmed);
    if (List->Count == KEEP_MAX)
      return Fail(Reason, "--keep names at most 16 columns");
    for (const char *Result : RESULT_NAMES)
      if (IsNameInAnyCase(Trimmed, Result))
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

std::size_t FormatBatchResultHeader(const BATCHKEEP *Keep, FORMAT Format, char *Out) {
  SINK Sink = {Out, BATCH_RESULT_MAX, 0};
  if (Format != FORMAT_JSON) {
    for (int I = 0; I < Keep->Count; ++I) {
      PutCopiedField(&Sink, Keep->szName[I]);
      SinkByte(&Sink, ',');
    }
    SinkText(&Sink, CSV_RESULT_HEADER);
  }
  return SinkEnd(&Sink);
}

BOOL ReadBatchHeader(const char *Line, std::size_t Length, const BATCHKEEP *Keep, BATCHHEADER *Header, REASON &Reason) {
  FIELD Fields[BATCH_FIELDS_MAX];
  int Count;
  if (!FitsLine(Length, Reason))
    return FALSE;
  if (HasControl(Line, Length))
    return Fail(Reason, "the header holds a control character");
  if (!SplitFields(Line, Length, Fields, &Count, Reason))
    return FALSE;
  if (Count > COLUMN_COUNT + Keep->Count)
    return Fail(Reason, Keep->Count == 0 ? "the header names more than the seven columns "
                                           "solve, principal, apr, months, payment, first_payment, extra"
                                         : "the header names more than the seven columns solve, principal, apr, "
                                           "months, payment, first_payment, extra and the kept ones");
  BOOL fSeen[COLUMN_COUNT] = {};
  Header->Fields = Count;
  Header->Keep = Keep;
  for (int K = 0; K < Keep->Count; ++K)
    Header->KeptField[K] = -1;
  for (int I = 0; I < Count; ++I) {
    BOOL fLong = Fields[I].Length > FIELD_KEPT;
    const char *Name = Trim(&Fields[I]);
    int Column = 0;
    while (Column < COLUMN_COUNT && (fLong || !IsNameInAnyCase(Name, COLUMN_NAMES[Column])))
      ++Column;
    int Kept = 0;
    while (Kept < Keep->Count && (fLong || !IsNameInAnyCase(Name, Keep->szName[Kept])))
      ++Kept;
    if (Column == COLUMN_COUNT && Kept == Keep->Count)
      return FailWith(Reason, "unknown column: ", Name);
    if (Column < COLUMN_COUNT ? fSeen[Column] : Header->KeptField[Kept] >= 0)
      return FailWith(Reason, "column named twice: ", Name);
    if (Column < COLUMN_COUNT)
      fSeen[Column] = TRUE;
    else
      Header->KeptField[Kept] = I;
    Header->Column[I] = (BATCHCOLUMN)Column;
  }
  for (int K = 0; K < Keep->Count; ++K)
    if (Header->KeptField[K] < 0)
      return FailWith(Reason, "--keep names a column the header lacks: ", Keep->szName[K]);
  return TRUE;
}

void ReadBatchLoan(const char *Line, std::size_t Length, const BATCHHEADER *Header, const BATCHDEFAULTS *Defaults,
                   const MORT *Mort, BATCHLOAN *Loan) {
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
  Loan->szReason[0] = '\0';
  Loan->szSolve[0] = '\0';
  FIELD Fields[BATCH_FIELDS_MAX];
  int Count;
  if (!FitsLine(Length, Loan->szReason))
    return;
  if (HasControl(Line, Length)) {
    Fail(Loan->szReason, "the line holds a control character");
    return;
  }
  if (!SplitFields(Line, Length, Fields, &Count, Loan->szReason))
    return;
  if (Count != Header->Fields) {
    char Numbers[2][INT_TEXT_MAX];
    FormatInt(Count, 0, Numbers[0]);
    FormatInt(Header->Fields, 0, Numbers[1]);
    FailWith(Loan->szReason, Numbers[0],
             Count == 1 ? " field where the header names " : " fields where the header names ");
    AppendEcho(Loan->szReason, Numbers[1]);
    return;
  }
  Loan->pLine = Line;
  for (int K = 0; K < Header->Keep->Count; ++K) {
    Loan->KeptStart[K] = (USHORT)Fields[Header->KeptField[K]].Start;
    Loan->KeptEnd[K] = (USHORT)Fields[Header->KeptField[K]].End;
  }
  Fail(Loan->szSolve, SolveName(Defaults->Radio));
  char Principal[CCH_ENTRYTEXT], APR[CCH_ENTRYTEXT], Payment[CCH_ENTRYTEXT];
  SetField(Principal, Defaults->szPrincipal);
  SetField(APR, Defaults->szAPR);
  SetField(Payment, Defaults->szPayment);
  ULONG Months = Defaults->Months;
  if (!TakeFields(Fields, Header, Loan, Principal, APR, Payment, &Months))
    return;
  if (Loan->Extra > 0 && Defaults->Rounding != ROUNDING_CENTS) {
    Fail(Loan->szReason, "extra needs --rounding cents");
    return;
  }
  Fail(Loan->szSolve, SolveName(Loan->Radio));
  Loan->Loan = {ParseDouble(Principal, nullptr), ParseDouble(APR, nullptr), (double)Months,
                ParseDouble(Payment, nullptr), 0};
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
  if (Defaults->Rounding == ROUNDING_CENTS)
    TakeCentsSchedule(Loan);
}

std::size_t BatchResultMax(const BATCHKEEP *Keep) {
  return Keep->Count > 0 ? BATCH_RESULT_MAX : BATCH_ROW_MAX;
}

std::size_t FormatBatchResult(const BATCHLOAN *Loan, FORMAT Format, char *Out) {
  static const char *const STATUS[] = {"ok", "refused", "invalid"};
  static const char *const FIGURES[] = {"principal", "apr", "months", "payment", "first_payment"};
  static const char *const TOTALS[] = {"last_payment_month", "total_interest"};
  SINK Sink = {Out, BatchResultMax(Loan->Header->Keep), 0};
  if (Format == FORMAT_JSON)
    SinkByte(&Sink, '{');
  PutKept(&Sink, Format, Loan);
  if (Format == FORMAT_JSON)
    SinkText(&Sink, "\"solve\":");
  PutCopiedText(&Sink, Format, Loan->szSolve);
  if (Loan->Status == BATCH_INVALID)
    PutNothings(&Sink, Format, FIGURES, 5);
  else
    PutFigures(&Sink, Format, Loan);
  if (Loan->Status == BATCH_OK)
    PutTotals(&Sink, Format, Loan);
  else
    PutNothings(&Sink, Format, TOTALS, 2);
  PutName(&Sink, Format, "status");
  PutWord(&Sink, Format, STATUS[Loan->Status]);
  PutName(&Sink, Format, "message");
  PutMessage(&Sink, Format, Loan);
  SinkText(&Sink, Format == FORMAT_JSON ? "}\n" : "\r\n");
  return SinkEnd(&Sink);
}
