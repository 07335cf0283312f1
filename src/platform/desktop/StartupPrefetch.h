// The start-up's work that needs no window, done on a worker thread while the main thread connects to the
// display: the string tables are read and converted into the resource module, and the font configuration is
// parsed and its font folders scanned. Whoever needs either first waits for it where it is kept (the string
// module's lock, the font configuration's own one-time start), so the results and the order of what is
// reported are those of a start without it.
#pragma once

#include <thread>

namespace platform::desktop {

class StartupPrefetch {
 public:
  // Starts the worker.
  StartupPrefetch();
  // Waits for the worker.
  ~StartupPrefetch();
  StartupPrefetch(const StartupPrefetch&) = delete;
  StartupPrefetch& operator=(const StartupPrefetch&) = delete;

  // Waits for the worker (once; later calls return at once).
  void Wait();

 private:
  std::thread worker_;
};

}  // namespace platform::desktop
