// CAppDefaults: the defaults of the application. At start-up they find the settings (INI) file of this
// installation: the documents folder recorded for the program's folder (machine-wide store, then the
// user's), else the file the user picks in the proposed folder; a confirmed pick is recorded in the
// user's store. They own the service mode, which ends 73 hours after it began (monotonic tick count).
// They are the process-wide defaults while they exist.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/settings/Defaults.h"
#include "foundation/files/FileSpec.h"

// Where the settings file is looked for and how the user is asked for it.
struct SSettingsSearch {
  // The stand-ins of the machine's and the user's registry key: profile files whose section
  // "SOFTWARE\Harvelle\<program>\documents" names, per program folder, the documents folder.
  CFileSpec machineStore;
  CFileSpec userStore;
  // Folders proposed in turn, the first that exists (the last one also when none does).
  std::vector<CFileSpec> proposalFolders;
  // Tells the user that no settings file was found (a plain box).
  std::function<void(const CStr& text)> tell;
  // The file-open dialog over the proposal; false when cancelled.
  std::function<bool(const CFileSpec& proposal, const CStr& title, CFileSpec& chosen)> choose;
};

// The stores and folders of this system: /etc/xdg and the user's application profile, the user's
// documents folder and desktop; no dialog.
SSettingsSearch DefaultSettingsSearch();

// What the service mode uses of the main window and the password dialog.
struct SServiceModeHooks {
  // Starts the main window's timer 12 with the period; answers its id (0: none).
  std::function<uint32_t(uint32_t periodMs)> startTimer;
  std::function<void(uint32_t timerId)> killTimer;
  // The service password dialog; true when the password was accepted. Without one it is refused.
  std::function<bool()> askServicePassword;
};

class CAppDefaults : public CDefaults {
 public:
  static constexpr uint32_t kServiceModeTimerPeriodMs = 60000;
  static constexpr uint32_t kServiceModeLimitMs = 262800u * 1000u;  // 73 hours

  // The start-up form: the program's own file (empty: the running module's) and the search.
  CAppDefaults(const CFileSpec& programFile, const SSettingsSearch& search);
  // A given settings file (valid when it is not empty).
  explicit CAppDefaults(const CFileSpec& iniFile);
  ~CAppDefaults() override;

  // The settings file of the program, or the empty path.
  static CFileSpec FindSettingsFile(const CFileSpec& programFile, const SSettingsSearch& search);

  bool IsValid() const override { return m_valid != 0; }
  CFileSpec GetProgramFileSpec() const override { return m_programFile; }
  CFileSpec GetIniFileSpec() const override { return m_iniFile; }
  CFileSpec GetSettingsDirectory() const override;
  const SFileSpecWithFlag* GetSettingsStore() const override { return m_store.get(); }
  CFileSpec GetDefaultSampleFileSpec() const override;
  CStr GetDefaultFileForType(uint16_t type) const override;
  bool IsServiceMode() const override { return m_serviceMode != 0; }
  void SaveUnitSelections() override;

  // Service mode: the command toggles it; the timer ends it after 73 hours.
  static void SetServiceModeHooks(SServiceModeHooks hooks);
  void ToggleServiceMode();
  void CheckServiceModeTimeout();
  // Starts the timer of a service mode that the setting turned on, once the hooks can start it, so that
  // it too ends 73 hours after it began.
  void ArmServiceModeTimer();
  uint32_t GetServiceModeTimerId() const { return m_serviceTimerId; }

 private:
  void LoadServiceMode();
  void EndServiceMode();

  uint16_t m_valid = 0;
  std::unique_ptr<SFileSpecWithFlag> m_store;
  CFileSpec m_programFile;
  CFileSpec m_iniFile;
  uint8_t m_serviceMode = 0;
  uint32_t m_serviceTimerId = 0;
  uint32_t m_serviceModeStartTick = 0;
};
