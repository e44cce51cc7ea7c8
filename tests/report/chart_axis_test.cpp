#include "report/chartdata.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace {

struct AxisCase {
  double Low, High;
  double Lo, Hi, Step;
  int Decimals;
};

TEST(MakeChartAxis, ContractExample) {
  CHARTAXIS A = MakeChartAxis(0, 99900.45);
  EXPECT_EQ(A.Lo, 0);
  EXPECT_EQ(A.Hi, 100000);
  EXPECT_EQ(A.Step, 20000);
}

TEST(MakeChartAxis, HoldsZeroAndEveryFigureInRoundSteps) {
  static const AxisCase Cases[] = {
      {0,        599.55,  0,        600,     200,   0},
      {-1234.5,  0,       -1500,    0,       500,   0},
      {-20,      30,      -20,      30,      10,    0},
      {0.25,     2.5,     0,        2.5,     0.5,   2}, // the axis starts at 0 below positive figures
      {0,        0.003,   0,        0.01,    0.01,  2}, // a cent is the smallest step
      {0,        0,       0,        1,       1,     0}, // only zeros: one step above 0
      {NAN,      NAN,     0,        1,       1,     0}, // no figure at all
      {0,        DBL_MAX, 0,        DBL_MAX, 5e307, 0}, // a rounded end would be infinite
      {-DBL_MAX, DBL_MAX, -DBL_MAX, DBL_MAX, 1e308, 0},
  };
  for (const AxisCase &Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.Low) + " to " + std::to_string(Case.High));
    CHARTAXIS A = MakeChartAxis(Case.Low, Case.High);
    EXPECT_EQ(A.Lo, Case.Lo);
    EXPECT_EQ(A.Hi, Case.Hi);
    EXPECT_DOUBLE_EQ(A.Step, Case.Step);
    EXPECT_EQ(A.Decimals, Case.Decimals);
  }
}

} // namespace
