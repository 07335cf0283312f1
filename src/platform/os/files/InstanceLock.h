// One running instance per user: an exclusive, non-blocking flock on "<name>.lock" in the user's runtime
// folder ($XDG_RUNTIME_DIR, else the temporary folder). The lock lasts while the object lives and ends with
// the process however it ends, so a killed instance never blocks the next start.
#pragma once

#include <memory>
#include <string>

namespace platform::os {

enum InstanceLockState {
  kAcquired,  // this process holds the lock
  kHeld,      // another process holds it
  kFailed,    // the lock file could not be opened
};

class InstanceLock {
 public:
  // Takes the lock of the name (the program's file name when empty). The state says how it went; the
  // lock is held only in state kAcquired.
  explicit InstanceLock(const std::string& name = {});
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  InstanceLockState State() const { return state_; }
  bool IsHeld() const { return state_ == InstanceLockState::kAcquired; }
  const std::string& Path() const { return path_; }
  // What failed, for kFailed (the system's error text).
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  InstanceLockState state_ = InstanceLockState::kFailed;
  std::string path_;
  std::string error_;
};

// The folder for per-user runtime files: $XDG_RUNTIME_DIR when it names a folder, else the temporary
// folder; no "/" at the end.
std::string RuntimeFolder();
// The file name of the running program ("aldrane"), without its folder.
std::string ExecutableName();

}  // namespace platform::os
