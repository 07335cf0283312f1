/*
 * Keeps a list of armed errors that file operations can receive in place of doing their work. Arm
 * appends an entry, and Take answers with the error of the oldest one that fits the operation and
 * path, using up one of its count. A mutex guards the list, while an atomic flag mirrors whether
 * it holds anything.
 */
#include "platform/os/files/FileSystemFault.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace platform::fsfault {

namespace {

struct Fault {
  Operation operation;
  std::string path;
  int error;
  int count;
};

struct Faults {
  std::mutex mutex;
  std::vector<Fault> armed;
  std::atomic<bool> any{false};
};

Faults& State() {
  static Faults faults;
  return faults;
}

// The armed path itself, or for a folder ("dir/") the folder named with or without its "/" and its contents.
bool Covers(const std::string& armed, const std::string& path) {
  if (armed == path) return true;
  if (armed.empty() || armed.back() != '/') return false;
  // The armed folder "dir/" also covers "dir", which is one character shorter.
  if (path.size() + 1 == armed.size()) return armed.compare(0, path.size(), path) == 0;
  return path.size() > armed.size() && path.compare(0, armed.size(), armed) == 0;
}

}  // namespace

void Arm(Operation operation, const std::string& path, int error, int count) {
  Faults& faults = State();
  std::lock_guard<std::mutex> lock(faults.mutex);
  // Take removes an entry when its count reaches exactly 0, so a count below 1 would never run out
  // and is raised to 1.
  faults.armed.push_back({operation, path, error, count < 1 ? 1 : count});
  faults.any.store(true, std::memory_order_relaxed);
}

void ClearAll() {
  Faults& faults = State();
  std::lock_guard<std::mutex> lock(faults.mutex);
  faults.armed.clear();
  faults.any.store(false, std::memory_order_relaxed);
}

int Take(Operation operation, const std::string& path) {
  Faults& faults = State();
  // With nothing armed, an operation costs one atomic load and no lock.
  if (!faults.any.load(std::memory_order_relaxed)) return 0;
  std::lock_guard<std::mutex> lock(faults.mutex);
  for (auto it = faults.armed.begin(); it != faults.armed.end(); ++it) {
    if (it->operation != operation || !Covers(it->path, path)) continue;
    // Copied first, because erasing the entry invalidates the iterator.
    const int error = it->error;
    if (--it->count == 0) faults.armed.erase(it);
    faults.any.store(!faults.armed.empty(), std::memory_order_relaxed);
    return error;
  }
  return 0;
}

}  // namespace platform::fsfault
