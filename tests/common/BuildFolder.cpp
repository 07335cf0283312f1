/*
 * Finds the build folder from the environment or by climbing from the running program, and makes
 * it the working folder.
 */
#include "common/BuildFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace testsupport {

std::string BuildFolder() {
  if (const char* root = std::getenv("ALDRANE_BUILD_ROOT"); root != nullptr && root[0] != '\0') return root;
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  // An unreadable link or a failed lookup sets ec, which ends the climb with an empty result.
  for (; !ec && !folder.empty() && folder != folder.root_path(); folder = folder.parent_path())
    if (std::filesystem::exists(folder / "CMakeCache.txt", ec)) return folder.string();
  return {};
}

bool EnterBuildFolder() {
  const std::string folder = BuildFolder();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::current_path(folder, ec);
  return !folder.empty() && !ec;
}

}  // namespace testsupport
