/*
 * Sends the shell's menu commands and the menu's init event to one listener, which passes them on
 * to the defaults, the options or the main frame's hooks. A function-local static owns that
 * listener from registration until removal, and the event server holds only a raw pointer to it.
 * Bindings therefore have to go before the listener does, in a new registration as well as in a
 * removal.
 */
#include "app/ShellMenuHandlers.h"

#include <memory>

#include "app/settings/AppDefaults.h"
#include "app/settings/AppOptions.h"
#include "platform/win/WindowSystem.h"
#include "security/password/PasswordDlg.h"
#include "ui/fields/Menu.h"

namespace win = platform::win;

namespace {

// The listener of the bindings: the objects the commands act on.
struct SShellMenuListener {
  CAppDefaults* defaults = nullptr;
  CAppOptions* options = nullptr;
  SShellMenuHooks hooks;

  bool OnCommand(zEvent* event) {
    const auto id = static_cast<unsigned>(event->id);
    if (id == NShellMenu::kServiceModeCommand) {
      defaults->ToggleServiceMode();
      return true;
    }
    if (id == NShellMenu::kReportStyleCommand) {
      if (hooks.reportStyle) hooks.reportStyle();
      return true;
    }
    // The password prompt goes along as a callback, so it opens only if RunCommand calls it.
    return options->RunCommand(id, defaults->GetIniFileSpec(), [id] { return AskOptionsPassword(id); });
  }

  bool OnMenuInit(zEvent* /*event*/) {
    // Without the hook there is nothing to mark. Both paths answer false, unlike the handled
    // commands above.
    if (!hooks.checkItem) return false;
    hooks.checkItem(NShellMenu::kServiceModeCommand, defaults->IsServiceMode());
    for (unsigned id : NShellMenu::kOptionCommands)
      hooks.checkItem(id, options->IsChecked(id, defaults->GetIniFileSpec()));
    return false;
  }
};

std::unique_ptr<SShellMenuListener>& Listener() {
  static std::unique_ptr<SShellMenuListener> listener;
  return listener;
}

CStr ProgramTitle() {
  const CDefaults* defaults = CDefaults::Get();
  return defaults ? defaults->GetProgramFileSpec().GetName() : CStr();
}

}  // namespace

void RegisterMenuHandlers(CHVMenu& menu, CAppDefaults& defaults, CAppOptions& options, SShellMenuHooks hooks) {
  // An earlier listener is unbound here, because the assignment at the end of this method would
  // otherwise destroy it while the server still pointed to it.
  UnregisterMenuHandlers(menu);
  auto listener = std::make_unique<SShellMenuListener>();
  listener->defaults = &defaults;
  listener->options = &options;
  listener->hooks = std::move(hooks);
  // Taken from the listener, since the parameter has been moved from. The timer hooks go in before
  // the timer is armed.
  CAppDefaults::SetServiceModeHooks({listener->hooks.startTimer, listener->hooks.killTimer, &AskServicePassword});
  defaults.ArmServiceModeTimer();
  CEventServer& server = menu.GetEventServer();
  SShellMenuListener* raw = listener.get();
  server.Bind(raw, kEventMenuCommand, &SShellMenuListener::OnCommand, NShellMenu::kReportStyleCommand, 0);
  server.Bind(raw, kEventMenuCommand, &SShellMenuListener::OnCommand, NShellMenu::kServiceModeCommand, 0);
  for (unsigned id : NShellMenu::kOptionCommands)
    server.Bind(raw, kEventMenuCommand, &SShellMenuListener::OnCommand, id, 0);
  server.Bind(raw, kEventMenuInit, &SShellMenuListener::OnMenuInit);
  // Moving the owner does not move the object, so the raw pointer bound above stays valid.
  Listener() = std::move(listener);
}

void UnregisterMenuHandlers(CHVMenu& menu) {
  if (!Listener()) return;
  menu.GetEventServer().RemoveBindings(Listener().get(), kEventMenuCommand);
  menu.GetEventServer().RemoveBindings(Listener().get(), kEventMenuInit);
  CAppDefaults::SetServiceModeHooks({});
  Listener().reset();
}

bool AskServicePassword() {
  return ShowTestPasswordDialog(win::System().GetMainWindow(), ProgramTitle(), CStr(u"ALL"));
}

bool AskOptionsPassword(unsigned commandId) {
  // Only 1093 opens the dialog to set a password; 1094, for example, asks for the existing one.
  const int mode =
      commandId == NShellMenu::kRestrictCommand ? COptionsPassword::kSetPassword : COptionsPassword::kAskPassword;
  COptionsPassword dialog(win::System().GetMainWindow(), mode);
  dialog.RunModal();
  return dialog.GetResult();
}
