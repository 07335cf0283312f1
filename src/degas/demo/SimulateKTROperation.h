// CSimulateKTROperation: the demonstration degas unit's operation channel. It answers every request as the
// unit does and walks each port through its status codes, one event of the port's list per step of 2 s.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <random>

#include "degas/link/ComKTROp.h"
#include "foundation/runtime/TickTimer.h"

class CSimulateKTROperation : public CComKTROpDemoBase {
 public:
  static constexpr int32_t kStepMs = 2000;
  struct SEvent {
    int32_t code;
    float x1, x2, x3, x4;
  };

  explicit CSimulateKTROperation(CCommDataLink* link);
  ~CSimulateKTROperation() override;

  SKTRCalRecord& Calibration() { return m_calibration; }
  const SKTRStatus& GetStatusRecord() const { return m_status; }
  const std::deque<SEvent>& Events(int port) const { return m_events[static_cast<size_t>(port)]; }
  // One step of every port (the timer's work).
  void Step();

 protected:
  void OnQueryUnit() override { SendUnitReply(m_reply); }
  void OnGetCalibration(int32_t selector) override;
  void OnSetCalibration(const SKTRCalRecord&) override { SendCalibrationStored(); }
  void OnConfirmStartup() override { SendStartupConfirmed(); }
  void OnSetPressureScale(const SKTRCalValue& value) override;
  void OnSetVacuumLevel(const SKTRCalValue& value) override;
  void OnReservedRequest(const uint8_t*) override { SendSettingResult(1); }
  void OnReadVacuum() override { SendVacuumReading(0.001f); }
  void OnReadPressure() override { SendPressureReading(800.0f); }
  void OnGetStatus() override { SendStatus(m_status); }
  void OnStartDegas(const SKTRDegasProgram& program) override;
  void OnStartEvacuate(const SKTREvacuate& record) override;
  void OnStartBackfill(const SKTRBackfill& record) override;
  void OnHoldPort(int32_t port) override;
  void OnStopPort(int32_t port) override;
  void OnClearPort(int32_t port) override;
  void OnContinuePort(int32_t port) override;

 private:
  std::deque<SEvent>* PortEvents(int32_t port);

  SKTRUnitReply m_reply{};
  SKTRCalRecord m_calibration;
  SKTRStatus m_status{};
  std::array<std::deque<SEvent>, kKTRPortCount> m_events;
  CTickTimer m_timer;
  std::minstd_rand m_random;
};
