/*
 * Checks how histogram bins are laid out and which bin a value falls into, on linear and
 * logarithmic scales. Known edges are tried one by one, then the counts of 2000 random values are
 * compared with numpy's.
 */
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "reports/render/graph/HistogramBins.h"

namespace {

TEST(HistogramBinsTest, BoundsAndOutOfRangeCounts) {
  SHistogramBins bins;
  // The ends are given in reverse, and Init must swap them: low becomes 1 and high 5.
  bins.Init(10, 5, 1, SHistogramBins::kLinear);
  EXPECT_DOUBLE_EQ(bins.low, 1);
  EXPECT_DOUBLE_EQ(bins.high, 5);
  // The upper end is not part of the last bin while the lower end belongs to the first; NaN goes
  // to the overflow.
  EXPECT_EQ(&bins.BinFor(5), &bins.overflow);
  EXPECT_EQ(&bins.BinFor(0.99), &bins.underflow);
  EXPECT_EQ(&bins.BinFor(NAN), &bins.overflow);
  EXPECT_EQ(&bins.BinFor(1), &bins.counts[0]);
  // Ten bins over 1 to 5 are 0.4 wide, so the first centre is 1 + 0.2.
  EXPECT_DOUBLE_EQ(bins.BinCentres()[0], 1.2);

  bins.Init(4, 1, 10000, SHistogramBins::kLogarithmic);
  const std::vector<double> centres = bins.BinCentres();
  // Each bin is one decade here and its centre is the geometric mean, sqrt(1 * 10).
  EXPECT_NEAR(centres[0], std::sqrt(10.0), 1e-9);
  EXPECT_EQ(&bins.BinFor(999), &bins.counts[2]);

  // No bins where there is no span or no logarithm.
  for (const auto& [low, high, kind] : {std::tuple{2.0, 2.0, 0}, std::tuple{0.0, 10.0, 1}, std::tuple{-1.0, 10.0, 1}}) {
    bins.Init(5, low, high, kind);
    EXPECT_EQ(bins.GetBinCount(), 0) << low << " " << kind;
    bins.Add(3);
    // A value is still counted when there are no bins. The sum stays 1 in each round because Init
    // also resets both outer counts.
    EXPECT_DOUBLE_EQ(bins.overflow + bins.underflow, 1);
  }
}

// The counts equal numpy.histogram's for values away from the bin edges.
TEST(HistogramBinsTest, CountsEqualNumpy) {
  std::mt19937 random(7);
  // Reaches past 0 to 10 on both sides, so some values must stay out of the bins, as numpy leaves
  // them out.
  std::uniform_real_distribution<double> value(-1.0, 11.0);
  std::ostringstream list;
  list.precision(17);
  SHistogramBins bins;
  bins.Init(12, 0.0, 10.0, SHistogramBins::kLinear);
  for (int i = 0; i < 2000; ++i) {
    const double v = value(random);
    list << (i ? "," : "") << v;
    bins.Add(v);
  }
  const std::string out = testsupport::RunProgram({"/usr/bin/python3", "-c",
                                                   "import numpy\nc, _ = numpy.histogram([" + list.str() +
                                                       "], bins=12, range=(0.0, 10.0))\nprint(*c)"})
                              .output;
  if (out.empty() || out.rfind("<", 0) == 0) GTEST_SKIP() << "numpy is not installed for /usr/bin/python3";
  std::istringstream counts(out);
  for (int i = 0; i < 12; ++i) {
    double expected = -1;
    counts >> expected;
    EXPECT_DOUBLE_EQ(bins.counts[static_cast<size_t>(i)], expected) << i;
  }
}

}  // namespace
