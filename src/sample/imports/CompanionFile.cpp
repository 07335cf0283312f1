/*
 * Tries the exact path first and scans the folder for a name differing only in case when that
 * fails.
 */
#include "sample/imports/CompanionFile.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

CFileSpec FindFileIgnoringCase(const CFileSpec& file) {
  if (file.FileExists()) return file;
  namespace fs = std::filesystem;
  const fs::path path(file.GetFullPath().ToUtf8());
  std::error_code error;
  std::vector<std::string> matches;
  for (fs::directory_iterator it(path.parent_path(), error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (CStr::FromUtf8(name).CompareNoCase(file.GetFileName()) == 0) matches.push_back(it->path().string());
  }
  if (matches.empty()) return file;
  // Directory iteration has no defined order, so sorting keeps the choice repeatable when several
  // names match.
  std::sort(matches.begin(), matches.end());
  return CFileSpec(CStr::FromUtf8(matches.front()));
}
