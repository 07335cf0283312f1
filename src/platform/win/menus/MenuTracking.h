// Menu tracking: a pop-up menu or a window's menu bar opened as a nested loop, as Win32 menu loops run.
// While a menu is open it holds the mouse capture and the keyboard (WindowSystem::SetCapture and
// SetKeyboardGrab); the focus stays where it was. Every open level is a top-level pop-up window of
// kPopupMenuClass (the backend shows it as a surface of its own).
//
// Messages to the owner, in order: WM_ENTERMENULOOP, WM_INITMENU (the bar or the pop-up), then for each
// level as it opens WM_INITMENUPOPUP (wParam: the menu, lParam: its position in the parent), WM_MENUSELECT
// as the highlight moves (wParam: id or position, MF_ flags in the high word; lParam: the menu), and at the
// end WM_MENUSELECT (0xFFFF in the high word, lParam 0) and WM_EXITMENULOOP. A chosen command is posted to
// the owner as WM_COMMAND (code 0, lParam 0), or answered with TPM_RETURNCMD.
//
// Keys: Up and Down move the highlight over the items that are not separators; Right opens a sub-menu
// (on a menu bar's top level it moves to the next bar item), Left closes one (or moves to the previous
// bar item); Enter chooses the highlighted item; a mnemonic chooses its item; Escape closes one level
// (the top level ends the loop). Mouse: a button released over an item chooses it (or opens its
// sub-menu); a press outside every level ends the loop and is not passed on; on the bar a press on
// another item opens that one, on the open one ends the loop. Grayed or disabled items cannot be chosen.
#pragma once

#include <vector>

#include "platform/win/menus/Menus.h"
#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kPopupMenuClass = u"#32768";
void RegisterMenuClasses(WindowSystem& s);

enum : unsigned {
  TPM_LEFTALIGN = 0x0,
  TPM_TOPALIGN = 0x0,
  TPM_RIGHTBUTTON = 0x2,
  TPM_CENTERALIGN = 0x4,
  TPM_RIGHTALIGN = 0x8,
  TPM_BOTTOMALIGN = 0x20,
  TPM_NONOTIFY = 0x80,
  TPM_RETURNCMD = 0x100,
};

// Opens the pop-up menu at a screen point and runs until a choice or a cancel. With TPM_RETURNCMD it
// answers the chosen command (0 for none), else whether one was chosen (then posted). 0 when a menu is
// already being tracked or the menu or owner does not exist.
unsigned TrackPopupMenu(Hmenu menu, unsigned flags, int x, int y, Hwnd owner);
// Opens the pop-up of the menu bar's item (what a click on the bar or Alt+mnemonic does) and runs until
// a choice or a cancel; answers whether a command was chosen (it is posted to the window).
bool TrackMenuBar(Hwnd window, int index);
bool IsMenuTracking();

namespace menu {
// Layout, in pixels of the default GUI font.
int ItemHeight(const std::u16string& text, bool separator);
// The client size of a pop-up menu window and the rectangles of its items in it.
Size PopupClientSize(Hmenu menu);
std::vector<Rect> PopupItemRects(Hmenu menu);
// The menu bar items of a window, in screen coordinates; -1 when no item is at the point.
std::vector<Rect> MenuBarItemRects(Hwnd window);
int MenuBarItemAt(Hwnd window, Point screen);
// The open levels of the tracked menu, the top level first, and what a level shows.
std::vector<Hwnd> OpenPopups();
Hmenu PopupMenuOf(Hwnd popup);
int HighlightOf(Hwnd popup);  // -1 when no item is highlighted
// The menu bar item shown open, -1 when none.
int OpenBarItem(Hwnd window);
// Paints a menu bar into a device context whose origin is the bar's top-left corner.
void PaintMenuBar(Hwnd window, DeviceContext& dc);
}  // namespace menu

}  // namespace platform::win
