/*
 * Makes folders and files with narrow permissions and reads small files back under a size limit.
 * The writers take two ways: WriteReplacing fills a temporary file and renames it over the target,
 * while AppendCapped adds to the file in place. They and RestrictFile answer 0 or an errno value,
 * copied before the closing calls can change errno.
 */
#include "platform/os/files/PrivateFile.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/files/File.h"

namespace platform::privatefile {

namespace {

bool MakeFolder(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  // EEXIST counts as success because another process may make the folder between the stat and the
  // mkdir.
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// $HOME when it is absolute, else the home folder of the user's account entry.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  struct passwd pw;
  struct passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

int WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(wrote);
  }
  return 0;
}

}  // namespace

bool MakeFolders(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  // Parents come first, as mkdir makes one level: "/a/b/c" makes "/a", "/a/b", then the whole
  // path. The search starts at 1 to pass over the root.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    if (!MakeFolder(path.substr(0, slash))) return false;
  return MakeFolder(path);
}

std::string StateFolder(const std::string& programName) {
  // The name must be a single path element, or the folder could land outside the base.
  if (programName.empty() || programName.find('/') != std::string::npos || programName == "." || programName == "..")
    return {};
  std::string base;
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') {
    base = state;
  } else {
    std::string home = HomeFolder();
    if (home.empty()) return {};
    base = home + "/.local/state";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string folder = base + "/" + programName;
  for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
    if (!MakeFolder(folder.substr(0, slash))) return {};
  if (!MakeFolder(folder)) return {};
  struct stat st;
  // Unlike the stat in MakeFolder, lstat does not follow a link, so a link in the last place is
  // refused; parents may be links.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return {};
  return folder;
}

int RestrictFile(const std::string& path, const std::string& group) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int error = 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    error = EPERM;
  } else {
    mode_t mode = 0600;
    if (!group.empty()) {
      std::vector<char> buffer(65536);
      ::group entry{};
      ::group* found = nullptr;
      // The group changes before the mode widens, so 0640 is not given to the former group. An
      // unknown group or a refused fchown leaves 0600 and is no error; the uid -1 keeps the owner.
      if (::getgrnam_r(group.c_str(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
          ::fchown(fd, static_cast<uid_t>(-1), found->gr_gid) == 0)
        mode = 0640;
    }
    if (::fchmod(fd, mode) != 0) error = errno;
  }
  ::close(fd);
  return error;
}

int WriteReplacing(const std::string& path, std::string_view bytes) {
  std::string temp;
  File file;
  if (int error = file.CreateBeside(path, temp)) return error;
  int error = ::chmod(temp.c_str(), 0600) == 0 ? 0 : errno;
  // Flushed before the rename, so that the target's name does not come to stand for unwritten
  // data. EIO stands in when a short write left no error code.
  if (error == 0 && (file.WriteAt(0, bytes.data(), bytes.size()) != bytes.size() || !file.Flush()))
    error = file.LastError() != 0 ? file.LastError() : EIO;
  file.Unlock();
  file.Close();
  if (error == 0) error = File::Rename(temp, path);
  if (error != 0) ::unlink(temp.c_str());
  return error;
}

int AppendCapped(const std::string& path, std::string_view bytes, uint64_t maxSize) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  struct stat st;
  int error = ::fstat(fd, &st) == 0 ? 0 : errno;
  if (error == 0 && !S_ISREG(st.st_mode)) error = EINVAL;
  if (error == 0 && (st.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0) error = errno;
  // The size is checked before the append, so one write can pass the cap: with maxSize 100, a
  // 100-byte file takes 20 more, and the next call empties it. O_APPEND then writes from offset 0.
  if (error == 0 && static_cast<uint64_t>(st.st_size) > maxSize && ::ftruncate(fd, 0) != 0) error = errno;
  if (error == 0) error = WriteAll(fd, bytes);
  ::close(fd);
  return error;
}

bool ReadSmallFile(const std::string& path, uint64_t maxSize, std::string& out, bool ownerOnly) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (ownerOnly ? O_NOFOLLOW : 0));
  if (fd < 0) return false;
  struct stat st;
  bool allowed = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                 (!ownerOnly || (st.st_uid == ::geteuid() && (st.st_mode & 077) == 0));
  ::close(fd);
  if (!allowed) return false;
  File file;
  if (file.Open(path, File::Mode::Read) != 0) return false;
  uint64_t size = file.Size();
  if (size > maxSize) return false;
  out.resize(static_cast<size_t>(size));
  // A short read, as when the file shrinks meanwhile, gives no partial text.
  if (file.ReadAt(0, out.data(), out.size()) != out.size()) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace platform::privatefile
