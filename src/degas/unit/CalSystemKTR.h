// CCalSystemKTR: a degas unit's calibration on the host: the stored copy of the unit's calibration record kept
// in step with the unit (merged at the start-up and whenever the unit sends its record, the merged record sent
// back when the host's copy is newer), the calibration that was sent and is reported when the unit's record
// comes back, and the copy saved to, loaded from and printed for the user.
#pragma once

#include <cstdint>
#include <memory>

#include "degas/link/ComKTROp.h"
#include "degas/unit/OperKTRSrc.h"
#include "foundation/files/FileSpec.h"

class CCalDataQ41;
class CInstConfigQ41;
class CInstLog;
class CInstrumentKTR;

class CCalSystemKTR : public CComKTROpFENotify, public COperKTRSnk {
 public:
  enum EPending : int32_t { kNone = 0, kPressureScale = 1, kPressureReset = 2, kVacuumLevel = 3 };
  static constexpr int32_t kStartupSelector = 0;
  static constexpr int32_t kCheckSelector = 1;
  static constexpr int32_t kReplaceSelector = 2;
  static constexpr uint32_t kTextHostNewer = 2705;
  static constexpr uint32_t kTextUnitNewer = 2706;
  static constexpr uint32_t kTextSaved = 2597;
  static constexpr uint32_t kTextLoaded = 2598;
  static constexpr uint32_t kTextCannotRead = 2275;
  static constexpr uint32_t kTextCannotWrite = 2276;
  static constexpr uint32_t kTextResetLog = 8444;
  static constexpr uint32_t kTextResetMessage = 8445;
  static constexpr uint32_t kTextScaleLog = 8446;
  static constexpr uint32_t kTextScaleMessage = 8447;
  static constexpr uint32_t kTextVacuumLog = 8448;
  static constexpr uint32_t kTextVacuumMessage = 8449;
  static constexpr int kPathLength = 54;

  CCalSystemKTR(std::shared_ptr<CInstConfigQ41> config, std::shared_ptr<CInstLog> log);
  ~CCalSystemKTR() override;
  CCalSystemKTR(const CCalSystemKTR&) = delete;
  CCalSystemKTR& operator=(const CCalSystemKTR&) = delete;

  // The unit's instrument exists: the calibration-valid flag, the uncalibrated warning, the status sink.
  void Attach(std::shared_ptr<CInstrumentKTR> instrument);
  // The unit's record (answer 101, and the start-up's with selector 0), answered through the front end.
  void HandleCalibration(const SKTRCalRecord& record, CComKTROpFE* frontEnd);
  void OnCalibration(const SKTRCalRecord& record) override;
  // A change of the unit word: the unit's record is asked for again.
  void OnUnitWord(int32_t word) override;
  // A calibration sent to the unit, reported when its record comes back.
  void SetPending(EPending kind, double value);
  EPending GetPending() const { return m_pending; }

  // The unit's record asked for again (selector 1), this system the requester.
  void RequestCalibration();
  const std::shared_ptr<CInstrumentKTR>& GetInstrument() const { return m_instrument; }
  const std::shared_ptr<CInstConfigQ41>& GetConfig() const { return m_config; }
  const std::shared_ptr<CInstLog>& GetLog() const { return m_log; }

  bool SaveCalibrationAs(const CFileSpec& file);
  bool LoadCalibrationFrom(const CFileSpec& file);
  void WriteCalibrationReport(CStr& out) const;
  CCalDataQ41& GetRecord() const { return *m_record; }

 private:
  CComKTROpFE* FrontEnd() const;
  void ReportPending();

  std::shared_ptr<CInstConfigQ41> m_config;
  std::shared_ptr<CInstLog> m_log;
  std::unique_ptr<CCalDataQ41> m_record;
  std::shared_ptr<CInstrumentKTR> m_instrument;
  EPending m_pending = kNone;
  double m_pendingValue = 0;
  bool m_firstWord = true;
};
