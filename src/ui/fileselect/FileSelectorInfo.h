// The folder memory of one document kind (CFileSelectorInfo), the directory infos of the file
// subsystem as the selector reaches them, the library infos (one per program library), and the folder
// checks of the selector.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"

class CFileSelectorInfo {
 public:
  CFileSelectorInfo() = default;
  // The location is the folder with the kind's pattern as its file name.
  CFileSelectorInfo(const CStr& name, const CStr& folder, const CStr& pattern, int32_t statusFilter, int32_t messageId,
                    const CStr& subfolder);

  // Reads the section named after the info from the settings file; a missing or refused folder falls
  // back to the settings directory (after the message of EnsureFolder).
  void LoadSettings();
  void SaveSettings() const;
  // Keeps the folder and saves the settings; not for the fallback info nor for a library info.
  void Remember(const CFileSpec& folder);
  // The library file's full path for a library info, else the folder.
  CStr GetLocationText() const;
  // The location when it is an existing library file, else the empty path.
  CFileSpec GetResolvedFolder() const;
  bool IsLibrary() const;

  // Name, location, status filter and message id equal.
  bool IsSameInfo(const CFileSelectorInfo& other) const;

  const CStr& GetName() const { return m_name; }
  const CFileSpec& GetLocation() const { return m_location; }
  void SetLocation(const CFileSpec& location) { m_location = location; }
  CStr GetFolder() const { return m_location.GetFolder(); }
  CStr GetPattern() const { return m_location.GetFileName(); }
  int32_t GetStatusFilter() const { return m_statusFilter; }
  void SetStatusFilter(int32_t status) { m_statusFilter = status; }
  int32_t GetMessageId() const { return m_messageId; }
  int32_t GetSortColumn() const { return m_sortColumn; }
  int32_t GetSortAscending() const { return m_sortAscending; }
  void SetSort(int32_t column, int32_t ascending) {
    m_sortColumn = column;
    m_sortAscending = ascending;
  }
  const CStr& GetSubfolder() const { return m_subfolder; }
  bool IsLibraryPresent() const { return m_libraryPresent != 0; }
  void SetLibraryPresent(bool present) { m_libraryPresent = present ? 1 : 0; }
  void Reset() { *this = CFileSelectorInfo(); }

 private:
  // The texts of the record's keys as it would write them, and as the settings file holds them (empty where
  // missing).
  std::array<CStr, 4> SettingTexts() const;
  std::array<CStr, 4> StoredTexts(const CFileSpec& ini) const;
  // The folder taken, unless the record is the default one or a library: false then.
  bool TakeFolder(const CFileSpec& folder);

  CStr m_name;
  CFileSpec m_location;
  int32_t m_statusFilter = 0;
  int32_t m_messageId = 0;
  int32_t m_sortColumn = 0;
  int32_t m_sortAscending = 0;
  CStr m_subfolder;
  uint8_t m_libraryPresent = 0;
};

// Directory infos of the file subsystem, by number. The file subsystem installs its lookup (null
// when it has no info of that number); until then, and for numbers it lacks, the fallback info (empty
// name and folder, "*.*", status filter 0, message id 1944) answers.
using DirectoryInfoSource = std::function<CFileSelectorInfo*(int32_t number)>;
void SetDirectoryInfoSource(DirectoryInfoSource source);
CFileSelectorInfo& GetDirectoryInfo(int32_t number);
CFileSelectorInfo& GetFallbackDirectoryInfo();
// The directory number of a file kind (0 for kinds without one) and its info.
int32_t GetDirectoryNumberOfKind(int32_t kind);
CFileSelectorInfo& GetDirectoryInfoOfKind(int32_t kind);
// The key's library when its file exists, else the directory of the kind whose key it is.
CStr GetKeyFolderText(int32_t key);

// The root of the data folders: in secured mode the repository folder, else the settings directory.
CStr GetDataRoot();
CFileSpec GetSettingsDirectorySpec();

// When the path's folder is missing or not allowed: message (id, or 1566 when 0) with the folder, and
// the path's folder becomes the settings directory plus the subfolder, or the settings directory
// itself when that is missing. An empty folder takes the fallback without a message. True when the
// folder was kept.
bool EnsureFolder(CFileSpec& spec, int32_t messageId, const CStr& subfolder);
// Outside secured mode every folder. In secured mode the folder must lie inside the settings
// directory or the repository folder, compared as canonical paths by whole components; a folder
// reached through a dangling link is refused.
bool IsAllowedFolder(const CFileSpec& spec);
// The same for a chosen file: its whole path, the file included, is resolved before the test, so that
// a link inside the allowed folders that points out of them is refused, and so is a dangling link
// (opening it for writing would create its target wherever it points).
bool IsAllowedPath(const CFileSpec& spec);
// True when folder is root or lies below it (canonical paths, whole components).
bool IsFolderInside(const CStr& folder, const CStr& root);

// Library infos, keyed by the library key of the file-kind table (0 to 12).
bool RegisterLibraryInfo(int32_t key, const CFileSelectorInfo& info);
// The key's library info; for a key without one an empty info (reset on every call).
CFileSelectorInfo& GetFileSelectorInfo(int32_t key);
bool HasLibraryInfo(int32_t key);
bool IsKnownFileKind(int32_t key);
CStr GetFileKindFolder(int32_t key);
bool FileKindFolderExists(int32_t key);
bool AnyFileKindFolderExists();
void ForEachLibraryInfo(const std::function<void(int32_t key, const CFileSelectorInfo& info)>& visit);
void ResetLibraryInfosForTest();

// The first file of the key's folder with the extension of the key's kind whose attribute has the text;
// the empty path when none.
CFileSpec FindKindFileInFolder(int32_t key, uint16_t attributeId, const CStr& value);
