/*
 * Keeps a grid of pore sizes in step with the fixed pore table behind it. Changes of rows take a
 * copy of the sizes or remove a row in the table, then ShowRows rebuilds the grid from the table;
 * a cell edit is checked first and stored in place. Row numbers in the grid are therefore indexes
 * into the table.
 */
#include "reports/editors/common/FPTable.h"

#include <vector>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "reports/pore/common/FixedPoreTable.h"
#include "ui/lists/ShownNumber.h"

namespace {

constexpr uint32_t kHeadingId = 5414;
constexpr uint32_t kSubHeadingId = 5410;

std::vector<double> SizesOf(const CFixedPoreTable& table) {
  std::vector<double> sizes;
  for (uint16_t i = 0; i < table.GetCount(); ++i) sizes.push_back(table.GetSize(i));
  return sizes;
}

bool WithinLimits(double value) { return value >= CFPTable::kMinimum && value <= CFPTable::kMaximum; }

}  // namespace

CFPTable::CFPTable(CHVEditorBase* owner, int gridId, CFixedPoreTable& table)
    : CHVGridSubEditor(owner, gridId), m_table(table) {
  m_maxRows = kMaxRows;
  m_minRows = kMinRows;
}

// Halving keeps the order decreasing: an empty table becomes 10 and 5, a single row of 30 becomes
// 30 and 15.
void CFPTable::CompleteTable() {
  std::vector<double> sizes = SizesOf(m_table);
  if (sizes.size() >= kMinRows) return;
  while (sizes.size() < kMinRows) sizes.push_back(sizes.empty() ? 10.0 : sizes.back() * 0.5);
  m_table.SetSizes(sizes);
}

void CFPTable::FillGrid() {
  CompleteTable();
  CHVGridField* grid = GetGrid();
  if (!grid) return;
  // The heading names the current pore dimension; the column's own "%Unit" is its unit label.
  CStr heading = CStr::CStrFromId(kHeadingId);
  // Done on each fill, since the chosen dimension may have changed, while the column itself is
  // added only the first time.
  heading.ReplaceUntilGone(CStr(u"%BJHDim"), GetUnitSelection_BJHPoreDim()->GetSelectedText());
  if (!m_column)
    m_column =
        GridAddNumericColumn<double>(0, heading, CStr::CStrFromId(kSubHeadingId), &DPoreSize::Definition(), *grid);
  if (m_column) {
    m_column->SetHeading(heading);
    grid->SetItemText(0, m_column->GetColumn(), m_column->GetHeading().Text());
  }
  ShowRows();
}

void CFPTable::ShowRows() {
  CHVGridField* grid = GetGrid();
  if (!grid) return;
  SetRowCount(0);
  for (uint16_t i = 0; i < m_table.GetCount(); ++i)
    GridInsertNumericCell<double>(static_cast<int>(i), 0, *grid, m_table.GetSize(i), false);
  RenumberRows();
}

// Equal neighbours are refused: with 100, 50, 25 the middle row takes 60 but neither 100 nor 25.
// The first and last rows have one neighbour to respect, a single row none.
bool CFPTable::IsInOrderAt(int row, double value) const {
  const int n = m_table.GetCount();
  if (row < 0 || row >= n) return false;
  if (n == 1) return true;
  const auto size = [this](int i) { return m_table.GetSize(static_cast<uint16_t>(i)); };
  if (row > 0 && !(value < size(row - 1))) return false;
  if (row < n - 1 && !(value > size(row + 1))) return false;
  return true;
}

bool CFPTable::CommitCellText(int row, int col, const CStr& text) {
  double value = 0.0;
  if (col != 0 || !ParseShown<DPoreSize>(text, value)) return false;
  // A value within the limits as displayed is snapped to them.
  value = DPoreSize::Definition().ClampAsDisplayed(value);
  // The order check also refuses a row outside the table, so it must come before the row is
  // narrowed to 16 bits below.
  if (!WithinLimits(value) || !IsInOrderAt(row, value)) return false;
  CFixedPoreData* data = m_table.GetPtrAt(static_cast<uint16_t>(row));
  if (!data) return false;
  data->SetSize(value);
  return true;
}

std::optional<double> CFPTable::NewRowValue(int position, bool append) const {
  const std::vector<double> sizes = SizesOf(m_table);
  const int n = static_cast<int>(sizes.size());
  if (position < 0 || position > n) return std::nullopt;
  double value = 0.0;
  if (n == 0) {
    value = kMinimum;
  } else if (n == 1) {
    // Half the only row fits below it but not above, so an insert at position 0 is turned down by
    // the order check at the end.
    value = sizes[0] * 0.5;
  } else if (append || position == n) {
    const double last = sizes[static_cast<size_t>(n - 1)];
    // Appending to 100, 60 continues the step of 40 and gives 20. After 100, 40 the step would
    // give -20, so half of 40 is taken, again 20.
    value = append ? last - (sizes[static_cast<size_t>(n - 2)] - last) : last * 0.5;
    if (!WithinLimits(value)) value = last * 0.5;
  } else if (position == 0) {
    value = sizes[0] + (sizes[0] - sizes[1]);
    // Above 100, 60 the trend gives 140. Above 90000, 50000 it would give 130000, past the
    // maximum, so the value halfway from 90000 to the maximum is used.
    if (!WithinLimits(value)) value = (sizes[0] + kMaximum) * 0.5;
  } else {
    value = (sizes[static_cast<size_t>(position - 1)] + sizes[static_cast<size_t>(position)]) * 0.5;
  }
  // The fallbacks can miss the limits too: half of a last row of 1.5 is 0.75, and no row is added.
  if (!WithinLimits(value)) return std::nullopt;
  // The new row must keep the order with its neighbours.
  const int at = append ? n : position;
  if (at > 0 && !(value < sizes[static_cast<size_t>(at - 1)])) return std::nullopt;
  if (at < n && !(value > sizes[static_cast<size_t>(at)])) return std::nullopt;
  return value;
}

bool CFPTable::AddRowAt(int position, bool append) {
  if (m_table.GetCount() >= kMaxRows) return false;
  const std::optional<double> value = NewRowValue(position, append);
  if (!value) return false;
  std::vector<double> sizes = SizesOf(m_table);
  sizes.insert(sizes.begin() + (append ? static_cast<std::ptrdiff_t>(sizes.size()) : position), *value);
  m_table.SetSizes(sizes);
  ShowRows();
  return true;
}

bool CFPTable::InsertRow(int row) { return AddRowAt(row, false); }
bool CFPTable::AppendRow() { return AddRowAt(m_table.GetCount(), true); }

bool CFPTable::DeleteRow(int row) {
  if (m_table.GetCount() <= kMinRows || !m_table.RemoveAt(static_cast<uint16_t>(row))) return false;
  ShowRows();
  return true;
}

void CFPTable::ClearRows() {
  std::vector<double> sizes = SizesOf(m_table);
  // Keeps the first two rows, the largest sizes; FillGrid then completes a shorter table and
  // redraws.
  if (sizes.size() > kMinRows) sizes.resize(kMinRows);
  m_table.SetSizes(sizes);
  FillGrid();
}
