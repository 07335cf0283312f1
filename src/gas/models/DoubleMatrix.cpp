#include "gas/models/DoubleMatrix.h"

#include <bit>
#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

#include "persistence/containers/DataArchive.h"

namespace {
// Rows of a matrix without columns take no bytes; their number is bounded on its own.
constexpr uint32_t kMaxEmptyRows = 0xFFFF;
}  // namespace

void CDoubleMatrix::Resize(uint32_t rows, uint32_t columns) {
  m_rows.resize(rows);
  for (CDoubleArray& row : m_rows) row.SetCount(columns);
  m_columns = columns;
}

void RealMatrixResize(CDoubleMatrix& matrix, uint32_t rows, uint32_t columns) { matrix.Resize(rows, columns); }

void RealMatrixRead(std::istream& in, CDoubleMatrix& matrix) {
  CDataArchive archive(in);
  uint32_t rows = 0;
  uint32_t columns = 0;
  archive.Transfer(rows);
  archive.Transfer(columns);
  if (!archive.IsGood()) return;
  if (rows > CDoubleMatrix::kMaxStoredRows || columns > CDoubleMatrix::kMaxStoredColumns ||
      (columns == 0 && rows > kMaxEmptyRows)) {
    archive.SetFail();
    return;
  }
  if (!archive.CheckCount(uint64_t{rows} * columns, sizeof(double))) return;
  // A row at a time (the tables of a default sample hold thousands of values): its bytes in one read, then
  // each value from its eight little-endian bytes.
  CDoubleMatrix read;
  read.Resize(rows, columns);
  std::vector<unsigned char> bytes(size_t{columns} * sizeof(double));
  for (uint32_t r = 0; r < rows && columns > 0; ++r) {
    archive.Transfer(bytes.data(), bytes.size());
    if (!archive.IsGood()) return;
    std::vector<double>& values = read.GetRow(r).Values();
    for (uint32_t c = 0; c < columns; ++c) {
      uint64_t u = 0;
      for (size_t i = 0; i < sizeof(double); ++i) u |= uint64_t{bytes[size_t{c} * sizeof(double) + i]} << (8 * i);
      values[c] = std::bit_cast<double>(u);
    }
  }
  matrix = std::move(read);
}

void RealMatrixWrite(std::ostream& out, const CDoubleMatrix& matrix) {
  CDataArchive archive(out);
  uint32_t rows = matrix.GetRowCount();
  uint32_t columns = matrix.GetColumnCount();
  archive.Transfer(rows);
  archive.Transfer(columns);
  for (const CDoubleArray& row : matrix.Rows())
    for (uint32_t c = 0; c < columns; ++c) {
      double v = row.GetAt(c);
      archive.Transfer(v);
    }
}
