/*
 * Shows the caller's vector of chosen paths as rows and handles the move keys. A move changes the
 * vector first and then rebuilds the rows from it, so the vector alone decides the order.
 */
#include "reports/framework/selection/SelectedFilesCtrl.h"

#include "platform/win/controls/ListBoxControl.h"

namespace {
constexpr unsigned kKeyUp = 38;
constexpr unsigned kKeyDown = 40;
constexpr platform::win::ColorRef kRowColour = platform::win::Rgb(0, 0, 0);

// The top row after a move: the list keeps its scroll position unless that hides the moved row.
int TopRowKeeping(platform::win::Hwnd list, int row, int top) {
  if (row < top) return row;
  const int height = platform::win::System().GetClientRect(list).Height();
  int sum = 0;
  // Adds up row heights from the moved row towards the top. With a height of 100, rows of 20, row
  // 7 and top 2, the sum passes 100 at row 2, so row 3 becomes the top and rows 3 to 7 fit.
  for (int i = row; i >= top; --i) {
    sum += platform::win::listbox::GetItemHeight(list);
    if (sum > height) return i == 0 ? 0 : i + 1;
  }
  return top;
}

}  // namespace

CSelectedFilesCtrl::CSelectedFilesCtrl(CHVEditorBase* owner, std::vector<CStr>& chosen, int maximum, int controlId)
    : CHVFancyListCtrl(owner, controlId), m_chosen(chosen), m_list(chosen, maximum) {
  Fill(0);
}

void CSelectedFilesCtrl::Fill(int selectedRow) {
  ClearItems();
  for (size_t i = 0; i < m_chosen.size(); ++i) {
    const int row = static_cast<int>(i);
    InsertItem(row, m_chosen[i], row, row == selectedRow, kRowColour);
  }
}

int CSelectedFilesCtrl::OnMoveEntry(unsigned key, int index) {
  const bool moved = key == kKeyUp ? m_list.MoveUp(index) : key == kKeyDown && m_list.MoveDown(index);
  if (!moved) return 0;
  const int row = key == kKeyUp ? index - 1 : index + 1;
  const platform::win::Hwnd list = GetListField()->GetSafeHwnd();
  // Read before Fill, which clears the items and with them the scroll position.
  const int top = list != platform::win::kNoWindow ? platform::win::listbox::GetTopIndex(list) : 0;
  Fill(row);
  GetListField()->SetSelection(row, true);
  if (list != platform::win::kNoWindow) platform::win::listbox::SetTopIndex(list, TopRowKeeping(list, row, top));
  if (CHVEditorBase* owner = GetOwner()) owner->SetModified(true);
  return 1;
}
