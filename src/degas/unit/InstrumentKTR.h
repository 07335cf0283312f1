// CInstrumentKTR: a connected degas unit's instrument: its three channels' front ends, the operation-status
// fan-out and the manual status source, and the poll that keeps both fresh (manual status, then operation
// status, then at least 500 ms). A unit that leaves more than 60 ticks of a cycle unanswered is reported lost
// (a demonstration unit is polled without end).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "degas/link/ComKTRMan.h"
#include "degas/link/ComKTROp.h"
#include "foundation/runtime/TickTimer.h"

class CInstConfigQ41;
class CManualKTRSrc;
class COperKTRSrc;
class CScrCommTransport;

class CInstrumentKTR : public CComKTROpFENotify {
 public:
  static constexpr int32_t kPollMs = 500;
  static constexpr uint32_t kMaxMissedTicks = 60;

  CInstrumentKTR(std::unique_ptr<CScrCommTransport> script, std::unique_ptr<CComKTROpFE> operation,
                 const SKTRStatus& firstStatus, std::unique_ptr<CComKTRManFE> manual,
                 const SKTRManualStatus& firstManual, std::shared_ptr<CInstConfigQ41> config);
  ~CInstrumentKTR() override;

  void OnStatus(const SKTRStatus& status) override;
  void OnManualStatus(const SKTRManualStatus& status);
  // A poll request dropped with the link: the next tick asks again.
  void OnRequestDropped(uint8_t request) override;

  // Told once when the unit stops answering the poll (the system reports it lost).
  void SetLostHandler(std::function<void()> handler) { m_onLost = std::move(handler); }

  CScrCommTransport* GetScriptTransport() const { return m_script.get(); }
  CComKTROpFE* GetOperationFE() const { return m_operation.get(); }
  CComKTRManFE* GetManualFE() const { return m_manual.get(); }
  COperKTRSrc* GetOperationSource() const { return m_operSource.get(); }
  CManualKTRSrc* GetManualSource() const { return m_manualSource.get(); }
  const std::shared_ptr<CInstConfigQ41>& GetConfig() const { return m_config; }
  bool IsWaiting() const { return m_waiting != 0; }
  uint32_t GetMissedTicks() const { return m_missed; }
  bool IsPolling() const { return m_timer.IsActive(); }

 private:
  struct SManualPart : CComKTRManFENotify {
    CInstrumentKTR* self = nullptr;
    void OnManualStatus(const SKTRManualStatus& status) override { self->OnManualStatus(status); }
    void OnRequestDropped(uint8_t request) override { self->OnRequestDropped(request); }
  };
  void Poll();

  std::shared_ptr<CInstConfigQ41> m_config;
  std::unique_ptr<CScrCommTransport> m_script;
  std::unique_ptr<CComKTRManFE> m_manual;
  std::unique_ptr<CComKTROpFE> m_operation;
  std::unique_ptr<COperKTRSrc> m_operSource;
  std::unique_ptr<CManualKTRSrc> m_manualSource;
  SManualPart m_manualPart;
  CTickTimer m_timer;
  uint8_t m_waiting = 0;
  uint32_t m_missed = 0;
  std::function<void()> m_onLost;
};
