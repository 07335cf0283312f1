#include "platform/os/files/ReplaceFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

#include "platform/os/files/File.h"
#include "platform/os/files/FileSystemFault.h"

namespace platform {

namespace {

// Past a file-size limit a write fails with EFBIG rather than ending the process.
void IgnoreFileSizeSignal() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction current = {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) ::signal(SIGXFSZ, SIG_IGN);
  });
}

// A new, empty file ".<name>.<pid>-<n>" in the target's folder (created with the usual permissions less the
// umask), the name cut short where the whole would be longer than a file name may be; answers 0 or the errno.
int CreateTemporary(const std::string& path, std::string& temp) {
  static std::atomic<unsigned> counter{0};
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string suffix = "." + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    size_t keep = name.size();
    if (1 + keep + suffix.size() > NAME_MAX) {
      keep = NAME_MAX - 1 - suffix.size();
      while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;  // whole characters
    }
    temp = folder + "." + name.substr(0, keep) + suffix;
    if (int fault = fsfault::Take(fsfault::Operation::Open, temp)) return fault;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

}  // namespace

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Discard() {
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

int ReplacingFile::Begin(const std::string& path) {
  Discard();
  if (path.empty() || path.back() == '/') return EISDIR;
  IgnoreFileSizeSignal();
  path_ = path;
  std::string temp;
  if (int error = CreateTemporary(path, temp)) return error;
  temp_ = temp;
  return 0;
}

int ReplacingFile::Commit(std::string_view bytes) {
  if (temp_.empty()) return EBADF;
  int error = 0;
  {
    File file;
    error = file.Open(temp_, File::Mode::ReadWrite);
    if (error == 0 && (file.WriteAt(0, bytes.data(), bytes.size()) != bytes.size() || !file.Flush()))
      error = file.LastError() ? file.LastError() : EIO;
  }
  if (error == 0 && ::rename(temp_.c_str(), path_.c_str()) != 0) error = errno;
  if (error == 0)
    temp_.clear();
  else
    Discard();
  return error;
}

int WriteFileReplacing(const std::string& path, std::string_view bytes) {
  ReplacingFile file;
  if (int error = file.Begin(path)) return error;
  return file.Commit(bytes);
}

}  // namespace platform
