// Every 8-byte group becomes one double (and its low half one integer), so
// that one corpus file can hold several awkward values side by side.
#include "fuzz/checks.h"

#include "Korvane.h"
#include "loan/extended.h"
#include "loan/numtext.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

bool IsDigit(char C) {
  return C >= '0' && C <= '9';
}

// -?(infinity|nan|digits), digits followed by "." and exactly Decimals
// digits when Decimals > 0; the integer part has no leading zero.
bool FollowsGrammar(const char *Text, int Decimals) {
  if (*Text == '-')
    ++Text;
  if (std::strcmp(Text, "infinity") == 0 || std::strcmp(Text, "nan") == 0)
    return true;
  const char *Integer = Text;
  while (IsDigit(*Text))
    ++Text;
  std::size_t IntegerDigits = (std::size_t)(Text - Integer);
  if (IntegerDigits == 0 || (IntegerDigits > 1 && Integer[0] == '0'))
    return false;
  if (Decimals == 0)
    return *Text == '\0';
  if (*Text++ != '.')
    return false;
  for (int I = 0; I < Decimals; ++I)
    if (!IsDigit(*Text++))
      return false;
  return *Text == '\0';
}

const char *CheckNonFinite(double Value, const char *Text) {
  const char *Word = std::isnan(Value) ? "nan" : "infinity";
  if (std::strcmp(Text + (std::signbit(Value) ? 1 : 0), Word) != 0)
    return "a value that is not finite is not written as its word";
  return nullptr;
}

// Within one unit of the last decimal, plus the digit loop's tolerance: it
// stops once the rest lies within 2^(2E-52) of the scaled value, a relative
// 2^-49 at most, so large values may lose their last decimals.
const char *CheckReadBack(double Value, int Decimals, const char *Text) {
  double Back = ParseDouble(Text, nullptr);
  Extended Unit = Widen<Extended>(1.0);
  for (int I = 0; I < Decimals; ++I)
    Unit = Unit / 10.0;
  Extended Tolerance = Widen<Extended>(std::ldexp(std::fabs(Value), -48));
  Extended Error = Back > Value ? Widen<Extended>(Back) - Value : Widen<Extended>(Value) - Back;
  if (Error > Unit + Tolerance)
    return "text does not read back as the value rounded";
  return nullptr;
}

// A whole number below 2^43 units of the last decimal is written exactly,
// every decimal a zero (its last digit lies far above the short form's
// tolerance): the read-back's tolerance would let a wrong last digit pass.
const char *CheckWhole(double Value, int Decimals, const char *Text) {
  static const double SCALE[] = {1.0, 10.0, 100.0, 1000.0};
  if (!(std::fabs(Value) * SCALE[Decimals] < 0x1p43) || std::trunc(Value) != Value)
    return nullptr;
  if (ParseDouble(Text, nullptr) != Value)
    return "a whole number is not written exactly";
  return nullptr;
}

const char *CheckFixed(double Value, int Decimals) {
  char Text[FIXED_TEXT_MAX];
  std::size_t Length = FormatFixed(Value, Decimals, Text);
  if (Length >= FIXED_TEXT_MAX || std::strlen(Text) != Length)
    return "fixed text length wrong or past its maximum";
  if (!FollowsGrammar(Text, Decimals))
    return "fixed text outside its grammar";
  if ((Text[0] == '-') != (bool)std::signbit(Value))
    return "minus sign does not follow the sign bit";
  if (!std::isfinite(Value))
    return CheckNonFinite(Value, Text);
  if (const char *Why = CheckWhole(Value, Decimals, Text))
    return Why;
  if (std::fabs(Value) < 1e15)
    return CheckReadBack(Value, Decimals, Text);
  return nullptr;
}

// The field sits in an exact-size heap block, so one byte too many is caught.
const char *CheckField(double Value, int Decimals) {
  char Full[FIXED_TEXT_MAX];
  std::size_t FullLength = FormatFixed(Value, Decimals, Full);
  std::unique_ptr<char[]> Field(new char[CCH_MONEY]);
  std::size_t Length = FormatFixedField(Value, Decimals, Field.get(), CCH_MONEY);
  if (Length >= CCH_MONEY || std::strlen(Field.get()) != Length)
    return "field text length wrong or not inside its field";
  if (FullLength < CCH_MONEY) {
    if (std::strcmp(Field.get(), Full) != 0)
      return "a text that fits its field was changed";
  } else if (std::strcmp(Field.get(), std::signbit(Value) ? "-overflow" : "overflow") != 0) {
    return "a text too long for its field does not read overflow";
  }
  return nullptr;
}

const char *CheckInt(std::int32_t Value) {
  for (int Width : {0, 4}) {
    char Text[INT_TEXT_MAX];
    std::size_t Length = FormatInt(Value, Width, Text);
    if (Length >= INT_TEXT_MAX || std::strlen(Text) != Length || Length < (std::size_t)Width)
      return "integer text length wrong";
    if (ParseDouble(Text, nullptr) != (double)Value)
      return "integer text does not read back";
  }
  return nullptr;
}

} // namespace

const char *CheckFormat(const std::uint8_t *Data, std::size_t Size) {
  for (std::size_t At = 0; At < Size; At += 8) {
    std::uint8_t Group[8] = {};
    std::memcpy(Group, Data + At, Size - At < 8 ? Size - At : 8);
    double Value;
    std::int32_t Whole;
    std::memcpy(&Value, Group, sizeof Value);
    std::memcpy(&Whole, Group, sizeof Whole);
    for (int Decimals = 0; Decimals <= 3; ++Decimals) {
      if (const char *Why = CheckFixed(Value, Decimals))
        return Why;
      if (const char *Why = CheckField(Value, Decimals))
        return Why;
    }
    if (const char *Why = CheckInt(Whole))
      return Why;
  }
  return nullptr;
}
