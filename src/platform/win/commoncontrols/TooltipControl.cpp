/*
 * Shows a short text near the pointer when it rests on a registered tool. AddTool stores the tool
 * and, with TTF_SUBCLASS, attaches a ToolWatcher to its window. The watcher asks for hover
 * tracking as the mouse moves, then has ShowAt place the tip window on the hover, and hides it
 * again on leaving, a press or destruction. The shown text is the tip's own window text, which
 * TooltipProc paints.
 */
#include "platform/win/commoncontrols/TooltipControl.h"

#include <algorithm>
#include <memory>

#include "platform/win/controls/ControlHelpers.h"
#include "platform/win/MouseTracking.h"

namespace platform::win {

using controls::S;

namespace {

constexpr unsigned kInitialDelayMs = 500;
constexpr int kPadX = 4;
constexpr int kPadY = 2;
constexpr int kBelowPointer = 20;

// Watches the window of a TTF_SUBCLASS tool: the pointer resting on it shows the tip, leaving it or a
// press hides the tip.
class ToolWatcher : public WindowHandler {
 public:
  ToolWatcher(Hwnd tip, Hwnd tool, Hwnd owner, std::uintptr_t id) : tip_(tip), tool_(tool), owner_(owner), id_(id) {}
  Hwnd Tool() const { return tool_; }
  bool Watches(Hwnd owner, std::uintptr_t id) const { return owner_ == owner && id_ == id; }
  LResult OnMessage(const MessageCall& call) override;

 private:
  // tool_ is the window watched, while owner_ and id_ form the key of the tool in the list; with
  // TTF_IDISHWND tool_ comes from the id and may differ from owner_.
  Hwnd tip_, tool_, owner_;
  std::uintptr_t id_;
};

struct TooltipData : ControlData {
  std::vector<tooltip::ToolInfo> tools;
  std::vector<std::unique_ptr<ToolWatcher>> watchers;
  ~TooltipData() override {
    // Runs before the members are destroyed, so each watcher is detached while it still exists.
    for (auto& w : watchers) S().Detach(w->Tool(), w.get());
  }
};
TooltipData* Tt(Hwnd h) { return S().Data<TooltipData>(h); }

void Hide(Hwnd tip) {
  if (S().IsWindow(tip) && (S().GetStyle(tip) & WS_VISIBLE)) S().ShowWindow(tip, SW_HIDE);
}

// Shows the tip's text just below the pointer, kept on the screen.
void ShowAt(Hwnd tip, const std::u16string& text, Point screen) {
  WindowSystem& s = S();
  // Also covers a tool that is no longer registered, for which GetToolText answers an empty
  // string.
  if (text.empty()) return;
  s.SetWindowText(tip, text);
  const int cx = s.TextWidthIn(tip, text) + 2 * kPadX + 2;
  const int cy = controls::FontHeight(tip) + 2 * kPadY + 2;
  const Rect area = s.GetScreenRect();
  // The inner max keeps the clamp's bounds in order when the tip is wider than the screen; it then
  // starts at the left edge.
  const int x = std::clamp(screen.x, area.left, std::max(area.left, area.right - cx));
  int y = screen.y + kBelowPointer;
  // Without room below, the tip goes above the pointer: with the bottom at 600, y at 590 and a
  // height of 22, 610 + 22 is too low and y becomes 566.
  if (y + cy > area.bottom) y = std::max(area.top, screen.y - cy - 2);
  // SWP_NOACTIVATE leaves the tool's window active, which the hover check relies on.
  s.SetWindowPos(tip, HWND_TOPMOST, x, y, cx, cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

LResult ToolWatcher::OnMessage(const MessageCall& call) {
  WindowSystem& s = S();
  const Message& m = call.msg;
  switch (m.msg) {
    case WM_MOUSEMOVE: {
      TrackMouseEventInfo q{TME_QUERY};
      TrackMouseEvent(q);
      // Tracking is requested only when no hover is pending for this window, not on every move.
      if (q.hwnd != tool_ || !(q.flags & TME_HOVER)) {
        TrackMouseEventInfo t{TME_HOVER | TME_LEAVE, tool_, kInitialDelayMs};
        TrackMouseEvent(t);
      }
      break;
    }
    case WM_MOUSEHOVER: {
      // Without TTS_ALWAYSTIP the tip appears only while the tool's top-level window is the active
      // one.
      const bool always = (s.GetStyle(tip_) & TTS_ALWAYSTIP) != 0;
      if (always || s.GetActiveWindow() == s.GetTopLevel(tool_))
        ShowAt(tip_, tooltip::GetToolText(tip_, owner_, id_),
               s.ClientToScreen(tool_, Point{controls::X(m.lParam), controls::Y(m.lParam)}));
      break;
    }
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_DESTROY: Hide(tip_); break;
    default: break;
  }
  // The watcher only observes; each message goes on to the tool's normal handling.
  return call.Default();
}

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
// The pointer refers into the tools vector, so it is good only until a tool is added or removed.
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
  // The pair of owner and id must be unique; a duplicate is refused and the first entry stays.
  if (!d || FindTool(h, info.hwnd, info.id)) return false;
  d->tools.push_back(info);
  if (info.flags & TTF_SUBCLASS) {
    const Hwnd tool = (info.flags & TTF_IDISHWND) ? HwndFrom(info.id) : info.hwnd;
    // When the window doesn't exist the tool is still listed and the call succeeds, but nothing
    // watches it.
    if (S().IsWindow(tool)) {
      // Held by unique_ptr so that the address given to Attach stays the same when the vector
      // grows.
      d->watchers.push_back(std::make_unique<ToolWatcher>(h, tool, info.hwnd, info.id));
      S().Attach(tool, d->watchers.back().get());
    }
  }
  return true;
}
bool DelTool(Hwnd h, Hwnd owner, std::uintptr_t id) {
  TooltipData* d = Tt(h);
  if (!d) return false;
  auto it =
      std::find_if(d->tools.begin(), d->tools.end(), [&](const ToolInfo& t) { return t.hwnd == owner && t.id == id; });
  if (it == d->tools.end()) return false;
  d->tools.erase(it);
  std::erase_if(d->watchers, [&](const std::unique_ptr<ToolWatcher>& w) {
    if (!w->Watches(owner, id)) return false;
    // Must precede the answer true, upon which erase_if destroys the watcher.
    S().Detach(w->Tool(), w.get());
    return true;
  });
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
  // Changes the stored text only; a tip already on screen keeps its text until it is shown again.
  t->text = text;
  return true;
}
}  // namespace tooltip

}  // namespace platform::win
