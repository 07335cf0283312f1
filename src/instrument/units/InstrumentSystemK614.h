// CInstrumentSystemK614: the instrument system of a first-generation analyzer: its unit number, its
// analyzer configuration and, once the unit has started, its instrument with what the unit shows and does:
// the script log monitor, the standard windows (schematic, status, instrument log), the all-readings and
// diagnostics windows, the calibration system and the analysis controllers (through their factory).
#pragma once

#include <cstdint>
#include <memory>

#include "instrument/units/InstrumentSystemBase.h"

class CInstConfigK614;
class CInstrument;
class CScrLogMonitor;
class CCalSystem;
class CGasAdsOndrixChain;

class CInstrumentSystemK614 : public CInstrumentSystemBase {
 public:
  static constexpr const char16_t* kDefaultModel = u"K618";
  static constexpr uint32_t kTextCalibrationSaved = 2597;
  static constexpr uint32_t kTextCannotWrite = 30040;
  // The status buttons of the schematic and status windows.
  static constexpr int kStatusButtons = 5;

  CInstrumentSystemK614(CInstrumentComBase* linkOwner, uint16_t unitNumber);
  ~CInstrumentSystemK614() override;

  void SetModelConfiguration(std::shared_ptr<CInstConfigK614> config);
  const std::shared_ptr<CInstConfigK614>& GetModelConfiguration() const { return m_modelConfig; }
  // Takes the instrument and builds the unit's windows, calibration system and analysis controllers.
  void SetInstrument(std::unique_ptr<CInstrument> instrument);
  CInstrument* GetInstrument() const { return m_instrument.get(); }
  uint16_t GetUnitNumber() const { return m_unitNumber; }
  CScrLogMonitor* GetLogMonitor() const { return m_logMonitor.get(); }
  CCalSystem* GetCalSystem() const { return m_calSystem.get(); }
  // The chain of the preparation unit attached through the analyzer (flag 11, not in demonstration mode).
  const std::shared_ptr<CGasAdsOndrixChain>& GetPrepUnitChain() const { return m_prepUnits; }
  // The calibration system, made when first needed.
  CCalSystem* EnsureCalSystem();
  // The analyzer's log items from then on: notified (flag 0x08) and written to the instrument log (0x10).
  void StartScriptLogMonitor();
  void OnLogItem(const uint8_t* data, uint32_t size);
  bool IsScriptLogMonitorStarted() const;
  static CInstrumentSystemK614* GetAnalyzerSystem(int index);

  void LoadCalibrationFile(const CFileSpec& file) override;
  void SaveCalibrationFile(const CFileSpec& file) override;
  void WriteCalibrationPrintout(CStr& text) override;
  void UpdateMenuStates() override;

 private:
  uint16_t m_unitNumber;
  std::shared_ptr<CInstConfigK614> m_modelConfig;
  std::unique_ptr<CInstrument> m_instrument;
  std::unique_ptr<CScrLogMonitor> m_logMonitor;
  std::unique_ptr<CCalSystem> m_calSystem;
  std::shared_ptr<CGasAdsOndrixChain> m_prepUnits;
};
