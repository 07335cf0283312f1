/*
 * Runs one file choice from start state to result. The constructor derives folder, filter pattern,
 * file name and default extension from the initial path, the mode and the info, and callers then
 * add filters and names. RunSelection lets a face drive a session that fills the chosen paths; for
 * the shell face FinishShellChoice then settles info and destination. Listing is separate:
 * RefreshFileRows reads the current folder into the rows, applying the include and exclusion
 * lists, and IsRowShown narrows them by status and pattern on demand. A changed name list
 * therefore needs a new listing, while a changed status or pattern doesn't.
 */
#include "ui/fileselect/FileSelector.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "platform/win/dialogs/CommonDialogs.h"
#include "platform/win/WindowSystem.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/FileSelectSession.h"
#include "ui/fileselect/LibraryFile.h"

namespace fs = std::filesystem;

namespace {

// The static inside the function is built on first use, so a factory can be installed during
// static initialisation of another source file.
FileSelectFaceFactory& FaceFactory() {
  static FileSelectFaceFactory factory;
  return factory;
}

// The patterns of an entry, split at ";".
std::vector<CStr> SplitPatterns(const CStr& patterns) {
  // "*.A; *.B;" gives "*.A" and "*.B": trimming removes the blank after the separator, and empty
  // parts are dropped.
  std::vector<CStr> out;
  CStr rest = patterns;
  while (!rest.IsEmpty()) {
    int pos = rest.FindChar(u';');
    CStr part = pos < 0 ? rest : rest.Left(pos);
    rest = pos < 0 ? CStr() : rest.Mid(pos + 1);
    part.Trim();
    if (!part.IsEmpty()) out.push_back(part);
  }
  return out;
}

// The extension carries its dot, so "*.SMP" gives ".SMP" and "*.*" gives ".*".
CStr ExtensionOf(const CStr& pattern) { return CFileSpec(pattern).GetExtension(); }

}  // namespace

// Only extensions are compared, so "AB*.SMP" accepts "X.SMP" too. The ".*" test comes first
// because it must also accept files that have no extension.
bool PatternAcceptsFile(const CStr& pattern, const CFileSpec& file) {
  CStr extension = ExtensionOf(pattern);
  if (extension.IsEqualText(u".*")) return true;
  if (extension.IsEmpty() || file.GetExtension().IsEmpty()) return false;
  return WildcardMatch(file.GetExtension(), extension);
}

// ---- filter list ----

void SFileFilterList::Add(const CStr& description, const CStr& pattern) {
  // An entry is a duplicate only when both texts are equal; the same pattern under another
  // description is added.
  for (const SFileFilter& e : m_entries)
    if (e.description.IsEqual(description) && e.pattern.IsEqual(pattern)) return;
  m_entries.push_back({description, pattern});
}

void SFileFilterList::AddFront(const CStr& description, const CStr& pattern) {
  for (const SFileFilter& e : m_entries)
    if (e.description.IsEqual(description) && e.pattern.IsEqual(pattern)) return;
  m_entries.insert(m_entries.begin(), SFileFilter{description, pattern});
}

void SFileFilterList::AddAllFiles() {
  // Here the pattern alone decides, so an all-files entry with a description of its own keeps the
  // standard one out.
  for (const SFileFilter& e : m_entries)
    if (e.pattern.IsEqualText(u"*.*")) return;
  Add(CStr::CStrFromId(1378), u"*.*");
}

// Combined entries are split and count here, unlike in FindMatchingEntry, which needs an entry
// that stands for a single kind.
bool SFileFilterList::HasMatchingFilter(const CFileSpec& file) const {
  for (const SFileFilter& e : m_entries)
    for (const CStr& pattern : SplitPatterns(e.pattern))
      if (PatternAcceptsFile(pattern, file)) return true;
  return false;
}

const SFileFilter* SFileFilterList::FindMatchingEntry(const CFileSpec& file) const {
  if (file.GetExtension().IsEmpty()) return nullptr;
  for (const SFileFilter& e : m_entries) {
    // The separator with its blank is what AddFilterPattern writes, and it marks a combined entry.
    if (e.pattern.FindText(u"; ") >= 0) continue;
    // This is a plain comparison without wildcards, so "*.*" is not found for "A.SMP". The
    // returned pointer goes into the entry vector and is good only until the list changes.
    if (ExtensionOf(e.pattern).CompareNoCase(file.GetExtension()) == 0) return &e;
  }
  return nullptr;
}

void SetFileSelectFaceFactory(FileSelectFaceFactory factory) { FaceFactory() = std::move(factory); }

// ---- construction ----

std::vector<SFileFilter>& GetImportTypeList() {
  static std::vector<SFileFilter> types;
  return types;
}

// The mode is kept by reference, and the filter list keeps its address, so the caller's mode
// object must outlive the selector.
CFileSelector::CFileSelector(const SFileSelectMode& mode, const CFileSpec& initialSpec, CFileSelectorInfo* info,
                             uint32_t statusMask, const CStr& secondText, CWnd* parent)
    : m_info(info),
      m_mode(mode),
      m_secondText(secondText),
      m_parent(parent),
      m_filters(mode),
      m_statusMask(statusMask) {
  m_filters.Add(CStr(), mode.filter);
  m_savedDest = m_dest;

  CFileSpec spec = initialSpec;
  // The info's folder is used only when the caller gave none. A library location replaces the
  // whole path, file name included; a plain folder leaves the caller's file name in place.
  if (spec.GetFolder().IsEmpty() && info && !info->GetFolder().IsEmpty()) {
    if (info->IsLibrary())
      spec = info->GetLocation();
    else
      spec.SetFolder(info->GetFolder());
  }
  EnsureFolder(spec, 0, CStr());

  bool library = IsLibraryFileSpec(spec);
  // For a library the current "folder" is the full path of the library file itself.
  // SetCurrentFolder stores the same form, and RefreshFileRows tells the two apart again.
  m_folder = library ? spec.GetFullPath() : spec.GetFolder();
  m_folderFieldText = m_folder;

  CStr pattern;
  // The first source that has a pattern wins: the initial file's extension (a path ending in
  // "A.SMP" gives "*.SMP"), the mode's filter, the info's pattern, then "*.*". A library skips the
  // first and third.
  if (!library && !spec.GetExtension().IsEmpty()) {
    pattern = CStr(u"*") + spec.GetExtension();
  } else {
    pattern = mode.filter;
    if (pattern.IsEmpty())
      pattern = (library || !info || info->GetPattern().IsEmpty()) ? CStr(u"*.*") : info->GetPattern();
  }
  m_filterPattern = pattern;
  m_filters.SetCurrentPattern(pattern);

  const SFileKindInfo* kind = &FindFileKindByText(pattern);
  // A library's path says nothing about the kind of files in it, so the kind is looked up by the
  // library's name.
  if (library && kind->infoKey != kNoInfoKey) kind = &FindFileKindByKey(FindInfoKeyByLibraryName(spec.GetFileName()));
  if (kind->kind != 0) {
    // The kind's own entry replaces the initial one; the list still counts as the default one.
    m_filters.Clear();
    m_filters.Add(kind->GetDescription(), kind->pattern);
  }

  // Comes after the kind's entry so that the import types replace it. The filter pattern and
  // current pattern set above stay as they are.
  if (mode.mode == 10 && !GetImportTypeList().empty()) {
    m_filters.Clear();
    for (const SFileFilter& type : GetImportTypeList()) m_filters.Add(type.description, type.pattern);
  }

  // Without a real file name the name field starts with the pattern.
  m_fileName = library || spec.GetFileName().IsEmpty() ? pattern : spec.GetFileName();
  m_initialSpec = spec;
  m_defaultExtension = !spec.GetExtension().IsEmpty() && !library ? spec.GetExtension() : ExtensionOf(mode.filter);

  if (mode.mode != 1 && mode.mode != 2) CreateOwnDialogState();
  // Saved last, so that the copies hold the finished start values.
  m_savedFileName = m_fileName;
  m_savedSecondText = m_secondText;
  m_savedFilterPattern = m_filterPattern;
}

void CFileSelector::CreateOwnDialogState() {
  if (m_mode.Option(SFileSelectMode::kStatus)) {
    // Statuses outside the mask are not offered and their files not listed.
    bool matched = false;
    // A mask of 0 offers every status. With mask 6, status 4 is offered (4 & 6 = 4), while status
    // 8 goes to the exclusion list as the text "8".
    for (const SStatusEntry& e : GetStatusList()) {
      if (m_statusMask == 0 || (static_cast<uint32_t>(e.status) & m_statusMask) != 0) {
        if (m_info && e.status == m_info->GetStatusFilter()) matched = true;
      } else {
        m_exclusion.push_back({kAttrRecordVersion, CStr::FromUtf8(std::to_string(e.status)), 0});
      }
    }
    // The status remembered in the info is taken over only if it is still offered; 0 means no
    // particular status is asked for. A match implies that there is an info.
    m_statusValue = matched ? m_info->GetStatusFilter() : 0;
  }
  if (m_mode.Option(SFileSelectMode::kUseDestination)) {
    m_dest.SetFileSpec(m_mode.altFilter);
    // Saved again so that RestoreDestination returns to the mode's destination, not to the empty
    // one the constructor saved.
    m_savedDest = m_dest;
  }
}

// ---- filters and names ----

void CFileSelector::AddFilterPattern(const CStr& description) {
  const auto& entries = m_filters.GetEntries();
  // With fewer than two entries there is nothing to combine.
  if (entries.size() < 2) return;
  CStr joined;
  for (const SFileFilter& e : entries) {
    if (e.pattern.FindText(u"; ") >= 0) continue;  // an earlier combined entry
    if (!joined.IsEmpty()) joined += CStr(u"; ");
    joined += e.pattern;
  }
  // Entries "*.A" and "*.B" get "*.A; *.B" in front of them. Repeating the call with the same
  // description changes nothing, since earlier combined entries are not joined in and AddFront
  // drops the duplicate.
  m_filters.AddFront(description, joined);
}

void CFileSelector::AddFileKindFilter(int32_t kind) {
  if (kind < kFirstFilterKind || kind > kLastFilterKind) return;
  const SFileKindInfo& info = FindFileKindInfo(kind);
  if (info.kind != kind) return;  // kinds 23 and 30 do not exist
  // The first valid kind displaces the constructor's entries; later ones append. An invalid kind
  // has already returned, so it leaves the defaults alone.
  if (m_filtersDefault) {
    m_filters.Clear();
    m_filtersDefault = false;
  }
  m_filters.Add(info.GetDescription(), info.pattern);
}

void CFileSelector::SetFilterKinds(const std::vector<int32_t>& kinds, const CStr& description) {
  if (m_filtersDefault) {
    m_filters.Clear();
    m_filtersDefault = false;
  }
  // The combined entry is built from what is in the list, so the kinds must be added first. Two
  // valid kinds on a fresh selector give three entries, the combined one in front.
  for (int32_t kind : kinds) AddFileKindFilter(kind);
  AddFilterPattern(description);
}

void CFileSelector::AddIncludeName(const CStr& text) { m_include.push_back({kAttrProduct, text, 0}); }
void CFileSelector::AddExclusionName(const CStr& text) { m_exclusion.push_back({kAttrProduct, text, 0}); }

void CFileSelector::AddRegisteredNamesOfGroup(int32_t group) {
  CFileManager* manager = GetFileManager();
  if (group == 0 || !manager) return;
  // The entries are appended without a duplicate check and take effect at the next listing.
  for (const SFAttrEntry& e : manager->GetListingFilter())
    if (e.value == group) m_exclusion.push_back(e);
}

void CFileSelector::ApplyListFlag() {
  if (m_mode.Option(SFileSelectMode::kMultiple)) m_takeAll = true;
}

void CFileSelector::SetStatusValue(int32_t status) {
  m_statusValue = status;
  // Written through to the info so that a later selector with the same info can start with this
  // status, see CreateOwnDialogState.
  if (m_info) m_info->SetStatusFilter(status);
}

std::vector<CFileSpec> CFileSelector::GetSelectedFiles() const {
  std::vector<CFileSpec> out;
  for (const CStr& path : m_chosen) out.emplace_back(path);
  return out;
}

// ---- folder and rows ----

int CFileSelector::SetCurrentFolder(const CFileSpec& spec) {
  if (spec.GetFolder().IsEmpty()) return 1;
  if (spec.GetRoot().IsEmpty()) return 0;
  bool library = IsLibraryFileSpec(spec);
  if (!library && !spec.FolderExists()) return 0;
  CStr folder = library ? spec.GetFullPath() : spec.GetFolder();
  // Staying in the same folder does not read it again.
  if (folder.IsEqual(m_folder)) return 0;
  m_folder = folder;
  m_folderFieldText = folder;
  RefreshFileRows();
  return 1;
}

void CFileSelector::RefreshFileRows() {
  m_rows.clear();
  CFileSpec folder;
  // SetFolder would take a library file's path for a folder, so it is set as a path.
  if (CFileSpec(m_folder).GetExtension().CompareNoCaseText(u".library-ms") == 0)
    folder.SetPath(m_folder);
  else
    folder.SetFolder(m_folder);
  if (folder.GetFolder().IsEmpty()) return;
  ListFolderRows(folder, m_rows, m_include, m_exclusion);
  if (m_mode.Option(SFileSelectMode::kStatus)) {
    for (SFileListEntry& row : m_rows) {
      row.text.Empty();
      for (const SStatusEntry& e : GetStatusList()) {
        // A status that is not in the list leaves the text empty.
        if (e.status == NormalizeStatus(row.recordVersion)) {
          row.text = e.description;
          break;
        }
      }
    }
  }
}

bool CFileSelector::IsRowShown(const SFileListEntry& row) const {
  if (m_mode.Option(SFileSelectMode::kStatus)) {
    int32_t status = row.recordVersion;
    // For these masks the version is read from the file itself; if that fails, the row's version
    // stands. The path is joined without a separator, so the row's folder must end in one.
    if (m_statusMask >= 256) {
      CFAttrGroup group;
      if (ReadFileAttributeGroup(CFileSpec(row.folder + row.fileName), group)) status = group.GetVersionNumber();
    }
    // With value 4, status 4 passes, 6 passes because it shares the bit (6 & 4 = 4), and 2 is
    // hidden. Status 128 is hidden when the value is 0 and shows only when the value contains that
    // bit.
    if (status == 128 || (m_statusValue != 0 && status != m_statusValue)) {
      if ((status & m_statusValue) == 0) return false;
    } else if (!(m_statusValue == 0 || status == m_statusValue)) {
      return false;
    }
  }
  // The pattern is parsed again only when its text changes. This const method writes the cache, so
  // it must not run on two threads at once.
  if (m_parsedPatternText.Text() != m_filterPattern.Text()) {
    m_parsedPatternText = m_filterPattern;
    m_parsedPattern = CFileSpec(m_filterPattern);
  }
  return CFileSpec(row.fileName).MatchesPattern(m_parsedPattern);
}

// The pointers go into the rows and are invalid after the next RefreshFileRows.
std::vector<const SFileListEntry*> CFileSelector::GetShownRows() const {
  std::vector<const SFileListEntry*> out;
  for (const SFileListEntry& row : m_rows)
    if (IsRowShown(row)) out.push_back(&row);
  return out;
}

// ---- running ----

bool CFileSelector::RunSelection() {
  // Keeps a face made by the factory alive until the end of the run. A face given by SetFace comes
  // first and stays the caller's.
  std::unique_ptr<CFileSelectFace> owned;
  CFileSelectFace* face = m_face;
  if (!face && FaceFactory()) {
    owned = FaceFactory()(*this);
    face = owned.get();
  }
  if (!face) {
    // As when the dialog cannot be made.
    m_cancelled = true;
    return false;
  }
  CFileSelectSession session(*this);
  // The face's answer alone is not enough; the session must have accepted as well.
  bool chosen = face->Run(session) && session.IsAccepted();
  if (!chosen) session.Cancel();
  if (UsesOwnDialog()) {
    m_cancelled = !chosen;
    return chosen;
  }
  bool result = false;
  if (chosen) {
    // Set before the final steps, because FinishShellChoice sets it back when the destination
    // dialog is cancelled.
    m_cancelled = false;
    result = FinishShellChoice(*face);
  } else {
    m_cancelled = true;
  }
  RefreshFileRows();
  return result;
}

namespace {
EditDestinationHook& DestinationHook() {
  static EditDestinationHook hook;
  return hook;
}
}  // namespace

void SetEditDestinationHook(EditDestinationHook hook) { DestinationHook() = std::move(hook); }

bool RunEditDestinationHook(CReportDest& working, bool exportDialog, bool multiple) {
  const EditDestinationHook& hook = DestinationHook();
  return hook ? hook(working, exportDialog, multiple) : true;
}

bool CFileSelector::FinishShellChoice(CFileSelectFace& face) {
  CFileSpec spec(GetSelectedFile());
  // Must come before the folder is remembered: it can switch to the info of the chosen file's
  // kind, and the folder belongs there.
  UpdateInfoFromFile(spec);
  if (m_info && !spec.IsEmpty()) {
    CFileSpec folder;
    folder.SetFolder(spec.GetFolder());
    m_info->Remember(folder);
  }
  bool multiple = false;
  if (m_chosen.size() >= 2) {
    if (m_mode.mode == 7 || m_mode.mode == 8) {
      spec.SetFileName(CStr::CStrFromId(1642));
    } else {
      spec.SetFileName(u"*.*");
      multiple = true;
    }
  }
  // Saved before the chosen path goes in, so a cancelled dialog restores the destination from
  // before the choice.
  m_savedDest = m_dest;
  m_dest.SetFileSpec(spec.GetFullPath());
  if (!m_mode.Option(SFileSelectMode::kUseDestination)) return true;
  bool exportDialog = m_mode.mode == 9;
  CReportDest working = m_dest;
  if (!face.EditDestination(working, exportDialog, multiple)) {
    m_dest = m_savedDest;
    m_cancelled = true;
    return false;
  }
  // The dialog may have changed the name, so the pattern for several files is put back. An export
  // keeps the edited name.
  if (!exportDialog && multiple) working.GetFileSpec().SetFileName(u"*.*");
  m_dest = working;
  return true;
}

void CFileSelector::UpdateInfoFromFile(const CFileSpec& spec) {
  // A selector without an info never gains one here, and the import selector keeps the one it was
  // given.
  if (!m_info || m_mode.mode == 10) return;
  const SFileFilter* entry = m_filters.FindMatchingEntry(spec);
  if (!entry) return;
  const SFileKindInfo& kind = FindFileKindByText(entry->pattern);
  if (kind.kind != 0) m_info = &GetDirectoryInfoOfKind(kind.kind);
}

// ---- pictures ----

CFileSpec SelectImageFile() {
  SFileSelectMode mode = GetFileSelectMode(1);
  mode.SetTitleId(2655);
  mode.SetActionTextId(2432);
  mode.SetListFlag(false);
  mode.SetOptionFlag(true);
  CFileSpec initial;
  initial.SetFolder(GetSettingsDirectorySpec().GetFolder());
  initial.SetFileName(u"*.EMF");
  CFileSelector selector(mode, initial, nullptr, 0, CStr(), nullptr);
  // The selector is built even when the desktop's dialog is used, because its filter list supplies
  // that dialog's filters.
  selector.SetFilterKinds({33, 34}, CStr::CStrFromId(1353));
  if (platform::win::HasChooseOpenFileHandler()) {
    // The desktop's own open dialog, on the same title, folder and filters.
    platform::win::OpenFileChoice choice;
    choice.title = CStr::CStrFromId(2655).Text();
    choice.folder = GetSettingsDirectorySpec().GetFullPath().Text();
    for (const SFileFilter& filter : selector.GetFilterList().GetEntries())
      choice.filters.emplace_back(filter.description.Text(), filter.pattern.Text());
    if (!platform::win::ChooseOpenFile(platform::win::System().GetMainWindow(), choice)) return CFileSpec();
    return CFileSpec(CStr(choice.path));
  }
  if (!selector.RunSelection()) return CFileSpec();
  return CFileSpec(selector.GetSelectedFile());
}

// ---- listing ----

bool ReadFileAttributeGroup(const CFileSpec& file, CFAttrGroup& group) {
  std::ifstream in(fs::path(file.GetFullPath().ToUtf8()), std::ios::binary);
  if (!in) return false;
  ReadSubsetFileAttributes read(in);
  if (!read.IsRead()) return false;
  group = read.GetGroup();
  return true;
}

int ListFolderRows(const CFileSpec& folder, std::vector<SFileListEntry>& rows, const std::vector<SFAttrEntry>& include,
                   const std::vector<SFAttrEntry>& exclusion) {
  // With a manager its result is returned as it is, and the direct reading below is not used.
  if (CFileManager* manager = GetFileManager()) return manager->ListFolder(folder, rows, include, exclusion);
  rows.clear();
  std::vector<CFileSpec> folders;
  if (IsLibraryFileSpec(folder)) {
    // A library can stand for several folders; each row records the folder it came from.
    CollectLibraryFolders(folder, folders);
  } else {
    CFileSpec plain;
    plain.SetFolder(folder.GetFolder());
    folders.push_back(plain);
  }
  for (const CFileSpec& f : folders) {
    std::error_code ec;
    fs::directory_iterator it(fs::path(f.GetFolder().ToUtf8()), ec);
    // A folder that cannot be opened is skipped and the others are still listed.
    if (ec) continue;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      if (!it->is_regular_file(ec)) continue;
      CFileSpec file(CStr::FromUtf8(it->path().string()));
      CFAttrGroup group;
      // The result is not checked: a file without readable attributes goes on with an empty group
      // and can still be listed.
      ReadFileAttributeGroup(file, group);
      // Exclusion is tested first, so a file that matches both lists is left out. An empty list
      // does not filter.
      if (!exclusion.empty() && !group.MatchesNone(exclusion, false)) continue;
      if (!include.empty() && group.MatchesNone(include, true)) continue;
      SFileListEntry row;
      row.fileName = file.GetFileName();
      row.folder = f.GetFolder();
      row.description = group.GetText(kAttrDescription);
      row.attribute0 = group.GetText(kAttrProduct);
      row.attribute9 = group.GetText(kAttrListingText);
      row.recordVersion = group.GetVersionNumber();
      rows.push_back(row);
    }
  }
  return 0;
}
