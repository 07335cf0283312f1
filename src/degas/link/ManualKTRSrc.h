// CManualKTRSrc keeps a degas unit's last manual status, finds the items (0 to 22) a new status changed and
// tells them to its listeners (CManualKTRSnk: the manual-control view, the unit's model, the calibration
// monitor); it also sends the manual commands, each a one-record compiled script on the manual channel.
#pragma once

#include <cstdint>
#include <vector>

#include "degas/KTRLayouts.h"
#include "degas/link/ComKTRMan.h"

class CManualKTRSrc;
class CScrScriptKTR;

class CManualKTRSnk : public CComKTRManTypes {
 public:
  struct SServo {
    double setpoint;  // negative setpoints as 0
    bool regulating;
  };

  CManualKTRSnk() = default;
  virtual ~CManualKTRSnk();
  CManualKTRSnk(const CManualKTRSnk&) = delete;
  CManualKTRSnk& operator=(const CManualKTRSnk&) = delete;

  // Appends the listener to the source's list (a given source becomes the held one) and tells it every item.
  void Connect(CManualKTRSrc* source = nullptr);
  void RefreshAll();
  CManualKTRSrc* GetSource() const { return m_source; }

  virtual void OnPressures(double /*vacuumGauge*/, double /*manifold*/) {}
  virtual void OnManifoldPressure(double /*manifold*/) {}
  virtual void OnServo(const SServo& /*servo*/) {}
  // Valves 0 to 5 are the ports' valves; 6, 7 and 8 the unit's.
  virtual void OnValve(int /*valve*/, bool /*open*/) {}
  virtual void OnHeater(int /*port*/, bool /*on*/, double /*target*/, double /*rampRate*/, double /*temperature*/) {}
  virtual void OnPortListA(const std::vector<int>& /*ports*/) {}
  virtual void OnPortListB(const std::vector<int>& /*ports*/) {}
  virtual void OnUnitFlag(int /*index*/, bool /*value*/) {}
  virtual void OnChangesEnd() {}
  virtual void OnManualStatus(const SKTRManualStatus& /*status*/) {}

 private:
  friend class CManualKTRSrc;
  CManualKTRSrc* m_source = nullptr;
};

class CManualKTRSrc {
 public:
  static constexpr int kItemCount = 23;

  CManualKTRSrc(const SKTRManualStatus& initial, CComKTRManFE* frontEnd);
  ~CManualKTRSrc();
  CManualKTRSrc(const CManualKTRSrc&) = delete;
  CManualKTRSrc& operator=(const CManualKTRSrc&) = delete;

  void Update(const SKTRManualStatus& status);
  // Tells one listener every item, or those whose mask byte (23 of them) is not 0.
  void Refresh(CManualKTRSnk* listener, const uint8_t* mask = nullptr);
  void Remove(CManualKTRSnk* listener);
  const SKTRManualStatus& GetStatus() const { return m_status; }

  void OpenValve(int valve);
  void CloseValve(int valve);
  void AlternateValve(int valve);
  // The valve numbers in order, then 6 with add6, 7 with add7, then 8.
  void SetValveSet(const std::vector<int>& valves, bool add6, bool add7);
  void SetHeater(int port, bool on, double targetTemperature, double rampRate);
  void SetServo(int mode, double value);

 private:
  friend class CManualKTRSnk;
  void Append(CManualKTRSnk* listener);
  static bool Changed(int item, const SKTRManualStatus& held, const SKTRManualStatus& next);
  void Tell(int item, CManualKTRSnk* listener) const;
  void Send(const CScrScriptKTR& script);
  void RunValveLists(std::vector<int32_t> open, std::vector<int32_t> close, std::vector<int32_t> alternate);

  CComKTRManFE* m_frontEnd;
  std::vector<CManualKTRSnk*> m_listeners;
  SKTRManualStatus m_status;
  CManualKTRSnk* m_refreshing = nullptr;
  int m_notifying = -1;  // index of the listener being told, -1 when idle
};
