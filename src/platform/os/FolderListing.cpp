/*
 * Lists the direct entries of a folder, either as names or as regular files with their
 * modification times. Both functions ask the fault hook first, then read to the end of the folder.
 * A read error discards the partial list, so callers get a complete pass or an error number.
 */
#include "platform/os/FolderListing.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/os/FileSystemFault.h"

namespace platform {

int ListFolder(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  if (int fault = fsfault::Take(fsfault::Operation::List, folder)) return fault;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return errno;
  int error = 0;
  for (;;) {
    // readdir answers null both at the end and on failure; errno tells them apart if it was
    // cleared before.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      error = errno;
      break;
    }
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  if (error != 0) names.clear();
  return error;
}

int ListFolderFiles(const std::string& folder, std::vector<FolderFile>& files) {
  files.clear();
  if (int fault = fsfault::Take(fsfault::Operation::List, folder)) return fault;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return errno;
  const int fd = ::dirfd(dir);
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      error = errno;
      break;
    }
    // Saves a stat call where the file system reports the type; other types are settled below.
    if (entry->d_type == DT_DIR) continue;
    struct stat st {};
    // Flag 0 follows symbolic links, so a link to a regular file is listed with the target's time.
    // Entries that cannot be examined are skipped without failing the listing.
    if (::fstatat(fd, entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    files.push_back(FolderFile{entry->d_name, static_cast<int64_t>(st.st_mtime)});
  }
  ::closedir(dir);
  if (error != 0) files.clear();
  return error;
}

}  // namespace platform
