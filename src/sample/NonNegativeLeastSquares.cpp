/*
 * Finds the non-negative solution by an active-set search. Each column is either passive, free to
 * be positive, or held at 0. The outer loop frees the held column that promises the largest
 * decrease of the error; the inner loop solves plain least squares on the passive columns through
 * SolveOnColumns and, when a value comes out at 0 or below, moves only part of the way and holds
 * the columns that reach 0 again.
 */
#include "sample/NonNegativeLeastSquares.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using CMatrix = std::vector<std::vector<double>>;

// Least squares over the chosen columns by Householder QR; columns that are dependent get 0.
std::vector<double> SolveOnColumns(const CMatrix& a, const std::vector<double>& b, const std::vector<size_t>& columns) {
  const size_t m = b.size();
  const size_t k = columns.size();
  CMatrix r(m, std::vector<double>(k));
  for (size_t i = 0; i < m; ++i)
    for (size_t j = 0; j < k; ++j) r[i][j] = a[i][columns[j]];
  std::vector<double> y = b;
  const size_t steps = std::min(m, k);
  for (size_t j = 0; j < steps; ++j) {
    double norm = 0.0;
    for (size_t i = j; i < m; ++i) norm += r[i][j] * r[i][j];
    norm = std::sqrt(norm);
    // A column with nothing left below the diagonal keeps a zero diagonal, which the back
    // substitution turns into a 0 result.
    if (norm == 0.0) continue;
    // The sign is opposite to the diagonal's, so the subtraction in v[j] adds magnitudes and loses
    // no digits. Column (3, 4) has norm 5 and alpha -5, so v is (8, 4) and the column becomes (-5,
    // 0).
    const double alpha = r[j][j] > 0 ? -norm : norm;
    std::vector<double> v(m, 0.0);
    for (size_t i = j; i < m; ++i) v[i] = r[i][j];
    v[j] -= alpha;
    double vv = 0.0;
    for (size_t i = j; i < m; ++i) vv += v[i] * v[i];
    if (vv == 0.0) continue;
    for (size_t c = j; c < k; ++c) {
      double dot = 0.0;
      for (size_t i = j; i < m; ++i) dot += v[i] * r[i][c];
      const double f = 2.0 * dot / vv;
      for (size_t i = j; i < m; ++i) r[i][c] -= f * v[i];
    }
    // The right side gets the same reflection, which keeps lengths and therefore the least-squares
    // solution.
    double dot = 0.0;
    for (size_t i = j; i < m; ++i) dot += v[i] * y[i];
    const double f = 2.0 * dot / vv;
    for (size_t i = j; i < m; ++i) y[i] -= f * v[i];
  }
  std::vector<double> z(k, 0.0);
  // Back substitution from the last row up. With more columns than rows, the columns past the row
  // count keep 0.
  for (size_t jj = steps; jj-- > 0;) {
    double sum = y[jj];
    for (size_t c = jj + 1; c < steps; ++c) sum -= r[jj][c] * z[c];
    z[jj] = std::fabs(r[jj][jj]) > 1e-300 ? sum / r[jj][jj] : 0.0;
  }
  return z;
}

}  // namespace

std::vector<double> SolveNonNegativeLeastSquares(const CMatrix& a, const std::vector<double>& b) {
  const size_t m = b.size();
  // Only the first row's length is looked at; the other rows must be at least as long.
  if (a.size() != m || m == 0 || a[0].empty()) return {};
  const size_t n = a[0].size();
  std::vector<double> x(n, 0.0);
  std::vector<bool> passive(n, false);
  double norm = 0.0;
  for (const auto& row : a)
    for (double v : row) norm = std::max(norm, std::fabs(v));
  // Scaled to the largest entry of A, so rounding noise does not free a column: with largest entry
  // 1 and 10 rows of 3 values it is about 2.2e-14.
  const double tolerance = 10.0 * std::numeric_limits<double>::epsilon() * norm * static_cast<double>(std::max(m, n));

  // Computes A^T (b - A x). A positive w[j] means that raising x[j] lowers the error.
  auto gradient = [&] {
    std::vector<double> residual = b;
    for (size_t i = 0; i < m; ++i)
      for (size_t j = 0; j < n; ++j) residual[i] -= a[i][j] * x[j];
    std::vector<double> w(n, 0.0);
    for (size_t j = 0; j < n; ++j)
      for (size_t i = 0; i < m; ++i) w[j] += a[i][j] * residual[i];
    return w;
  };

  // The bound, 15 passes for 4 columns, ends the search even if rounding makes columns swap in and
  // out for ever.
  for (size_t iteration = 0; iteration < 3 * n + 3; ++iteration) {
    const std::vector<double> w = gradient();
    size_t best = n;
    for (size_t j = 0; j < n; ++j)
      if (!passive[j] && w[j] > tolerance && (best == n || w[j] > w[best])) best = j;
    // No held column can lower the error any more, so x is the solution.
    if (best == n) break;
    passive[best] = true;
    for (size_t inner = 0; inner < 3 * n + 3; ++inner) {
      std::vector<size_t> columns;
      for (size_t j = 0; j < n; ++j)
        if (passive[j]) columns.push_back(j);
      const std::vector<double> zp = SolveOnColumns(a, b, columns);
      std::vector<double> z(n, 0.0);
      for (size_t c = 0; c < columns.size(); ++c) z[columns[c]] = zp[c];
      bool feasible = true;
      double alpha = 1.0;
      for (size_t j : columns) {
        if (z[j] > 0.0) continue;
        feasible = false;
        // The fraction of the way from x to z at which x[j] reaches 0: x = 2 and z = -1 give 2/3,
        // and 2 + 2/3 * (-3) = 0. The smallest fraction wins, so no other value passes below 0.
        // With both at 0 the quotient is not a number and is skipped.
        const double step = x[j] / (x[j] - z[j]);
        if (std::isfinite(step)) alpha = std::min(alpha, step);
      }
      if (feasible) {
        x = z;
        break;
      }
      for (size_t j = 0; j < n; ++j) {
        x[j] += alpha * (z[j] - x[j]);
        // The column that limited the step may miss 0 by rounding, hence the tolerance. It is set
        // to exactly 0 and held, and the smaller set is solved again; an empty set counts as
        // feasible and gives x = 0.
        if (passive[j] && x[j] <= tolerance) {
          passive[j] = false;
          x[j] = 0.0;
        }
      }
    }
  }
  return x;
}
