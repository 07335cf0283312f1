// Pages shown beside a window's own controls: a window without a document container (a dialog) shows the
// option pages it opens one at a time to the right of its controls, which stay in reach; the window and
// the windows around it grow to hold the page.
#pragma once

#include "platform/win/WindowSystem.h"

namespace platform::win {

// Shows the page (a child dialog of the host) beside the host's own controls and hides the host's other
// pages. The host grows to hold it; each ancestor that no longer holds its child grows too, the controls
// below that child moving down and those right of it moving right by as much.
void ShowPageBeside(Hwnd host, Hwnd page);

}  // namespace platform::win
