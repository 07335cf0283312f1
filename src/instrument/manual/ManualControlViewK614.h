// The analyzer's manual-control schematic: the gas manifold with its 17 valves, the servo valve, the dewar
// elevator and the readouts of pressures and manifold temperature, laid out from two text descriptions
// (the second with the low-pressure transducer). It follows the unit's manual status through its
// CManualSnk, the manual-control switch of the unit configuration, the service-mode flag (valves 15 to 17)
// and the user's units.
#pragma once

#include <memory>

#include "app/settings/OptionKeyNotify.h"
#include "foundation/numbers/UnitSelection.h"
#include "instrument/manual/ManualControlViewGraph.h"
#include "instrument/manual/MCCtrlK614.h"
#include "instrument/model/InstConfigBase.h"
#include "instrument/model/ManualSrc.h"

class CInstConfigK614;

class CManualControlViewK614 : public CManualControlViewGraph,
                               public CManualSnk,
                               public COptionKeyListener,
                               public CUnitSelectionChangeNotify,
                               public CInstConfigNotify {
 public:
  static constexpr int kRows = 44, kColumns = 87;
  static constexpr uint32_t kTextValve10 = 30013, kTextValve7 = 30014;
  // The layout rows (null-terminated) of the standard and the low-pressure-transducer analyzer.
  static const char* const* Layout(bool lowPressure);

  CManualControlViewK614(CHVViewFrame* frame, const platform::win::Rect& rect, CManualSrc* source,
                         std::shared_ptr<CInstConfigK614> config);
  ~CManualControlViewK614() override;

  // Manual status.
  void OnValve(int valve, int open) override;
  void OnManifoldTemperature(double first, double second) override;
  void OnPressure(int index, double value, double second) override;
  void OnServo(const uint8_t* record) override;
  void OnElevator(const uint8_t* record) override;
  void OnGasName1(const CStr& text) override { SetLabel(8, text); }
  void OnGasName2(const CStr& text) override { SetLabel(9, text); }
  void OnGasName3(const CStr& text) override { SetLabel(14, text); }
  void OnUpdateEnd() override { FlushRedraws(); }

  void OnOptionKeyChanged(int flag, uint16_t value) override;
  void OnUnitSelectionChanged() override { Replay(); }
  void OnManualControlChanged(bool on) override;

  // The placed valve of the number (either ring), or null.
  CMCCtrlK614Valve* FindValve(int n) const;
  CMCCtrlText* FindLabel(int n) const;
  CMCCtrlBorderText* FindPressureReadout(int n) const;
  CMCCtrlBorderText* FindLowPressureReadout() const;
  CMCCtrlBorderText* FindTemperatureReadout() const;
  CMCCtrlServoValveK61* FindServo() const;
  CMCCtrlElevatorK61* FindElevator() const;

 private:
  void SetLabel(int n, const CStr& text);
  void SetReadout(CMCCtrlBorderText* readout, const CStr& text);
  // A placed control of a kept prototype's ring by number; null when only the prototype answers.
  template <typename T>
  T* Placed(CMCCtrlBitmap* prototype, int n) const;
  void ShowServiceValves(bool on);

  std::unique_ptr<CMCCtrlText> m_text;
  std::unique_ptr<CMCCtrlK614Valve> m_verticalValve;
  std::unique_ptr<CMCCtrlK614Valve> m_horizontalValve;
  std::unique_ptr<CMCCtrlServoValveK61> m_servo;
  std::unique_ptr<CMCCtrlElevatorK61> m_elevator;
  std::unique_ptr<CMCCtrlBorderText> m_pressure;
  std::unique_ptr<CMCCtrlBorderText> m_lowPressure;
  std::unique_ptr<CMCCtrlBorderText> m_temperature;
};
