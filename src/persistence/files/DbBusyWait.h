// Waiting out a busy SQLite database that other processes share: the program retries by itself.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

// How a busy database is waited for: every busy step is tried again after the interval, at most
// maxRetries times. The sleeper is the thread's own sleep unless one is set (tests count instead).
struct SDbBusyWait {
  int intervalMs = 100;
  int maxRetries = 500;
  std::function<void(int ms)> sleep;
};

// Runs the attempt until it answers anything but busyCode or the retries are spent; answers its last
// result.
template <typename F>
int RetryWhileBusy(const SDbBusyWait& wait, int busyCode, F attempt) {
  int rc = attempt();
  for (int tries = 0; rc == busyCode && tries < wait.maxRetries; ++tries) {
    if (wait.sleep)
      wait.sleep(wait.intervalMs);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(wait.intervalMs));
    rc = attempt();
  }
  return rc;
}
