/*
 * Finds the source folder from the environment or from the build's CMake cache, and can make it
 * the working folder.
 */
#include "common/SourceFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace testsupport {

namespace {

constexpr char kHomeEntry[] = "CMAKE_HOME_DIRECTORY:INTERNAL=";

}  // namespace

std::string SourceFolder() {
  // A variable that is set but empty counts as not set.
  if (const char* root = std::getenv("ALDRANE_SOURCE_ROOT"); root != nullptr && root[0] != '\0') return root;
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  // For /a/build/tests/prog this looks in /a/build/tests, then /a/build, then /a; the root itself
  // is not searched. The first cache found decides, even when it lacks the entry.
  for (; !ec && !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
    std::ifstream cache(folder / "CMakeCache.txt");
    if (!cache) continue;
    for (std::string line; std::getline(cache, line);)
      if (line.starts_with(kHomeEntry)) return line.substr(sizeof kHomeEntry - 1);
    return {};
  }
  return {};
}

bool EnterSourceFolder() {
  const std::string folder = SourceFolder();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::current_path(folder, ec);
  return !folder.empty() && !ec;
}

}  // namespace testsupport
