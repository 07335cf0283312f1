// CInstInitK614: one analyzer unit's start-up: its instrument system and configuration, the link (TCP, or
// the in-process demonstration analyzer), the start-up protocol, and CInstInitInitK614, which finishes
// the unit: script channel, calibration record, first status, the instrument and its polling.
// StartUnit starts the units one after another.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/runtime/TickTimer.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/link/CommPhysicalTCP.h"
#include "instrument/link/DeviceK614.h"
#include "instrument/units/CommInstInitBase.h"
#include "scripts/ScrCommTransport.h"

class CCommDataLink;
class CCommPhysical;
class CInstConfigK614;
class CInstInitStartup;
class CInstrumentSystemK614;
class CInstInitK614;

// The configured analyzer count ("Units" of section "private"), at most 4.
int ConfiguredAnalyzerUnits();
// Units above the configured count end the start-up chain's instrument operation.
void StartUnit(uint16_t unitNumber);
// The chain counts as one instrument operation and starts with unit 1.
void StartAnalyzerUnits();

class CInstInitInitK614 : public CDeviceK614Notify, public CInitItemNotify {
 public:
  static constexpr uint32_t kTextPortRunning = 2018;
  static constexpr uint32_t kStatusStoppingPorts = 2019;
  static constexpr uint32_t kTextNoCalibrationFile = 2377;
  static constexpr uint16_t kStopPortsMask = 16;

  CInstInitInitK614(CCommDataLink* link, CDeviceK614* device, CInstInitK614* owner, CInstrumentSystemK614* system,
                    std::shared_ptr<CInstConfigK614> config);
  ~CInstInitInitK614() override;

  void StartScriptChannel();
  void OnInitItemDone(int32_t item) override;
  void OnCalibrationAccepted() override;
  void OnStatusBlock(const uint8_t* block) override;
  // A request dropped with the link is asked again at the next tick.
  void OnRequestDropped(uint8_t request, int port) override;
  uint32_t GetMissedCount() const { return m_missed; }

 private:
  static constexpr uint8_t kNoRequest = 0xFF;
  static constexpr uint8_t kLoadCalibration = 14;
  static constexpr uint8_t kStatus = 0;
  // The request the start-up waits for, asked as the instrument's polling asks for the status: again at
  // the tick after it was dropped and at every missed period, each miss offered to the owner.
  void Await(uint8_t request);
  // The start-up's questions are asked from a call of their own posted to the loop, outside the link's
  // callbacks.
  void AskLater(std::function<void()> question);
  void AskCalibrationFile();
  void LoadCalibration();
  void AskStopPorts();
  void StartInstrument();
  void SendAwaited();
  void OnRetryTick();
  void Answered();

  CCommDataLink* m_link;
  CDeviceK614* m_device;
  CInstInitK614* m_owner;
  CInstrumentSystemK614* m_system;
  std::shared_ptr<CInstConfigK614> m_config;
  std::unique_ptr<CScrCommTransport> m_script;
  std::array<uint8_t, NAnalyzer::kCalibrationSize> m_calibration{};
  int m_pending = 0;
  bool m_done = false;
  uint8_t m_awaited = kNoRequest;
  bool m_outstanding = false;
  uint32_t m_ticks = 0;
  uint32_t m_missed = 0;
  CTickTimer m_retryTimer;
  uint32_t m_question = 0;  // the posted call that asks the start-up's question
};

class CInstInitK614 : public CCommInstInitBase, public CCommPhysicalTCPNotify {
 public:
  static constexpr uint32_t kTextStatusTitle = 1997;
  static constexpr uint32_t kTextStarted = 2532;
  static constexpr int32_t kConnectWaitMs = 30000;
  enum EConnection : int { kConnected = 0, kWaiting = 1, kAbandoned = 2 };

  explicit CInstInitK614(uint16_t unitNumber);
  ~CInstInitK614() override;

  CStr GetUnitName() const override;
  void Finish(bool success) override;
  void Abandon() override;

  void OnConnected(CCommPhysicalTCP* link) override;
  void OnConnectFailed(CCommPhysicalTCP* link, int32_t code) override;
  // A unit given up shuts down; one still starting lets the next unit start.
  bool OnLinkTrouble(uint32_t missed) override;

  // The last step of the start-up (true) or its failure.
  void CompleteStartup(bool success);
  // The instrument takes the device over.
  std::unique_ptr<CDeviceK614> TakeDevice() { return std::move(m_device); }

  // The unit whose start-up runs now (units start one after another); none once it has started or gone.
  static CInstInitK614* GetStartingUnit();

  uint16_t GetUnitNumber() const { return m_unit; }
  int GetConnectionState() const { return m_connection; }
  bool IsStarted() const { return m_started; }
  CInstrumentSystemK614* GetSystem() const { return m_system; }
  CInstInitStartup* GetStartup() const { return m_startup.get(); }
  CCommDataLink* GetDataLink() const { return m_dataLink.get(); }

 private:
  void BeginProtocol();
  void OnConnectionTimer();
  void StartNextUnit();

  int m_connection = kConnected;
  CTickTimer m_timer;
  bool m_started = false;
  bool m_finished = false;
  bool m_nextStarted = false;
  CInstrumentSystemK614* m_system;
  uint16_t m_unit;
  std::shared_ptr<CInstConfigK614> m_config;
  std::unique_ptr<CCommPhysical> m_physical;
  std::unique_ptr<CCommDataLink> m_dataLink;
  std::unique_ptr<CDeviceK614> m_device;
  std::unique_ptr<CInstInitStartup> m_startup;
  std::unique_ptr<CInstInitInitK614> m_init;
};
