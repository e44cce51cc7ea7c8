#include "loan/numtext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(FormatFixedField, ContractExample) {
  char Out[32];
  EXPECT_EQ(FormatFixedField(1e30, 2, Out, sizeof Out), 8u);
  EXPECT_STREQ(Out, "overflow");
}

struct FieldCase {
  double Value;
  std::size_t Size;
  const char *Text;
};

TEST(FormatFixedField, WritesWholeTextOrOverflowWithinSize) {
  static const FieldCase Cases[] = {
      {1e10,  15, "10000000000.00" }, // exactly the needed size
      {1e10,  14, "overflow"       }, // one byte less
      {-1e10, 16, "-10000000000.00"},
      {-1e10, 15, "-overflow"      },
      {-1e10, 10, "-overflow"      },
      {-1e10, 9,  "overflow"       }, // the sign no longer fits
      {1e10,  8,  ""               }, // not even the word fits
      {1e10,  1,  ""               },
      {-0.0,  6,  "-0.00"          },
      {-0.0,  5,  "overflow"       },
  };
  for (const FieldCase &Case : Cases) {
    SCOPED_TRACE(std::string(Case.Text) + " in " + std::to_string(Case.Size));
    char Out[40];
    std::memset(Out, 'x', sizeof Out);
    std::size_t Length = FormatFixedField(Case.Value, 2, Out, Case.Size);
    if (std::strlen(Case.Text) < Case.Size) {
      EXPECT_STREQ(Out, Case.Text);
      EXPECT_EQ(Length, std::strlen(Case.Text));
    } else {
      EXPECT_EQ(Length, 0u);
      EXPECT_EQ(Out[0], '\0');
    }
    EXPECT_EQ(Out[Case.Size], 'x') << "wrote past the field";
  }
}

TEST(FormatFixedField, ZeroSizeWritesNothing) {
  char Out[1] = {'x'};
  EXPECT_EQ(FormatFixedField(1.0, 2, Out, 0), 0u);
  EXPECT_EQ(Out[0], 'x');
}

} // namespace
