/*
 * Works out where temporary files and the user's data go, from environment variables with fixed or
 * account-based fallbacks, and shortens paths for display. The folder lookups only compute a path
 * and create nothing; MakeTempFile alone leaves something on disk.
 */
#include "platform/os/files/PathShell.h"

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::paths {

namespace {

bool IsFolder(const char* path) {
  struct stat st {};
  return path && *path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string TempFolder() {
  const char* env = std::getenv("TMPDIR");
  std::string folder = IsFolder(env) ? std::string(env) : std::string("/tmp");
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string MakeTempFile(const std::string& folder, const std::string& prefix) {
  // The prefix names no folder of its own.
  if (folder.empty() || prefix.find('/') != std::string::npos) return {};
  std::string pattern = folder;
  if (pattern.back() != '/') pattern += '/';
  // At most three characters of the prefix, cut at a character boundary of the UTF-8 text.
  size_t cut = 0;
  // Each round takes one whole character: a lead byte, then its continuation bytes (10xxxxxx).
  // "aébc" gives "aéb", 4 bytes.
  for (int chars = 0; cut < prefix.size() && chars < 3; ++chars) {
    ++cut;
    while (cut < prefix.size() && (static_cast<unsigned char>(prefix[cut]) & 0xC0) == 0x80) ++cut;
  }
  pattern += prefix.substr(0, cut);
  pattern += "XXXXXX.TMP";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // The 4 is the length of ".TMP", which mkstemps leaves alone while it replaces the six X before
  // it in the writable buffer.
  int fd = ::mkstemps(buffer.data(), 4);
  if (fd < 0) return {};
  ::close(fd);
  return std::string(buffer.data());
}

std::u16string CompactPath(std::u16string_view path, size_t maxChars) {
  static constexpr std::u16string_view kEllipsis = u"...";
  if (path.size() <= maxChars) return std::u16string(path);
  if (maxChars <= kEllipsis.size()) return std::u16string(kEllipsis.substr(0, maxChars));
  size_t sep = path.find_last_of(u"/\\");
  // Needs room for "..." and the last element with its separator. With maxChars 18,
  // "/data/sub/deep/file.smp" keeps 18 - 3 - 9 = 6 characters of the start, giving
  // "/data/.../file.smp".
  if (sep != std::u16string_view::npos && sep > 0 && path.size() - sep + kEllipsis.size() <= maxChars) {
    std::u16string_view last = path.substr(sep);
    std::u16string out(path.substr(0, maxChars - kEllipsis.size() - last.size()));
    out += kEllipsis;
    out += last;
    return out;
  }
  // Otherwise the last element stands alone: "file.smp" fits in 8 characters, while a limit of 6
  // gives "fil...".
  std::u16string_view last = sep == std::u16string_view::npos ? path : path.substr(sep + 1);
  if (last.size() <= maxChars) return std::u16string(last);
  std::u16string out(last.substr(0, maxChars - kEllipsis.size()));
  out += kEllipsis;
  return out;
}

std::string UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/aldrane";
  const char* home = std::getenv("HOME");
  std::string base = home && *home == '/' ? std::string(home) : std::string();
  if (base.empty()) {
    // The account entry is asked only when HOME is unset or not absolute.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir && *pw->pw_dir == '/') base = pw->pw_dir;
  }
  if (base.empty()) return {};
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return (base == "/" ? std::string() : base) + "/.local/share/aldrane";
}

}  // namespace platform::paths
