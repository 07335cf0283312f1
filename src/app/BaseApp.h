// The application object's base: the start-up sequence, the message loop with its last-resort guard,
// idle-time work and the orderly shut-down. The model-specific steps are hook operations that the
// program's application class answers; the steps that meet the desktop (boxes, the splash, the instance
// lock) are virtual too, so a test can stand in for them.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"

class CCoordSubset;
class CDefaults;
class CFileTypeTable;
class CHVMenu;
class CLogUIInterface;
class CMainFrame;

// The single-instance lock: the system error code taken right after it was made (0, or 183 when another
// instance holds it) and the lock itself, released with the holder.
class CInstanceMutexHolder {
 public:
  static constexpr uint32_t kAlreadyExists = 183;

  class CLock {
   public:
    virtual ~CLock() = default;
  };

  CInstanceMutexHolder(uint32_t errorCode, std::unique_ptr<CLock> lock)
      : m_errorCode(errorCode), m_lock(std::move(lock)) {}
  uint32_t GetErrorCode() const { return m_errorCode; }

 private:
  uint32_t m_errorCode;
  std::unique_ptr<CLock> m_lock;
};

class CBaseApp {
 public:
  // String ids of the start-up and loop messages.
  enum : uint32_t {
    kTextAlreadyRunning = 1000,
    kTextSocketsFailed = 1001,
    kTextHelpFileName = 1020,
    kTextDefaultsInvalid = 1558,
    kTextFileSubsystemNotReady = 1559,
    kTextTitleFormat = 1573,
    kTextLoopException = 3034,
    kTextDefaultSampleReadOnly = 3353,
    kTextNoDefaultObjects = 3355,
    kTextLogNotCreated = 3763,
  };
  static constexpr uint32_t kMainMenuId = 128;
  static constexpr unsigned kDebugStateCommand = 1262;
  static constexpr int kSecuredModeFlag = 7;

  CBaseApp();
  CBaseApp(const CBaseApp&) = delete;
  CBaseApp& operator=(const CBaseApp&) = delete;
  virtual ~CBaseApp();

  // The start-up sequence; false leaves the loop out (ExitInstance still runs).
  bool InitInstance();
  // The message loop inside a catch-all: an escaping exception releases the instance lock, shows 3034
  // and ends the loop with 0.
  int Run();
  // Shut-down in order: debug state, file subsystem, main menu, defaults, instance lock.
  virtual int ExitInstance();

  // Hooks the application into the user-interface loop: the shared 100 ms tick drives the tick
  // timers, and idle passes call OnIdle. Detach undoes it (also on destruction).
  void AttachToLoop();
  void DetachFromLoop();

  // One idle call of the message loop: the framework's idle work first; from idle count 2 on one
  // step of every idle-time call queue. True asks for further idle calls.
  virtual bool OnIdle(long idleCount);

  // The application name (the window title of string 1573), the help file and the profile path.
  const CStr& GetAppName() const { return m_appName; }
  const CFileSpec& GetHelpFilePath() const { return m_helpFile; }
  const CFileSpec& GetProfilePath() const { return m_profileFile; }
  CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
  CHVMenu* GetMainMenu() const { return m_mainMenu.get(); }
  CFileTypeTable* GetFileSubsystem() const { return m_fileSubsystem.get(); }
  CDefaults* GetDefaultsObject() const { return m_defaults.get(); }
  bool HoldsInstanceLock() const { return m_instanceMutex != nullptr; }

  // The process-wide application object while one exists.
  static CBaseApp* GetApp();

  // The lock name: "Global\HarvelleCorporation<executable name>ApplicationRunning".
  static CStr InstanceMutexName(const CStr& executableName);

 protected:
  // Model hooks, in the order the start-up asks them.
  virtual std::unique_ptr<CCoordSubset> CreateDefaultSample(const CFileSpec& file, int openMode) = 0;
  virtual std::unique_ptr<CCoordSubset> CreateExtraDefaultObject(const CFileSpec& file, int openMode);
  virtual void SetUpModel() = 0;
  virtual std::unique_ptr<CDefaults> CreateDefaults();
  virtual std::unique_ptr<CMainFrame> CreateMainFrame() = 0;
  virtual std::unique_ptr<CFileTypeTable> CreateFileSubsystem() = 0;
  virtual bool SetUpFileSubsystem(CFileTypeTable& files);
  virtual void SetUpFrame(CMainFrame& frame) = 0;
  virtual void LateStartUp() = 0;
  virtual bool UseSecuredMode() { return false; }
  // The user-security start-up of the secured mode; false ends start-up.
  virtual bool StartSecuredMode() { return false; }
  virtual std::unique_ptr<CLogUIInterface> CreateApplicationLog();

  // Desktop steps.
  virtual std::unique_ptr<CInstanceMutexHolder> CreateInstanceMutex(const CStr& name);
  // A box with an OK button over the main window (over the desktop while there is none).
  virtual void ShowFrameworkMessage(const CStr& text);
  // A plain system box: no owner, the application name as caption.
  virtual void ShowPlainMessage(const CStr& text);
  // A modal message of severity 2 through the application log.
  virtual void ShowSeverityMessage(const CStr& text);
  // The splash picture over the desktop; it closes itself.
  virtual void RunSplash(const CFileSpec& programFolder);
  // The framework's message loop; its answer is Run's.
  virtual int RunMessageLoop();
  // The framework's own idle work for the count; true while it wants more idle time.
  virtual bool OnFrameworkIdle(long idleCount);
  // The file manager's last error after the default objects were loaded.
  virtual int32_t ReadFileManagerError() const;
  // The running program's file.
  virtual CFileSpec GetProgramFile() const;
  // The product name and version texts of the program's version resource.
  virtual void ReadVersionTexts(CStr& productName, CStr& productVersion) const;

  void ResetInstanceMutex(std::unique_ptr<CInstanceMutexHolder> holder);

 private:
  bool StartLog();
  bool StartDefaults();
  bool StartMainFrame();
  bool StartFileSubsystem();
  void SetTitle();
  bool FinishStartUp(bool defaultsLoaded, int32_t fileError);

  std::unique_ptr<CHVMenu> m_mainMenu;
  std::unique_ptr<CInstanceMutexHolder> m_instanceMutex;
  std::unique_ptr<CDefaults> m_defaults;
  std::unique_ptr<CFileTypeTable> m_fileSubsystem;
  std::unique_ptr<CMainFrame> m_mainFrame;
  CStr m_appName;
  CFileSpec m_helpFile;
  CFileSpec m_profileFile;
  int m_tickHook = 0;
  int m_idleHook = 0;
};
