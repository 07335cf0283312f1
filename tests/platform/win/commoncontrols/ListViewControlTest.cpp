/*
 * Drives a report list view through selection, sorting and mouse clicks, and compares the
 * notifications its parent logs with the state read back from the control.
 */
#include "platform/win/commoncontrols/HeaderControl.h"
#include "platform/win/commoncontrols/ListViewControl.h"
#include "platform/win/controls/ControlTest.h"

namespace wintest {
namespace {

using ListViewControlTest = ControlTest;

TEST_F(ListViewControlTest, ListViewStateChangesSortingAndClicks) {
  Hwnd lv = Child(dlg, kListViewClass, 50, LVS_REPORT | LVS_SINGLESEL | WS_TABSTOP, Rect{0, 0, 200, 200});
  listview::InsertColumn(lv, 0, u"Name", 60);
  listview::InsertColumn(lv, 1, u"Size", 40);
  // Items a, b and c carry 30, 20 and 10 as data, so sorting upwards by data gives c, b, a.
  for (int i = 0; i < 3; ++i) listview::InsertItem(lv, i, std::u16string(1, char16_t(u'a' + i)), 30 - i * 10);
  listview::SetItemText(lv, 2, 1, u"big");
  log.clear();
  listview::SetItemState(lv, 0, listview::LVIS_SELECTED, listview::LVIS_SELECTED);
  EXPECT_EQ(Commands(), (Log{"notify -101"}));
  listview::SortItems(
      lv, [](LParam a, LParam b, LParam dir) { return static_cast<int>((a - b) * dir); }, 1);
  EXPECT_EQ(listview::GetItemText(lv, 0, 0), u"c");
  EXPECT_EQ(listview::GetItemText(lv, 0, 1), u"big");
  // The selection belongs to the item, not the index: a was selected at 0 and is now at 2.
  EXPECT_EQ(listview::GetNextItem(lv, -1, listview::LVNI_SELECTED), 2);

  const int header = listview::GetHeaderHeight(lv), row = listview::GetRowHeight(lv);
  log.clear();
  // Column 1 spans x 60 to 100. Its click is -108, a state change is -101 and the item click is
  // -2.
  s.Click(lv, Point{70, 3});                                                               // header of column 1
  s.Click(lv, Point{5, header + row + 2});                                                 // row 1
  EXPECT_EQ(Commands(), (Log{"notify -108", "notify -101", "notify -101", "notify -2"}));  // deselect 2, select 1
  EXPECT_EQ(listview::GetSelectedCount(lv), 1);
  header::SetItemFormat(listview::GetHeader(lv), 1, header::HDF_SORTUP);
  EXPECT_EQ(header::GetItemFormat(listview::GetHeader(lv), 1), header::HDF_SORTUP);
}

}  // namespace
}  // namespace wintest
