/*
 * Shows a degas step table in a grid and carries edits back to it. The table is the master copy:
 * row operations change it first, and Refill then rebuilds the grid rows from it. A cell commit
 * writes one value and does not refill. Whether the table's kind has a ramp rate decides both the
 * columns made and the cells that can be committed.
 */
#include "conditions/editors/tables/DegasTableEditor.h"

#include <algorithm>
#include <cmath>

#include "conditions/parts/DegasTable.h"

namespace {

// The soak time as a column of doubles with the definition of UISoakTime.
const STypedNumberDef<double>& SoakTimeColumnDef() {
  // Static because the grid column is given its address; it is built once, on the first call.
  static const STypedNumberDef<double> definition = [] {
    const STypedNumberDef<unsigned short>& own = UISoakTime::Definition();
    STypedNumberDef<double> d(own.units, own.fieldFormat, own.textFormat);
    d.minimum = own.minimum;
    d.maximum = own.maximum;
    d.defaultValue = own.defaultValue;
    return d;
  }();
  return definition;
}

// Leaves value untouched when it fails. Empty, unparsable and non-finite text is refused, but a
// number out of range is accepted and pulled to the nearest limit.
bool Parse(const STypedNumberDef<double>& definition, const CStr& text, double& value) {
  CStr trimmed = text;
  trimmed.Trim();
  int stop = 0;
  double parsed = 0;
  if (trimmed.IsEmpty() || !definition.ParseUnitText(trimmed, stop, parsed) || !std::isfinite(parsed)) return false;
  // The second clamp keeps the result within the limits whatever the rounding to displayed digits
  // gave.
  value = std::clamp(definition.ClampAsDisplayed(parsed), definition.minimum, definition.maximum);
  return true;
}

}  // namespace

CDegasTableEditor::CDegasTableEditor(CHVEditorBase* owner, int gridId, CDegasTable& table)
    : CHVGridSubEditor(owner, gridId), m_table(table) {
  m_minRows = 1;
  m_maxRows = CDegasTable::kMaxSteps;
}

// From the lone row-number column, the count runs 1, 2, 3, 4 in one pass, so calling this again
// adds no columns and just refills.
void CDegasTableEditor::FillGrid() {
  CHVGridField* grid = GetGrid();
  if (!grid) return;
  // A column is added only where the grid has exactly the columns before it.
  if (grid->GetColumnCount() == 1)
    GridAddNumericColumn<double>(0, CStr::CStrFromId(8329), CStr::CStrFromId(8332), &DSoakTemp::Definition(), *grid);
  // A throwaway entry serves to look up the rate definition for the kind; a null rate means the
  // kind has none.
  const CDegasTableEntry defaults;
  const TFormattedNumeric<double>* rate = defaults.RampRateOfKind(m_table.GetKind());
  if (rate && grid->GetColumnCount() == 2)
    GridAddNumericColumn<double>(1, CStr::CStrFromId(8330), CStr::CStrFromId(8334), rate->GetDefinitionPtr(), *grid);
  if (rate && grid->GetColumnCount() == 3)
    GridAddNumericColumn<double>(2, CStr::CStrFromId(8331), CStr::CStrFromId(8336), &SoakTimeColumnDef(), *grid);
  Refill();
}

// An empty table gets its defaults before the grid is looked for, so this happens even without a
// grid.
void CDegasTableEditor::Refill() {
  if (m_table.GetCount() == 0) m_table.SetDefaults();
  CHVGridField* grid = GetGrid();
  if (!grid) return;
  SetRowCount(0);
  for (uint16_t i = 0; i < m_table.GetCount(); ++i) {
    const CDegasTableEntry& step = *m_table.GetEntry(i);
    GridInsertNumericCell<double>(i, 0, *grid, step.m_soakTemperature.GetValue(), false);
    if (const TFormattedNumeric<double>* rate = step.RampRateOfKind(m_table.GetKind())) {
      GridInsertNumericCell<double>(i, 1, *grid, rate->GetValue(), false);
      GridInsertNumericCell<double>(i, 2, *grid, static_cast<double>(step.m_soakTime.GetValue()), false);
    }
  }
  RenumberRows();
}

// Checks the row before taking the entry, and parses before setting, so a refused text changes
// nothing.
bool CDegasTableEditor::CommitCellText(int row, int col, const CStr& text) {
  if (row < 0 || row >= m_table.GetCount()) return false;
  CDegasTableEntry& step = *m_table.GetEntry(static_cast<uint16_t>(row));
  TFormattedNumeric<double>* rate = step.RampRateOfKind(m_table.GetKind());
  double value = 0;
  switch (col) {
    case 0:
      if (!Parse(DSoakTemp::Definition(), text, value)) return false;
      step.m_soakTemperature.SetValue(value);
      return true;
    case 1:
      if (!rate || !Parse(rate->GetDefinition(), text, value)) return false;
      rate->SetValue(value);
      return true;
    case 2:
      if (!rate || !Parse(SoakTimeColumnDef(), text, value)) return false;
      // The column works in doubles but the record holds whole numbers. Parse has already clamped
      // to limits taken from the unsigned short definition, so the cast fits.
      step.m_soakTime.SetValue(static_cast<unsigned short>(std::lround(value)));
      return true;
    default: return false;
  }
}

bool CDegasTableEditor::InsertRow(int row) {
  const uint16_t count = m_table.GetCount();
  // A negative row or one past the end means append: row 7 of a 3-row table inserts at 3.
  const uint16_t at = row < 0 || row > count ? count : static_cast<uint16_t>(row);
  if (!m_table.InsertEntry(CDegasTableEntry(), at)) return false;
  Refill();
  return true;
}

bool CDegasTableEditor::AppendRow() { return InsertRow(m_table.GetCount()); }

bool CDegasTableEditor::DeleteRow(int row) {
  // The last remaining row cannot be deleted.
  if (m_table.GetCount() < 2 || row < 0 || !m_table.RemoveEntry(static_cast<uint16_t>(row))) return false;
  Refill();
  return true;
}

// Refill finds the count at zero and puts the defaults back.
void CDegasTableEditor::ClearRows() {
  m_table.Empty();
  Refill();
}
