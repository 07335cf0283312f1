// Non-negative least squares, min |A·x − b| with x ≥ 0, by Lawson and Hanson's active-set method, one
// outer iteration per step. The least squares over the free columns keeps a QR factorisation that each
// entering column extends and each leaving column shrinks (Givens rotations), so that a step costs what its
// changes cost. A column that depends on the free columns at the tolerance stays out of the factorisation.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/NumLongFunction.h"
#include "gas/models/DoubleMatrix.h"
#include "persistence/containers/DoubleArray.h"

class CNumNNLS : public CNumLongFunction {
 public:
  enum EPhase : int32_t { kStart = 0, kInitialSolve = 1, kMainLoop = 2, kDone = 3 };
  enum EStartMode : int32_t { kAllZero = 0, kAllFree = 1 };
  enum ESelectionRule : int32_t { kGradient = 0, kWeighted = 1, kNormalised = 2 };

  CNumNNLS() = default;
  CNumNNLS(const CDoubleMatrix* a, const CDoubleArray* b) { SetProblem(a, b); }

  void SetProblem(const CDoubleMatrix* a, const CDoubleArray* b);
  void SetTolerance(double tolerance) { Change(m_tolerance, tolerance); }
  void SetMaxIterations(int32_t iterations) { Change(m_maxIterations, iterations); }
  void SetStartMode(int32_t mode) { Change(m_startMode, mode); }
  void SetGradientThreshold(double threshold) { Change(m_gradientThreshold, threshold); }
  void SetSelectionRule(int32_t rule) { Change(m_selectionRule, rule); }
  // Weights of rule 1, one per column, not owned; null for none.
  void SetWeights(const double* weights) { Change(m_weights, weights); }
  void SetHistorySize(uint16_t size);

  void Setup() override;
  void Finish() override;
  bool Step() override;

  const CDoubleArray& GetSolution() const { return m_x; }
  int32_t GetIterationCount() const { return m_iterations; }
  int32_t GetPhase() const { return m_phase; }

 private:
  template <typename T>
  void Change(T& member, T value) {
    member = value;
    Invalidate();
  }
  // z = least squares over the free columns; 0 at the zero set.
  void SolveFree();
  // Brings the factorisation to the free set, leaving out columns dependent at the tolerance.
  void UpdateFactor();
  bool AppendColumn(uint32_t column);
  void RemovePosition(uint32_t position);
  // Scores of the zero-set columns for entering, best first; empty when none qualifies.
  std::vector<uint32_t> EnteringCandidates();
  bool OuterIteration();

  int32_t m_phase = kStart;
  double m_tolerance = 1e-6;
  int32_t m_maxIterations = 500;
  int32_t m_startMode = kAllZero;
  double m_gradientThreshold = 1e-6;
  int32_t m_selectionRule = kGradient;
  const double* m_weights = nullptr;
  uint16_t m_historySize = 0;
  const CDoubleMatrix* m_a = nullptr;
  const CDoubleArray* m_b = nullptr;
  CDoubleArray m_x;
  std::vector<double> m_columns;  // A column after column
  std::vector<double> m_columnNorms;
  std::vector<double> m_z;
  std::vector<uint8_t> m_zeroSet;
  std::vector<uint8_t> m_freeSet;
  std::vector<std::vector<uint8_t>> m_history;
  int32_t m_iterations = 0;
  uint32_t m_rows = 0;
  uint32_t m_cols = 0;
  std::vector<double> m_rhs;
  std::vector<double> m_solution;
  // The factorisation of the free columns in m_order: Q (rows x k, column after column), R (k x k upper
  // triangular, column after column with stride m_cols) and Qᵀb.
  std::vector<uint32_t> m_order;
  std::vector<double> m_q;
  std::vector<double> m_r;
  std::vector<double> m_qtb;
  std::vector<double> m_h;
  std::vector<double> m_h2;
  // b − Q·Qᵀb, the residual of the free set's solution; m_xIsSolution tells whether x is that solution.
  std::vector<double> m_projection;
  std::vector<double> m_residual;
  bool m_xIsSolution = true;
  std::vector<uint8_t> m_present;
};
