// The application's main window, an MDI frame: it hosts every document, editor and report window as an
// MDI child, keeps the list of open container windows, the registries of file types, applications,
// report groups and batch-report handlers, the user menu, the window menu and the remembered placement,
// binds the shell's commands on the main menu's event dispatch and runs the orderly close. The frame object
// can live without a window (the document containers and their tests ask only its lists); Create makes
// the window. A frame that is the application's main window stops being it when destroyed.
//
// Operations are spread over MainFrame.cpp (lists and registries), frame/MainFrameWindow.cpp (window,
// messages, painting, closing), frame/MainFrameCommands.cpp (command bindings, menu states, window menu)
// and frame/MainFrameOpen.cpp (opening documents).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "app/MainFrameBase.h"
#include "app/ShellMenuHandlers.h"
#include "foundation/files/FileSpec.h"
#include "foundation/runtime/TickTimer.h"
#include "foundation/text/Str.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "platform/picture/Image.h"
#include "platform/win/menus/Accelerators.h"
#include "platform/win/WindowHandler.h"
#include "platform/win/WindowTypes.h"
#include "sample/BaseEvtNotify.h"
#include "ui/dialogs/AutoReposition.h"

class CContainer;
class CExportOptions;
class CFileSelector;
class CReportDest;
class CHVMenu;
class CMethodWizardFrame;
struct zEvent;

namespace platform::win {
class DeviceContext;
}

// What the frame asks of the instrument subsystems; the least behaviour lets the program end.
struct SInstrumentHooks {
  // Whether the instrument systems allow the program to end (asked with 0).
  std::function<bool(int)> canEndOperations = [](int) { return true; };
  // Ends every instrument system (a closing event in its log, then deleted).
  std::function<void()> endInstrumentSystems = [] {};
  // The delayed start of a unit index (message 1334 + index).
  std::function<void(int index)> startUnit = [](int) {};
};

class CSampleBase;

class CMainFrame : public CMainFrameBase, public platform::win::WindowHandler, public CBaseEvtNotify<CSampleBase> {
 public:
  // Ids of the frame's commands and menu items.
  enum : unsigned {
    kCmdSaveAs = 1000,
    kCmdSaveAll = 1001,
    kCmdSave = 1002,
    kCmdClose = 1003,
    kCmdCloseAll = 1004,
    kCmdReportsForList = 1016,
    kCmdImport = 1017,
    kCmdReportsFromSamples = 1018,
    kCmdCloseReportWindows = 1019,
    kCmdListFiles = 1011,
    kCmdOpenDefaultObject = 1033,
    kCmdOpen = 1035,
    kCmdLogWindow = 1091,
    kCmdLibraryManager = 1101,
    kCmdNew = 1293,
    kCmdCreateFolder = 1294,
    kCmdAuditTrail = 1295,
    kCmdMethodWizard = 1310,
    kCmdWebAddress = 1311,
    kCmdManual = 1312,
    kCmdVideos = 1313,
    kCmdFirstUserMenu = 1400,
    kCmdServiceCommands = 22,
    kCmdAbout = 57664,
    kCmdExit = 57665,
    kCmdHelpFinder = 57670,
    kCmdWindowArrange = 57649,
    kCmdWindowCascade = 57650,
    kCmdWindowTile = 57651,
    kCmdFirstWindow = 65280,
    kCmdMoreWindows = 65289,
  };
  static constexpr uint16_t kSampleType = 300;
  static constexpr uint16_t kMethodType = 338;
  static constexpr int kWindowMenuFixedItems = 3;
  static constexpr int kWindowMenuEntries = 9;
  static constexpr unsigned kMsgFirstUnitStart = 1334;
  static constexpr unsigned kMsgLastUnitStart = 1344;
  static constexpr unsigned kServiceModeTimer = 12;
  static constexpr int kStatusBarHeight = 23;
  static constexpr uint8_t kCenterIconOpacity = 37;
  static constexpr int kMaxRecoveryCopies = 100;

  using WizardFactory = std::function<std::unique_ptr<CMethodWizardFrame>()>;

  CMainFrame();
  CMainFrame(uint16_t iconId, WizardFactory wizardFactory);
  ~CMainFrame() override;

  // --- window ---
  // Makes the frame window (hidden) with its MDI client and the menu of the resource id, on whose event
  // dispatch the commands are bound; loads the background pictures from the program folder. False when
  // the window or the menu could not be made.
  bool Create(const CStr& title, uint32_t menuId, CHVMenu* mainMenu);
  void DestroyFrameWindow();
  platform::win::Hwnd GetSafeHwnd() const { return m_hwnd; }
  platform::win::Hwnd GetMdiClient() const { return m_client; }
  platform::win::Hmenu GetMenu() const { return m_menu; }
  CHVMenu* GetMainMenu() const { return m_mainMenu; }
  // Removes the frame's bindings from the main menu and forgets it (before the menu goes).
  void ReleaseMainMenu();
  // Frame initialisation: the user menu, the command bindings and the big icon; true.
  virtual bool InitFrame();
  // Configures the placement keeper with "MainWinPos" of the settings file and shows the window.
  void RestorePosition();
  CAutoReposition& GetPlacementKeeper() { return m_placement; }
  // The pictures of the client area (a missing file leaves its load result at 1).
  void LoadPictures(const CFileSpec& programFolder);
  // Paints the MDI client's background: the picture stretched (or the dark shadow colour) and the
  // centre icon blended at 37/255 in the middle.
  void PaintClientBackground(platform::win::DeviceContext& dc, const platform::win::Rect& client) const;
  static void SetInstrumentHooks(SInstrumentHooks hooks);
  // Called once, after the frame window's first paint.
  static void SetFirstPaintHook(std::function<void()> hook);
  // The window parts of the shell's menu handlers: the service-mode timer 12 on the shared tick, the
  // check marks of the main menu and the report style dialog over the main window.
  SShellMenuHooks MakeShellMenuHooks();
  // Binds the command ids to the action on the main menu's event dispatch; false without a main menu.
  bool BindCommand(unsigned first, unsigned last, std::function<void(unsigned)> action);

  // --- registries ---
  void RegisterFileType(uint16_t applicationId, uint16_t subsetType, const CStr& pattern, uint8_t documentFlag,
                        uint8_t modelStampFlag);
  void SetFileTypeFilter(uint16_t subsetType, const CStr& pattern);
  void RegisterReportGroup(uint16_t groupId, uint16_t statusMask);
  using BatchReportHandler = std::function<bool(const std::vector<CFileSpec>& files, const CReportDest& destination,
                                                const CExportOptions& options)>;
  void RegisterBatchReportHandler(uint16_t familyId, BatchReportHandler handler);
  // The handler that the report framework builds from the number and an empty text.
  void RegisterBatchReportHandler(uint16_t familyId, uint32_t number);
  uint16_t GetReportGroupMask(uint16_t groupId) const;
  uint16_t GetAcceptedStatusMask() const { return m_acceptedStatusMask; }
  struct SFileType {
    CStr pattern;
    uint8_t documentFlag = 0;
    uint8_t modelStampFlag = 0;
  };
  const std::map<uint16_t, SFileType>& GetFileTypes() const { return m_fileTypes; }
  const std::map<uint16_t, std::set<std::pair<CStr, uint16_t>>>& GetApplications() const { return m_applications; }
  bool IsDocumentFile(const CFileSpec& file) const;
  // The first type (ascending) whose pattern has the name's extension (letter case ignored).
  bool FindFileTypeForName(const CStr& name, uint16_t& type) const { return FindFileTypeForName(name, nullptr, type); }

  // --- containers ---
  void AddContainer(CContainer* container);
  void RemoveContainer(CContainer* container);
  std::vector<CContainer*> GetContainers() const;
  CContainer* GetActiveContainer(uint16_t subsetType, bool direct) const;
  // The first container whose document lives in the file (same path; the file system tells case apart).
  CContainer* FindChildByFile(const CFileSpec& file) const;
  bool CanCloseAllChildren(int argument);
  int OpenMethodWizard(int argument);

  // --- opening ---
  // The document type a file opens as (0: none chosen); handled tells whether an application was made
  // current. Mode 1 titles the chooser.
  virtual uint16_t ChooseTypeForFile(const CFileSpec& file, uint8_t mode, bool& handled);
  uint16_t ChooseSampleType(bool& handled);
  uint16_t ChooseSampleTypeTitled(bool& handled);
  uint16_t MakeApplicationCurrent(uint16_t applicationId, uint16_t documentType, bool& handled);
  // The chooser over the candidate applications (the dialog 1371 unless one is set): the chosen id, 0
  // when cancelled.
  using ApplicationChooser = std::function<uint16_t(const std::vector<uint16_t>& candidates, const CStr& title)>;
  void SetApplicationChooser(ApplicationChooser chooser);
  bool QueryTypeForMissingFile(uint16_t& type, const CFileSpec& file);
  std::unique_ptr<CCoordSubset> CreateDocumentOfType(uint16_t type, const CFileSpec& file);
  // A new document of the type on the first free sample file name, with a fresh identification.
  std::unique_ptr<CCoordSubset> NewDocumentOfType(uint16_t type);
  // Opens the document's window, marked untitled; null (after message 1397) when it has none.
  CContainer* ShowDocument(std::unique_ptr<CCoordSubset> document);
  CContainer* NewAndShowDocument(uint16_t type);
  // The default folder of the pattern's file kind with the pattern's file name.
  CFileSpec StartSpecOfPattern(const CFileSpec& pattern) const;
  // Opens each path in order: an open file is activated; an existing file opens its document; a
  // missing one is created; a failing file stops the rest.
  void OpenFiles(const std::vector<CFileSpec>& files) override;
  // The filter of every registered file type (kinds without a library key left out).
  void AddFileTypeFilters(CFileSelector& selector) const;
  // The attribute groups of documents made for files that do not exist yet, by full path.
  void RememberNewFileAttributes(const CStr& path, const CFAttrGroup& group);
  void ForgetNewFileAttributes(const CStr& path);
  CStr GetNewFileAttributeText(const CStr& path, uint16_t id) const;

  // --- saving under another name ---
  enum ESaveAsResult : int { kNotSaved = 0, kSavedInPlace = 1, kSavedElsewhere = 2, kTableWritten = 3 };
  int SaveContainerAsResult(CContainer& container, bool replaceView);
  // The file the user picks for the document; empty when cancelled.
  virtual CFileSpec ChooseSaveAsFile(CCoordSubset& document);
  // The first type (ascending) whose pattern has the name's extension and, with a subset, that it is of
  // or has as a part.
  bool FindFileTypeForName(const CStr& name, const CCoordSubset* subset, uint16_t& type) const;
  uint16_t GetOwningApplication(uint16_t subsetType) const;
  CCoordSubset* ReplaceContainerView(CContainer& container, uint16_t type, const CFileSpec& path);
  // The file kinds a document of the type can be saved as, ascending.
  std::vector<int32_t> GetOfferedFileKinds(const CCoordSubset& document) const;
  // How a failed write is retried: by default question 1405 (OK retries).
  using WriteRetryQuestion = std::function<bool(const CFileSpec& path)>;
  void SetWriteRetryQuestion(WriteRetryQuestion question);

  // --- commands over many files ---
  // The import log line: text 1793 with both paths shortened to 54 characters, the extra text, CR LF.
  static CStr FormatImportLine(const CFileSpec& source, const CFileSpec& target, const CStr& extra);
  // Imports sample index of the source into a new sample file at target (renamed "-index" when the
  // source holds several); answers the number of samples in the source.
  uint16_t ConvertForeignFile(const CFileSpec& source, uint16_t index, CFileSpec& target, CStr& log, bool& error,
                              uint16_t& foreignType);
  // Converts every (source, target) pair, each target written through a temporary file.
  void ImportPairs(const std::vector<std::pair<CFileSpec, CFileSpec>>& pairs);
  static uint16_t FamilyIdOfFile(const CFileSpec& file);
  // The log databases of the audit-trail report: the settings file's ".DB3", then its "-*" archives.
  static std::vector<CFileSpec> ListAuditDatabases(const CFileSpec& settingsFile);
  // The dropped names whose extension is that of a registered pattern (letter case ignored).
  std::vector<CFileSpec> FilterDroppedFiles(const std::vector<std::u16string>& names) const;

  // --- closing ---
  // The file a forced close writes a refusing document's unsaved changes to: "<name>-recovered<n>" beside
  // it, the first that does not exist.
  static CFileSpec RecoveryFileFor(const CFileSpec& file);
  void CloseWithMessage(uint16_t stringId);
  bool IsClosing() const { return m_closing; }
  // The close of WM_CLOSE; true when the window goes.
  bool Close();

  // --- window menu ---
  // The window-menu list after a walk of the visible MDI children (topmost first): the list keeps its order,
  // new windows are appended and gone ones dropped. Answers the index to check (-1: none; 9: "More Windows").
  static int UpdateWindowMenuList(std::vector<platform::win::Hwnd>& list,
                                  const std::vector<platform::win::Hwnd>& visibleTopFirst);
  void RebuildWindowMenu();
  const std::vector<platform::win::Hwnd>& GetWindowMenuList() const { return m_windowMenuList; }
  platform::win::Hmenu FindWindowMenu() const;

  // --- user menu ---
  void LoadUserMenu(const CFileSpec& helpFile);
  const std::vector<CFileSpec>& GetUserMenuTargets() const { return m_userMenuTargets; }

  // Status bars of message form dialogs and container frames: the client width and 23.
  std::pair<int, int> GetStatusBarSize() const;

  // A written default object takes its identification settings again and writes itself in place.
  void OnSampleWritten(const CFileSpec& file, const CFileSpec& target) override;

  // --- CMainFrameBase ---
  CCoordSubset* GetActiveDocument(uint16_t typeId, int flag) override;
  void AddModelessOwner(platform::win::Hwnd window) override;
  void RemoveModelessOwner(platform::win::Hwnd window) override;
  bool HasModelessOwner(platform::win::Hwnd window) const override;
  const std::vector<platform::win::Hwnd>& GetModelessOwners() const override { return m_modelessOwners; }
  bool IsFileOpen(const CFileSpec& file) const override;
  void RememberFile(const CStr& path) override;
  bool IsRememberedFile(const CStr& path) const override;
  void ForgetFile(const CStr& path) override;
  // Save As when the container's type is registered: true when saved (in place or elsewhere).
  bool SaveContainerAs(CContainer& container, int flag) override;

 protected:
  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;
  void OnWindowGone(platform::win::Hwnd h) override;
  // The shortcuts of the menu's items (Ctrl+O, Ctrl+S) for the frame and every window in it.
  bool PreTranslateMessage(platform::win::Message& m) override;
  // The command after the framework's routing; true when a binding consumed it.
  virtual bool DispatchCommand(unsigned id);
  virtual void UpdateMenuState();
  virtual void OnCommandEvent(unsigned id);

 private:
  class CClientPainter;
  void RegisterCommandHandlers();
  void BindFileTypeCommands();
  void UpdateFileCommands(bool restricted);
  // Whether the default folder of some registered file kind exists.
  bool HasLibraryFolders() const;
  void GreyUnboundCommands(platform::win::Hmenu menu);
  void OnInitMenu(platform::win::Hmenu menu);
  void OnInitMenuPopup(platform::win::Hmenu popup);
  void OnWindowMenuCommand(unsigned id);
  void OnUserMenuCommand(unsigned id);
  void OnDropFiles(platform::win::WParam wParam);
  void OnUnitStart(unsigned msg);
  void OnFileOpen();
  void OnNewDocument();
  void OnOpenDefaultObject();
  void OnSaveAs();
  void OnImport();
  void OnListFiles();
  void OnReportsFromSamples();
  void OnReportsForList();
  void OnAuditTrail();
  void OnCreateFolder();
  // Whether documents of the type have the default extension of a method's.
  static bool HasMethodExtension(uint16_t type);
  uint16_t RunApplicationChooser(const std::vector<uint16_t>& candidates, const CStr& title);
  // Writes a recovery copy of each modified document of the containers a forced close passes.
  void WriteRecoveryCopies();
  void ActivateContainer(CContainer* container) const;
  void RemoveCommandBindings();

  uint16_t m_forcedClose = 0;
  uint16_t m_closeMessage = 0;
  platform::picture::Image m_background;
  platform::picture::Image m_centerIcon;
  int32_t m_backgroundResult = 1;
  int32_t m_centerIconResult = 1;
  std::vector<platform::win::Hwnd> m_modelessOwners;  // the container list
  std::vector<platform::win::Hwnd> m_windowMenuList;
  std::vector<CFileSpec> m_userMenuTargets;
  CAutoReposition m_placement;
  std::map<uint16_t, SFileType> m_fileTypes;
  uint16_t m_acceptedStatusMask = 0;
  std::map<uint16_t, uint16_t> m_reportGroups;
  std::map<uint16_t, BatchReportHandler> m_batchHandlers;
  uint16_t m_iconId = 0;
  WizardFactory m_wizardFactory;
  CFileSpec m_openPattern = CFileSpec(u"*.SMP");
  std::map<uint16_t, std::set<std::pair<CStr, uint16_t>>> m_applications;
  std::vector<CStr> m_knownFiles;
  std::map<CStr, CFAttrGroup> m_newFileAttributes;
  ApplicationChooser m_applicationChooser;
  WriteRetryQuestion m_writeRetryQuestion;
  std::set<CStr> m_importReplace;  // targets the user agreed to replace
  bool m_notificationGuard = false;
  CHVMenu* m_mainMenu = nullptr;
  platform::win::Hwnd m_hwnd = platform::win::kNoWindow;
  platform::win::Hwnd m_client = platform::win::kNoWindow;
  platform::win::Hmenu m_menu = platform::win::kNoMenu;
  std::unique_ptr<CClientPainter> m_clientPainter;
  bool m_closing = false;
  CTickTimer m_serviceTimer;
  std::set<unsigned> m_greyedUnbound;                              // commands greyed for want of a binding
  platform::win::Haccel m_accelerators = platform::win::kNoAccel;  // made from the menu at the first key
};
