#include "platform/win/commoncontrols/StatusBarControl.h"

#include <utility>

#include "platform/win/controls/ControlHelpers.h"

namespace platform::win {

using controls::S;

namespace {

struct StatusData : ControlData {
  bool simple = false;
  std::u16string simpleText;
  std::vector<int> parts{-1};
  std::vector<std::u16string> texts{std::u16string()};
};
StatusData* Sb(Hwnd h) { return S().Data<StatusData>(h); }

LResult StatusProc(WindowSystem& s, const Message& m) {
  switch (m.msg) {
    case WM_CREATE:
      if (!(s.GetStyle(m.hwnd) & CCS_NORESIZE)) {
        Rect pc = s.GetClientRect(s.GetParent(m.hwnd));
        s.SetWindowPos(m.hwnd, kNoWindow, 0, pc.bottom - kStatusBarHeight, pc.Width(), kStatusBarHeight,
                       SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    default: return s.DefWindowProc(m);
  }
}

}  // namespace

void RegisterStatusBarClass(WindowSystem& s) {
  s.RegisterClass(kStatusBarClass, StatusProc, controls::MakeData<StatusData>());
}

namespace statusbar {
void SetSimple(Hwnd h, bool simple) {
  if (StatusData* d = Sb(h)) d->simple = simple;
  S().InvalidateRect(h, nullptr, true);
}
bool IsSimple(Hwnd h) {
  StatusData* d = Sb(h);
  return d && d->simple;
}
bool SetText(Hwnd h, int part, const std::u16string& text) {
  StatusData* d = Sb(h);
  if (!d) return false;
  if (part == SB_SIMPLEID)
    d->simpleText = text;
  else if (part >= 0 && part < static_cast<int>(d->texts.size()))
    d->texts[part] = text;
  else
    return false;
  S().InvalidateRect(h, nullptr, true);
  return true;
}
std::u16string GetText(Hwnd h, int part) {
  StatusData* d = Sb(h);
  if (!d) return {};
  if (part == SB_SIMPLEID) return d->simpleText;
  return (part >= 0 && part < static_cast<int>(d->texts.size())) ? d->texts[part] : std::u16string();
}
bool SetParts(Hwnd h, std::vector<int> rightEdges) {
  StatusData* d = Sb(h);
  if (!d || rightEdges.empty() || rightEdges.size() > 256) return false;
  d->texts.resize(rightEdges.size());
  d->parts = std::move(rightEdges);
  return true;
}
std::vector<int> GetParts(Hwnd h) {
  StatusData* d = Sb(h);
  return d ? d->parts : std::vector<int>{};
}
}  // namespace statusbar

}  // namespace platform::win
