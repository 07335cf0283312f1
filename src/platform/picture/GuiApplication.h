// The Qt application object that fonts, images, PDF writers, printers and the common dialogs need.
#pragma once

namespace platform::picture {

// Makes a QApplication when none exists (on the offscreen platform when there is no display and no
// platform is chosen); it lives until the program ends. Safe to call again.
void EnsureGuiApplication();

}  // namespace platform::picture
