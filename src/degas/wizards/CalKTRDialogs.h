// The two calibration dialogs of a degas unit's menu (service mode): the pressure scale (or its reset to
// nominal) and the vacuum level. Each can ask the unit for a reading (button 173) and on OK sends its
// calibration, leaves it pending with the unit's calibration system and asks the unit for its record.
// CCalKTRCommands binds them to the unit menu.
#pragma once

#include <cstdint>
#include <memory>

#include "degas/link/ComKTROp.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "ui/dialogs/MessageFormDlg.h"

class CCalSystemKTR;
class CInstConfigQ41;
class CInstrumentKTR;
struct zEvent;

class CCalKTRModalDlg : public CMessageFormDlg, public CComKTROpFENotify {
 public:
  static constexpr int kReadButton = 173;

  CCalKTRModalDlg(uint32_t templateId, CCalSystemKTR& system, CComKTROpFE* frontEnd);
  ~CCalKTRModalDlg() override;

  virtual void RequestReading() = 0;
  virtual void Apply() = 0;
  // Apply, then the unit's record asked for; the dialog ends.
  void OnOK() override;
  bool OnReadButton(zEvent* event);

 protected:
  // The reading rounded half up to the field's decimals when it is in range, else the message (a format of the
  // rounded value and the unit label).
  bool TakeReading(double reading, TFormattedNumeric<double>& field, uint32_t refusedText);
  static uint32_t Now();

  CCalSystemKTR& m_system;
  CComKTROpFE* m_frontEnd;
};

class CCalKTRPressScale : public CCalKTRModalDlg {
 public:
  static constexpr uint32_t kTemplate = 5077, kTextTitle = 8443, kTextRefused = 8441;

  CCalKTRPressScale(CCalSystemKTR& system, CComKTROpFE* frontEnd, const CStr& unitTitle);
  void RequestReading() override;
  void Apply() override;
  void OnPressureReading(float reading) override;

  uint32_t m_mode = 1;
  DCalPressure1000Scale m_pressure;
};

class CCalKTRVacLevel : public CCalKTRModalDlg {
 public:
  static constexpr uint32_t kTemplate = 5076, kTextTitle = 8442, kTextRefused = 8440;

  CCalKTRVacLevel(CCalSystemKTR& system, CComKTROpFE* frontEnd, const CStr& unitTitle);
  void RequestReading() override;
  void Apply() override;
  void OnVacuumReading(float reading) override;

  DKTRCalVacuum m_level;
};

// The unit menu's commands base + 37 (vacuum level) and base + 39 (pressure scale), enabled in service mode
// while the unit is not in use.
class CCalKTRCommands {
 public:
  static constexpr uint32_t kVacuumLevelOffset = 37, kPressureScaleOffset = 39;

  CCalKTRCommands(CCalSystemKTR* system, std::shared_ptr<CInstrumentKTR> instrument);
  ~CCalKTRCommands();
  CCalKTRCommands(const CCalKTRCommands&) = delete;
  CCalKTRCommands& operator=(const CCalKTRCommands&) = delete;

  bool IsEnabled() const;
  void UpdateMenu() const;

 private:
  CCalSystemKTR* m_system;
  std::shared_ptr<CInstrumentKTR> m_instrument;
};
