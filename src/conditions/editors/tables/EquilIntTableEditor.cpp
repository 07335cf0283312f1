/*
 * Edits the pressure limits and intervals of an equilibration record through a two-column grid.
 * The record is the master copy and has the last word on whether a row or value is accepted;
 * accepted row changes rebuild the grid from it. Pressures are scaled on the way to the grid and
 * scaled back on commit, so both directions depend on the same m_absolute.
 */
#include "conditions/editors/tables/EquilIntTableEditor.h"

#include <cmath>

#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "persistence/subsets/SubsetOptions.h"
#include "ui/lists/ShownNumber.h"

CEquilIntTableEditor::CEquilIntTableEditor(CHVEditorBase* owner, CGasAdsAnalysisEquil& record, bool absolute)
    : CHVGridSubEditor(owner, kGridId), m_record(record), m_absolute(absolute) {
  m_minRows = 1;
  m_maxRows = CGasAdsAnalysisEquil::kMaxEntries;
}

// Stored pressures are not converted; only their presentation changes. Columns must be dropped
// first, because FillGrid makes them only when at most one is left.
void CEquilIntTableEditor::SetAbsolutePressure(bool absolute) {
  m_absolute = absolute;
  // The row-number column stays; the data columns are made again for the new pressure form.
  if (CHVGridField* grid = GetGrid()) grid->SetColumnCount(1);
  FillGrid();
}

void CEquilIntTableEditor::FillGrid() {
  CHVGridField* grid = GetGrid();
  if (!grid) return;
  if (grid->GetColumnCount() <= 1) {
    if (m_absolute)
      GridAddNumericColumn<double>(0, CStr::CStrFromId(6352), CStr::CStrFromId(6213), &DPressureAbs::Definition(),
                                   *grid);
    else
      GridAddNumericColumn<double>(0, CStr::CStrFromId(6351), CStr::CStrFromId(6211), &DPressureRel::Definition(),
                                   *grid);
    // Seconds from 1 to 10000 in the (5, 0) format, as the interval's own definition.
    GridAddNumericColumn<double>(1, CStr::CStrFromId(6210), CStr::CStrFromId(6212),
                                 &DHighPressureEquilDelay::Definition(), *grid);
  }
  Refill();
}

void CEquilIntTableEditor::Refill() {
  // An empty record goes through the same reset that ClearRows uses before rows are built.
  if (m_record.GetEntryCount() == 0) m_record.ClearEntries();
  CHVGridField* grid = GetGrid();
  if (!grid) return;
  SetRowCount(0);
  // A stored 0.25 goes to the cell as 250 in absolute mode and as 0.25 otherwise.
  const double scale = m_absolute ? 1000.0 : 1.0;
  for (uint16_t i = 0; i < m_record.GetEntryCount(); ++i) {
    GridInsertNumericCell<double>(i, 0, *grid, m_record.GetPressureLimit(i) * scale, false);
    GridInsertNumericCell<double>(i, 1, *grid, static_cast<double>(m_record.GetInterval(i)), false);
  }
  RenumberRows();
}

bool CEquilIntTableEditor::CommitCellText(int row, int col, const CStr& text) {
  if (row < 0 || row >= m_record.GetEntryCount()) return false;
  const auto index = static_cast<uint16_t>(row);
  // Starts from both stored values, so editing one column writes the other back unchanged.
  NGasAdsAnalysisEquil::SEquil entry{m_record.GetInterval(index), m_record.GetPressureLimit(index)};
  double value = 0;
  if (col == 0) {
    if (m_absolute ? !ParseShown<DPressureAbs>(text, value) : !ParseShown<DPressureRel>(text, value)) return false;
    if (m_absolute) value /= 1000.0;
    // The range applies to the stored form, so an absolute entry may reach 1000. The record then
    // judges the value against the row it would replace.
    if (value < 0 || value > 1.0 || !m_record.AcceptsPressure(index, value)) return false;
    entry.pressure = value;
  } else if (col == 1) {
    if (!ParseShown<DHighPressureEquilDelay>(text, value)) return false;
    // Rounds before the range test: 0.6 becomes 1 and passes, 0.4 becomes 0 and is refused. The
    // upper limit also keeps the cast within 16 bits.
    const double rounded = std::round(value);
    if (rounded < 1 || rounded > 10000) return false;
    entry.interval = static_cast<uint16_t>(rounded);
  } else {
    return false;
  }
  return m_record.SetEntry(index, entry);
}

bool CEquilIntTableEditor::InsertRow(int row) {
  // Negative rows are refused before the cast, which would turn -1 into 65535.
  if (row < 0 || !m_record.InsertEntry(static_cast<uint16_t>(row))) return false;
  Refill();
  return true;
}

// The grid is rebuilt only after the record has taken the new row.
bool CEquilIntTableEditor::AppendRow() {
  if (!m_record.AppendEntry()) return false;
  Refill();
  return true;
}

bool CEquilIntTableEditor::DeleteRow(int row) {
  if (row < 0 || !m_record.DeleteEntry(static_cast<uint16_t>(row))) return false;
  Refill();
  return true;
}

void CEquilIntTableEditor::ClearRows() {
  m_record.ClearEntries();
  Refill();
}
