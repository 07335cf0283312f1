/*
 * Shows the isotherms of a set as grid rows with a name and a temperature, and reports the
 * selected row to a listener. FillGrid makes the columns once and then fills the rows from the
 * set, which is held by reference and must outlive the grid. SetUpAgain starts over from the
 * columns, so that headings and cells take up a changed unit.
 */
#include "reports/editors/hoa/IsothermGrid.h"

#include "foundation/numbers/TypedNumberDefs.h"
#include "reports/editors/hoa/IsothermSet.h"

namespace NGasNotebook {

namespace {

constexpr uint32_t kNameHeading = 7149;
constexpr uint32_t kTemperatureHeading = 7150;
constexpr int kNameWidthChars = 12;
constexpr int kHeadingHeight = 30;

}  // namespace

CIsothermGrid::CIsothermGrid(CHVEditorBase* owner, Listener listener, int gridId, CIsothermSet& set)
    : CHVGridSubEditor(owner, gridId), m_listener(std::move(listener)), m_set(set) {}

void CIsothermGrid::FillGrid() {
  CHVGridField* grid = GetGrid();
  if (!grid) return;
  // More than one column means the headings were made by an earlier call, and only the rows need
  // filling.
  if (grid->GetColumnCount() <= 1) {
    AppendColumn(CStr::CStrFromId(kNameHeading), kNameWidthChars);
    GridAddNumericColumn<double>(1, CStr::CStrFromId(kTemperatureHeading), CStr(), &DBathTemp::Definition(), *grid);
    grid->SetRowHeight(0, kHeadingHeight);
  }
  FillRows();
  // The isotherms are taken from their samples: the cells show them and are not edited here.
  SetColumnReadOnly(0);
  SetColumnReadOnly(1);
}

void CIsothermGrid::FillRows() {
  CHVGridField* grid = GetGrid();
  const auto& isotherms = m_set.GetIsotherms();
  SetRowCount(static_cast<int>(isotherms.size()));
  for (size_t i = 0; i < isotherms.size(); ++i) {
    const int row = static_cast<int>(i);
    // SetItemText counts the heading row, hence row + 1, while the numeric cell below takes the
    // data row: the first isotherm's name goes to row 1, its temperature to row 0.
    grid->SetItemText(row + 1, 1, isotherms[i]->GetDisplayName().Text());
    GridInsertNumericCell<double>(row, 1, *grid, isotherms[i]->GetTemperature(), false);
  }
  RenumberRows();
}

void CIsothermGrid::SetUpAgain() {
  if (!GetGrid() || !GetGrid()->HasWindow()) return;
  SetupGrid();
  FillGrid();
}

int CIsothermGrid::GetCurrentRow() const {
  CHVGridField* grid = GetGrid();
  if (!grid) return -1;
  const platform::win::CellId focus = grid->GetRememberedFocus();
  // Row 0 is the heading. A focus on row 3 gives isotherm index 2.
  if (!grid->IsValid(focus) || focus.row < 1) return -1;
  return focus.row - 1;
}

void CIsothermGrid::OnGridSelectionChanged() {
  if (m_listener) m_listener(GetCurrentRow());
}

}  // namespace NGasNotebook
