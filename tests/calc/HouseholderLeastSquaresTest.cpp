/*
 * Compares the least squares solver with numpy on random problems that have more rows than
 * unknowns, fewer rows, or a repeated column. RandomProblem() makes the data, NumpySolution()
 * hands it to Python as one flat list of numbers, and the test compares rank and solution. Where
 * many solutions fit equally well, the one with the smallest norm is expected.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "calc/PythonReference.h"
#include "common/RunProgram.h"
#include "foundation/numbers/HouseholderLeastSquares.h"

namespace {

// Element (i, j) is at a[j · rows + i], the layout passed both to the solver and to the Python
// script.
struct SProblem {
  uint32_t rows, columns;
  std::vector<double> a;  // column after column
  std::vector<double> b;
};

// The fixed seed makes the numbers repeat from run to run. The size is multiplied as size_t, so it
// is not limited to 32 bits.
SProblem RandomProblem(uint32_t rows, uint32_t columns, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(-1, 1);
  SProblem p{rows, columns, std::vector<double>(size_t{rows} * columns), std::vector<double>(rows)};
  for (double& v : p.a) v = value(random);
  for (double& v : p.b) v = value(random);
  return p;
}

// numpy.linalg.lstsq's minimum-norm solutions of the same problems.
std::vector<double> NumpySolution(const SProblem& p) {
  // The list holds the two sizes, then the matrix, then the right side. The script reshapes to (n,
  // m) and transposes, because numpy reads row after row while the matrix is stored by columns.
  std::vector<double> args{double(p.rows), double(p.columns)};
  args.insert(args.end(), p.a.begin(), p.a.end());
  args.insert(args.end(), p.b.begin(), p.b.end());
  return calctest::PythonNumbers(std::string(calctest::kArgumentArray) +
                                     "m, n = int(a[0]), int(a[1])\nA = a[2:2+m*n].reshape(n, m).T\nb = a[2+m*n:]\n"
                                     "print(*[repr(v) for v in numpy.linalg.lstsq(A, b, rcond=None)[0]])",
                                 args);
}

TEST(HouseholderLeastSquaresTest, EqualsLstsqWithMinimumNorm) {
  CALC_REQUIRE_PYTHON("numpy");
  SProblem tall = RandomProblem(12, 5, 3);
  SProblem duplicated = RandomProblem(10, 6, 5);
  // With 10 rows, column 2 starts at 20 and column 4 at 40. The copy lowers the rank from 6 to 5,
  // so the solution is no longer unique.
  std::copy_n(duplicated.a.begin() + 2 * 10, 10, duplicated.a.begin() + 4 * 10);  // column 4 = column 2
  // Four equations for seven unknowns: the rank is at most 4.
  SProblem wide = RandomProblem(4, 7, 9);
  struct SCase {
    const char* name;
    SProblem problem;
    int32_t rank;
  };
  for (const SCase& c : {SCase{"tall", tall, 5}, SCase{"duplicated column", duplicated, 5}, SCase{"wide", wide, 4}}) {
    const std::vector<double> expected = NumpySolution(c.problem);
    ASSERT_EQ(expected.size(), c.problem.columns) << c.name;
    // The solver gets copies, so the problem itself stays as it was given to numpy.
    std::vector<double> a = c.problem.a;
    std::vector<double> b = c.problem.b;
    std::vector<double> x;
    CHouseholderLeastSquares solver;
    EXPECT_EQ(solver.Solve(a, c.problem.rows, c.problem.columns, b, 1e-10, x), c.rank) << c.name;
    for (size_t j = 0; j < x.size(); ++j) EXPECT_NEAR(x[j], expected[j], 1e-10) << c.name << " " << j;
  }
}

TEST(HouseholderLeastSquaresTest, ZeroMatrixHasRankZero) {
  std::vector<double> a(6, 0.0);
  std::vector<double> b{1, 2, 3};
  std::vector<double> x;
  CHouseholderLeastSquares solver;
  // With a zero matrix each x leaves the same residual, so the smallest solution is all zeros
  // whatever the right side is.
  EXPECT_EQ(solver.Solve(a, 3, 2, b, 1e-10, x), 0);
  EXPECT_EQ(x, (std::vector<double>{0, 0}));
}

}  // namespace
