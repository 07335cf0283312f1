// The main menu's SPC command (1085): converts the old SPC data of the registered program families
// once, then lets the user choose "*.SPC" files and opens them.
#pragma once

#include "platform/win/WindowTypes.h"

class CHVMenu;

inline constexpr unsigned kSpcFilesCommand = 1085;

// Binds command 1085 of the menu to OpenSpcFilesCommand and its update to UpdateSpcCommand.
void InstallSpcMenuCommand(CHVMenu& menu);
// Greys command 1085 of the menu while the "RestrictUser" option is on, else enables it.
void UpdateSpcCommand(platform::win::Hmenu menu);
// True when files were chosen and opened, or when no file family is registered (nothing to do).
bool OpenSpcFilesCommand();
