/*
 * Decides what the user's input means while a file selector runs and leaves the outcome in the
 * selector. It serves two faces, told apart by the selector's mode: the shell-like dialog and the
 * own list dialog. Folder, type, name and selection events update the session's state and the
 * selector; PressOk then takes that state through the checks of its face before the chosen paths
 * are stored. A selection has to be reported after the last typed name, since typing clears it. A
 * refusal leaves its message id behind, or 0 when the session refused without a message.
 */
#include "ui/fileselect/FileSelectSession.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/settings/OptionKeyNotify.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "ui/fileselect/FileFilter.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/LibraryFile.h"

namespace fs = std::filesystem;

namespace {

// Smallest file count that makes a library large: 500 files do not, 501 do.
constexpr int kLargeLibrary = 501;

// The extension ".*" means any file, so it cannot complete a name.
bool IsUsableExtension(const CStr& extension) { return !extension.IsEmpty() && !extension.IsEqualText(u".*"); }

// A .library-ms path stays a file path, so that callers can recognise it with IsLibraryFileSpec;
// any other text becomes the folder part.
CFileSpec FolderSpec(const CStr& folder) {
  CFileSpec spec;
  if (CFileSpec(folder).GetExtension().CompareNoCaseText(u".library-ms") == 0)
    spec.SetPath(folder);
  else
    spec.SetFolder(folder);
  return spec;
}

}  // namespace

CFileSelectSession::CFileSelectSession(CFileSelector& selector) : m_selector(selector) {
  // The name and pattern have to be set before the first folder change, because HandleLibrary
  // counts files with m_typePattern. The type follows the folder, since a library may replace the
  // current pattern that GetInitialTypeIndex looks for.
  m_typedName = selector.GetFileName();
  m_typePattern = selector.GetFilterList().GetCurrentPattern();
  if (IsShell()) {
    // The dialog's own start-up: it opens in the current folder with the initial file type.
    ChangeFolder(FolderSpec(selector.GetCurrentFolder()));
    if (!selector.GetMode().IsFolderMode()) ChangeType(GetInitialTypeIndex());
  } else {
    selector.RefreshFileRows();
  }
}

bool CFileSelectSession::IsShell() const { return m_selector.GetMode().UsesShellDialog(); }

// An empty argument shows the text of the id as it is; otherwise the argument is formatted into
// it.
CFileSelectSession::EResult CFileSelectSession::Refuse(int32_t id, const CStr& argument) {
  m_refusalId = id;
  ShowMessageBox(
      argument.IsEmpty() ? CStr::CStrFromId(static_cast<uint32_t>(id)) : FormatId(static_cast<uint32_t>(id), argument),
      nullptr, kSeverityNormal);
  return kRefused;
}

CFileSelectSession::EResult CFileSelectSession::RefuseSilently() {
  m_refusalId = 0;
  return kRefused;
}

// A name with a root is taken as it stands. Otherwise it is put into the current folder, keeping
// its own subfolder: "sub\a.RPT" in "C:\Data\" gives "C:\Data\sub\a.RPT". The plain concatenation
// relies on GetFolder ending in a separator.
CFileSpec CFileSelectSession::Resolve(const CStr& name) const {
  CFileSpec spec(name);
  if (spec.GetRoot().IsEmpty()) {
    CFileSpec inFolder = FolderSpec(m_selector.GetCurrentFolder());
    // A library is a file, not a directory, so names are put into the folder it resolves to.
    if (IsLibraryFileSpec(inFolder)) inFolder.SetFolder(ResolveLinkedFileSpec(inFolder));
    CFileSpec resolved;
    resolved.SetFolder(inFolder.GetFolder());
    resolved.SetFileName(spec.GetFileName());
    if (!spec.GetDirectory().IsEmpty()) {
      resolved.SetPath(inFolder.GetFolder() + name);
    }
    return resolved;
  }
  return spec;
}

// ---- navigation ----

bool CFileSelectSession::ChangeFolder(const CFileSpec& folder) {
  // The skip holds for one call only: the flag is cleared whether or not the check would have run.
  bool skip = IsShell() && m_skipFolderCheck;
  m_skipFolderCheck = false;
  if (IsSecuredMode() && !skip && !IsAllowedFolder(folder)) {
    Refuse(3689, CStr());
    return false;
  }
  // The own face ends here with the selector's answer; library handling and the first-change flag
  // belong to the shell face.
  if (!IsShell()) return m_selector.SetCurrentFolder(folder) != 0;
  // Cleared first, because HandleLibrary returns without touching the flag when the new folder is
  // no library.
  m_selector.SetLargeLibrary(false);
  m_selector.SetCurrentFolder(folder);
  HandleLibrary();
  m_firstFolderChange = false;
  return true;
}

// For a library with a known info key the flag stays on and the file type is switched to match.
// For another library the matching files are counted to settle the flag, and the type is left
// alone.
void CFileSelectSession::HandleLibrary() {
  CFileSpec folder = FolderSpec(m_selector.GetCurrentFolder());
  if (!IsLibraryFileSpec(folder)) return;
  m_selector.SetLargeLibrary(true);
  int32_t key = FindInfoKeyByLibraryName(folder.GetFileName());
  if (key == kNoInfoKey) {
    std::vector<CFileSpec> folders;
    CollectLibraryFolders(folder, folders);
    int count = 0;
    for (const CFileSpec& f : folders) {
      // Counting stops as soon as the answer is certain: folders with 300 and 250 matches give
      // 550, and a third folder is not read.
      if (count >= kLargeLibrary) break;
      count += CountMatchingFiles(m_typePattern, f, true);
    }
    m_selector.SetLargeLibrary(count >= kLargeLibrary);
    return;
  }
  // The first folder change is the dialog's opening, so the pattern set by the caller wins; later
  // moves take the pattern of the library's file kind.
  CStr pattern = m_firstFolderChange ? m_selector.GetFilterList().GetCurrentPattern() : FindFileKindByKey(key).pattern;
  CFileSpec wanted(pattern);
  const auto& entries = m_selector.GetFilterList().GetEntries();
  for (size_t i = 0; i < entries.size(); ++i) {
    // Combined entries such as "*.RPT;*.SMP" are passed over, so that the switch lands on the
    // entry for this one extension.
    if (CFileSpec(entries[i].pattern).IsSameExtension(wanted) && entries[i].pattern.FindChar(u';') < 0) {
      // Type indexes count from 1, as ChangeType expects.
      m_typeIndex = static_cast<int>(i) + 1;
      m_typePattern = entries[i].pattern;
      m_selector.GetFilterList().SetCurrentPattern(entries[i].pattern);
      break;
    }
  }
}

// Returns an index counted from 1. A combined first entry is skipped, so the entry of the single
// extension is found instead; when nothing matches, the first entry is used after all.
int CFileSelectSession::GetInitialTypeIndex() const {
  const auto& entries = m_selector.GetFilterList().GetEntries();
  CFileSpec current(m_selector.GetFilterList().GetCurrentPattern());
  size_t start = !entries.empty() && entries[0].pattern.FindChar(u';') >= 0 ? 1 : 0;
  for (size_t i = start; i < entries.size(); ++i)
    if (CFileSpec(entries[i].pattern).IsSameExtension(current)) return static_cast<int>(i) + 1;
  return 1;
}

// Makes the entry's first extension the default and carries it over to the name: with "sales.RPT"
// typed, choosing "*.SMP" gives "sales.SMP". An index out of range changes nothing, but still ends
// the start-up phase.
void CFileSelectSession::ChangeType(int index) {
  const auto& entries = m_selector.GetFilterList().GetEntries();
  if (index < 1 || index > static_cast<int>(entries.size())) {
    m_firstTypeChange = false;
    return;
  }
  m_typeIndex = index;
  m_typePattern = entries[index - 1].pattern;
  CStr first = m_typePattern;
  int semicolon = first.FindChar(u';');
  // Only the first part of a combined entry supplies the extension: "*.RPT;*.SMP" gives ".RPT".
  if (semicolon >= 0) first = first.Left(semicolon);
  CStr extension = CFileSpec(first).GetExtension();
  if (extension.IsEqualText(u".*")) extension = u".SMP";
  m_selector.SetDefaultExtension(extension);

  // Without a typed name the saved one is used, and failing that "*", which becomes "*.SMP" for
  // the extension ".SMP".
  CStr name = m_typedName.IsEmpty()
                  ? (m_selector.GetSavedFileName().IsEmpty() ? CStr(u"*") : m_selector.GetSavedFileName())
                  : m_typedName;
  CFileSpec named(name);
  named.SetExtension(extension);
  // At start-up the typed name stays as the caller gave it; only a later change of type rewrites
  // its extension.
  if (!m_firstTypeChange) m_typedName = named.GetFileName();
  m_selector.UpdateInfoFromFile(named);
  // When saving, a type picked after start-up also moves the dialog to the save folder of that
  // kind, or to the remembered folder when the kind is not known.
  if (m_selector.GetMode().IsSaveMode() && m_selector.GetInfo() && !m_firstTypeChange) {
    const SFileKindInfo& kind = FindFileKindByText(named.GetFileName());
    CStr folder;
    if (IsKnownFileKind(kind.infoKey))
      folder = GetLibrarySaveFolder(kind.infoKey).GetFolder();
    else
      folder = m_selector.GetInfo()->GetFolder();
    // This may set the type index and pattern again through HandleLibrary, which assigns them
    // directly, so the two methods do not call each other in a circle.
    if (!folder.IsEmpty()) ChangeFolder(FolderSpec(folder));
  }
  m_firstTypeChange = false;
}

// The own face returns the rows its list shows, while the shell face reads the disk anew on each
// call. An empty type pattern matches no file there, and folder mode lists none.
std::vector<CFileSpec> CFileSelectSession::ListFiles() const {
  std::vector<CFileSpec> out;
  if (!IsShell()) {
    for (const SFileListEntry* row : m_selector.GetShownRows()) out.emplace_back(row->folder + row->fileName);
    return out;
  }
  if (m_selector.GetMode().IsFolderMode()) return out;
  CFileSpec current = FolderSpec(m_selector.GetCurrentFolder());
  std::vector<CFileSpec> folders;
  if (IsLibraryFileSpec(current))
    CollectLibraryFolders(current, folders);
  else
    folders.push_back(current);
  CHVFileFilter filter(m_selector.GetStatusMask(), m_selector);
  bool filtered = UsesItemFilter(m_selector.GetMode().mode);
  for (const CFileSpec& folder : folders) {
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder.GetFolder().ToUtf8()), ec);
    // A folder that cannot be opened is left out, and the other folders of a library are still
    // listed.
    if (ec) continue;
    std::vector<CFileSpec> files;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      if (!it->is_regular_file(ec)) continue;
      CFileSpec file(CStr::FromUtf8(it->path().string()));
      bool typeMatches = false;
      // The pattern is split at semicolons, and one matching part is enough. Blank parts are
      // ignored, so "*.RPT; ;*.SMP" acts like "*.RPT;*.SMP".
      CStr rest = m_typePattern;
      while (!typeMatches && !rest.IsEmpty()) {
        int pos = rest.FindChar(u';');
        CStr part = pos < 0 ? rest : rest.Left(pos);
        rest = pos < 0 ? CStr() : rest.Mid(pos + 1);
        part.Trim();
        typeMatches = !part.IsEmpty() && PatternAcceptsFile(part, file);
      }
      if (!typeMatches) continue;
      // The item filter comes after the pattern test, so it is asked only about files of the right
      // type.
      if (filtered && filter.IncludeItem(file) != CHVFileFilter::kShow) continue;
      files.push_back(file);
    }
    // Sorting is done folder by folder, so a library's files stay grouped in the order of its
    // folders.
    std::sort(files.begin(), files.end(), [](const CFileSpec& a, const CFileSpec& b) { return a.Compare(b) < 0; });
    out.insert(out.end(), files.begin(), files.end());
  }
  return out;
}

// ---- input ----

void CFileSelectSession::TypeName(const CStr& text) {
  // Typing replaces an earlier selection and an earlier typed path; if either stayed, PressOk
  // would take it in place of the new name.
  m_selected.clear();
  m_typedPath.Clear();
  m_typedName = text;
  if (IsShell()) return;
  // The own dialog's name field.
  CStr name = text;
  name.Trim();
  // The later of the two separators counts, so paths mixing both kinds are split correctly.
  int separator = std::max(name.ReverseFindFrom(u'/', 0), name.ReverseFindFrom(u'\\', 0));
  if (separator > 0) {
    CFileSpec path(name);
    CFileSpec folder;
    folder.SetFolder(path.GetFolder());
    if (!folder.FolderExists() || (IsSecuredMode() && !IsAllowedFolder(folder))) {
      // The folder field does not move there; OK then checks the path as typed.
      m_typedPath = path;
      m_typedName = path.GetFileName();
      m_selector.SetFileName(m_typedName);
      return;
    }
    // For "C:\Data\*.RPT" the dialog moves to "C:\Data\" and goes on with "*.RPT", which then
    // becomes the filter pattern below.
    m_selector.SetCurrentFolder(folder);
    name = path.GetFileName();
  }
  m_typedName = name;
  m_selector.SetFileName(name);
  // A name that is already listed needs no new filter.
  for (const SFileListEntry& row : m_selector.GetFileRows())
    if (row.fileName.IsEqual(name)) return;
  CFileSpec named(name);
  if (named.HasWildcards() && !name.IsEqual(m_selector.GetFilterPattern())) m_selector.SetFilterPattern(name);
}

// One selected row puts its name into the name field. Several put the filter pattern there, and
// PressOwnOk takes wildcards together with a selection as the sign to use the selected rows. An
// empty selection leaves the name as it is.
void CFileSelectSession::SelectFiles(const std::vector<CStr>& names) {
  m_selected = names;
  m_typedPath.Clear();
  m_selector.SetTakeAll(false);
  if (IsShell()) return;
  if (names.size() == 1)
    m_selector.SetFileName(names.front());
  else if (names.size() > 1)
    m_selector.SetFileName(m_selector.GetFilterPattern());
  m_typedName = m_selector.GetFileName();
}

// Only the own face puts the destination back; for the shell face nothing is changed here.
void CFileSelectSession::Cancel() {
  if (!IsShell()) m_selector.RestoreDestination();
}

CFileSelectSession::EResult CFileSelectSession::PressOk() {
  // Reset first, so that the id seen afterwards belongs to this press and not to an earlier
  // refusal.
  m_refusalId = 0;
  EResult result = IsShell() ? PressShellOk() : PressOwnOk();
  if (result == kAccepted) m_accepted = true;
  return result;
}

// ---- shell face ----

CFileSpec CFileSelectSession::CompleteName(const CFileSpec& spec) const {
  // With the default ".RPT", "sales" becomes "sales.RPT". A name that already has another
  // extension keeps it if its kind is known and a filter matches; otherwise the default is
  // appended, so "sales.v2" becomes "sales.v2.RPT".
  CStr extension = m_selector.GetDefaultExtension();
  if (!IsUsableExtension(extension)) return spec;
  CFileSpec out = spec;
  if (out.GetExtension().IsEmpty()) out.SetExtension(extension);
  // A name with the default extension is complete whatever its kind: completing it again would never end.
  if (out.GetExtension().CompareNoCase(extension) == 0) return out;
  if (FindFileKindByText(out.GetFileName()).kind != 0 && m_selector.GetFilterList().HasMatchingFilter(out)) return out;
  return CFileSpec(spec.GetFullPath() + extension);
}

// A file is accepted when its product text is in the file manager's listing filter or the
// selector's include list, whatever the case of the letters. A file without product text is
// accepted too.
bool CFileSelectSession::IsAcceptedApplication(const CFileSpec& spec) const {
  if (m_selector.GetMode().acceptAnyApplication != 0) return true;
  CFAttrGroup group;
  ReadFileAttributeGroup(spec, group);
  CStr name = group.GetText(kAttrProduct);
  if (name.IsEmpty()) return true;
  auto inList = [&](const std::vector<SFAttrEntry>& list) {
    return std::any_of(list.begin(), list.end(), [&](const SFAttrEntry& e) { return e.text.CompareNoCase(name) == 0; });
  };
  CFileManager* manager = GetFileManager();
  // Without a file manager the include list alone decides.
  return (manager && inList(manager->GetListingFilter())) || inList(m_selector.GetIncludeList());
}

bool CFileSelectSession::IsAcceptedStatus(const CFileSpec& spec) const {
  if (m_selector.IsStatusCheckSkipped()) return true;
  CFAttrGroup group;
  ReadFileAttributeGroup(spec, group);
  if (group.GetText(kAttrRecordVersion).IsEmpty()) return true;
  // The status is the low 16 bits of the version number: 0x00020008 has status 8.
  int32_t status = group.GetVersionNumber() & 0xFFFF;
  uint32_t mask = m_selector.GetStatusMask();
  // The same test as the item filter, so that what the view shows can be chosen.
  return mask == 0 || CHVFileFilter::IsStatusShown(mask, status);
}

CStr CFileSelectSession::GetApplicationText(const CFileSpec& spec) const {
  CFAttrGroup group;
  ReadFileAttributeGroup(spec, group);
  CStr text = group.GetText(kAttrProduct);
  CFileManager* manager = GetFileManager();
  // The addition is made only when both family names exist and the product's listing entry has the
  // value 2.
  if (manager && !manager->GetFamilyName(300).IsEmpty() && !manager->GetFamilyName(501).IsEmpty()) {
    for (const SFAttrEntry& e : manager->GetListingFilter()) {
      if (e.value == 2 && e.text.IsEqual(text)) {
        text += CStr::CStrFromId(1383);
        break;
      }
    }
  }
  return text;
}

// Checks one resolved file and may complete its name, so the caller has to go on with the changed
// spec. Save modes above 12 skip the folder, filter, application and status checks and get only
// the allowed path and overwrite checks.
CFileSelectSession::EResult CFileSelectSession::CheckShellFile(CFileSpec& spec) {
  const SFileSelectMode& mode = m_selector.GetMode();
  // Every chosen file must lie in an allowed folder, also a typed full path or a link.
  if (IsSecuredMode() && !IsAllowedPath(spec)) return Refuse(3689, CStr());
  if (mode.mode < 13) {
    if (!spec.FolderExists()) return Refuse(1932, spec.GetFolder());
    bool matched = m_selector.GetFilterList().HasMatchingFilter(spec);
    if (!mode.Option(SFileSelectMode::kMustExist)) {
      // A completed name is asked again, and then counts as matching.
      spec = CompleteName(spec);
      matched = true;
      if (IsSecuredMode() && !IsAllowedPath(spec)) return Refuse(3689, CStr());
    }
    if (!matched) return Refuse(1423, CStr());
    CFileSpec folder;
    folder.SetFolder(spec.GetFolder());
    // The dialog moves to the file's folder at this point, and stays there even if a later check
    // refuses the file.
    m_selector.SetCurrentFolder(folder);
    if (!IsAcceptedApplication(spec)) {
      m_refusalId = 1418;
      ShowMessageBox(FormatId(1418, spec.GetFileName(), GetApplicationText(spec)), nullptr, kSeverityNormal);
      return kRefused;
    }
    // Mode 2 saves, so a missing file is normal there. Elsewhere it is refused when the file must
    // exist, and otherwise the user is asked.
    if (mode.mode != 2 && !spec.FileExists()) {
      if (mode.Option(SFileSelectMode::kMustExist)) return Refuse(1504, spec.GetFullPath());
      if (AskOkCancel(FormatId(1501, spec.GetFileName()), nullptr, kSeverityNormal).IsCancel()) return RefuseSilently();
    }
    if (!IsAcceptedStatus(spec)) return Refuse(1523, CStr());
  }
  if (mode.IsSaveMode() && spec.FileExists()) {
    if (!mode.Option(SFileSelectMode::kOverwrite)) return Refuse(1503, spec.GetFileName());
    if (!AskYesNo(FormatId(1502, spec.GetFullPath()), nullptr, kSeverityNormal).IsYesOrOk()) return RefuseSilently();
  }
  return kAccepted;
}

CFileSelectSession::EResult CFileSelectSession::PressShellOk() {
  // Folder mode takes the first selected folder, or the current one when none is selected, and
  // needs no file name.
  const SFileSelectMode& mode = m_selector.GetMode();
  if (mode.IsFolderMode()) {
    CFileSpec folder;
    folder.SetFolder(m_selected.empty() ? m_selector.GetCurrentFolder() : Resolve(m_selected.front()).GetFullPath());
    if (!folder.FolderExists()) return Refuse(1932, folder.GetFolder());
    if (IsSecuredMode() && !IsAllowedFolder(folder)) return Refuse(3689, CStr());
    m_selector.ClearChosen();
    m_selector.AddChosen(folder.GetFolder());
    return kAccepted;
  }
  std::vector<CStr> names = m_selected;
  // Selected rows win over the typed name, which counts only when nothing is selected.
  if (names.empty() && !m_typedName.IsBlank()) names.push_back(m_typedName);
  if (names.empty()) return RefuseSilently();
  if (!mode.Option(SFileSelectMode::kMultiple) && names.size() > 1) names.resize(1);
  // Paths are collected here first and stored only after every name has passed, so a refusal
  // leaves the selector's earlier choice in place.
  std::vector<CStr> chosen;
  for (const CStr& name : names) {
    CFileSpec spec = Resolve(name);
    EResult result = CheckShellFile(spec);
    if (result != kAccepted) return result;
    if (spec.GetExtension().IsEmpty() && IsUsableExtension(m_selector.GetDefaultExtension())) {
      spec.SetExtension(m_selector.GetDefaultExtension());
      // The added extension makes it a different path, so the check is repeated.
      if (IsSecuredMode() && !IsAllowedPath(spec)) return Refuse(3689, CStr());
    }
    chosen.push_back(spec.GetFullPath());
  }
  m_selector.ClearChosen();
  for (const CStr& path : chosen) m_selector.AddChosen(path);
  return kAccepted;
}

// ---- own face ----

CFileSelectSession::EResult CFileSelectSession::PressOwnOk() {
  const SFileSelectMode& mode = m_selector.GetMode();
  CFileSpec current = FolderSpec(m_selector.GetCurrentFolder());
  // The current folder may have vanished since it was listed, so it is tested on every press.
  if (!current.FolderExists()) return Refuse(1932, current.GetFolder());
  CStr name = m_selector.GetFileName();
  name.Trim();
  bool wildcards = CFileSpec(name).HasWildcards();
  // With rows selected or all rows to be taken, a pattern in the name field is no new filter, and
  // the press goes on to choose files.
  if (wildcards && m_selected.empty() && !m_selector.IsTakeAll()) {
    // The pattern now filters the list; the dialog stays open.
    m_selector.SetFilterPattern(name);
    return kKeptOpen;
  }
  CStr secondText = m_selector.GetSecondText();
  m_selector.SetSecondText(secondText.Trim());
  // Unlike the shell face, the earlier choice is dropped before the checks, so a refusal from here
  // on leaves nothing chosen.
  m_selector.ClearChosen();
  CFileSpec spec;
  spec.SetFolder(IsLibraryFileSpec(current) ? ResolveLinkedFileSpec(current) : current.GetFolder());
  spec.SetFileName(name);
  if (!m_typedPath.IsEmpty()) {
    // The folder field's error: the typed folder is missing.
    if (!m_typedPath.FolderExists()) return Refuse(1932, m_typedPath.GetFolder());
    // The typed path wins over the current folder, because TypeName did not move the dialog there.
    spec = m_typedPath;
  } else if (m_selected.size() == 1 && !wildcards) {
    // The selected row is the file of its own folder (a library lists several).
    for (const SFileListEntry* row : m_selector.GetShownRows()) {
      if (!row->fileName.IsEqual(name)) continue;
      spec = CFileSpec(row->folder + row->fileName);
      break;
    }
  }
  // A name without an extension takes that of the initial file, if it has one.
  if (spec.GetExtension().IsEmpty() && !m_selector.GetInitialSpec().GetExtension().IsEmpty())
    spec.SetExtension(m_selector.GetInitialSpec().GetExtension());

  std::vector<CStr> chosen;
  std::vector<const SFileListEntry*> shown = m_selector.GetShownRows();
  // Three sources are tried in turn: the selected rows, all shown rows, and the single name. Rows
  // supply their own folder, since a library's files may lie in several.
  if (!m_selected.empty() && wildcards) {
    for (const CStr& selected : m_selected) {
      for (const SFileListEntry* row : shown)
        if (row->fileName.IsEqual(selected)) chosen.push_back(row->folder + row->fileName);
      if (!mode.Option(SFileSelectMode::kMultiple) && !chosen.empty()) break;
    }
  } else if (m_selector.IsTakeAll() && !shown.empty()) {
    for (const SFileListEntry* row : shown) chosen.push_back(row->folder + row->fileName);
  } else {
    if (!spec.IsCompletePath()) return RefuseSilently();
    if (mode.Option(SFileSelectMode::kStatus) && spec.FileExists()) {
      // OK in the message means try again, so the loop ends only when the file can be written or
      // the user cancels.
      while (!spec.CanWrite(true)) {
        CStr compact = spec.GetCompactPath(54);
        if (AskOkCancel(FormatId(1405, compact), nullptr, kSeverityNormal).IsCancel()) return RefuseSilently();
      }
      CFAttrGroup group;
      if (!ReadFileAttributeGroup(spec, group)) return Refuse(1404, spec.GetFileName());
      int32_t status = group.GetVersionNumber() & 0xFFFF;
      uint32_t mask = m_selector.GetStatusMask();
      // Each status is a bit of the mask, and 0 lets all pass. With mask 6, status 4 passes
      // because 4 & 6 is 4, while 8 & 6 is 0 and refuses with text 1519.
      if (mask != 0 && (static_cast<uint32_t>(status) & mask) == 0)
        return Refuse(status == 8 ? 1519 : 1518, spec.GetFileName());
    }
    chosen.push_back(spec.GetFullPath());
  }
  if (chosen.empty()) return RefuseSilently();
  if (IsSecuredMode()) {
    // One path outside the allowed folders refuses the whole choice.
    for (const CStr& path : chosen)
      if (!IsAllowedPath(CFileSpec(path))) return Refuse(3689, CStr());
  }
  // Only the first path is tested for existence; further ones can come only from listed rows.
  CFileSpec first(chosen.front());
  if (first.FileExists()) {
    if (mode.mode >= 14) {
      if (!mode.Option(SFileSelectMode::kOverwrite)) return RefuseSilently();
      if (!AskYesNo(FormatId(1502, first.GetFullPath()), nullptr, kSeverityNormal).IsYesOrOk()) return RefuseSilently();
    }
  } else {
    if (mode.Option(SFileSelectMode::kMustExist)) return Refuse(1504, first.GetFullPath());
    if ((mode.mode == 3 || mode.mode == 4) &&
        !AskYesNo(FormatId(1501, first.GetFileName()), nullptr, kSeverityNormal).IsYesOrOk())
      return RefuseSilently();
  }
  for (const CStr& path : chosen) m_selector.AddChosen(path);
  // The folder is remembered only once the choice is accepted, so a refused press does not change
  // it.
  if (CFileSelectorInfo* info = m_selector.GetInfo()) {
    CFileSpec folder;
    folder.SetFolder(first.GetFolder());
    info->Remember(folder);
  }
  return kAccepted;
}
