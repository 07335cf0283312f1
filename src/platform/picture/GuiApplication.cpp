#include "platform/picture/GuiApplication.h"

#include <cstdlib>
#include <QApplication>

namespace platform::picture {

namespace {

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

void EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  if (!HasEnv("QT_QPA_PLATFORM") && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "aldrane";
  static char* argv[] = {name, nullptr};
  // A widgets application (the common dialogs are widgets), never destroyed: taken down among the exit
  // handlers it runs Qt's post routines after statics they use are gone.
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

}  // namespace platform::picture
