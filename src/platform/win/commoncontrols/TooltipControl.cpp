#include "platform/win/commoncontrols/TooltipControl.h"

#include <algorithm>

#include "platform/win/controls/ControlHelpers.h"

namespace platform::win {

using controls::S;

namespace {

struct TooltipData : ControlData {
  std::vector<tooltip::ToolInfo> tools;
};
TooltipData* Tt(Hwnd h) { return S().Data<TooltipData>(h); }

// The tip shown: its window text on the pale info colour (the desktop's frame is drawn around pop-ups).
LResult TooltipProc(WindowSystem& s, const Message& m) {
  switch (m.msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      return controls::PaintWith(m.hwnd, [&](DeviceContext& dc) {
        Rect c = s.GetClientRect(m.hwnd);
        dc.FillRect(c, Rgb(255, 255, 225));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        c.left += 4;
        c.right -= 4;
        dc.DrawText(s.GetWindowText(m.hwnd), c, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      });
    default: return s.DefWindowProc(m);
  }
}

}  // namespace

void RegisterTooltipClass(WindowSystem& s) {
  s.RegisterClass(kTooltipClass, TooltipProc, controls::MakeData<TooltipData>());
}

namespace tooltip {
namespace {
tooltip::ToolInfo* FindTool(Hwnd h, Hwnd owner, std::uintptr_t id) {
  TooltipData* d = Tt(h);
  if (!d) return nullptr;
  for (auto& t : d->tools)
    if (t.hwnd == owner && t.id == id) return &t;
  return nullptr;
}
}  // namespace
bool AddTool(Hwnd h, const ToolInfo& info) {
  TooltipData* d = Tt(h);
  if (!d || FindTool(h, info.hwnd, info.id)) return false;
  d->tools.push_back(info);
  return true;
}
bool DelTool(Hwnd h, Hwnd owner, std::uintptr_t id) {
  TooltipData* d = Tt(h);
  if (!d) return false;
  auto it =
      std::find_if(d->tools.begin(), d->tools.end(), [&](const ToolInfo& t) { return t.hwnd == owner && t.id == id; });
  if (it == d->tools.end()) return false;
  d->tools.erase(it);
  return true;
}
int GetToolCount(Hwnd h) {
  TooltipData* d = Tt(h);
  return d ? static_cast<int>(d->tools.size()) : 0;
}
std::u16string GetToolText(Hwnd h, Hwnd owner, std::uintptr_t id) {
  ToolInfo* t = FindTool(h, owner, id);
  return t ? t->text : std::u16string();
}
bool UpdateTipText(Hwnd h, Hwnd owner, std::uintptr_t id, const std::u16string& text) {
  ToolInfo* t = FindTool(h, owner, id);
  if (!t) return false;
  t->text = text;
  return true;
}
}  // namespace tooltip

}  // namespace platform::win
