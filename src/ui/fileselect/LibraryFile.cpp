/*
 * Reads, edits and rewrites the text files that name the folders of a library, and sets up the
 * program's libraries once per run. CLibraryFile holds the raw lines beside the parsed folders,
 * and its edits change both, so that Save can write back entries it does not know. The free
 * functions load a library, drop missing folders or turn a location into one plain folder.
 * SetUpWindowsLibraries copies directory info 9, so the lookup of directory infos must be
 * installed before its first call.
 */
#include "ui/fileselect/LibraryFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "persistence/files/FileManager.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace fs = std::filesystem;

namespace {

// 1,048,576 bytes. Load keeps the lines in memory and refuses a larger file with -1.
constexpr std::uintmax_t kMaxLibraryFileSize = 1 << 20;
constexpr int kStopCount = 500;

// The index is the library key, so the order of the names decides which file belongs to which key.
const char16_t* const kLibraryNames[kLibraryCount] = {
    u"Adsorptive Properties", u"Analysis Conditions", u"Degas Conditions",    u"Methods",     u"Report Options",
    u"Sample Information",    u"Penetrometer",        u"Material Properties", u"Sample Tube", u"SPC Reports",
    u"Sample Cup Properties", u"Liquid Properties",   u"Notebook Reports",
};

const char16_t kExtension[] = u".library-ms";

fs::path ToPath(const CStr& text) { return fs::path(text.ToUtf8()); }

bool IsDirectory(const CStr& folder) {
  std::error_code ec;
  return fs::is_directory(ToPath(folder), ec);
}

// The value of "Key=value" when the line has that key (any case), else false.
bool TakeValue(const CStr& line, const char16_t* key, CStr& value) {
  CStr k(key);
  // The line must be longer than the key, so a bare "Folder=" does not match and is kept as an
  // unknown line. With the key "Folder=", the line "folder= /data/a" gives "/data/a".
  if (line.GetLength() <= k.GetLength() || line.Left(k.GetLength()).CompareNoCase(k) != 0) return false;
  value = line.Mid(k.GetLength());
  value.Trim();
  return true;
}

// Both texts pass through a spec, so the comparison is between folders in the spec's own form and
// not between texts as they were typed.
bool SameFolder(const CStr& a, const CStr& b) {
  CFileSpec x, y;
  x.SetFolder(a);
  y.SetFolder(b);
  return x.GetFolder().IsEqual(y.GetFolder());
}

bool& SetUpDone() {
  static bool done = false;
  return done;
}

}  // namespace

CStr GetLibraryFileName(int32_t key) {
  if (key < 0 || key >= kLibraryCount) return CStr();
  return CStr(kLibraryNames[key]) + CStr(kExtension);
}

bool IsLibraryFileSpec(const CFileSpec& spec) {
  return spec.GetExtension().CompareNoCaseText(kExtension) == 0 && spec.FileExists();
}

// The name is compared with and without the extension, so "methods" and "/data/Methods.library-ms"
// both give key 3.
int32_t FindInfoKeyByLibraryName(const CStr& name) {
  CFileSpec spec(name);
  CStr fileName = spec.GetFileName();
  for (int32_t key = 0; key < kLibraryCount; ++key) {
    if (fileName.CompareNoCase(GetLibraryFileName(key)) == 0 || fileName.CompareNoCaseText(kLibraryNames[key]) == 0)
      return key;
  }
  return kNoInfoKey;
}

// ---- library files ----

int CLibraryFile::Load(const CFileSpec& spec) {
  // A result of 1 leaves the object as it was. After -1 it already has the new path but empty
  // lists, so Save must not follow: it would write an empty library.
  if (!IsLibraryFileSpec(spec)) return 1;
  m_spec = spec;
  m_lines.clear();
  m_folders.clear();
  m_saveFolder.Empty();
  std::error_code ec;
  std::uintmax_t size = fs::file_size(ToPath(spec.GetFullPath()), ec);
  if (ec || size > kMaxLibraryFileSize) return -1;
  std::ifstream in(ToPath(spec.GetFullPath()), std::ios::binary);
  if (!in) return -1;
  std::string line;
  while (std::getline(in, line)) {
    // Files with CRLF line ends are accepted; Save writes plain line feeds.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    CStr text = CStr::FromUtf8(line);
    CStr value;
    if (TakeValue(text, u"Folder=", value)) {
      // An empty folder entry is left out of the folders, but its line is still kept for writing.
      if (!value.IsEmpty()) m_folders.push_back(value);
    } else if (TakeValue(text, u"Save=", value)) {
      // With several such lines the last one counts.
      m_saveFolder = value;
    }
    m_lines.push_back(text);
  }
  return 0;
}

bool CLibraryFile::Save() const {
  if (m_spec.IsEmpty()) return false;
  std::ostringstream out;
  for (const CStr& line : m_lines) out << line.ToUtf8() << "\n";
  fs::path target = ToPath(m_spec.GetFullPath());
  // The new text goes to a file beside the target, and the rename then replaces the target in one
  // step. A failed write therefore leaves the old library whole.
  fs::path temp = target;
  temp += ".new";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file << out.str();
    file.flush();
    // Tested after the flush, so that a full disk is noticed before the old file is replaced.
    if (!file) {
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  return !ec;
}

// Changes memory only, until Save is called. A folder that is already listed is added a second
// time; RemoveFolder takes out both.
void CLibraryFile::AddFolder(const CStr& folder) {
  m_folders.push_back(folder);
  m_lines.push_back(CStr(u"Folder=") + folder);
}

void CLibraryFile::RemoveFolder(const CStr& folder) {
  m_folders.erase(
      std::remove_if(m_folders.begin(), m_folders.end(), [&](const CStr& f) { return SameFolder(f, folder); }),
      m_folders.end());
  // The lines must lose the folder too, or Save would write it back. A "Save=" line naming the
  // same folder stays.
  m_lines.erase(std::remove_if(m_lines.begin(), m_lines.end(),
                               [&](const CStr& line) {
                                 CStr value;
                                 return TakeValue(line, u"Folder=", value) && SameFolder(value, folder);
                               }),
                m_lines.end());
}

void CLibraryFile::SetSaveFolder(const CStr& folder) {
  m_saveFolder = folder;
  // Earlier entries are removed first, so the file holds one default folder. An empty folder
  // writes a bare "Save=", which Load does not read as a value.
  m_lines.erase(std::remove_if(m_lines.begin(), m_lines.end(),
                               [](const CStr& line) {
                                 CStr value;
                                 return TakeValue(line, u"Save=", value);
                               }),
                m_lines.end());
  m_lines.push_back(CStr(u"Save=") + folder);
}

int LoadLibraryFromSpec(const CFileSpec& spec, CLibraryFile& library) { return library.Load(spec); }

// Appends to the list without clearing it; on a result other than 0 the list is untouched.
int CollectLibraryFolders(const CFileSpec& spec, std::vector<CFileSpec>& folders) {
  CLibraryFile library;
  int result = library.Load(spec);
  if (result != 0) return result;
  for (const CStr& folder : library.GetFolders()) {
    if (!IsDirectory(folder)) continue;
    CFileSpec f;
    f.SetFolder(folder);
    folders.push_back(f);
  }
  return 0;
}

int PruneLibraryFolders(const CFileSpec& spec) {
  CLibraryFile library;
  int result = library.Load(spec);
  if (result != 0) return result;
  bool changed = false;
  // Works on a copy, because RemoveFolder changes the list that GetFolders refers to.
  for (const CStr& folder : std::vector<CStr>(library.GetFolders())) {
    if (IsDirectory(folder)) continue;
    fs::path parent = ToPath(folder);
    while (!parent.empty() && !parent.has_filename()) parent = parent.parent_path();  // trailing "/"
    // If /mnt/a/b is missing, it goes when /mnt/a exists and stays when /mnt/a is missing too. A
    // trailing separator was stripped above; otherwise /mnt/a/b/ would have itself as its parent
    // and would never be removed.
    parent = parent.parent_path();
    if (parent.empty() || !IsDirectory(CStr::FromUtf8(parent.string()))) continue;
    library.RemoveFolder(folder);
    changed = true;
  }
  // An unchanged library is not rewritten.
  if (changed && !library.Save()) return -1;
  return 0;
}

CFileSpec GetLibrarySaveFolder(int32_t key) {
  if (!IsKnownFileKind(key)) return CFileSpec();
  const CFileSelectorInfo& info = GetFileSelectorInfo(key);
  // The presence flag dates from set-up and the file may have gone since; without this test the
  // folder of the library file itself would be returned.
  if (!IsLibraryFileSpec(info.GetLocation())) return CFileSpec();
  CFileSpec result;
  CStr folder = ResolveLinkedFileSpec(info.GetLocation());
  if (!folder.IsEmpty()) result.SetFolder(folder);
  return result;
}

int CountMatchingFiles(const CStr& pattern, const CFileSpec& folder, bool stop) {
  std::vector<CFileSpec> extensions;
  CStr rest = pattern;
  // Splits at semicolons: "*.a; ;*.b" gives two entries, because blank parts are dropped.
  while (!rest.IsEmpty()) {
    int pos = rest.FindChar(u';');
    CStr part = pos < 0 ? rest : rest.Left(pos);
    rest = pos < 0 ? CStr() : rest.Mid(pos + 1);
    part.Trim();
    if (!part.IsEmpty()) extensions.push_back(CFileSpec(part));
  }
  int count = 0;
  std::error_code ec;
  fs::directory_iterator it(ToPath(folder.GetFolder()), ec);
  if (ec) return 0;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    CFileSpec file(CStr::FromUtf8(it->path().string()));
    if (file.HasExtensionIn(extensions)) ++count;
    // The count ends at 501, which tells the caller that there are more than 500.
    if (stop && count > kStopCount) break;
  }
  return count;
}

// ---- set-up ----

void InstallLibraryListing() {
  CFileManager::SetLibraryFolders([](const CFileSpec& library) {
    std::vector<CFileSpec> folders;
    // The result code is dropped: a library that cannot be read is listed as having no folders.
    CollectLibraryFolders(library, folders);
    return folders;
  });
}

void SetUpWindowsLibraries(const std::vector<int32_t>& keys, bool inList) {
  if (SetUpDone()) return;
  SetUpDone() = true;
  InstallLibraryListing();
  const CFileSelectorInfo& base = GetDirectoryInfo(9);
  CFileSpec spec;
  spec.SetFolder(base.GetFolder());
  for (int32_t key = 0; key < kLibraryCount; ++key) {
    spec.SetFileName(GetLibraryFileName(key));
    // The copy keeps the location of info 9 when there is no library file, and RegisterLibraryInfo
    // then refuses it, so that key has no info.
    CFileSelectorInfo copy = base;
    if (IsLibraryFileSpec(spec)) copy.SetLocation(spec);
    bool listed = std::find(keys.begin(), keys.end(), key) != keys.end();
    // With key 3 listed, inList selects key 3 alone; without inList it selects every key but 3.
    bool selected = inList ? listed : !listed;
    bool present = selected && spec.FileExists();
    copy.SetLibraryPresent(present);
    if (present) PruneLibraryFolders(spec);
    // A key that is not selected is registered too when its file exists, only with the flag clear.
    // GetKeyFolderText still finds that library, while IsKnownFileKind denies it.
    RegisterLibraryInfo(key, copy);
  }
}

// Undoes the flag, the registered infos and the listing together, so that the next set-up starts
// afresh.
void ResetWindowsLibrariesForTest() {
  SetUpDone() = false;
  ResetLibraryInfosForTest();
  CFileManager::SetLibraryFolders({});
}

// The save folder wins when it exists, then the first existing folder in library order. The text
// is empty when the library cannot be read or none of its folders exists, so callers have to test
// for that.
CStr ResolveLinkedFileSpec(const CFileSpec& location) {
  if (!IsLibraryFileSpec(location)) return location.GetFolder();
  CLibraryFile library;
  if (library.Load(location) != 0) return CStr();
  if (!library.GetSaveFolder().IsEmpty() && IsDirectory(library.GetSaveFolder())) {
    CFileSpec f;
    f.SetFolder(library.GetSaveFolder());
    return f.GetFolder();
  }
  for (const CStr& folder : library.GetFolders()) {
    if (IsDirectory(folder)) {
      CFileSpec f;
      f.SetFolder(folder);
      return f.GetFolder();
    }
  }
  return CStr();
}

CStr ResolveLinkedFileSpec(const CFileSelectorInfo& info) { return ResolveLinkedFileSpec(info.GetLocation()); }

CFileSpec LocationSpec(const CStr& location) {
  CFileSpec spec;
  // Only the extension is tested. A library path whose file is missing keeps its file name, and
  // PlainFolder then gives the folder it would lie in.
  if (CFileSpec(location).GetExtension().CompareNoCaseText(u".library-ms") == 0)
    spec.SetPath(location);
  else
    spec.SetFolder(location);
  return spec;
}

CStr PlainFolder(const CStr& location) {
  CFileSpec spec = LocationSpec(location);
  return IsLibraryFileSpec(spec) ? ResolveLinkedFileSpec(spec) : spec.GetFolder();
}
