/*
 * Replaces a file's contents by writing a temporary file in the same folder and renaming it over
 * the target. Staying in one folder normally keeps both names on one file system, which rename
 * requires.
 */
#include "platform/os/ReplaceFile.h"

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "platform/os/File.h"

namespace platform {

namespace {

// A new, empty file ".<name>.<pid>-<n>" in the target's folder (created with the usual permissions less the
// umask); answers 0 or the errno value.
int CreateTemporary(const std::string& path, std::string& temp) {
  static std::atomic<unsigned> counter{0};
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // In process 42, "/a/b.txt" first gives "/a/.b.txt.42-0"; the shared counter keeps threads
    // from choosing the same name.
    temp = folder + "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // O_EXCL fails on an existing name, so a leftover file is not reused; the loop tries the next
    // number.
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

int WriteFileReplacing(const std::string& path, std::string_view bytes) {
  if (path.empty() || path.back() == '/') return EISDIR;
  std::string temp;
  if (int error = CreateTemporary(path, temp)) return error;
  int error = 0;
  {
    // The inner scope closes the file before the rename.
    File file;
    error = file.Open(temp, File::Mode::ReadWrite);
    // A short write or failed flush may leave no error number, so EIO stands in.
    if (error == 0 && (file.WriteAt(0, bytes.data(), bytes.size()) != bytes.size() || !file.Flush()))
      error = file.LastError() ? file.LastError() : EIO;
  }
  if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temp.c_str());
  return error;
}

}  // namespace platform
