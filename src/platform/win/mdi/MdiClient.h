// The MDI client: the child of a main frame that holds the document frames (MDI children) and keeps
// which one is active. It answers the WM_MDI* messages the way Win32's client does:
//  - activating a child sends the old one WM_NCACTIVATE (0) and WM_MDIACTIVATE, raises the new one to the
//    top, gives it the focus unless the focus is already inside it, then sends it WM_NCACTIVATE (1) and
//    WM_MDIACTIVATE (wParam: the child deactivated, lParam: the child activated);
//  - while the active child is maximised, the child activated next is maximised and the old one restored;
//  - when the active child goes away the next one in z-order becomes active;
//  - a mouse press inside an inactive child activates it first;
//  - a menu command (WM_COMMAND with lParam 0) the frame leaves to its default procedure goes on to the
//    active child.
// The Window menu: a pop-up in which the client lists its children (after a separator, "&1 title" ... in the
// order they were made, at most nine, the active one checked, command ids from the first child id). The
// frame's default procedure lists them afresh when the pop-up opens and activates the child of a chosen id.
// Cascade places the children (not minimised, bottom first, so the active one ends in front) a caption
// height apart, each three quarters of the client area; tiling divides the area into columns
// (MDITILE_VERTICAL) or rows (MDITILE_HORIZONTAL) of near-equal parts, at most ceil(sqrt(n)) across
// once more than three children are tiled; minimised children are lined up along the bottom.
#pragma once

#include <vector>

#include "platform/win/menus/Menus.h"
#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kMdiClientClass = u"MDIClient";
void RegisterMdiClientClass(WindowSystem& s);

enum : unsigned { MDITILE_VERTICAL = 0x0, MDITILE_HORIZONTAL = 0x1, MDITILE_SKIPDISABLED = 0x2 };

namespace mdi {
// Makes the client of a frame, filling its client area (the frame's default procedure fits it again on
// WM_SIZE; a frame that handles WM_SIZE itself calls FitToFrame).
Hwnd CreateClient(Hwnd frame, int id = 0xE900);
void FitToFrame(Hwnd client);
Hwnd ClientOf(Hwnd frame);  // the frame's MDI client child, or none
// Makes a child frame in the client (WS_CHILD, WS_CLIPSIBLINGS and WS_EX_MDICHILD are added), shows and activates it;
// it opens maximised when the active child is.
Hwnd CreateChild(Hwnd client, CreateParams p);
std::vector<Hwnd> Children(Hwnd client);  // in z-order, top first
Hwnd GetActive(Hwnd client, bool* maximized = nullptr);
void Activate(Hwnd client, Hwnd child);
void Next(Hwnd client, bool previous = false);
void Maximize(Hwnd client, Hwnd child);
void Restore(Hwnd client, Hwnd child);
void Cascade(Hwnd client);
void Tile(Hwnd client, unsigned how = MDITILE_VERTICAL);
void IconArrange(Hwnd client);
inline constexpr unsigned kFirstChildId = 0xFF00;
void SetWindowMenu(Hwnd client, Hmenu menu, unsigned firstChildId = kFirstChildId);
Hmenu GetWindowMenu(Hwnd client);
void RefreshWindowMenu(Hwnd client);
// Activates the child a Window menu command names; false when the id names none.
bool ActivateFromCommand(Hwnd client, unsigned id);
// The MDI child that holds a window (or is it), and its client; none when the window is in no MDI child.
Hwnd ChildFrameOf(Hwnd h, Hwnd* client = nullptr);
// Scrolling over the children: a client made for a frame with WS_HSCROLL or WS_VSCROLL takes those styles
// from the frame; its bars then span its client area together with every visible child that is not
// minimised (position 0 is the client area's own origin; no bars while a child is maximised), and
// scrolling moves the children. The bars are reckoned again on the client's WM_SIZE, when children come
// and go, and (posted) after a child moved or was sized.
void CalcChildScroll(Hwnd client);
void ChildGeometryChanged(Hwnd child);
}  // namespace mdi

}  // namespace platform::win
