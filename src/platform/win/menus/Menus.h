// Menus of the window layer: menu bars and pop-up menus as the Win32 menu functions keep them. An item
// is a command (id), a separator or a pop-up (a sub-menu). Items are found by position (MF_BYPOSITION)
// or by command id (MF_BYCOMMAND, the default), which searches the sub-menus too. Destroying a menu
// destroys its sub-menus. Tracking (opening, choosing, command routing) is in MenuTracking.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/win/WindowTypes.h"

namespace platform::resources {
struct MenuTemplate;
}

namespace platform::win {

enum : unsigned {
  MF_STRING = 0x0,
  MF_ENABLED = 0x0,
  MF_UNCHECKED = 0x0,
  MF_BYCOMMAND = 0x0,
  MF_GRAYED = 0x1,
  MF_DISABLED = 0x2,
  MF_CHECKED = 0x8,
  MF_POPUP = 0x10,
  MF_MENUBARBREAK = 0x20,
  MF_MENUBREAK = 0x40,
  MF_HILITE = 0x80,
  MF_BYPOSITION = 0x400,
  MF_SEPARATOR = 0x800,
  MF_DEFAULT = 0x1000,
};
// GetMenuState / EnableMenuItem / CheckMenuItem answer this when the item does not exist.
inline constexpr unsigned kNoMenuItem = 0xFFFFFFFF;

Hmenu CreateMenu();       // a menu bar
Hmenu CreatePopupMenu();  // a pop-up menu
bool DestroyMenu(Hmenu menu);
bool IsMenu(Hmenu menu);
bool IsPopupMenu(Hmenu menu);

// idOrPopup is the command id, or with MF_POPUP the sub-menu (as Hmenu), which the menu then owns.
bool AppendMenu(Hmenu menu, unsigned flags, std::uintptr_t idOrPopup = 0, const std::u16string& text = {});
bool InsertMenu(Hmenu menu, unsigned position, unsigned flags, std::uintptr_t idOrPopup = 0,
                const std::u16string& text = {});  // position in the flags' sense; past the end appends
bool ModifyMenu(Hmenu menu, unsigned item, unsigned flags, std::uintptr_t idOrPopup = 0,
                const std::u16string& text = {});
bool DeleteMenu(Hmenu menu, unsigned item, unsigned flags);  // destroys the item's sub-menu
bool RemoveMenu(Hmenu menu, unsigned item, unsigned flags);  // leaves the sub-menu alive

int GetMenuItemCount(Hmenu menu);                  // -1 for no menu
unsigned GetMenuItemID(Hmenu menu, int position);  // kNoMenuItem for a pop-up or no item
Hmenu GetSubMenu(Hmenu menu, int position);
Hmenu PopupHmenu(std::uintptr_t idOrPopup);
inline std::uintptr_t PopupId(Hmenu popup) { return static_cast<std::uintptr_t>(popup); }
// The item's MF_ state bits (for a pop-up, with its item count in the high byte, as Win32); kNoMenuItem
// when missing.
unsigned GetMenuState(Hmenu menu, unsigned item, unsigned flags);
// Both answer the previous state (MF_GRAYED | MF_DISABLED, or MF_CHECKED), kNoMenuItem when missing.
unsigned EnableMenuItem(Hmenu menu, unsigned item, unsigned flags);
unsigned CheckMenuItem(Hmenu menu, unsigned item, unsigned flags);
// Checks one item of first..last by command id (or position) and unchecks the others.
bool CheckMenuRadioItem(Hmenu menu, unsigned first, unsigned last, unsigned check, unsigned flags);
std::u16string GetMenuString(Hmenu menu, unsigned item, unsigned flags);

// Shows a window's menu bar afresh after its items changed (the backend repaints the bar).
bool DrawMenuBar(Hwnd window);

// The menu a template describes (its first level is a bar, or a pop-up with popup true).
Hmenu MenuFromTemplate(const resources::MenuTemplate& t, bool popup = false);
// The menu of the resource module's template id; kNoMenu when it has none.
Hmenu LoadMenu(std::uint32_t id);

namespace menu {
// The mnemonic of an item text ("&File" -> 'F'), upper-cased; 0 when it has none ("&&" is a plain '&').
char16_t Mnemonic(std::u16string_view text);
// The text shown: without the mnemonic marks, and split at a tab into label and shortcut.
std::u16string Label(std::u16string_view text);
std::u16string Shortcut(std::u16string_view text);
}  // namespace menu

}  // namespace platform::win
