// Linear least squares by Householder QR with column pivoting; the minimum-norm solution when the
// design matrix is rank-deficient.
#pragma once

#include <cstddef>
#include <vector>

// design holds rows x columns values row after row. Answers false, with coefficients all 0, when
// the problem has no usable rank.
bool SolveLeastSquaresQR(const std::vector<double>& design, size_t rows, size_t columns, const std::vector<double>& rhs,
                         std::vector<double>& coefficients);
