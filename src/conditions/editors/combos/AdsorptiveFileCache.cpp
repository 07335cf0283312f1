/*
 * Resolves the folders that hold "*.ADP" files, compares three time stamps of each folder with the
 * ones kept from an earlier request, and rebuilds one flat entry list when a stamp differs. A
 * request runs through folder lookup, stamp check and, only if needed, the listing, which also
 * reads a short name for each file. The stamps and the list live in one function-local instance,
 * and access to them is not locked.
 */
#include "conditions/editors/combos/AdsorptiveFileCache.h"

#include <filesystem>
#include <system_error>

#include "persistence/files/AttrCacheDb.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/LibraryFile.h"
#include "ui/lists/FileSelectComboField.h"

namespace {

constexpr uint16_t kShortNameAttribute = 6;
constexpr char16_t kFilter[] = u"*.ADP";

CStr ShortNameOf(const CFileSpec& file) {
  if (CFileManager* manager = CFileManager::GetFileManager())
    return manager->GetAttributeText(file, kShortNameAttribute);
  CFAttrGroup group;
  return ReadFileAttributeGroup(file, group) ? group.GetText(kShortNameAttribute) : CStr();
}

int64_t FineFolderTime(const CStr& folder) {
  // The error_code overload keeps a folder that cannot be read from throwing; its stamp is then 0.
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(std::filesystem::path(folder.ToUtf8()), ec);
  return ec ? 0 : static_cast<int64_t>(time.time_since_epoch().count());
}

}  // namespace

CAdsorptiveFileCache& CAdsorptiveFileCache::Get() {
  static CAdsorptiveFileCache cache;
  return cache;
}

std::vector<CFileSpec> CAdsorptiveFileCache::Folders() {
  const CFileSpec location = GetKindFolder(FindFileKindByText(CStr(kFilter)).kind);
  std::vector<CFileSpec> folders;
  if (IsLibraryFileSpec(location))
    CollectLibraryFolders(location, folders);
  else if (!location.GetFolder().IsEmpty())
    folders.push_back(location);
  return folders;
}

const std::vector<SAdsorptiveFileEntry>& CAdsorptiveFileCache::GetEntries() {
  const std::vector<CFileSpec> folders = Folders();
  bool stale = !m_used;
  // The loop does not stop at the first stale folder. Every changed stamp is stored before the
  // single listing, so a second changed folder does not cause another listing on the next call.
  for (const CFileSpec& folder : folders) {
    CFileSpec spec;
    spec.SetFolder(folder.GetFolder());
    const SStamps stamps{spec.GetLastWriteTime(), spec.GetNewestWriteTime(), FineFolderTime(folder.GetFolder())};
    auto [it, added] = m_stamps.try_emplace(folder.GetFolder().Text(), stamps);
    if (added || !(it->second == stamps)) {
      it->second = stamps;
      stale = true;
    }
  }
  if (stale) List(folders);
  // The reference stays the same, but a later call may rebuild the vector, so callers must not
  // keep pointers to its entries across calls.
  return m_entries;
}

void CAdsorptiveFileCache::List(const std::vector<CFileSpec>& folders) {
  // Recorded even when there are no folders, where no stamp could show that the listing was done.
  m_used = true;
  ++m_listings;
  m_entries.clear();
  const CFileSpec adp{CStr(kFilter)};
  for (const CFileSpec& folder : folders) {
    std::vector<SFileListEntry> rows;
    ListFolderRows(folder, rows, {}, {});
    for (const SFileListEntry& row : rows) {
      CFileSpec file(row.folder + row.fileName);
      if (!file.IsSameExtension(adp)) continue;
      CStr shortName = ShortNameOf(file);
      m_entries.push_back({std::move(file), row.description, std::move(shortName)});
    }
  }
}

void CAdsorptiveFileCache::Forget() {
  m_stamps.clear();
  m_entries.clear();
  m_used = false;
  m_listings = 0;
}
