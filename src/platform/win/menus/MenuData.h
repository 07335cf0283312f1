// The state the menu store keeps for one menu (shared by the menu functions and the tracking).
#pragma once

#include <string>
#include <vector>

#include "platform/win/menus/Menus.h"

namespace platform::win {

struct MenuItem {
  unsigned flags = 0;  // MF_ state and kind bits (no MF_POPUP: popup says it)
  unsigned id = 0;
  Hmenu popup = kNoMenu;
  std::u16string text;
  bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
  bool IsEnabled() const { return !(flags & (MF_GRAYED | MF_DISABLED)); }
};

struct MenuData {
  bool popup = false;
  std::vector<MenuItem> items;
};

MenuData* FindMenu(Hmenu menu);

}  // namespace platform::win
