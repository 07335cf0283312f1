#include "platform/desktop/StartupPrefetch.h"

#include <clocale>
#include <QFontDatabase>
#include <QStringList>
#include <system_error>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include "platform/desktop/DisplayCheck.h"
#include "platform/resources/Resources.h"
#include "platform/resources/ResourceTemplates.h"

namespace platform::desktop {

namespace {

// The X library's locale database is read while the main thread connects to the display; the main thread
// waits for it where the first window title is converted (under the X library's own lock, which its
// constructor makes).
void PrepareX() {
  using Supports = int (*)();
  if (auto supports = reinterpret_cast<Supports>(::dlsym(RTLD_DEFAULT, "XSupportsLocale"))) (void)supports();
}

}  // namespace

// What the workers touch and how it is handed over:
// - the string tables: the resource module loads them under its own lock; a caller on the main thread that
//   comes first waits on that lock and then finds them loaded (or loads them itself when the worker has not
//   taken the lock yet; the tables are the same either way);
// - the menu templates and the icon list, read after the strings under the templates' own lock in the same
//   way (a problem found in them is kept with them and reported where it was before, by the question that
//   finds it);
// - the font configuration, on a worker of its own: fontconfig publishes its default configuration with one
//   atomic compare-and-swap, so the window system's first font use finds it made (or, should it come first,
//   makes one of its own and the later of the two is dropped);
// - on X, the X library's locale data, on a third worker (PrepareX);
// - once the application object is there, the window system's list of fonts, which its first text
//   measurement would read (the font database is thread-safe and fills itself once, under its lock).
// The process's locale is set before the workers start, as the window system sets it again on its start, so
// that no worker reads the locale while it changes.
StartupPrefetch::StartupPrefetch() {
  std::setlocale(LC_ALL, "");
  Start([] {
    // A fault of the load is met again, and reported, by the main thread's first use of the strings.
    try {
      (void)resources::Folder();
      (void)resources::HasMenuTemplate(0);
    } catch (...) {
    }
  });
  Start([] { FcInit(); });
  if (WillUseXDisplay()) Start(PrepareX);
}

StartupPrefetch::~StartupPrefetch() { Wait(); }

void StartupPrefetch::AfterDisplay() {
  Start([] { (void)QFontDatabase::families(); });
}

void StartupPrefetch::Start(void (*work)()) {
  try {
    workers_.emplace_back(work);
  } catch (const std::system_error&) {
    // No thread to be had: the main thread does the work where it first needs it.
  }
}

void StartupPrefetch::Wait() {
  for (std::thread& worker : workers_)
    if (worker.joinable()) worker.join();
}

}  // namespace platform::desktop
