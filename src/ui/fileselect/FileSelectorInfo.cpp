/*
 * Keeps, for each document kind, the remembered folder, status filter and sort order in a section
 * of the settings file, and decides which folders the selector may use. LoadSettings reads a
 * section, sends its folder through EnsureFolder and writes the record back when the texts differ.
 * Directory infos come from an installed lookup with one shared fallback record, while library
 * infos sit in a map that RegisterLibraryInfo fills. Both are handed out as references to shared
 * objects, so a change made through one is seen by later callers. In secured mode the folder
 * checks resolve links before they compare a path with the allowed roots.
 */
#include "ui/fileselect/FileSelectorInfo.h"

#include <array>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "app/settings/Defaults.h"
#include "app/settings/OptionKeyNotify.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/AttrCacheDb.h"
#include "persistence/files/FileManager.h"
#include "security/UserSecurity.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/LibraryFile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kValueBuffer = 10000;

CStr Decimal(int64_t value) { return CStr::FromUtf8(std::to_string(value)); }

DirectoryInfoSource& InfoSource() {
  static DirectoryInfoSource source;
  return source;
}

// The map is ordered, so libraries are visited by ascending key, and a reference to an entry stays
// valid while others are added. Clearing the map ends all such references.
std::map<int32_t, CFileSelectorInfo>& LibraryInfos() {
  static std::map<int32_t, CFileSelectorInfo> infos;
  return infos;
}

// Gives an empty spec while there is no settings object; SaveSettings tests for that and writes
// nothing.
CFileSpec IniFile() {
  CDefaults* defaults = CDefaults::Get();
  return defaults ? defaults->GetIniFileSpec() : CFileSpec();
}

// weakly_canonical resolves links in the part of the path that exists and only tidies the rest, so
// a file still to be created has a result too. An error gives an empty path, which IsFolderInside
// takes as not inside.
fs::path Canonical(const CStr& text) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::path(text.ToUtf8()), ec);
  if (ec) return fs::path();
  return p;
}

}  // namespace

CFileSelectorInfo::CFileSelectorInfo(const CStr& name, const CStr& folder, const CStr& pattern, int32_t statusFilter,
                                     int32_t messageId, const CStr& subfolder)
    : m_name(name), m_statusFilter(statusFilter), m_messageId(messageId), m_subfolder(subfolder) {
  // The file name part holds the pattern only until SetLocation puts a library file here;
  // GetPattern then returns the library's file name.
  m_location.SetFolder(folder);
  m_location.SetFileName(pattern);
}

void CFileSelectorInfo::LoadSettings() {
  CFileSpec ini = IniFile();
  // These are the raw texts, without defaults. A missing key is an empty text here, which no
  // decimal number equals, so a section that lacks a number is completed by the write at the end.
  const std::array<CStr, 4> stored = StoredTexts(ini);
  int32_t value = 0;
  ini.GetProfileInt(m_name, u"Status", value, 0);
  m_statusFilter = value;
  ini.GetProfileInt(m_name, u"SortColumn", value, 0);
  m_sortColumn = value;
  ini.GetProfileInt(m_name, u"SortAscending", value, 0);
  m_sortAscending = value;
  CStr directory;
  ini.GetProfileString(m_name, u"Directory", directory, kValueBuffer, GetDataRoot() + m_subfolder);
  CFileSpec folder;
  folder.SetFolder(ConvertStoredPath(directory));
  // The result is not needed, because the folder is usable text either way. A replaced folder
  // usually differs from the stored text, so the replacement is what the settings file holds
  // afterwards.
  EnsureFolder(folder, m_messageId, m_subfolder);
  // The record is written back only where the settings file lacks a key or holds another text.
  if (TakeFolder(folder) && SettingTexts() != stored) SaveSettings();
}

namespace {
// The order must match the texts built in SettingTexts, since both arrays are compared and written
// by index.
constexpr const char16_t* kSettingKeys[] = {u"Status", u"SortColumn", u"SortAscending", u"Directory"};
}  // namespace

// The numbers are written unsigned: a status filter of -1 becomes 4294967295. The 64-bit parameter
// of Decimal holds that without wrapping.
std::array<CStr, 4> CFileSelectorInfo::SettingTexts() const {
  return {Decimal(static_cast<uint32_t>(m_statusFilter)), Decimal(static_cast<uint32_t>(m_sortColumn)),
          Decimal(static_cast<uint32_t>(m_sortAscending)), GetFolder()};
}

std::array<CStr, 4> CFileSelectorInfo::StoredTexts(const CFileSpec& ini) const {
  std::array<CStr, 4> texts;
  for (size_t i = 0; i < texts.size(); ++i)
    ini.GetProfileString(m_name, kSettingKeys[i], texts[i], kValueBuffer, CStr());
  return texts;
}

// A record without a name has no section to write to, which is the case for the fallback info.
void CFileSelectorInfo::SaveSettings() const {
  CFileSpec ini = IniFile();
  if (ini.IsEmpty() || m_name.IsEmpty()) return;
  const std::array<CStr, 4> texts = SettingTexts();
  for (size_t i = 0; i < texts.size(); ++i) ini.WriteProfileString(m_name, kSettingKeys[i], texts[i]);
}

// The default record is recognised by value, not by address, so a copy of info 0 with the same
// name, location, filter and message id is refused as well. A library is refused because a new
// folder would move its location away from the library file.
bool CFileSelectorInfo::TakeFolder(const CFileSpec& folder) {
  if (IsSameInfo(GetDirectoryInfo(0))) return false;
  if (IsLibrary()) return false;
  m_location.SetFolder(folder.GetFolder());
  return true;
}

void CFileSelectorInfo::Remember(const CFileSpec& folder) {
  if (TakeFolder(folder)) SaveSettings();
}

// Looks at the disk on each call. Once its library file is deleted, a library info behaves as a
// plain folder: GetLocationText returns the folder and TakeFolder accepts a new one.
bool CFileSelectorInfo::IsLibrary() const { return IsLibraryFileSpec(m_location); }

CStr CFileSelectorInfo::GetLocationText() const {
  return IsLibrary() ? m_location.GetFullPath() : m_location.GetFolder();
}

CFileSpec CFileSelectorInfo::GetResolvedFolder() const { return IsLibrary() ? m_location : CFileSpec(); }

// Sort order, subfolder and presence flag do not count, so sorting a list differently does not
// stop the default record from being recognised in TakeFolder.
bool CFileSelectorInfo::IsSameInfo(const CFileSelectorInfo& other) const {
  return m_name.IsEqual(other.m_name) && m_location.IsSamePath(other.m_location) &&
         m_statusFilter == other.m_statusFilter && m_messageId == other.m_messageId;
}

// ---- directory infos ----

void SetDirectoryInfoSource(DirectoryInfoSource source) { InfoSource() = std::move(source); }

CFileSelectorInfo& GetFallbackDirectoryInfo() {
  static CFileSelectorInfo fallback(CStr(), CStr(), u"*.*", 0, 1944, CStr());
  return fallback;
}

CFileSelectorInfo& GetDirectoryInfo(int32_t number) {
  if (InfoSource()) {
    if (CFileSelectorInfo* info = InfoSource()(number)) return *info;
  }
  return GetFallbackDirectoryInfo();
}

// Several kinds share one number and so one remembered folder: kinds 4 and 45 both give 7. Kinds
// 57 to 62 give 18, while 56 and 63 fall to 0. Info 0 is the record that TakeFolder refuses to
// change, so nothing is remembered for those kinds.
int32_t GetDirectoryNumberOfKind(int32_t kind) {
  switch (kind) {
    case 1: return 1;
    case 2: return 2;
    case 4:
    case 5:
    case 6:
    case 8:
    case 9:
    case 12:
    case 13:
    case 16:
    case 17:
    case 45: return 7;
    case 7: return 21;
    case 14:
    case 28:
    case 29:
    case 31:
    case 32: return 10;
    case 19:
    case 20:
    case 21:
    case 24:
    case 25:
    case 26: return 3;
    case 35:
    case 36: return 16;
    case 44:
    case 64: return 22;
    case 53: return 11;
    default: return kind >= 57 && kind <= 62 ? 18 : 0;
  }
}

CFileSelectorInfo& GetDirectoryInfoOfKind(int32_t kind) { return GetDirectoryInfo(GetDirectoryNumberOfKind(kind)); }

// The result is either the path of a library file or a folder, and callers must tell them apart by
// the extension, as FindKindFileInFolder does. A registered library whose file has gone falls
// through to the directory of the kind.
CStr GetKeyFolderText(int32_t key) {
  if (HasLibraryInfo(key)) {
    CFileSelectorInfo& library = GetFileSelectorInfo(key);
    if (library.IsLibrary()) return library.GetLocationText();
  }
  return GetDirectoryInfoOfKind(FindFileKindByKey(key).kind).GetLocationText();
}

// ---- folders ----

CFileSpec GetSettingsDirectorySpec() {
  CDefaults* defaults = CDefaults::Get();
  return defaults ? defaults->GetSettingsDirectory() : CFileSpec();
}

// The separator is added because LoadSettings appends the subfolder directly to this text.
CStr GetDataRoot() {
  if (IsSecuredMode()) return GetSelectorSharedText() + CStr(u"\\");
  return GetSettingsDirectorySpec().GetFolder();
}

// Compares step by step, not by text prefix: with root /data/rep, the folder /data/rep/a is inside
// and /data/repo is not, because the step repo differs from rep. The root itself counts as inside,
// and an empty or unresolvable path does not.
bool IsFolderInside(const CStr& folder, const CStr& root) {
  if (folder.IsEmpty() || root.IsEmpty()) return false;
  fs::path f = Canonical(folder);
  fs::path r = Canonical(root);
  if (f.empty() || r.empty()) return false;
  auto fi = f.begin();
  for (auto ri = r.begin(); ri != r.end(); ++ri) {
    if (ri->empty()) continue;  // the empty step of a trailing separator
    while (fi != f.end() && fi->empty()) ++fi;
    if (fi == f.end() || *fi != *ri) return false;
    ++fi;
  }
  return true;
}

namespace {

// A step of the path is a link whose target does not exist (or cannot be resolved).
bool PassesDanglingLink(const CStr& path) {
  fs::path prefix;
  for (const fs::path& step : fs::path(path.ToUtf8())) {
    prefix /= step;
    std::error_code ec;
    // symlink_status looks at the step itself, while status below follows it; the pair tells a
    // link from its missing target.
    fs::file_status own = fs::symlink_status(prefix, ec);
    if (ec || !fs::exists(own)) return false;  // nothing further down exists either
    if (!fs::is_symlink(own)) continue;
    fs::file_status target = fs::status(prefix, ec);
    if (ec || !fs::exists(target)) return true;
  }
  return false;
}

bool IsInsideAllowedRoots(const CStr& path) {
  // This test has to come first. Canonical keeps the name of a link without a target as it stands,
  // so such a path would seem to lie inside the root.
  if (PassesDanglingLink(path)) return false;
  if (IsFolderInside(path, GetSettingsDirectorySpec().GetFolder())) return true;
  CFileSpec repository;
  repository.SetFolder(GetSelectorSharedText());
  // A blank repository text adds no root, which leaves the settings directory as the only one.
  return !GetSelectorSharedText().IsBlank() && IsFolderInside(path, repository.GetFolder());
}

}  // namespace

bool IsAllowedFolder(const CFileSpec& spec) { return !IsSecuredMode() || IsInsideAllowedRoots(spec.GetFolder()); }

bool IsAllowedPath(const CFileSpec& spec) { return !IsSecuredMode() || IsInsideAllowedRoots(spec.GetFullPath()); }

bool EnsureFolder(CFileSpec& spec, int32_t messageId, const CStr& subfolder) {
  bool empty = spec.GetFolder().IsEmpty();
  if (!empty && spec.FolderExists() && IsAllowedFolder(spec)) return true;
  if (!empty) {
    uint32_t id = messageId != 0 ? static_cast<uint32_t>(messageId) : 1566u;
    ShowMessageBox(FormatId(id, spec.GetFolder()), nullptr, kSeverityNormal);
  }
  // The message above needs the refused folder, so the spec is changed only from here on.
  CFileSpec settings = GetSettingsDirectorySpec();
  CFileSpec candidate;
  candidate.SetFolder(settings.GetFolder() + subfolder);
  if (!subfolder.IsEmpty() && candidate.FolderExists())
    spec.SetFolder(candidate.GetFolder());
  else
    spec.SetFolder(settings.GetFolder());
  return false;
}

// ---- library infos ----

bool RegisterLibraryInfo(int32_t key, const CFileSelectorInfo& info) {
  if (!IsLibraryFileSpec(info.GetLocation())) return false;
  return LibraryInfos().emplace(key, info).second;
}

bool HasLibraryInfo(int32_t key) { return LibraryInfos().count(key) != 0; }

CFileSelectorInfo& GetFileSelectorInfo(int32_t key) {
  auto it = LibraryInfos().find(key);
  if (it != LibraryInfos().end()) return it->second;
  // All keys without an info share this object, so a reference to it must not be kept across
  // calls.
  static CFileSelectorInfo empty;
  empty.Reset();
  return empty;
}

// Relies on the presence flag given at set-up and does not look at the disk; GetFileKindFolder
// adds that test.
bool IsKnownFileKind(int32_t key) {
  if (key == kNoInfoKey || !HasLibraryInfo(key)) return false;
  return GetFileSelectorInfo(key).IsLibraryPresent();
}

// The text returned is the full path of the library file, which is why FileKindFolderExists tests
// for a file.
CStr GetFileKindFolder(int32_t key) {
  if (!IsKnownFileKind(key)) return CStr();
  const CFileSelectorInfo& info = GetFileSelectorInfo(key);
  return info.IsLibrary() ? info.GetLocation().GetFullPath() : CStr();
}

bool FileKindFolderExists(int32_t key) {
  CStr location = GetFileKindFolder(key);
  return !location.IsEmpty() && CFileSpec(location).FileExists();
}

bool AnyFileKindFolderExists() {
  for (const auto& [key, info] : LibraryInfos())
    if (FileKindFolderExists(key)) return true;
  return false;
}

void ForEachLibraryInfo(const std::function<void(int32_t, const CFileSelectorInfo&)>& visit) {
  for (const auto& [key, info] : LibraryInfos()) visit(key, info);
}

void ResetLibraryInfosForTest() { LibraryInfos().clear(); }

CFileSpec FindKindFileInFolder(int32_t key, uint16_t attributeId, const CStr& value) {
  CFileManager* manager = GetFileManager();
  if (!manager) return CFileSpec();
  CStr location = GetKeyFolderText(key);
  CFileSpec folder;
  // A library must keep its file path so that the listing can open it up into its folders.
  if (CFileSpec(location).GetExtension().CompareNoCaseText(u".library-ms") == 0)
    folder.SetPath(location);
  else
    folder.SetFolder(location);
  CFileSpec pattern(FindFileKindByKey(key).pattern);
  std::vector<SFileListEntry> rows;
  manager->ListFolder(folder, rows, {}, {});
  for (const SFileListEntry& row : rows) {
    // The folder comes from the row, because the rows of a library can lie in different folders.
    CFileSpec file(row.folder + row.fileName);
    // The cheap test on the name comes first, so attributes are read only from files of the right
    // type.
    if (!file.IsSameExtension(pattern)) continue;
    if (manager->GetAttributeText(file, attributeId).IsEqual(value)) return file;
  }
  return CFileSpec();
}
