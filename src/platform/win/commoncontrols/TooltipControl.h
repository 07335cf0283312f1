// The tooltip control: the tools it holds and their texts.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kTooltipClass = u"tooltips_class32";
void RegisterTooltipClass(WindowSystem& s);

namespace tooltip {
enum : unsigned { TTF_IDISHWND = 0x1, TTF_CENTERTIP = 0x2, TTF_SUBCLASS = 0x10 };
struct ToolInfo {
  unsigned size = 48;
  unsigned flags = 0;
  Hwnd hwnd = kNoWindow;  // the window that holds the tool
  std::uintptr_t id = 0;  // with TTF_IDISHWND: the tool's window handle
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
