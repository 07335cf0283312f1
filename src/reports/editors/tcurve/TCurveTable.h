// The editing logic of a reference thickness curve (a table of P/Po and thickness points): the row
// operations of its grid, the check of an edited cell, and the "*.THK" text file it is imported from and
// exported to. Values here are in internal units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/Str.h"

class UserDefinedEquation;

struct STCurvePoint {
  double p = 0;  // relative pressure
  double t = 0;  // thickness
  friend bool operator==(const STCurvePoint&, const STCurvePoint&) = default;
};

class CTCurveTable {
 public:
  // The row before the first row, and the only point of a table that would be empty.
  static constexpr STCurvePoint kFloor{1e-9, 0.001};
  static constexpr double kMaxPressure = 1;
  static constexpr double kMaxThickness = 100;
  static constexpr uint32_t kMsgInsertBelowFloor = 5053;
  static constexpr uint32_t kMsgFileFailed = 5593;
  static constexpr size_t kMaxLineLength = 999;

  explicit CTCurveTable(UserDefinedEquation& equation) : m_equation(equation) {}

  std::vector<STCurvePoint> Points() const;
  // Stores the floor point when the table is empty.
  void Refresh();
  // Whether the value fits between its neighbours in the column (0 relative pressure, 1 thickness).
  bool ValidateCell(size_t row, int column, double value) const;
  void SetCell(size_t row, int column, double value);
  // Each answers whether the table changed.
  bool AppendRow();
  bool InsertRow(size_t row);
  bool DeleteRow(size_t row);
  bool ClearRows();

  // Replaces the table with the usable points of a file's bytes; the points' order is kept.
  void Import(std::string_view bytes);
  // Reads the file; false (message 5593 with the path) when it cannot be read.
  bool ImportFile(const CStr& path);
  // Writes the table to the file; 1 when written, else 0 after message 5593 with the path.
  int32_t ExportFile(const CStr& path) const;

 private:
  void SetPoints(const std::vector<STCurvePoint>& points);

  UserDefinedEquation& m_equation;
};

// The usable points of the lines: the first two numbers of a line ("C" locale; blanks, commas or tabs
// between them) with 0 < P/Po < 1 and 0 < t < 100. A line longer than 999 characters counts by its first
// 999.
std::vector<STCurvePoint> ReadTCurvePoints(std::string_view bytes);
// One line a point, a tab between the numbers, 6 significant digits, CR LF line ends.
std::string WriteTCurvePoints(const std::vector<STCurvePoint>& points);
