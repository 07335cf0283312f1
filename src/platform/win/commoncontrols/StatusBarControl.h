// The status bar: docked at the bottom of its parent (unless CCS_NORESIZE), with parts or one simple text.
#pragma once

#include <string>
#include <vector>

#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kStatusBarClass = u"msctls_statusbar32";
void RegisterStatusBarClass(WindowSystem& s);

namespace statusbar {
inline constexpr int SB_SIMPLEID = 255;
void SetSimple(Hwnd h, bool simple);
bool IsSimple(Hwnd h);
bool SetText(Hwnd h, int part, const std::u16string& text);
std::u16string GetText(Hwnd h, int part);
bool SetParts(Hwnd h, std::vector<int> rightEdges);
std::vector<int> GetParts(Hwnd h);
}  // namespace statusbar

}  // namespace platform::win
