/*
 * Wraps a file descriptor for reads and writes at explicit offsets, so there is no shared file
 * position to keep in step. The object owns the descriptor: Open and move assignment close the old
 * one first, and a moved-from object is left with -1. Transfers repeat until the requested size,
 * the end of the file or an error is reached. A process-wide hook can limit writes to simulate a
 * full disk.
 */
#include "platform/os/File.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// A function-local static is constructed on first use, whatever the order in which other static
// objects are set up.
File::WriteFault& Fault() {
  static File::WriteFault fault;
  return fault;
}
}  // namespace

void File::SetWriteFaultForTests(WriteFault fault) { Fault() = std::move(fault); }

File::File(File&& other) noexcept : m_fd(other.m_fd), m_writable(other.m_writable), m_error(other.m_error) {
  other.m_fd = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    m_fd = other.m_fd;
    m_writable = other.m_writable;
    m_error = other.m_error;
    // Without this both objects would close the same descriptor.
    other.m_fd = -1;
  }
  return *this;
}

File::~File() { Close(); }

int File::Open(const std::string& path, Mode mode) {
  Close();
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::Read: flags |= O_RDONLY; break;
    case Mode::ReadWrite: flags |= O_RDWR; break;
    case Mode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
  }
  m_fd = ::open(path.c_str(), flags, 0666);
  if (m_fd < 0) {
    m_error = errno;
    return m_error;
  }
  struct stat st {};
  // Opening a folder for reading succeeds on POSIX systems, so folders are turned away here.
  if (::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    Close();
    // Set after Close, whose system call may change errno; m_error itself is not touched by Close.
    m_error = EISDIR;
    return m_error;
  }
  m_writable = mode != Mode::Read;
  m_error = 0;
  return 0;
}

void File::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_writable = false;
}

size_t File::ReadAt(uint64_t offset, void* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(m_fd, static_cast<char*>(data) + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The end of the file is a short read with error 0, which lets callers tell it from a
      // failure.
      m_error = n < 0 ? errno : 0;
      break;
    }
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t File::WriteAt(uint64_t offset, const void* data, size_t size) {
  size_t allowed = size;
  // The hook may allow fewer bytes than requested but cannot raise the amount above size.
  if (Fault()) allowed = std::min(size, Fault()(offset, size));
  size_t done = 0;
  while (done < allowed) {
    ssize_t n = ::pwrite(m_fd, static_cast<const char*>(data) + done, allowed - done,
                         static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that moves nothing sets no errno, so EIO stands in; going on could loop forever.
      m_error = n < 0 ? errno : EIO;
      return done;
    }
    done += static_cast<size_t>(n);
  }
  // Reached after the allowed bytes are written: with 100 requested and 40 allowed, the answer is
  // 40 and the error ENOSPC.
  if (allowed < size) m_error = ENOSPC;
  return done;
}

uint64_t File::Size() const {
  struct stat st {};
  if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

bool File::Flush() {
  if (m_fd < 0) return false;
  // EINVAL means that this kind of file does not support synchronising, which counts as flushed.
  if (::fdatasync(m_fd) != 0 && errno != EINVAL) {
    m_error = errno;
    return false;
  }
  return true;
}

bool File::LockShared() {
  while (::flock(m_fd, LOCK_SH) != 0)
    if (errno != EINTR) return false;
  return true;
}

bool File::LockExclusive() {
  while (::flock(m_fd, LOCK_EX) != 0)
    if (errno != EINTR) return false;
  return true;
}

void File::Unlock() {
  if (m_fd >= 0) ::flock(m_fd, LOCK_UN);
}

}  // namespace platform
