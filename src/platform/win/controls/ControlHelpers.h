// Shortcuts shared by the procedures and operations of the standard controls.
#pragma once

#include <functional>
#include <memory>

#include "platform/win/WindowSystem.h"

namespace platform::win::controls {

inline WindowSystem& S() { return System(); }
// The parent of a child control; kNoWindow for a top-level window.
Hwnd ParentOf(Hwnd h);
int FontHeight(Hwnd h);
// The client coordinates of a mouse message.
inline int X(LParam l) { return static_cast<short>(LoWord(static_cast<std::uintptr_t>(l))); }
inline int Y(LParam l) { return static_cast<short>(HiWord(static_cast<std::uintptr_t>(l))); }
// The modifier state of the current input.
bool Ctrl();
bool Shift();

// Background of a control from its parent's colour answer (reflected to the control first).
void PaintBackground(Hwnd h, DeviceContext& dc, unsigned ctlColorMsg, int defaultColor);

// A WM_PAINT: the draw function paints on the paint's device context (when there is one), then the paint ends.
LResult PaintWith(Hwnd h, const std::function<void(DeviceContext&)>& draw);

// A filled triangle pointing up or down (size: half its base) around a centre.
void PaintArrow(DeviceContext& dc, Point centre, bool up, int size, ColorRef color);

// A width x height picture placed in the middle of the area, made smaller (keeping its shape) when it does
// not fit; shift moves it right and down (a pressed button).
Rect FitCentred(const Rect& area, int width, int height, int shift);

// The factory of a class's per-window state.
template <class T>
ControlDataFactory MakeData() {
  return [] { return std::make_unique<T>(); };
}

}  // namespace platform::win::controls
