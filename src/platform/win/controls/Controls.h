// The standard controls of the window layer and their registration; each control has a header of its own
// (EditControl.h, ButtonControl.h, ...). Programmatic changes notify the parent where Win32 controls do
// (an edit's text set raises EN_CHANGE at once, list-view state changes raise LVN_ITEMCHANGED); user input
// (keys, clicks through WindowSystem) raises the user notifications (BN_CLICKED, LBN_SELCHANGE,
// CBN_SELCHANGE, CBN_EDITCHANGE, TCN_SELCHANGE, UDN_DELTAPOS, NM_CLICK, ...).
#pragma once

#include "platform/win/WindowSystem.h"

namespace platform::win {

// Registers the classes of the standard controls and of the grid (done by the window system itself).
void RegisterStandardClasses(WindowSystem& s);

}  // namespace platform::win
