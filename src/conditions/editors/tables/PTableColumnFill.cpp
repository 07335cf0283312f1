// The target table's column fill: the context menu of the increment, dose and interval columns and the
// four commands that put one value (asked, or empty) into the selected cells or every row of a column.
#include "conditions/editors/tables/PTable.h"
#include "conditions/editors/tables/PTableColumnEditor.h"
#include "conditions/pressure/PressureTable.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/menus/MenuTracking.h"
#include "platform/win/WindowSystem.h"

namespace win = platform::win;

namespace {

constexpr uint32_t kTitleSelected = 3079, kTitleAll = 3080;

}  // namespace

// Offers the fill menu on the increment, dose and interval columns of the target table. Start and
// target cells get no menu.
void CPTable::OnGridRightButtonDown(unsigned /*flags*/, int x, int y) {
  CHVGridField* grid = GetGrid();
  if (!grid || m_mode != kOwnerGridMode) return;
  const win::CellId cell = grid->CellFromPoint(win::Point{x, y});
  // Grid cells count the heading row and the row-number column, so grid cell (3, 2) is data row 2,
  // column 1.
  const int row = cell.row - 1, col = cell.col - 1;
  if (row < 0 || row >= GetDataRowCount() || col < 0 || col >= GetDataColumnCount()) return;
  const EColumn kind = ColumnKind(col);
  if (kind != kIncrement && kind != kDose && kind != kInterval) return;
  const win::Hmenu menu = win::LoadMenu(kind == kInterval ? kIntervalMenu : kPressureMenu);
  if (menu == win::kNoMenu) return;
  const win::Point screen = win::System().ClientToScreen(grid->GetSafeHwnd(), win::Point{x, y});
  // TPM_RETURNCMD makes the call return the chosen command, or 0 when the menu is dismissed. The
  // position must be in screen coordinates, hence the conversion above.
  const unsigned command = win::TrackPopupMenu(win::GetSubMenu(menu, 0), win::TPM_LEFTALIGN | win::TPM_RETURNCMD,
                                               screen.x, screen.y, grid->GetSafeHwnd());
  win::DestroyMenu(menu);
  if (command != 0) RunFillCommand(command, row, col);
}

// Repeats the mode, range and column checks because it is public and can be called without the
// menu. Cancelling the dialog returns false before the table is touched; the clear commands skip
// the dialog and pass empty text.
bool CPTable::RunFillCommand(unsigned command, int row, int col) {
  if (m_mode != kOwnerGridMode || row < 0 || row >= GetDataRowCount() || col < 0 || col >= GetDataColumnCount())
    return false;
  const EColumn kind = ColumnKind(col);
  if (kind != kIncrement && kind != kDose && kind != kInterval) return false;
  const int column = kind == kDose       ? CPTableColumnEditor::kDoseColumn
                     : kind == kInterval ? CPTableColumnEditor::kIntervalColumn
                                         : CPTableColumnEditor::kPressureColumn;
  const bool all = command == kFillAll || command == kClearAll;
  CStr text;
  if (command == kFillSelected || command == kFillAll) {
    const win::Hwnd parent = GetOwner() ? GetOwner()->GetEditorWindow() : win::kNoWindow;
    // The dialog starts from the clicked cell's shown text and gets the same absolute flag, so its
    // text is in the unit CommitCellText expects.
    CPTableColumnEditor editor(parent, GetCellText(row, col), column, m_absolute);
    editor.SetTitle(CStr::CStrFromId(all ? kTitleAll : kTitleSelected));
    if (!editor.RunModal()) return false;
    text = editor.GetResult();
  } else if (command != kClearSelected && command != kClearAll) {
    return false;
  }
  // Rows are gathered before ApplyToColumn, whose Refill removes and rebuilds them. Only selected
  // cells in the clicked column count; if there are none, the clicked row is used.
  std::vector<int> rows;
  for (int r = 0; r < GetDataRowCount(); ++r)
    if (all || GetGrid()->IsCellSelected(r + 1, col + 1)) rows.push_back(r);
  if (rows.empty()) rows.push_back(row);
  ApplyToColumn(col, rows, text);
  return true;
}

void CPTable::ApplyToColumn(int col, const std::vector<int>& rows, const CStr& text) {
  // A row that refuses the text keeps its old value and the loop goes on. Refill then shows what
  // the table really holds.
  for (int r : rows) CommitCellText(r, col, text);
  Refill();
  if (CHVGridField* grid = GetGrid()) {
    grid->NotifyModified();
    grid->UpdateErrorMarker();
  }
}
