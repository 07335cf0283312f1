/*
 * Takes the application from start-up through the message loop to shut-down and owns the objects
 * this needs. InitInstance builds them in dependency order, each later step using what the earlier
 * ones made, and answers false when a needed step fails. The derived class supplies the
 * model-specific parts through the virtual hooks. ExitInstance takes the objects down in an order
 * that lets the file subsystem still save its options, and it also copes with a start-up that
 * stopped half way.
 */
#include "app/BaseApp.h"

#include <iostream>

#include "app/FileTypeTable.h"
#include "app/frame/ShellDocuments.h"
#include "app/MainFrame.h"
#include "app/settings/AppDefaults.h"
#include "app/settings/OptionKeyNotify.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/runtime/CrashHandler.h"
#include "foundation/runtime/FileVersionInfo.h"
#include "foundation/runtime/InterruptQueue.h"
#include "foundation/runtime/TickTimer.h"
#include "foundation/runtime/VersionData.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/CoordSubset.h"
#include "platform/os/process/Module.h"
#include "platform/win/WindowSystem.h"
#include "security/log/LogUI.h"
#include "security/LogUIInterface.h"
#include "ui/dialogs/DebugShowState.h"
#include "ui/dialogs/PictureExDlg.h"
#include "ui/fields/Menu.h"

namespace {

CBaseApp* g_app = nullptr;

constexpr int32_t kLogStateReady = 3;
constexpr int32_t kLogStateNotCreated = 2;

}  // namespace

CBaseApp::CBaseApp() { g_app = this; }

// The loop hooks go first because the idle hook calls back into this object. The frame gives up
// the menu before the menu is destroyed, since it only borrows it.
CBaseApp::~CBaseApp() {
  DetachFromLoop();
  if (m_mainFrame) m_mainFrame->ReleaseMainMenu();
  m_instanceMutex.reset();
  m_mainMenu.reset();
  if (g_app == this) g_app = nullptr;
}

CBaseApp* CBaseApp::GetApp() { return g_app; }

CStr CBaseApp::InstanceMutexName(const CStr& executableName) {
  return CStr(u"Global\\HarvelleCorporation") + executableName + CStr(u"ApplicationRunning");
}

bool CBaseApp::InitInstance() {
  // GDI+, the registry key, the common controls and the framework's own start: nothing here.
  if (UseSecuredMode()) {
    COptionKeyNotify::SetOptionKey(kSecuredModeFlag);
    if (!StartSecuredMode()) return false;
  }
  // ShowFrameworkMessage also writes to the log, so the log has to be ready before the first step
  // that reports through it.
  if (!StartLog()) return false;

  const CFileSpec program = GetProgramFile();
  ResetInstanceMutex(CreateInstanceMutex(InstanceMutexName(program.GetName())));
  // Only the already-exists code stops start-up; a null holder or another code lets it go on. The
  // holder is released before the box, so this process does not keep the lock while the message
  // waits.
  if (m_instanceMutex && m_instanceMutex->GetErrorCode() == CInstanceMutexHolder::kAlreadyExists) {
    ResetInstanceMutex(nullptr);
    ShowFrameworkMessage(CStr::CStrFromId(kTextAlreadyRunning));
    return false;
  }

  // Provisional paths beside the program.
  m_helpFile = program;
  m_helpFile.SetFileName(CStr::CStrFromId(kTextHelpFileName));
  m_profileFile = program;
  m_profileFile.SetFileName(program.GetName() + CStr(u".INI"));
  // The main frame is created with this title, so it must be set before StartMainFrame.
  SetTitle();
  CCrashHandler::Instance();

  if (!StartDefaults()) return false;
  SetUpModel();
  if (!StartMainFrame()) return false;
  CreateDebugShowState(kDebugStateCommand, m_mainMenu.get());
  // Needs the defaults, whose settings file the subsystem reads its options from.
  if (!StartFileSubsystem()) return false;
  SetShellPaths(SShellPaths{m_helpFile, m_profileFile});  // the user menu is read beside the help file
  if (!m_mainFrame->InitFrame()) return false;
  SetUpFrame(*m_mainFrame);
  // Comes after the options were read, so the security answer replaces the stored user type.
  if (IsSecuredMode()) m_fileSubsystem->SetUserTypeFromSecurity();
  m_fileSubsystem->BindMenuCommands(*m_mainMenu, m_mainFrame->MakeShellMenuHooks());

  const bool defaultsLoaded = m_fileSubsystem->LoadDefaultObjects(
      [this](const CFileSpec& file, int mode) { return CreateDefaultSample(file, mode); },
      [this](const CFileSpec& file, int mode) { return CreateExtraDefaultObject(file, mode); });
  const int32_t fileError = ReadFileManagerError();

  int32_t showSplash = 0;
  m_profileFile.GetProfileInt(CStr(u"private"), CStr(u"ShowSplash"), showSplash, 0);
  if (showSplash == 1) RunSplash(CFileSpec(program.GetFolder()));
  LateStartUp();
  m_mainFrame->RestorePosition();
  // A failed load is reported only here, after the frame has its position and the late start-up
  // has run.
  return FinishStartUp(defaultsLoaded, fileError);
}

bool CBaseApp::StartLog() {
  if (GetApplicationLogState() == kLogStateReady) return true;
  const int32_t state = InstallApplicationLog(CreateApplicationLog());
  // No framework message here, because that would write to the log that could not be created.
  // Other states short of ready end start-up without a message.
  if (state == kLogStateNotCreated) ShowPlainMessage(CStr::CStrFromId(kTextLogNotCreated));
  return state == kLogStateReady;
}

void CBaseApp::SetTitle() {
  CStr name;
  CStr version;
  ReadVersionTexts(name, version);
  m_appName = FormatId(kTextTitleFormat, name, version);
  CLogUI::SetApplicationName(m_appName);  // the caption of boxes and message windows
}

bool CBaseApp::StartDefaults() {
  m_defaults = CreateDefaults();
  if (!m_defaults || !m_defaults->IsValid()) {
    m_defaults.reset();
    ShowFrameworkMessage(CStr::CStrFromId(kTextDefaultsInvalid));
    return false;
  }
  m_helpFile = m_defaults->GetSettingsDirectory();
  m_helpFile.SetFileName(CStr::CStrFromId(kTextHelpFileName));
  m_profileFile = m_defaults->GetIniFileSpec();
  return true;
}

bool CBaseApp::StartMainFrame() {
  m_mainFrame = CreateMainFrame();
  if (!m_mainFrame) return false;
  // This object owns the menu and the frame gets a plain pointer, which is why ReleaseMainMenu
  // runs before the menu goes.
  m_mainMenu = std::make_unique<CHVMenu>();
  if (!m_mainFrame->Create(m_appName, kMainMenuId, m_mainMenu.get())) {
    m_mainFrame.reset();
    return false;
  }
  CMainFrameBase::SetMainWindow(m_mainFrame.get());
  return true;
}

bool CBaseApp::StartFileSubsystem() {
  m_fileSubsystem = CreateFileSubsystem();
  if (m_fileSubsystem) {
    m_fileSubsystem->LoadDirectoryInfo();
    // A refused set-up clears the ready state, and with it the subsystem's write-back of the
    // options on destruction.
    if (!SetUpFileSubsystem(*m_fileSubsystem)) m_fileSubsystem->SetReady(false);
  }
  if (m_fileSubsystem && m_fileSubsystem->IsReady()) return true;
  m_defaults.reset();
  ShowFrameworkMessage(CStr::CStrFromId(kTextFileSubsystemNotReady));
  m_fileSubsystem.reset();
  return false;
}

bool CBaseApp::FinishStartUp(bool defaultsLoaded, int32_t fileError) {
  const CStr defaultSample = m_defaults->GetDefaultSampleFileSpec().GetFullPath();
  // The read-only error is tested first, since it names the cause more closely than the missing
  // objects do.
  if (fileError == CFileManager::kErrReadOnly) {
    ShowSeverityMessage(FormatId(kTextDefaultSampleReadOnly, defaultSample));
    return false;
  }
  if (!defaultsLoaded) {
    ShowSeverityMessage(FormatId(kTextNoDefaultObjects, defaultSample));
    return false;
  }
  return true;
}

int CBaseApp::Run() {
  try {
    return RunMessageLoop();
  } catch (...) {
    // The lock goes before the box, so a new instance can start while the message is still open.
    ResetInstanceMutex(nullptr);
    ShowFrameworkMessage(CStr::CStrFromId(kTextLoopException));
    return 0;
  }
}

// The order matters. The file subsystem goes while the menu and the defaults still exist, because
// its destructor unbinds the menu commands and saves the options to the settings file that the
// defaults name. The main window pointer is cleared before the frame is deleted, so it does not
// outlive the frame.
int CBaseApp::ExitInstance() {
  DetachFromLoop();
  DeleteDebugShowState();
  m_fileSubsystem.reset();  // saves the options
  if (m_mainFrame) {
    m_mainFrame->DestroyFrameWindow();
    m_mainFrame->ReleaseMainMenu();
  }
  m_mainMenu.reset();
  m_defaults.reset();
  ResetInstanceMutex(nullptr);
  CMainFrameBase::SetMainWindow(nullptr);
  m_mainFrame.reset();
  return 0;
}

void CBaseApp::ResetInstanceMutex(std::unique_ptr<CInstanceMutexHolder> holder) { m_instanceMutex = std::move(holder); }

std::unique_ptr<CCoordSubset> CBaseApp::CreateExtraDefaultObject(const CFileSpec& /*file*/, int /*openMode*/) {
  return nullptr;
}

std::unique_ptr<CDefaults> CBaseApp::CreateDefaults() {
  return std::make_unique<CAppDefaults>(GetProgramFile(), DefaultSettingsSearch());
}

bool CBaseApp::SetUpFileSubsystem(CFileTypeTable& /*files*/) { return true; }

std::unique_ptr<CLogUIInterface> CBaseApp::CreateApplicationLog() { return nullptr; }

// Error code 0 with no lock: start-up goes on as if this were the only instance.
std::unique_ptr<CInstanceMutexHolder> CBaseApp::CreateInstanceMutex(const CStr& /*name*/) {
  return std::make_unique<CInstanceMutexHolder>(0, nullptr);
}

void CBaseApp::ShowFrameworkMessage(const CStr& text) {
  // Kept in the application log too: start-up failures are looked for there.
  LogMessage(text, kSeverityNormal);
  ShowMessageBox(text, nullptr, kSeverityNormal);
}

void CBaseApp::ShowPlainMessage(const CStr& text) { std::cerr << text.ToUtf8() << '\n'; }

void CBaseApp::ShowSeverityMessage(const CStr& text) { ShowMessageBox(text, nullptr, kSeverityNormal); }

void CBaseApp::RunSplash(const CFileSpec& programFolder) {
  CPictureExDlg splash(platform::win::kNoWindow, programFolder);
  splash.RunModal();
}

int32_t CBaseApp::ReadFileManagerError() const {
  const CFileManager* manager = CFileManager::GetFileManager();
  return manager ? manager->GetLastError() : 0;
}

int CBaseApp::RunMessageLoop() { return platform::win::System().RunMessageLoop(); }

CFileSpec CBaseApp::GetProgramFile() const {
  return CFileSpec(CStr::FromUtf8(platform::module::ModuleFileName(GetProgramModuleHandle())));
}

void CBaseApp::ReadVersionTexts(CStr& productName, CStr& productVersion) const {
  CFileVersionInfo version;
  version.LoadFromModule(GetProgramModuleHandle());
  char16_t text[256];
  if (!version.GetString(CFileVersionInfo::ProductName, text, 256)) text[0] = 0;
  productName = CStr(text);
  if (!version.GetString(CFileVersionInfo::ProductVersion, text, 256)) text[0] = 0;
  productVersion = CStr(text);
}

void CBaseApp::AttachToLoop() {
  // Calling this twice replaces the hooks instead of adding a second pair.
  DetachFromLoop();
  auto& system = platform::win::System();
  m_tickHook = system.AddTickHook([] { TickTimerProc(); });
  m_idleHook = system.AddIdleHook([this](long count) { return OnIdle(count); });
}

void CBaseApp::DetachFromLoop() {
  auto& system = platform::win::System();
  if (m_tickHook) system.RemoveTickHook(m_tickHook);
  if (m_idleHook) system.RemoveIdleHook(m_idleHook);
  // Zero means no hook, so a repeated call removes nothing, as when the destructor follows
  // ExitInstance.
  m_tickHook = m_idleHook = 0;
}

bool CBaseApp::OnIdle(long idleCount) {
  bool more = OnFrameworkIdle(idleCount);
  // Passes 0 and 1 ask for more whatever the framework answers, so the loop gets to pass 2, where
  // the queues are served. From then on, true comes from either the framework or the queues.
  if (idleCount < 2) return true;
  if (ServeInterruptQueues()) more = true;
  return more;
}

bool CBaseApp::OnFrameworkIdle(long /*idleCount*/) { return false; }
