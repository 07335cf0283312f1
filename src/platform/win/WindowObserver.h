// The change feed of the window layer: what a presentation backend needs to know to keep real surfaces
// equal to the model, so that it never polls. Changes are reported after the model has changed, on the
// thread of the window system; an observer may read the model but must not change it from the report.
#pragma once

#include "platform/win/WindowTypes.h"

namespace platform::win {

enum class WindowChangeKind {
  Create,      // after WM_CREATE succeeded
  Destroy,     // before the window leaves the model (its data still readable)
  Show,        // WS_VISIBLE set (flag true) or cleared
  Move,        // rect: the new rectangle in the parent (screen for top-level windows)
  Size,        // rect, as for Move
  ZOrder,      // the window moved among its siblings
  Enable,      // flag: enabled
  Text,        // the window text changed
  Style,       // style or extended style changed (also the menu bar and scroll bars)
  Invalidate,  // rect: the part of the client area that waits for a paint
  Focus,       // hwnd: the window with the focus now (none allowed), other: the one before
  Activate,    // hwnd: the active top-level window now, other: the one before
  Capture,     // hwnd: the window with the mouse capture now (none allowed), other: the one before
  Cursor,      // value: the cursor id set
};

struct WindowChange {
  WindowChangeKind kind = WindowChangeKind::Create;
  Hwnd hwnd = kNoWindow;
  Hwnd other = kNoWindow;
  Rect rect;
  bool flag = false;
  int value = 0;
};

class WindowObserver {
 public:
  virtual ~WindowObserver() = default;
  virtual void OnWindowChange(const WindowChange& change) = 0;
};

}  // namespace platform::win
