/*
 * Checks the arithmetic behind axis scales: rounding limits to steps, deciding on exponent form
 * and turning values into label text. Fixed examples cover the edge cases, and 500 random numbers
 * compare the grouped format with Python's, run as a separate program.
 */
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "reports/render/graph/GraphScale.h"

namespace {

using namespace NGraphScale;

TEST(GraphScaleTest, Rounding) {
  EXPECT_DOUBLE_EQ(FloorToMultiple(0.13, 0.1), 0.1);
  // Rounds toward minus infinity, not toward zero, so an axis minimum below zero still takes in
  // its data.
  EXPECT_DOUBLE_EQ(FloorToMultiple(-0.13, 0.1), -0.2);
  EXPECT_DOUBLE_EQ(CeilToMultiple(0.87, 0.1), 0.9);
  EXPECT_NEAR(CeilToMultiple(0.3, 0.1), 0.3, 1e-12) << "a multiple stays, whatever the division gives";
  EXPECT_DOUBLE_EQ(RoundUpToStep(1000, 5), 1000);
  // The step counts in units of the value's decade: for 320 that is 2 * 100, so up gives 400 and
  // down gives 200.
  EXPECT_DOUBLE_EQ(RoundUpToStep(320, 2), 400);
  EXPECT_DOUBLE_EQ(RoundDownToStep(320, 2), 200);
  EXPECT_DOUBLE_EQ(RoundDownToStep(1.5, 2), 1) << "below 1 the decade's start";
  EXPECT_TRUE(NeedsExponentForm(0, 5e-7, 1e-7));
  EXPECT_TRUE(NeedsExponentForm(0, 2e9, 1e8));
  EXPECT_FALSE(NeedsExponentForm(0, 1, 0.1));
  // The same size of step gives plain labels here: 1e8 is still written out, while 2e9 above is
  // not.
  EXPECT_FALSE(NeedsExponentForm(-1e8, 0, 1e7));
}

TEST(GraphScaleTest, TickLabels) {
  CStr label;
  CStr exponent;
  // The step sets the decimals: 0.01 gives two.
  FormatTickLabel(12345.678, 0.01, label, exponent, true, false, true);
  EXPECT_EQ(label.ToUtf8(), "12,345.68");
  EXPECT_TRUE(exponent.IsEmpty());
  FormatTickLabel(3e-7, 1e-7, label, exponent, true, true, true);
  EXPECT_EQ(label.ToUtf8(), "3 x 10");
  EXPECT_EQ(exponent.ToUtf8(), "-7");
  // The mantissa uses the value's own decade, -6, and the step of 1e-7 is a tenth of that, hence
  // one decimal.
  FormatTickLabel(-1.5e-6, 1e-7, label, exponent, true, true, true);
  EXPECT_EQ(label.ToUtf8(), "-1.5 x 10");
  EXPECT_EQ(exponent.ToUtf8(), "-6");
  // Zero has no decade of its own and takes that of the step.
  FormatTickLabel(0, 1e-7, label, exponent, true, true, true);
  EXPECT_EQ(label.ToUtf8(), "0 x 10");
  EXPECT_EQ(exponent.ToUtf8(), "-7");
  FormatTickLabel(1e12, 1e12, label, exponent, false, true, false);
  EXPECT_EQ(label.ToUtf8(), "10");
  EXPECT_EQ(exponent.ToUtf8(), "12");
  FormatTickLabel(0.05, 10, label, exponent, false, false, true);
  EXPECT_EQ(label.ToUtf8(), "0.05") << "a log axis labels by the value's own decade";
  // A step of 0 gives no number of decimals, so a marker text appears instead of a value.
  FormatTickLabel(1, 0, label, exponent, true, false, true);
  EXPECT_EQ(label.ToUtf8(), "????");
  EXPECT_EQ(FormatGroupedNumber(-0.001, 2).ToUtf8(), "-0.00");
  EXPECT_EQ(FormatGroupedNumber(1234567, 0).ToUtf8(), "1,234,567");
  EXPECT_EQ(FormatGroupedNumber(NAN, 2).ToUtf8(), "nan");
}

// FormatGroupedNumber agrees with Python's format(v, ',.{d}f') for values that are not ties.
TEST(GraphScaleTest, GroupedNumbersEqualPython) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> decade(-3, 8);
  std::uniform_int_distribution<int> decimals(0, 4);
  std::vector<std::pair<double, int>> cases;
  while (cases.size() < 500) {
    const double v = unit(random) * std::pow(10.0, decade(random));
    const int d = decimals(random);
    const double scaled = std::fabs(v) * std::pow(10.0, d);
    // Near ties are left out, such as 0.125 at two decimals, which scales to 12.5 and could be
    // rounded either way.
    if (scaled > 1e12 || std::fabs(scaled - std::floor(scaled) - 0.5) < 1e-3) continue;
    cases.emplace_back(v, d);
  }
  std::ostringstream script;
  // Seventeen digits carry a double through text unchanged, so Python formats the very same value.
  script.precision(17);
  script << "for v, d in [";
  for (const auto& [v, d] : cases) script << "(" << v << "," << d << "),";
  script << "]: print(format(v, ',.%df' % d))";
  const std::string out = testsupport::RunProgram({"/usr/bin/python3", "-c", script.str()}).output;
  ASSERT_NE(out.rfind("<", 0), 0u) << out;
  std::istringstream lines(out);
  for (const auto& [v, d] : cases) {
    std::string expected;
    // Python prints one line per case in the order of the list, so the two are read in step.
    std::getline(lines, expected);
    EXPECT_EQ(FormatGroupedNumber(v, d).ToUtf8(), expected) << v << " " << d;
  }
}

}  // namespace
