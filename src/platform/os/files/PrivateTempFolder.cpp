/*
 * Makes a uniquely named private folder through mkdtemp, which writes the chosen name into a local
 * buffer, and removes such a folder once it has been emptied.
 */
#include "platform/os/files/PrivateTempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <unistd.h>

#include "platform/os/files/PathShell.h"

namespace platform::paths {

std::string MakePrivateTempFolder(const std::string& prefix) {
  if (prefix.find('/') != std::string::npos) return {};
  const std::string pattern = TempFolder() + prefix + "XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) return {};
  return std::string(buffer.data());
}

bool RemoveEmptyFolder(const std::string& path) {
  if (path.empty()) return false;
  // A folder already gone counts as removed; one that still has entries stays and gives false.
  return ::rmdir(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace platform::paths
