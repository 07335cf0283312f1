// The entries listed directly in a folder (sub-folders are not entered).
#pragma once

#include <string>
#include <vector>

namespace platform {

// The names of the folder's entries, without "." and "..", in the order the file system gives them.
// Answers 0, or the errno value of the failure (names is then empty).
int ListFolder(const std::string& folder, std::vector<std::string>& names);

}  // namespace platform
