// The tab control: a user's pick asks the parent first (TCN_SELCHANGING) and then raises TCN_SELCHANGE;
// programmatic selection raises nothing. Owner-drawn tabs are drawn by the parent with their data.
#pragma once

#include <string>

#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kTabClass = u"SysTabControl32";
void RegisterTabClass(WindowSystem& s);

// Geometry of the tabs (pixels): height beyond the font's, and the padding around a tab's text.
enum : int { kTabItemExtraHeight = 7, kTabTextPadding = 12 };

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

}  // namespace platform::win
