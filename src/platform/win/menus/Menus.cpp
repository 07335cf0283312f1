/*
 * Keeps all menus in one map from handle to item list and carries out the Win32-style calls that
 * build, query, change and destroy them. A sub-menu is just a handle stored in its parent's item,
 * so walking the tree means looking up each handle in the map again. Calls that take an item and
 * flags go through Locate, and the pointer it returns holds only until that item list changes.
 * Templates become menus through the same AppendMenu calls, and the text helpers at the end take
 * an item's text apart.
 */
#include "platform/win/menus/Menus.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/resources/ResourceTemplates.h"
#include "platform/win/menus/MenuData.h"
#include "platform/win/WindowSystem.h"

namespace platform::win {

namespace {

// A std::map keeps its elements in place, so a MenuData pointer stays valid while other menus are
// created or destroyed.
std::map<Hmenu, MenuData>& Menus() {
  static std::map<Hmenu, MenuData> menus;
  return menus;
}
// Counts up and takes nothing back on destroy, so a stale handle does not find a newer menu until
// the counter wraps.
std::uint32_t g_nextMenu = 0x10;

Hmenu NewMenu(bool popup) {
  const Hmenu h = static_cast<Hmenu>(g_nextMenu++);
  Menus()[h].popup = popup;
  return h;
}

// The item by position, or by command id anywhere below the menu; *owner is the menu that holds it.
MenuItem* Locate(Hmenu menu, unsigned item, unsigned flags, Hmenu* owner = nullptr, int* position = nullptr,
                 int depth = 0) {
  // The depth limit ends the search if sub-menus contain each other. By position only this menu is
  // searched. By command id the search goes depth first and the first match wins; an item with a
  // sub-menu is entered but never matched itself, and separators are passed over because they
  // carry no command id. The out parameters are written only on success.
  MenuData* m = FindMenu(menu);
  if (!m || depth > 32) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (owner) *owner = menu;
    if (position) *position = static_cast<int>(item);
    return &m->items[item];
  }
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (it.popup != kNoMenu) {
      if (MenuItem* found = Locate(it.popup, item, flags, owner, position, depth + 1)) return found;
    } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
      if (owner) *owner = menu;
      if (position) *position = static_cast<int>(i);
      return &it;
    }
  }
  return nullptr;
}

MenuItem MakeItem(unsigned flags, std::uintptr_t idOrPopup, const std::u16string& text) {
  MenuItem it;
  // Only state and layout bits are stored. Lookup bits such as MF_BYPOSITION are dropped, and so
  // is MF_POPUP: a sub-menu is recognised by the popup field instead.
  it.flags =
      flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK | MF_DEFAULT);
  if (flags & MF_POPUP)
    it.popup = PopupHmenu(idOrPopup);
  else if (!(flags & MF_SEPARATOR))
    it.id = static_cast<unsigned>(idOrPopup);
  if (!(flags & MF_SEPARATOR)) it.text = text;
  return it;
}

// A sub-menu must already exist when its item is added, so a tree is built with the inner menus
// created first.
bool ValidNewItem(unsigned flags, std::uintptr_t idOrPopup) {
  return !(flags & MF_POPUP) || IsMenu(PopupHmenu(idOrPopup));
}

void AddTemplateItems(Hmenu menu, const std::vector<resources::MenuItemTemplate>& items) {
  using Kind = resources::MenuItemTemplate::Kind;
  for (const auto& t : items) {
    const unsigned state = (t.grayed ? MF_GRAYED : 0u) | (t.checked ? MF_CHECKED : 0u);
    switch (t.kind) {
      case Kind::Separator: AppendMenu(menu, MF_SEPARATOR); break;
      case Kind::Command: AppendMenu(menu, MF_STRING | state, static_cast<unsigned>(t.id), t.caption); break;
      case Kind::Popup: {
        const Hmenu sub = CreatePopupMenu();
        AddTemplateItems(sub, t.items);
        AppendMenu(menu, MF_POPUP | state, PopupId(sub), t.caption);
        break;
      }
    }
  }
}

}  // namespace

MenuData* FindMenu(Hmenu menu) {
  auto it = Menus().find(menu);
  return it == Menus().end() ? nullptr : &it->second;
}

Hmenu CreateMenu() { return NewMenu(false); }
Hmenu CreatePopupMenu() { return NewMenu(true); }

bool DestroyMenu(Hmenu menu) {
  auto it = Menus().find(menu);
  if (it == Menus().end()) return false;
  // The items are taken out and the entry erased before the sub-menus are destroyed. A menu that
  // is reached again through its own sub-menus is then no longer found, so the recursion ends.
  std::vector<MenuItem> items = std::move(it->second.items);
  Menus().erase(it);
  for (const MenuItem& i : items)
    if (i.popup != kNoMenu) DestroyMenu(i.popup);
  return true;
}

bool IsMenu(Hmenu menu) { return FindMenu(menu) != nullptr; }
bool IsPopupMenu(Hmenu menu) {
  const MenuData* m = FindMenu(menu);
  return m && m->popup;
}

Hmenu PopupHmenu(std::uintptr_t idOrPopup) { return static_cast<Hmenu>(static_cast<std::uint32_t>(idOrPopup)); }

bool AppendMenu(Hmenu menu, unsigned flags, std::uintptr_t idOrPopup, const std::u16string& text) {
  MenuData* m = FindMenu(menu);
  if (!m || !ValidNewItem(flags, idOrPopup)) return false;
  m->items.push_back(MakeItem(flags, idOrPopup, text));
  return true;
}

bool InsertMenu(Hmenu menu, unsigned position, unsigned flags, std::uintptr_t idOrPopup, const std::u16string& text) {
  MenuData* m = FindMenu(menu);
  if (!m || !ValidNewItem(flags, idOrPopup)) return false;
  Hmenu owner = menu;
  int index = static_cast<int>(m->items.size());
  // The new item goes in front of the one found. With a command id that item may lie in a
  // sub-menu, and the insertion then happens there. Without a match it is appended to the given
  // menu: position 9 in a menu of 3 items gives index 3.
  if (!Locate(menu, position, flags, &owner, &index)) {
    owner = menu;
    index = static_cast<int>(m->items.size());
  }
  MenuData* target = FindMenu(owner);
  target->items.insert(target->items.begin() + index, MakeItem(flags, idOrPopup, text));
  return true;
}

// Replaces the whole item, so a check mark or grayed state that is not in flags is lost.
bool ModifyMenu(Hmenu menu, unsigned item, unsigned flags, std::uintptr_t idOrPopup, const std::u16string& text) {
  MenuItem* it = Locate(menu, item, flags);
  if (!it || !ValidNewItem(flags, idOrPopup)) return false;
  MenuItem changed = MakeItem(flags, idOrPopup, text);
  // The old sub-menu is destroyed unless the changed item refers to the same one.
  if (it->popup != kNoMenu && it->popup != changed.popup) DestroyMenu(it->popup);
  // The lookup may have moved: the old sub-menu is gone from the store, not the item.
  if ((it = Locate(menu, item, flags)) == nullptr) return false;
  *it = std::move(changed);
  return true;
}

bool RemoveMenu(Hmenu menu, unsigned item, unsigned flags) {
  Hmenu owner = kNoMenu;
  int index = 0;
  if (!Locate(menu, item, flags, &owner, &index)) return false;
  MenuData* m = FindMenu(owner);
  // Only the item goes; a sub-menu keeps its entry in the map, and the caller must destroy it or
  // attach it elsewhere.
  m->items.erase(m->items.begin() + index);
  return true;
}

bool DeleteMenu(Hmenu menu, unsigned item, unsigned flags) {
  MenuItem* it = Locate(menu, item, flags);
  if (!it) return false;
  // The handle is copied first because RemoveMenu erases the item that the pointer refers to.
  const Hmenu sub = it->popup;
  RemoveMenu(menu, item, flags);
  if (sub != kNoMenu) DestroyMenu(sub);
  return true;
}

int GetMenuItemCount(Hmenu menu) {
  const MenuData* m = FindMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

unsigned GetMenuItemID(Hmenu menu, int position) {
  // A negative position is rejected before the cast, which would turn it into a huge index.
  const MenuItem* it = position < 0 ? nullptr : Locate(menu, static_cast<unsigned>(position), MF_BYPOSITION);
  if (!it || it->popup != kNoMenu) return kNoMenuItem;
  return it->id;
}

Hmenu GetSubMenu(Hmenu menu, int position) {
  const MenuItem* it = position < 0 ? nullptr : Locate(menu, static_cast<unsigned>(position), MF_BYPOSITION);
  return it ? it->popup : kNoMenu;
}

unsigned GetMenuState(Hmenu menu, unsigned item, unsigned flags) {
  const MenuItem* it = Locate(menu, item, flags);
  if (!it) return kNoMenuItem;
  unsigned state = it->flags;
  // A sub-menu with 3 items adds 0x10 | 0x300, so an item without other flags answers 0x310.
  if (it->popup != kNoMenu) state |= MF_POPUP | (static_cast<unsigned>(GetMenuItemCount(it->popup)) << 8);
  return state;
}

unsigned EnableMenuItem(Hmenu menu, unsigned item, unsigned flags) {
  MenuItem* it = Locate(menu, item, flags);
  if (!it) return kNoMenuItem;
  const unsigned old = it->flags & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together, so MF_ENABLED, which is 0, clears them. The same flags
  // argument also selects the lookup by position or id.
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

unsigned CheckMenuItem(Hmenu menu, unsigned item, unsigned flags) {
  MenuItem* it = Locate(menu, item, flags);
  if (!it) return kNoMenuItem;
  const unsigned old = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return old;
}

bool CheckMenuRadioItem(Hmenu menu, unsigned first, unsigned last, unsigned check, unsigned flags) {
  // Checked before the loop, so a failing call leaves the existing check marks alone. Numbers in
  // the range that match no item are skipped.
  if (check < first || check > last || !Locate(menu, check, flags)) return false;
  for (unsigned i = first; i <= last; ++i) {
    if (MenuItem* it = Locate(menu, i, flags)) it->flags = (it->flags & ~MF_CHECKED) | (i == check ? MF_CHECKED : 0u);
    if (i == last) break;  // last may be the largest unsigned
  }
  return true;
}

std::u16string GetMenuString(Hmenu menu, unsigned item, unsigned flags) {
  const MenuItem* it = Locate(menu, item, flags);
  return it ? it->text : std::u16string();
}

Hmenu MenuFromTemplate(const resources::MenuTemplate& t, bool popup) {
  const Hmenu menu = popup ? CreatePopupMenu() : CreateMenu();
  AddTemplateItems(menu, t.items);
  return menu;
}

bool DrawMenuBar(Hwnd window) {
  WindowSystem& s = System();
  return s.IsWindow(window) && s.SetMenu(window, s.GetMenu(window));
}

Hmenu LoadMenu(std::uint32_t id) {
  std::optional<resources::MenuTemplate> t = resources::FindMenuTemplate(id);
  return t ? MenuFromTemplate(*t) : kNoMenu;
}

namespace menu {

char16_t Mnemonic(std::u16string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    // A doubled mark is skipped as a pair, so "A&&B &c" yields 'C'. A single mark at the very end
    // has no character after it and is ignored.
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    const char16_t c = text[i + 1];
    // Only a to z are raised; a digit or an accented letter comes back as it is.
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  }
  return 0;
}

std::u16string Label(std::u16string_view text) {
  const std::u16string_view label = text.substr(0, text.find(u'\t'));
  std::u16string out;
  for (std::size_t i = 0; i < label.size(); ++i) {
    // The mark is dropped and the character after it kept: "&Open\tCtrl+O" gives "Open", "A&&B"
    // gives "A&B", and a mark at the very end stays.
    if (label[i] == u'&' && i + 1 < label.size()) ++i;
    out += label[i];
  }
  return out;
}

std::u16string Shortcut(std::u16string_view text) {
  const std::size_t tab = text.find(u'\t');
  return tab == std::u16string_view::npos ? std::u16string() : std::u16string(text.substr(tab + 1));
}

}  // namespace menu

}  // namespace platform::win
