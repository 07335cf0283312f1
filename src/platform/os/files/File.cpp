/*
 * Wraps one file descriptor for positioned transfers and advisory locks, and offers the steps for
 * replacing a file durably. For a replacement, CreateBeside makes a temporary file, WriteAt and
 * Flush fill and sync it, and Rename puts it under the final name in one step. A negative fd_
 * means that nothing is open, and Close returns the object to that state. Open and WriteAt first
 * ask fsfault for an armed error; the test hooks are shared by all File objects of the process and
 * have no lock.
 */
#include "platform/os/files/File.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/files/FileSystemFault.h"

namespace platform {

namespace {
File::WriteFault& Fault() {
  static File::WriteFault fault;
  return fault;
}
File::StepHook& Hook() {
  static File::StepHook hook;
  return hook;
}
bool& SyncOn() {
  static bool sync = true;
  return sync;
}
void AfterStep(File::Step step) {
  if (Hook()) Hook()(step);
}
// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}
// A temporary file of an earlier CreateBeside for finalPath is stale when the process that made it
// no longer runs and nothing holds its lock: one killed during a new file's first save.
void RemoveStaleTemporaries(const std::string& finalPath) {
  const std::string folder = FolderOf(finalPath);
  const std::string prefix =
      finalPath.substr(finalPath.rfind('/') == std::string::npos ? 0 : finalPath.rfind('/') + 1) + ".";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".tmp") != 0)
      continue;
    // <final>.<pid>-<n>.tmp
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    const size_t dash = middle.find('-');
    // For the final name "data.db", the entry "data.db.4711-0.tmp" has the middle "4711-0" with
    // its dash at 4. Digits must stand on both sides of a single dash. At most nine digits before
    // it keep the number within what stol and pid_t can hold.
    if (dash == 0 || dash == std::string::npos || dash + 1 == middle.size() ||
        middle.find_first_not_of("0123456789-") != std::string::npos ||
        middle.find('-', dash + 1) != std::string::npos || dash > 9)
      continue;
    const auto pid = static_cast<pid_t>(std::stol(middle.substr(0, dash)));
    // Signal 0 only tests whether the process exists. Just ESRCH proves it gone; EPERM, for
    // example, means it runs under another user, so its file stays.
    if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    const std::string path = (folder == "/" ? "" : folder) + "/" + name;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    // The lock is tried without waiting: if someone holds it, the file is in use and is left in
    // place.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}
}  // namespace

void File::SetWriteFaultForTests(WriteFault fault) { Fault() = std::move(fault); }
void File::SetStepHookForTests(StepHook hook) { Hook() = std::move(hook); }
void File::SetSyncForTests(bool sync) { SyncOn() = sync; }

File::File(File&& other) noexcept
    : fd_(other.fd_),
      path_(std::move(other.path_)),
      writable_(other.writable_),
      unsynced_(other.unsynced_),
      error_(other.error_) {
  // The source gives up the descriptor, so its destructor does not close the file that now belongs
  // to this object.
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    writable_ = other.writable_;
    unsynced_ = other.unsynced_;
    error_ = other.error_;
    other.fd_ = -1;
  }
  return *this;
}

File::~File() { Close(); }

int File::Open(const std::string& path, Mode mode) {
  Close();
  if (int fault = fsfault::Take(fsfault::Operation::Open, path)) return error_ = fault;
  path_ = path;
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::Read: flags |= O_RDONLY; break;
    case Mode::ReadWrite: flags |= O_RDWR; break;
    case Mode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
  }
  fd_ = ::open(path.c_str(), flags, 0666);
  // Creating or truncating already changes the file, so it counts as unsynced before the first
  // write.
  unsynced_ = mode == Mode::Create;
  if (fd_ < 0) {
    error_ = errno;
    return error_;
  }
  struct stat st {};
  // Opening a folder for reading succeeds on Linux, so it is recognized here and refused with
  // EISDIR.
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    Close();
    error_ = EISDIR;
    return error_;
  }
  writable_ = mode != Mode::Read;
  error_ = 0;
  return 0;
}

void File::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  writable_ = false;
  unsynced_ = false;
}

size_t File::ReadAt(uint64_t offset, void* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd_, static_cast<char*>(data) + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // At the end of the file error_ becomes 0, which lets a caller tell a short read there from a
    // failed one.
    if (n <= 0) {
      error_ = n < 0 ? errno : 0;
      break;
    }
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t File::WriteAt(uint64_t offset, const void* data, size_t size) {
  if (int fault = fsfault::Take(fsfault::Operation::Write, path_)) {
    error_ = fault;
    return 0;
  }
  size_t allowed = size;
  if (Fault()) allowed = std::min(size, Fault()(offset, size));
  // Set before the first pwrite, so a transfer that fails halfway still leaves the file marked as
  // unsynced.
  unsynced_ = true;
  size_t done = 0;
  while (done < allowed) {
    ssize_t n = ::pwrite(fd_, static_cast<const char*>(data) + done, allowed - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : EIO;
      return done;
    }
    done += static_cast<size_t>(n);
  }
  // If the hook allows 10 of 100 bytes, those 10 are written, 10 is answered and LastError() gives
  // ENOSPC.
  if (allowed < size) error_ = ENOSPC;
  AfterStep(Step::Write);
  return done;
}

uint64_t File::Size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

bool File::IsStillAt(const std::string& path) const {
  struct stat open {};
  struct stat named {};
  if (fd_ < 0 || ::fstat(fd_, &open) != 0 || ::stat(path.c_str(), &named) != 0) return false;
  // Device and inode together identify a file; the inode number alone can occur on several file
  // systems.
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool File::Flush() {
  if (fd_ < 0) return false;
  // EINVAL says that this kind of file cannot be synced, which is accepted. After any other
  // failure unsynced_ stays as it was, so the caller can see that the data is not yet durable.
  if (SyncOn() && ::fdatasync(fd_) != 0 && errno != EINVAL) {
    error_ = errno;
    return false;
  }
  unsynced_ = false;
  AfterStep(Step::Sync);
  return true;
}

int File::CreateBeside(const std::string& finalPath, std::string& tempPath) {
  Close();
  RemoveStaleTemporaries(finalPath);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    tempPath = finalPath + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    // O_EXCL refuses a name that already exists, even as a symbolic link. Only that case moves on
    // to the next number; another error ends the search.
    fd_ = ::open(tempPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    unsynced_ = true;
    if (fd_ >= 0) {
      // Held until the first unlock: the file is not stale while it is being built.
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
      writable_ = true;
      error_ = 0;
      return 0;
    }
    if (errno != EEXIST) break;
  }
  error_ = errno;
  tempPath.clear();
  return error_;
}

int File::Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return errno;
  // The new name is an entry of the folder, so the folder has to be synced for the rename to
  // survive a crash. An error from here on is answered although the file already has its new name.
  int folder = ::open(FolderOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return errno;
  int error = ::fsync(folder) == 0 || errno == EINVAL ? 0 : errno;
  ::close(folder);
  AfterStep(Step::Rename);
  return error;
}

int File::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

// A signal can interrupt the wait for a lock with EINTR; that is not a refusal, so the call is
// repeated.
bool File::LockShared() {
  while (::flock(fd_, LOCK_SH) != 0)
    if (errno != EINTR) return false;
  return true;
}

bool File::LockExclusive() {
  while (::flock(fd_, LOCK_EX) != 0)
    if (errno != EINTR) return false;
  return true;
}

void File::Unlock() {
  if (fd_ >= 0) ::flock(fd_, LOCK_UN);
}

}  // namespace platform
