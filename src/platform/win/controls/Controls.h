// The standard controls of the window layer and their operations. Programmatic changes notify the
// parent where Win32 controls do (an edit's text set raises EN_CHANGE at once, list-view state changes
// raise LVN_ITEMCHANGED); user input (keys, clicks through WindowSystem) raises the user notifications
// (BN_CLICKED, LBN_SELCHANGE, CBN_SELCHANGE, CBN_EDITCHANGE, TCN_SELCHANGE, UDN_DELTAPOS, NM_CLICK, ...).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kEditClass = u"Edit";
inline constexpr const char16_t* kButtonClass = u"Button";
inline constexpr const char16_t* kStaticClass = u"Static";
inline constexpr const char16_t* kListBoxClass = u"ListBox";
inline constexpr const char16_t* kComboBoxClass = u"ComboBox";
inline constexpr const char16_t* kUpDownClass = u"msctls_updown32";
inline constexpr const char16_t* kListViewClass = u"SysListView32";
inline constexpr const char16_t* kHeaderClass = u"SysHeader32";
inline constexpr const char16_t* kTabClass = u"SysTabControl32";
inline constexpr const char16_t* kStatusBarClass = u"msctls_statusbar32";
inline constexpr const char16_t* kTooltipClass = u"tooltips_class32";

// Button messages (a subclass can intercept them).
enum : unsigned {
  BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1, BM_GETSTATE = 0x00F2, BM_SETSTATE = 0x00F3,
  BM_SETSTYLE = 0x00F4, BM_CLICK = 0x00F5, BM_GETIMAGE = 0x00F6, BM_SETIMAGE = 0x00F7,
};
enum : int { IMAGE_BITMAP = 0, IMAGE_ICON = 1 };

// Geometry of the model's controls (pixels).
enum : int { kListViewRowExtra = 4, kHeaderExtra = 8, kTabItemExtraHeight = 7, kTabTextPadding = 12 };

namespace edit {
void SetSel(Hwnd h, int start, int end);  // end -1: to the end; start -1: no selection
std::pair<int, int> GetSel(Hwnd h);
void ReplaceSel(Hwnd h, const std::u16string& text);  // raises EN_CHANGE
void LimitText(Hwnd h, int maxChars);  // 0: the default limit
int GetLimitText(Hwnd h);
bool GetModify(Hwnd h);
void SetModify(Hwnd h, bool modified);
void SetReadOnly(Hwnd h, bool readOnly);
inline constexpr int kDefaultLimit = 30000;
}  // namespace edit

namespace button {
int GetCheck(Hwnd h);
void SetCheck(Hwnd h, int state);
void Click(Hwnd h);  // BM_CLICK
int GetImage(Hwnd h);  // the icon resource id set, 0 for none
void SetImage(Hwnd h, int iconId);
}  // namespace button

namespace spin {
void SetBuddy(Hwnd h, Hwnd buddy);
Hwnd GetBuddy(Hwnd h);
void SetRange(Hwnd h, int lower, int upper);  // 16-bit values
std::pair<int, int> GetRange(Hwnd h);
void SetPos(Hwnd h, int pos);  // writes the buddy's text with UDS_SETBUDDYINT
int GetPos(Hwnd h);  // read from the buddy's text with UDS_SETBUDDYINT
struct NmUpDown {
  NmHdr hdr;
  int iPos = 0;
  int iDelta = 0;
};
inline constexpr int SB_THUMBPOSITION = 4;
}  // namespace spin

// List boxes; a check list is a list box with checks enabled (space or a click in the check square,
// the item's height wide at the left, toggles a check and raises CLBN_CHKCHANGE).
namespace listbox {
int AddString(Hwnd h, const std::u16string& text);  // LBS_SORT places it; answers its index
int InsertString(Hwnd h, int index, const std::u16string& text);  // -1 appends
int DeleteString(Hwnd h, int index);  // answers the count left, LB_ERR for a bad index
void ResetContent(Hwnd h);
int GetCount(Hwnd h);
std::u16string GetText(Hwnd h, int index);
int FindStringExact(Hwnd h, int startAfter, const std::u16string& text);  // case-insensitive; LB_ERR
int FindString(Hwnd h, int startAfter, const std::u16string& prefix);
bool SetItemData(Hwnd h, int index, std::uintptr_t data);
std::uintptr_t GetItemData(Hwnd h, int index);
int SetCurSel(Hwnd h, int index);  // single-selection lists; -1 clears
int GetCurSel(Hwnd h);
bool SetSel(Hwnd h, int index, bool select);  // multi-selection lists; index -1: all
bool GetSel(Hwnd h, int index);
int GetSelCount(Hwnd h);
std::vector<int> GetSelItems(Hwnd h);
void SetCaretIndex(Hwnd h, int index);
int GetCaretIndex(Hwnd h);
void SetTopIndex(Hwnd h, int index);
int GetTopIndex(Hwnd h);
void SetHorizontalExtent(Hwnd h, int extent);
int GetHorizontalExtent(Hwnd h);
void SetItemHeight(Hwnd h, int height);
int GetItemHeight(Hwnd h);
Rect GetItemRect(Hwnd h, int index);
void SetTabStops(Hwnd h, std::vector<int> dlus);
void EnableChecks(Hwnd h, bool on);
int GetCheck(Hwnd h, int index);
void SetCheck(Hwnd h, int index, int state);
}  // namespace listbox

namespace combobox {
int AddString(Hwnd h, const std::u16string& text);
int InsertString(Hwnd h, int index, const std::u16string& text);
int DeleteString(Hwnd h, int index);
void ResetContent(Hwnd h);
int GetCount(Hwnd h);
std::u16string GetLBText(Hwnd h, int index);
int FindStringExact(Hwnd h, int startAfter, const std::u16string& text);
bool SetItemData(Hwnd h, int index, std::uintptr_t data);
std::uintptr_t GetItemData(Hwnd h, int index);
int SetCurSel(Hwnd h, int index);  // also sets the shown text; no notification
int GetCurSel(Hwnd h);
void ShowDropDown(Hwnd h, bool show);  // CBN_DROPDOWN / CBN_CLOSEUP
bool GetDroppedState(Hwnd h);
int GetDroppedHeight(Hwnd h);
void LimitText(Hwnd h, int maxChars);
bool HasEditPart(Hwnd h);
// The user picks an item from the list: drop-down, CBN_SELCHANGE, CBN_SELENDOK, close-up.
void ChooseItem(Hwnd h, int index);
}  // namespace combobox

namespace header {
int GetItemCount(Hwnd h);
std::u16string GetItemText(Hwnd h, int index);
int GetItemWidth(Hwnd h, int index);
unsigned GetItemFormat(Hwnd h, int index);
void SetItemFormat(Hwnd h, int index, unsigned fmt);
enum : unsigned { HDF_LEFT = 0, HDF_RIGHT = 1, HDF_CENTER = 2, HDF_SORTDOWN = 0x200, HDF_SORTUP = 0x400 };
}  // namespace header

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

namespace tab {
int InsertItem(Hwnd h, int index, const std::u16string& text, LParam data = 0);
bool DeleteItem(Hwnd h, int index);
bool DeleteAllItems(Hwnd h);
int GetItemCount(Hwnd h);
std::u16string GetItemText(Hwnd h, int index);
bool SetItemData(Hwnd h, int index, LParam data);
LParam GetItemData(Hwnd h, int index);
int SetCurSel(Hwnd h, int index);  // answers the previous selection; no notification
int GetCurSel(Hwnd h);
void SetCurFocus(Hwnd h, int index);
int GetCurFocus(Hwnd h);
Size SetItemSize(Hwnd h, Size size);  // answers the previous size
Rect GetItemRect(Hwnd h, int index);
// larger false: a window rectangle becomes the display area; true: the reverse.
Rect AdjustRect(Hwnd h, bool larger, Rect r);
}  // namespace tab

namespace statusbar {
inline constexpr int SB_SIMPLEID = 255;
void SetSimple(Hwnd h, bool simple);
bool IsSimple(Hwnd h);
bool SetText(Hwnd h, int part, const std::u16string& text);
std::u16string GetText(Hwnd h, int part);
bool SetParts(Hwnd h, std::vector<int> rightEdges);
std::vector<int> GetParts(Hwnd h);
}  // namespace statusbar

namespace tooltip {
enum : unsigned { TTF_IDISHWND = 0x1, TTF_CENTERTIP = 0x2, TTF_SUBCLASS = 0x10 };
struct ToolInfo {
  unsigned size = 48;
  unsigned flags = 0;
  Hwnd hwnd = kNoWindow;     // the window that holds the tool
  std::uintptr_t id = 0;     // with TTF_IDISHWND: the tool's window handle
  Rect rect;
  std::u16string text;
};
bool AddTool(Hwnd h, const ToolInfo& info);
bool DelTool(Hwnd h, Hwnd owner, std::uintptr_t id);
int GetToolCount(Hwnd h);
std::u16string GetToolText(Hwnd h, Hwnd owner, std::uintptr_t id);
bool UpdateTipText(Hwnd h, Hwnd owner, std::uintptr_t id, const std::u16string& text);
}  // namespace tooltip

}  // namespace platform::win
