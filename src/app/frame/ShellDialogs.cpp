/*
 * Runs four modal dialogs: product information, the list of open windows, the creation of a folder
 * and the choice of a library to manage. Each is built on the stack by a plain function and lives
 * only while it runs. Constructors add the fields and gather data, OnInitDialog fills the controls
 * once the window exists, and the confirm and button handlers read the selection back. Two links
 * reach outside: a callback through which the main frame opens its window list, and a shared
 * library manager function that has to be set beforehand to be used.
 */
#include "app/frame/ShellDialogs.h"

#include <algorithm>

#include "app/frame/CreateDirectoryDlg.h"
#include "app/frame/ShellDocuments.h"
#include "app/MainFrame.h"
#include "app/settings/Defaults.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/runtime/FileVersionInfo.h"
#include "foundation/runtime/VersionData.h"
#include "foundation/text/Format.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/controls/ListBoxControl.h"
#include "platform/win/mdi/MdiClient.h"
#include "platform/win/WindowIcon.h"
#include "platform/win/WindowSystem.h"
#include "ui/container/Container.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/EditField.h"
#include "ui/fileselect/DirSelectEditField.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/LibraryFile.h"

namespace win = platform::win;

namespace {

constexpr int kVersionTextSize = 256;
constexpr uint32_t kTextShellFailed = 1402;
constexpr uint32_t kNameFieldOptions = 65568;

// Shared by all instances of the dialog and empty until SetManager is called; OnManage opens the
// library through the shell while it is empty.
CLibraryManagerDlg::Manager& LibraryManager() {
  static CLibraryManagerDlg::Manager manager;
  return manager;
}

CStr VersionText(const CFileVersionInfo& version, int key) {
  char16_t text[kVersionTextSize];
  // An entry missing from the version resource becomes an empty text, so the dialog shows a blank
  // and not leftover buffer content.
  if (!version.GetString(key, text, kVersionTextSize)) text[0] = 0;
  return CStr(text);
}

void SetItemText(win::Hwnd dialog, int id, const CStr& text) {
  win::WindowSystem& s = win::System();
  // A control that the dialog template lacks is passed over, so a template may leave out a line.
  if (const win::Hwnd item = s.GetDlgItem(dialog, id); item != win::kNoWindow) s.SetWindowText(item, text.c_str());
}

}  // namespace

// ---- About ----

CAboutDlg::CAboutDlg() : CHVFormDialog(win::System().GetMainWindow(), kTemplateId) {}

bool CAboutDlg::OnInitDialog(const win::MessageCall& call) {
  win::WindowSystem& s = win::System();
  const win::Hwnd dialog = call.Window();
  CFileVersionInfo version;
  version.LoadFromModule(GetProgramModuleHandle());
  const CStr product = VersionText(version, CFileVersionInfo::ProductName);
  s.SetWindowText(dialog, FormatId(kTitleFormatId, product).c_str());
  SetItemText(dialog, kProductId, product);
  SetItemText(dialog, kCompanyId, VersionText(version, CFileVersionInfo::CompanyName));
  // The build identifier is the build part of the file version.
  const auto build = static_cast<int>(version.GetFixedInfo().fileVersionLS & 0xFFFF);
  SetItemText(dialog, kVersionId,
              VersionText(version, CFileVersionInfo::ProductVersion) + FormatStr(CStr(u"  (%1%)"), build));
  SetItemText(dialog, kCopyrightId, VersionText(version, CFileVersionInfo::LegalCopyright));
  SetItemText(dialog, kTrademarksId, VersionText(version, CFileVersionInfo::LegalTrademarks));
  // The picture is the main window's own large icon, so the dialog needs no icon of its own.
  if (const win::Hwnd icon = s.GetDlgItem(dialog, kIconId); icon != win::kNoWindow)
    win::SetWindowIcon(icon, win::GetWindowIcon(s.GetMainWindow(), win::ICON_BIG));
  return CHVFormDialog::OnInitDialog(call);
}

void ShowAboutBox() {
  CAboutDlg dialog;
  dialog.RunModal();
}

// ---- window list ----

CWindowMenuDlg::CWindowMenuDlg(CMainFrame& frame) : CHVFormDialog(frame.GetSafeHwnd(), kTemplateId), m_frame(frame) {
  AddField(std::make_unique<CHVButtonField>(kCloseId, this, &CWindowMenuDlg::OnCloseWindows));
}

// Row i of the list box stands for m_windows[i], and both handlers below rely on that. The two are
// therefore always refilled together, and handles whose window is gone are left out of both.
void CWindowMenuDlg::FillList() {
  win::WindowSystem& s = win::System();
  const win::Hwnd list = s.GetDlgItem(GetEditorWindow(), kListId);
  if (list == win::kNoWindow) return;
  m_windows.clear();
  for (win::Hwnd h : m_frame.GetWindowMenuList())
    if (s.IsWindow(h)) m_windows.push_back(h);
  win::listbox::ResetContent(list);
  for (win::Hwnd h : m_windows) win::listbox::AddString(list, s.GetWindowText(h));
  const win::Hwnd active = win::mdi::GetActive(m_frame.GetMdiClient());
  const auto it = std::find(m_windows.begin(), m_windows.end(), active);
  // Selects the active document window, or the first row when that window is not in the list.
  win::listbox::SetCurSel(list, it != m_windows.end() ? static_cast<int>(it - m_windows.begin()) : 0);
}

bool CWindowMenuDlg::OnInitDialog(const win::MessageCall& call) {
  // The base class goes first, so that the dialog is set up before the list is filled through
  // GetEditorWindow.
  const bool answer = CHVFormDialog::OnInitDialog(call);
  win::WindowSystem& s = win::System();
  if (const win::Hwnd help = s.GetDlgItem(call.Window(), kHelpId); help != win::kNoWindow)
    s.ShowWindow(help, win::SW_HIDE);
  FillList();
  return answer;
}

bool CWindowMenuDlg::ConfirmOk() {
  win::WindowSystem& s = win::System();
  const int chosen = win::listbox::GetCurSel(s.GetDlgItem(GetEditorWindow(), kListId));
  // Without a selection the index is negative; the dialog then simply confirms and activates
  // nothing.
  if (chosen < 0 || static_cast<size_t>(chosen) >= m_windows.size()) return true;
  const win::Hwnd window = m_windows[static_cast<size_t>(chosen)];
  // The window is activated first and then restored, so one that was minimised comes up at its
  // normal size.
  s.SendMessage(m_frame.GetMdiClient(), win::WM_MDIACTIVATE, win::ToWParam(window), 0);
  s.SendMessage(m_frame.GetMdiClient(), win::WM_MDIRESTORE, win::ToWParam(window), 0);
  return true;
}

bool CWindowMenuDlg::OnCloseWindows(zEvent* /*event*/) {
  win::WindowSystem& s = win::System();
  const int chosen = win::listbox::GetCurSel(s.GetDlgItem(GetEditorWindow(), kListId));
  if (chosen < 0 || static_cast<size_t>(chosen) >= m_windows.size()) return true;
  const win::Hwnd window = m_windows[static_cast<size_t>(chosen)];
  // A document window is asked as its own close command asks it; other windows get WM_CLOSE.
  if (auto* container = s.FindHandler<CContainer>(window))
    container->RequestClose(true);
  else
    s.SendMessage(window, win::WM_CLOSE);
  // FillList reads the frame's window list, so that list has to be rebuilt first. A window that
  // refused to close is still in it and appears again.
  m_frame.RebuildWindowMenu();
  FillList();
  return true;
}

void InstallWindowListDialog() {
  // The frame gets a function and not a dialog, so each call builds a new dialog with a current
  // list.
  SetWindowListDialog([](CMainFrame& frame) {
    CWindowMenuDlg dialog(frame);
    dialog.RunModal();
  });
}

// ---- create a folder ----

CCreateDirectoryForm::CCreateDirectoryForm()
    : CHVFormDialog(win::System().GetMainWindow(), CreateDirectoryDlg::kTemplateId) {
  // The settings folder is the starting proposal. The fields below hold pointers to m_parentFolder
  // and m_name, so what the user types ends up in these members, which ConfirmOk reads.
  if (CDefaults* defaults = GetDefaults()) m_parentFolder = defaults->GetSettingsDirectory().GetFolder();
  AddField(std::make_unique<CHVDirSelectEditField>(CreateDirectoryDlg::kParentFolderId, &m_parentFolder));
  AddField(std::make_unique<CHVTextEditField>(CreateDirectoryDlg::kNameId, &m_name, CreateDirectoryDlg::kMaxNameLength,
                                              kNameFieldOptions, 0, 0));
}

bool CCreateDirectoryForm::ConfirmOk() {
  CFileSpec parent;
  parent.SetFolder(m_parentFolder);
  // CreateFolder reports its outcome as a text, which is shown whether or not the folder was made.
  // The answer is true in both cases.
  m_message = CreateDirectoryDlg::CreateFolder(parent, m_name);
  ShowMessageBox(m_message, nullptr, kSeverityNormal);
  return true;
}

void ShowCreateFolderDialog() {
  CCreateDirectoryForm dialog;
  dialog.RunModal();
}

// ---- library manager ----

void CLibraryManagerDlg::SetManager(Manager manager) { LibraryManager() = std::move(manager); }

// Goes through the file kinds and keeps those whose configured location is itself a library file.
// The result is in order of kind number, with one entry per kind.
std::vector<CLibraryManagerDlg::SLibrary> CLibraryManagerDlg::ListLibraries() {
  std::vector<SLibrary> libraries;
  std::vector<int32_t> kinds;
  for (const SFileKindInfo& info : GetFileKindTable())
    if (info.kind >= kFirstFilterKind) kinds.push_back(info.kind);
  std::sort(kinds.begin(), kinds.end());
  // Several table entries may share a kind, and unique removes only neighbouring equals, hence the
  // sort before it: 12, 10, 12 becomes 10, 12.
  kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
  for (int32_t kind : kinds) {
    const CFileSpec location = GetDirectoryInfoOfKind(kind).GetLocation();
    CFileSpec file;
    file.SetFolder(location.GetFolder());
    file.SetFileName(location.GetFileName());
    if (!IsLibraryFileSpec(file)) continue;
    libraries.push_back({file.GetName(), kind, file});
  }
  return libraries;
}

// The libraries are listed once, at construction; a location changed while the dialog is open does
// not show up.
CLibraryManagerDlg::CLibraryManagerDlg()
    : CHVFormDialog(win::System().GetMainWindow(), kTemplateId), m_libraries(ListLibraries()) {
  AddField(std::make_unique<CHVButtonField>(kManageId, this, &CLibraryManagerDlg::OnManage));
}

bool CLibraryManagerDlg::OnInitDialog(const win::MessageCall& call) {
  const bool answer = CHVFormDialog::OnInitDialog(call);
  win::WindowSystem& s = win::System();
  s.SetWindowText(call.Window(), CStr::CStrFromId(kTitleId).c_str());
  const win::Hwnd list = s.GetDlgItem(call.Window(), kListId);
  if (list == win::kNoWindow) return answer;
  for (const SLibrary& library : m_libraries) {
    const int index = win::combobox::AddString(list, library.name.c_str());
    // The kind travels with the row as its item data, so OnManage finds the library whatever order
    // the combo box keeps its rows in.
    win::combobox::SetItemData(list, index, static_cast<std::uintptr_t>(library.kind));
  }
  if (!m_libraries.empty()) win::combobox::SetCurSel(list, 0);
  return answer;
}

bool CLibraryManagerDlg::OnManage(zEvent* /*event*/) {
  const win::Hwnd list = win::System().GetDlgItem(GetEditorWindow(), kListId);
  const int chosen = list != win::kNoWindow ? win::combobox::GetCurSel(list) : -1;
  if (chosen < 0) return true;
  const auto kind = static_cast<int32_t>(win::combobox::GetItemData(list, chosen));
  for (const SLibrary& library : m_libraries) {
    // The file is tested only now, when it is needed: a library that does not exist stays in the
    // list, but choosing it does nothing.
    if (library.kind != kind || !library.file.FileExists()) continue;
    // Runs before the library is opened, so that the manager or the shell finds the folders
    // already pruned.
    PruneLibraryFolders(library.file);
    if (LibraryManager())
      LibraryManager()(library.file);
    else
      OpenWithShell(library.file, kTextShellFailed);
    break;
  }
  return true;
}

void ShowLibraryManager() {
  CLibraryManagerDlg dialog;
  dialog.RunModal();
}
