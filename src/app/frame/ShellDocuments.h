// Documents the shell opens with the desktop's default action (the help file, the manual and video pages,
// the maker's web address, user-menu targets), and the paths of the shell they are found by. The opener
// is the platform's launcher, installed at start-up; without one every open fails.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/files/FileSpec.h"

class CMainFrame;

struct SShellPaths {
  CFileSpec helpFile;  // the application's help file; its folder holds "manual\" and "video\"
  CFileSpec settingsFile;
};
void SetShellPaths(SShellPaths paths);
const SShellPaths& GetShellPaths();

// Opens the target (a path or an address) and answers the shell result: more than 32 on success.
using ShellLauncher = std::function<int(const std::string& target)>;
void SetShellLauncher(ShellLauncher launcher);

// Shows the wait cursor while the shell opens the file; a failure shows the text (formatted with the path
// and the shell result) as a modal message. True when it opened.
bool OpenWithShell(const CFileSpec& file, uint32_t failureTextId);
// The help commands: 57670 the help file, 1312 the manual page, 1313 the video page, 1311 the web address
// (the setting "WebAddress" of the settings file's private section).
bool OpenHelpTarget(unsigned commandId);
// The maker's web address of the installation ("WebAddress" in the settings file's private section); empty
// when none is set.
CStr GetWebAddress();

// The window list behind "More Windows...".
using WindowListDialog = std::function<void(CMainFrame& frame)>;
void SetWindowListDialog(WindowListDialog dialog);
void ShowWindowListDialog(CMainFrame& frame);
