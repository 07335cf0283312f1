// The presentation backend: every top-level window of the window layer gets a real surface (a Qt
// window without child widgets) whose title, position, size and visibility follow the layer through
// its change feed; nothing is polled. Windows with a caption get the desktop's decoration and their
// surface covers the window less the frame and caption (so the layer's menu bar and scroll bars lie
// on it); pop-ups without a caption (menus, drop-down lists, tooltips) are frameless surfaces of the
// whole window rectangle. Message-only windows get none. The screen rectangle of the layer is the real
// primary screen's available area, in device-independent pixels (Qt scales to the device-pixel ratio).
// When the desktop moves, resizes or closes a surface, the layer hears it as the user's doing
// (SetWindowPos, WM_CLOSE through SC_CLOSE).
//
// Painting: each surface keeps a canvas in layer pixels. While the presenter lives, the layer's paints
// (WM_ERASEBKGND, WM_PAINT) draw onto the canvas of their top-level window through a device context at
// the window's place, clipped to the part of it that shows; a window painted makes its children paint
// again after it, as they lie over it. The backend draws what the layer leaves to the system: the borders
// of windows with WS_BORDER or WS_EX_CLIENTEDGE, shown scroll bars and menu bars, and the frame of
// frameless pop-ups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/picture/Image.h"
#include "platform/win/WindowSystem.h"

namespace platform::desktop {

class Presenter : public win::WindowObserver {
 public:
  // Makes the Qt application when none exists and surfaces for the windows already there.
  explicit Presenter(win::WindowSystem& system);
  ~Presenter() override;
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  void OnWindowChange(const win::WindowChange& change) override;

  struct SurfaceState {
    win::Rect rect;  // screen coordinates
    std::u16string title;
    bool visible = false;
    bool frameless = false;
    bool exposed = false;  // the desktop shows it
    bool hasIcon = false;  // it shows the window's icon
  };
  std::optional<SurfaceState> StateOf(win::Hwnd h) const;
  std::size_t SurfaceCount() const;
  // Where the surface of a layer window lies (screen coordinates).
  static win::Rect SurfaceRect(const win::WindowSystem& system, win::Hwnd h);
  // What the desktop does when the user drags or sizes a surface (the layer then follows).
  void PlaceSurface(win::Hwnd h, const win::Rect& rect);
  // Serves the Qt events that are waiting.
  static void ProcessEvents();
  // Paints every invalid window onto the canvases (the loop does this before idle passes).
  void PaintNow();
  // Writes what a top-level window's surface shows (after PaintNow) as a PNG file, in the surface's device
  // pixels; false when the window has no surface or the file cannot be written.
  bool SaveScreenshot(win::Hwnd h, const std::string& path);
  // The colour of a pixel of a surface's canvas (surface coordinates, 0xAARRGGBB); 0 outside it.
  std::uint32_t CanvasPixel(win::Hwnd h, win::Point p) const;
  // The whole canvas of a surface, in device pixels; an empty image without a canvas.
  picture::Image CanvasImage(win::Hwnd h) const;
  // The device-pixel ratio the surface's canvas is drawn at (1 without a canvas).
  double CanvasPixelRatio(win::Hwnd h) const;

  // Drives the layer's loops from Qt: the shared tick from a 100 ms timer; a loop with nothing left to do
  // waits for Qt's events (input, timers, wake-ups) and serves them. A positive limit ends a waiting loop
  // once that many milliseconds have passed since this call (as input running out does).
  void DriveLoops(int limitMs = 0);
  // The native id of a layer window's surface (for desktop tools); 0 when it has none.
  std::uintptr_t NativeId(win::Hwnd h) const;
  // The input the surfaces have taken from the desktop so far: presses of keys other than the modifiers,
  // and mouse-button presses (counted as they arrive, before the layer handles them).
  struct InputCounts {
    std::uint64_t keys = 0;
    std::uint64_t presses = 0;
  };
  InputCounts InputTaken() const;
  // Whether the layer's loop waits for input with nothing left to do (no message, no idle work) and no shown
  // surface waits for the paint of what its window drew.
  bool Idle() const;

  // From the surfaces.
  void PaintSurface(win::Hwnd h, void* qpainter);
  void SurfaceKey(win::Hwnd h, bool down, int qtKey, int qtModifiers, char16_t typed);
  // local: the point in the surface; msg: WM_LBUTTONDOWN ... WM_MOUSEWHEEL (delta: the wheel's).
  void SurfaceMouse(win::Hwnd h, unsigned msg, win::Point local, unsigned buttons, int qtModifiers, int delta = 0);
  void SurfaceActivated(win::Hwnd h);
  // The pointer has left the surface (hover and leave tracking end).
  void SurfacePointerLeft(win::Hwnd h);
  // Files dragged over a surface: whether a window at the point takes them; dropped: WM_DROPFILES to it.
  bool SurfaceDragOver(win::Hwnd h, win::Point local) const;
  bool SurfaceDrop(win::Hwnd h, win::Point local, std::vector<std::u16string> paths);
  // Around every event a surface handles: a surface whose window goes meanwhile is hidden at once and
  // deleted only once no surface's event is being handled (a window may go from its own click).
  void EnterSurfaceEvent();
  void LeaveSurfaceEvent();
  void SurfaceGeometryChanged(win::Hwnd h);
  void SurfaceCloseRequested(win::Hwnd h);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::desktop
