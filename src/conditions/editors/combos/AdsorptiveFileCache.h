// The process-wide list of the adsorptive property files ("*.ADP") of the adsorptive folder (every folder
// of a library), each with its listed name and short name (file attribute 6). The folders are listed
// again only when one of their two stamps (the folder's last-write time, the newest last-write time of
// its files) changed; both are in seconds, so the folder's own time in the file system's resolution is
// compared too (a file added within the same second is listed). Used from the user-interface thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"

struct SAdsorptiveFileEntry {
  CFileSpec file;
  CStr listedName;
  CStr shortName;
};

class CAdsorptiveFileCache {
 public:
  static CAdsorptiveFileCache& Get();

  // The entries, after listing the folders again when a stamp changed (or on the first use).
  const std::vector<SAdsorptiveFileEntry>& GetEntries();
  // How many times the folders were listed since the cache was made or forgotten.
  int GetListingCount() const { return m_listings; }
  // Forgets the stamps and the entries: the next use lists again.
  void Forget();

 private:
  struct SStamps {
    int64_t lastWrite = 0;
    int64_t newest = 0;
    int64_t fine = 0;
    bool operator==(const SStamps&) const = default;
  };
  static std::vector<CFileSpec> Folders();
  void List(const std::vector<CFileSpec>& folders);

  std::map<std::u16string, SStamps> m_stamps;
  std::vector<SAdsorptiveFileEntry> m_entries;
  bool m_used = false;
  int m_listings = 0;
};
