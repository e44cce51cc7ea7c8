// Fixed-point and integer texts. The fixed-point digits come from the
// value scaled into [1, 10) in extended precision; the digit loop then runs
// on the 64-bit significand as an integer, which reproduces the extended
// arithmetic exactly and avoids a slow float-to-integer step per digit.
//
// Which values take which path through FormatFixed, each with one carry
// for each of its two roundings (the short form's last digit, then the
// digit after the last decimal):
//   - values that lie clearly between two rounding points and below 2^52
//     units of the last decimal, zeros among them: the scaled value rounded
//     to the nearest unit (RoundsPlainly), which gives the loop's text
//     without running it; below 10^9 units in a function of their own for
//     each number of decimals (FormatFixedAs);
//   - infinities and not-a-numbers: their words;
//   - values whose rounding digit lies before the first significant digit
//     (below 0.001 for two decimals, 0.0001 for three): zeros as well;
//   - every value whose digits up to the rounding digit number at most 19
//     (for two decimals every amount below 10^16): the digits as one
//     integer, which the rounding carries by plain addition (LeadingDigits,
//     WriteLeading);
//   - larger values: the digits as text, carried through nines
//     (ShortDigits, WriteDigits).
// The integers of the texts come from loan/digits.h, two digits per
// multiply. FormatFixedField writes the text straight into the
// field when its magnitude surely fits, else through a buffer that can
// hold any text.
// tests/numtext/reference_test.cpp runs every path against one plain
// step-by-step model of the digit loop and proves that they agree (the
// random bits cover every binary exponent, the amounts the integer path,
// the runs of nines both carries); tests/numtext/field_test.cpp proves
// that a field holds the same text as FormatFixed.
#include "loan/numtext.h"

#include "loan/digits.h"
#include "loan/extended.h"
#include "loan/powten.h"
#include "loan/wide.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr int MAX_DIGITS = 21;

// The short decimal form: Digit[0] is worth 10^Exp10; digits past Count are
// zeros.
struct ShortForm {
  char Digit[MAX_DIGITS];
  int Count;
  int Exp10;
};

using digits::POW10;

// The tolerance 2^(2E-52) * 10^J of the digit loop, measured in units of
// 2^-60: 2^(2E+8) * 10^J, exact for every J used, and capped where it exceeds
// any remainder.
constexpr std::array<std::array<std::uint64_t, MAX_DIGITS>, 4> TOLERANCE = [] {
  std::array<std::array<std::uint64_t, MAX_DIGITS>, 4> Table{};
  for (int E = 0; E < 4; ++E) {
    const int Shift = 2 * E + 8;
    for (int J = 0; J < MAX_DIGITS; ++J) {
      const bool Fits = J < (int)POW10.size() && POW10[J] <= ~std::uint64_t(0) >> Shift;
      Table[E][J] = Fits ? POW10[J] << Shift : ~std::uint64_t(0);
    }
  }
  return Table;
}();

// Magnitude x = m * 2^e with 1 <= m < 2, subnormals included.
void SplitBinary(std::uint64_t Bits, double &Mantissa, int &Exp2) {
  int Biased = (int)((Bits >> 52) & 0x7ff);
  std::uint64_t Fraction = Bits & ((std::uint64_t(1) << 52) - 1);
  if (Biased == 0) {
    int Shift = __builtin_clzll(Fraction) - 11;
    Fraction = (Fraction << Shift) & ((std::uint64_t(1) << 52) - 1);
    Exp2 = -1022 - Shift;
  } else {
    Exp2 = Biased - 1023;
  }
  std::uint64_t MantissaBits = (std::uint64_t(1023) << 52) | Fraction;
  std::memcpy(&Mantissa, &MantissaBits, sizeof Mantissa);
}

// Scales a positive finite x into s with 1 <= s < 10, x ~ s * 10^Exp10.
template <class Ext> Ext ScaleToUnit(double X, std::uint64_t Bits, int &Exp10) {
  double M;
  int E;
  SplitBinary(Bits, M, E);
  int W;
  if (E >= powten::ESTIMATE_MIN && E < powten::ESTIMATE_END) {
    // Every amount: the guess without the extended arithmetic.
    const powten::EstimateStep &Step = powten::ESTIMATE[E - powten::ESTIMATE_MIN];
    W = Step.Low + ((Bits & ((std::uint64_t(1) << 52) - 1)) >= Step.Step ? 1 : 0);
  } else {
    W = powten::ExponentEstimate<Ext>(E, M);
  }
  Ext S = Widen<Ext>(X);
  if (W < 0) {
    S = S * powten::SMALL<Ext>[(-W) % 64];
    S = S * powten::LARGE<Ext>[(-W) / 64];
  } else if (W > 0) {
    S = powten::DivideByPow10(S, W);
  }
  Exp10 = W;
  while (S < 1.0) {
    S = S * 10.0;
    --Exp10;
  }
  while (S >= 10.0) {
    S = powten::DivideByPow10(S, 1);
    ++Exp10;
  }
  return S;
}

// One step of the digit loop on r = Rem * 2^-Frac: 10 * r rounded to a
// 64-bit significand (ties to even), split into its digit and new Rem.
// 10 * r < 10 * 2^63 needs at most 67 bits; Frac is 60 to 63.
int NextDigit(std::uint64_t &Rem, int Frac) {
  const wide::U128 P = wide::Multiply(Rem, 10);
  std::uint64_t Low = P.Low;
  std::uint64_t High = P.High;
  if (High != 0) {
    int Drop = 64 - std::countl_zero(High);
    std::uint64_t Mask = (std::uint64_t(1) << Drop) - 1;
    std::uint64_t Rest = Low & Mask;
    std::uint64_t Half = std::uint64_t(1) << (Drop - 1);
    Low &= ~Mask;
    if (Rest > Half || (Rest == Half && ((Low >> Drop) & 1) != 0)) {
      const std::uint64_t Up = Low + (Mask + 1);
      High += Up < Low ? 1 : 0;
      Low = Up;
    }
  }
  Rem = Low & ((std::uint64_t(1) << Frac) - 1);
  return (int)((High << (64 - Frac)) | (Low >> Frac));
}

// Adds one unit to the last digit, carrying through nines; a carry out of
// the first digit leaves a 1 and one more place before the point.
void CarryShortForm(ShortForm &Form) {
  for (int I = Form.Count - 1; I >= 0; --I) {
    if (Form.Digit[I] != '9') {
      ++Form.Digit[I];
      return;
    }
    Form.Digit[I] = '0';
  }
  Form.Digit[0] = '1';
  Form.Count = 1;
  ++Form.Exp10;
}

// The digit loop on s (1 <= s < 10), handing each digit to Take, which
// returns false once no later digit can reach the text. Returns whether the
// loop ended with r >= 0.5, so that the last digit rounds up.
// Each step rounds 10 * r to 64 significant bits, but every exact step
// drops one trailing bit of r's grid (10 = 2 * 5); after 3 - E steps the
// grid is 2^-60 and 10 * r fits 64 bits, so the rest runs on plain integers.
template <class Sink> bool RunDigits(ExtParts S, Sink &&Take) {
  const std::uint64_t Significand = S.Significand;
  const int E = S.Exponent;
  const int Coarsen = 3 - E;
  const int Frac = 63 - E;
  const std::uint64_t One = std::uint64_t(1) << Frac;
  const std::uint64_t *Tolerance = TOLERANCE[E].data();
  std::uint64_t Rem = Significand & (One - 1);
  if (!Take((int)(Significand >> Frac)))
    return false;
  int Count = 1;
  for (; Count <= Coarsen; ++Count) {
    std::uint64_t T = Tolerance[Count - 1] << Coarsen;
    if (!(T < Rem && One - Rem > T))
      return Rem >= One / 2;
    if (!Take(NextDigit(Rem, Frac)))
      return false;
  }
  Rem >>= Coarsen;
  constexpr std::uint64_t ONE = std::uint64_t(1) << 60;
  for (; Count < MAX_DIGITS && Tolerance[Count - 1] < Rem && ONE - Rem > Tolerance[Count - 1]; ++Count) {
    Rem *= 10;
    if (!Take((int)(Rem >> 60)))
      return false;
    Rem &= ONE - 1;
  }
  return Rem >= ONE / 2;
}

// The short digits of s. Only the first Needed digits reach the text, so
// the loop may stop once a later digit below 9 is taken: no final carry can
// pass it.
void ShortDigits(ExtParts S, int Needed, ShortForm &Form) {
  Form.Count = 0;
  auto Take = [&](int Digit) {
    Form.Digit[Form.Count++] = (char)('0' + Digit);
    return Form.Count <= Needed || Digit == 9;
  };
  if (RunDigits(S, Take))
    CarryShortForm(Form);
}

// The first Needed digits of the short form of s as one integer, its final
// carry included; Needed is at most 19, so the integer cannot overflow.
std::uint64_t LeadingDigits(ExtParts S, int Needed) {
  std::uint64_t Lead = 0;
  int Count = 0;
  auto Take = [&](int Digit) {
    if (Count++ < Needed) {
      Lead = Lead * 10 + (std::uint64_t)Digit;
      return true;
    }
    return Digit == 9;
  };
  bool Carry = RunDigits(S, Take);
  int Missing = Needed > Count ? Needed - Count : 0;
  Lead *= POW10[Missing];
  if (Carry)
    Lead += POW10[Missing];
  return Lead;
}

// The text of Lead, whose last digit is the one after the last decimal:
// rounded half up on that digit.
std::size_t WriteLeading(std::uint64_t Lead, int Decimals, char *Out) {
  const std::uint64_t Units = Lead / 10 + (Lead % 10 >= 5 ? 1 : 0);
  switch (Decimals) {
  case 0:
    return digits::PutUnits<0>(Units, Out);
  case 1:
    return digits::PutUnits<1>(Units, Out);
  case 2:
    return digits::PutUnits<2>(Units, Out);
  default:
    return digits::PutUnits<3>(Units, Out);
  }
}

// The units of the last decimal of a value that lies clearly between two
// rounding points, without the digit loop. The loop's short form lies
// within 2^-48 of the value, relative (its tolerance is at most 2^-49 and
// the scaling into [1, 10) adds under 2^-60), and the text rounds that
// short form half up; so wherever the value lies further than that from
// each half unit, the text is the value rounded to the nearest unit. The
// scaled double, itself within 2^-53, tells that once its distance from
// the half exceeds 2^-44 of it; its fraction is exact below 2^52. Zeros and
// the smallest values come out as no units, as the loop's zeros. FALSE for
// the values left to the loop: those nearer a half, the larger ones, and
// those that are not finite.
template <int Decimals> bool RoundsPlainly(double Magnitude, std::uint64_t &Units) {
  constexpr double SCALE = (double)POW10[Decimals];
  const double Scaled = Magnitude * SCALE;
  if (!(Scaled < 0x1p52))
    return false;
  // Below 2^52 the sum with 2^52 is the nearest whole number plus 2^52
  // (its unit in the last place is 1), so its low bits are the units: the
  // integer part, plus one where the fraction lies above the half (at the
  // half itself the check below refuses the value). The differences are
  // exact (Sterbenz), so Off is Scaled less that number, and the fraction
  // f is Off or Off + 1; either way |f - 0.5| is the exact 0.5 - |Off|, so
  // both round to the same double, and the check measures the distance
  // from the half exactly as Scaled - floor(Scaled) would.
  const double Sum = Scaled + 0x1p52;
  const double Off = Scaled - (Sum - 0x1p52);
  if (!(0.5 - std::fabs(Off) > Scaled * 0x1p-44))
    return false;
  std::memcpy(&Units, &Sum, sizeof Units);
  Units &= (std::uint64_t(1) << 52) - 1;
  return true;
}

char DigitAt(const ShortForm &Form, int Index) {
  return Index >= 0 && Index < Form.Count ? Form.Digit[Index] : '0';
}

// Adds one to the last digit of Text[0, Length), skipping the point and
// carrying through nines; returns the new length.
std::size_t CarryText(char *Text, std::size_t Length) {
  for (std::size_t I = Length; I-- > 0;) {
    if (Text[I] == '.')
      continue;
    if (Text[I] != '9') {
      ++Text[I];
      return Length;
    }
    Text[I] = '0';
  }
  std::memmove(Text + 1, Text, Length);
  Text[0] = '1';
  return Length + 1;
}

// Integer part, point and Decimals fraction digits of the short form, then
// the half-up rounding on the digit after the last one written.
std::size_t WriteDigits(const ShortForm &Form, int Decimals, char *Out) {
  std::size_t Length = 0;
  if (Form.Exp10 < 0) {
    Out[Length++] = '0';
  } else {
    for (int I = 0; I <= Form.Exp10; ++I)
      Out[Length++] = DigitAt(Form, I);
  }
  if (Decimals > 0) {
    Out[Length++] = '.';
    for (int J = 1; J <= Decimals; ++J)
      Out[Length++] = DigitAt(Form, Form.Exp10 + J);
  }
  if (DigitAt(Form, Form.Exp10 + Decimals + 1) >= '5')
    Length = CarryText(Out, Length);
  return Length;
}

std::size_t WriteZero(int Decimals, char *Out) {
  Out[0] = '0';
  if (Decimals == 0)
    return 1;
  Out[1] = '.';
  std::memset(Out + 2, '0', (std::size_t)Decimals);
  return (std::size_t)Decimals + 2;
}

std::size_t CopyText(const char *Text, char *Out) {
  std::size_t Length = std::strlen(Text);
  std::memcpy(Out, Text, Length);
  return Length;
}

// The text of a magnitude (Bits its bits) that RoundsPlainly leaves to the
// digit loop. Kept out of line, so that the values that round plainly pay
// for neither its frame nor its stack guard.
template <class Ext>
[[gnu::noinline]] std::size_t WriteByDigits(double Magnitude, std::uint64_t Bits, int Decimals, char *Out) {
  if ((Bits >> 52) == 0x7ff)
    return CopyText((Bits << 12) != 0 ? "nan" : "infinity", Out);
  ShortForm Form;
  const ExtParts S = PartsOf(ScaleToUnit<Ext>(Magnitude, Bits, Form.Exp10));
  int Needed = Form.Exp10 + Decimals + 2;
  if (Needed <= 0) {
    // Every written digit and the rounding digit lie before the first
    // significant one, even after a carry raises it one place.
    return WriteZero(Decimals, Out);
  }
  if (Needed < (int)POW10.size()) {
    // Every amount: the digits that reach the text fit one integer, which
    // rounds and carries by plain arithmetic.
    return WriteLeading(LeadingDigits(S, Needed), Decimals, Out);
  }
  ShortDigits(S, Needed, Form);
  return WriteDigits(Form, Decimals, Out);
}

// FormatFixedWith for one count of decimals, so that the scale and the
// point's place are constants: every value.
template <class Ext, int Decimals> [[gnu::noinline]] std::size_t FormatAnyAs(double Value, char *Out) {
  std::uint64_t Bits;
  std::memcpy(&Bits, &Value, sizeof Bits);
  std::size_t Length = 0;
  if ((Bits >> 63) != 0)
    Out[Length++] = '-';
  Bits &= ~(std::uint64_t(1) << 63);
  double Magnitude;
  std::memcpy(&Magnitude, &Bits, sizeof Magnitude);
  if (std::uint64_t Units = 0; RoundsPlainly<Decimals>(Magnitude, Units))
    Length += digits::PutUnits<Decimals>(Units, Out + Length);
  else
    Length += WriteByDigits<Ext>(Magnitude, Bits, Decimals, Out + Length);
  Out[Length] = '\0';
  return Length;
}

// FormatAnyAs, with the amounts that round plainly to less than 10^9 units
// written here in one pass, in a frame that calls nothing and keeps its few
// values in scratch registers; the rest goes on to FormatAnyAs.
template <class Ext, int Decimals> [[gnu::noinline]] std::size_t FormatFixedAs(double Value, char *Out) {
  std::uint64_t Bits;
  std::memcpy(&Bits, &Value, sizeof Bits);
  const std::uint64_t MagnitudeBits = Bits & ~(std::uint64_t(1) << 63);
  double Magnitude;
  std::memcpy(&Magnitude, &MagnitudeBits, sizeof Magnitude);
  std::uint64_t Units = 0;
  if (!RoundsPlainly<Decimals>(Magnitude, Units) || Units >= 1000000000)
    return FormatAnyAs<Ext, Decimals>(Value, Out);
  // The sign goes first either way: the first digit overwrites it when the
  // sign bit is clear.
  Out[0] = '-';
  const std::size_t Sign = Bits >> 63;
  const std::size_t Length = Sign + digits::PutPointed<Decimals>((std::uint32_t)Units, Out + Sign);
  Out[Length] = '\0';
  return Length;
}

} // namespace

template <class Ext> std::size_t FormatFixedWith(double Value, int Decimals, char *Out) {
  // Beyond three decimals the text could outgrow FIXED_TEXT_MAX.
  if (Decimals == 2)
    return FormatFixedAs<Ext, 2>(Value, Out);
  if (Decimals >= 3)
    return FormatFixedAs<Ext, 3>(Value, Out);
  if (Decimals == 1)
    return FormatFixedAs<Ext, 1>(Value, Out);
  return FormatFixedAs<Ext, 0>(Value, Out);
}

namespace {

// Whether the fixed-point text of Value surely fits Size bytes, judged from
// its magnitude alone: below 10^D the text has at most D + 1 integer digits
// (rounding may carry into one more). Values near or beyond the bound, and
// the words for infinity and nan, answer false.
bool SurelyFits(double Value, int Decimals, std::size_t Size) {
  // 10^0 to 10^22, every power a double holds exactly.
  static constexpr std::array<double, 23> BOUND = powten::PowersOfTen<double, 23>();
  Decimals = Decimals < 0 ? 0 : (Decimals > 3 ? 3 : Decimals);
  std::size_t Fixed = 1 + (std::signbit(Value) ? 1 : 0) + (Decimals > 0 ? (std::size_t)Decimals + 1 : 0);
  if (Size <= Fixed)
    return false;
  std::size_t Digits = Size - Fixed - 1;
  return std::fabs(Value) < BOUND[Digits < BOUND.size() ? Digits : BOUND.size() - 1];
}

} // namespace

template <class Ext> std::size_t FormatFixedFieldWith(double Value, int Decimals, char *Out, std::size_t Size) {
  if (SurelyFits(Value, Decimals, Size))
    return FormatFixedWith<Ext>(Value, Decimals, Out);
  if (Size == 0)
    return 0;
  char Text[FIXED_TEXT_MAX];
  std::size_t Length = FormatFixedWith<Ext>(Value, Decimals, Text);
  if (Length >= Size) {
    const char *Word = Text[0] == '-' && Size > sizeof "-overflow" - 1 ? "-overflow" : "overflow";
    Length = std::strlen(Word);
    if (Length >= Size)
      Length = 0;
    std::memcpy(Text, Word, Length);
  }
  std::memcpy(Out, Text, Length);
  Out[Length] = '\0';
  return Length;
}

template std::size_t FormatFixedWith<Ext80>(double, int, char *);
template std::size_t FormatFixedFieldWith<Ext80>(double, int, char *, std::size_t);
#ifdef KORVANE_HAS_X87
template std::size_t FormatFixedWith<X87>(double, int, char *);
template std::size_t FormatFixedFieldWith<X87>(double, int, char *, std::size_t);
#endif

std::size_t FormatFixed(double Value, int Decimals, char *Out) {
  return FormatFixedWith<Extended>(Value, Decimals, Out);
}

std::size_t FormatFixedField(double Value, int Decimals, char *Out, std::size_t Size) {
  return FormatFixedFieldWith<Extended>(Value, Decimals, Out, Size);
}

bool FixedUnitsPlainly(double Value, int Decimals, std::uint64_t *Units) {
  const double Magnitude = std::fabs(Value);
  // The same choice of decimals as FormatFixedWith's.
  if (Decimals == 2)
    return RoundsPlainly<2>(Magnitude, *Units);
  if (Decimals >= 3)
    return RoundsPlainly<3>(Magnitude, *Units);
  if (Decimals == 1)
    return RoundsPlainly<1>(Magnitude, *Units);
  return RoundsPlainly<0>(Magnitude, *Units);
}

std::size_t FormatInt(std::int32_t Value, int Width, char *Out) {
  Width = Width < 0 ? 0 : (Width > (int)INT_TEXT_MAX - 1 ? (int)INT_TEXT_MAX - 1 : Width);
  const std::uint32_t Magnitude = Value < 0 ? 0u - (std::uint32_t)Value : (std::uint32_t)Value;
  std::size_t Length = 0;
  if (Width > 0) {
    const std::size_t Count = digits::DigitCount(Magnitude) + (Value < 0 ? 1 : 0);
    while (Length + Count < (std::size_t)Width)
      Out[Length++] = ' ';
  }
  if (Value < 0)
    Out[Length++] = '-';
  Length += digits::PutDigits(Magnitude, Out + Length);
  Out[Length] = '\0';
  return Length;
}
