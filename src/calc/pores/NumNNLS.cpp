#include "calc/pores/NumNNLS.h"

#include <algorithm>
#include <numeric>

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
}

void CNumNNLS::Finish() {
  m_columns.clear();
  m_columns.shrink_to_fit();
  m_z.clear();
  m_zeroSet.clear();
  m_freeSet.clear();
  m_work.clear();
}

void CNumNNLS::SolveFree() {
  m_freeIndex.clear();
  for (uint32_t j = 0; j < m_cols; ++j)
    if (m_freeSet[j]) m_freeIndex.push_back(j);
  std::fill(m_z.begin(), m_z.end(), 0.0);
  const uint32_t n = static_cast<uint32_t>(m_freeIndex.size());
  if (n == 0) return;
  m_work.resize(static_cast<size_t>(m_rows) * n);
  for (uint32_t k = 0; k < n; ++k)
    std::copy_n(&m_columns[static_cast<size_t>(m_freeIndex[k]) * m_rows], m_rows,
                &m_work[static_cast<size_t>(k) * m_rows]);
  m_rhsWork = m_rhs;
  m_solver.Solve(m_work, m_rows, n, m_rhsWork, m_tolerance, m_solution);
  for (uint32_t k = 0; k < n; ++k) m_z[m_freeIndex[k]] = m_solution[k];
}

std::vector<uint32_t> CNumNNLS::EnteringCandidates() {
  std::vector<double> r = m_rhs;
  for (uint32_t j = 0; j < m_cols; ++j) {
    if (!m_freeSet[j] || m_x[j] == 0) continue;
    const double* c = &m_columns[static_cast<size_t>(j) * m_rows];
    for (uint32_t i = 0; i < m_rows; ++i) r[i] -= c[i] * m_x[j];
  }
  std::vector<std::pair<double, uint32_t>> scored;
  for (uint32_t j = 0; j < m_cols; ++j) {
    if (!m_zeroSet[j]) continue;
    const double* c = &m_columns[static_cast<size_t>(j) * m_rows];
    const double g = std::inner_product(c, c + m_rows, r.begin(), 0.0);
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
        m_phase = kMainLoop;
      }
      return true;
    }
    case kMainLoop: return OuterIteration();
    default: return false;
  }
}
