// The list view in report mode: columns in its header child, items with sub-item texts, data and state.
// State changes, also programmatic ones, raise LVN_ITEMCHANGED; clicks raise NM_CLICK, NM_RCLICK,
// NM_DBLCLK and, on a heading, LVN_COLUMNCLICK; keys raise LVN_KEYDOWN.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kListViewClass = u"SysListView32";
void RegisterListViewClass(WindowSystem& s);

// The height of a row beyond its font's (pixels).
enum : int { kListViewRowExtra = 4 };

namespace listview {
enum : unsigned { LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2, LVIF_STATE = 0x8 };
enum : unsigned { LVNI_ALL = 0, LVNI_FOCUSED = 1, LVNI_SELECTED = 2 };
enum : unsigned { LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2 };
struct NmListView {
  NmHdr hdr;
  int iItem = -1;
  int iSubItem = 0;
  unsigned uNewState = 0;
  unsigned uOldState = 0;
  unsigned uChanged = 0;
  Point ptAction;
  LParam lParam = 0;
};
struct NmLvKeyDown {
  NmHdr hdr;
  unsigned wVKey = 0;
  unsigned flags = 0;
};
int InsertColumn(Hwnd h, int index, const std::u16string& text, int width, unsigned fmt = LVCFMT_LEFT);
bool DeleteColumn(Hwnd h, int index);
int GetColumnCount(Hwnd h);
int GetColumnWidth(Hwnd h, int index);
bool SetColumnWidth(Hwnd h, int index, int width);
int InsertItem(Hwnd h, int index, const std::u16string& text, LParam data = 0);  // answers the index
bool DeleteItem(Hwnd h, int index);
bool DeleteAllItems(Hwnd h);
int GetItemCount(Hwnd h);
bool SetItemText(Hwnd h, int item, int subItem, const std::u16string& text);
std::u16string GetItemText(Hwnd h, int item, int subItem);
bool SetItemData(Hwnd h, int item, LParam data);
LParam GetItemData(Hwnd h, int item);
bool SetItemState(Hwnd h, int item, unsigned state, unsigned mask);  // item -1: every item
unsigned GetItemState(Hwnd h, int item, unsigned mask);
int GetNextItem(Hwnd h, int start, unsigned flags);
int GetSelectedCount(Hwnd h);
// Sorts the items by a comparison of their data (the order of equal items is kept).
bool SortItems(Hwnd h, const std::function<int(LParam, LParam, LParam)>& compare, LParam param);
void SetSelectedColumn(Hwnd h, int column);
int GetSelectedColumn(Hwnd h);
void SetExtendedStyle(Hwnd h, std::uint32_t exStyle);
std::uint32_t GetExtendedStyle(Hwnd h);
Hwnd GetHeader(Hwnd h);
int GetRowHeight(Hwnd h);
int GetHeaderHeight(Hwnd h);
}  // namespace listview

}  // namespace platform::win
