/*
 * Compares the solver with scipy's nnls on random systems, then checks an exact solution and
 * inputs that cannot be solved. Each system is built twice from the same numbers, as vectors for
 * the solver and as Python text for scipy.
 */
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "sample/NonNegativeLeastSquares.h"

namespace {

// Seventeen significant digits bring a double back unchanged, so both solvers work on the same
// system.
std::string PythonList(const std::vector<double>& values) {
  std::ostringstream out;
  out.precision(17);
  out << "[";
  for (double v : values) out << v << ",";
  out << "]";
  return out.str();
}

TEST(NonNegativeLeastSquares, MatchesScipy) {
  const std::string missing = testsupport::MissingPythonModules({"scipy", "numpy"});
  if (!missing.empty()) GTEST_SKIP() << missing;
  // The fixed seed gives the same systems on every run.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(0.0, 1.0);
  // Spectra-like systems: more masses than components, and some with a negative least-squares part.
  for (const auto& [m, n] : std::vector<std::pair<int, int>>{{8, 5}, {6, 3}, {12, 6}, {4, 4}, {5, 2}}) {
    std::vector<std::vector<double>> a(static_cast<size_t>(m), std::vector<double>(static_cast<size_t>(n)));
    std::vector<double> b(static_cast<size_t>(m));
    std::string rows = "[";
    for (int i = 0; i < m; ++i) {
      std::vector<double> row;
      for (int j = 0; j < n; ++j) row.push_back(a[i][j] = value(random));
      rows += PythonList(row) + ",";
      // The shift puts the values between -0.3 and 0.7, so some systems push a component below
      // zero and make the constraint matter.
      b[static_cast<size_t>(i)] = value(random) - 0.3;
    }
    rows += "]";
    const auto out =
        testsupport::RunProgram({testsupport::kSystemPython, "-c",
                                 "import numpy, scipy.optimize\nx, _ = scipy.optimize.nnls(numpy.array(" + rows +
                                     "), numpy.array(" + PythonList(b) + "))\nprint(*['%.17g' % v for v in x])"});
    ASSERT_EQ(out.exitCode, 0);
    std::istringstream expected(out.output);
    const std::vector<double> x = SolveNonNegativeLeastSquares(a, b);
    ASSERT_EQ(x.size(), static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
      // If the output runs short this stays -1, which no non-negative component can match.
      double e = -1;
      expected >> e;
      EXPECT_NEAR(x[static_cast<size_t>(j)], e, 1e-9) << m << "x" << n << " component " << j;
    }
  }
}

TEST(NonNegativeLeastSquares, ExactAndEmptySystems) {
  // The rows hold exactly for x = (2, 3): 2, 2 * 3 = 6 and 2 + 3 = 5.
  const std::vector<double> x = SolveNonNegativeLeastSquares({{1, 0}, {0, 2}, {1, 1}}, {2, 6, 5});
  EXPECT_NEAR(x[0], 2.0, 1e-12);
  EXPECT_NEAR(x[1], 3.0, 1e-12);
  EXPECT_TRUE(SolveNonNegativeLeastSquares({}, {}).empty());
  EXPECT_TRUE(SolveNonNegativeLeastSquares({{1, 2}}, {1, 2}).empty());  // rows and values differ
}

}  // namespace
