/*
 * Hands out shared, use-counted CSubsetFile objects, answers attribute and folder requests from
 * per-folder caches, and serves subsets from application files as a fallback. OpenFile joins the
 * holder to the hub, checks the folder's cache when asked, then opens or reuses the file;
 * CloseFile undoes the join and the use through ReleaseEntry. Attribute requests go through
 * FindCache, which makes caches on demand. Control also comes back in: subset files call the
 * functions installed by the constructor, and cache scans use ReadAttributesForCache, which ends
 * in OpenFile again. OpenFile resets m_lastError, so it must be read before the next open.
 */
#include "persistence/files/FileManager.h"

#include <algorithm>

#include "persistence/files/AttrCacheDb.h"
#include "persistence/files/FileHVI.h"
#include "persistence/subsetfile/SubsetFile.h"

namespace {

// Set by the constructor rather than by CreateFileManager, so a manager built directly becomes the
// current one too.
CFileManager* g_manager = nullptr;

constexpr int kHubModeAttributesOnly = kHVIAttributesOnly;

// Names are compared whole and with case, so "Quintara Hg" or "quintara" is not a member.
const char16_t* const kQuintaraFamily[] = {
    u"Quintara", u"Quintara Chemi", u"Quintara Dynamic Chemi", u"Quintara Hg Porosimetry", u"Quintara Pycnometry",
    u"Tessane",
};

// A function-local static exists from its first use, so the source can be installed before any
// manager is made and survives the manager's replacement.
CFileManager::LibraryFolders& LibrarySource() {
  static CFileManager::LibraryFolders source;
  return source;
}

bool IsLibraryPath(const CFileSpec& path) { return path.GetExtension().CompareNoCaseText(u".library-ms") == 0; }

}  // namespace

// ---- the process-wide manager ----

CFileManager::CFileManager(const CStr& productName) {
  g_manager = this;
  m_productNames[0].push_back(productName);
  m_acceptedNames.insert(productName.Text());
  // The callbacks below look the manager up at each call instead of capturing this, so they follow
  // g_manager and do nothing once it is null.
  CSubsetFile::SetFallbackReader([](CSubsetFile&, CFileHVI& subset) {
    CFileManager* manager = GetFileManager();
    return manager && manager->ReadFromApplicationFile(subset, subset.GetSubsetType());
  });
  CSubsetFile::SetAttributeStore([](const CFileSpec& file, const CFAttrGroup& group, int64_t time) {
    if (CFileManager* manager = GetFileManager())
      if (CAttrCacheDb* cache = manager->FindCache(file)) cache->StoreFileGroup(file, group, time);
  });
  // False leaves the caller's group untouched: there is no current application file, or it has no
  // attribute subset.
  CSubsetFile::SetApplicationAttributes([](CFAttrGroup& out) {
    CFileManager* manager = GetFileManager();
    if (!manager) return false;
    const std::shared_ptr<CSubsetFile>& app = manager->GetCurrentApplicationFile();
    if (!app || !app->HasSubset(NSubsetFile::kTypeAttributes)) return false;
    out = app->GetAttributeGroup();
    return true;
  });
}

// Files go before the caches and g_manager is cleared last, so an attribute store call made while
// a file closes can still reach a living cache. The callbacks are removed only when this manager
// is still the current one; otherwise they serve its successor.
CFileManager::~CFileManager() {
  m_currentApplicationFile.reset();
  for (auto& [type, file] : m_applicationFiles)
    if (file) CloseFile(nullptr, file);
  m_applicationFiles.clear();
  m_openFiles.clear();
  m_lastCache = nullptr;
  m_caches.clear();
  if (g_manager == this) {
    g_manager = nullptr;
    CSubsetFile::SetFallbackReader({});
    CSubsetFile::SetAttributeStore({});
    CSubsetFile::SetApplicationAttributes({});
  }
}

CFileManager* CFileManager::CreateFileManager(const CStr& productName) {
  DestroyFileManager();
  return new CFileManager(productName);
}

// Deleting null is harmless, and the destructor resets g_manager, so a repeated call does nothing.
void CFileManager::DestroyFileManager() { delete g_manager; }

CFileManager* CFileManager::GetFileManager() { return g_manager; }

// ---- open files ----

CFileManager::SOpenFile* CFileManager::FindOpen(const CFileSpec& path) {
  for (auto& e : m_openFiles)
    if (e.path.IsSamePath(path)) return &e;
  return nullptr;
}

CFileManager::SOpenFile* CFileManager::FindOpen(const CSubsetFile* file) {
  for (auto& e : m_openFiles)
    if (e.file.get() == file) return &e;
  return nullptr;
}

std::shared_ptr<CSubsetFile> CFileManager::OpenForSubset(CBaseHVI* subset, const CFileSpec& path, int hubMode,
                                                         bool flag) {
  return OpenFile(subset, path, hubMode, flag, CSubsetFile::kModeCreate);
}

// A holder counts as one user of a file however often it opens it, while every open with a null
// holder adds a use. Two application types naming the same path therefore raise the count to 2,
// and two closes are needed. Each failure after the join must undo it: through ReleaseEntry when
// the holder already had the file, otherwise through Leave alone, because no use was added yet.
std::shared_ptr<CSubsetFile> CFileManager::OpenFile(CBaseHVI* holder, const CFileSpec& path, int hubMode, bool flag,
                                                    int fileMode) {
  SOpenFile* open = FindOpen(path);
  m_lastError = 0;
  const bool writable = path.CanWrite(false);
  // Tested before the join, so nothing has to be undone here. Only kModeReadShared gets past a
  // path that cannot be written.
  if (fileMode != CSubsetFile::kModeReadShared && !writable) {
    m_lastError = kErrReadOnly;
    return nullptr;
  }

  const SHVIIdentity identity{0, path};
  bool wasJoined = false;
  SHVIIdentity joined;
  if (holder) {
    // Must be asked before JoinSubset, after which a new holder could not be told from an old one.
    wasJoined = open && IsJoined(holder, open->identity);
    joined = JoinSubset(holder, 0, path, hubMode);
    if (joined.IsEmpty()) {
      m_lastError = kErrHubRefused;
      if (wasJoined) ReleaseEntry(holder, *open);
      return nullptr;
    }
  }
  // An attributes-only open skips this test, so a cache scan does not ask for a cache while it is
  // filling one. This refusal sets no error number of its own.
  if (hubMode != kHubModeAttributesOnly && flag && !FindCache(path)) {
    // A holder that already held the file gives up its use of it too, so that the count stays right.
    if (wasJoined)
      ReleaseEntry(holder, *open);
    else if (holder)
      Leave(holder, identity);
    return nullptr;
  }

  if (!open) {
    int mode = (hubMode == kHubModeAttributesOnly || !writable) ? int(CSubsetFile::kModeReadShared) : fileMode;
    auto file = std::make_shared<CSubsetFile>(path, holder ? joined : SHVIIdentity(), mode);
    if (!file->IsOpened()) {
      m_lastError = file->GetLastError();
      if (holder) Leave(holder, identity);
      return nullptr;
    }
    file->AddUser();
    m_openFiles.push_back(SOpenFile{path, file, identity});
    return file;
  }

  std::shared_ptr<CSubsetFile> file = open->file;
  // An open file is not reopened in another mode. When the shared object is read-only, a hub mode
  // outside these three fails with 13 rather than receiving an object it cannot write to.
  if (file->IsReadOnly() && hubMode != kHVISharingReadOnly && hubMode != kHVISharingEditing &&
      hubMode != kHubModeAttributesOnly) {
    m_lastError = kErrReadOnly;
    if (wasJoined)
      ReleaseEntry(holder, *open);
    else if (holder)
      Leave(holder, identity);
    return nullptr;
  }
  if (!wasJoined) file->AddUser();
  return file;
}

// The local pointer keeps the file alive and comparable while its entry is erased. After the last
// use is gone, entry and other pointers into m_openFiles are no longer valid.
void CFileManager::ReleaseEntry(CBaseHVI* holder, SOpenFile& entry) {
  if (holder) Leave(holder, entry.identity);
  std::shared_ptr<CSubsetFile> file = entry.file;
  if (file->Release() == 0) std::erase_if(m_openFiles, [&](const SOpenFile& e) { return e.file == file; });
}

void CFileManager::CloseFile(CBaseHVI* holder, const std::shared_ptr<CSubsetFile>& file) {
  SOpenFile* entry = file ? FindOpen(file.get()) : nullptr;
  if (!entry) return;
  // A holder that is not joined has no use to give back, so closing twice does not take away
  // another holder's use.
  if (holder && !IsJoined(holder, entry->identity)) return;
  ReleaseEntry(holder, *entry);
}

void CFileManager::CloseSubsetFiles(CBaseHVI* subset) {
  // The open files are joined under type 0: only those identities can name one.
  std::vector<SHVIIdentity> ids;
  // Collected up front because each close changes the holder's joins.
  CollectIdentities(subset, 0, ids);
  for (const SHVIIdentity& id : ids) {
    for (auto& e : m_openFiles) {
      if (e.identity.Matches(id)) {
        // The copy outlives the entry, which CloseFile may erase; the break is needed because that
        // erase invalidates the loop's iterators.
        std::shared_ptr<CSubsetFile> file = e.file;
        CloseFile(subset, file);
        break;
      }
    }
  }
}

// ---- family names ----

CStr CFileManager::GetFamilyName(uint16_t type) const {
  auto it = m_productNames.find(type);
  if (it != m_productNames.end() && !it->second.empty()) return it->second.front();
  it = m_productNames.find(0);
  if (it != m_productNames.end() && !it->second.empty()) return it->second.front();
  return CStr();
}

void CFileManager::AddFamilyName(uint16_t type, const CStr& name) {
  std::vector<CStr>& names = m_productNames[type];
  bool present = std::any_of(names.begin(), names.end(), [&](const CStr& n) { return n.Text() == name.Text(); });
  if (!present) {
    // The program's own product goes to the front, where GetFamilyName looks. If type 5 holds
    // "Quintara" and the product is "Tessane", adding "Tessane" to type 5 makes it the answer for
    // that type.
    const std::vector<CStr>& own = m_productNames[0];
    if (!own.empty() && own.front().Text() == name.Text())
      names.insert(names.begin(), name);
    else
      names.push_back(name);
  }
  m_acceptedNames.insert(name.Text());
}

bool CFileManager::IsQuintaraFamilyName(const CStr& name) {
  return std::any_of(std::begin(kQuintaraFamily), std::end(kQuintaraFamily),
                     [&](const char16_t* n) { return name.Text() == n; });
}

bool CFileManager::IsQuintaraFamily(uint16_t type) const { return IsQuintaraFamilyName(GetFamilyName(type)); }

bool CFileManager::IsKnownFamilyName(const CStr& name) const {
  // When the program's own product belongs to the family, every name is known, whatever the sets
  // hold.
  return IsQuintaraFamily(0) || m_acceptedNames.count(name.Text()) > 0;
}

bool CFileManager::IsAcceptedFamilyName(const CStr& name) const {
  return IsKnownFamilyName(name) || m_otherAcceptedNames.count(name.Text()) > 0;
}

void CFileManager::AddAcceptedName(const CStr& name) { m_otherAcceptedNames.insert(name.Text()); }

void CFileManager::SetListingFilter(const std::vector<SFAttrEntry>& list) {
  // Caches copy the filter when built, so they are dropped and FindCache makes new ones. Pointers
  // obtained from FindCache earlier are invalid afterwards.
  m_lastCache = nullptr;
  m_caches.clear();
  m_listingFilter = list;
}

// ---- application files ----

void CFileManager::RememberApplicationFile(const CFileSpec& path, uint16_t type) {
  m_rememberedPaths[type] = path;
  ReopenApplicationFile(type);
}

// Closes the type's present file, then opens its remembered path, if there is one. A failed open
// is stored as null, which is why users of the map test the pointer.
void CFileManager::ReopenApplicationFile(uint16_t type) {
  auto it = m_applicationFiles.find(type);
  if (it != m_applicationFiles.end()) {
    std::shared_ptr<CSubsetFile> old = it->second;
    m_applicationFiles.erase(it);
    if (old) {
      if (m_currentApplicationFile == old) m_currentApplicationFile.reset();
      CloseFile(nullptr, old);
    }
  }
  auto remembered = m_rememberedPaths.find(type);
  if (remembered == m_rememberedPaths.end()) return;
  std::shared_ptr<CSubsetFile> file = OpenFile(nullptr, remembered->second, kHVIReading, true, CSubsetFile::kModeRead);
  m_applicationFiles[type] = file;
  // One current file serves all types, and the latest open replaces it. A read-only refusal leaves
  // it alone.
  if (m_lastError != kErrReadOnly) m_currentApplicationFile = file;
}

bool CFileManager::IsApplicationFile(const CFileSpec& path) const {
  return std::any_of(m_applicationFiles.begin(), m_applicationFiles.end(),
                     [&](const auto& e) { return e.second && e.second->GetFileSpec().IsSamePath(path); });
}

bool CFileManager::ReadFromApplicationFile(CFileHVI& subset, uint16_t type) {
  // Reading a subset can call the fallback reader, which leads back here; the flag ends that
  // recursion.
  if (m_readingApplicationFile || !m_currentApplicationFile || !m_currentApplicationFile->HasSubset(type)) return false;
  m_readingApplicationFile = true;
  // Holds the file through the read even if the current application file is replaced meanwhile.
  std::shared_ptr<CSubsetFile> file = m_currentApplicationFile;
  bool read = file->ReadSubset(subset, true);
  m_readingApplicationFile = false;
  return read;
}

// ---- folders and cached attributes ----

void CFileManager::SetLibraryFolders(LibraryFolders source) { LibrarySource() = std::move(source); }

CAttrCacheDb* CFileManager::FindCache(const CFileSpec& path) {
  if (m_lastCache && m_lastCache->IsForFolder(path)) return m_lastCache;
  for (auto& cache : m_caches) {
    if (cache->IsForFolder(path)) {
      m_lastCache = cache.get();
      return m_lastCache;
    }
  }
  auto cache = std::make_unique<CAttrCacheDb>(path, m_listingFilter);
  // An unusable cache is not kept, so the next request for the folder tries again. Kept ones are
  // held by unique_ptr, so m_lastCache stays valid when the vector grows.
  if (!cache->IsUsable()) return nullptr;
  m_caches.push_back(std::move(cache));
  m_lastCache = m_caches.back().get();
  return m_lastCache;
}

int CFileManager::ListOneFolder(const CFileSpec& folder, std::vector<SFileListEntry>& out,
                                const std::vector<SFAttrEntry>& include, const std::vector<SFAttrEntry>& exclusion) {
  CAttrCacheDb* cache = FindCache(folder);
  if (!cache) return kListNoCache;
  std::vector<SFileListEntry> listed;
  int result = cache->ListFolder(listed, include, exclusion);
  for (SFileListEntry& e : listed) {
    e.folder = folder.GetFolder();
    out.push_back(std::move(e));
  }
  return result;
}

int CFileManager::ListFolder(const CFileSpec& path, std::vector<SFileListEntry>& out,
                             const std::vector<SFAttrEntry>& include, const std::vector<SFAttrEntry>& exclusion) {
  // Cleared once here because ListOneFolder appends, which lets a library's folders add up in one
  // list.
  out.clear();
  if (!IsLibraryPath(path)) return ListOneFolder(path, out, include, exclusion);
  std::vector<CFileSpec> folders;
  if (LibrarySource()) folders = LibrarySource()(path);
  if (folders.empty()) return kListNoCache;
  int result = 0;
  for (const CFileSpec& folder : folders) result = ListOneFolder(folder, out, include, exclusion);
  return result;
}

void CFileManager::GetAttributeGroup(const CFileSpec& path, std::vector<SFAttrEntry>& out) {
  if (CAttrCacheDb* cache = FindCache(path)) cache->GetAttributeGroup(path, out);
}

CStr CFileManager::GetAttributeText(const CFileSpec& path, uint16_t id) {
  CAttrCacheDb* cache = FindCache(path);
  return cache ? cache->GetAttributeText(path, id) : CStr();
}

// The reference must not be kept across SetListingFilter, which destroys the caches.
const CFAttrGroup& CFileManager::FindFileAttributes(const CFileSpec& path) {
  static const CFAttrGroup empty;
  CAttrCacheDb* cache = FindCache(path);
  return cache ? cache->FindFileAttributes(path) : empty;
}

bool CFileManager::SetFileAttribute(const CFileSpec& path, uint16_t id, const CStr& text) {
  CAttrCacheDb* cache = FindCache(path);
  return cache && cache->SetFileAttribute(path, SFAttrEntry{id, text, 0});
}

bool CFileManager::ReadAttributesForCache(const CFileSpec& file, CFAttrGroup& group) {
  // Names the cache does not take as documents (no extension, wildcard characters) are not opened.
  if (!file.HasEveryComponent() || !file.FileExists()) return false;
  // With a null holder the hub is not involved. A file already in use is shared: its count goes
  // from 1 to 2 and back to 1, and it stays open.
  std::shared_ptr<CSubsetFile> open = OpenFile(nullptr, file, kHubModeAttributesOnly, false, CSubsetFile::kModeRead);
  if (!open) return false;
  bool readOnly = m_lastError == kErrReadOnly;
  if (!readOnly) group = open->GetAttributeGroup();
  CloseFile(nullptr, open);
  return !readOnly;
}
