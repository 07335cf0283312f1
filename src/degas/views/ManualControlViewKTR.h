// The degas unit's manual-control schematic: the manifold with its six port valves, the vacuum, servo and
// backfill valves, the servo valve, the six heating mantles and the two pressure read-outs, laid out from
// a text description. It follows the unit's manual status through its CManualKTRSnk, the manual-control
// switch of the unit configuration, the service-mode flag (the vacuum gauge at any pressure) and the
// user's units.
#pragma once

#include <memory>

#include "app/settings/OptionKeyNotify.h"
#include "degas/link/ManualKTRSrc.h"
#include "degas/views/MCCtrlQ41.h"
#include "foundation/numbers/UnitSelection.h"
#include "instrument/manual/ManualControlViewGraph.h"
#include "instrument/model/InstConfigBase.h"

class CInstConfigQ41;
class CWizzardHandler;

class CManualControlViewKTR : public CManualControlViewGraph,
                              public CManualKTRSnk,
                              public COptionKeyListener,
                              public CUnitSelectionChangeNotify,
                              public CInstConfigNotify {
 public:
  static constexpr int kRows = 39, kColumns = 78;
  static constexpr uint32_t kTextVacuumLabel = 8475, kTextBackfillLabel = 8474;
  // The vacuum gauge is shown below this reading, with the manifold below kGaugeManifoldLimit.
  static constexpr double kGaugeLimit = 950, kGaugeManifoldLimit = 2;
  // The layout rows, null-terminated.
  static const char* const* Layout();

  CManualControlViewKTR(CHVViewFrame* frame, CManualKTRSrc* source, std::shared_ptr<CInstConfigQ41> config,
                        std::shared_ptr<CWizzardHandler> wizard, const platform::win::Rect& rect);
  ~CManualControlViewKTR() override;

  // Manual status.
  void OnPressures(double vacuumGauge, double manifold) override;
  void OnManifoldPressure(double manifold) override;
  void OnServo(const SServo& servo) override;
  void OnValve(int valve, bool open) override;
  void OnHeater(int port, bool on, double target, double rampRate, double temperature) override;
  // The heater's read-outs and the servo's target lie outside their controls: the whole schematic is drawn.
  void OnChangesEnd() override;

  void OnOptionKeyChanged(int flag, uint16_t value) override;
  void OnUnitSelectionChanged() override;
  void OnManualControlChanged(bool on) override;

  // The placed control of the number, or null.
  CMCCtrlValveQ41* FindValve(int n) const;
  CMCCtrlKTRHeater* FindHeater(int n) const;
  CMCCtrlBorderText* FindReadout(int n) const;
  CMCCtrlBorderText* FindLabel(int n) const;
  CMCCtrlServoValveQ41* FindServo() const;
  bool IsServiceMode() const { return m_serviceMode; }

 private:
  void ShowGauge(bool withManifold, double manifold);
  void SetReadout(CMCCtrlBorderText* readout, const CStr& text);
  void ApplyManualControl(bool on);
  template <typename T>
  T* Placed(CMCCtrlBitmap* prototype, int n) const;

  std::shared_ptr<CWizzardHandler> m_wizard;
  std::unique_ptr<CMCCtrlValveQ41> m_valve;
  std::unique_ptr<CMCCtrlBorderText> m_readout;
  std::unique_ptr<CMCCtrlKTRHeater> m_heater;
  std::unique_ptr<CMCCtrlBorderText> m_label;
  std::unique_ptr<CMCCtrlServoValveQ41> m_servo;
  bool m_serviceMode = false;
  float m_vacuumGauge = 0;
};
