// CInstrumentSystemQ41: a degas unit as one instrument system of the program: its configuration, its
// instrument once the start-up has built it, its script log monitor, its operation controllers (status view,
// instrument log) and its menu entry in the chain's popup.
#pragma once

#include <cstdint>
#include <memory>

#include "degas/KTRLayouts.h"
#include "instrument/units/InstrumentSystemBase.h"

class CCalSystemKTR;
class CComKTROpFE;
class CDegasSystemQ41;
struct SDegasOperationsQ41;
class CInstConfigQ41;
class CInstInitQ41;
class CInstrumentKTR;
class CScrLogMonitor;

class CInstrumentSystemQ41 : public CInstrumentSystemBase {
 public:
  static constexpr uint32_t kLogSubsetType = 1384;
  static constexpr uint32_t kTextStartupInfo = 2603;

  CInstrumentSystemQ41(CInstInitQ41* startup, std::shared_ptr<CInstConfigQ41> config);
  ~CInstrumentSystemQ41() override;

  // The unit's degas systems by slot index (none when the slot is empty).
  static CInstrumentSystemQ41* GetDegasSystem(int slot);

  void SetInstrument(std::shared_ptr<CInstrumentKTR> instrument);
  CInstrumentKTR* GetInstrument() const { return m_instrument.get(); }
  const std::shared_ptr<CInstrumentKTR>& GetSharedInstrument() const { return m_instrument; }
  const std::shared_ptr<CInstConfigQ41>& GetModelConfig() const { return m_model; }
  CInstInitQ41* GetStartupObject() const { return m_startup; }
  CScrLogMonitor* GetLogMonitor() const { return m_logMonitor.get(); }
  // The unit's calibration record of the start-up (selector 0), handed on with the operation front end.
  void OnStartupCalibration(const SKTRCalRecord& record, CComKTROpFE* frontEnd);

  bool PlaceUnitPopup(platform::win::Hmenu popup, uint16_t unitNumber, int position) override;
  void TakeUnitPopup(platform::win::Hmenu popup) override;
  void RemoveUnitMenu(int position) override;
  void WriteCalibrationPrintout(CStr& text) override;
  void LoadCalibrationFile(const CFileSpec& file) override;
  void SaveCalibrationFile(const CFileSpec& file) override;
  CCalSystemKTR* GetCalSystem() const { return m_calibration.get(); }
  CDegasSystemQ41* GetDegasModel() const;
  const SDegasOperationsQ41* GetDegasOperations() const { return m_degas.get(); }

 private:
  CInstInitQ41* m_startup;
  std::shared_ptr<CInstConfigQ41> m_model;
  std::shared_ptr<CInstrumentKTR> m_instrument;
  std::unique_ptr<CScrLogMonitor> m_logMonitor;
  std::unique_ptr<CCalSystemKTR> m_calibration;
  std::unique_ptr<SDegasOperationsQ41> m_degas;
  bool m_lostReported = false;
};
