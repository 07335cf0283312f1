/*
 * Decides whether this process may run as the single instance by trying, without waiting, for an
 * exclusive flock on a file in the runtime folder. The constructor does all the work and leaves
 * state, path and error text to be queried; the open descriptor carries the lock until the
 * destructor closes it.
 */
#include "platform/os/files/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/files/PathShell.h"

namespace platform::os {

namespace {

bool IsFolder(const char* path) {
  struct stat st {};
  return path != nullptr && *path != '\0' && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

InstanceLock::InstanceLock(const std::string& name) {
  path_ = RuntimeFolder() + "/" + (name.empty() ? ExecutableName() : name) + ".lock";
  // Close-on-exec keeps a program started from here from inheriting the descriptor and holding the
  // lock on.
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    error_ = std::strerror(errno);
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = InstanceLockState::kAcquired;
    return;
  }
  // Saved at once, since close may change errno.
  const int err = errno;
  ::close(fd_);
  fd_ = -1;
  if (err == EWOULDBLOCK)
    state_ = InstanceLockState::kHeld;
  else
    error_ = std::strerror(err);
}

InstanceLock::~InstanceLock() {
  // Closing the descriptor ends the lock; the file stays, so a waiting start never locks a file that is
  // about to be unlinked.
  if (fd_ >= 0) ::close(fd_);
}

std::string RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (IsFolder(runtime)) return runtime;
  std::string temp = paths::TempFolder();
  while (temp.size() > 1 && temp.back() == '/') temp.pop_back();
  return temp;
}

std::string ExecutableName() {
  char buffer[4096];
  // readlink adds no terminator, so the count it returns sets the length; "/opt/x/tool" gives
  // "tool".
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "aldrane";
  const std::string path(buffer, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace platform::os
