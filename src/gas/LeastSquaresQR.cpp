/*
 * Solves a linear least-squares problem by Householder reflections with column pivoting. The
 * design matrix is reduced to triangular form while the right side follows along, the rank is read
 * from the diagonal, and back substitution gives the solution, whose column swaps are then undone.
 * If the columns are dependent, reflections from the right select the solution of smallest norm.
 */
#include "gas/LeastSquaresQR.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kRankTolerance = 1e-20;

// Reflection of x (in place) onto -sign(x0) |x| e0; returns the vector u of I - 2 u u' / u'u.
std::vector<double> MakeReflection(std::vector<double>& x) {
  double norm = 0;
  for (double v : x) norm += v * v;
  norm = std::sqrt(norm);
  // The sign opposite to x[0] avoids cancellation in u[0]. For x = (3, 4), alpha is -5, u is (8,
  // 4) and x becomes (-5, 0).
  double alpha = x[0] >= 0 ? -norm : norm;
  std::vector<double> u = x;
  u[0] -= alpha;
  for (double& v : x) v = 0;
  x[0] = alpha;
  return u;
}

void Reflect(const std::vector<double>& u, std::vector<double>& y) {
  double uu = 0;
  double uy = 0;
  for (size_t i = 0; i < u.size(); ++i) {
    uu += u[i] * u[i];
    uy += u[i] * y[i];
  }
  // u is zero when the column was zero; the vector is then left alone instead of dividing by zero.
  if (uu == 0) return;
  double f = 2 * uy / uu;
  for (size_t i = 0; i < u.size(); ++i) y[i] -= f * u[i];
}

}  // namespace

bool SolveLeastSquaresQR(const std::vector<double>& design, size_t rows, size_t columns, const std::vector<double>& rhs,
                         std::vector<double>& coefficients) {
  // Zeroed first, so a failure leaves zeros, never partial results.
  coefficients.assign(columns, 0.0);
  if (rows == 0 || columns == 0 || design.size() < rows * columns || rhs.size() < rows) return false;
  std::vector<std::vector<double>> a(columns, std::vector<double>(rows));  // column-major copy
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = 0; c < columns; ++c) a[c][r] = design[r * columns + c];
  std::vector<double> b(rhs.begin(), rhs.begin() + static_cast<std::ptrdiff_t>(rows));
  std::vector<size_t> pivots;
  size_t steps = std::min(rows, columns);
  for (size_t k = 0; k < steps; ++k) {
    size_t pivot = k;
    double best = -1;
    for (size_t c = k; c < columns; ++c) {
      double h = 0;
      for (size_t r = k; r < rows; ++r) h += a[c][r] * a[c][r];
      if (h > best) {
        best = h;
        pivot = c;
      }
    }
    // Swaps whole columns, finished rows included, because those rows belong to the same unknown.
    std::swap(a[k], a[pivot]);
    pivots.push_back(pivot);
    std::vector<double> x(a[k].begin() + static_cast<std::ptrdiff_t>(k), a[k].end());
    std::vector<double> u = MakeReflection(x);
    std::copy(x.begin(), x.end(), a[k].begin() + static_cast<std::ptrdiff_t>(k));
    auto apply = [&](std::vector<double>& column) {
      std::vector<double> y(column.begin() + static_cast<std::ptrdiff_t>(k), column.end());
      Reflect(u, y);
      std::copy(y.begin(), y.end(), column.begin() + static_cast<std::ptrdiff_t>(k));
    };
    for (size_t c = k + 1; c < columns; ++c) apply(a[c]);
    apply(b);
  }
  double first = std::fabs(a[0][0]);
  // Written as a negation so that NaN is refused too.
  if (!(first >= kRankTolerance)) return false;
  size_t rank = 0;
  while (rank < steps && std::fabs(a[rank][rank]) > kRankTolerance * first) ++rank;
  if (rank == 0) return false;
  // Reflections from the right make the first rank rows triangular: row i over columns i, rank...
  std::vector<std::vector<double>> right(rank);
  if (rank < columns) {
    // Going upwards keeps earlier work: the rows below are already zero in the columns that this
    // reflection mixes.
    for (size_t i = rank; i-- > 0;) {
      std::vector<double> x{a[i][i]};
      for (size_t c = rank; c < columns; ++c) x.push_back(a[c][i]);
      std::vector<double> u = MakeReflection(x);
      a[i][i] = x[0];
      for (size_t c = rank; c < columns; ++c) a[c][i] = 0;
      for (size_t r = 0; r < i; ++r) {
        std::vector<double> y{a[i][r]};
        for (size_t c = rank; c < columns; ++c) y.push_back(a[c][r]);
        Reflect(u, y);
        a[i][r] = y[0];
        for (size_t c = rank; c < columns; ++c) a[c][r] = y[c - rank + 1];
      }
      right[i] = std::move(u);
    }
  }
  // Leaving the unknowns beyond the rank at zero gives the smallest norm: two equations x0 + x1 =
  // 2 yield (1, 1).
  std::vector<double> x(columns, 0.0);
  for (size_t i = rank; i-- > 0;) {
    double s = b[i];
    for (size_t c = i + 1; c < rank; ++c) s -= a[c][i] * x[c];
    x[i] = s / a[i][i];
  }
  if (rank < columns) {
    // Ascending order, the reverse of the order in which they were made.
    for (size_t i = 0; i < rank; ++i) {
      std::vector<double> y{x[i]};
      for (size_t c = rank; c < columns; ++c) y.push_back(x[c]);
      Reflect(right[i], y);
      x[i] = y[0];
      for (size_t c = rank; c < columns; ++c) x[c] = y[c - rank + 1];
    }
  }
  // The swaps are undone last to first, since later ones acted on columns already moved.
  for (size_t k = pivots.size(); k-- > 0;) std::swap(x[k], x[pivots[k]]);
  for (double v : x)
    if (!std::isfinite(v)) return false;
  coefficients = std::move(x);
  return true;
}
