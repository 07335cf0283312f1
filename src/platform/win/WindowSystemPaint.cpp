// WindowSystem: invalidation and painting.
#include <algorithm>

#include "platform/win/WindowData.h"
#include "platform/win/WindowSystem.h"

namespace platform::win {

void WindowSystem::InvalidateRect(Hwnd h, const Rect* r, bool erase) {
  WindowData* w = Find(h);
  // A request made while the window is hidden or redraw is off is dropped, not kept for later.
  if (!w || !w->redraw || !IsWindowVisible(h)) return;
  Rect c = GetClientRect(h);
  Rect add = r ? *r : c;
  // One bounding rectangle is kept: {0,0,10,10} and {20,20,30,30} become {0,0,30,30}.
  w->invalidRect = w->invalid ? w->invalidRect.Union(add) : add;
  w->invalid = true;
  w->erase = w->erase || erase;
  Report(WindowChangeKind::Invalidate, h, kNoWindow, add);
}

void WindowSystem::ValidateRect(Hwnd h) {
  if (WindowData* w = Find(h)) {
    w->invalid = false;
    w->erase = false;
    w->invalidRect = Rect{};
  }
}

bool WindowSystem::GetUpdateRect(Hwnd h, Rect* r) const {
  WindowData* w = Find(h);
  if (!w || !w->invalid) return false;
  if (r) *r = w->invalidRect;
  return true;
}

bool WindowSystem::IsRedrawEnabled(Hwnd h) const {
  WindowData* w = Find(h);
  return w && w->redraw;
}

// The context is held in paintDc while the messages run, where BeginPaint finds it, and then moves
// to lastPaint. Erasing comes first so that WM_PAINT draws over the background.
void WindowSystem::Paint(Hwnd h) {
  WindowData* w = Find(h);
  if (!w || !w->invalid || !w->redraw || !IsWindowVisible(h)) return;
  w->paintDc = dcFactory_ ? dcFactory_(h) : std::make_unique<RecordingDeviceContext>();
  w->paintDc->SelectFont(GetFont(h));
  if (w->erase) {
    w->erase = false;
    SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WParam>(w->paintDc.get()), 0);
    // A handler may have destroyed the window, so the old pointer can't be used again.
    if ((w = Find(h)) == nullptr) return;
  }
  SendMessage(h, WM_PAINT, 0, 0);
  if ((w = Find(h)) == nullptr) return;
  // Cleared here too, so a handler that never calls EndPaint doesn't leave the window due for
  // another paint.
  w->invalid = false;
  w->invalidRect = Rect{};
  ++w->paints;
  w->lastPaint = std::move(w->paintDc);
}

bool WindowSystem::UpdateWindow(Hwnd h) {
  if (!IsWindow(h)) return false;
  Paint(h);
  for (Hwnd c : Children(h)) UpdateWindow(c);
  return true;
}

bool WindowSystem::RedrawWindow(Hwnd h, const Rect* r, unsigned flags) {
  if (!IsWindow(h)) return false;
  if (flags & RDW_INVALIDATE) {
    InvalidateRect(h, r, (flags & RDW_ERASE) != 0);
    // Children get the request without RDW_UPDATENOW; the UpdateWindow below then paints the whole
    // subtree once, parents first.
    if (flags & RDW_ALLCHILDREN)
      for (Hwnd c : Children(h)) RedrawWindow(c, nullptr, flags & ~RDW_UPDATENOW);
  }
  if (flags & RDW_UPDATENOW) UpdateWindow(h);
  return true;
}

// The window keeps ownership of the context. Outside Paint there is none and the result is null.
DeviceContext* WindowSystem::BeginPaint(Hwnd h, Rect* paintRect) {
  WindowData* w = Find(h);
  if (!w || !w->paintDc) return nullptr;
  if (paintRect) *paintRect = w->invalid ? w->invalidRect : GetClientRect(h);
  return w->paintDc.get();
}

void WindowSystem::EndPaint(Hwnd h) {
  if (WindowData* w = Find(h)) {
    w->invalid = false;
    w->invalidRect = Rect{};
  }
}

std::unique_ptr<DeviceContext> WindowSystem::GetDC(Hwnd h) {
  std::unique_ptr<DeviceContext> dc = dcFactory_ ? dcFactory_(h) : std::make_unique<RecordingDeviceContext>();
  dc->SelectFont(GetFont(h));
  return dc;
}

int WindowSystem::PaintCount(Hwnd h) const {
  WindowData* w = Find(h);
  return w ? w->paints : 0;
}

// Null as well when the factory supplied some other kind of context.
const RecordingDeviceContext* WindowSystem::LastPaint(Hwnd h) const {
  WindowData* w = Find(h);
  return w ? dynamic_cast<const RecordingDeviceContext*>(w->lastPaint.get()) : nullptr;
}

// The order is collected before painting, since handlers may create or destroy windows. Paint
// skips those that are gone.
void WindowSystem::PaintAll() {
  std::vector<Hwnd> order;
  std::function<void(Hwnd)> walk = [&](Hwnd h) {
    order.push_back(h);
    for (Hwnd c : Children(h)) walk(c);
  };
  for (Hwnd t : topLevel_) walk(t);
  for (Hwnd h : order) Paint(h);
}

}  // namespace platform::win
