// The main frame's commands: their bindings on the main menu's event dispatch, the menu states, the
// window menu and the user menu.
#include <algorithm>

#include "app/FileSubsystem.h"
#include "app/frame/ShellDialogs.h"
#include "app/frame/ShellDocuments.h"
#include "app/frame/UserMenuFile.h"
#include "app/MainFrame.h"
#include "app/settings/Defaults.h"
#include "app/settings/OptionKeyNotify.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/subsets/CoordSubset.h"
#include "platform/win/mdi/MdiClient.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/WindowIcon.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/run/ReportModelFrame.h"
#include "reports/framework/run/ReportRunner.h"
#include "reports/render/viewer/ReportStyleDialogRunner.h"
#include "security/log/LogUI.h"
#include "security/UserSecurity.h"
#include "ui/container/Container.h"
#include "ui/editors/MethodWizardFrame.h"
#include "ui/fields/Menu.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace win = platform::win;

namespace {

constexpr uint32_t kTextMoreWindows = 9210;
constexpr uint32_t kTextShellFailed = 1402;

// The commands the frame answers itself, without a binding on the main menu.
bool IsFrameCommand(unsigned id) {
  // OnCommandEvent answers these ids before it reaches the main menu, so they have no binding
  // there. GreyUnboundCommands relies on this list to leave them alone; a command added to
  // OnCommandEvent's own cases must be added here too, or it will be greyed.
  return id == CMainFrame::kCmdExit || id == CMainFrame::kCmdAbout || id == CMainFrame::kCmdHelpFinder ||
         (id >= CMainFrame::kCmdWindowArrange && id <= CMainFrame::kCmdWindowTile) ||
         (id >= CMainFrame::kCmdFirstWindow && id <= CMainFrame::kCmdMoreWindows);
}

}  // namespace

// One existing folder among the registered file types is enough. A pattern whose lookup gives kind
// 0 is passed over.
bool CMainFrame::HasLibraryFolders() const {
  for (const auto& entry : m_fileTypes) {
    const SFileKindInfo& kind = FindFileKindByText(entry.second.pattern);
    if (kind.kind != 0 && GetDirectoryInfoOfKind(kind.kind).GetResolvedFolder().FolderExists()) return true;
  }
  return false;
}

// Registers the action under this frame as owner, which is how RemoveCommandBindings finds it
// again. The action receives the id because one binding can cover a range. Without a main menu
// nothing is bound and the answer is false, so the menu must be set before the register functions
// run.
bool CMainFrame::BindCommand(unsigned first, unsigned last, std::function<void(unsigned)> action) {
  if (!m_mainMenu) return false;
  m_mainMenu->GetEventServer().AddBinding(this, kEventMenuCommand, first, last, [action](zEvent* e) {
    action(static_cast<unsigned>(e->id));
    return 1;
  });
  return true;
}

// The hooks capture the frame by pointer, so they must not be used after it is gone.
SShellMenuHooks CMainFrame::MakeShellMenuHooks() {
  SShellMenuHooks hooks;
  hooks.startTimer = [this](uint32_t periodMs) -> uint32_t {
    const auto period = static_cast<int32_t>(periodMs);
    // The callback starts the timer again after each expiry, which makes it periodic. It posts
    // WM_TIMER instead of doing the work itself, so the service mode is handled in the frame's
    // normal message flow, and nothing is posted once the window is gone.
    m_serviceTimer.SetCallback([this, period] {
      if (m_hwnd != win::kNoWindow) win::System().PostMessage(m_hwnd, win::WM_TIMER, kServiceModeTimer);
      m_serviceTimer.Start(period);
    });
    m_serviceTimer.Start(period);
    return kServiceModeTimer;
  };
  // The id is ignored because there is one service timer, and startTimer answers the same constant
  // each time.
  hooks.killTimer = [this](uint32_t) { m_serviceTimer.Stop(); };
  hooks.checkItem = [this](unsigned id, bool checked) {
    if (m_menu != win::kNoMenu) win::CheckMenuItem(m_menu, id, checked ? win::MF_CHECKED : win::MF_UNCHECKED);
  };
  hooks.reportStyle = [this] { RunReportStyleDialog(m_hwnd); };
  return hooks;
}

void CMainFrame::RemoveCommandBindings() {
  if (!m_mainMenu) return;
  m_mainMenu->GetEventServer().RemoveBindings(this, kEventMenuCommand);
  m_mainMenu->GetEventServer().RemoveBindings(this, kEventMenuInit);
}

// The bindings must go first: RemoveCommandBindings does nothing once the pointer is null, and the
// actions left behind would still hold this frame.
void CMainFrame::ReleaseMainMenu() {
  RemoveCommandBindings();
  m_mainMenu = nullptr;
}

// Both calls need the menu to be in place already. Without m_menu the user menu is not loaded, and
// without m_mainMenu every BindCommand fails unnoticed, since its answer is not checked here.
bool CMainFrame::InitFrame() {
  LoadUserMenu(GetShellPaths().helpFile);
  RegisterCommandHandlers();
  // A failed icon leaves the default one.
  if (m_hwnd != win::kNoWindow && m_iconId != 0) win::SetWindowIcon(m_hwnd, m_iconId, win::ICON_BIG);
  return true;
}

void CMainFrame::RegisterCommandHandlers() {
  BindCommand(kCmdSaveAll, kCmdSaveAll, [this](unsigned) {
    for (CContainer* container : GetContainers()) container->Save(0);
  });
  BindCommand(kCmdSave, kCmdSave, [this](unsigned) {
    if (CContainer* container = GetActiveContainer(0, false)) container->Save(0);
  });
  BindCommand(kCmdClose, kCmdClose, [this](unsigned) {
    if (CContainer* container = GetActiveContainer(0, false)) container->RequestClose(true);
  });
  BindCommand(kCmdCloseAll, kCmdCloseAll, [this](unsigned) { CanCloseAllChildren(0); });
  BindCommand(kCmdCloseReportWindows, kCmdCloseReportWindows, [](unsigned) { CloseAllReportWindows(); });
  BindCommand(kCmdLogWindow, kCmdLogWindow, [](unsigned) { ShowLogWindow(true); });
  // One binding covers the ids from kCmdWebAddress to kCmdManual; OpenHelpTarget tells them apart
  // by the id passed on.
  BindCommand(kCmdWebAddress, kCmdManual, [](unsigned id) { OpenHelpTarget(id); });
  BindCommand(kCmdVideos, kCmdVideos, [](unsigned id) { OpenHelpTarget(id); });
  BindCommand(kCmdOpenDefaultObject, kCmdOpenDefaultObject, [this](unsigned) { OnOpenDefaultObject(); });
  BindCommand(kCmdImport, kCmdImport, [this](unsigned) { OnImport(); });
  BindCommand(kCmdLibraryManager, kCmdLibraryManager, [](unsigned) { ShowLibraryManager(); });
  BindCommand(kCmdSaveAs, kCmdSaveAs, [this](unsigned) { OnSaveAs(); });
}

void CMainFrame::BindFileTypeCommands() {
  BindCommand(kCmdNew, kCmdNew, [this](unsigned) { OnNewDocument(); });
  BindCommand(kCmdMethodWizard, kCmdMethodWizard, [this](unsigned) { OpenMethodWizard(0); });
  BindCommand(kCmdOpen, kCmdOpen, [this](unsigned) { OnFileOpen(); });
  BindCommand(kCmdCreateFolder, kCmdCreateFolder, [this](unsigned) { OnCreateFolder(); });
  BindCommand(kCmdAuditTrail, kCmdAuditTrail, [this](unsigned) { OnAuditTrail(); });
  BindCommand(kCmdListFiles, kCmdListFiles, [this](unsigned) { OnListFiles(); });
  // Administrator features stay greyed for other users of the secured mode.
  if (m_menu != win::kNoMenu && IsSecuredMode() && !IsCurrentUserAdministrator())
    win::EnableMenuItem(m_menu, kCmdMethodWizard, win::MF_GRAYED);
}

// Ids are tried in order: the frame's own commands, then the window list range, then the bindings
// of the main menu. Once the frame is closing everything is dropped, so no action runs on
// documents being torn down.
void CMainFrame::OnCommandEvent(unsigned id) {
  if (m_closing) return;
  switch (id) {
    case kCmdExit:
      // Posted, not sent, so this command returns before the window starts to close.
      if (m_hwnd != win::kNoWindow) win::System().PostMessage(m_hwnd, win::WM_CLOSE);
      return;
    case kCmdHelpFinder: OpenHelpTarget(id); return;
    case kCmdAbout: ShowAboutBox(); return;
    case kCmdWindowCascade: win::mdi::Cascade(m_client); return;
    case kCmdWindowTile: win::mdi::Tile(m_client); return;
    case kCmdWindowArrange: win::mdi::IconArrange(m_client); return;
    default: break;
  }
  if (id >= kCmdFirstWindow && id <= kCmdMoreWindows) {
    OnWindowMenuCommand(id);
    return;
  }
  DispatchCommand(id);
}

// True means only that the command was handed to the menu, not that a binding answered it.
bool CMainFrame::DispatchCommand(unsigned id) {
  if (!m_mainMenu || m_closing) return false;
  m_mainMenu->DispatchCommand(this, id);
  return true;
}

int CMainFrame::OpenMethodWizard(int /*argument*/) {
  // A missing factory, or one that returns no wizard, opens nothing; the answer is 1 either way.
  if (m_wizardFactory) {
    if (std::unique_ptr<CMethodWizardFrame> wizard = m_wizardFactory()) {
      // The frame deletes itself once its window is gone.
      CMethodWizardFrame* frame = wizard.release();
      frame->CreateDefault();
    }
  }
  return 1;
}

// Recomputes the states from scratch each time a menu opens. The order matters:
// GreyUnboundCommands comes last because the steps before it enable commands by state alone. Save,
// for example, is enabled for an active container and must be greyed again if nothing is bound to
// it.
void CMainFrame::UpdateMenuState() {
  if (m_menu == win::kNoMenu) return;
  CFileSubsystem* files = GetFileSubsystem();
  const bool restricted = files && files->IsRestrictUser();
  for (unsigned id : {1100u, 1313u, 1031u, 1097u, 1017u})
    win::EnableMenuItem(m_menu, id, restricted ? win::MF_GRAYED : win::MF_ENABLED);
  const bool libraries = !restricted && HasLibraryFolders();
  win::EnableMenuItem(m_menu, kCmdLibraryManager, libraries ? win::MF_ENABLED : win::MF_GRAYED);
  UpdateFileCommands(restricted);
  // Commands with nothing to act on: the window arrangement without child windows, the report windows'
  // close without one, the web address without one set.
  const bool children = m_client != win::kNoWindow && !win::mdi::Children(m_client).empty();
  for (unsigned id : {kCmdWindowCascade, kCmdWindowTile, kCmdWindowArrange})
    win::EnableMenuItem(m_menu, id, children ? win::MF_ENABLED : win::MF_GRAYED);
  const bool reports = !CReportModelFrame::GetOpenFrames().empty();
  win::EnableMenuItem(m_menu, kCmdCloseReportWindows, reports ? win::MF_ENABLED : win::MF_GRAYED);
  win::EnableMenuItem(m_menu, kCmdWebAddress, GetWebAddress().IsEmpty() ? win::MF_GRAYED : win::MF_ENABLED);
  GreyUnboundCommands(m_menu);
}

void CMainFrame::UpdateFileCommands(bool restricted) {
  auto enable = [this](unsigned id, bool on) {
    win::EnableMenuItem(m_menu, id, on ? win::MF_ENABLED : win::MF_GRAYED);
  };
  CContainer* active = GetActiveContainer(0, false);
  const CCoordSubset* subset = active ? active->GetSubset() : nullptr;
  // Save As needs an active container whose subset is of a registered file type or has a child of
  // one. A container without a subset can be saved and closed but not saved under another name.
  bool saveAs = false;
  if (!restricted && subset) {
    for (const auto& entry : m_fileTypes)
      if (subset->IsOfType(entry.first) || subset->FindChildOfType(entry.first)) saveAs = true;
  }
  enable(kCmdSaveAs, saveAs);
  enable(kCmdSave, active != nullptr);
  enable(kCmdClose, active != nullptr);
  const bool any = !m_modelessOwners.empty();
  enable(kCmdSaveAll, any);
  enable(kCmdCloseAll, any);
  CDefaults* defaults = GetDefaults();
  enable(kCmdServiceCommands, defaults && defaults->IsServiceMode());
  // Applied last so that it overrides the states set above. In secured mode a user who is not an
  // administrator keeps Save for sample subsets only and loses Save As altogether.
  if (IsSecuredMode() && active && !IsCurrentUserAdministrator()) {
    enable(kCmdSaveAs, false);
    if (!subset || subset->GetSubsetType() != kSampleType) enable(kCmdSave, false);
  }
}

void CMainFrame::GreyUnboundCommands(win::Hmenu menu) {
  // Every command of the menu and its pop-ups that nothing answers is greyed; one greyed this way comes
  // back once a subsystem binds it.
  const int count = win::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    // An entry with a pop-up has no command of its own, so the walk goes into it and judges the
    // commands there.
    if (const win::Hmenu popup = win::GetSubMenu(menu, i); popup != win::kNoMenu) {
      GreyUnboundCommands(popup);
      continue;
    }
    const unsigned id = win::GetMenuItemID(menu, i);
    if (id == 0 || id == win::kNoMenuItem || IsFrameCommand(id)) continue;
    const bool bound = m_mainMenu && m_mainMenu->GetEventServer().HasBinding(kEventMenuCommand, id);
    if (!bound) {
      // Addressed by position, since i is already at hand and refers to exactly this entry of this
      // menu.
      win::EnableMenuItem(menu, static_cast<unsigned>(i), win::MF_BYPOSITION | win::MF_GRAYED);
      m_greyedUnbound.insert(id);
    } else if (m_greyedUnbound.erase(id) != 0) {
      win::EnableMenuItem(menu, static_cast<unsigned>(i), win::MF_BYPOSITION | win::MF_ENABLED);
    }
  }
}

bool CMainFrame::PreTranslateMessage(win::Message& m) {
  if (m_hwnd == win::kNoWindow || m_menu == win::kNoMenu || m_closing) return false;
  // Shortcuts start with a key press; WM_SYSKEYDOWN brings the ones held with Alt. Everything else
  // passes through untouched.
  if (m.msg != win::WM_KEYDOWN && m.msg != win::WM_SYSKEYDOWN) return false;
  // The table follows the menu as it stands at the first key (the user menu's entries have no shortcuts).
  if (m_accelerators == win::kNoAccel) m_accelerators = win::CreateAcceleratorTable(win::AcceleratorsFromMenu(m_menu));
  return win::TranslateAccelerator(m_hwnd, m_accelerators, m);
}

// Menus other than the frame's own are ignored. The window list is rebuilt before the dispatch, so
// the handlers see the menu in its finished form.
void CMainFrame::OnInitMenu(win::Hmenu menu) {
  if (menu != m_menu) return;
  UpdateMenuState();
  RebuildWindowMenu();
  win::Hmenu handle = menu;
  if (m_mainMenu) m_mainMenu->DispatchMenuInit(this, 0, &handle);
}

// States are refreshed here as well, since they may have changed after the menu bar was entered.
// The window list is left as OnInitMenu built it.
void CMainFrame::OnInitMenuPopup(win::Hmenu popup) {
  UpdateMenuState();
  win::Hmenu handle = popup;
  if (m_mainMenu) m_mainMenu->DispatchMenuInit(this, kEventMenuInit, &handle);
  win::WindowSystem& s = win::System();
  // The focus itself does not move; the focused window is only told so. Being posted, the message
  // arrives after this handler has returned.
  if (const win::Hwnd focus = s.GetFocus(); focus != win::kNoWindow) s.PostMessage(focus, win::WM_KILLFOCUS);
}

// The window menu is recognised by its content, the first pop-up that contains the Cascade
// command, so it may stand anywhere on the menu bar.
win::Hmenu CMainFrame::FindWindowMenu() const {
  const int count = win::GetMenuItemCount(m_menu);
  for (int i = 0; i < count; ++i) {
    const win::Hmenu popup = win::GetSubMenu(m_menu, i);
    if (popup == win::kNoMenu) continue;
    if (win::GetMenuState(popup, kCmdWindowCascade, win::MF_BYCOMMAND) != win::kNoMenuItem) return popup;
  }
  return win::kNoMenu;
}

void CMainFrame::RebuildWindowMenu() {
  if (m_client == win::kNoWindow) return;
  win::WindowSystem& s = win::System();
  std::vector<win::Hwnd> visible;
  for (win::Hwnd child : win::mdi::Children(m_client))
    if (s.IsWindowVisible(child)) visible.push_back(child);
  // The list is brought up to date even if no window menu is found. The answer is the index of the
  // entry to check, or negative for none.
  const int check = UpdateWindowMenuList(m_windowMenuList, visible);
  const win::Hmenu menu = FindWindowMenu();
  if (menu == win::kNoMenu) return;
  // Deleting always at the same position works because later entries move up. This removes the
  // whole previous list, separator included, so repeated rebuilds do not pile up.
  while (win::GetMenuItemCount(menu) > kWindowMenuFixedItems)
    win::DeleteMenu(menu, kWindowMenuFixedItems, win::MF_BYPOSITION);
  if (m_windowMenuList.empty()) return;
  win::AppendMenu(menu, win::MF_SEPARATOR);
  for (int i = 0; i < std::min<int>(kWindowMenuEntries, static_cast<int>(m_windowMenuList.size())); ++i) {
    // The ampersand makes the number the entry's access key: the first window titled "Report"
    // becomes "&1 Report".
    const std::u16string text = u"&" + std::u16string(CStr::FromUtf8(std::to_string(i + 1)).c_str()) + u" " +
                                s.GetWindowText(m_windowMenuList[static_cast<size_t>(i)]);
    win::AppendMenu(menu, win::MF_STRING, kCmdFirstWindow + static_cast<unsigned>(i), text);
  }
  if (m_windowMenuList.size() > static_cast<size_t>(kWindowMenuEntries))
    win::AppendMenu(menu, win::MF_STRING, kCmdMoreWindows, CStr::CStrFromId(kTextMoreWindows).c_str());
  if (check >= 0)
    win::CheckMenuItem(menu, static_cast<unsigned>(check + kWindowMenuFixedItems + 1),
                       win::MF_BYPOSITION | win::MF_CHECKED);
}

void CMainFrame::OnWindowMenuCommand(unsigned id) {
  if (id == kCmdMoreWindows) {
    ShowWindowListDialog(*this);
    return;
  }
  // The id is an offset into the list as last rebuilt, so an id without an entry is dropped by the
  // size check.
  const size_t index = id - kCmdFirstWindow;
  if (index >= m_windowMenuList.size() || FindWindowMenu() == win::kNoMenu) return;
  win::WindowSystem& s = win::System();
  const win::Hwnd window = m_windowMenuList[index];
  // Sent, not posted, so the window is active before it is restored; the restore brings a
  // minimised window back to its normal size.
  s.SendMessage(m_client, win::WM_MDIACTIVATE, win::ToWParam(window), 0);
  s.SendMessage(m_client, win::WM_MDIRESTORE, win::ToWParam(window), 0);
}

// Reads menu.txt from the help file's folder and adds its entries to the last pop-up of the menu
// bar. Old targets are cleared first, so an early return leaves none behind. Positions in
// m_userMenuTargets define the command ids, which OnUserMenuCommand reverses.
void CMainFrame::LoadUserMenu(const CFileSpec& helpFile) {
  m_userMenuTargets.clear();
  if (m_menu == win::kNoMenu) return;
  CFileSpec file = helpFile;
  file.SetFileName(CStr(u"menu.txt"));
  const auto lines = CUserMenuFile::Read(file);
  if (!lines) return;
  win::Hmenu popup = win::kNoMenu;
  // Searches from the right, because the last entry of the bar may be a plain command without a
  // pop-up.
  for (int i = win::GetMenuItemCount(m_menu) - 1; i >= 0 && popup == win::kNoMenu; --i)
    popup = win::GetSubMenu(m_menu, i);
  if (popup == win::kNoMenu) return;
  // Evaluated anew for every insertion, since the menu grows. With 5 items it gives position 4,
  // with 6 it gives 5: new entries follow each other in file order while the original last item
  // stays last.
  auto beforeLast = [popup] { return static_cast<unsigned>(std::max(0, win::GetMenuItemCount(popup) - 1)); };
  win::InsertMenu(popup, beforeLast(), win::MF_BYPOSITION | win::MF_SEPARATOR);
  win::Hmenu submenu = win::kNoMenu;
  for (const SUserMenuLine& line : *lines) {
    if (line.kind == SUserMenuLine::kEndSubmenu) {
      submenu = win::kNoMenu;
    } else if (line.kind == SUserMenuLine::kHeader) {
      // A header always hangs its submenu on the main pop-up, so submenus are one level deep, and
      // a second header ends the previous one without an end line.
      submenu = win::CreatePopupMenu();
      win::InsertMenu(popup, beforeLast(), win::MF_BYPOSITION | win::MF_POPUP, win::PopupId(submenu),
                      line.caption.c_str());
    } else {
      const auto target = CUserMenuFile::ResolveTarget(file, line.target);
      // A line whose target does not resolve or does not exist is left out before an id is taken,
      // so ids stay consecutive and match the target positions.
      if (!target || !target->FileExists()) continue;
      const unsigned id = kCmdFirstUserMenu + static_cast<unsigned>(m_userMenuTargets.size());
      if (submenu != win::kNoMenu)
        win::AppendMenu(submenu, win::MF_STRING, id, line.caption.c_str());
      else
        win::InsertMenu(popup, beforeLast(), win::MF_BYPOSITION | win::MF_STRING, id, line.caption.c_str());
      m_userMenuTargets.push_back(*target);
    }
  }
  win::InsertMenu(popup, beforeLast(), win::MF_BYPOSITION | win::MF_SEPARATOR);
  // Bound after the loop because the range depends on the number of targets. Without this binding
  // GreyUnboundCommands would grey the new entries.
  BindCommand(kCmdFirstUserMenu, kCmdFirstUserMenu + static_cast<unsigned>(m_userMenuTargets.size()),
              [this](unsigned id) { OnUserMenuCommand(id); });
}

void CMainFrame::OnUserMenuCommand(unsigned id) {
  const size_t index = id - kCmdFirstUserMenu;
  // An id without a target is ignored, as is the first id when the list is empty.
  if (id < kCmdFirstUserMenu || index >= m_userMenuTargets.size()) return;
  OpenWithShell(m_userMenuTargets[index], kTextShellFailed);
}
