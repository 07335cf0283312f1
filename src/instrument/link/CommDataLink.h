// CCommDataLink: a sequenced, acknowledged frame service over one physical layer, shared by up to 32
// channels (CCommDataLinkChannel) with one optional link monitor (CCommMonitor).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/runtime/TickTimer.h"
#include "instrument/link/CommPhysical.h"

class CCommDataLink;

// The process-wide reply time-out of every data link in milliseconds (2 s until the late start-up sets
// "CommTimeout" seconds times 1000), and the idle interval after which a poll is sent.
int32_t& LinkReplyTimeout();
inline constexpr int32_t kLinkIdleMs = 5000;

class CCommDataLinkChannel {
 public:
  CCommDataLinkChannel(CCommDataLink* link, int32_t channel);
  virtual ~CCommDataLinkChannel();
  CCommDataLinkChannel(const CCommDataLinkChannel&) = delete;
  CCommDataLinkChannel& operator=(const CCommDataLinkChannel&) = delete;

  void Attach();
  void Detach();
  CCommDataLink* GetDataLink() const { return m_link; }
  int32_t GetChannel() const { return m_channel; }

  virtual void OnReset() {}
  virtual void OnFrameReleased() {}
  virtual void OnData(const uint8_t* /*payload*/, uint16_t /*length*/) {}
  virtual bool HasData() { return false; }
  virtual void GetFrame(const uint8_t*& header, uint16_t& headerLength, const uint8_t*& data, uint16_t& dataLength) {
    header = data = nullptr;
    headerLength = dataLength = 0;
  }
  virtual void DumpState(std::string& /*text*/) const {}
  virtual void OnLinkUp() {}

 private:
  friend class CCommDataLink;
  CCommDataLink* m_link;
  int32_t m_channel;
  bool m_attached = false;
};

class CCommMonitor {
 public:
  explicit CCommMonitor(CCommDataLink* link);
  virtual ~CCommMonitor();
  CCommMonitor(const CCommMonitor&) = delete;
  CCommMonitor& operator=(const CCommMonitor&) = delete;

  void Attach();
  void Detach();
  CCommDataLink* GetMonitoredLink() const { return m_link; }

  virtual void OnLinkReady() {}
  // True when the monitor takes the link over.
  virtual bool OnLinkTrouble(uint32_t /*timeouts*/) { return false; }

 private:
  friend class CCommDataLink;
  CCommDataLink* m_link;
  bool m_attached = false;
};

class CCommDataLink : public CCommPhysicalEvH {
 public:
  static constexpr int kChannelCount = 32;
  static constexpr int kWindowSize = 31;
  static constexpr uint16_t kResetRequest = 0x03E0;
  static constexpr uint16_t kResetAcknowledge = 0x03FF;
  static constexpr uint16_t kPoll = 0x03FE;

  explicit CCommDataLink(CCommPhysical* physical);
  ~CCommDataLink() override;

  void OnSendComplete() override;
  void OnFrameReceived() override;
  void OnLinkUp() override;
  void OnLinkDown() override;

  void Kick() { Pump(); }
  // The reset handshake asked for by a start-up object: on a TCP link the connection is also restarted.
  void StartReset();
  void ResetState(bool notify);
  void SetHold(bool on);
  bool IsHeld() const { return m_hold; }
  bool IsResetPending() const { return m_resetPending; }
  bool IsTakenOver() const { return m_pumpRunning && m_monitorHolds; }
  // Consecutive link time-outs since the last completed data frame.
  uint32_t GetTimeoutCount() const { return m_timeouts; }

 private:
  friend class CCommDataLinkChannel;
  friend class CCommMonitor;
  struct SWindowSlot {
    const uint8_t* header = nullptr;
    uint16_t headerLength = 0;
    const uint8_t* data = nullptr;
    uint16_t dataLength = 0;
    int32_t channel = 0;
    uint8_t frameHeader[4] = {};
  };

  void Pump();
  bool ProcessOnce();
  void ReceiveFrame();
  void DiscardFrame();
  bool TransmitNext();
  void SendDataFrame(int slot);
  void SendControl(uint16_t control);
  void SendPoll();
  void SendReset(bool restartPhysical);
  void NotifyReset();
  void StopTimers();
  void OnLinkTimer();
  void OnIdleTimer();
  void OnControlTimer();
  bool OfferTrouble();

  CCommPhysical* m_physical;
  bool m_hold = false;
  bool m_transmitterBusy = false;
  int32_t m_waiting = 0;
  bool m_lastWasControl = false;
  std::array<CCommDataLinkChannel*, kChannelCount> m_channels{};
  CCommMonitor* m_monitor = nullptr;
  uint32_t m_timeouts = 0;
  bool m_monitorHolds = false;
  bool m_pumpRunning = false;
  size_t m_pumpDepth = 0;  // the modal loops that ran when the innermost running pump began
  bool m_resetPending = false;
  bool m_resetDeferred = false;
  bool m_down = false;  // the physical layer is down: nothing is sent until the next connection's handshake
  int32_t m_oldest = 0;
  int32_t m_nextSend = 0;
  int32_t m_resendCursor = 0;
  int32_t m_inFlight = 0;
  int32_t m_lastChannel = 31;
  int32_t m_expected = 0;
  std::array<SWindowSlot, kWindowSize> m_window{};
  uint8_t m_controlHeader[4] = {};
  std::array<std::unique_ptr<CTickTimer>, kWindowSize> m_frameTimers;
  CTickTimer m_idleTimer;
  CTickTimer m_controlTimer;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);  // cleared by the destructor
};
