// Keyboard accelerators: a table of key chords and the commands they send, as Win32's accelerator tables.
// TranslateAccelerator is called by a frame for each key message before it is dispatched: a key-down that
// matches a chord sends the window WM_COMMAND (command, code 1), after WM_INITMENU when the command is an
// item of the window's menu, and does nothing for a grayed or disabled item; the key message is then taken.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/win/menus/Menus.h"

namespace platform::win {

struct Accel {
  unsigned mods = kNoMods;  // kShift | kCtrl | kAlt
  unsigned vk = 0;
  unsigned command = 0;
  friend bool operator==(const Accel&, const Accel&) = default;
};

enum class Haccel : std::uint32_t { None = 0 };
inline constexpr Haccel kNoAccel = Haccel::None;

Haccel CreateAcceleratorTable(std::vector<Accel> entries);
bool DestroyAcceleratorTable(Haccel table);
std::vector<Accel> AcceleratorEntries(Haccel table);

// The chord of a shortcut text ("Ctrl+O", "Ctrl+Shift+S", "F1", "Del", "Alt+F4"); nothing for a text that
// names no key.
std::optional<Accel> ParseShortcut(std::u16string_view text);
// The chords of the shortcut texts of a menu's command items (after the tab of the item text), sub-menus
// included, in menu order.
std::vector<Accel> AcceleratorsFromMenu(Hmenu menu);

bool TranslateAccelerator(Hwnd window, Haccel table, const Message& m);

}  // namespace platform::win
