// The list box: single, multiple and extended selection, sorting, owner-drawn items. Only user input
// (clicks, keys) raises LBN_SELCHANGE. A check list is a list box with checks enabled (space or a click
// in the check square, the item's height wide at the left, toggles a check and raises CLBN_CHKCHANGE).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kListBoxClass = u"ListBox";
void RegisterListBoxClass(WindowSystem& s);

namespace listbox {
int AddString(Hwnd h, const std::u16string& text);                // LBS_SORT places it; answers its index
int InsertString(Hwnd h, int index, const std::u16string& text);  // -1 appends
int DeleteString(Hwnd h, int index);                              // answers the count left, LB_ERR for a bad index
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

}  // namespace platform::win
