// The boxes of the application log on the desktop: a modal dialog with the text and OK (and Cancel for
// questions of that kind) over the owner, or over the main window, with the application name as caption.
#pragma once

void InstallMessageBoxPresenter();
