/*
 * Checks the non-negative least-squares solver against scipy on random systems and on the DFT
 * systems of measured isotherms, then its edge cases and its run states. A solver is built on
 * pointers to a matrix and a right-hand side, set up through its setters, and driven either by Run
 * or by Setup and repeated Step calls. The start mode may change the path but not the answer, so
 * both starts are held to the same reference.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "calc/KernelSystems.h"
#include "calc/pores/DFTCalc.h"
#include "calc/pores/NumNNLS.h"
#include "calc/PythonReference.h"
#include "common/RunProgram.h"

namespace {

// Owns the matrix and right-hand side whose addresses the solver is given, so a problem has to
// outlive its solver.
struct SNnlsProblem {
  CDoubleMatrix a;
  CDoubleArray b;
};

// Entries are drawn from -1 to 1, so an unconstrained solution may well have negative coefficients
// and the constraint gets work to do. The seed makes a problem repeatable.
SNnlsProblem RandomNnlsProblem(uint32_t rows, uint32_t columns, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(-1, 1);
  SNnlsProblem p{CDoubleMatrix(rows, columns), CDoubleArray{}};
  for (uint32_t i = 0; i < rows; ++i) {
    for (uint32_t j = 0; j < columns; ++j) p.a.SetAt(i, j, value(random));
    p.b.Add(value(random));
  }
  return p;
}

std::vector<double> ScipyNNLS(const SNnlsProblem& p) {
  // Rows and columns go first, as Python needs them to reshape the flat list; the matrix follows
  // row by row, then the right-hand side.
  std::vector<double> args{double(p.a.GetRowCount()), double(p.a.GetColumnCount())};
  for (const CDoubleArray& row : p.a.Rows()) args.insert(args.end(), row.Values().begin(), row.Values().end());
  args.insert(args.end(), p.b.Values().begin(), p.b.Values().end());
  return calctest::PythonNumbers(
      std::string(calctest::kArgumentArray) +
          "from scipy.optimize import nnls\nm, n = int(a[0]), int(a[1])\n"
          "A = a[2:2+m*n].reshape(m, n)\nprint(*[repr(float(v)) for v in nnls(A, a[2+m*n:])[0]])",
      args);
}

TEST(NumNNLSTest, EqualsScipyInBothStartModes) {
  CALC_REQUIRE_PYTHON("scipy");
  for (unsigned seed : {1u, 2u, 3u}) {
    const SNnlsProblem p = RandomNnlsProblem(20, 8, seed);
    const std::vector<double> expected = ScipyNNLS(p);
    ASSERT_EQ(expected.size(), 8u);
    // With 20 rows for 8 independent columns the minimum is unique, so the coefficients can be
    // compared one by one from either start.
    for (int32_t mode : {CNumNNLS::kAllZero, CNumNNLS::kAllFree}) {
      CNumNNLS nnls(&p.a, &p.b);
      nnls.SetStartMode(mode);
      nnls.SetTolerance(1e-10);
      nnls.SetGradientThreshold(1e-12);
      nnls.Run();
      const CDoubleArray& x = nnls.GetSolution();
      ASSERT_EQ(x.GetCount(), 8u);
      for (uint32_t j = 0; j < 8; ++j) EXPECT_NEAR(x[j], expected[j], 1e-9) << seed << " " << mode << " " << j;
    }
  }
}

// The DFT fits of the measured isotherms on the published kernel (ill-conditioned, many columns at zero), with
// the solver set up as the fit sets it up, and from either start at the free start's entering test.
TEST(NumNNLSTest, KernelSystemsEqualScipy) {
  CALC_REQUIRE_PYTHON("scipy");
  const calctest::SDFTModelFile kernel = calctest::PublishedKernel(ALDRANE_SOURCE_DIR);
  ASSERT_EQ(kernel.widths.size(), 77u);
  for (const char* isotherm : calctest::kMeasuredIsotherms) {
    for (double lambda : {0.0, 0.05}) {
      const SDFTSystem system =
          calctest::KernelSystem(kernel, calctest::AdsorptionBranch(ALDRANE_SOURCE_DIR, isotherm), lambda);
      const std::vector<double> expected = ScipyNNLS({system.m_matrix, system.m_rhs});
      const uint32_t n = system.m_matrix.GetColumnCount();
      ASSERT_EQ(n, 77u) << isotherm;
      ASSERT_EQ(expected.size(), n) << isotherm;
      // The bound follows the largest coefficient, because many expected values are 0 and a
      // relative bound on those would have no width.
      const double scale = *std::max_element(expected.begin(), expected.end());
      double largest = 0;
      // Only the first m_rows.size() entries of the right-hand side count towards the threshold,
      // not the whole array.
      for (uint32_t r = 0; r < system.m_rows.size(); ++r) largest = std::max(largest, system.m_rhs[r]);
      // The casts give the list one element type, which -1 and the enumerators need to stand
      // together.
      for (int32_t mode : {-1, int32_t{CNumNNLS::kAllZero}, int32_t{CNumNNLS::kAllFree}}) {
        CNumNNLS nnls(&system.m_matrix, &system.m_rhs);
        SetUpDFTSolver(nnls, system);  // -1: as it stands
        // The override must follow SetUpDFTSolver, so that the mode and threshold under test are
        // the ones that hold.
        if (mode >= 0) {
          nnls.SetStartMode(mode);
          nnls.SetGradientThreshold(1e-5 * largest);
        }
        nnls.Run();
        const CDoubleArray& x = nnls.GetSolution();
        ASSERT_EQ(x.GetCount(), n);
        for (uint32_t j = 0; j < n; ++j)
          EXPECT_NEAR(x[j], expected[j], 1e-8 * scale) << isotherm << " λ " << lambda << " start " << mode << " " << j;
      }
    }
  }
}

TEST(NumNNLSTest, ZeroRightHandSideEntersNothing) {
  SNnlsProblem p = RandomNnlsProblem(6, 4, 7);
  // With b = 0 the start x = 0 is already the best answer and no column has a reason to enter.
  p.b = CDoubleArray(std::vector<double>(6, 0.0));
  CNumNNLS nnls(&p.a, &p.b);
  nnls.Run();
  EXPECT_EQ(nnls.GetSolution(), CDoubleArray(std::vector<double>(4, 0.0)));
  EXPECT_EQ(nnls.GetIterationCount(), 0);
}

TEST(NumNNLSTest, PositiveSolutionIsTheFirstSolve) {
  CDoubleMatrix a(3, 2);
  for (uint32_t i = 0; i < 3; ++i) {
    a.SetAt(i, 0, 1.0 + i);
    a.SetAt(i, 1, 2.0 - i * 0.5);
  }
  CDoubleArray b;
  // The rows (1, 2), (2, 1.5), (3, 1) give b = 8, 8.5, 9, exactly 2 and 3 times the columns. Both
  // factors are positive, so the first free solve already meets the constraint.
  for (uint32_t i = 0; i < 3; ++i) b.Add(a.GetAt(i, 0) * 2 + a.GetAt(i, 1) * 3);
  CNumNNLS nnls(&a, &b);
  nnls.SetStartMode(CNumNNLS::kAllFree);
  nnls.Run();
  EXPECT_NEAR(nnls.GetSolution()[0], 2, 1e-12);
  EXPECT_NEAR(nnls.GetSolution()[1], 3, 1e-12);
  EXPECT_EQ(nnls.GetIterationCount(), 0) << "the main loop ends at its first step";
}

TEST(NumNNLSTest, IterationCapAndRerun) {
  const SNnlsProblem p = RandomNnlsProblem(12, 6, 4);
  CNumNNLS nnls(&p.a, &p.b);
  nnls.SetMaxIterations(1);
  nnls.Run();
  const CDoubleArray& x = nnls.GetSolution();
  EXPECT_LE(std::count_if(x.Values().begin(), x.Values().end(), [](double v) { return v > 0; }), 1);
  // A copy, since x is only a reference and could follow a change made by the second Run.
  const CDoubleArray once = x;
  nnls.Run();
  EXPECT_EQ(nnls.GetSolution(), once) << "a finished solver does nothing";
  // Raising the cap puts the finished solver back to not started, so the next Run computes again.
  nnls.SetMaxIterations(500);
  EXPECT_EQ(nnls.GetRunState(), CNumLongFunction::kNotStarted);
  nnls.Run();
  for (double v : nnls.GetSolution().Values()) EXPECT_GE(v, 0);
}

// A step at a time: the caller may drive the computation itself.
TEST(NumNNLSTest, SteppedRunAndHistory) {
  const SNnlsProblem p = RandomNnlsProblem(15, 7, 9);
  CNumNNLS whole(&p.a, &p.b);
  whole.Run();
  CNumNNLS stepped(&p.a, &p.b);
  stepped.SetHistorySize(8);
  stepped.Setup();
  // The bound of 1000 ends the loop should the solver never finish; the phase check below then
  // fails.
  int steps = 0;
  while (stepped.Step() && steps < 1000) ++steps;
  EXPECT_EQ(stepped.GetPhase(), CNumNNLS::kDone);
  for (uint32_t j = 0; j < 7; ++j) EXPECT_NEAR(stepped.GetSolution()[j], whole.GetSolution()[j], 1e-12);
}

}  // namespace
