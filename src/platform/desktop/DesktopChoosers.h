// The desktop's font and open-file dialogs (Qt widgets), shown application-modal over the program's
// surfaces.
#pragma once

#include "platform/win/dialogs/CommonDialogs.h"

namespace platform::desktop {

bool RunFontDialog(win::Hwnd owner, win::FontChoice& choice);
bool RunOpenFileDialog(win::Hwnd owner, win::OpenFileChoice& choice);
// Makes the window layer's font and open-file dialogs these; called once at start-up on the desktop.
void InstallDesktopChoosers();

}  // namespace platform::desktop
