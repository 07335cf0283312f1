/*
 * Reads the process environment and resolves helper names against a folder list kept in one
 * mutex-guarded static. SystemProgram copies that list under the lock and probes the disk after
 * releasing it, so a slow lookup does not hold up SetSystemFolders. The caller's PATH plays no
 * part in the lookup, and HelperEntries replaces it.
 */
#include "platform/os/process/Environment.h"

#include <cstdlib>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace platform::environment {

namespace {

struct SFolders {
  std::mutex mutex;
  std::vector<std::string> folders;
};

SFolders& Folders() {
  static SFolders folders;
  return folders;
}

// Empty parts are kept: "a::b" gives "a", "" and "b", and an empty string gives one empty part.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t colon = path.find(':');; colon = path.find(':', start)) {
    parts.push_back(path.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return parts;
}

}  // namespace

std::string Get(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? std::string(value) : std::string();
}

std::vector<std::string> Entries() {
  std::vector<std::string> entries;
  for (char** entry = ::environ; entry != nullptr && *entry != nullptr; ++entry) entries.emplace_back(*entry);
  return entries;
}

std::string SystemProgram(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return name;
  std::vector<std::string> folders;
  {
    SFolders& f = Folders();
    std::lock_guard<std::mutex> lock(f.mutex);
    folders = f.folders.empty() ? SplitPath(kSystemPath) : f.folders;
  }
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + name;
    struct stat st {};
    // stat follows symbolic links, so a link to an executable file counts; a folder can pass the
    // access check but not S_ISREG.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

void SetSystemFolders(std::vector<std::string> folders) {
  SFolders& f = Folders();
  std::lock_guard<std::mutex> lock(f.mutex);
  f.folders = std::move(folders);
}

std::vector<std::string> HelperEntries() {
  std::vector<std::string> entries;
  for (std::string& entry : Entries())
    if (!entry.starts_with("PATH=")) entries.push_back(std::move(entry));
  // Appended after the loop has dropped the inherited PATH, so the helper sees one value only.
  entries.push_back(std::string("PATH=") + kSystemPath);
  return entries;
}

}  // namespace platform::environment
