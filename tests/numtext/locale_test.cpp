#include "loan/numtext.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Texts must not follow a country setting, whatever the application object
// sets from the environment.
class UnderLocale : public ::testing::TestWithParam<const char *> {
protected:
  void SetUp() override {
    if (std::setlocale(LC_ALL, GetParam()) == nullptr)
      GTEST_SKIP() << GetParam() << " is not installed";
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(UnderLocale, TextsAreUnchanged) {
  char Out[FIXED_TEXT_MAX];
  FormatFixed(1234567.125, 2, Out);
  EXPECT_STREQ(Out, "1234567.13");
  FormatFixed(6.5, 3, Out);
  EXPECT_STREQ(Out, "6.500");
  FormatInt(-2025, 0, Out);
  EXPECT_STREQ(Out, "-2025");
  EXPECT_EQ(ParseDouble("1234.5", nullptr), 1234.5);
  EXPECT_EQ(ParseDouble("1234,5", nullptr), 1234);
}

INSTANTIATE_TEST_SUITE_P(Countries, UnderLocale, ::testing::Values("de_DE.UTF-8", "fr_FR.UTF-8"));

TEST(UnderNumericLocale, TextsAreUnchanged) {
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
    GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  char Out[FIXED_TEXT_MAX];
  FormatFixed(0.5, 2, Out);
  EXPECT_STREQ(Out, "0.50");
  EXPECT_EQ(ParseDouble("0.25", nullptr), 0.25);
  std::setlocale(LC_NUMERIC, "C");
}

} // namespace
