/*
 * Applies grid edits and imported text to the pressure and thickness arrays of the equation. No
 * copy of the table is kept here: an operation takes a fresh snapshot through Points, decides on
 * it and writes through the equation, so the equation is the only state. Import and ClearRows end
 * in Refresh, which puts the floor point into an empty table, and DeleteRow refuses the last row,
 * so the grid keeps a row to work from. SetCell stores without judging; ValidateCell has to be
 * asked beforehand.
 */
#include "reports/editors/tcurve/TCurveTable.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>

#include "calc/UserDefinedEquation.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/containers/DoubleArray.h"
#include "platform/os/files/ReplaceFile.h"

namespace {

double Clamped(double value, double maximum) {
  // A value within the limits stays; the limits are exact.
  if (value >= 0 && value <= maximum) return std::clamp(value, 0.0, maximum);
  return value;
}

// The first number of the text from pos, as far as it forms one; false without one.
bool ReadNumber(const std::string& line, size_t& pos, double& value) {
  constexpr const char* kSeparators = " ,\t\r\n";
  pos = line.find_first_not_of(kSeparators, pos);
  if (pos == std::string::npos) return false;
  // A token that ends the line has no separator after it; the minimum turns that npos into the
  // line's length.
  const size_t end = std::min(line.find_first_of(kSeparators, pos), line.size());
  std::istringstream in(line.substr(pos, end - pos));
  // The classic locale keeps the decimal point a point, whatever locale the program has set
  // globally.
  in.imbue(std::locale::classic());
  in >> value;
  // The position moves past the whole token even when only its start was numeric: "0.5%" gives
  // 0.5, and the next call begins after the percent sign.
  pos = end;
  return !in.fail();
}

}  // namespace

// For example "0.1<tab>3.5" gives the point (0.1, 3.5), a heading such as "P/Po t" is skipped
// because its first token is no number, and "1 5" is dropped because the pressure must stay below
// 1. The points are neither sorted nor checked against each other.
std::vector<STCurvePoint> ReadTCurvePoints(std::string_view bytes) {
  std::vector<STCurvePoint> points;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string line(bytes.substr(start, std::min(end - start, CTCurveTable::kMaxLineLength)));
    // The next start comes from the real line end, not from the shortened copy, so the tail of an
    // overlong line is not read as a line of its own.
    start = end + 1;
    size_t pos = 0;
    STCurvePoint point;
    if (!ReadNumber(line, pos, point.p) || !ReadNumber(line, pos, point.t)) continue;
    if (point.p <= 0 || point.p >= CTCurveTable::kMaxPressure) continue;
    if (point.t <= 0 || point.t >= CTCurveTable::kMaxThickness) continue;
    points.push_back(point);
  }
  return points;
}

std::string WriteTCurvePoints(const std::vector<STCurvePoint>& points) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  // In the default notation this counts significant digits: 0.123456789 is written as 0.123457, so
  // a table exported and imported again can differ in its later digits.
  out.precision(6);
  for (const STCurvePoint& point : points) out << point.p << '\t' << point.t << "\r\n";
  return out.str();
}

std::vector<STCurvePoint> CTCurveTable::Points() const {
  std::vector<STCurvePoint> points;
  const CDoubleArray& p = m_equation.GetTablePressures();
  const CDoubleArray& t = m_equation.GetTableThicknesses();
  // The shorter array decides the count, so a pressure without a thickness, or the reverse, makes
  // no point.
  for (uint32_t i = 0; i < std::min(p.GetCount(), t.GetCount()); ++i) points.push_back({p[i], t[i]});
  return points;
}

void CTCurveTable::SetPoints(const std::vector<STCurvePoint>& points) {
  CDoubleArray p;
  CDoubleArray t;
  for (const STCurvePoint& point : points) {
    p.Add(point.p);
    t.Add(point.t);
  }
  m_equation.SetTable(p, t);
}

void CTCurveTable::Refresh() {
  if (Points().empty()) SetPoints({kFloor});
}

bool CTCurveTable::ValidateCell(size_t row, int column, double value) const {
  const std::vector<STCurvePoint> points = Points();
  if (row >= points.size()) return false;
  // A missing neighbour is replaced by a limit: the floor point stands before the first row, the
  // two maxima after the last.
  const STCurvePoint previous = row == 0 ? kFloor : points[row - 1];
  const bool last = row + 1 == points.size();
  const STCurvePoint next = last ? STCurvePoint{kMaxPressure, kMaxThickness} : points[row + 1];
  if (column == 0)
    return (value >= previous.p && row == 0) || (value <= next.p && last) || (previous.p < value && value < next.p);
  return (value >= previous.t && row == 0) || (previous.t < value && value < next.t);
}

void CTCurveTable::SetCell(size_t row, int column, double value) {
  if (column == 0)
    m_equation.SetPressure(Clamped(value, kMaxPressure), static_cast<int>(row));
  else
    m_equation.SetThickness(Clamped(value, kMaxThickness), static_cast<int>(row));
}

bool CTCurveTable::AppendRow() {
  const std::vector<STCurvePoint> points = Points();
  if (points.empty()) return false;
  const STCurvePoint last = points.back();
  // A single point has no step to continue, so both its values are doubled: the floor point (1e-9,
  // 0.001) is followed by (2e-9, 0.002).
  STCurvePoint added{2 * last.p, 2 * last.t};
  if (points.size() >= 2) {
    const STCurvePoint before = points[points.size() - 2];
    // The last step is repeated: pressures 0.2 and 0.3 give 2 * 0.3 - 0.2 = 0.4.
    added = {2 * last.p - before.p, 2 * last.t - before.t};
  }
  m_equation.AddPoint(Clamped(added.p, kMaxPressure), Clamped(added.t, kMaxThickness));
  return true;
}

bool CTCurveTable::InsertRow(size_t row) {
  const std::vector<STCurvePoint> points = Points();
  if (row >= points.size()) return false;
  const STCurvePoint at = points[row];
  // The new point lies halfway down to the point before, so nothing fits when either value is
  // already at the floor. The user is told and the table stays as it is.
  if (at.p <= kFloor.p || at.t <= kFloor.t) {
    char pressure[32];
    char thickness[32];
    std::snprintf(pressure, sizeof pressure, "%g", kFloor.p);
    std::snprintf(thickness, sizeof thickness, "%g", kFloor.t);
    ShowMessageBox(FormatId(kMsgInsertBelowFloor, CStr::FromUtf8(pressure), CStr::FromUtf8(thickness)), nullptr,
                   kSeverityNormal);
    return false;
  }
  // Between pressures 0.2 and 0.4, inserting at row 1 gives 0.3; at row 0 the floor serves as the
  // lower neighbour, so 0.2 gives about 0.1.
  const STCurvePoint lower = row == 0 ? kFloor : points[row - 1];
  m_equation.InsertPoint(Clamped((at.p + lower.p) * 0.5, kMaxPressure), Clamped((at.t + lower.t) * 0.5, kMaxThickness),
                         static_cast<int>(row));
  return true;
}

bool CTCurveTable::DeleteRow(size_t row) {
  if (Points().size() <= 1 || row >= Points().size()) return false;
  m_equation.RemovePoint(static_cast<int>(row));
  return true;
}

bool CTCurveTable::ClearRows() {
  m_equation.ClearPoints();
  // This must follow the clearing, because Refresh acts only on an empty table.
  Refresh();
  return true;
}

// Bytes without one usable line still replace the old table, leaving just the floor point.
void CTCurveTable::Import(std::string_view bytes) {
  SetPoints(ReadTCurvePoints(bytes));
  Refresh();
}

bool CTCurveTable::ImportFile(const CStr& path) {
  // Binary mode leaves CR LF as it is in the file; ReadNumber treats the CR as a separator. The
  // table is not touched until the file has been opened and read.
  std::ifstream in(path.ToUtf8(), std::ios::binary);
  if (!in) {
    ShowMessageBox(FormatId(kMsgFileFailed, path), nullptr, kSeverityNormal);
    return false;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Import(bytes);
  return true;
}

int32_t CTCurveTable::ExportFile(const CStr& path) const {
  // The writer answers 0 on success, the opposite of this method's own result.
  if (platform::WriteFileReplacing(path.ToUtf8(), WriteTCurvePoints(Points())) == 0) return 1;
  ShowMessageBox(FormatId(kMsgFileFailed, path), nullptr, kSeverityNormal);
  return 0;
}
