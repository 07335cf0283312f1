/*
 * Holds what the units have in common: a slot in the link owner's list, the configuration and log,
 * the unit menu, the calibration commands and the window controllers. SetConfiguration must come
 * before the menu, the link and the controllers, because they read m_config. Menu events reach the
 * methods through bindings on the shared command menu, with ids counted from the configuration's
 * first command id. The destructor takes things down in a fixed order, with the users of the
 * configuration and log going before them.
 */
#include "instrument/units/InstrumentSystemBase.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "app/settings/Defaults.h"
#include "app/settings/OptionKeyNotify.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/runtime/TickTimer.h"
#include "foundation/text/Format.h"
#include "instrument/link/CommPhysicalTCP.h"
#include "instrument/model/InstConfigBase.h"
#include "instrument/model/InstLog.h"
#include "instrument/model/InstLogConfig.h"
#include "instrument/units/InstrumentSystemFrame.h"
#include "instrument/units/service/ProblemDiagnosticData.h"
#include "instrument/units/service/SchedStartOrNotDlg.h"
#include "instrument/units/service/ScrScheduleDiagnosticData.h"
#include "instrument/units/UnitRegistry.h"
#include "platform/os/Clock.h"
#include "platform/os/files/ReplaceFile.h"
#include "platform/win/menus/Menus.h"
#include "security/instlog/InstLogView.h"
#include "security/UserSecurity.h"
#include "ui/fields/Menu.h"
#include "ui/fileselect/FileSelector.h"

namespace win = platform::win;

namespace {

// The callback moves the list out before running it, so a task may post another: the new one goes
// into the emptied list and does not disturb the loop. The callback holds this pointer, which
// stays valid because the one instance is a static.
struct SUnitTasks {
  CTickTimer timer;
  std::vector<std::function<void()>> tasks;
  SUnitTasks() {
    timer.SetCallback([this] {
      auto run = std::exchange(tasks, {});
      for (auto& task : run) task();
    });
  }
};

SUnitTasks& Tasks() {
  static SUnitTasks tasks;
  return tasks;
}

}  // namespace

void PostUnitTask(std::function<void()> task) {
  Tasks().tasks.push_back(std::move(task));
  // Posts made while the timer is pending share its one run and are executed in the order posted.
  if (!Tasks().timer.IsActive()) Tasks().timer.Start(0);
}

void CInstrumentComBase::ShutDownAllSystems() {
  // Works on a copy: the destructor of a system clears its slot in m_systems, and that of the last
  // system deletes this link owner.
  const auto systems = m_systems;
  for (CInstrumentSystemBase* system : systems)
    if (system != nullptr) system->ShutDownUnit(false, true);
}

// Only the outermost question records how many modal windows were open before it; nested ones just
// raise the count.
CInstrumentComBase::CQuestion::CQuestion(CInstrumentComBase& owner) : m_owner(owner) {
  if (m_owner.m_questions++ == 0) m_owner.m_questionDepth = win::System().ModalWindows().size();
}

CInstrumentComBase::CQuestion::~CQuestion() { --m_owner.m_questions; }

void CInstrumentComBase::EndQuestions() {
  if (m_questions == 0) return;
  win::WindowSystem& s = win::System();
  const std::vector<win::Hwnd> modal = s.ModalWindows();
  // Ends only the modal windows opened since the first question, answering No. With a recorded
  // depth of 1 and three modal windows, the second and third are ended and the first stays.
  for (size_t i = m_questionDepth; i < modal.size(); ++i) s.EndModal(modal[i], win::IDNO);
}

bool CInstrumentComBase::HasSystems() const {
  for (const CInstrumentSystemBase* system : m_systems)
    if (system != nullptr) return true;
  return false;
}

// Year, month and day in fixed widths, so file names built from it sort by day. tm counts years
// from 1900 and months from 0, hence the additions. Empty when there is no main window.
CStr TodayText() {
  if (win::System().GetMainWindow() == win::kNoWindow) return CStr();
  const std::tm now = CDateTime(platform::clock::WallTime()).ToTm();
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
  return CStr::FromUtf8(text);
}

CConfigIdleNotifier::CConfigIdleNotifier(CInstrumentSystemBase* system, CInstConfigBase& config)
    : CInstConfigData(config), m_system(system) {
  Register();
}

// In secured mode manual control is switched off for the busy time and put back afterwards, but
// only if it was on before. The schedule is planned again on either change, in both modes.
void CConfigIdleNotifier::OnBusyChanged(bool busy) {
  if (IsSecuredMode()) {
    CInstConfigBase& config = GetConfig();
    if (busy) {
      m_manualControl = config.IsManualControl();
      if (m_manualControl) config.SetManualControl(false);
    } else if (m_manualControl) {
      config.SetManualControl(true);
      // Cleared so that a second idle notice does not switch manual control on again.
      m_manualControl = false;
    }
  }
  m_system->ReplanSchedule();
}

// The secured mode is taken once here, and UpdateMenuStates goes by this stored value. The system
// enters itself in the first free slot of the link owner; without a link owner it is in no list.
CInstrumentSystemBase::CInstrumentSystemBase(CInstrumentComBase* linkOwner)
    : m_linkOwner(linkOwner), m_securedAtCreation(IsSecuredMode()) {
  m_scheduleTimer.SetCallback([this] { ReplanSchedule(); });
  if (!m_linkOwner) return;
  for (auto& slot : m_linkOwner->m_systems) {
    if (slot == nullptr) {
      slot = this;
      break;
    }
  }
}

CInstrumentSystemBase::~CInstrumentSystemBase() {
  m_scheduleTimer.Stop();
  if (m_scheduleDialog) {
    // The member is emptied before the window is destroyed, so nothing reached from there finds
    // the old dialog.
    CSchedStartOrNotDlg* dialog = std::exchange(m_scheduleDialog, nullptr);
    win::System().DestroyWindow(dialog->GetEditorWindow());
  }
  // The notifier was built on a reference to the configuration, so it goes while m_config is still
  // held.
  m_idleNotifier.reset();
  if (m_menu != win::kNoMenu) RemoveUnitMenu(-1);
  if (m_linkOwner) {
    for (auto& slot : m_linkOwner->m_systems)
      if (slot == this) slot = nullptr;
    // The last system to leave deletes the link owner, so m_linkOwner must not be used below this
    // point.
    if (!m_linkOwner->HasSystems()) delete m_linkOwner;
  }
  m_schedule.reset();
  m_problemData.reset();
  // Destroying the controllers destroys their frames. The log window's view was made from
  // m_instLog, so this comes before the log and the configuration are released.
  ReleaseControllers();
  m_config.reset();
  m_instLog.reset();
}

// m_config is set first because the log, the notifier and the controllers created later are built
// from it. The configuration must not be null, as the notifier takes a reference to it.
void CInstrumentSystemBase::SetConfiguration(std::shared_ptr<CInstConfigBase> config, int startupTypeIndex) {
  m_config = std::move(config);
  m_startupTypeIndex = startupTypeIndex;
  m_instLog = CreateInstrumentLog(m_config);
  m_idleNotifier = std::make_unique<CConfigIdleNotifier>(this, *m_config);
  CreateDiagnosticsData();
}

CStr CInstrumentSystemBase::GetUnitName() const { return m_config ? m_config->GetDisplayName() : CStr(); }

// Reads each setting with a default and writes the result back, so that after the first start the
// settings hold every key used here. The connection is already started when the link is handed to
// the caller, who owns it.
std::unique_ptr<CCommPhysicalTCP> CInstrumentSystemBase::CreateTcpLink(const CStr& defaultModel,
                                                                       CCommPhysicalTCPNotify* listener) {
  auto link = std::make_unique<CCommPhysicalTCP>(listener);
  CStr model = m_config->GetUnitSetting(CStr(u"Model"), defaultModel);
  // A key that is present but empty gets the default model too.
  if (model.IsEmpty()) model = defaultModel;
  m_config->SetUnitSetting(CStr(u"Model"), model);
  const CStr serial = m_config->GetUnitSetting(CStr(u"Serial"), CStr(u"000"));
  m_config->SetUnitSetting(CStr(u"Serial"), serial);
  const CStr address = m_config->GetUnitSetting(CStr(u"TCPAddr"), CStr(u"0.0.0.0"));
  m_config->SetUnitSetting(CStr(u"TCPAddr"), address);
  CStr pcip;
  const CFileSpec settings = m_config->GetSettingsIniFile();
  settings.GetProfileString(CStr(u"private"), CStr(u"PCIP"), pcip, 512, CStr(u"0.0.0.0"));
  settings.WriteProfileString(CStr(u"private"), CStr(u"PCIP"), pcip);
  link->Configure(model, serial, address, kInstrumentPort, pcip);
  link->StartConnect();
  return link;
}

void CInstrumentSystemBase::ShutDownUnit(bool closeMainWhenNone, bool announce) {
  static bool running = false;
  // The flag is one for the whole program, not one per unit: while any unit is shutting down, a
  // further call returns without doing anything. ShutDownAllSystems calls one after the other, so
  // each of its calls finds the flag cleared.
  if (running) return;
  running = true;
  if (announce) {
    const CStr text = FormatId(kTextUnitLost, GetUnitName());
    PopupMessage(text, kSeverityNormal);
    if (m_instLog) m_instLog->LogSystemEvent(CDateTime(), text, false);
  }
  // No member is touched after this call, only the static flag.
  RemoveSystem(this, closeMainWhenNone);
  running = false;
}

// The id is the unit's first command id plus the offset: 3000 and 4 give 3004. The binding is
// registered under this object, so RemoveUnitMenu can drop all of them with one call. Nothing is
// bound before the configuration is set.
void CInstrumentSystemBase::BindMenuCommand(uint32_t offset, std::function<void()> action) {
  CHVMenu* menu = CInstConfigBase::GetCommandMenu();
  if (!menu || !m_config) return;
  const auto id = static_cast<unsigned>(m_config->GetFirstCommandId()) + offset;
  menu->GetEventServer().AddBinding(this, kEventMenuCommand, id, id, [action = std::move(action)](zEvent*) {
    action();
    return 1;
  });
}

// On success the popup belongs to the menu bar; on false it still belongs to the caller, who must
// destroy it.
bool CInstrumentSystemBase::PlaceUnitPopup(win::Hmenu popup, uint16_t unitNumber, int position) {
  win::WindowSystem& s = win::System();
  const win::Hwnd main = s.GetMainWindow();
  const win::Hmenu bar = main != win::kNoWindow ? s.GetMenu(main) : win::kNoMenu;
  if (bar == win::kNoMenu) return false;
  const CStr title = FormatId(kTextMenuTitle, static_cast<int>(unitNumber));
  return win::InsertMenu(bar, static_cast<unsigned>(position), win::MF_BYPOSITION | win::MF_POPUP, win::PopupId(popup),
                         title.Text());
}

void CInstrumentSystemBase::InsertUnitMenu(uint16_t unitNumber, int position, uint32_t menuResourceId) {
  win::WindowSystem& s = win::System();
  const win::Hwnd main = s.GetMainWindow();
  const win::Hmenu bar = main != win::kNoWindow ? s.GetMenu(main) : win::kNoMenu;
  // A unit has at most one menu, so a second call changes nothing.
  if (bar == win::kNoMenu || m_menu != win::kNoMenu) return;
  // The resource is a menu whose first popup is the unit menu.
  const win::Hmenu loaded = win::LoadMenu(menuResourceId);
  if (loaded == win::kNoMenu) return;
  const win::Hmenu popup = win::GetSubMenu(loaded, 0);
  if (popup == win::kNoMenu) {
    win::DestroyMenu(loaded);
    return;
  }
  // The popup is taken out first because destroying a menu also destroys the popups still in it.
  // From here until it is placed, the popup has to be destroyed by hand on failure.
  win::RemoveMenu(loaded, 0, win::MF_BYPOSITION);
  win::DestroyMenu(loaded);
  if (!PlaceUnitPopup(popup, unitNumber, position)) {
    win::DestroyMenu(popup);
    return;
  }
  m_menu = popup;
  if (CHVMenu* menu = CInstConfigBase::GetCommandMenu()) {
    const auto first = static_cast<unsigned>(m_config->GetFirstCommandId());
    // The whole menu's states when the menu bar or a popup opens; the dispatch goes on.
    menu->GetEventServer().AddBinding(this, kEventMenuInit, first, first, [this](zEvent*) {
      UpdateMenuStates();
      return 0;
    });
  }
  BindMenuCommand(kCmdManualControl, [this] { ToggleManualControl(); });
  BindMenuCommand(kCmdSaveCalibration, [this] { SaveCalibrationCommand(); });
  BindMenuCommand(kCmdLoadCalibration, [this] { LoadCalibrationCommand(); });
  // Windows does not repaint a changed menu bar by itself.
  win::DrawMenuBar(main);
}

void CInstrumentSystemBase::RemoveUnitMenu(int position) {
  if (m_serviceCommandsBound) UnregisterServiceCommands();
  // The bindings are dropped before the test for a popup, so this also happens when there is no
  // menu to remove.
  if (CHVMenu* menu = CInstConfigBase::GetCommandMenu()) {
    menu->GetEventServer().RemoveBindings(this, kEventMenuCommand);
    menu->GetEventServer().RemoveBindings(this, kEventMenuInit);
  }
  if (m_menu == win::kNoMenu) return;
  win::WindowSystem& s = win::System();
  const win::Hwnd main = s.GetMainWindow();
  const win::Hmenu bar = main != win::kNoWindow ? s.GetMenu(main) : win::kNoMenu;
  // The popup is found by its handle: the position is where the start-up type placed it.
  int at = -1;
  for (int i = 0; bar != win::kNoMenu && i < win::GetMenuItemCount(bar); ++i)
    if (win::GetSubMenu(bar, i) == m_menu) at = i;
  if (at < 0 && position >= 0 && bar != win::kNoMenu && win::GetSubMenu(bar, position) == m_menu) at = position;
  if (at >= 0) {
    // Deleting the item also destroys its popup, so DestroyMenu is called only in the other
    // branch.
    win::DeleteMenu(bar, static_cast<unsigned>(at), win::MF_BYPOSITION);
    win::DrawMenuBar(main);
  } else {
    // A popup placed elsewhere leaves its place first.
    TakeUnitPopup(m_menu);
    win::DestroyMenu(m_menu);
  }
  m_menu = win::kNoMenu;
}

// Runs from the menu initialisation binding, so the states are fresh each time a menu opens. The
// unit's first command id is the manual control item.
void CInstrumentSystemBase::UpdateMenuStates() {
  if (m_menu == win::kNoMenu || !m_config) return;
  const auto first = static_cast<unsigned>(m_config->GetFirstCommandId());
  const bool busy = m_config->GetBusyWord() != 0;
  auto enable = [this](unsigned id, bool on) {
    win::EnableMenuItem(m_menu, id, win::MF_BYCOMMAND | (on ? win::MF_ENABLED : win::MF_GRAYED));
  };
  // For a system created in secured mode the item is grayed and unchecked during a run, which
  // matches CConfigIdleNotifier switching manual control off for that time.
  if (m_securedAtCreation && busy) {
    enable(first, false);
    win::CheckMenuItem(m_menu, first, win::MF_BYCOMMAND | win::MF_UNCHECKED);
  } else {
    enable(first, true);
    win::CheckMenuItem(m_menu, first,
                       win::MF_BYCOMMAND | (m_config->IsManualControl() ? win::MF_CHECKED : win::MF_UNCHECKED));
  }
  // Calibration files can be loaded or saved only while the unit is idle and by a user who may
  // calibrate. The service items below need service mode and the same right, but not an idle unit.
  const bool calibrate = !busy && CanCurrentUserCalibrate();
  enable(first + kCmdSaveCalibration, calibrate);
  enable(first + kCmdLoadCalibration, calibrate);
  if (m_serviceCommandsBound) {
    const CDefaults* defaults = CDefaults::Get();
    const bool service = defaults && defaults->IsServiceMode() && CanCurrentUserCalibrate();
    for (uint32_t offset : {kCmdServiceFile, kCmdServiceReport, kCmdServiceFile2, kCmdServiceFile3})
      enable(first + offset, service);
  }
}

void CInstrumentSystemBase::ToggleManualControl() {
  if (!m_config) return;
  const bool on = !m_config->IsManualControl();
  m_config->SetManualControl(on);
  win::WindowSystem& s = win::System();
  // Switching on also posts a second menu command, which is handled after the current one has
  // returned. Switching off posts nothing.
  if (on && s.GetMainWindow() != win::kNoWindow)
    s.PostMessage(s.GetMainWindow(), win::WM_COMMAND,
                  static_cast<win::WParam>(m_config->GetFirstCommandId()) + kCmdInstrumentWindow);
}

namespace {

SFileSelectMode CalibrationFileMode(int mode) {
  SFileSelectMode selectMode = GetFileSelectMode(mode);
  selectMode.SetTitleId(CInstrumentSystemBase::kTextCalibrationCaption);
  selectMode.filter = CStr(u"*.CAL");
  return selectMode;
}

}  // namespace

// Nothing is changed until the user has both chosen a file and answered yes. The calibration in
// use is then saved before the chosen one replaces it.
void CInstrumentSystemBase::LoadCalibrationCommand() {
  if (!m_config) return;
  CFileSpec start = m_config->GetHardwareFolder();
  start.SetFileName(CStr(u"*.CAL"));
  // The selector keeps a reference to its mode.
  const SFileSelectMode mode = CalibrationFileMode(1);
  CFileSelector selector(mode, start, nullptr, 0, CStr(), nullptr);
  selector.AddFilterPattern(CStr(u"*.CAL"));
  if (!selector.RunSelection() || selector.GetSelectedFile().IsEmpty()) return;
  const CFileSpec chosen(selector.GetSelectedFile());
  if (!AskYesNoId(kTextLoadQuestion, nullptr, kSeverityNormal).IsYesOrOk()) return;
  CFileSpec backup = m_config->GetHardwareFolder();
  backup.SetFileName(m_config->GetFileSerial() + CStr(u"LAST.CAL"));
  // With a file serial of 123 the backup is 123LAST.CAL. When the user chose that very file the
  // backup is skipped, since writing it would overwrite what is about to be loaded.
  if (backup.GetFullPath() != chosen.GetFullPath()) SaveCalibrationFile(backup);
  LoadCalibrationFile(chosen);
}

void CInstrumentSystemBase::SaveCalibrationCommand() {
  if (!m_config) return;
  CFileSpec proposed = m_config->GetHardwareFolder();
  // A file serial of 123 proposes 123, a hyphen, today's text and the extension; the user may
  // choose another name.
  proposed.SetFileName(m_config->GetFileSerial() + CStr(u"-") + TodayText() + CStr(u".CAL"));
  const SFileSelectMode mode = CalibrationFileMode(2);
  CFileSelector selector(mode, proposed, nullptr, 0, CStr(), nullptr);
  selector.AddFilterPattern(CStr(u"*.CAL"));
  if (!selector.RunSelection() || selector.GetSelectedFile().IsEmpty()) return;
  SaveCalibrationFile(CFileSpec(selector.GetSelectedFile()));
  WriteCalibrationText();
}

bool CInstrumentSystemBase::WriteCalibrationText() {
  if (!m_config) return false;
  CStr text;
  const CStr end(u"\r\n");
  CDateTime now(platform::clock::WallTime());
  // The heading and the three labels are consecutive string ids, so they must stay together in the
  // resources.
  text.Append(CStr::CStrFromId(kTextInfoHeading) + end);
  text.Append(CStr::CStrFromId(kTextInfoHeading + 1) + m_config->GetProgramTitle() + end);
  text.Append(CStr::CStrFromId(kTextInfoHeading + 2) + m_config->GetSerialNumber() + end);
  text.Append(CStr::CStrFromId(kTextInfoHeading + 3) + now.GetDateText() + CStr(u" ") + now.GetTimeText() + end);
  text.Append(end);
  text.Append(CStr(std::u16string(80, u'-')) + end);
  // The unit's own part is appended to the common heading here.
  WriteCalibrationPrintout(text);
  // The file is UTF-16 with the low byte first, after its byte order mark. Each unit is split by
  // hand, so the result does not depend on the machine: the letter A, 0x0041, is written as 41 00.
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text.Text()) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  if (platform::WriteFileReplacing(m_config->GetInfoFile().GetFullPath().ToUtf8(), bytes) != 0) {
    ShowMessageBoxId(kTextInfoWriteFailed, nullptr, kSeverityNormal);
    return false;
  }
  return true;
}

// Takes ownership; a null pointer is ignored.
void CInstrumentSystemBase::AddController(CInstrumentControllerBase* controller) {
  if (controller) m_controllers.emplace_back(controller);
}

void CInstrumentSystemBase::ReleaseControllers() {
  // Each entry is emptied while the list still stands, so a FindController call made during a
  // controller's destruction meets null entries, which it skips, and not a list being cleared.
  for (auto& controller : m_controllers) controller.reset();
  m_controllers.clear();
}

CInstrumentControllerBase* CInstrumentSystemBase::FindController(uint32_t commandOffset) const {
  if (!m_config) return nullptr;
  const auto id = static_cast<uint32_t>(m_config->GetFirstCommandId()) + commandOffset;
  for (const auto& controller : m_controllers)
    if (controller && controller->GetCommandId() == id) return controller.get();
  return nullptr;
}

CInstrumentSimpleController* CInstrumentSystemBase::CreateViewController(const SUnitViewDesc& desc,
                                                                         CInstrumentSimpleController::SViews views) {
  // The constructor may already open the frame. FindController does not find this controller until
  // it has been added on the next line.
  auto* controller = new CInstrumentSimpleController(m_config, this, desc, std::move(views));
  AddController(controller);
  return controller;
}

// Creates the instrument, status and log windows in that order. The button view is used in two
// windows and is therefore copied, while the other factories are moved.
void CInstrumentSystemBase::CreateStandardViews(UnitViewFactory schematic, uint32_t schematicHeight,
                                                uint32_t frameWidth, UnitViewFactory fullStatus, uint32_t statusHeight,
                                                uint32_t statusWidth, UnitViewFactory lastPoint,
                                                uint32_t lastPointHeight, UnitViewFactory buttons,
                                                uint32_t buttonHeight) {
  CreateViewController(NUnitViews::kInstrumentWindow, {std::move(schematic), schematicHeight, frameWidth,
                                                       std::move(lastPoint), lastPointHeight, buttons, buttonHeight});
  // This window has no strip: the buttons take the lower place.
  CreateViewController(NUnitViews::kStatusWindow,
                       {std::move(fullStatus), statusHeight, statusWidth, buttons, buttonHeight, nullptr, 0});
  // The log is fetched from the system each time the view is made, so the factory holds no pointer
  // of its own.
  UnitViewFactory log = [](CInstrumentSystemBase& system, CInstrumentSystemFrame& frame,
                           const win::Rect& rect) -> CHVFrameInterface* {
    return CreateFactoryView(system.GetInstLog(), &frame, rect.left, rect.top, rect.Width(), rect.Height(), 0);
  };
  // The log window takes its height and width from the instrument window's values.
  CreateViewController(NUnitViews::kLogWindow, {std::move(log), schematicHeight, frameWidth, nullptr, 0, nullptr, 0});
}
