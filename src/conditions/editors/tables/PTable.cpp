/*
 * Shows a pressure table's points as grid rows and writes edits back into them. For the target
 * modes, FillGrid adds the columns when they are absent, Refill writes the rows from the table,
 * and CommitCellText parses one cell and stores it in its point. Inserting, deleting and clearing
 * change the table first and then refill, so the table holds the data and the grid only mirrors
 * it. The absolute-pressure and per-point dosing flags shape the columns, and showing and
 * committing must read them alike. The report kinds branch off early to their own methods.
 */
#include "conditions/editors/tables/PTable.h"

#include <cmath>

#include "app/settings/OptionKeyNotify.h"
#include "conditions/pressure/PressureTable.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "ui/lists/ShownNumber.h"

namespace {

// Target given to a point with none before it; the same number as kMinRelative.
constexpr double kFirstTarget = 1e-9;
constexpr double kSecondValue = 1e-5;
// Refill multiplies by this and CommitCellText divides by it: a stored 0.5 is shown as 500, and a
// typed 500 is stored as 0.5. Both directions must use the same factor.
constexpr double kAbsoluteScale = 1000.0;

}  // namespace

// The last two arguments change meaning with the mode. For a report kind, editable becomes the
// alternate-headings request and flag8208 the high-range request, so m_editable is forced on and
// m_flag8208 cleared to keep IsEditable and HasFlag8208 from reporting those requests.
CPTable::CPTable(CHVEditorBase* owner, int gridId, int gridMode, CPressureTable& table, bool editable, bool flag8208)
    : CHVGridSubEditor(owner, gridId), m_table(table), m_mode(gridMode), m_editable(editable), m_flag8208(flag8208) {
  m_minRows = 1;
  m_maxRows = kMaxPoints;
  if (IsReportKind()) {
    m_editable = true;
    m_maxRows = kMaxReportPoints;
    m_alternate = editable && COptionKeyNotify::GetOptionKey(COptionKeyNotify::kPressureGridMode) != 0;
    m_highRange = flag8208;
    m_flag8208 = false;
  }
}

// Stored pressures stay untouched; only their display changes. Headings and number definitions
// depend on the flag, so the grid is cut to one column, which makes FillGrid build the columns
// again.
void CPTable::SetOwnerFlag(bool absolute) {
  m_absolute = absolute;
  if (CHVGridField* grid = GetGrid()) grid->SetColumnCount(1);
  FillGrid();
}

void CPTable::SetPerPointDosing(bool on) {
  m_perPoint = on;
  if (CHVGridField* grid = GetGrid()) grid->SetColumnCount(1);
  FillGrid();
}

// Start and increment are columns 0 and 1 in both layouts. With per-point dosing, 2 is the dose, 3
// the interval and 4 the target; without it, column 2 is already the target.
CPTable::EColumn CPTable::ColumnKind(int col) const {
  if (col <= 1) return static_cast<EColumn>(col);
  if (m_perPoint && col <= 3) return static_cast<EColumn>(col);
  return kTarget;
}

void CPTable::FillGrid() {
  CHVGridField* grid = GetGrid();
  if (!grid) return;
  if (IsReportKind()) {
    FillReportGrid();
    return;
  }
  // Columns are added only while the grid has at most one, so a repeated call just refills the
  // rows. Their order here must match ColumnKind.
  if (grid->GetColumnCount() <= 1) {
    const STypedNumberDef<double>* pressure = m_absolute ? &DPressureAbs::Definition() : &DPressureRel::Definition();
    const CStr unit = m_absolute ? DPressureAbs().GetUnitLabel() : DPressureRel().GetUnitLabel();
    int col = 0;
    GridAddNumericColumn<double>(col++, FormatId(8628, unit), CStr(), pressure, *grid);
    GridAddNumericColumn<double>(col++, FormatId(8630, unit), CStr(), pressure, *grid);
    if (m_perPoint) {
      GridAddNumericColumn<double>(col++, FormatId(6311, DDoseIncrement().GetUnitLabel()), CStr(),
                                   &DDoseIncrement::Definition(), *grid);
      GridAddNumericColumn<double>(col++, CStr::CStrFromId(6312), CStr(), &DHighPressureEquilDelay::Definition(),
                                   *grid);
    }
    GridAddNumericColumn<double>(col, FormatId(8629, unit), CStr(), pressure, *grid);
  }
  Refill();
  if (!m_editable) SetReadOnly(true);
}

// Rebuilds the rows from the table, dropping whatever the grid showed. Only pressures are scaled;
// dose and interval are shown as stored.
void CPTable::Refill() {
  CHVGridField* grid = GetGrid();
  if (!grid) return;
  SetRowCount(0);
  const double scale = m_absolute ? kAbsoluteScale : 1.0;
  for (uint32_t i = 0; i < m_table.GetCount(); ++i) {
    const CPressureData& point = m_table.GetPoint(i);
    const int row = static_cast<int>(i);
    for (int col = 0; col < GetDataColumnCount(); ++col) {
      double value = 0.0;
      bool empty = false;
      switch (ColumnKind(col)) {
        case kStart: value = point.GetStepStart() * scale; break;
        case kIncrement:
          value = point.GetStepPressure() * scale;
          // An increment of zero is shown as a blank cell, the counterpart of CommitCellText
          // storing 0 for blank text.
          empty = point.GetStepPressure() <= 0.0;
          break;
        case kDose:
          value = point.GetDoseIncrement();
          empty = value <= 0.0;
          break;
        case kInterval: value = point.GetEquilibrationInterval(); break;
        case kTarget: value = point.GetValue(1) * scale; break;
      }
      GridInsertNumericCell<double>(row, col, *grid, value, empty);
    }
  }
  RenumberRows();
}

// Writes to the point only after the checks pass, and does not redraw the grid. Blank text is a
// valid entry for dose and increment, where it stores 0.
bool CPTable::CommitCellText(int row, int col, const CStr& text) {
  if (IsReportKind()) return CommitReportCell(row, col, text);
  CPressureData* point = row >= 0 ? m_table.PointAt(static_cast<uint32_t>(row)) : nullptr;
  if (!point || col < 0 || col >= GetDataColumnCount()) return false;
  double value = 0.0;
  const EColumn kind = ColumnKind(col);
  if (kind == kDose) {
    CStr trimmed = text;
    if (trimmed.Trim().IsEmpty()) {
      point->SetDoseIncrement(0.0);
      return true;
    }
    if (!ParseShown<DDoseIncrement>(text, value) || value < 0.0 || value > DDoseIncrement::Definition().maximum)
      return false;
    point->SetDoseIncrement(value);
    return true;
  }
  if (kind == kInterval) {
    if (!ParseShown<DHighPressureEquilDelay>(text, value)) return false;
    const double rounded = std::round(value);
    // The range is tested after rounding: 0.4 becomes 0 and is refused, 10000.4 becomes 10000 and
    // is accepted. The upper limit also keeps the cast to uint16_t from overflowing.
    if (rounded < 1 || rounded > 10000) return false;
    point->SetEquilibrationInterval(static_cast<uint16_t>(rounded));
    return true;
  }
  if (kind == kIncrement) {
    CStr trimmed = text;
    if (trimmed.Trim().IsEmpty()) {
      point->SetStepPressure(0.0);
      return true;
    }
  }
  if (m_absolute ? !ParseShown<DPressureAbs>(text, value) : !ParseShown<DPressureRel>(text, value)) return false;
  const STypedNumberDef<double>& definition = m_absolute ? DPressureAbs::Definition() : DPressureRel::Definition();
  // The maximum is in the shown unit, so this test has to come before the division by
  // kAbsoluteScale.
  if (value < 0.0 || value > definition.maximum) return false;
  if (m_absolute) value /= kAbsoluteScale;
  switch (kind) {
    case kStart: point->SetStepStart(value); break;
    case kIncrement: point->SetStepPressure(value); break;
    default: point->SetValue(1, value); break;
  }
  return true;
}

void CPTable::InsertPoint(uint32_t index) {
  CPressureData point;
  point.SetValue(3, kSecondValue);
  const uint32_t count = m_table.GetCount();
  // A new first point starts at the lowest pressure; any other takes the target before it.
  point.SetValue(1, index > 0 && count > 0 ? m_table.GetPoint(index - 1).GetValue(1) : kFirstTarget);
  point.SetEquilibrationInterval(CPressureData::kDefaultInterval);
  // Works on a copy because the table is emptied and then filled again in the new order. Points
  // from the index onward move back by one.
  std::vector<CPressureData> points = m_table.Points();
  points.insert(points.begin() + static_cast<std::ptrdiff_t>(index < count ? index : count), point);
  m_table.RemoveAll();
  for (const CPressureData& p : points) m_table.Add(p);
}

bool CPTable::InsertRow(int row) {
  if (IsReportKind()) return InsertReportPoint(row);
  if (row < 0 || static_cast<int>(m_table.GetCount()) >= kMaxPoints) return false;
  InsertPoint(static_cast<uint32_t>(row));
  Refill();
  return true;
}

bool CPTable::AppendRow() {
  if (IsReportKind()) return AppendReportPoint();
  if (static_cast<int>(m_table.GetCount()) >= kMaxPoints) return false;
  InsertPoint(m_table.GetCount());
  Refill();
  return true;
}

bool CPTable::DeleteRow(int row) {
  if (IsReportKind()) return DeleteReportPoint(row);
  // The last remaining point cannot be deleted, in keeping with m_minRows.
  if (row < 0 || m_table.GetCount() <= 1 || !m_table.RemoveAt(static_cast<uint32_t>(row))) return false;
  Refill();
  return true;
}

void CPTable::ClearRows() {
  if (IsReportKind()) {
    ClearReportPoints();
    return;
  }
  // The table keeps one target at the lowest pressure.
  m_table.RemoveAll();
  // With the table just emptied, InsertPoint finds no earlier target and uses kFirstTarget.
  InsertPoint(0);
  Refill();
}
