#include "calc/pores/NumNNLS.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace {

// A column whose part outside the others' span is below this share of the tolerance of the largest column
// counts as dependent: the free set is then solved by pivoting.
constexpr double kDependenceMargin = 10;

// Pairs of doubles in vector registers (the compiler's vector extension: SSE2 on x86-64, NEON on arm64).
using VPair = double __attribute__((vector_size(16)));

inline VPair LoadPair(const double* p) {
  VPair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void StorePair(double* p, VPair v) { std::memcpy(p, &v, sizeof v); }

// Four partial sums in two vector registers.
double Dot(const double* a, const double* b, uint32_t n) {
  VPair s0 = {0, 0}, s1 = {0, 0};
  uint32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += LoadPair(a + i) * LoadPair(b + i);
    s1 += LoadPair(a + i + 2) * LoadPair(b + i + 2);
  }
  double d = (s0[0] + s1[0]) + (s0[1] + s1[1]);
  for (; i < n; ++i) d += a[i] * b[i];
  return d;
}

// y += f·x.
void Axpy(double f, const double* x, double* y, uint32_t n) {
  const VPair ff = {f, f};
  uint32_t i = 0;
  for (; i + 2 <= n; i += 2) StorePair(y + i, LoadPair(y + i) + ff * LoadPair(x + i));
  for (; i < n; ++i) y[i] += f * x[i];
}

// h = Qᵀv, then v −= Q·h (classical Gram-Schmidt; its second pass makes it as exact as the modified one),
// four columns of Q (n values each) at a time so that v is read once for four.
void ProjectOut(const double* q, size_t k, double* v, uint32_t n, double* h) {
  size_t i = 0;
  for (; i + 4 <= k; i += 4) {
    const double* q0 = q + i * n;
    const double* q1 = q0 + n;
    const double* q2 = q1 + n;
    const double* q3 = q2 + n;
    VPair s0 = {0, 0}, s1 = {0, 0}, s2 = {0, 0}, s3 = {0, 0};
    uint32_t t = 0;
    for (; t + 2 <= n; t += 2) {
      const VPair x = LoadPair(v + t);
      s0 += LoadPair(q0 + t) * x;
      s1 += LoadPair(q1 + t) * x;
      s2 += LoadPair(q2 + t) * x;
      s3 += LoadPair(q3 + t) * x;
    }
    double d0 = s0[0] + s0[1], d1 = s1[0] + s1[1], d2 = s2[0] + s2[1], d3 = s3[0] + s3[1];
    for (; t < n; ++t) {
      d0 += q0[t] * v[t];
      d1 += q1[t] * v[t];
      d2 += q2[t] * v[t];
      d3 += q3[t] * v[t];
    }
    h[i] = d0;
    h[i + 1] = d1;
    h[i + 2] = d2;
    h[i + 3] = d3;
  }
  for (; i < k; ++i) h[i] = Dot(q + i * n, v, n);
  i = 0;
  for (; i + 4 <= k; i += 4) {
    const double* q0 = q + i * n;
    const double* q1 = q0 + n;
    const double* q2 = q1 + n;
    const double* q3 = q2 + n;
    const VPair f0 = {h[i], h[i]}, f1 = {h[i + 1], h[i + 1]}, f2 = {h[i + 2], h[i + 2]}, f3 = {h[i + 3], h[i + 3]};
    uint32_t t = 0;
    for (; t + 2 <= n; t += 2)
      StorePair(v + t, LoadPair(v + t) - (f0 * LoadPair(q0 + t) + f1 * LoadPair(q1 + t)) -
                           (f2 * LoadPair(q2 + t) + f3 * LoadPair(q3 + t)));
    for (; t < n; ++t) v[t] -= (h[i] * q0[t] + h[i + 1] * q1[t]) + (h[i + 2] * q2[t] + h[i + 3] * q3[t]);
  }
  for (; i < k; ++i) Axpy(-h[i], q + i * n, v, n);
}

}  // namespace

void CNumNNLS::SetProblem(const CDoubleMatrix* a, const CDoubleArray* b) {
  Invalidate();
  m_a = a;
  m_b = b;
  const uint32_t columns = a ? a->GetColumnCount() : 0;
  m_history.assign(m_historySize, std::vector<uint8_t>(columns, 0));
}

void CNumNNLS::SetHistorySize(uint16_t size) {
  m_historySize = size;
  const uint32_t columns = m_a ? m_a->GetColumnCount() : 0;
  m_history.assign(size, std::vector<uint8_t>(columns, 0));
  Invalidate();
}

void CNumNNLS::Setup() {
  m_rows = m_a ? m_a->GetRowCount() : 0;
  m_cols = m_a ? m_a->GetColumnCount() : 0;
  m_x.Values().assign(m_cols, 0.0);
  m_columns.assign(static_cast<size_t>(m_rows) * m_cols, 0.0);
  m_columnNorms.assign(m_cols, 0.0);
  for (uint32_t i = 0; i < m_rows; ++i) {
    const CDoubleArray& row = m_a->GetRow(i);
    const uint32_t n = std::min(row.GetCount(), m_cols);
    for (uint32_t j = 0; j < n; ++j) m_columns[static_cast<size_t>(j) * m_rows + i] = row[j];
  }
  for (uint32_t j = 0; j < m_cols; ++j) {
    const double* c = &m_columns[static_cast<size_t>(j) * m_rows];
    m_columnNorms[j] = std::inner_product(c, c + m_rows, c, 0.0);
  }
  m_rhs.assign(m_rows, 0.0);
  for (uint32_t i = 0; i < m_rows && m_b; ++i) m_rhs[i] = m_b->GetAt(i);
  m_z.assign(m_cols, 0.0);
  m_zeroSet.assign(m_cols, 1);
  m_freeSet.assign(m_cols, 0);
  if (m_history.size() != m_historySize || (m_historySize && m_history[0].size() != m_cols))
    m_history.assign(m_historySize, std::vector<uint8_t>(m_cols, 0));
  m_iterations = 0;
  m_phase = kStart;
  m_order.clear();
  m_q.assign(static_cast<size_t>(m_rows) * m_cols, 0.0);
  m_r.assign(static_cast<size_t>(m_cols) * m_cols, 0.0);
  m_qtb.clear();
  m_h2.assign(m_cols, 0.0);
  m_projection = m_rhs;
  m_xIsSolution = true;
}

void CNumNNLS::Finish() {
  m_columns.clear();
  m_columns.shrink_to_fit();
  m_z.clear();
  m_zeroSet.clear();
  m_freeSet.clear();
  m_q.clear();
  m_q.shrink_to_fit();
  m_r.clear();
  m_r.shrink_to_fit();
  m_order.clear();
}

void CNumNNLS::SolveFree() {
  std::fill(m_z.begin(), m_z.end(), 0.0);
  UpdateFactor();
  // Back substitution R·y = Qᵀb.
  const size_t k = m_order.size();
  m_solution.assign(k, 0.0);
  for (size_t i = k; i-- > 0;) {
    double sum = m_qtb[i];
    for (size_t j = i + 1; j < k; ++j) sum -= m_r[j * m_cols + i] * m_solution[j];
    m_solution[i] = sum / m_r[i * m_cols + i];
  }
  for (size_t i = 0; i < k; ++i) m_z[m_order[i]] = m_solution[i];
}

// A free column that depends on the factor's columns at the tolerance stays out of it: its z is 0, so that
// the positivity tests move it back to the zero set (Lawson and Hanson leave such a column out).
void CNumNNLS::UpdateFactor() {
  for (uint32_t i = static_cast<uint32_t>(m_order.size()); i-- > 0;)
    if (!m_freeSet[m_order[i]]) RemovePosition(i);
  if (m_order.size() == static_cast<size_t>(std::count(m_freeSet.begin(), m_freeSet.end(), uint8_t{1}))) return;
  m_present.assign(m_cols, 0);
  for (uint32_t j : m_order) m_present[j] = 1;
  for (uint32_t j = 0; j < m_cols; ++j)
    if (m_freeSet[j] && !m_present[j]) AppendColumn(j);
}

// Gram-Schmidt against the factor's columns, a second time when the first removed most of the column ("twice
// is enough"), keeps Q orthonormal to working precision.
bool CNumNNLS::AppendColumn(uint32_t column) {
  const size_t k = m_order.size();
  if (k >= m_rows) return false;
  const double* a = &m_columns[static_cast<size_t>(column) * m_rows];
  double* v = &m_q[k * m_rows];
  std::copy_n(a, m_rows, v);
  m_h.assign(k + 1, 0.0);
  double before = std::sqrt(m_columnNorms[column]);
  double norm = before;
  for (int pass = 0; pass < 2; ++pass) {
    ProjectOut(m_q.data(), k, v, m_rows, m_h2.data());
    for (size_t i = 0; i < k; ++i) m_h[i] += m_h2[i];
    norm = std::sqrt(Dot(v, v, m_rows));
    if (norm > 0.5 * before) break;
    before = norm;
  }
  double largest = m_columnNorms[column];
  for (uint32_t j : m_order) largest = std::max(largest, m_columnNorms[j]);
  if (!(norm > kDependenceMargin * m_tolerance * std::sqrt(largest))) return false;
  for (uint32_t t = 0; t < m_rows; ++t) v[t] /= norm;
  double* r = &m_r[k * m_cols];
  for (size_t i = 0; i < k; ++i) r[i] = m_h[i];
  r[k] = norm;
  m_qtb.push_back(Dot(v, m_rhs.data(), m_rows));
  Axpy(-m_qtb.back(), v, m_projection.data(), m_rows);
  m_order.push_back(column);
  return true;
}

// Deleting a column leaves R upper Hessenberg from it on; rotations of neighbouring rows (and of the same
// columns of Q and entries of Qᵀb) make it triangular again.
void CNumNNLS::RemovePosition(uint32_t position) {
  const size_t k = m_order.size();
  for (size_t j = position; j + 1 < k; ++j) {
    std::copy_n(&m_r[(j + 1) * m_cols], j + 2, &m_r[j * m_cols]);
    m_order[j] = m_order[j + 1];
  }
  for (size_t i = position; i + 1 < k; ++i) {
    const double a = m_r[i * m_cols + i];
    const double b = m_r[i * m_cols + i + 1];
    const double h = std::hypot(a, b);
    if (h == 0) continue;
    const double c = a / h;
    const double s = b / h;
    for (size_t j = i; j + 1 < k; ++j) {
      double* col = &m_r[j * m_cols];
      const double x = col[i];
      const double y = col[i + 1];
      col[i] = c * x + s * y;
      col[i + 1] = -s * x + c * y;
    }
    double* qi = &m_q[i * m_rows];
    double* qn = &m_q[(i + 1) * m_rows];
    for (uint32_t t = 0; t < m_rows; ++t) {
      const double x = qi[t];
      const double y = qn[t];
      qi[t] = c * x + s * y;
      qn[t] = -s * x + c * y;
    }
    const double x = m_qtb[i];
    const double y = m_qtb[i + 1];
    m_qtb[i] = c * x + s * y;
    m_qtb[i + 1] = -s * x + c * y;
  }
  // The direction rotated into the last column leaves the span: its part of b is residual again.
  Axpy(m_qtb.back(), &m_q[(k - 1) * m_rows], m_projection.data(), m_rows);
  m_order.pop_back();
  m_qtb.pop_back();
}

std::vector<uint32_t> CNumNNLS::EnteringCandidates() {
  // At a solution of the free set the residual is b's part outside the factor's span, kept up to date by every
  // change of the factor; otherwise it is made from x.
  const double* r = m_projection.data();
  if (!m_xIsSolution) {
    m_residual = m_rhs;
    for (uint32_t j = 0; j < m_cols; ++j)
      if (m_freeSet[j] && m_x[j] != 0)
        Axpy(-m_x[j], &m_columns[static_cast<size_t>(j) * m_rows], m_residual.data(), m_rows);
    r = m_residual.data();
  }
  std::vector<std::pair<double, uint32_t>> scored;
  for (uint32_t j = 0; j < m_cols; ++j) {
    if (!m_zeroSet[j]) continue;
    const double* c = &m_columns[static_cast<size_t>(j) * m_rows];
    const double g = Dot(c, r, m_rows);
    const double norm = m_columnNorms[j];
    double score = g;
    if (m_selectionRule == kWeighted)
      score = norm > 0 ? g / (norm / (m_weights ? m_weights[j] : 1.0)) : 0;
    else if (m_selectionRule == kNormalised)
      score = norm > 0 ? g * g / norm : 0;
    if (score > 0 && score >= m_gradientThreshold) scored.emplace_back(score, j);
  }
  // Best first; the first of equal scores wins.
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<uint32_t> order;
  for (const auto& s : scored) order.push_back(s.second);
  return order;
}

bool CNumNNLS::OuterIteration() {
  if (m_historySize) {
    const size_t remembered = std::min<size_t>(static_cast<size_t>(m_iterations), m_historySize);
    for (size_t h = 0; h < remembered; ++h)
      if (m_history[h] == m_zeroSet) m_phase = kDone;
    m_history[static_cast<size_t>(m_iterations) % m_historySize] = m_zeroSet;
  }
  const std::vector<uint32_t> candidates = EnteringCandidates();
  if (candidates.empty() || ++m_iterations > m_maxIterations) {
    m_phase = kDone;
    return false;
  }
  for (uint32_t entering : candidates) {
    m_zeroSet[entering] = 0;
    m_freeSet[entering] = 1;
    SolveFree();
    double c = std::accumulate(m_z.begin(), m_z.end(), 0.0);
    if (!(c > 0)) c = 1e-20;
    // A variable that would enter at no positive value gives no step (Lawson-Hanson): try the next.
    if (m_z[entering] <= m_tolerance * c) {
      m_zeroSet[entering] = 1;
      m_freeSet[entering] = 0;
      continue;
    }
    // Each pass moves at least one variable back, so the free count bounds the inner loop.
    const uint32_t freeCount = static_cast<uint32_t>(std::count(m_freeSet.begin(), m_freeSet.end(), uint8_t{1}));
    bool converged = false;
    for (uint32_t pass = 0; pass <= freeCount && !converged; ++pass) {
      bool allPositive = true;
      double alpha = 2;
      for (uint32_t j = 0; j < m_cols; ++j) {
        if (!m_freeSet[j] || m_z[j] > m_tolerance * c) continue;
        allPositive = false;
        const double d = m_x[j] - m_z[j];
        alpha = std::min(alpha, d > 0 ? m_x[j] / d : 0.0);
      }
      if (allPositive) {
        converged = true;
        break;
      }
      for (uint32_t j = 0; j < m_cols; ++j) {
        if (!m_freeSet[j]) continue;
        m_x[j] += alpha * (m_z[j] - m_x[j]);
        if (m_x[j] <= m_tolerance * c) {
          m_x[j] = 0;
          m_freeSet[j] = 0;
          m_zeroSet[j] = 1;
        }
      }
      SolveFree();
      c = std::accumulate(m_z.begin(), m_z.end(), 0.0);
      if (!(c > 0)) c = 1e-20;
    }
    // Without convergence within the cap x keeps its last feasible value.
    if (converged)
      for (uint32_t j = 0; j < m_cols; ++j) m_x[j] = m_freeSet[j] ? m_z[j] : 0;
    m_xIsSolution = converged;
    return m_phase != kDone;
  }
  // Every candidate was rejected: nothing can enter.
  m_phase = kDone;
  return false;
}

bool CNumNNLS::Step() {
  switch (m_phase) {
    case kStart:
      if (m_startMode == kAllFree) {
        std::fill(m_freeSet.begin(), m_freeSet.end(), 1);
        std::fill(m_zeroSet.begin(), m_zeroSet.end(), 0);
        m_phase = kInitialSolve;
      } else {
        std::fill(m_x.Values().begin(), m_x.Values().end(), 0.0);
        m_phase = kMainLoop;
      }
      return true;
    case kInitialSolve: {
      SolveFree();
      double s = 0;
      for (uint32_t j = 0; j < m_cols; ++j)
        if (m_freeSet[j]) s += m_z[j];
      bool moved = false;
      for (uint32_t j = 0; j < m_cols; ++j) {
        if (m_freeSet[j] && m_z[j] < m_tolerance * s) {
          m_freeSet[j] = 0;
          m_zeroSet[j] = 1;
          m_z[j] = 0;
          moved = true;
        }
      }
      if (!moved) {
        for (uint32_t j = 0; j < m_cols; ++j) m_x[j] = m_z[j];
        m_xIsSolution = true;
        m_phase = kMainLoop;
      }
      return true;
    }
    case kMainLoop: return OuterIteration();
    default: return false;
  }
}
