// Householder least squares with column pivoting and a pseudo-rank (Lawson and Hanson's HFTI): the
// minimum-length solution of a rank-deficient problem.
#pragma once

#include <cstdint>
#include <vector>

class CHouseholderLeastSquares {
 public:
  // Solves min |A·x − b| for A of rows x columns held column after column (a copy is changed). The
  // pseudo-rank counts the leading diagonal values above tolerance times the first. Answers the rank.
  int32_t Solve(std::vector<double>& a, uint32_t rows, uint32_t columns, std::vector<double>& b, double tolerance,
                std::vector<double>& x);

 private:
  std::vector<double> m_norms;
  std::vector<uint32_t> m_pivots;
  std::vector<double> m_second;  // second-stage reflections: one row of columns values each
  std::vector<double> m_factors;
  std::vector<double> m_y;
};
