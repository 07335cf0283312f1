/*
 * Solves the system in place, so a and b are overwritten. Reflections from the left, with column
 * swaps, make A triangular and are applied to b as well; the diagonal then gives the rank k. If k
 * is below the column count, reflections from the right clear the columns beyond k. Back
 * substitution follows, and the right reflections and the swaps are undone on the solution. The
 * member vectors are work space set up anew in a call, so one object must not serve two calls at
 * once.
 */
#include "foundation/numbers/HouseholderLeastSquares.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// Reflection that maps (pivot, v...) onto (s, 0...); answers s and stores the first vector entry in
// pivot. Apply with y += (v·y)·factor·v, factor = 1 / (s·v0). A zero vector gives factor 0.
struct SReflection {
  double s = 0;
  double v0 = 0;
  double factor = 0;
};

SReflection MakeReflection(double pivot, double restSquares) {
  SReflection r;
  const double norm = std::sqrt(pivot * pivot + restSquares);
  if (norm == 0) return r;
  // The sign is opposite to the pivot's so that v0 adds two magnitudes and loses no digits. Pivot
  // 3 with rest 4 (restSquares 16) gives s = -5, v0 = 8 and factor = -1/40, which maps (3, 4) to
  // (-5, 0).
  r.s = pivot > 0 ? -norm : norm;
  r.v0 = pivot - r.s;
  r.factor = 1 / (r.s * r.v0);
  return r;
}

}  // namespace

int32_t CHouseholderLeastSquares::Solve(std::vector<double>& a, uint32_t rows, uint32_t columns, std::vector<double>& b,
                                        double tolerance, std::vector<double>& x) {
  const uint32_t m = rows;
  const uint32_t n = columns;
  // Set before the early returns, so an empty system or rank 0 answers zeros.
  x.assign(n, 0.0);
  if (m == 0 || n == 0) return 0;
  const auto at = [&](uint32_t i, uint32_t j) -> double& { return a[static_cast<size_t>(j) * m + i]; };
  const uint32_t steps = std::min(m, n);
  m_norms.assign(n, 0.0);
  m_pivots.assign(steps, 0);
  double normMax = 0;
  for (uint32_t j = 0; j < steps; ++j) {
    // Pivot: the remaining column of largest norm over rows j..m−1, from downdated norms while they
    // are still accurate against the last full computation.
    uint32_t best = j;
    bool recompute = j == 0;
    if (!recompute) {
      for (uint32_t l = j; l < n; ++l)
        if (m_norms[l] > m_norms[best]) best = l;
      // True when a thousandth of the best remaining squared norm vanishes in rounding beside
      // normMax; repeated subtraction has then left too few good digits to choose by.
      recompute = !(normMax + 0.001 * m_norms[best] > normMax);
    }
    if (recompute) {
      for (uint32_t l = j; l < n; ++l) {
        double sum = 0;
        const double* col = &a[static_cast<size_t>(l) * m];
        for (uint32_t i = j; i < m; ++i) sum += col[i] * col[i];
        m_norms[l] = sum;
      }
      best = j;
      for (uint32_t l = j + 1; l < n; ++l)
        if (m_norms[l] > m_norms[best]) best = l;
      normMax = m_norms[best];
    }
    m_pivots[j] = best;
    if (best != j) {
      std::swap_ranges(a.begin() + static_cast<std::ptrdiff_t>(j) * m,
                       a.begin() + static_cast<std::ptrdiff_t>(j + 1) * m,
                       a.begin() + static_cast<std::ptrdiff_t>(best) * m);
      std::swap(m_norms[j], m_norms[best]);
    }
    double* v = &a[static_cast<size_t>(j) * m];
    double rest = 0;
    for (uint32_t i = j + 1; i < m; ++i) rest += v[i] * v[i];
    const SReflection r = MakeReflection(v[j], rest);
    if (r.factor != 0) {
      // The column itself serves as the reflection vector while it is applied; its diagonal value
      // is put back afterwards.
      v[j] = r.v0;
      const auto apply = [&](double* y) {
        // Four partial sums let the loop run in vector registers.
        double d0 = 0, d1 = 0, d2 = 0, d3 = 0;
        uint32_t i = j;
        for (; i + 4 <= m; i += 4) {
          d0 += v[i] * y[i];
          d1 += v[i + 1] * y[i + 1];
          d2 += v[i + 2] * y[i + 2];
          d3 += v[i + 3] * y[i + 3];
        }
        for (; i < m; ++i) d0 += v[i] * y[i];
        double dot = ((d0 + d1) + (d2 + d3)) * r.factor;
        if (dot != 0)
          for (uint32_t t = j; t < m; ++t) y[t] += dot * v[t];
      };
      for (uint32_t l = j + 1; l < n; ++l) apply(&a[static_cast<size_t>(l) * m]);
      apply(b.data());
      v[j] = r.s;
    }
    // Row j is final now, so its square leaves the norms of the remaining columns, which saves
    // summing them again.
    for (uint32_t l = j + 1; l < n; ++l) m_norms[l] -= at(j, l) * at(j, l);
  }

  uint32_t k = 0;
  // Diagonals 10, 2 and 1e-9 with tolerance 1e-6 give a limit of 1e-5 and rank 2. The comparison
  // is strict, so a zero matrix has rank 0 and the division below meets no zero for a tolerance of
  // 0 or more.
  const double limit = tolerance * std::fabs(at(0, 0));
  while (k < steps && std::fabs(at(k, k)) > limit) ++k;
  if (k == 0) return 0;

  // Second stage: reflections from the right reduce the leading k rows [R11 R12] to [W 0].
  m_factors.assign(k, 0.0);
  if (k < n) {
    m_second.resize(static_cast<size_t>(k) * n);
    // Going from the last row up keeps the zeros already made in lower rows, so just the rows
    // above i need the update.
    for (uint32_t i = k; i-- > 0;) {
      double rest = 0;
      for (uint32_t l = k; l < n; ++l) rest += at(i, l) * at(i, l);
      const SReflection r = MakeReflection(at(i, i), rest);
      m_factors[i] = r.factor;
      double* u = &m_second[static_cast<size_t>(i) * n];
      // Entry i and those from k on are filled; the ones between stay unset and are not read.
      u[i] = r.v0;
      for (uint32_t l = k; l < n; ++l) u[l] = at(i, l);
      if (r.factor == 0) continue;
      for (uint32_t row = 0; row < i; ++row) {
        double dot = u[i] * at(row, i);
        for (uint32_t l = k; l < n; ++l) dot += u[l] * at(row, l);
        dot *= r.factor;
        if (dot == 0) continue;
        at(row, i) += dot * u[i];
        for (uint32_t l = k; l < n; ++l) at(row, l) += dot * u[l];
      }
      at(i, i) = r.s;
      for (uint32_t l = k; l < n; ++l) at(i, l) = 0;
    }
  }
  // Back substitution in the leading k rows.
  m_y.assign(n, 0.0);
  for (uint32_t i = k; i-- > 0;) {
    double sum = b[i];
    for (uint32_t l = i + 1; l < k; ++l) sum -= at(i, l) * m_y[l];
    m_y[i] = sum / at(i, i);
  }
  if (k < n) {
    // Applied in the opposite order to the one they were built in, which turns the triangular
    // solution into the minimum-length one.
    for (uint32_t i = 0; i < k; ++i) {
      if (m_factors[i] == 0) continue;
      const double* u = &m_second[static_cast<size_t>(i) * n];
      double dot = u[i] * m_y[i];
      for (uint32_t l = k; l < n; ++l) dot += u[l] * m_y[l];
      dot *= m_factors[i];
      m_y[i] += dot * u[i];
      for (uint32_t l = k; l < n; ++l) m_y[l] += dot * u[l];
    }
  }
  // The column swaps are undone last to first, bringing the unknowns back to the caller's order.
  for (uint32_t j = steps; j-- > 0;)
    if (m_pivots[j] != j) std::swap(m_y[j], m_y[m_pivots[j]]);
  x = m_y;
  return static_cast<int32_t>(k);
}
