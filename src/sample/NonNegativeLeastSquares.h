// Non-negative least squares (Lawson and Hanson): the x >= 0 that minimises |A x - b|.
#pragma once

#include <vector>

// A is given by rows (m rows of n values). Answers x (n values); an empty A gives an empty x.
std::vector<double> SolveNonNegativeLeastSquares(const std::vector<std::vector<double>>& a,
                                                 const std::vector<double>& b);
