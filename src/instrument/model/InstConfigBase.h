// CInstConfigBase: the configuration of one unit: its number and command range, serial number, model,
// port and colours from its section of the settings file, the per-unit files of its hardware folder, and
// the busy and manual-control states with their listeners (CInstConfigData, CInstConfigNotify).
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "scripts/ScriptVariableTable.h"
#include "security/instlog/InstLogBase.h"

class CHVMenu;
class CInstConfigBase;
class CInstLog;

// A listener of the unit information dialog and of the busy state. It enters its configuration's list at
// Register and leaves it when destroyed.
class CInstConfigData {
 public:
  CInstConfigData(CInstConfigBase& config, std::shared_ptr<void> owner = nullptr);
  CInstConfigData(const CInstConfigData&) = delete;
  CInstConfigData& operator=(const CInstConfigData&) = delete;
  virtual ~CInstConfigData();

  void Register();
  bool IsRegistered() const { return m_registered != 0; }
  CInstConfigBase& GetConfig() const { return m_config; }

  // The dialog is the unit information dialog (a CMessageFormDlg).
  virtual void AddToInfoDialog(class CMessageFormDlg& /*dialog*/) {}
  // Only when the information dialog was closed with OK.
  virtual void OnInfoDialogClosed() {}
  virtual void OnBusyChanged(bool /*busy*/) {}

 private:
  uint16_t m_registered = 0;
  CInstConfigBase& m_config;
  std::shared_ptr<void> m_owner;
};

// A listener of the manual-control switch; it is in its configuration's list while it lives.
class CInstConfigNotify {
 public:
  explicit CInstConfigNotify(std::shared_ptr<CInstConfigBase> config);
  CInstConfigNotify(const CInstConfigNotify&) = delete;
  CInstConfigNotify& operator=(const CInstConfigNotify&) = delete;
  virtual ~CInstConfigNotify();

  virtual void OnManualControlChanged(bool /*on*/) {}

 protected:
  std::shared_ptr<CInstConfigBase> m_config;
};

// A text made safe to be part of a file name of the unit's folder: separators, control characters and a
// leading dot become "_" (the change is logged).
CStr SerialFileName(const CStr& serial);

class CInstConfigBase : public CScrReportIf, public CScrInstrumentSpecificLibraries, public NInstLog::CUnitConfig {
 public:
  static constexpr int kSettingSize = 80;
  static constexpr uint16_t kServiceUnit = 0xFFFF;
  static constexpr uint32_t kTextDisplayName = 1991;
  static constexpr uint32_t kTextUncalibrated = 1421;
  static constexpr uint32_t kTextUncalibratedLog = 1422;
  static constexpr int32_t kInfoCommandOffset = 3;
  // Library pairs of the script report interface: (library name, variant).
  using LibrarySet = std::set<std::pair<CStr, int32_t>>;

  // The unit's section is the section format with the unit number; the hardware folder is the settings
  // directory plus the folder override ("Hardware/" when empty).
  CInstConfigBase(uint16_t unitNumber, const CStr& folderOverride, const CStr& sectionFormat, int32_t firstCommandBase);
  // A unit with its serial number and hardware folder given, its section "Unit <n>" (the log's callers).
  CInstConfigBase(int32_t unitNumber, const CStr& serialNumber, const CFileSpec& hardwareFolder);
  ~CInstConfigBase() override;

  // NInstLog::CUnitConfig
  int32_t GetUnitNumber() const override { return m_unitNumber; }
  CStr GetSerialNumber() const override { return m_serialNumber; }
  CStr GetDataFolder() const override;
  CStr GetUnitSetting(const CStr& key, const CStr& defaultValue) const override;
  void SetUnitSetting(const CStr& key, const CStr& value) override;

  // The key of the unit's section of the given settings file (the program's when empty), at most 80
  // characters; with keepEmpty false an empty value gives the default.
  CStr GetUnitSetting(const CStr& key, const CStr& defaultValue, const CFileSpec& settingsFile, bool keepEmpty) const;
  CStr GetUnitSettingFrom(const CFileSpec& profile, const CStr& key, const CStr& defaultValue) const {
    return GetUnitSetting(key, defaultValue, profile, false);
  }

  virtual CStr GetDisplayName() const;
  virtual const CFileSpec& GetSettingsFile() const { return m_settingsFile; }
  virtual uint16_t GetBusyWord() const { return m_busy; }
  virtual bool IsDegasUnit() const { return false; }
  virtual void BeginBusy();
  virtual void EndBusy();
  virtual void SetBusy(int /*ignored*/, bool busy) { busy ? BeginBusy() : EndBusy(); }
  virtual bool IsBusy() const { return m_busy != 0; }
  virtual void ShowUnitInformation() {}

  // The program's menu, whose command first command id + 3 each unit binds to ShowUnitInformation (set by
  // the application at start-up; none: no unit binds).
  static void SetCommandMenu(CHVMenu* menu);
  static CHVMenu* GetCommandMenu();

  int32_t GetFirstCommandId() const { return m_firstCommandBase + 100 * (static_cast<int32_t>(m_unitNumber) - 1); }
  int32_t GetInfoCommandId() const { return GetFirstCommandId() + kInfoCommandOffset; }
  bool IsDemo() const;
  CStr GetSectionName() const { return m_sectionName; }
  const CStr& GetModel() const { return m_model; }
  const CStr& GetPortText() const { return m_port; }
  uint32_t GetBackColor() const { return m_backColor; }
  uint32_t GetForeColor() const { return m_foreColor; }
  CFileSpec GetSettingsIniFile() const;
  const CStr& GetProgramTitle() const { return m_programTitle; }
  const CStr& GetVersionText1() const { return m_version1; }
  const CStr& GetVersionText2() const { return m_version2; }
  void SetVersionTexts(const CStr& text1, const CStr& text2) {
    m_version1 = text1;
    m_version2 = text2;
  }

  const CFileSpec& GetHardwareFolder() const { return m_hardwareFolder; }
  const CFileSpec& GetFirmwareFile() const { return m_firmwareFile; }
  const CFileSpec& GetCalibrationFile() const { return m_calibrationFile; }
  const CFileSpec& GetSecondCalibrationFile() const { return m_calibrationFile; }
  const CFileSpec& GetConfigurationFile() const { return m_configurationFile; }
  const CFileSpec& GetScheduledTestsFile() const { return m_scheduledTestsFile; }
  const CFileSpec& GetProblemDiagnosticFile() const { return m_problemDiagnosticFile; }
  CFileSpec GetInfoFile() const;
  // The serial number as file names use it (SerialFileName).
  CStr GetFileSerial() const override { return m_fileSerial; }
  // A file of the hardware folder named after the serial number: prefix + serial + suffix, extension.
  CFileSpec MakeUnitFile(const CStr& prefix, const CStr& suffix, const CStr& extension) const;

  // A message and a calibration event in the log unless the unit is a demonstration unit or calibrated.
  void WarnIfUncalibrated(CInstLog* log, bool calibrated) const;
  // Compares the instrument's session number with the stored one and stores it.
  void UpdateSessionId(uint32_t session);
  bool IsNewSession() const { return m_newSession; }
  void SetManualControl(bool on);
  bool IsManualControl() const { return m_manualControl != 0; }
  const LibrarySet& GetLibrarySet();

  void AddDataListener(CInstConfigData* listener);
  void RemoveDataListener(CInstConfigData* listener);
  void AddNotifyListener(CInstConfigNotify* listener);
  void RemoveNotifyListener(CInstConfigNotify* listener);
  const std::vector<CInstConfigData*>& GetDataListeners() const { return m_dataListeners; }

 protected:
  LibrarySet m_librarySet;

 private:
  void MakeFiles(const CStr& folderOverride);
  void MakeSerialFiles();

  uint16_t m_unitNumber;
  int32_t m_firstCommandBase;
  CStr m_serialNumber;
  CStr m_fileSerial;
  CStr m_model;
  CStr m_port;
  uint32_t m_backColor = 0xFFFFFF;
  uint32_t m_foreColor = 0;
  CStr m_version1;
  CStr m_version2;
  CStr m_programTitle;
  bool m_newSession = false;
  CStr m_sectionName;
  CFileSpec m_hardwareFolder;
  CFileSpec m_firmwareFile;
  CFileSpec m_settingsFile;
  CFileSpec m_calibrationFile;
  CFileSpec m_configurationFile;
  CFileSpec m_scheduledTestsFile;
  CFileSpec m_problemDiagnosticFile;
  std::vector<CInstConfigData*> m_dataListeners;
  std::vector<CInstConfigNotify*> m_notifyListeners;
  uint8_t m_manualControl = 0;
  uint16_t m_busy = 0;
  CHVMenu* m_boundMenu = nullptr;
};

// Colour word (red in the low byte) of a "r g b" text; numbers the text lacks keep the default's.
uint32_t ParseColorText(const CStr& text, uint32_t defaultColor);
