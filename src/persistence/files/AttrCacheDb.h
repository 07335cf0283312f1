// The per-folder file-attribute cache: an SQLite database "HVLDIR.DB3" in the folder keeps the attribute
// group of every subset file there with the file's last-write time, so that a folder lists with its
// attributes without opening every file. The connection is open only during one operation.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "persistence/files/DbBusyWait.h"
#include "persistence/subsetfile/FAttrTable.h"

// One listed file.
struct SFileListEntry {
  CStr fileName;
  CStr folder;       // filled by the file manager
  CStr description;  // attribute 4
  CStr attribute0;
  CStr attribute9;
  int64_t lastWriteTime = 0;
  int32_t recordVersion = 0;  // attribute 3 as a number, 0 when it is not one
  bool flag1 = false;
  bool flag2 = false;
  CStr text;
};

class CAttrCacheDb : public CFileSpec {
 public:
  enum EResult : int { kOk = 0, kNoFolder = 1, kNotUsable = 5 };
  static constexpr int kStaleFiles = 3;

  struct SEntry {
    CStr fileName;
    int64_t lastWriteTime = 0;
    CFAttrGroup group;
    bool scanned = false;
  };

  CAttrCacheDb(const CFileSpec& folder, const std::vector<SFAttrEntry>& listingFilter);
  CAttrCacheDb(const CAttrCacheDb&) = delete;
  CAttrCacheDb& operator=(const CAttrCacheDb&) = delete;
  ~CAttrCacheDb() override;

  bool IsUsable() const { return m_usable; }
  int GetStaleStatus() const { return m_staleStatus; }
  const CStr& GetCacheFolder() const { return m_folder; }
  bool IsForFolder(const CFileSpec& path) const;

  int ListFolder(std::vector<SFileListEntry>& out, const std::vector<SFAttrEntry>& include,
                 const std::vector<SFAttrEntry>& exclusion);
  void GetAttributeGroup(const CFileSpec& path, std::vector<SFAttrEntry>& out) const;
  const CFAttrGroup& FindFileAttributes(const CFileSpec& path) const;
  CStr GetAttributeText(const CFileSpec& path, uint16_t id) const;
  bool SetFileAttributes(const CFileSpec& path, const std::vector<SFAttrEntry>& entries);
  bool SetFileAttribute(const CFileSpec& path, const SFAttrEntry& entry);
  bool StoreFileGroup(const CFileSpec& path, const CFAttrGroup& group, int64_t time);

  int Load();
  int Refresh();

  // Removes the folder's cache files (the database and its journal), for a folder that is going away.
  static void RemoveFromFolder(const CFileSpec& folder);

  const SEntry* FindEntry(const CStr& fileName) const;
  size_t GetEntryCount() const { return m_entries.size(); }

  // Services of other subsystems, installed by them.
  // Reads the attribute group of one file for a scan; false skips the file. Until one is set, the
  // file manager's cache reader is used (a file opened read-only for its attributes only).
  using FileReader = std::function<bool(const CFileSpec& file, CFAttrGroup& group)>;
  static void SetFileReader(FileReader reader);
  // The attribute text the main frame keeps for a path that does not exist on disk.
  using MissingFileText = std::function<CStr(const CFileSpec& file, uint16_t id)>;
  static void SetMissingFileText(MissingFileText source);
  // Long scans: the wait cursor (on / restored) and the dispatch of pending window messages.
  struct SScanUi {
    std::function<void(bool on)> waitCursor;
    std::function<void()> dispatchMessages;
  };
  static void SetScanUi(SScanUi ui);
  static void SetBusyWait(SDbBusyWait wait);
  static const SDbBusyWait& GetBusyWait();

 private:
  class CConnection;
  class CConnectionScope;
  struct SNameLess {
    bool operator()(const CStr& a, const CStr& b) const;
  };

  bool StoreEntry(const SEntry& entry);
  bool StoreEntries(const std::vector<SEntry>& entries, bool restat);
  bool DeleteFileRows(const CStr& fileName);
  void List(std::vector<SFileListEntry>& out, const std::vector<SFAttrEntry>& include,
            const std::vector<SFAttrEntry>& exclusion) const;
  SEntry& EntryFor(const CFileSpec& path);
  CStr FilePath(const CStr& fileName) const;

  // Adds an entry of that name when there is none.
  SEntry& EntryNamed(const CStr& name);
  void IndexEntries();

  std::map<CStr, SEntry, SNameLess> m_entries;  // in the listing's order
  // The entries by their exact name, for the look-ups of a listing (the keys view the map's own keys).
  std::unordered_map<std::u16string_view, SEntry*> m_index;
  CStr m_folder;
  int64_t m_folderTime = 0;
  bool m_usable = true;
  int m_staleStatus = 0;
  CConnection* m_connection = nullptr;  // set only while an operation runs
  std::vector<SFAttrEntry> m_listingFilter;
};
