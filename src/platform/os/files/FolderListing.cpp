/*
 * Reads one folder level through a shared loop that hands each entry to a callback, which collects
 * bare names or regular files with their times. Both public calls empty the output first and again
 * on an error, so a caller gets no partial list.
 */
#include "platform/os/files/FolderListing.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/os/files/FileSystemFault.h"

namespace platform {

namespace {

// Calls visit(folder's descriptor, entry) for each entry but "." and ".."; answers 0 or the errno value.
template <typename Visit>
int ForEachEntry(const std::string& folder, Visit visit) {
  if (int fault = fsfault::Take(fsfault::Operation::List, folder)) return fault;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return errno;
  int error = 0;
  for (;;) {
    // readdir answers null both at the end and on a failure; only an errno cleared beforehand
    // tells them apart.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      error = errno;
      break;
    }
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    visit(::dirfd(dir), *entry);
  }
  ::closedir(dir);
  return error;
}

}  // namespace

int ListFolder(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  const int error = ForEachEntry(folder, [&](int, const dirent& entry) { names.emplace_back(entry.d_name); });
  if (error != 0) names.clear();
  return error;
}

int ListFolderFiles(const std::string& folder, std::vector<FolderFile>& files) {
  files.clear();
  const int error = ForEachEntry(folder, [&](int fd, const dirent& entry) {
    if (entry.d_type == DT_DIR) return;
    struct stat st {};
    // Flag 0 follows links, so a link to a file counts; an entry that is gone or dangling is
    // skipped without failing the listing.
    if (::fstatat(fd, entry.d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) return;
    files.push_back(FolderFile{entry.d_name, static_cast<int64_t>(st.st_mtime)});
  });
  if (error != 0) files.clear();
  return error;
}

}  // namespace platform
