#include "platform/win/menus/Accelerators.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "platform/win/menus/MenuData.h"
#include "platform/win/WindowSystem.h"

namespace platform::win {

namespace {

std::map<Haccel, std::vector<Accel>>& Tables() {
  static std::map<Haccel, std::vector<Accel>> tables;
  return tables;
}
std::uint32_t g_nextTable = 1;

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool SameWord(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Upper(x) == Upper(y); });
}

struct KeyName {
  std::u16string_view name;
  unsigned vk;
};
constexpr std::array<KeyName, 22> kKeyNames{{
    {u"Del", VK_DELETE},   {u"Delete", VK_DELETE}, {u"Ins", VK_INSERT},  {u"Insert", VK_INSERT},
    {u"Home", VK_HOME},    {u"End", VK_END},       {u"PgUp", VK_PRIOR},  {u"PageUp", VK_PRIOR},
    {u"PgDn", VK_NEXT},    {u"PageDown", VK_NEXT}, {u"Esc", VK_ESCAPE},  {u"Escape", VK_ESCAPE},
    {u"Enter", VK_RETURN}, {u"Tab", VK_TAB},       {u"Space", VK_SPACE}, {u"Backspace", VK_BACK},
    {u"Left", VK_LEFT},    {u"Up", VK_UP},         {u"Right", VK_RIGHT}, {u"Down", VK_DOWN},
    {u"Bksp", VK_BACK},    {u"Return", VK_RETURN},
}};

unsigned KeyOf(std::u16string_view word) {
  if (word.size() == 1) {
    const char16_t c = Upper(word[0]);
    if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) return c;
    return 0;
  }
  if (word.size() >= 2 && Upper(word[0]) == u'F') {
    unsigned n = 0;
    for (std::size_t i = 1; i < word.size(); ++i) {
      if (word[i] < u'0' || word[i] > u'9' || n > 24) return 0;
      n = n * 10 + (word[i] - u'0');
    }
    return n >= 1 && n <= 24 ? VK_F1 + n - 1 : 0;
  }
  for (const KeyName& k : kKeyNames)
    if (SameWord(word, k.name)) return k.vk;
  return 0;
}

void Collect(Hmenu menu, std::vector<Accel>& out, int depth) {
  const MenuData* data = FindMenu(menu);
  if (data == nullptr || depth > 16) return;
  for (const MenuItem& item : data->items) {
    if (item.popup != kNoMenu) {
      Collect(item.popup, out, depth + 1);
      continue;
    }
    if (item.IsSeparator()) continue;
    if (std::optional<Accel> a = ParseShortcut(menu::Shortcut(item.text))) {
      a->command = item.id;
      out.push_back(*a);
    }
  }
}

}  // namespace

Haccel CreateAcceleratorTable(std::vector<Accel> entries) {
  const auto h = static_cast<Haccel>(g_nextTable++);
  Tables()[h] = std::move(entries);
  return h;
}

bool DestroyAcceleratorTable(Haccel table) { return Tables().erase(table) != 0; }

std::vector<Accel> AcceleratorEntries(Haccel table) {
  const auto it = Tables().find(table);
  return it == Tables().end() ? std::vector<Accel>{} : it->second;
}

std::optional<Accel> ParseShortcut(std::u16string_view text) {
  Accel a;
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  // Modifiers end with "+"; the last part is the key (which may itself be "+").
  for (;;) {
    const std::size_t plus = text.find(u'+', 1);
    if (plus == std::u16string_view::npos) break;
    const std::u16string_view word = text.substr(0, plus);
    if (SameWord(word, u"Ctrl") || SameWord(word, u"Control"))
      a.mods |= kCtrl;
    else if (SameWord(word, u"Shift"))
      a.mods |= kShift;
    else if (SameWord(word, u"Alt"))
      a.mods |= kAlt;
    else
      return std::nullopt;
    text.remove_prefix(plus + 1);
  }
  a.vk = KeyOf(text);
  if (a.vk == 0) return std::nullopt;
  return a;
}

std::vector<Accel> AcceleratorsFromMenu(Hmenu menu) {
  std::vector<Accel> out;
  Collect(menu, out, 0);
  return out;
}

bool TranslateAccelerator(Hwnd window, Haccel table, const Message& m) {
  if (m.msg != WM_KEYDOWN && m.msg != WM_SYSKEYDOWN) return false;
  const auto it = Tables().find(table);
  WindowSystem& s = System();
  if (it == Tables().end() || !s.IsWindow(window)) return false;
  unsigned mods = kNoMods;
  if (s.IsKeyDown(VK_SHIFT)) mods |= kShift;
  if (s.IsKeyDown(VK_CONTROL)) mods |= kCtrl;
  if (s.IsKeyDown(VK_MENU)) mods |= kAlt;
  const auto vk = static_cast<unsigned>(m.wParam);
  const auto hit =
      std::find_if(it->second.begin(), it->second.end(), [&](const Accel& a) { return a.vk == vk && a.mods == mods; });
  if (hit == it->second.end()) return false;
  const unsigned command = hit->command;
  const Hmenu bar = s.GetMenu(window);
  if (bar != kNoMenu && GetMenuState(bar, command, MF_BYCOMMAND) != kNoMenuItem) {
    s.SendMessage(window, WM_INITMENU, static_cast<WParam>(bar), 0);
    if (!s.IsWindow(window)) return true;
    const unsigned state = GetMenuState(bar, command, MF_BYCOMMAND);
    if (state != kNoMenuItem && (state & (MF_GRAYED | MF_DISABLED))) return true;
  }
  s.SendMessage(window, WM_COMMAND, MakeWParam(command, 1), 0);
  return true;
}

}  // namespace platform::win
