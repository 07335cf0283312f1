// CCommTransport: one channel of a data link that carries whole messages (a type byte and a byte block)
// in chunks of at most 1024 data bytes, with a queue of 64 messages to send and the reassembly of the
// received ones into buffers its subclass gives. On a TCP link it also owns a terminal that tries the
// instrument's port 51000 plus the channel: once that connects, the data link is held and the channel's
// messages travel there as type byte, u32 size and data. CCommOperationBase: the base of the channel-1
// front ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "instrument/link/CommDataLink.h"
#include "instrument/link/TCPTermFE.h"

class CCommTransport : public CCommDataLinkChannel, public CTCPTermFE::CObserver {
 public:
  static constexpr uint32_t kChunk = 1024;
  static constexpr int kQueueEntries = 65;  // of which 64 are used
  static constexpr uint16_t kTerminalPort = 51000;

  CCommTransport(CCommDataLink* link, int32_t channel, bool startTerminal);
  ~CCommTransport() override;

  // Queues a message (the data stay the caller's until reported sent or dropped); answers false when the
  // queue is full and the message was discarded.
  bool SendMessage(uint8_t type, const uint8_t* data, uint32_t size);

  void OnReset() override;
  void OnFrameReleased() override;
  void OnData(const uint8_t* payload, uint16_t length) override;
  bool HasData() override;
  void GetFrame(const uint8_t*& header, uint16_t& headerLength, const uint8_t*& data, uint16_t& dataLength) override;
  void DumpState(std::string& text) const override;
  void OnLinkUp() override;

  void OnTerminalData(const uint8_t* data, uint32_t size) override;
  void OnTerminalConnected() override;
  void OnTerminalClosed() override { m_terminalStartRequested = false; }
  void OnTerminalMessage(const CStr& text) override;
  CTCPTermFE* GetTerminal() const { return m_terminal.get(); }

  int QueuedCount() const { return (m_uiNextQueueItem + kQueueEntries - m_uiCurrentItem) % kQueueEntries; }

 protected:
  virtual void OnMessageSent(uint8_t /*type*/, const uint8_t* /*data*/, uint32_t /*size*/) {}
  virtual void OnMessageDropped(uint8_t /*type*/, const uint8_t* /*data*/, uint32_t /*size*/) {}
  // A buffer of at least size bytes for a message being received, or none (its data then go to
  // OnUnbufferedData). The buffer stays the subclass's.
  virtual uint8_t* GetReceiveBuffer(uint8_t /*type*/, uint32_t /*size*/) { return nullptr; }
  virtual void OnMessage(uint8_t /*type*/, uint8_t* /*buffer*/, uint32_t /*size*/) {}
  virtual void OnReceiveAborted(uint8_t /*type*/, uint8_t* /*buffer*/, uint32_t /*size*/) {}
  virtual void OnUnbufferedData(uint8_t /*type*/, const uint8_t* /*data*/, uint32_t /*length*/) {}
  // The largest message of the type the channel takes. A larger announced size ends that reception at
  // once (logged): the next chunk, or on the terminal the next bytes, start a new message.
  virtual uint32_t MaxMessageSize(uint8_t /*type*/) const { return 0xFFFFFFFFu; }
  // A buffer of size zeroed bytes that the transport keeps for the message being received (for
  // GetReceiveBuffer). It stays valid through that message's OnMessage, even when a modal loop opened there
  // receives further messages on this channel.
  uint8_t* NewReceiveBuffer(uint32_t size);

 private:
  struct SQueueItem {
    uint8_t type = 0;
    uint32_t size = 0;
    uint8_t header[5] = {};
    const uint8_t* data = nullptr;
    uint32_t sent = 0xFFFFFFFFu;
    uint32_t inFlight = 0;
  };
  void Deliver();
  bool BeginMessage();
  void TakeData(const uint8_t* data, uint32_t length);
  void StartTerminal();

  void ReadTerminalStream();

  std::unique_ptr<CTCPTermFE> m_terminal;
  bool m_terminalStartRequested = false;
  uint8_t m_streamHeader[5] = {};  // of a message on the terminal, while its header is incomplete
  uint32_t m_streamHeaderHave = 0;
  std::vector<uint8_t> m_stream;  // the terminal's bytes not yet read, from m_streamAt
  size_t m_streamAt = 0;
  bool m_streamReading = false;
  size_t m_streamDepth = 0;  // the modal loops that ran when the innermost reading began
  std::vector<uint8_t> m_ownReceive;

  std::array<SQueueItem, kQueueEntries> m_queue{};
  int m_uiNextQueueItem = 0;
  int m_uiCurrentItem = 0;
  bool m_fReceiving = false;
  bool m_refusalLogged = false;  // the last message begun was refused and logged
  struct {
    uint8_t ubID = 0;
    uint32_t uiSize = 0;
  } m_RcvHeader;
  uint8_t* m_buffer = nullptr;
  uint32_t m_uiReceived = 0;
};

class CCommOperationBase : public CCommTransport {
 public:
  using CCommTransport::CCommTransport;
};
