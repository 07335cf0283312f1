// The analyzer's script channel (channel 2): CScrCommTransportBase is the transport both ends share;
// CScrCommTransport is the program's end: it sends compiled scripts and their control messages (0 status,
// 2 records, 3 script, 9 stop, 10 end acknowledged) and follows the run state (11), log items (12) and
// recorded data (13), told to its state and data listeners.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "instrument/link/CommTransport.h"

class CScrCommTransport;

class CScrCommTransportBase : public CCommTransport {
 public:
  static constexpr int32_t kChannel = 2;
  CScrCommTransportBase(CCommDataLink* link, int32_t channel = kChannel) : CCommTransport(link, channel, true) {}
};

// A finished initialisation item of the start-up.
class CInitItemNotify {
 public:
  virtual ~CInitItemNotify() = default;
  virtual void OnInitItemDone(int32_t /*item*/) {}
};

class CScrStateNotify {
 public:
  explicit CScrStateNotify(CScrCommTransport* transport) : m_transport(transport) {}
  virtual ~CScrStateNotify();
  CScrStateNotify(const CScrStateNotify&) = delete;
  CScrStateNotify& operator=(const CScrStateNotify&) = delete;
  // Registers with the transport (at most 20) and hears the current state at once.
  bool Register();
  virtual void OnRunState(uint8_t /*state*/) {}
  virtual void OnBlockCount(uint16_t /*count*/) {}

 private:
  CScrCommTransport* m_transport;
  bool m_registered = false;
};

class CScrDataNotify {
 public:
  explicit CScrDataNotify(CScrCommTransport* transport) : m_transport(transport) {}
  virtual ~CScrDataNotify();
  CScrDataNotify(const CScrDataNotify&) = delete;
  CScrDataNotify& operator=(const CScrDataNotify&) = delete;
  bool Register();
  virtual void OnBlockCountChanged(uint16_t /*block*/, uint16_t /*counter1*/, uint16_t /*counter2*/) {}
  // A records block: u16 channels at 2, u16 records at 8, records from 12; size: its bytes.
  virtual void OnRecords(const uint8_t* /*records*/, uint32_t /*size*/) {}

 private:
  CScrCommTransport* m_transport;
  bool m_registered = false;
};

class CScrCommTransport : public CScrCommTransportBase {
 public:
  static constexpr int kMaxListeners = 20;
  static constexpr uint32_t kRunStateHeader = 28;
  static constexpr uint32_t kMaxRecordsSize = 65536;
  static constexpr uint32_t kMaxLogItem = 4096;
  static constexpr uint32_t kMaxScript = 1u << 20;

  // The channel is the script channel of the unit kind (2 for the analyzers).
  explicit CScrCommTransport(CCommDataLink* link, int32_t channel = kChannel);
  ~CScrCommTransport() override;

  void StartInitialisation(CInitItemNotify* listener);
  void RequestStatus() { SendMessage(0, nullptr, 0); }
  // The script stays the caller's until sent; blockCount 0xFFFF: unknown.
  void SendScript(const uint8_t* script, uint32_t size, uint16_t blockCount = 0xFFFF);
  void StopScript() { SendMessage(9, nullptr, 0); }
  void AcknowledgeEnd();
  void RequestRecords(uint16_t firstBlock, uint16_t firstRecord, CScrDataNotify* listener);
  uint8_t GetRunState() const { return m_runState; }
  // The hook that receives each log item (message 12) as it came.
  void SetLogItemHook(std::function<void(const uint8_t*, uint32_t)> hook) { m_logHook = std::move(hook); }

 protected:
  uint32_t MaxMessageSize(uint8_t type) const override;
  uint8_t* GetReceiveBuffer(uint8_t type, uint32_t size) override;
  void OnMessage(uint8_t type, uint8_t* buffer, uint32_t size) override;
  void OnMessageSent(uint8_t type, const uint8_t* data, uint32_t size) override;
  void OnMessageDropped(uint8_t type, const uint8_t* data, uint32_t size) override;

 private:
  friend class CScrStateNotify;
  friend class CScrDataNotify;
  void OnRunStateMessage(const uint8_t* b, uint32_t size);

  std::vector<CScrStateNotify*> m_stateListeners;
  std::vector<CScrDataNotify*> m_dataListeners;
  CScrDataNotify* m_recordsListener = nullptr;
  CInitItemNotify* m_initListener = nullptr;
  std::function<void(const uint8_t*, uint32_t)> m_logHook;
  std::vector<uint8_t> m_blockCounts;  // the last counts of message 11 (6 bytes per block)
  uint8_t m_request[4] = {};
  bool m_requestQueued = false;
  uint8_t m_runState = 0;
  uint16_t m_blockCount = 0xFFFF;
};
