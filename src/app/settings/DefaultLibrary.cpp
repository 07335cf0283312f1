/*
 * Lays the files shipped with the program into the folders where the user's files of the same
 * kinds live, without replacing what is there. LayDefaultLibrary walks the shipped tree, asks a
 * callback for each file's target folder, and decides per folder and extension whether to copy;
 * DefaultLibraryFolderOf is the callback for the running program. LayShippedFluids is simpler and
 * decides once for its whole folder. Both copy through CopyNew and count the files that arrived.
 */
#include "app/settings/DefaultLibrary.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "app/settings/Defaults.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/LibraryFile.h"
#include "ui/lists/FileSelectComboField.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kReferenceDirectory = 11;

fs::path PathOf(const CStr& text) { return fs::path(text.ToUtf8()); }

// The dot is part of the result: "a.mth" gives ".MTH".
CStr UpperExtension(const fs::path& file) {
  CStr extension = CStr::FromUtf8(file.extension().string());
  extension.MakeUpper();
  return extension;
}

// Whether the folder holds a file with that extension (in any case).
bool HoldsKind(const fs::path& folder, const CStr& extension) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && UpperExtension(it->path()).IsEqual(extension)) return true;
  return false;
}

// Copies through a temporary name and never replaces a file that is there.
bool CopyNew(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (fs::exists(to, ec)) return false;
  // The copy grows under the name with ".new" added, so a half-written file does not appear under
  // the final name. A leftover of an interrupted run is simply overwritten.
  fs::path temp = to;
  temp += ".new";
  if (!fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec)) return false;
  // Checked again because a rename can replace an existing file, and one may have appeared during
  // the copy.
  if (fs::exists(to, ec)) {
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, to, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

CFileSpec FolderOfKind(const CStr& pattern) {
  CFileSpec folder;
  folder.SetFolder(ResolveLinkedFileSpec(GetDirectoryInfoByType(FindFileKindByText(pattern).kind)));
  return folder;
}

// The extension of a pattern "*.EXT", compared as IsSameExtension compares, without parsing the pattern.
bool HasPatternExtension(const CFileSpec& file, const char16_t* pattern) {
  // Skipping the star leaves the extension with its dot, so "*.MTH" is compared as ".MTH".
  return file.GetExtension().CompareNoCase(CStr(pattern + 1)) == 0;
}

}  // namespace

int LayDefaultLibrary(const CFileSpec& library, const LibraryFolderOf& folderOf) {
  // The shipped files by their target folder and kind.
  std::map<std::pair<std::string, std::u16string>, std::vector<fs::path>> groups;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(PathOf(library.GetFolder()), ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const CFileSpec target = folderOf(CFileSpec(CStr::FromUtf8(it->path().string())));
    // An empty folder is the callback's way to say that the file is not laid.
    if (target.GetFolder().IsEmpty()) continue;
    // Upper case puts a.mth and b.MTH for the same folder into one group.
    groups[{target.GetFolder().ToUtf8(), UpperExtension(it->path()).Text()}].push_back(it->path());
  }
  int laid = 0;
  for (const auto& [key, files] : groups) {
    const fs::path folder = fs::path(key.first);
    // Asked once per group, before its first copy. Asked per file, the first file laid would make
    // the folder look like the user's and stop the rest. A target folder that does not exist is
    // not created.
    if (!fs::is_directory(folder, ec) || HoldsKind(folder, CStr(key.second))) continue;
    for (const fs::path& file : files)
      if (CopyNew(file, folder / file.filename())) ++laid;
  }
  return laid;
}

CFileSpec ShippedLibraryFolder(const CFileSpec& program) {
  CFileSpec folder;
  folder.SetFolder(program.GetFolder() + CStr(u"library/"));
  return folder;
}

CFileSpec DefaultLibraryFolderOf(const CFileSpec& file) {
  for (const char16_t* pattern : {u"*.ADP", u"*.MTH"})
    if (HasPatternExtension(file, pattern)) return FolderOfKind(CStr(pattern));
  if (HasPatternExtension(file, u"*.THK")) {
    CFileSpec folder;
    folder.SetFolder(GetDirectoryInfo(kReferenceDirectory).GetFolder());
    return folder;
  }
  // DFT models go to the settings folder's "models", where the model list reads them.
  for (const char16_t* pattern : {u"*.DF2", u"*.DF3"}) {
    if (!HasPatternExtension(file, pattern)) continue;
    CDefaults* defaults = CDefaults::Get();
    // Without installed defaults there is no settings folder, and the empty answer makes the
    // caller leave the models out.
    if (!defaults) return CFileSpec();
    CFileSpec folder;
    folder.SetFolder(defaults->GetSettingsDirectory().GetFolder() + CStr(u"models/"));
    return folder;
  }
  return CFileSpec();
}

int LayShippedFluids(const CFileSpec& program, const CFileSpec& settings) {
  const fs::path from = PathOf(program.GetFolder() + CStr(u"resources/fluids/"));
  const fs::path to = PathOf(settings.GetFolder() + CStr(u"fluids/"));
  std::error_code ec;
  // An empty settings folder is refused, since "fluids/" alone would be relative to the current
  // directory. An existing target ends the work even when it is empty.
  if (settings.GetFolder().IsEmpty() || fs::exists(to, ec) || !fs::is_directory(from, ec)) return 0;
  if (!fs::create_directories(to, ec)) return 0;
  int laid = 0;
  for (fs::directory_iterator it(from, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && UpperExtension(it->path()).IsEqual(CStr(u".FLD")) &&
        CopyNew(it->path(), to / it->path().filename()))
      ++laid;
  return laid;
}
