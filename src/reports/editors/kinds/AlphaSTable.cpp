/*
 * Shows the reference points of an alpha-s report in a two-column grid and applies the user's
 * changes to them. Grid row i stands for element i of the type's vector, which is the real data.
 * Inserting, appending, deleting and clearing change the vector first, then rebuild the grid
 * through FillGrid and report through Changed. A typed cell is checked by CommitCellText and
 * stored by OnCellEdited, and both columns are expected to rise strictly from row to row.
 */
#include "reports/editors/kinds/AlphaSTable.h"

#include <vector>

#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "reports/isotherm/alphas/AlphaSReportType.h"
#include "ui/lists/ShownNumber.h"

namespace {

constexpr uint32_t kPressureHeading = 6351;
constexpr uint32_t kPressureSubHeading = 7312;
constexpr uint32_t kAlphaSHeading = 7294;
constexpr uint32_t kAlphaSSubHeading = 7313;
constexpr uint32_t kMsgInsertAtFloor = 5053;

// Typed, inserted and neighbouring values all go through these definitions, so comparisons are
// made between numbers in the same form.
double PressureOf(double value) { return DPressureAlphaS::Definition().ClampAsDisplayed(value); }
double AlphaSOf(double value) { return DAlphaS::Definition().ClampAsDisplayed(value); }
CHVPoint Clamped(double x, double y) { return {PressureOf(x), AlphaSOf(y)}; }

}  // namespace

CAlphaSTable::CAlphaSTable(CHVEditorBase& owner, CAlphaSReportType& type)
    : CHVGridSubEditor(&owner, kGridId), m_type(type) {
  m_minRows = 1;
}

void CAlphaSTable::FillGrid() {
  CHVGridField* grid = GetGrid();
  if (!grid) return;
  // The columns are added on the first fill only; later fills replace just the rows.
  if (grid->GetColumnCount() <= 1) {
    GridAddNumericColumn<double>(0, CStr::CStrFromId(kPressureHeading), CStr::CStrFromId(kPressureSubHeading),
                                 &DPressureAlphaS::Definition(), *grid);
    GridAddNumericColumn<double>(1, CStr::CStrFromId(kAlphaSHeading), CStr::CStrFromId(kAlphaSSubHeading),
                                 &DAlphaS::Definition(), *grid);
  }
  std::vector<CHVPoint>& points = m_type.GetReferencePoints();
  // An empty reference receives one point at the lower limits, so that the grid has a row to edit
  // or append to.
  if (points.empty()) points.emplace_back(kMinPressure, kMinAlphaS);
  SetRowCount(0);
  for (size_t i = 0; i < points.size(); ++i) SetRowValues(static_cast<int>(i), points[i]);
  RenumberRows();
}

void CAlphaSTable::SetRowValues(int row, const CHVPoint& point) {
  // The grid is used without a check here, so callers must have made sure that it exists, as
  // FillGrid does.
  CHVGridField& grid = *GetGrid();
  GridInsertNumericCell<double>(row, 0, grid, point.GetX(), false);
  GridInsertNumericCell<double>(row, 1, grid, point.GetY(), false);
  SetRowNumberText(row);
}

void CAlphaSTable::Changed() {
  if (GetOwner()) GetOwner()->SetModified(true);
  if (m_onChanged) m_onChanged();
}

void CAlphaSTable::OnCellEdited(int row, int col, const CStr& text) {
  std::vector<CHVPoint>& points = m_type.GetReferencePoints();
  if (row < 0 || (col != 0 && col != 1)) return;
  double value = 0.0;
  // Text that does not parse leaves the stored point as it was.
  if (!(col == 0 ? ParseShown<DPressureAlphaS>(text, value) : ParseShown<DAlphaS>(text, value))) return;
  value = col == 0 ? PressureOf(value) : AlphaSOf(value);
  while (points.size() <= static_cast<size_t>(row)) points.emplace_back(0.0, 0.0);
  // The reference is taken only after the vector has grown to include the row, since growing could
  // move the points and leave it dangling.
  CHVPoint& point = points[static_cast<size_t>(row)];
  // An unchanged value returns early, so merely leaving a cell does not mark the owner as
  // modified.
  if ((col == 0 ? point.GetX() : point.GetY()) == value) return;
  if (col == 0)
    point.SetX(value);
  else
    point.SetY(value);
  // The neighbours' order depends on the new value as well.
  for (const int other : {row - 1, row + 1})
    if (other >= 0 && other < GetDataRowCount()) ValidateRow(other);
  Changed();
}

bool CAlphaSTable::IsInOrder(int row, int col, double value) const {
  const std::vector<CHVPoint>& points = m_type.GetReferencePoints();
  const int n = static_cast<int>(points.size());
  if (row < 0 || row >= n || (col != 0 && col != 1)) return false;
  const auto at = [&](int i) {
    const CHVPoint& p = points[static_cast<size_t>(i)];
    return col == 0 ? PressureOf(p.GetX()) : AlphaSOf(p.GetY());
  };
  // Inner rows must lie strictly between their neighbours, while the first and last may equal the
  // column's limit. With pressures 0.1, 0.2 and 0.4, row 1 accepts 0.3 but neither 0.1 nor 0.4. A
  // single row is checked against both limits.
  const bool lowOk = row == 0 ? value >= (col == 0 ? kMinPressure : kMinAlphaS) : value > at(row - 1);
  const bool highOk = row == n - 1 ? value <= (col == 0 ? kMaxPressure : kMaxAlphaS) : value < at(row + 1);
  return lowOk && highOk;
}

bool CAlphaSTable::CommitCellText(int row, int col, const CStr& text) {
  double value = 0.0;
  if (!(col == 0 ? ParseShown<DPressureAlphaS>(text, value) : ParseShown<DAlphaS>(text, value))) return false;
  // Only answers whether the text is acceptable; the point is not changed here.
  return IsInOrder(row, col, col == 0 ? PressureOf(value) : AlphaSOf(value));
}

bool CAlphaSTable::InsertRow(int row) {
  std::vector<CHVPoint>& points = m_type.GetReferencePoints();
  if (row < 0 || static_cast<size_t>(row) >= points.size()) return false;
  const CHVPoint at = Clamped(points[static_cast<size_t>(row)].GetX(), points[static_cast<size_t>(row)].GetY());
  // A point already at a lower limit leaves no room for a smaller one before it, so the insertion
  // is refused with a message naming both limits.
  if (at.GetX() <= kMinPressure || at.GetY() <= kMinAlphaS) {
    ShowMessageBox(
        FormatId(kMsgInsertAtFloor, DPressureAlphaS(kMinPressure).FormatValue(), DAlphaS(kMinAlphaS).FormatValue()),
        nullptr, kSeverityNormal);
    return false;
  }
  // Before row 0 the new point is half of the first: (0.1, 0.5) gives (0.05, 0.25). Elsewhere it
  // is the midpoint of its neighbours: (0.2, 0.6) and (0.4, 1.0) give (0.3, 0.8).
  CHVPoint added = Clamped(at.GetX() / 2, at.GetY() / 2);
  if (row > 0) {
    const CHVPoint& before = points[static_cast<size_t>(row - 1)];
    added = Clamped((before.GetX() + at.GetX()) / 2, (before.GetY() + at.GetY()) / 2);
  }
  points.insert(points.begin() + row, added);
  FillGrid();
  Changed();
  return true;
}

bool CAlphaSTable::AppendRow() {
  std::vector<CHVPoint>& points = m_type.GetReferencePoints();
  if (GetDataRowCount() < 1 || points.empty()) return false;
  const CHVPoint last = Clamped(points.back().GetX(), points.back().GetY());
  // A lone point is doubled. With two or more, the last step is repeated: (0.2, 0.6) and (0.3,
  // 0.8) are followed by (0.4, 1.0). Clamping keeps the result within the limits.
  CHVPoint added = Clamped(2 * last.GetX(), 2 * last.GetY());
  if (points.size() >= 2) {
    const CHVPoint& before = points[points.size() - 2];
    const CHVPoint previous = Clamped(before.GetX(), before.GetY());
    added = Clamped(2 * last.GetX() - previous.GetX(), 2 * last.GetY() - previous.GetY());
  }
  points.push_back(added);
  FillGrid();
  Changed();
  return true;
}

bool CAlphaSTable::DeleteRow(int row) {
  std::vector<CHVPoint>& points = m_type.GetReferencePoints();
  // The last remaining point cannot be deleted, which matches the minimum of one row.
  if (points.size() <= 1 || row < 0 || static_cast<size_t>(row) >= points.size()) return false;
  points.erase(points.begin() + row);
  FillGrid();
  Changed();
  return true;
}

void CAlphaSTable::ClearRows() {
  CHVGridSubEditor::ClearRows();
  m_type.GetReferencePoints().clear();
  // With a grid present, this puts a single point at the lower limits into the emptied vector.
  FillGrid();
  Changed();
}
