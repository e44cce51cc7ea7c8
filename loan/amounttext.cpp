// Amount texts. One pass checks the shape and gathers the plain digits; the
// parser then reads those once. A text the parser reads whole as it stands
// (most of a batch's amounts) skips the gathering.
#include "loan/amounttext.h"

#include <cstring>

#include "loan/numtext.h"

namespace {

typedef const unsigned char *BYTES;

BOOL IsBlank(unsigned char Byte) {
  return Byte == ' ' || (Byte >= '\t' && Byte <= '\r');
}

BOOL IsDigit(unsigned char Byte) {
  return (unsigned char)(Byte - '0') < 10;
}

// Whether the Size bytes of Sequence stand at At, before End.
BOOL Holds(BYTES At, BYTES End, const char *Sequence, std::size_t Size) {
  return (std::size_t)(End - At) >= Size && std::memcmp(At, Sequence, Size) == 0;
}

// The bytes of the currency sign at At, 0 when there is none.
std::size_t CurrencyAt(BYTES At, BYTES End) {
  if (At < End && *At == '$')
    return 1;
  if (Holds(At, End, "\xE2\x82\xAC", 3)) // the euro sign
    return 3;
  if (Holds(At, End, "\xC2\xA3", 2)) // the pound sign
    return 2;
  return 0;
}

// The bytes of the space at At: a plain, no-break, thin or narrow no-break
// one; 0 when there is none.
std::size_t SpaceAt(BYTES At, BYTES End) {
  if (At < End && *At == ' ')
    return 1;
  if (Holds(At, End, "\xC2\xA0", 2))
    return 2;
  if (Holds(At, End, "\xE2\x80\x89", 3) || Holds(At, End, "\xE2\x80\xAF", 3))
    return 3;
  return 0;
}

std::size_t DigitsAt(BYTES At, BYTES End) {
  BYTES P = At;
  while (P < End && IsDigit(*P))
    ++P;
  return (std::size_t)(P - At);
}

// Case-blind match of a lower-case Word at At.
BOOL WordAt(BYTES At, BYTES End, const char *Word, std::size_t Size) {
  if ((std::size_t)(End - At) < Size)
    return FALSE;
  for (std::size_t I = 0; I < Size; ++I)
    if ((At[I] | 0x20) != (unsigned char)Word[I])
      return FALSE;
  return TRUE;
}

// The plain form being gathered, and its length where the text could last
// have ended as an amount.
struct PLAIN {
  char Text[AMOUNT_PLAIN_MAX];
  std::size_t Length = 0;
  std::size_t Accepted = 0;
};

// Every byte pushed stands for at least one byte of a text of at most
// AMOUNT_TEXT_MAX bytes, so the plain form always has room.
void Push(PLAIN &Plain, BYTES From, std::size_t Size) {
  std::memcpy(Plain.Text + Plain.Length, From, Size);
  Plain.Length += Size;
}

void PushByte(PLAIN &Plain, char Byte) {
  Plain.Text[Plain.Length++] = Byte;
}

// A sign at P, pushed when it is a minus; TRUE when there was one.
BOOL TakeSign(BYTES &P, BYTES End, PLAIN &Plain) {
  if (P == End || (*P != '+' && *P != '-'))
    return FALSE;
  if (*P == '-')
    PushByte(Plain, '-');
  ++P;
  return TRUE;
}

// Integer digits, in groups of three after a first of one to three when
// they are grouped, all separated alike. P ends after the last whole
// group; *fGrouped says whether there was one.
std::size_t TakeInteger(BYTES &P, BYTES End, char Group, PLAIN &Plain, BOOL *fGrouped) {
  std::size_t Digits = DigitsAt(P, End);
  Push(Plain, P, Digits);
  P += Digits;
  *fGrouped = FALSE;
  if (Digits == 0 || Digits > 3)
    return Digits;
  BYTES Separator = nullptr;
  std::size_t SeparatorSize = 0;
  for (;;) {
    std::size_t Size = P < End && *P == Group ? 1 : SpaceAt(P, End);
    if (Size == 0 || DigitsAt(P + Size, End) != 3)
      return Digits;
    if (Separator && (Size != SeparatorSize || std::memcmp(P, Separator, Size) != 0))
      return Digits;
    Separator = P;
    SeparatorSize = Size;
    Push(Plain, P + Size, 3);
    P += Size + 3;
    Digits += 3;
    *fGrouped = TRUE;
  }
}

// An exponent at P: "e", an optional sign, digits; none when no digit
// follows.
void TakeExponent(BYTES &P, BYTES End, PLAIN &Plain) {
  if (P == End || (*P | 0x20) != 'e')
    return;
  BYTES Q = P + 1;
  BOOL fSign = Q < End && (*Q == '+' || *Q == '-');
  std::size_t Digits = DigitsAt(Q + fSign, End);
  if (Digits == 0)
    return;
  Push(Plain, P, 1 + fSign + Digits);
  P = Q + fSign + Digits;
  Plain.Accepted = Plain.Length;
}

// The whole shape: TRUE when the text from P to End is one amount.
BOOL Scan(BYTES P, BYTES End, BOOL fDecimalComma, PLAIN &Plain) {
  BOOL fSign = TakeSign(P, End, Plain);
  std::size_t Currency = CurrencyAt(P, End);
  if (Currency > 0) {
    P += Currency;
    P += SpaceAt(P, End);
    if (!fSign)
      TakeSign(P, End, Plain);
  } else {
    static const struct {
      const char *Word;
      std::size_t Size;
    } WORDS[] = {
        {"infinity", 8},
        {"inf",      3},
        {"nan",      3},
    };
    for (const auto &Each : WORDS) {
      if (WordAt(P, End, Each.Word, Each.Size)) {
        Push(Plain, P, Each.Size);
        Plain.Accepted = Plain.Length;
        return P + Each.Size == End;
      }
    }
  }
  BOOL fGrouped;
  std::size_t Whole = TakeInteger(P, End, fDecimalComma ? '.' : ',', Plain, &fGrouped);
  if (Whole > 0)
    Plain.Accepted = Plain.Length;
  if (P < End && *P == (fDecimalComma ? ',' : '.')) {
    std::size_t Fraction = DigitsAt(P + 1, End);
    if (Whole > 0 || Fraction > 0) {
      PushByte(Plain, '.');
      Push(Plain, P + 1, Fraction);
      P += 1 + Fraction;
      Plain.Accepted = Plain.Length;
      Whole += Fraction;
    }
  }
  if (Whole == 0)
    return FALSE;
  if (!fGrouped)
    TakeExponent(P, End, Plain);
  if (Currency == 0) {
    std::size_t Space = SpaceAt(P, End);
    std::size_t After = CurrencyAt(P + Space, End);
    if (After > 0)
      P += Space + After;
  }
  return P == End;
}

// The text of Length bytes (its terminator after them) without the blanks
// around it, from *Start to *End.
void TrimBlanks(const char *Text, std::size_t Length, BYTES *Start, BYTES *End) {
  *Start = (BYTES)Text;
  while (IsBlank(**Start))
    ++*Start;
  *End = (BYTES)Text + Length;
  while (*End > *Start && IsBlank((*End)[-1]))
    --*End;
}

} // namespace

BOOL IsAmountTextTooLong(const char *Text) {
  BYTES Start, End;
  TrimBlanks(Text, std::strlen(Text), &Start, &End);
  return (std::size_t)(End - Start) > AMOUNT_TEXT_MAX;
}

BOOL ReadAmountText(const char *Text, BOOL fDecimalComma, double *Value, char (*Plain)[AMOUNT_PLAIN_MAX]) {
  return ReadAmountTextOf(Text, std::strlen(Text), fDecimalComma, Value, Plain);
}

BOOL ReadAmountTextOf(const char *Text, std::size_t Length, BOOL fDecimalComma, double *Value,
                      char (*Plain)[AMOUNT_PLAIN_MAX]) {
  *Value = 0.0;
  if (Plain)
    (*Plain)[0] = '\0';
  BYTES Start, End;
  TrimBlanks(Text, Length, &Start, &End);
  if ((std::size_t)(End - Start) > AMOUNT_TEXT_MAX)
    return FALSE;
  if (!fDecimalComma && !Plain) {
    // The parser reads the usual amount whole as it stands.
    const char *After;
    double Read = ParseDouble((const char *)Start, &After);
    if (After == (const char *)End && End > Start) {
      *Value = Read;
      return TRUE;
    }
  }
  PLAIN Gathered;
  BOOL fWhole = Scan(Start, End, fDecimalComma, Gathered);
  if (Plain) {
    std::size_t Kept = fWhole ? Gathered.Length : Gathered.Accepted;
    std::memcpy(*Plain, Gathered.Text, Kept);
    (*Plain)[Kept] = '\0';
  }
  if (!fWhole)
    return FALSE;
  Gathered.Text[Gathered.Length] = '\0';
  *Value = ParseDouble(Gathered.Text, nullptr);
  return TRUE;
}
