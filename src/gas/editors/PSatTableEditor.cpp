/*
 * Edits a saturation-pressure table directly: the grid has no copy, and accepted cells and row
 * commands change the CPsatVsT at once. Row commands alter the table first and then call Refill,
 * which rebuilds the grid rows from it. CommitCellText stores a single value and leaves the grid
 * alone. DefaultPoint proposes values for new rows that continue or halve the neighbouring ones.
 */
#include "gas/editors/PSatTableEditor.h"

#include <algorithm>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "gas/po/PsatVsTDC.h"
#include "platform/win/WindowSystem.h"
#include "ui/lists/ShownNumber.h"

CPSatVTTable::CPSatVTTable(CHVEditorBase* owner, CPsatVsT& table) : CHVGridSubEditor(owner, kGridId), m_table(table) {
  m_minRows = kMinRows;
  m_maxRows = kMaxRows;
}

void CPSatVTTable::FillGrid() {
  CHVGridField* grid = GetGrid();
  if (!grid) return;
  // The columns are added only while the grid lacks them, so a repeated fill does not double them.
  if (grid->GetColumnCount() <= 1) {
    GridAddNumericColumn<double>(0, CStr::CStrFromId(3239), CStr::CStrFromId(3237), &DPoPress::Definition(), *grid);
    GridAddNumericColumn<double>(1, CStr::CStrFromId(3238), CStr::CStrFromId(3236), &DPsatTemperature::Definition(),
                                 *grid);
  }
  Refill();
}

void CPSatVTTable::Refill() {
  // Padding steps up by 0.1 from the last point, which keeps the added pressures ascending.
  while (m_table.Count() < static_cast<uint32_t>(kMinRows))
    m_table.Add(m_table.GetLastPressure() + 0.1, m_table.GetLastTemperature() + 0.1);
  CHVGridField* grid = GetGrid();
  if (!grid) return;
  SetRowCount(0);
  for (uint32_t i = 0; i < m_table.Count(); ++i) {
    GridInsertNumericCell<double>(static_cast<int>(i), 0, *grid, m_table.GetPressureAt(i), false);
    GridInsertNumericCell<double>(static_cast<int>(i), 1, *grid, m_table.GetTemperatureAt(i), false);
  }
  RenumberRows();
}

// Returns false for text that does not parse, an unknown column, a pressure out of order or a full
// table; the table is then unchanged.
bool CPSatVTTable::CommitCellText(int row, int col, const CStr& text) {
  if (row < 0) return false;
  const auto index = static_cast<uint32_t>(row);
  double value = 0;
  if (col == 0) {
    if (!ParseShown<DPoPress>(text, value)) return false;
    if (m_table.Count() > 1) {
      // The negated comparison refuses equality too: between neighbours of 100 and 200, 150 is
      // stored and 200 is not.
      if (index + 1 < m_table.Count() && !(m_table.GetPressureAt(index + 1) > value)) return false;
      if (index > 0 && index - 1 < m_table.Count() && !(m_table.GetPressureAt(index - 1) < value)) return false;
    }
  } else if (col == 1) {
    if (!ParseShown<DPsatTemperature>(text, value)) return false;
  } else {
    return false;
  }
  // A row just past the table's end gets a point first, so that the setter below has something to
  // write to.
  if (index >= m_table.Count()) {
    if (m_table.Count() >= CPsatVsT::kMaxPoints) return false;
    m_table.Add(0, 0);
  }
  if (col == 0)
    m_table.SetPressureAt(index, value);
  else
    m_table.SetTemperatureAt(index, value);
  return true;
}

NPsatVsT::SElement CPSatVTTable::DefaultPoint(const CPsatVsT& table, uint32_t index) {
  const auto& p = DPoPress::Definition();
  const auto& t = DPsatTemperature::Definition();
  const uint32_t count = table.Count();
  // Continues the line through the edge point t0 and its inner neighbour t1: 80 and 78 give 82. A
  // guess above the range becomes the maximum; one below it is replaced by half of t0.
  auto extrapolated = [&](double t0, double t1) {
    const double guess = 2 * t0 - t1;
    return guess > t.maximum ? t.maximum : (guess < t.minimum ? t0 * 0.5 : guess);
  };
  if (count == 0) return {p.minimum, t.minimum};
  if (count == 1) return {table.GetPressureAt(0) + p.minimum, table.GetTemperatureAt(0) + t.minimum};
  // Before the first point the pressure step is mirrored downwards: 100 and 150 give 50, while 100
  // and 300 would give -100 and so yield the minimum.
  if (index == 0)
    return {std::max(p.minimum, 2 * table.GetPressureAt(0) - table.GetPressureAt(1)),
            extrapolated(table.GetTemperatureAt(0), table.GetTemperatureAt(1))};
  if (index >= count)
    return {std::min(p.maximum, 2 * table.GetPressureAt(count - 1) - table.GetPressureAt(count - 2)),
            extrapolated(table.GetTemperatureAt(count - 1), table.GetTemperatureAt(count - 2))};
  // Between two points the midpoint is used, so pressures of 100 and 200 give 150 and the order
  // holds.
  return {(table.GetPressureAt(index - 1) + table.GetPressureAt(index)) / 2,
          (table.GetTemperatureAt(index - 1) + table.GetTemperatureAt(index)) / 2};
}

bool CPSatVTTable::InsertPoint(uint32_t index) {
  if (m_table.Count() >= CPsatVsT::kMaxPoints) return false;
  // Computed before the insertion, because DefaultPoint reads the neighbours by their old
  // positions.
  const NPsatVsT::SElement point = DefaultPoint(m_table, index);
  m_table.InsertAt(index, point.pressure, point.temperature);
  Refill();
  return true;
}

bool CPSatVTTable::InsertRow(int row) { return row >= 0 && InsertPoint(static_cast<uint32_t>(row)); }

bool CPSatVTTable::AppendRow() { return InsertPoint(m_table.Count()); }

bool CPSatVTTable::DeleteRow(int row) {
  // The last two points cannot be deleted; Refill would otherwise put padding in their place.
  if (row < 0 || m_table.Count() <= static_cast<uint32_t>(kMinRows) || static_cast<uint32_t>(row) >= m_table.Count())
    return false;
  m_table.RemoveAt(static_cast<uint32_t>(row));
  Refill();
  return true;
}

// Removes from the end, so the first two points survive with their values.
void CPSatVTTable::ClearRows() {
  while (m_table.Count() > static_cast<uint32_t>(kMinRows)) m_table.RemoveAt(m_table.Count() - 1);
  Refill();
}

PSatTableEditor::PSatTableEditor(CPsatVsTDC& table, platform::win::Hwnd parent, const CStr& title,
                                 const CFileSpec& file)
    : CHVEditor(kTemplateId, nullptr, &table, file, {}, parent), m_grid(new CPSatVTTable(this, table)) {
  m_grid->AttachButtons(2162, 2164, 0, 2160);
  // The caption is read before SetTitle replaces it, since it serves as the format for the new
  // title.
  const CStr caption(platform::win::System().GetWindowText(GetSafeHwnd()));
  SetTitle(FormatStr(caption, title));
  AttachFields();
  RefreshFields();
}
