/*
 * Assembles the program: puts the product's types, editors, hooks and menu commands in place
 * around the application base, and runs the process from start to exit. Main checks for a display
 * and for the texts, installs process-wide services and only then constructs the application
 * object, whose InitInstance, message loop and ExitInstance follow in that order. The set-up
 * methods mostly register things through global install functions, so their effect lies outside
 * the object, and ExitInstance has to withdraw what refers to the frame or to running instruments.
 */
#include "app/startup/K614App.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/editors/GasMethodWizard.h"
#include "app/FileTypeTable.h"
#include "app/frame/ColorChooserDlg.h"
#include "app/frame/ShellDialogs.h"
#include "app/frame/ShellDocuments.h"
#include "app/MainFrame.h"
#include "app/SampleWindowHooks.h"
#include "app/settings/AppDefaults.h"
#include "app/settings/DefaultLibrary.h"
#include "app/settings/FeatureFlags.h"
#include "app/settings/OptionKeyNotify.h"
#include "app/settings/OptionKeyTable.h"
#include "app/settings/ProductCapabilityTable.h"
#include "app/settings/UnitSelDlg.h"
#include "app/startup/MessageBoxPresenter.h"
#include "app/startup/NoviceSubEditors.h"
#include "app/startup/PictureClipboard.h"
#include "app/startup/ReportTypesSetUp.h"
#include "app/StartupServices.h"
#include "conditions/editors/poandt/PoAndTEditors.h"
#include "conditions/editors/tables/GasAdsOptionEditors.h"
#include "degas/prep/PrepUnitChainMaker.h"
#include "degas/unit/KTRStartup.h"
#include "gas/fpi/FpiDigest.h"
#include "instrument/analysis/AnalysisFrame.h"
#include "instrument/model/InstConfigBase.h"
#include "instrument/units/UnitStartupTypes.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "persistence/subsets/ProductCaps.h"
#include "platform/desktop/DesktopChoosers.h"
#include "platform/desktop/DisplayCheck.h"
#include "platform/desktop/Presenter.h"
#include "platform/desktop/StartupPrefetch.h"
#include "platform/desktop/WindowDump.h"
#include "platform/os/files/InstanceLock.h"
#include "platform/os/process/ShellOpen.h"
#include "platform/resources/Resources.h"
#include "platform/text/Locale.h"
#include "platform/win/WindowIcon.h"
#include "platform/win/WindowSystem.h"
#include "python/gasads/UDRGasType.h"
#include "python/PythonWorker.h"
#include "python/svt/ScrRptUDR.h"
#include "reports/editors/common/ImportedDataDialog.h"
#include "reports/editors/common/ReportPressuresDialogs.h"
#include "reports/editors/hoa/HOANotebookOpener.h"
#include "reports/editors/hoa/HOAReport.h"
#include "reports/editors/kinds/EditorFaces.h"
#include "reports/editors/notebook/NotebookDocument.h"
#include "reports/editors/notebook/NotebookStartup.h"
#include "reports/framework/destinations/ReportStyleDialog.h"
#include "reports/framework/options/DFTModelList.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/ReportModelFrame.h"
#include "reports/framework/run/SampleReportRunner.h"
#include "reports/framework/selection/FileListSelector.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/general/GeneralReportTypes.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/ModelReportTypes.h"
#include "reports/isotherm/SurfaceAreaReportTypes.h"
#include "reports/pore/bjh/BJHReportType.h"
#include "reports/pore/dft/DFTReportType.h"
#include "reports/pore/hk/HKReportType.h"
#include "reports/pore/hysteresis/DiffHysteresisReport.h"
#include "reports/pore/mp/MPReportType.h"
#include "reports/spc/GasLibSPCOpt.h"
#include "reports/spc/SPCStartup.h"
#include "sample/document/GasAdsSample.h"
#include "sample/editors/GasAdsSimpleSampleEditor.h"
#include "sample/editors/NoviceSubEditorFactories.h"
#include "sample/tube/SampleTube.h"
#include "security/accounts/SecuredMode.h"
#include "security/log/LogUI.h"
#include "security/UserSecurity.h"
#include "ui/container/ContainerForSubset.h"
#include "ui/dialogs/CommBalanceEditor.h"
#include "ui/fields/Menu.h"
#include "ui/fileselect/FileListDialog.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/LibraryFile.h"

namespace {

const CStr kProduct(u"K618");
// Both product names are registered with the set of column 6 in the capability table, so going
// from one to the other keeps the same flags.
const CStr kDefaultSampleModel(u"K614");
constexpr uint16_t kFrameIconId = 201;
constexpr int32_t kSampleDirectory = 1;
constexpr uint16_t kNotebookType = 252;
constexpr uint16_t kSampleFileType = 300;
constexpr int32_t kIsothermFileKind = 2;
constexpr uint32_t kFrameBigIconId = 204;
constexpr uint16_t kBatchReportFamily = 2;
constexpr uint32_t kBatchReportNumber = 5570;
constexpr int32_t kAnalyzerStartupValue = 1020;
constexpr uint16_t kUnitDialogTemplate = 5375;

// The settings the log is made from before the defaults exist: the settings file the search finds without
// asking the user.
CFileSpec ProvisionalSettingsFile() {
  SSettingsSearch search = DefaultSettingsSearch();
  // The two callbacks are cleared on a local copy, so a later search from the default settings
  // still has its own.
  search.choose = nullptr;
  search.tell = nullptr;
  return CAppDefaults::FindSettingsFile(CFileSpec(), search);
}

// The sample files of a notebook's isotherms, in order, through the file-list selector; the kinds' columns
// of every family but the samples' are left out.
bool ChooseIsothermSampleFiles(std::vector<CStr>& paths) {
  SFileSelectMode mode = GetFileSelectMode(11);
  mode.actionText.Empty();
  // Without a defaults object the mode keeps the filter it came with.
  if (CDefaults* defaults = GetDefaults()) mode.SetFilterText(defaults->GetDefaultFileForType(kSampleFileType));
  mode.SetOptionFlag(false);
  CFileSelectorInfo& info = GetDirectoryInfo(kSampleDirectory);
  CFileSpec start;
  // Only the folder comes from the sample directory's record; the name part is the pattern set
  // next.
  start.SetFolder(ResolveLinkedFileSpec(info));
  start.SetFileName(CStr(u"*.SMP"));
  CFileListSelector selector(mode, paths, nullptr, 0, start, &info, -1);
  for (int32_t kind = 1; kind <= 8; ++kind)
    if (kind != kIsothermFileKind) selector.AddAttributeColumnsOfKind(kind);
  return selector.RunSelection();
}

}  // namespace

// The flag table exists from construction on. Were it made later, the flags set in SetUpModel
// would reach no table and be lost without a message.
CK614App::CK614App() : m_optionKeys(std::make_unique<COptionKeyTable>()) {}

CK614App::~CK614App() = default;

std::unique_ptr<CCoordSubset> CK614App::CreateDefaultSample(const CFileSpec& file, int openMode) {
  // Selected before the sample is constructed and left selected afterwards. The current capability
  // set is process-wide, so this replaces the choice made in SetUpModel.
  SelectCurrentProductCaps(kDefaultSampleModel);
  return std::make_unique<CGasAdsDefaultSample>(file, openMode);
}

void CK614App::SetUpModel() {
  InstallSPCStartup();
  BuildSPCVariableTables();
  RegisterProductCapabilities(kProduct);
  RegisterGasAdsSubsetTypes();
  InstallPythonWorker();
  InstallReportTypes();
  NGasAds::InstallUDRType();
  InstallScrRptUDR();
  InstallReportEditorFaces();
  InstallReportPressuresDialogs();
  InstallImportedDataDialog();
  InstallReportOptionsExportSection();
  InstallSPCOptions();
  InstallSampleEditorFactories();
  InstallNoviceSubEditors();
  InstallConditionsPoAndTEditors();
  // The second low-pressure dose and its range follow feature flag 1.
  InstallConditionsOptionEditors(
      [] { return COptionKeyNotify::GetOptionKey(COptionKeyNotify::kMicroporeReports) != 0; });
  // The answer is yes unless the file subsystem is a CFileTypeTable whose option is 0; with no
  // subsystem, or one of another type, the conditions are shown.
  SetShowDegasConditionsQuery([] {
    auto* files = dynamic_cast<CFileTypeTable*>(::GetFileSubsystem());
    return !files || files->GetOptions().showDegasConditions != 0;
  });
  CSampleTubeData::SetDefaultSampleTubeType(2);
  RegisterNotebookFactory();
  // Set last, so any option key listener that an earlier step constructed hears of each flag.
  ApplyProductFeatureFlags();
}

// Stops at the first list or file that fails and returns false, with the later steps not run. The
// two steps that lay out shipped files have no influence on the answer.
bool CK614App::SetUpFileSubsystem(CFileTypeTable& files) {
  // The SPC options' default list, the sample's default report list, then the notebook's list and file.
  CDefaults* defaults = GetDefaults();
  // The program folder, the settings folder and the sample file name used below all come from the
  // defaults.
  if (!defaults) return false;
  // The shipped adsorptives, methods and reference tables go into folders that hold none of their kind yet.
  LayDefaultLibrary(ShippedLibraryFolder(defaults->GetProgramFileSpec()), DefaultLibraryFolderOf);
  LayShippedFluids(defaults->GetProgramFileSpec(), defaults->GetSettingsDirectory());
  if (!InstallSPCReportList()) return false;
  if (!BuildDefaultReportList(defaults->GetSettingsDirectory(), defaults->GetDefaultSampleFileSpec().GetName()))
    return false;
  if (!BuildNotebookReportList(files)) return false;
  // The maker is called with the mode first and the file second, while the report's constructor
  // takes them the other way round.
  return LoadNotebookFile(files, [](int hubMode, const CFileSpec& file) -> std::unique_ptr<CCoordSubset> {
    return std::make_unique<NewHOAReport>(file, hubMode);
  });
}

// Needs the installed user security to be a CCurrentUser; with none, or one of another type, it
// returns false and creates no secured mode.
bool CK614App::StartSecuredMode() {
  CCurrentUser* user = dynamic_cast<CCurrentUser*>(CUserSecurity::Get());
  if (!user) return false;
  m_securedMode = std::make_unique<CSecuredMode>(*user, MakeSecuredModeSetup(GetProgramFile().GetFullPath().ToUtf8()));
  // The user type passed in is ignored. The file table is looked up at each call, so one created
  // later is still reached, and a missing one is skipped. The setter is in place before
  // InitUserSecurity, ready for a user type set during that call.
  m_securedMode->SetUserTypeSetter([](int32_t /*userType*/) {
    if (auto* files = dynamic_cast<CFileTypeTable*>(::GetFileSubsystem())) files->SetUserTypeFromSecurity();
  });
  return m_securedMode->InitUserSecurity();
}

void CK614App::BindHeatOfAdsorption(CMainFrame& frame) {
  // The binder and every command bound through it hold the frame by reference, so none of them may
  // run once the frame is gone. It is set ahead of SetupMenuProcessing, which can then bind
  // through it.
  SetMenuCommandBinder([&frame](uint32_t command, std::function<bool()> handler) {
    // The adapter drops both the argument it is called with and the handler's bool answer.
    frame.BindCommand(command, command, [handler = std::move(handler)](unsigned) { handler(); });
  });
  CHOAReport::SetupMenuProcessing();
  NGasNotebook::CIsothermSet::SetSampleFileChooser(ChooseIsothermSampleFiles);
  CNotebookDocument::SetReportWindowOpener([](std::shared_ptr<CReportModel> model, const CFileSpec& file) {
    CReportModelFrame::OpenReportWindow(0, std::move(model), CReportDest(), file);
  });
  // Notebooks save under another name like the other documents.
  frame.RegisterFileType(kNotebookType, kNotebookType, CStr(u"*.NBK"), 0, 0);
}

std::unique_ptr<CMainFrame> CK614App::CreateMainFrame() {
  SInstrumentHooks instruments;
  // The argument is cut to 16 bits, so only 0 to 65535 pass unchanged: 65536 would arrive as 0.
  // The numeric answer becomes a bool.
  instruments.canEndOperations = [](int argument) { return CanEndOperations(static_cast<uint16_t>(argument)) != 0; };
  instruments.endInstrumentSystems = [] { EndInstrumentSystems(); };
  instruments.startUnit = [](int index) { StartUnitByIndex(index); };
  // The hooks are static and are set before the frame is constructed, so the frame has them from
  // its first moment.
  CMainFrame::SetInstrumentHooks(std::move(instruments));
  // The second argument is a factory; each call makes a new wizard that the caller owns.
  return std::make_unique<CMainFrame>(kFrameIconId, [] { return std::make_unique<CGasMethodWizard>(); });
}

// Reuses an existing file manager and creates one only when there is none. If that gives none
// either, the family names are skipped and the table is returned all the same.
std::unique_ptr<CFileTypeTable> CK614App::CreateFileSubsystem() {
  CFileManager* manager = CFileManager::GetFileManager();
  if (!manager) manager = CFileManager::CreateFileManager(kProduct);
  auto files = std::make_unique<CFileTypeTable>();
  if (manager) {
    manager->AddFamilyName(580, kProduct);
    manager->AddFamilyName(342, kProduct);
  }
  return files;
}

// Each entry gives a selection, the control id of its first button and its unit ids in button
// order. The group at 620 puts unit 29 on control 620, 31 on 621 and 30 on 622, so reordering the
// ids moves units to other buttons. The control ranges of two groups must not overlap.
void CK614App::SetUpUnits(CHVMenu* menu) {
  SetUpUnitSelection(kUnitDialogTemplate,
                     {{GetUnitSelection_GasAdsorbed(), 600, {26, 27, 28}},
                      {GetUnitSelection_Length(), 610, {0, 1}},
                      {GetUnitSelection_BJHPoreDim(), 620, {29, 31, 30}},
                      {GetUnitSelection_GasPressure(), 630, {32, 33, 34}},
                      {GetUnitSelection_GasPressureSym(), 640, {38, 39}},
                      {GetUnitSelection_AbsTemp(), 650, {54, 53}},
                      {GetUnitSelection_AbsAnlTemp(), 661, {57, 56}}},
                     menu);
}

void CK614App::SetUpFrame(CMainFrame& frame) {
  // A frame without a window gets no icon, but the rest of the set-up still runs.
  if (frame.GetSafeHwnd() != platform::win::kNoWindow)
    platform::win::SetWindowIcon(frame.GetSafeHwnd(), kFrameBigIconId, platform::win::ICON_BIG);
  if (CDefaults* defaults = GetDefaults()) LoadDFTModelFolder(defaults->GetSettingsDirectory());
  if (CFileManager* manager = CFileManager::GetFileManager()) {
    std::vector<SFAttrEntry> models;
    for (const char16_t* model : {u"K601", u"K603", u"K614", u"K618", u"K607"}) models.push_back({0, CStr(model), 2});
    manager->SetAcceptedModels(models);
  }
  frame.RegisterFileType(300, 300, CStr(u"*.SMP"), 1, 1);
  // Outside secured mode these types are registered for everyone, within it only for an
  // administrator. The sample type above is registered in either case.
  if (!IsSecuredMode() || IsCurrentUserAdministrator()) {  // the user may calibrate
    frame.RegisterFileType(300, 338, CStr(u"*.MTH"), 0, 1);
    frame.RegisterFileType(300, 1021, CStr(u"*.STB"), 0, 0);
    frame.RegisterFileType(300, 725, CStr(u"*.DEG"), 0, 0);
    frame.RegisterFileType(300, 302, CStr(u"*.ANC"), 0, 0);
    frame.RegisterFileType(300, 320, CStr(u"*.ADP"), 0, 0);
    // Type 336 only gets a filter, the same pattern as type 320, and is not registered as a file
    // type itself.
    frame.SetFileTypeFilter(336, CStr(u"*.ADP"));
    frame.RegisterFileType(300, 304, CStr(u"*.RPO"), 0, 0);
    frame.RegisterFileType(580, 580, CStr(u"*.SPC"), 0, 0);
  }
  frame.RegisterReportGroup(300, 7);
  // A null menu is accepted here: the template and the groups are still stored, and only the
  // command stays unbound.
  SetUpUnits(GetMainMenu());
  BindHeatOfAdsorption(frame);
  // Hands out the frame's address, which ExitInstance takes back by installing null.
  InstallSampleWindowHooks(&frame);
  BindSPCCommand(GetMainMenu());
  frame.RegisterBatchReportHandler(kBatchReportFamily, kBatchReportNumber);
  if (CHVMenu* menu = GetMainMenu()) BindBalanceDialogCommand(*menu);
  // Each unit's configuration binds its information command on the main menu.
  CInstConfigBase::SetCommandMenu(GetMainMenu());
  SetUpWindowsLibraries({0, 1, 2, 3, 4, 5, 8}, true);
}

// ExitInstance ends these two in the same order, the analyzer type first and then the degas chain.
void CK614App::LateStartUp() {
  PostStartupType(CStartupTypes::kAnalyzer, kAnalyzerStartupValue);
  StartDegasChain();
}

std::unique_ptr<CLogUIInterface> CK614App::CreateApplicationLog() {
  return std::make_unique<CLogUI>(ProvisionalSettingsFile());
}

// Translates the lock's state into the error value the holder carries: kHeld becomes
// kAlreadyExists and every other state 0. The name passed in plays no part.
std::unique_ptr<CInstanceMutexHolder> CK614App::CreateInstanceMutex(const CStr& /*name*/) {
  // The lock file is named after the executable, as the lock name is.
  struct SFileLock : CInstanceMutexHolder::CLock {
    platform::os::InstanceLock lock;
  };
  auto held = std::make_unique<SFileLock>();
  // A lock file that cannot be made does not keep the program from running.
  const uint32_t error =
      held->lock.State() == platform::os::InstanceLockState::kHeld ? CInstanceMutexHolder::kAlreadyExists : 0;
  // The lock moves into the returned holder and so lives as long as the caller keeps that.
  return std::make_unique<CInstanceMutexHolder>(error, std::move(held));
}

// Withdraws what SetUpFrame and LateStartUp put in place before the base class shuts down. Main
// calls it even when InitInstance has failed, so each step may meet something that was never
// started.
int CK614App::ExitInstance() {
  // No Python job outlives the program's windows.
  StopPythonWorker();
  // The analyzer start-up type (with its instrument system) goes first.
  ReleaseStartupType(CStartupTypes::kAnalyzer);
  EndDegasChain();
  InstallSampleWindowHooks(nullptr);
  CInstConfigBase::SetCommandMenu(nullptr);
  return CBaseApp::ExitInstance();
}

// Returns 1 when there is no display, when texts are missing or when InitInstance fails, and
// otherwise the status of the message loop. Every argument after the program name is taken as the
// path of a file to open.
int CK614App::Main(int argc, char** argv) {
  // Without a desktop the program would run unseen: it says why and ends.
  if (const std::string reason = platform::desktop::NoDisplayMessage(); !reason.empty()) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    return 1;
  }
  // Without its texts every window and message would be blank.
  if (const std::string reason = platform::resources::MissingStringsMessage(); !reason.empty()) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    return 1;
  }
  // The string tables and the font configuration are made ready while the display is connected.
  platform::desktop::StartupPrefetch prefetch;
  platform::desktop::ConnectDisplayOrExit();
  prefetch.AfterDisplay();
  platform::win::WindowSystem& system = platform::win::System();
  platform::desktop::Presenter presenter(system);
  presenter.DriveLoops();
  platform::desktop::StartWindowDump(system, presenter);
  platform::desktop::InstallDesktopChoosers();
  InstallMessageBoxPresenter();
  InstallWindowListDialog();
  InstallColorChooser();
  InstallReportStyleDialog();
  InstallPictureClipboard();
  SetShellLauncher([](const std::string& target) { return platform::os::ShellOpen(target); });
  platform::locale::SetRuntimeLocale("");
  InstallFileSelectFaces();
  InstallContainerWindowOpener();
  InstallNotebookStartup();
  InstallUnitStartupTypes();
  InstallDegasStartup();
  InstallAnalysisControllerFactory();
  InstallPrepUnitChainMaker();
  // The prefix is looked up at each call, since this is installed before the application object
  // exists. Missing or invalid defaults and an empty prefix all give no value, so a caller never
  // receives an empty string.
  SetFpiDigestPrefixSource([]() -> std::optional<std::string> {
    CDefaults* defaults = GetDefaults();
    if (!defaults || !defaults->IsValid()) return std::nullopt;
    CStr prefix;
    defaults->GetIniFileSpec().GetProfileString(CStr(u"private"), CStr(u"FpiDigestPrefix"), prefix, 1024, CStr());
    if (prefix.IsEmpty()) return std::nullopt;
    return prefix.ToUtf8();
  });

  // Desktop checks: a mark file (its time is the first paint's) or a picture of the main frame after its first
  // paint, and the start-up timing's end.
  const char* screenshot = std::getenv("ALDRANE_FIRST_PAINT_PNG");
  const char* markFile = std::getenv("ALDRANE_FIRST_PAINT_MARK");
  const char* exitAfterPaint = std::getenv("ALDRANE_EXIT_AFTER_FIRST_PAINT");
  // Copied into strings because the hook below runs much later, when the pointers from getenv may
  // no longer hold. An unset variable becomes an empty string, which means not wanted.
  const std::string picture = screenshot ? screenshot : "";
  const std::string mark = markFile ? markFile : "";
  // A variable that is set but empty counts as unset.
  const bool exitAfter = exitAfterPaint && *exitAfterPaint;
  if (!picture.empty() || !mark.empty() || exitAfter) {
    // Once the paints of the first pass are done: the next idle pass.
    CMainFrame::SetFirstPaintHook([&presenter, picture, mark, exitAfter] {
      // Static because the inner callback has to name the hook it removes, and that number is
      // known only once AddIdleHook has returned.
      static int token = 0;
      token = platform::win::System().AddIdleHook([&presenter, picture, mark, exitAfter](long) {
        platform::win::WindowSystem& s = platform::win::System();
        // The hook takes itself out first, so the steps below run once and not on every idle pass.
        s.RemoveIdleHook(token);
        // Painted before either file is made, so that the mark's time and the picture both follow
        // a finished paint.
        if (!picture.empty() || !mark.empty()) presenter.PaintNow();
        // Opening with trunc creates the file or empties an old one. No text is written, as only
        // the file's time matters.
        if (!mark.empty()) std::ofstream(mark, std::ios::trunc).flush();
        if (!picture.empty()) presenter.SaveScreenshot(s.GetMainWindow(), picture);
        // Posted to the loop and not ended on the spot, so Run returns normally and ExitInstance
        // still follows.
        if (exitAfter) s.PostQuitMessage(0);
        return false;
      });
    });
  }
  // Declared after the presenter and the prefetch, so it is destroyed before them. Its constructor
  // also creates the feature flag table; a flag set earlier than this would have no effect.
  CK614App app;
  app.AttachToLoop();
  int status = 1;
  const bool started = app.InitInstance();
  // Waited for whether or not the start succeeded, so the prefetch is over before files are opened
  // or ExitInstance runs.
  prefetch.Wait();
  if (started) {
    std::vector<CFileSpec> files;
    for (int i = 1; i < argc; ++i) files.emplace_back(CStr::FromUtf8(argv[i]));
    // Needs the main frame, so it waits for a successful InitInstance; with no arguments the frame
    // is left as it started.
    if (!files.empty()) app.GetMainFrame()->OpenFiles(files);
    status = app.Run();
  }
  app.ExitInstance();
  return status;
}
