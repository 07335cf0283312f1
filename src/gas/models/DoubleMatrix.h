// A matrix of doubles kept as rows of counted arrays, and its stream form: a 32-bit row count, a 32-bit
// column count, then every row's values without per-row counts.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "persistence/containers/DoubleArray.h"

class CDoubleMatrix {
 public:
  // Largest counts a stored matrix may have.
  static constexpr uint32_t kMaxStoredRows = 357'913'941;
  static constexpr uint32_t kMaxStoredColumns = 0x1FFFFFFF;

  CDoubleMatrix() = default;
  CDoubleMatrix(uint32_t rows, uint32_t columns) { Resize(rows, columns); }

  uint32_t GetRowCount() const { return static_cast<uint32_t>(m_rows.size()); }
  uint32_t GetColumnCount() const { return m_columns; }
  bool IsEmpty() const { return m_rows.empty(); }
  // 0 outside the matrix.
  double GetAt(uint32_t row, uint32_t column) const { return row < m_rows.size() ? m_rows[row].GetAt(column) : 0.0; }
  // Nothing outside the matrix.
  void SetAt(uint32_t row, uint32_t column, double value) {
    if (row < m_rows.size()) m_rows[row].SetAt(column, value);
  }
  // Keeps the values that stay inside; new cells are 0.
  void Resize(uint32_t rows, uint32_t columns);
  void RemoveAll() {
    m_rows.clear();
    m_columns = 0;
  }
  const CDoubleArray& GetRow(uint32_t row) const { return m_rows[row]; }
  CDoubleArray& GetRow(uint32_t row) { return m_rows[row]; }
  const std::vector<CDoubleArray>& Rows() const { return m_rows; }
  bool operator==(const CDoubleMatrix& other) const = default;

 private:
  uint32_t m_columns = 0;
  std::vector<CDoubleArray> m_rows;
};

// Sets the matrix to rows x columns, keeping the values that stay inside.
void RealMatrixResize(CDoubleMatrix& matrix, uint32_t rows, uint32_t columns);
// Reads a matrix. Counts above the stored limits, or more values than the stream holds, fail the
// stream before anything is allocated and leave the matrix unchanged; so does a failed read.
void RealMatrixRead(std::istream& in, CDoubleMatrix& matrix);
void RealMatrixWrite(std::ostream& out, const CDoubleMatrix& matrix);

// Names used by callers elsewhere.
inline void ReadRealMatrix(std::istream& in, CDoubleMatrix& matrix) { RealMatrixRead(in, matrix); }
inline void WriteRealMatrix(std::ostream& out, const CDoubleMatrix& matrix) { RealMatrixWrite(out, matrix); }
