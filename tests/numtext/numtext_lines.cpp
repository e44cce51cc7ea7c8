// Prints the number texts of a fixed pseudo-random sample, one line each, so
// that the builds for two CPUs can be compared byte for byte: for a decimal
// text, the bits of the double it reads as and that double's texts with 0
// to 3 decimals; for a double's random bit pattern, its texts alike.
//   numtext_lines COUNT    COUNT lines of each kind
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "loan/numtext.h"

namespace {

// A sequence that is the same on every CPU: plain 64-bit integer steps.
std::uint64_t State = 20261225;
std::uint64_t Next() {
  State += 0x9e3779b97f4a7c15u;
  std::uint64_t Z = State;
  Z = (Z ^ (Z >> 30)) * 0xbf58476d1ce4e5b9u;
  Z = (Z ^ (Z >> 27)) * 0x94d049bb133111ebu;
  return Z ^ (Z >> 31);
}
unsigned Below(unsigned Limit) {
  return (unsigned)(Next() % Limit);
}

void AppendDigits(std::string &Text, unsigned Count) {
  while (Count-- > 0)
    Text += (char)('0' + Below(10));
}

// A text as a person or a file may give it: a sign, up to 25 integer
// digits, up to 25 decimals, sometimes an exponent, sometimes junk after it.
std::string RandomText() {
  static const char *const Signs[] = {"", "", "", "-", "+", " "};
  std::string Text = Signs[Below(6)];
  AppendDigits(Text, Below(26));
  if (Below(3) != 0) {
    Text += '.';
    AppendDigits(Text, Below(26));
  }
  if (Below(6) == 0)
    Text += "e" + std::to_string((int)Below(700) - 350);
  if (Below(20) == 0)
    Text += "x,5";
  return Text;
}

void PrintTexts(double Value) {
  char Out[FIXED_TEXT_MAX];
  for (int Decimals = 0; Decimals <= 3; ++Decimals) {
    FormatFixed(Value, Decimals, Out);
    std::printf("\t%s", Out);
  }
  std::printf("\n");
}

} // namespace

int main(int argc, char **argv) {
  long Count = argc == 2 ? std::strtol(argv[1], nullptr, 10) : 0;
  if (Count <= 0) {
    std::fprintf(stderr, "usage: numtext_lines COUNT\n");
    return 2;
  }
  for (long Line = 0; Line < Count; ++Line) {
    std::string Text = RandomText();
    double Value = ParseDouble(Text.c_str(), nullptr);
    std::uint64_t Bits;
    std::memcpy(&Bits, &Value, sizeof Bits);
    std::printf("%s\t%016llx", Text.c_str(), (unsigned long long)Bits);
    PrintTexts(Value);
  }
  for (long Line = 0; Line < Count; ++Line) {
    std::uint64_t Bits = Next();
    double Value;
    std::memcpy(&Value, &Bits, sizeof Value);
    std::printf("%016llx", (unsigned long long)Bits);
    PrintTexts(Value);
  }
  return 0;
}
