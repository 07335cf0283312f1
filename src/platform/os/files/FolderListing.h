// The entries listed directly in a folder (sub-folders are not entered).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The names of the folder's entries, without "." and "..", in the order the file system gives them.
// Answers 0, or the errno value of the failure (names is then empty).
int ListFolder(const std::string& folder, std::vector<std::string>& names);

// A regular file of a folder (a symbolic link to one counts) and its last-write time in whole seconds.
struct FolderFile {
  std::string name;
  int64_t lastWriteTime = 0;
};
// The regular files of the folder with one status query each; answers 0 or the errno value of the listing.
int ListFolderFiles(const std::string& folder, std::vector<FolderFile>& files);

}  // namespace platform
