#include "gas/models/DoubleMatrix.h"

#include <algorithm>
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
  // The values in blocks of one read each (the tables of a default sample hold thousands); the rows grow as
  // they are read, as a stream of unknown length asks.
  std::vector<CDoubleArray> rowsRead;
  for (uint32_t r = 0; r < rows; ++r) {
    std::vector<double> values;
    if (!archive.AppendValues(values, columns)) return;
    rowsRead.emplace_back();
    rowsRead.back().Values() = std::move(values);
  }
  CDoubleMatrix read;
  read.Resize(rows, columns);
  for (uint32_t r = 0; r < rows; ++r) read.GetRow(r) = std::move(rowsRead[r]);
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
