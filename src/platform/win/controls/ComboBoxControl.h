// The combo box, with or without an edit part. Programmatic selection raises nothing; the user's picks
// raise CBN_SELCHANGE, typing into the edit part CBN_EDITUPDATE and CBN_EDITCHANGE.
// While dropped, its list is a top-level pop-up window of kComboListClass under the combo (over it when
// the screen has no room below), as high as the dropped height allows, holding the mouse capture: a
// release over an item picks it (CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP), a press outside closes it
// (CBN_SELENDCANCEL, CBN_CLOSEUP) and goes no further. The focus stays on the combo: arrows move the
// selection, Enter ends with CBN_SELENDOK and Escape with CBN_SELENDCANCEL, neither reaching the dialog.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kComboBoxClass = u"ComboBox";
inline constexpr const char16_t* kComboListClass = u"ComboLBox";
void RegisterComboBoxClass(WindowSystem& s);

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
Hwnd GetDroppedList(Hwnd h);  // the list window while dropped
int GetDroppedHeight(Hwnd h);
void LimitText(Hwnd h, int maxChars);
bool HasEditPart(Hwnd h);
// The user picks an item from the list: drop-down, CBN_SELCHANGE, CBN_SELENDOK, close-up.
void ChooseItem(Hwnd h, int index);
}  // namespace combobox

}  // namespace platform::win
