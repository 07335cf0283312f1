// CInstrument: an attached analyzer once its unit has started. It owns the device front end, the status
// source, the manual-control source and the script transport, shares the diagnostics data and the unit
// configuration, and polls the status every 500 ms; when the analyzer stops answering it asks the unit's
// start-up owner, at every missed period, whether to give up.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/runtime/TickTimer.h"
#include "instrument/link/DeviceK614.h"

class CInstConfigK614;
class CStatusSrc;
class CManualSrc;
class CDiagDataK618;
class CScrCommTransport;

// What the instrument asks of the start-up that made it (the unit's communication start-up implements it).
class CInstrumentOwner {
 public:
  virtual ~CInstrumentOwner() = default;
  // The missed count of a poll period without a status answer; true ends the polling.
  virtual bool OnLinkTrouble(uint32_t missed) = 0;
};

class CInstrument : public CDeviceK614Notify {
 public:
  static constexpr int32_t kPollMs = 500;
  static constexpr uint32_t kTicksPerMiss = 7;
  static constexpr uint8_t kStatusRequest = 0;

  // The first status block is the one the unit's start-up received.
  CInstrument(CInstrumentOwner* owner, std::unique_ptr<CDeviceK614> device, const uint8_t* firstStatus,
              std::unique_ptr<CScrCommTransport> script, std::shared_ptr<CInstConfigK614> config);
  ~CInstrument() override;
  CInstrument(const CInstrument&) = delete;
  CInstrument& operator=(const CInstrument&) = delete;

  void StartPolling();
  bool IsPolling() const { return m_polling; }
  std::shared_ptr<CDiagDataK618> GetDiagData() const { return m_diag; }
  CDeviceK614* GetDevice() const { return m_device.get(); }
  CStatusSrc* GetStatusSource() const { return m_status.get(); }
  CManualSrc* GetManualSource() const { return m_manual.get(); }
  CScrCommTransport* GetScriptTransport() const { return m_script.get(); }
  const std::shared_ptr<CInstConfigK614>& GetConfig() const { return m_config; }
  uint32_t GetMissedCount() const { return m_missed; }

  void OnStatusBlock(const uint8_t* block) override;
  void OnReferencePressure(float value) override;
  void OnScaleResult(int flag) override;
  void OnRequestDropped(uint8_t request, int port) override;

 private:
  void PollTick();

  CInstrumentOwner* m_owner;
  std::unique_ptr<CDeviceK614> m_device;
  std::unique_ptr<CStatusSrc> m_status;
  std::unique_ptr<CManualSrc> m_manual;
  std::unique_ptr<CScrCommTransport> m_script;
  std::shared_ptr<CDiagDataK618> m_diag;
  std::shared_ptr<CInstConfigK614> m_config;
  CTickTimer m_pollTimer;
  bool m_polling = false;
  uint16_t m_outstanding = 0;
  uint32_t m_ticks = 0;
  uint32_t m_missed = 0;
};
