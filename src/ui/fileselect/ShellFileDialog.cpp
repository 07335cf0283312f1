/*
 * Shows the dialog for opening, saving or choosing a folder, built from ordinary window controls.
 * RunShellDialog creates a CShellFileDialog and blocks in Show until the dialog ends. User actions
 * arrive in OnMessage and pass through CDialogEventHandler to the CFileSelectSession, which
 * accepts or refuses them; the handler answers 0 to go on and 1 to stop. The current folder lives
 * in the selector, and Refresh rebuilds the rows from it after a move. The result is read from the
 * selector's chosen paths, and an accepted OK also stores the column layout in the application
 * profile.
 */
#include "ui/fileselect/ShellFileDialog.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/settings/OptionKeyNotify.h"
#include "foundation/runtime/DateTime.h"
#include "platform/win/commoncontrols/ListViewControl.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/controls/EditControl.h"
#include "platform/win/controls/ListBoxControl.h"
#include "platform/win/controls/StaticControl.h"
#include "platform/win/dialogs/CommonDialogs.h"
#include "platform/win/dialogs/Dialog.h"
#include "security/UserSecurity.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/FileSelectSession.h"
#include "ui/fileselect/LibraryFile.h"

namespace fs = std::filesystem;
namespace win = platform::win;

namespace {

constexpr const char16_t* kShellPropertyFormat = u"{B725F130-47EF-101A-A5F1-02608C9EEBAC}";
constexpr const char16_t* kSection = u"FileSelector";

// An empty spec means that no override is set, and GetApplicationProfileSpec then works out the
// path from the environment.
CFileSpec& ProfileOverride() {
  static CFileSpec spec;
  return spec;
}

// "/data/rep/" gives "rep". The root "/" has no last component and is returned whole, so a place
// always has a name unless the folder text is empty.
CStr LastComponent(const CStr& folder) {
  std::string text = folder.ToUtf8();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  size_t slash = text.find_last_of('/');
  std::string last = slash == std::string::npos ? text : text.substr(slash + 1);
  return CStr::FromUtf8(last.empty() ? text : last);
}

bool IsDirectory(const CStr& path) {
  std::error_code ec;
  return !path.IsEmpty() && fs::is_directory(fs::path(path.ToUtf8()), ec);
}

int64_t LastWriteSeconds(const CStr& path) {
  std::error_code ec;
  auto time = fs::last_write_time(fs::path(path.ToUtf8()), ec);
  if (ec) return 0;
  // The file clock has an epoch of its own; the conversion gives seconds since 1970, which
  // CDateTime is built from. The 0 returned on an error makes ShowRows leave the date blank.
  auto sys = std::chrono::file_clock::to_sys(time);
  return std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
}

const std::u16string& U16(const CStr& s) { return s.Text(); }

}  // namespace

// ---- options, properties, layout, places ----

uint32_t ComputeShellDialogOptions(uint32_t existing, const SFileSelectMode& mode, bool saveDialog, bool secured) {
  // Bits the mode governs are set or cleared whatever the caller passed in, while the others pass
  // through. For a save dialog the multi-select bit is left as it came.
  uint32_t options = existing;
  const uint32_t mustExist = kFosPathMustExist | kFosFileMustExist;
  if (mode.Option(SFileSelectMode::kMustExist))
    options |= mustExist;
  else
    options &= ~mustExist;
  if (!saveDialog) {
    if (mode.mode == 12) options |= kFosPickFolders;
    if (mode.Option(SFileSelectMode::kMultiple))
      options |= kFosAllowMultiSelect;
    else
      options &= ~kFosAllowMultiSelect;
    options |= kFosForceFileSystem | kFosHidePinnedPlaces;
  } else {
    // The overwrite prompt bit also serves as the mark of a save dialog: the event handler tests
    // it to choose between posting and sending an OK.
    options |= kFosOverwritePrompt | kFosForceFileSystem | kFosHidePinnedPlaces;
    if (secured) options |= kFosNoTestFileCreate;
  }
  return options;
}

SPropertyKey PropertyItemNameDisplay() { return {kShellPropertyFormat, 10}; }
SPropertyKey PropertyDateModified() { return {kShellPropertyFormat, 14}; }
SPropertyKey PropertyFileId() { return {u"{3BA5D24E-A8A5-4D08-9C1F-ED8E3523F1B2}", 9}; }
SPropertyKey PropertyFileStatus() { return {u"{D73652B0-49BC-4CD1-99BE-8334B872A8C6}", 3}; }

// The override comes first, then XDG_CONFIG_HOME, then .config below HOME. A variable that is set
// but empty counts as not set. With none of them the spec is empty, and the column layout is
// neither loaded nor saved.
CFileSpec GetApplicationProfileSpec() {
  if (!ProfileOverride().IsEmpty()) return ProfileOverride();
  std::string base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::string(home) + "/.config";
  if (base.empty()) return CFileSpec();
  return CFileSpec(CStr::FromUtf8(base + "/Harvelle/aldrane.ini"));
}

void SetApplicationProfileSpec(const CFileSpec& spec) { ProfileOverride() = spec; }

std::vector<SPropertyKey> LoadShellColumnLayout() {
  std::vector<SPropertyKey> columns;
  CFileSpec profile = GetApplicationProfileSpec();
  if (profile.IsEmpty()) return columns;
  int32_t count = 0;
  profile.GetProfileInt(kSection, u"ColumnCount", count, 0);
  // A damaged count cannot run away: -1 becomes 0, and a huge number becomes kMaxShellColumns.
  count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(kMaxShellColumns));
  for (int32_t i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    SPropertyKey key;
    // The format ids used here are 38 characters long with their braces, which fits the limit of
    // 39.
    profile.GetProfileString(kSection, CStr::FromUtf8("ColumnUID" + n), key.formatId, 39, CStr());
    int32_t pid = 0;
    profile.GetProfileInt(kSection, CStr::FromUtf8("ColumnPID" + n), pid, 0);
    key.pid = static_cast<uint32_t>(pid);
    columns.push_back(key);
  }
  return columns;
}

bool SaveShellColumnLayout(const std::vector<SPropertyKey>& columns) {
  CFileSpec profile = GetApplicationProfileSpec();
  if (profile.IsEmpty()) return false;
  CFileSpec folder;
  folder.SetFolder(profile.GetFolder());
  std::error_code ec;
  // The folder may not exist before the first save. An error is not looked at here, because the
  // writes below then report the failure.
  fs::create_directories(fs::path(folder.GetFolder().ToUtf8()), ec);
  size_t count = std::min(columns.size(), kMaxShellColumns);
  // The count is what Load goes by, so entries of an earlier, longer layout may stay in the file
  // without being read.
  bool ok = profile.WriteProfileInt(kSection, u"ColumnCount", static_cast<int32_t>(count)) != 0;
  for (size_t i = 0; i < count && ok; ++i) {
    std::string n = std::to_string(i);
    ok = profile.WriteProfileString(kSection, CStr::FromUtf8("ColumnUID" + n), columns[i].formatId) != 0 &&
         profile.WriteProfileInt(kSection, CStr::FromUtf8("ColumnPID" + n), static_cast<int32_t>(columns[i].pid)) != 0;
  }
  return ok;
}

// Used when no layout is stored. Mode 10 without the status option gives name and date; other
// modes get the file id between them, followed by the status when the option is set.
std::vector<SPropertyKey> DefaultShellColumns(const SFileSelectMode& mode) {
  std::vector<SPropertyKey> columns{PropertyItemNameDisplay()};
  if (mode.mode != 10) columns.push_back(PropertyFileId());
  if (mode.Option(SFileSelectMode::kStatus)) columns.push_back(PropertyFileStatus());
  columns.push_back(PropertyDateModified());
  return columns;
}

// The order here is the order in the places list, and the index of a place is its index there.
// Libraries come first by ascending key, then the settings directory, then the places that depend
// on secured mode.
std::vector<SShellPlace> CollectShellPlaces() {
  std::vector<SShellPlace> places;
  ForEachLibraryInfo([&](int32_t key, const CFileSelectorInfo& info) {
    if (key == kNoInfoKey || !info.IsLibraryPresent()) return;
    const CFileSpec& location = info.GetLocation();
    if (IsLibraryFileSpec(location)) places.push_back({location.GetName(), location});
  });
  CFileSpec settings = GetSettingsDirectorySpec();
  if (!settings.GetFolder().IsEmpty()) places.push_back({LastComponent(settings.GetFolder()), settings});
  auto addFolder = [&](const CStr& name, const CStr& folder) {
    // Skips places without a folder, such as directory info 9 while only the fallback info
    // answers.
    if (folder.IsEmpty()) return;
    CFileSpec spec;
    spec.SetFolder(folder);
    places.push_back({name, spec});
  };
  // In secured mode the home folder, the libraries folder and the root of the disk are not
  // offered; the repository folder takes their place.
  if (IsSecuredMode()) {
    CStr repository = GetSelectorSharedText();
    addFolder(LastComponent(repository), repository);
  } else {
    if (const char* home = std::getenv("HOME"); home && *home) addFolder(u"Favorites", CStr::FromUtf8(home));
    addFolder(u"Libraries", GetDirectoryInfo(9).GetFolder());
    addFolder(u"Computer", u"/");
  }
  return places;
}

CStr GetDialogDefaultExtension(const CFileSelector& selector) {
  CStr extension = selector.GetInitialSpec().GetExtensionWithoutDot();
  // The extension of a library file says nothing about the documents in it, so the mode's filter
  // supplies the extension then, as it does when the initial file has none.
  if (extension.IsEmpty() || IsLibraryFileSpec(selector.GetInitialSpec()))
    extension = CFileSpec(selector.GetMode().filter).GetExtensionWithoutDot();
  return extension;
}

CStr GetFirstImportPattern() { return GetImportTypeList().empty() ? CStr() : GetImportTypeList().front().pattern; }

// ---- the event handler ----

CDialogEventHandler::CDialogEventHandler(CFileSelector& selector, CFileSelectSession& session)
    : m_selector(selector), m_session(session) {}

// Runs after OnOkCommand has given the session the typed name or the selected files, because
// PressOk judges what the session holds. Returning 1 keeps the dialog open.
int CDialogEventHandler::OnFileOk(CShellFileDialog& dialog) {
  const SFileSelectMode& mode = m_selector.GetMode();
  CFileSpec spec = dialog.GetCurrentSelection();
  // A name is completed once: the OK posted with it goes on to the checks.
  const bool completedBefore = m_nameCompleted;
  // Cleared on each OK, so the mark covers only the press that was posted with the completed name.
  // A later press by the user is completed again.
  m_nameCompleted = false;
  if (!completedBefore && mode.mode < 13 && !mode.IsFolderMode() && !spec.IsEmpty() && !dialog.IsSelectionFolder() &&
      spec.FolderExists() && !mode.Option(SFileSelectMode::kMustExist)) {
    // A completed name is put into the dialog, which is then asked again.
    CFileSpec completed = m_session.CompleteName(spec);
    if (!completed.IsSamePath(spec)) {
      m_nameCompleted = true;
      // Read before the field is cleared, since the typed text decides whether the path is kept.
      CStr typed = dialog.GetFileName();
      // A row of a library's other folder keeps its folder too.
      bool withPath = typed.FindChar(u'/') >= 0 || typed.FindChar(u'\\') >= 0 ||
                      !spec.GetFolder().IsEqual(PlainFolder(m_selector.GetCurrentFolder()));
      dialog.SetFileName(CStr());
      dialog.SetFileName(withPath ? completed.GetFullPath() : completed.GetFileName());
      // Posted, not sent, so that this press ends with 1 before the next one starts. The posted OK
      // comes back through OnOkCommand with m_nameCompleted set and goes straight to the session.
      win::System().PostMessage(dialog.GetDialogWindow(), win::WM_COMMAND, win::MakeWParam(win::IDOK, 0), 0);
      return 1;
    }
  }
  // Every check of the chosen files (folders, types, application, status, secured mode, overwriting)
  // is the session's.
  if (m_session.PressOk() != CFileSelectSession::kAccepted) return 1;
  // The layout is kept only when the choice is accepted. A failed save does not hold the OK back.
  SaveShellColumnLayout(dialog.GetColumns());
  return 0;
}

int CDialogEventHandler::OnFolderChanging(CShellFileDialog&, const CFileSpec& folder) {
  // The flag is used up by the first call, which Initialise makes; later calls are checked by the
  // session.
  bool skip = m_skipNextFolderCheck;
  m_skipNextFolderCheck = false;
  // The dialog's start-up in the folder the session opened passes unchecked.
  if (skip) return 0;
  // NavigateTo sets no folder itself and relies on this call for the move.
  return m_session.ChangeFolder(folder) ? 0 : 1;
}

// Expects the session to be in the new folder already. It resets the columns and, for a program
// library outside folder mode, narrows the view to the file type of that library.
int CDialogEventHandler::OnFolderChange(CShellFileDialog& dialog) {
  const SFileSelectMode& mode = m_selector.GetMode();
  win::WindowSystem& s = win::System();
  // In folder mode the choice is made in the list, so the name field and its label are hidden.
  if (mode.IsFolderMode()) {
    s.ShowWindow(s.GetDlgItem(dialog.GetDialogWindow(), kShellNameId), win::SW_HIDE);
    s.ShowWindow(s.GetDlgItem(dialog.GetDialogWindow(), kShellNameLabelId), win::SW_HIDE);
  }
  std::vector<SPropertyKey> saved = LoadShellColumnLayout();
  dialog.SetColumns(saved.empty() ? DefaultShellColumns(mode) : saved);

  // Library handling: a program library selects the type of its kind through an OK press.
  // The session chose the pattern: the selector's own on the first change, else the library's kind.
  CFileSpec location = LocationSpec(m_selector.GetCurrentFolder());
  m_firstFolderChange = false;
  if (!IsLibraryFileSpec(location) || FindInfoKeyByLibraryName(location.GetFileName()) == kNoInfoKey ||
      mode.IsFolderMode())
    return 0;
  dialog.SetFileTypeIndex(m_session.GetTypeIndex());
  // Must be read before ApplyPatternByOk overwrites the name field.
  CStr remembered = dialog.GetFileName();
  CStr pattern = m_session.GetTypePattern();
  int semicolon = pattern.FindChar(u';');
  // One extension is enough for the view: "*.abc;*.def" is cut to "*.abc".
  if (semicolon >= 0) pattern = pattern.Left(semicolon);
  CFileSpec patternSpec(CStr(u"*") + CFileSpec(pattern).GetExtension());
  ApplyPatternByOk(dialog, patternSpec);
  // Set only after the OK press. In an open dialog that press has already run through
  // OnSelectionChange, which clears the pending name.
  m_pendingName = patternSpec;
  // A name the user had typed is worth restoring; a pattern is not, and the new pattern stays in
  // its place.
  if (!remembered.IsEmpty() && !CFileSpec(remembered).HasWildcards()) m_pendingName.SetFileName(remembered);
  // In an open dialog the press is finished, so the name can go back at once. In a save dialog the
  // posted OK has yet to read the pattern from the field, and OnSelectionChange restores the name
  // afterwards.
  if (!(dialog.GetOptions() & kFosOverwritePrompt)) dialog.SetFileName(m_pendingName.GetFileName());
  return 0;
}

// Presses OK with a pattern in the name field, which OnOkCommand takes as a filter for the view
// and not as a file. Sending runs that before the call returns; posting runs it later, and
// m_okReposted records that it is still due.
void CDialogEventHandler::ApplyPatternByOk(CShellFileDialog& dialog, const CFileSpec& spec) {
  dialog.SetFileName(CStr());
  dialog.SetFileName(spec.GetFileName());
  win::WParam ok = win::MakeWParam(win::IDOK, 0);
  if (dialog.GetOptions() & kFosOverwritePrompt) {
    win::System().PostMessage(dialog.GetDialogWindow(), win::WM_COMMAND, ok, 0);
    m_okReposted = true;
  } else {
    win::System().SendMessage(dialog.GetDialogWindow(), win::WM_COMMAND, ok, 0);
  }
}

// Puts the remembered name back after the posted OK of a save dialog. The pending name and the
// mark are cleared in every case, so a name is restored at most once and a later selection is not
// overwritten.
int CDialogEventHandler::OnSelectionChange(CShellFileDialog& dialog) {
  if ((dialog.GetOptions() & kFosOverwritePrompt) && m_okReposted && !m_pendingName.GetFileName().IsEmpty() &&
      !m_pendingName.HasWildcards())
    dialog.SetFileName(m_pendingName.GetFileName());
  m_pendingName.Clear();
  m_okReposted = false;
  return 0;
}

int CDialogEventHandler::OnTypeChange(CShellFileDialog& dialog) {
  // Initialise calls this once for the initial type; passing that on would count as a change by
  // the user.
  if (m_firstTypeChange) {
    // The session took the dialog's initial type at its start.
    m_firstTypeChange = false;
    return 0;
  }
  // The session needs the current text of the field before the type changes, because the name it
  // then holds is read back into the field.
  m_session.TypeName(dialog.GetFileName());
  m_session.ChangeType(dialog.GetFileTypeIndex());
  dialog.SetFileName(CStr());
  dialog.SetFileName(m_session.GetTypedName());
  return 0;
}

// ---- the dialog ----

CShellFileDialog::CShellFileDialog(CFileSelector& selector, CFileSelectSession& session, bool saveDialog)
    : m_selector(selector), m_session(session), m_handler(selector, session), m_save(saveDialog) {}

CShellFileDialog::~CShellFileDialog() = default;

void CShellFileDialog::SetCaption(const CStr& caption) { m_caption = caption; }

// Runs the dialog and returns true only when it ended with OK. SetOptions must come first, because
// the list style is fixed here from the multi-select bit.
bool CShellFileDialog::Show(win::Hwnd parent) {
  using namespace win;
  DialogTemplate t;
  t.caption = U16(m_caption);
  t.rect = DluRect{20, 20, 380, 212};
  uint32_t listStyle = LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER;
  if (!(m_options & kFosAllowMultiSelect)) listStyle |= LVS_SINGLESEL;
  t.items = {
      {kShellFolderLabelId, kStaticClass, WS_VISIBLE | SS_LEFT, 0, {5, 6, 40, 9}, U16(CStr::CStrFromId(1646))},
      {kShellFolderId, kEditClass, WS_VISIBLE | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, 0, {50, 4, 320, 12}, {}},
      {kShellPlacesId,
       kListBoxClass,
       WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY,
       0,
       {5, 20, 60, 150},
       {}},
      {kShellListId, kListViewClass, WS_VISIBLE | listStyle, 0, {70, 20, 300, 150}, {}},
      {kShellNameLabelId, kStaticClass, WS_VISIBLE | SS_LEFT, 0, {70, 177, 50, 9}, U16(CStr::CStrFromId(1647))},
      {kShellNameId, kEditClass, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, {125, 175, 180, 12}, {}},
      {kShellTypeLabelId, kStaticClass, WS_VISIBLE | SS_LEFT, 0, {70, 193, 50, 9}, U16(CStr::CStrFromId(1648))},
      {kShellTypeId,
       kComboBoxClass,
       WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
       0,
       {125, 191, 180, 60},
       {}},
      {IDOK, kButtonClass, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, {315, 175, 55, 14}, u"OK"},
      {IDCANCEL,
       kButtonClass,
       WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
       0,
       {315, 191, 55, 14},
       U16(CStr::CStrFromId(1649))},
  };
  int result = DialogBoxIndirect(t, parent, this);
  // The window is gone once the call returns, so its handle must not be used again.
  m_window = kNoWindow;
  return result == IDOK;
}

// Fills the controls before the event handler runs, since the handler reads the name field and
// sets the type. The rows are built last, when folder, columns and type are settled.
void CShellFileDialog::Initialise() {
  using namespace win;
  WindowSystem& s = System();
  const SFileSelectMode& mode = m_selector.GetMode();
  CStr okLabel = m_save ? CStr::CStrFromId(2422) : mode.actionText;
  // An empty label leaves the text of the template on the button.
  if (!okLabel.IsEmpty()) s.SetWindowText(s.GetDlgItem(m_window, IDOK), U16(okLabel));

  m_places = CollectShellPlaces();
  Hwnd places = s.GetDlgItem(m_window, kShellPlacesId);
  // The list box is created without sorting, so its index is also the index in m_places, which
  // OnMessage relies on.
  for (const SShellPlace& place : m_places) listbox::AddString(places, U16(place.name));

  // File types: mode 12 has none; mode 10 the import types, which the selector took as its filters.
  Hwnd types = s.GetDlgItem(m_window, kShellTypeId);
  if (!mode.IsFolderMode()) {
    for (const SFileFilter& f : m_selector.GetFilterList().GetEntries()) {
      // The entries keep the order of the filter list; the type index counts them from 1.
      combobox::AddString(types, FilterDisplayText(U16(f.description), U16(f.pattern)));
    }
  }
  // Comes before the first folder change, which remembers this name while it applies a library's
  // pattern.
  SetFileName(m_selector.GetFileName());

  // The dialog's start-up: its first folder and its initial type.
  m_handler.OnFolderChanging(*this, LocationSpec(m_selector.GetCurrentFolder()));
  m_handler.OnFolderChange(*this);
  if (!mode.IsFolderMode()) {
    SetFileTypeIndex(m_session.GetTypeIndex());
    m_handler.OnTypeChange(*this);
  }
  Refresh();
}

CStr CShellFileDialog::GetFileName() const {
  win::WindowSystem& s = win::System();
  return CStr(s.GetWindowText(s.GetDlgItem(m_window, kShellNameId)));
}

void CShellFileDialog::SetFileName(const CStr& name) {
  win::WindowSystem& s = win::System();
  s.SetWindowText(s.GetDlgItem(m_window, kShellNameId), U16(name));
}

void CShellFileDialog::SetFileTypeIndex(int index) {
  m_typeIndex = index;
  // Type indexes start at 1 and combo box entries at 0, so type 1 selects entry 0.
  win::combobox::SetCurSel(win::System().GetDlgItem(m_window, kShellTypeId), index - 1);
}

void CShellFileDialog::SetColumns(const std::vector<SPropertyKey>& columns) {
  m_columns = columns;
  if (m_columns.size() > kMaxShellColumns) m_columns.resize(kMaxShellColumns);
  win::Hwnd list = win::System().GetDlgItem(m_window, kShellListId);
  // The columns are already stored at this point, so they are kept even when there is no list to
  // show them.
  if (list == win::kNoWindow) return;
  while (win::listview::GetColumnCount(list) > 0) win::listview::DeleteColumn(list, 0);
  int index = 0;
  for (const SPropertyKey& key : m_columns) {
    CStr heading;
    if (key == PropertyItemNameDisplay())
      heading = CStr::CStrFromId(1636);
    else if (key == PropertyFileId())
      heading = CStr::CStrFromId(1640);
    else if (key == PropertyFileStatus())
      heading = CStr::CStrFromId(1639);
    else if (key == PropertyDateModified())
      heading = CStr::CStrFromId(1638);
    // A column is inserted for an unknown key too, with an empty heading, so that the list columns
    // stay in step with m_columns.
    win::listview::InsertColumn(list, index++, U16(heading), 100);
  }
  // Removing the columns took their texts along, so the rows are written again.
  ShowRows();
}

// When the session refuses the folder, the view, its pattern and the name field stay as they were.
bool CShellFileDialog::NavigateTo(const CFileSpec& folder) {
  if (m_handler.OnFolderChanging(*this, folder) != 0) return false;
  // Has to happen before OnFolderChange, which may set a new view pattern through its OK press;
  // clearing it later would lose that pattern.
  m_viewPattern.Empty();
  m_handler.OnFolderChange(*this);
  Refresh();
  return true;
}

void CShellFileDialog::Refresh() {
  m_rows.clear();
  const CStr& location = m_selector.GetCurrentFolder();
  win::WindowSystem& s = win::System();
  s.SetWindowText(s.GetDlgItem(m_window, kShellFolderId), U16(location));
  // A library shows no subfolders, only the files the session lists for it.
  if (!IsLibraryFileSpec(LocationSpec(location))) {
    std::vector<CStr> folders;
    std::error_code ec;
    fs::directory_iterator it(fs::path(LocationSpec(location).GetFolder().ToUtf8()), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      std::string name = it->path().filename().string();
      // Names that begin with a dot are left out, as are entries that are not folders.
      if (name.empty() || name[0] == '.' || !it->is_directory(ec)) continue;
      folders.push_back(CStr::FromUtf8(name));
    }
    // A directory is read in no particular order, so the folders are sorted by name. They stand
    // above the files, which keep the order of the session.
    std::sort(folders.begin(), folders.end(), [](const CStr& a, const CStr& b) { return a.Compare(b) < 0; });
    const CStr plain = PlainFolder(location);
    for (const CStr& f : folders) m_rows.push_back({f, true, plain + f});
  }
  if (!m_selector.GetMode().IsFolderMode()) {
    for (const CFileSpec& file : m_session.ListFiles()) {
      // A typed pattern narrows the list further, on top of what the session lists, and is
      // compared with the file name alone.
      if (!m_viewPattern.IsEmpty() && !CFileSpec(file.GetFileName()).MatchesPattern(CFileSpec(m_viewPattern))) continue;
      m_rows.push_back({file.GetFileName(), false, file.GetFullPath()});
    }
  }
  ShowRows();
}

void CShellFileDialog::ShowRows() {
  win::Hwnd list = win::System().GetDlgItem(m_window, kShellListId);
  if (list == win::kNoWindow) return;
  // Filling the list can raise item changes. Taken for the user's, they would reach
  // OnSelectionChange and use up the pending name too early.
  m_filling = true;
  win::listview::DeleteAllItems(list);
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const SRow& row = m_rows[i];
    // The index into m_rows travels as item data, so a list item leads back to its row without
    // relying on its position.
    int item = win::listview::InsertItem(list, static_cast<int>(i), U16(row.name), static_cast<win::LParam>(i));
    const CStr& path = row.path;
    CFAttrGroup group;
    // The attributes are read once per file and serve all columns. For a folder or an unreadable
    // file the id and status columns stay empty.
    bool read = !row.folder && ReadFileAttributeGroup(CFileSpec(path), group);
    for (size_t c = 0; c < m_columns.size(); ++c) {
      const SPropertyKey& key = m_columns[c];
      CStr text;
      if (key == PropertyItemNameDisplay()) {
        text = row.name;
      } else if (key == PropertyFileId()) {
        if (read) text = group.GetText(kAttrProduct);
      } else if (key == PropertyFileStatus()) {
        if (read && !group.GetText(kAttrRecordVersion).IsEmpty())
          text = FindKeyedText(NormalizeStatus(group.GetVersionNumber() & 0xFFFF));
      } else if (key == PropertyDateModified()) {
        if (int64_t seconds = LastWriteSeconds(path)) text = CDateTime(seconds).FormatLocal();
      }
      // InsertItem has already put the name in column 0, so that cell is written again only when
      // the first column shows something else.
      if (c > 0 || !text.IsEqual(row.name)) win::listview::SetItemText(list, item, static_cast<int>(c), U16(text));
    }
  }
  m_filling = false;
}

// Returns only rows that fit the mode: folders in folder mode, files otherwise. A folder selected
// in a file dialog therefore counts as no selection, and OK goes by the name field.
std::vector<size_t> CShellFileDialog::SelectedRows() const {
  std::vector<size_t> rows;
  win::Hwnd list = win::System().GetDlgItem(m_window, kShellListId);
  bool folders = m_selector.GetMode().IsFolderMode();
  for (int i = win::listview::GetNextItem(list, -1, win::listview::LVNI_SELECTED); i >= 0;
       i = win::listview::GetNextItem(list, i, win::listview::LVNI_SELECTED)) {
    size_t row = static_cast<size_t>(win::listview::GetItemData(list, i));
    if (row < m_rows.size() && m_rows[row].folder == folders) rows.push_back(row);
  }
  return rows;
}

std::vector<CStr> CShellFileDialog::GetSelectedNames() const {
  std::vector<CStr> names;
  for (size_t row : SelectedRows()) names.push_back(m_rows[row].name);
  return names;
}

// The path of the row is used because a file of a library need not lie in the folder that plain
// names are resolved in.
std::vector<CStr> CShellFileDialog::GetSelectedPaths() const {
  std::vector<CStr> paths;
  for (size_t row : SelectedRows()) paths.push_back(m_rows[row].path);
  return paths;
}

// The name field shows the selected rows (or nothing), so the selection is what OK takes.
bool CShellFileDialog::IsShowingSelection(const CStr& typed) const {
  return !SelectedRows().empty() && (typed.IsEmpty() || typed.IsEqual(SelectionText()));
}

// One name stands alone, while two give "a" "b" in quotes. IsShowingSelection compares the field
// with this same text, so the format here also decides whether the field counts as unedited.
CStr CShellFileDialog::SelectionText() const {
  std::vector<CStr> names = GetSelectedNames();
  if (names.size() == 1) return names.front();
  CStr text;
  for (const CStr& name : names) {
    if (!text.IsEmpty()) text += CStr(u" ");
    text += CStr(u"\"") + name + CStr(u"\"");
  }
  return text;
}

CFileSpec CShellFileDialog::GetCurrentSelection() const {
  CStr name = GetFileName();
  name.Trim();
  // With several rows selected, only the first is returned; OnOkCommand passes the whole selection
  // to the session itself.
  if (IsShowingSelection(name)) return CFileSpec(GetSelectedPaths().front());
  if (name.IsEmpty()) return CFileSpec();
  CFileSpec spec(name);
  // A name without a root is taken relative to the plain folder: in /data/a, "x.abc" becomes
  // /data/a/x.abc. For a library that is its default save folder or its first existing one.
  if (spec.GetRoot().IsEmpty()) spec = CFileSpec(PlainFolder(m_selector.GetCurrentFolder()) + name);
  return spec;
}

bool CShellFileDialog::IsSelectionFolder() const { return IsDirectory(GetCurrentSelection().GetFullPath()); }

// Decides in a fixed order what OK means. In a file dialog a typed folder moves the view and a
// typed pattern filters it, and both leave the dialog open. Anything else goes to the session, and
// the dialog closes only when OnFileOk returns 0.
void CShellFileDialog::OnOkCommand() {
  const bool folderMode = m_selector.GetMode().IsFolderMode();
  CStr name = GetFileName();
  name.Trim();
  std::vector<CStr> names = GetSelectedNames();
  bool fromSelection = IsShowingSelection(name);
  if (!folderMode && !fromSelection && !name.IsEmpty()) {
    CFileSpec typed = GetCurrentSelection();
    if (IsDirectory(typed.GetFullPath())) {
      // A typed folder: the dialog moves there.
      CFileSpec folder;
      folder.SetFolder(typed.GetFullPath());
      // The field is emptied only after a successful move, so a refused folder can still be
      // corrected there.
      if (NavigateTo(folder)) SetFileName(CStr());
      return;
    }
    if (typed.HasWildcards()) {
      // A typed pattern: the view shows it (in its folder, when one was typed).
      if (name.FindChar(u'/') >= 0 || name.FindChar(u'\\') >= 0) {
        CFileSpec folder;
        folder.SetFolder(typed.GetFolder());
        if (!NavigateTo(folder)) return;
      }
      // Set after the move, because NavigateTo clears the pattern.
      m_viewPattern = typed.GetFileName();
      Refresh();
      // The OK that ApplyPatternByOk posts for a save dialog ends here, and this call gives the
      // remembered name back.
      m_handler.OnSelectionChange(*this);
      return;
    }
  }
  if (folderMode) {
    // The name field is hidden in this mode but may hold the selector's initial name. It counts
    // only while no folder is selected.
    if (!name.IsEmpty() && names.empty()) {
      m_session.SelectFiles({name});
    } else {
      m_session.SelectFiles(names);
    }
  } else if (fromSelection) {
    m_session.SelectFiles(GetSelectedPaths());
  } else {
    // With neither a name nor a selection OK does nothing.
    if (name.IsEmpty()) return;
    m_session.TypeName(name);
  }
  if (m_handler.OnFileOk(*this) == 0) win::EndDialog(m_window, win::IDOK);
}

win::LResult CShellFileDialog::OnMessage(const win::MessageCall& call) {
  using namespace win;
  const Message& m = call.msg;
  switch (m.msg) {
    case WM_INITDIALOG:
      // Must come before Initialise, which reaches the controls through this handle.
      m_window = m.hwnd;
      Initialise();
      return 1;
    case WM_COMMAND: {
      unsigned id = LoWord(m.wParam);
      unsigned code = HiWord(m.wParam);
      // The code is 0 for a button click and also for the presses that the event handler posts or
      // sends, so they all take the same way.
      if (id == IDOK && code == 0) {
        OnOkCommand();
        return 0;
      }
      if (id == IDCANCEL && code == 0) {
        EndDialog(m_window, IDCANCEL);
        return 0;
      }
      if (id == static_cast<unsigned>(kShellTypeId) && code == CBN_SELCHANGE) {
        m_typeIndex = combobox::GetCurSel(HwndFrom(m.lParam)) + 1;
        // A typed pattern belongs to the old type and would hide files of the new one.
        m_viewPattern.Empty();
        m_handler.OnTypeChange(*this);
        Refresh();
        return 0;
      }
      if (id == static_cast<unsigned>(kShellPlacesId) && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        int index = listbox::GetCurSel(HwndFrom(m.lParam));
        // The index is negative when nothing is selected.
        if (index >= 0 && static_cast<size_t>(index) < m_places.size()) NavigateTo(m_places[index].location);
        return 0;
      }
      break;
    }
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NmHdr*>(m.lParam);
      if (!hdr || hdr->idFrom != static_cast<std::uintptr_t>(kShellListId)) break;
      if (hdr->code == static_cast<int>(LVN_ITEMCHANGED) && !m_filling) {
        const auto* lv = reinterpret_cast<const listview::NmListView*>(hdr);
        // Only changes of state matter, since those carry the selection.
        if (lv->uChanged & listview::LVIF_STATE) {
          // With no file selected the field is left alone, so clicking a folder does not wipe a
          // typed name.
          if (!m_selector.GetMode().IsFolderMode() && !GetSelectedNames().empty()) SetFileName(SelectionText());
          m_handler.OnSelectionChange(*this);
        }
        return 0;
      }
      if (hdr->code == static_cast<int>(NM_DBLCLK)) {
        const auto* lv = reinterpret_cast<const listview::NmListView*>(hdr);
        // A double click on empty space has a negative item and is ignored.
        if (lv->iItem >= 0) {
          size_t row =
              static_cast<size_t>(listview::GetItemData(System().GetDlgItem(m_window, kShellListId), lv->iItem));
          // A double click opens a folder in folder mode too; choosing it takes OK.
          if (row < m_rows.size() && m_rows[row].folder) {
            CFileSpec folder;
            folder.SetFolder(PlainFolder(m_selector.GetCurrentFolder()) + m_rows[row].name);
            NavigateTo(folder);
          } else {
            OnOkCommand();
          }
        }
        return 0;
      }
      break;
    }
    default: break;
  }
  return call.Default();
}

// ---- running ----

int RunShellDialog(CFileSelector& selector, CFileSelectSession& session, CFileSpec& resultSpec, CStr& resultText,
                   const CStr& caption, win::Hwnd parent) {
  const SFileSelectMode& mode = selector.GetMode();
  bool save = mode.IsSaveMode();
  CShellFileDialog dialog(selector, session, save);
  dialog.SetCaption(caption);
  // Must precede Show, which reads the options while it builds the list.
  dialog.SetOptions(ComputeShellDialogOptions(0, mode, save, IsSecuredMode()));
  // A result of 2 means that nothing was chosen, and the caller's spec and text are unchanged
  // then. The session must have accepted the choice as well; an OK from the window alone is not
  // enough.
  if (!dialog.Show(parent) || !session.IsAccepted() || selector.GetChosenPaths().empty()) return 2;
  // Only the first path is handed back here; a multiple selection is read from the selector.
  resultText = selector.GetChosenPaths().front();
  if (mode.IsFolderMode()) {
    // Cleared first, so that no file name from the caller's spec stays behind the chosen folder.
    resultSpec.Clear();
    resultSpec.SetFolder(resultText);
  } else {
    resultSpec = CFileSpec(resultText);
  }
  return 1;
}

bool CShellDialogFace::Run(CFileSelectSession& session) {
  CFileSpec spec;
  CStr text;
  // The spec and text are dropped here, because the selector keeps the chosen paths.
  return RunShellDialog(m_selector, session, spec, text, m_selector.GetMode().caption, m_parent) == 1;
}

bool CShellDialogFace::EditDestination(CReportDest& working, bool exportDialog, bool multiple) {
  return RunEditDestinationHook(working, exportDialog, multiple);
}
