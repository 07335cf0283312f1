// The parts of an MDI child frame that the system draws and handles: its border and caption with the
// title and the minimise, maximise (restore while maximised) and close buttons. A press on a caption button
// sends the child WM_SYSCOMMAND (SC_MINIMIZE, SC_MAXIMIZE or SC_RESTORE, SC_CLOSE) once the button is let go
// over it; a press elsewhere on the caption activates the child and moves it with the mouse (holding the
// capture) until the button is let go, when the client's scroll bars follow. Coordinates are the child's window
// coordinates (0, 0 at the top-left corner of its window rectangle).
#pragma once

#include <utility>
#include <vector>

#include "platform/win/WindowSystem.h"

namespace platform::win::mdi {

enum class CaptionButton { None, Minimize, Maximize, Close };

// Whether the window is an MDI child with a caption that shows (not maximised: its caption then lies
// outside the client area).
bool HasChildCaption(Hwnd child);
Rect CaptionRect(Hwnd child);
std::vector<std::pair<CaptionButton, Rect>> CaptionButtons(Hwnd child);
CaptionButton CaptionButtonAt(Hwnd child, Point window);
// Paints the border and caption into a context whose origin is the window's top-left corner.
void PaintChildFrame(Hwnd child, DeviceContext& dc);
// A mouse message for the child at a client point that falls on its caption: the caption's handling.
// Answers whether the message was taken (then it is not delivered).
bool HandleCaptionMouse(Hwnd child, unsigned msg, Point client);
// The child lost the capture: a move by its caption ends where it is.
void EndCaptionMove(Hwnd child);

}  // namespace platform::win::mdi
