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

}  // namespace

void RegisterTooltipClass(WindowSystem& s) {
  s.RegisterClass(
      kTooltipClass, [](WindowSystem& ws, const Message& m) { return ws.DefWindowProc(m); },
      controls::MakeData<TooltipData>());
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
