// The state the window system keeps for one window (shared by the parts of WindowSystem).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win/WindowSystem.h"

namespace platform::win {

struct WindowSystem::WindowData {
  Hwnd hwnd = kNoWindow;
  std::u16string className;
  const ClassInfo* info = nullptr;
  std::u16string text;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  int id = 0;
  Hwnd parent = kNoWindow;  // WS_CHILD windows
  Hwnd owner = kNoWindow;   // top-level windows
  bool messageOnly = false;
  std::vector<Hwnd> children;  // z-order, top first
  Rect rect;                   // in the parent's client coordinates, or screen
  FontHandle font;
  bool redraw = true;
  bool invalid = false;
  bool erase = false;
  Rect invalidRect;
  int paints = 0;
  std::unique_ptr<DeviceContext> paintDc;
  std::unique_ptr<DeviceContext> lastPaint;
  ShowState state = kNormal;
  Rect normalRect;
  Point minPos{-1, -1};
  Point maxPos{-1, -1};
  unsigned placementFlags = 0;
  std::vector<WindowHandler*> handlers;  // newest first
  std::unique_ptr<ControlData> data;
  bool destroying = false;
  Hwnd lastFocus = kNoWindow;
  Hmenu menu = kNoMenu;                  // the menu bar of a top-level window
  std::uint32_t icons[2] = {0, 0};       // ICON_SMALL, ICON_BIG: resource ids
  ScrollInfo scroll[3];                  // SB_HORZ, SB_VERT, SB_CTL
  bool scrollShown[2] = {false, false};  // the window's own bars take non-client space while shown
  bool modal = false;
  bool ended = false;
  int result = -1;
};

}  // namespace platform::win
