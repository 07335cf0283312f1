// CCalInfo: keeps a unit's calibration file in step with the analyzer. It takes every calibration block
// the status reports (unless a restored record still waits for the analyzer's acceptance), restores a
// record from a file, prints the record and fills the unit information dialog.
#pragma once

#include <memory>

#include "instrument/link/DeviceK614.h"
#include "instrument/model/CalData.h"
#include "instrument/model/InstConfigBase.h"
#include "instrument/model/ManualSrc.h"

class CInstLog;

// The empty text for 0, else the short date of the time stamp.
CStr FormatCalDate(uint32_t timeStamp);
// The integer percent of nominal of a pressure-scale factor (transducers 1 to 6).
int ScalePercentOfNominal(float factor, int transducer);

class CCalInfo : public CManualSnk, public CInstConfigData, public CDeviceK614Notify {
 public:
  static constexpr uint32_t kTextCannotRead = 30039;
  static constexpr uint32_t kTextCannotWrite = 30040;
  static constexpr uint32_t kTextRestored = 2598;
  static constexpr uint32_t kTextVolume = 30049;
  static constexpr uint32_t kTextPercent = 30050;
  static constexpr uint32_t kTextTransducer = 30114;
  static constexpr uint32_t kTextNonFinite = 30041;
  static constexpr int kRestorePathLength = 54;
  static constexpr uint8_t kStoreRequest = 15;

  CCalInfo(std::shared_ptr<CInstConfigBase> config, CManualSrc* manual, std::shared_ptr<CInstLog> log,
           const CFileSpec& calibrationFile);
  ~CCalInfo() override;

  bool IsCalibrated() const;
  // Sends the record of the file to the analyzer (request 15) after writing it into the unit's file.
  bool RestoreFromFile(const CFileSpec& file);
  // The six printouts, CR LF line ends.
  CStr PrintCalibration() const;
  void SetSavePending() { m_savePending = 1; }
  uint16_t GetPendingStores() const { return m_pendingStores; }
  CCalData& GetData() { return m_data; }

  // CManualSnk
  void OnCalibrationBlock(const uint8_t* block) override;
  // CInstConfigData
  void AddToInfoDialog(CMessageFormDlg& dialog) override;
  // CDeviceK614Notify
  void OnCalibrationAccepted() override;
  void OnRequestDropped(uint8_t request, int port) override;

 private:
  bool SaveInto(const CFileSpec& file);
  bool HasLowPressure() const;

  uint16_t m_pendingStores = 0;
  uint16_t m_savePending = 0;
  bool m_warnedNonFinite = false;
  bool m_warnedUnreadable = false;
  CCalData m_data;
  std::shared_ptr<CInstConfigBase> m_config;
  CDeviceK614* m_device;
  std::shared_ptr<CInstLog> m_log;
};
