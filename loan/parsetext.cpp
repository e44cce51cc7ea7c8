// Text to double. The significant digits are gathered as an exact integer,
// scaled once by a power of ten in extended precision and rounded to double;
// range checks come before the rounding so that no floating-point fault is
// ever raised.
#include "loan/numtext.h"

#include "loan/extended.h"
#include "loan/powten.h"
#include "loan/wide.h"

#include <cfloat>
#include <limits>

namespace {

constexpr int MAX_SIGNIFICANT = 20;
constexpr int EXPONENT_CAP = 107374182;
constexpr long long EXPONENT_LIMIT = 512;
constexpr double INFINITE = std::numeric_limits<double>::infinity();

bool IsSpace(char C) {
  return C == ' ' || (C >= '\t' && C <= '\r');
}
bool IsDigit(char C) {
  return (unsigned char)(C - '0') < 10;
}

// Case-blind match of a lower-case Word at Text; stops at the first
// difference, so it never reads past a terminator.
bool Matches(const char *Text, const char *Word) {
  for (; *Word != '\0'; ++Text, ++Word)
    if ((*Text | 0x20) != *Word)
      return false;
  return true;
}

// The significant digits of a number: Value * 10^Scale.
struct Decimal {
  std::uint64_t Value = 0; // the first 19 digits
  int Extra = -1;          // the 20th digit, when there is one
  int Count = 0;           // significant digits seen, used or not
  long long Scale = 0;
  bool AnyDigit = false;
};

inline void TakeDigit(Decimal &D, char C, bool Fraction) {
  D.AnyDigit = true;
  if (D.Count == 0 && C == '0') {
    D.Scale -= Fraction;
    return;
  }
  if (D.Count < MAX_SIGNIFICANT - 1)
    D.Value = D.Value * 10 + (std::uint64_t)(C - '0');
  else if (D.Count == MAX_SIGNIFICANT - 1)
    D.Extra = C - '0';
  if (D.Count < MAX_SIGNIFICANT)
    D.Scale -= Fraction;
  else
    D.Scale += !Fraction;
  ++D.Count;
}

// Digits, an optional point and fraction digits; returns the position after
// them, or Text when no digit was taken.
inline const char *ReadMantissa(const char *Text, Decimal &D) {
  const char *P = Text;
  for (; IsDigit(*P); ++P)
    TakeDigit(D, *P, false);
  if (*P == '.' && (D.AnyDigit || IsDigit(P[1]))) {
    for (++P; IsDigit(*P); ++P)
      TakeDigit(D, *P, true);
  }
  return D.AnyDigit ? P : Text;
}

// An exponent part "e", sign, digits at Text, or none (Text returned).
// Digits past the cap are read but ignored; Capped reports them.
inline const char *ReadExponent(const char *Text, long long &Exp, bool &Capped) {
  if ((*Text | 0x20) != 'e')
    return Text;
  const char *P = Text + 1;
  bool Negative = *P == '-';
  if (*P == '+' || *P == '-')
    ++P;
  if (!IsDigit(*P))
    return Text;
  long long Value = 0;
  for (; IsDigit(*P); ++P) {
    if (Value < EXPONENT_CAP)
      Value = Value * 10 + (*P - '0');
    else
      Capped = true;
  }
  Exp = Negative ? -Value : Value;
  return P;
}

template <class Ext> Ext IntegerOf(const Decimal &D) {
  if (D.Extra < 0)
    return WidenWide<Ext>({0, D.Value});
  // Twenty digits may need 67 bits: form them exactly, round once.
  return WidenWide<Ext>(wide::Add(wide::Multiply(D.Value, 10), {0, (std::uint64_t)D.Extra}));
}

template <class Ext> double Magnitude(const Decimal &D, long long Exp, bool Capped) {
  if (D.Count == 0)
    return 0.0;
  long long Exp10 = D.Scale + Exp;
  if (Capped)
    Exp10 = Exp > 0 ? EXPONENT_LIMIT : -EXPONENT_LIMIT;
  if (Exp10 >= EXPONENT_LIMIT)
    return INFINITE;
  if (Exp10 <= -EXPONENT_LIMIT)
    return 0.0;
  // Most typed numbers: at most 19 digits over a power of ten below 10^64,
  // a quotient far inside the double range.
  if (D.Extra < 0 && Exp10 <= 0 && Exp10 > -64)
    return powten::IntegerOverPow10<Ext>(D.Value, (int)-Exp10);
  Ext Value = IntegerOf<Ext>(D);
  if (Exp10 > 0)
    Value = Value * powten::Pow10<Ext>((int)Exp10);
  else if (Exp10 < 0)
    Value = powten::DivideByPow10(Value, (int)-Exp10);
  // Rounding keeps the order, so only a double at either limit needs the
  // extended value's own compare.
  const double Rounded = ToDouble(Value);
  if (Rounded >= DBL_MAX)
    return Value > DBL_MAX ? INFINITE : Rounded;
  if (Rounded <= DBL_MIN)
    return Value < DBL_MIN ? 0.0 : Rounded;
  return Rounded;
}

// The plain decimal that most texts are: digits, then maybe a point and
// more digits, at most 19 in all and no exponent after them. Every one of
// its digits, leading zeros included, is taken by ReadMantissa below the
// 20th significant one, so the Decimal holds them as an integer under
// 10^19 with no 20th digit and a Scale of minus the fraction's digits;
// Magnitude then gives 0 for a zero and divides any other integer by
// 10^Fraction through IntegerOverPow10, as this does. Without fraction
// digits that is the integer widened (exactly: it has at most 64 bits)
// and rounded once to double, which is the integer's own conversion.
// FALSE, with nothing read, for every other text, which the general path
// reads.
template <class Ext> bool ReadPlainDecimal(const char *Text, const char **After, double *Result) {
  std::uint64_t Value = 0;
  const char *P = Text;
  for (; IsDigit(*P); ++P)
    Value = Value * 10 + (std::uint64_t)(*P - '0');
  const char *Point = P;
  if (*P == '.')
    for (++P; IsDigit(*P); ++P)
      Value = Value * 10 + (std::uint64_t)(*P - '0');
  const long long Digits = (P - Text) - (*Point == '.');
  if (Point == Text || Digits > MAX_SIGNIFICANT - 1 || (*P | 0x20) == 'e')
    return false;
  const int Fraction = *Point == '.' ? (int)(P - Point - 1) : 0;
  if (Fraction == 0)
    *Result = (double)Value;
  else
    *Result = Value == 0 ? 0.0 : powten::IntegerOverPow10<Ext>(Value, Fraction);
  *After = P;
  return true;
}

} // namespace

template <class Ext> double ParseDoubleWith(const char *Text, const char **End) {
  const char *P = Text;
  while (IsSpace(*P))
    ++P;
  bool Negative = *P == '-';
  if (*P == '+' || *P == '-')
    ++P;
  double Result;
  const char *After;
  if (ReadPlainDecimal<Ext>(P, &After, &Result)) {
    // Read already.
  } else if (Matches(P, "inf")) {
    After = P + (Matches(P + 3, "inity") ? 8 : 3);
    Result = INFINITE;
  } else if (Matches(P, "nan")) {
    After = P + 3;
    Result = std::numeric_limits<double>::quiet_NaN();
  } else {
    Decimal D;
    After = ReadMantissa(P, D);
    if (After == P) {
      if (End != nullptr)
        *End = Text;
      return 0.0;
    }
    long long Exp = 0;
    bool Capped = false;
    After = ReadExponent(After, Exp, Capped);
    Result = Magnitude<Ext>(D, Exp, Capped);
  }
  if (End != nullptr)
    *End = After;
  return Negative ? -Result : Result;
}

template double ParseDoubleWith<Ext80>(const char *, const char **);
#ifdef KORVANE_HAS_X87
template double ParseDoubleWith<X87>(const char *, const char **);
#endif

double ParseDouble(const char *Text, const char **End) {
  return ParseDoubleWith<Extended>(Text, End);
}
