// The report viewer's copied graph pictures go to the platform clipboard (the desktop's while a
// presentation backend runs).
#pragma once

void InstallPictureClipboard();
