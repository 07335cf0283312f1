// The start-up's work that needs no window, done on worker threads while the main thread connects to the
// display: the string tables are read and converted into the resource module and the menu templates read,
// and the font configuration is parsed and its font folders scanned. Whoever needs one of them first waits for
// it where it is kept (the string module's and the templates' locks, the font configuration's own one-time
// start), so the results and the order of what is reported are those of a start without it.
#pragma once

#include <thread>
#include <vector>

namespace platform::desktop {

class StartupPrefetch {
 public:
  // Starts the workers.
  StartupPrefetch();
  // Waits for the workers.
  ~StartupPrefetch();
  StartupPrefetch(const StartupPrefetch&) = delete;
  StartupPrefetch& operator=(const StartupPrefetch&) = delete;

  // Once the application object is made: the window system's font list is read on a worker too (the font
  // database is the window system's own, under its own lock).
  void AfterDisplay();
  // Waits for the workers (once; later calls return at once).
  void Wait();

 private:
  void Start(void (*work)());

  std::vector<std::thread> workers_;
};

}  // namespace platform::desktop
