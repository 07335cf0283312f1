// The process-wide keeper of open subset files (one shared, use-counted CSubsetFile per path), of the
// product-family names per subset type, of the per-type application files and of the per-folder
// attribute caches through which folders are listed. It is also the interaction hub.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsetfile/FAttrTable.h"

class CAttrCacheDb;
class CFileHVI;
class CSubsetFile;
struct SFileListEntry;

class CFileManager : public CHVIHub {
 public:
  // Error numbers left in the last error besides those of the file itself.
  enum : int32_t { kErrReadOnly = 13, kErrHubRefused = 1001 };
  // Answers of ListFolder besides those of the cache.
  enum : int { kListNoCache = 1 };

  explicit CFileManager(const CStr& productName);
  ~CFileManager() override;

  static CFileManager* CreateFileManager(const CStr& productName);
  static void DestroyFileManager();
  static CFileManager* GetFileManager();

  // Open files. The holder (may be null) joins the hub under (type 0, path) with the hub mode; hub
  // mode 512 opens for reading attributes only. A set flag needs the attribute cache of the folder.
  std::shared_ptr<CSubsetFile> OpenFile(CBaseHVI* holder, const CFileSpec& path, int hubMode, bool flag, int fileMode);
  std::shared_ptr<CSubsetFile> OpenForSubset(CBaseHVI* subset, const CFileSpec& path, int hubMode, bool flag);
  void CloseFile(CBaseHVI* holder, const std::shared_ptr<CSubsetFile>& file);
  void CloseSubsetFiles(CBaseHVI* subset);
  int32_t GetLastError() const { return m_lastError; }
  size_t GetOpenFileCount() const { return m_openFiles.size(); }

  // Product-family names per subset type; type 0 holds the program's own product.
  CStr GetFamilyName(uint16_t type) const;
  void AddFamilyName(uint16_t type, const CStr& name);
  bool IsQuintaraFamily(uint16_t type) const;
  static bool IsQuintaraFamilyName(const CStr& name);
  bool IsKnownFamilyName(const CStr& name) const;
  // Also accepts the names of the second set.
  bool IsAcceptedFamilyName(const CStr& name) const;
  void AddAcceptedName(const CStr& name);

  // The attribute entries every new cache lists by; replacing them drops the caches.
  void SetListingFilter(const std::vector<SFAttrEntry>& list);
  const std::vector<SFAttrEntry>& GetListingFilter() const { return m_listingFilter; }

  // Application files: per type, a file that serves as the fallback source of its subsets.
  void RememberApplicationFile(const CFileSpec& path, uint16_t type);
  void ReopenApplicationFile(uint16_t type);
  bool IsApplicationFile(const CFileSpec& path) const;
  bool ReadFromApplicationFile(CFileHVI& subset, uint16_t type);
  const std::shared_ptr<CSubsetFile>& GetCurrentApplicationFile() const { return m_currentApplicationFile; }

  // Folders and cached attributes.
  int ListFolder(const CFileSpec& path, std::vector<SFileListEntry>& out, const std::vector<SFAttrEntry>& include,
                 const std::vector<SFAttrEntry>& exclusion);
  void GetAttributeGroup(const CFileSpec& path, std::vector<SFAttrEntry>& out);
  CStr GetAttributeText(const CFileSpec& path, uint16_t id);
  void GetAttributeText(CStr& out, const CFileSpec& path, uint16_t id) { out = GetAttributeText(path, id); }
  const CFAttrGroup& FindFileAttributes(const CFileSpec& path);
  bool SetFileAttribute(const CFileSpec& path, uint16_t id, const CStr& text);
  // The cache of the path's folder, made when needed; null when none is usable.
  CAttrCacheDb* FindCache(const CFileSpec& path);
  // The reader of the caches' scans: the file opened read-only for its attributes only.
  bool ReadAttributesForCache(const CFileSpec& file, CFAttrGroup& group);

  // Names other subsystems call these by.
  void ReadFileAttributes(const CFileSpec& file, std::vector<SFAttrEntry>& out) { GetAttributeGroup(file, out); }
  void RegisterDefaultFile(const CFileSpec& file, uint16_t type) { RememberApplicationFile(file, type); }
  void SetAcceptedModels(const std::vector<SFAttrEntry>& list) { SetListingFilter(list); }
  bool SetCachedAttribute(const CFileSpec& file, uint16_t id, const CStr& text) {
    return SetFileAttribute(file, id, text);
  }

  // The folders of a library file ("*.library-ms"), missing ones pruned; installed by the file selector.
  using LibraryFolders = std::function<std::vector<CFileSpec>(const CFileSpec& library)>;
  static void SetLibraryFolders(LibraryFolders source);

 private:
  struct SOpenFile {
    CFileSpec path;
    std::shared_ptr<CSubsetFile> file;
    SHVIIdentity identity;
  };

  SOpenFile* FindOpen(const CFileSpec& path);
  SOpenFile* FindOpen(const CSubsetFile* file);
  void ReleaseEntry(CBaseHVI* holder, SOpenFile& entry);
  int ListOneFolder(const CFileSpec& folder, std::vector<SFileListEntry>& out, const std::vector<SFAttrEntry>& include,
                    const std::vector<SFAttrEntry>& exclusion);

  std::vector<SOpenFile> m_openFiles;
  std::vector<std::unique_ptr<CAttrCacheDb>> m_caches;
  CAttrCacheDb* m_lastCache = nullptr;
  int32_t m_lastError = 0;
  std::vector<SFAttrEntry> m_listingFilter;
  std::map<uint16_t, std::shared_ptr<CSubsetFile>> m_applicationFiles;
  std::shared_ptr<CSubsetFile> m_currentApplicationFile;
  std::unordered_map<uint16_t, std::vector<CStr>> m_productNames;
  std::set<std::u16string> m_acceptedNames;
  std::set<std::u16string> m_otherAcceptedNames;
  std::map<uint16_t, CFileSpec> m_rememberedPaths;
  bool m_readingApplicationFile = false;
};

inline CFileManager* CreateFileManager(const CStr& productName) { return CFileManager::CreateFileManager(productName); }
inline void DestroyFileManager() { CFileManager::DestroyFileManager(); }
inline CFileManager* GetFileManager() { return CFileManager::GetFileManager(); }
