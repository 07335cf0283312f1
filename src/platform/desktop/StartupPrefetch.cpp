#include "platform/desktop/StartupPrefetch.h"

#include <clocale>
#include <system_error>

#include <fontconfig/fontconfig.h>

#include "platform/resources/Resources.h"

namespace platform::desktop {

// What the worker touches and how it is handed over:
// - the string tables: the resource module loads them under its own lock; a caller on the main thread that
//   comes first waits on that lock and then finds them loaded (or loads them itself when the worker has not
//   taken the lock yet; the tables are the same either way);
// - the font configuration: fontconfig publishes its default configuration with one atomic compare-and-swap,
//   so the window system's first font use finds it made (or, should it come first, makes one of its own and
//   the later of the two is dropped).
// The process's locale is set before the worker starts, as the window system sets it again on its start, so
// that the worker never reads the locale while it changes.
StartupPrefetch::StartupPrefetch() {
  std::setlocale(LC_ALL, "");
  try {
    worker_ = std::thread([] {
      // A fault of the load is met again, and reported, by the main thread's first use of the strings.
      try {
        (void)resources::Folder();
      } catch (...) {
      }
      FcInit();
    });
  } catch (const std::system_error&) {
    // No thread to be had: the main thread does the work where it first needs it.
  }
}

StartupPrefetch::~StartupPrefetch() { Wait(); }

void StartupPrefetch::Wait() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace platform::desktop
