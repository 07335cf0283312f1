#include "common/TempFolder.h"

#include <stdexcept>
#include <system_error>

#include <stdlib.h>

namespace testsupport {

TempFolder::TempFolder(const std::string& prefix, const std::filesystem::path& parent) {
  std::string pattern = (parent / (prefix + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
  m_path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // A test may have taken the owner's rights away to provoke failures.
  std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(m_path, ec);
}

}  // namespace testsupport
