/*
 * Draws the frame of MDI children that are not maximised and turns mouse input on their captions
 * into system commands or moves. CaptionRect and CaptionButtons supply the geometry for both
 * PaintChildFrame and CaptionButtonAt, so what is drawn and what is hit agree. HandleCaptionMouse
 * records a press in one of two maps keyed by child, Pressed for a button and Moving for a drag,
 * and takes the capture. Later messages are judged by those entries, and FollowMove gets them
 * first.
 */
#include "platform/win/mdi/MdiChildFrame.h"

#include <map>

#include "platform/win/controls/ControlHelpers.h"
#include "platform/win/mdi/MdiClient.h"

namespace platform::win::mdi {

using controls::S;

namespace {

constexpr int kButtonWidth = 20;
constexpr int kButtonGap = 2;
constexpr ColorRef kActiveCaption = Rgb(0, 120, 215);
constexpr ColorRef kInactiveCaption = Rgb(204, 204, 204);
constexpr ColorRef kPressedButton = Rgb(232, 17, 35);

// The caption button pressed and not yet let go, per child.
std::map<Hwnd, CaptionButton>& Pressed() {
  static std::map<Hwnd, CaptionButton> pressed;
  return pressed;
}

// A child moved by its caption: where the press was (screen) and where the child lay then (in its client).
struct CaptionMove {
  Point grab;
  Point origin;
};
std::map<Hwnd, CaptionMove>& Moving() {
  // An entry here is the only sign that a move is under way.
  static std::map<Hwnd, CaptionMove> moving;
  return moving;
}

// Answers false for a child that is not being moved, so the ordinary caption handling goes on;
// during a move it takes each message it is given.
bool FollowMove(Hwnd child, unsigned msg, Point client) {
  WindowSystem& s = S();
  auto& moving = Moving();
  const auto it = moving.find(child);
  if (it == moving.end()) return false;
  const CaptionMove move = it->second;
  if (msg == WM_LBUTTONUP) {
    // Erased before the capture is released, so an EndCaptionMove caused by the release finds
    // nothing and the scroll bars are not worked out twice.
    moving.erase(it);
    if (s.GetCapture() == child) s.ReleaseCapture();
    if (s.IsWindow(child)) CalcChildScroll(s.GetParent(child));
    return true;
  }
  if (msg != WM_MOUSEMOVE) return true;
  const Point screen = s.ClientToScreen(child, client);
  // Uses screen coordinates because client coordinates shift along with the child. A child at 50,
  // grabbed at 300 with the mouse now at 320, goes to 50 + 320 - 300 = 70.
  const int x = move.origin.x + screen.x - move.grab.x;
  const int y = move.origin.y + screen.y - move.grab.y;
  const Rect now = s.GetRectInParent(child);
  if (now.left != x || now.top != y)
    s.SetWindowPos(child, kNoWindow, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

bool IsActiveChild(Hwnd child) {
  Hwnd client = kNoWindow;
  // The first test makes sure the window is itself a child frame and not a control somewhere
  // inside one.
  return ChildFrameOf(child, &client) == child && GetActive(client) == child;
}

// Draws a button's glyph: a bar (minimise), a box (maximise), two boxes (restore), a cross (close).
void Glyph(DeviceContext& dc, CaptionButton b, const Rect& r, bool zoomed, ColorRef colour) {
  const int cx = (r.left + r.right) / 2;
  const int cy = (r.top + r.bottom) / 2;
  const Pen old = dc.SelectPen(MakePen(PS_SOLID, 1, colour));
  // With no fill, Rectangle draws the outline only.
  const Brush oldBrush = dc.SelectBrush(NullBrush());
  switch (b) {
    case CaptionButton::Minimize:
      dc.MoveTo(Point{cx - 4, cy + 3});
      // LineTo leaves out its end point, so ending at cx + 5 draws up to cx + 4: nine pixels
      // centred on cx.
      dc.LineTo(Point{cx + 5, cy + 3});
      break;
    case CaptionButton::Maximize:
      // The restore glyph is a full front box plus just the top and right edges of the box behind
      // it.
      if (zoomed) {
        dc.Rectangle(Rect{cx - 4, cy - 2, cx + 3, cy + 5});
        dc.MoveTo(Point{cx - 2, cy - 4});
        dc.LineTo(Point{cx + 5, cy - 4});
        dc.LineTo(Point{cx + 5, cy + 3});
      } else {
        dc.Rectangle(Rect{cx - 4, cy - 4, cx + 5, cy + 5});
      }
      break;
    case CaptionButton::Close:
      dc.MoveTo(Point{cx - 4, cy - 4});
      dc.LineTo(Point{cx + 5, cy + 5});
      dc.MoveTo(Point{cx + 4, cy - 4});
      dc.LineTo(Point{cx - 5, cy + 5});
      break;
    case CaptionButton::None: break;
  }
  // The caller gets its context back with the brush and pen it had.
  dc.SelectBrush(oldBrush);
  dc.SelectPen(old);
}

}  // namespace

bool HasChildCaption(Hwnd child) {
  WindowSystem& s = S();
  // WS_CAPTION consists of two bits, so the whole mask is compared; a window with WS_BORDER alone
  // does not pass.
  return s.IsWindow(child) && (s.GetExStyle(child) & WS_EX_MDICHILD) &&
         (s.GetStyle(child) & WS_CAPTION) == WS_CAPTION && !s.IsZoomed(child);
}

Rect CaptionRect(Hwnd child) {
  if (!HasChildCaption(child)) return Rect{};
  WindowSystem& s = S();
  const Rect w = s.GetWindowRect(child);
  const Rect in = WindowSystem::NonClientInsets(s.GetStyle(child), s.GetExStyle(child));
  // The left border's thickness also serves as the top offset. With borders of 4 and a window 300
  // wide, the caption runs from 4 to 296.
  return Rect{in.left, in.left, w.Width() - in.right, in.left + SM_CYCAPTION};
}

std::vector<std::pair<CaptionButton, Rect>> CaptionButtons(Hwnd child) {
  const Rect cap = CaptionRect(child);
  if (cap.IsEmpty()) return {};
  const std::uint32_t style = S().GetStyle(child);
  std::vector<std::pair<CaptionButton, Rect>> out;
  // Buttons are laid from right to left. With cap.right at 296, Close spans 274 to 294 and the
  // next one 254 to 274. The last entry is therefore the leftmost, which PaintChildFrame relies
  // on.
  int right = cap.right - kButtonGap;
  auto add = [&](CaptionButton b) {
    out.emplace_back(b, Rect{right - kButtonWidth, cap.top + kButtonGap, right, cap.bottom - kButtonGap});
    right -= kButtonWidth;
  };
  add(CaptionButton::Close);
  if (style & WS_MAXIMIZEBOX) add(CaptionButton::Maximize);
  if (style & WS_MINIMIZEBOX) add(CaptionButton::Minimize);
  return out;
}

CaptionButton CaptionButtonAt(Hwnd child, Point window) {
  for (const auto& [b, r] : CaptionButtons(child))
    if (r.Contains(window)) return b;
  return CaptionButton::None;
}

void PaintChildFrame(Hwnd child, DeviceContext& dc) {
  if (!HasChildCaption(child)) return;
  WindowSystem& s = S();
  const Rect w = s.GetWindowRect(child);
  const Rect outer{0, 0, w.Width(), w.Height()};
  const bool active = IsActiveChild(child);
  const ColorRef band = active ? kActiveCaption : kInactiveCaption;
  const ColorRef ink = active ? Rgb(255, 255, 255) : Rgb(51, 51, 51);
  const Rect in = WindowSystem::NonClientInsets(s.GetStyle(child), s.GetExStyle(child));
  // The border in the caption's colour, the caption band, its title and buttons.
  dc.FillRect(Rect{0, 0, outer.right, in.top}, band);
  // The strip above is in.top high and so covers the caption too; these three complete the border
  // and leave the client area untouched.
  dc.FillRect(Rect{0, in.top, in.left, outer.bottom}, band);
  dc.FillRect(Rect{outer.right - in.right, in.top, outer.right, outer.bottom}, band);
  dc.FillRect(Rect{0, outer.bottom - in.bottom, outer.right, outer.bottom}, band);
  dc.FrameRect(outer, active ? Rgb(0, 90, 158) : Rgb(160, 160, 160));
  const auto buttons = CaptionButtons(child);
  const Rect cap = CaptionRect(child);
  // The title stops 4 pixels short of the leftmost button: if that starts at 254, the text ends at
  // 250.
  Rect title{cap.left + 4, cap.top, (buttons.empty() ? cap.right : buttons.back().second.left) - 4, cap.bottom};
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(ink);
  dc.DrawText(s.GetWindowText(child), title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  const auto pressed = Pressed().find(child);
  for (const auto& [b, r] : buttons) {
    // A button shows as pressed for as long as its entry exists, even when the mouse has slid off
    // it.
    const bool down = pressed != Pressed().end() && pressed->second == b;
    if (down) dc.FillRect(r, b == CaptionButton::Close ? kPressedButton : Rgb(229, 229, 229));
    Glyph(dc, b, r, s.IsZoomed(child), down && b != CaptionButton::Close ? Rgb(0, 0, 0) : ink);
  }
}

void EndCaptionMove(Hwnd child) {
  // The bars are worked out again only if a move really was in progress.
  if (Moving().erase(child) != 0 && S().IsWindow(child)) CalcChildScroll(S().GetParent(child));
}

bool HandleCaptionMouse(Hwnd child, unsigned msg, Point client) {
  WindowSystem& s = S();
  // Comes first because a moving child must get its messages wherever the mouse is.
  if (FollowMove(child, msg, client)) return true;
  auto& pressed = Pressed();
  const bool tracking = pressed.count(child) != 0;
  // The caption lies above the client area, so its points have a negative y. A pressed button
  // skips this test, so that its release is noticed anywhere.
  if (!tracking && (!HasChildCaption(child) || client.y >= 0)) return false;
  const Rect in = s.GetNonClientInsets(child);
  // With insets of 4 and 27, the client point (100, -10) becomes the window point (104, 17).
  const Point window{client.x + in.left, client.y + in.top};
  const CaptionButton at = CaptionButtonAt(child, window);
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (at != CaptionButton::None) {
        pressed[child] = at;
        s.SetCapture(child);
        s.InvalidateRect(child, nullptr, false);
      } else if (msg == WM_LBUTTONDOWN && !s.IsIconic(child)) {
        // Elsewhere on the caption: the child follows the mouse until the button is let go.
        const Rect r = s.GetRectInParent(child);
        // The origin is in the parent's coordinates, the same ones SetWindowPos takes in
        // FollowMove.
        Moving()[child] = CaptionMove{s.ClientToScreen(child, client), Point{r.left, r.top}};
        s.SetCapture(child);
      }
      return true;
    case WM_MOUSEMOVE: return tracking;
    case WM_LBUTTONUP: {
      if (!tracking) return true;
      const CaptionButton was = pressed[child];
      // The press is cleared before the command is sent, since SC_CLOSE may destroy the child.
      pressed.erase(child);
      if (s.GetCapture() == child) s.ReleaseCapture();
      s.InvalidateRect(child, nullptr, false);
      // Letting go anywhere but on the pressed button cancels the press.
      if (was != at) return true;
      unsigned command = SC_CLOSE;
      if (was == CaptionButton::Minimize) command = SC_MINIMIZE;
      if (was == CaptionButton::Maximize) command = s.IsZoomed(child) ? SC_RESTORE : SC_MAXIMIZE;
      s.SendMessage(child, WM_SYSCOMMAND, command, 0);
      return true;
    }
    // Right-button messages on the caption are taken without effect.
    default: return msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP;
  }
}

}  // namespace platform::win::mdi
