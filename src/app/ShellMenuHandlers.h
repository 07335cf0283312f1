// The shell commands of the defaults and the application options, bound to the main menu's event server
// by one call of the main frame: 1031 the report style, 1097 the service mode (behind the service
// password), the option commands (behind the options password where the restriction guards them), and
// the menu update that sets their check marks. The window-layer parts (the main window's timer, the
// menu's check marks, the report style dialog) come as hooks from the main frame.
#pragma once

#include <cstdint>
#include <functional>

class CHVMenu;
class CAppDefaults;
class CAppOptions;

struct SShellMenuHooks {
  // The main window's timer 12 with the period; answers its id (0: none). And its end.
  std::function<uint32_t(uint32_t periodMs)> startTimer;
  std::function<void(uint32_t timerId)> killTimer;
  // Sets or clears the check mark of the main menu's item.
  std::function<void(unsigned itemId, bool checked)> checkItem;
  // The report style dialog over the main window.
  std::function<void()> reportStyle;
};

namespace NShellMenu {
inline constexpr unsigned kReportStyleCommand = 1031;
inline constexpr unsigned kServiceModeCommand = 1097;
// The option commands of CAppOptions.
inline constexpr unsigned kOptionCommands[] = {1092, 1093, 1094, 1095, 1096, 1102, 1103, 1104, 1183, 1184};
// The command that turns the restricted-user mode on, which sets the options password instead of asking it.
inline constexpr unsigned kRestrictCommand = 1093;
}  // namespace NShellMenu

// Binds the commands and the menu update on the menu for the defaults and options (both must outlive the
// menu's use); the service mode asks its password through the test-password dialog over the main window.
void RegisterMenuHandlers(CHVMenu& menu, CAppDefaults& defaults, CAppOptions& options, SShellMenuHooks hooks);
// Removes the bindings made by RegisterMenuHandlers.
void UnregisterMenuHandlers(CHVMenu& menu);

// The service password dialog over the main window, titled with the program's name, access text "ALL".
bool AskServicePassword();
// The options password for the command: set (mode 0) for the restriction command, else asked (mode 1).
bool AskOptionsPassword(unsigned commandId);
