// The edit control. Setting its text raises EN_CHANGE at once (as Win32 does); typed and pasted text
// follows the case, digit and single-line styles and the text limit.
#pragma once

#include <string>
#include <utility>

#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kEditClass = u"Edit";
void RegisterEditClass(WindowSystem& s);

namespace edit {
void SetSel(Hwnd h, int start, int end);  // end -1: to the end; start -1: no selection
std::pair<int, int> GetSel(Hwnd h);
void ReplaceSel(Hwnd h, const std::u16string& text);  // raises EN_CHANGE
void LimitText(Hwnd h, int maxChars);                 // 0: the default limit
int GetLimitText(Hwnd h);
bool GetModify(Hwnd h);
void SetModify(Hwnd h, bool modified);
void SetReadOnly(Hwnd h, bool readOnly);
inline constexpr int kDefaultLimit = 30000;
}  // namespace edit

}  // namespace platform::win
