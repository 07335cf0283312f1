// CTCPTermFE: a second, direct TCP route from one transport channel to the instrument (port 51000 plus the
// channel). It keeps trying to connect and moves byte blocks both ways, reporting to its observers; the
// socket events come as the messages 1144 to 1163 of a hidden window of its own.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "foundation/runtime/TickTimer.h"
#include "foundation/text/Str.h"

class CTCPTermFE {
 public:
  class CObserver {
   public:
    virtual ~CObserver() = default;
    virtual void OnTerminalData(const uint8_t* /*data*/, uint32_t /*size*/) {}
    virtual void OnTerminalConnected() {}
    virtual void OnTerminalClosed() {}
    virtual void OnTerminalFailed(int32_t /*code*/) {}
    virtual void OnTerminalMessage(const CStr& /*text*/) {}
  };

  static constexpr unsigned kFirstMessage = 1144;
  static constexpr unsigned kLastMessage = 1163;
  // A refused or closed connection is tried again after this long, not at once.
  static constexpr int32_t kRetryMs = 1000;
  // The most bytes handed to the observers in one block.
  static constexpr uint32_t kReadBlock = 65536;

  CTCPTermFE(const CStr& address, uint16_t port, uint32_t pollMs);
  ~CTCPTermFE();
  CTCPTermFE(const CTCPTermFE&) = delete;
  CTCPTermFE& operator=(const CTCPTermFE&) = delete;

  void SetAddress(const CStr& address) { m_address = address; }
  // (Re)connects; answers whether an attempt is under way. A terminal without a message number (a 21st
  // one) or an address stays unconnected.
  bool Start();
  void Close();
  void ClearSendQueue() { m_queue.clear(); }
  bool Send(const uint8_t* data, uint32_t size);
  bool IsConnected() const { return m_connected; }
  void AddObserver(CObserver* observer);
  void RemoveObserver(CObserver* observer);
  // 0 when none was free.
  unsigned GetMessageNumber() const { return m_message; }
  void OnSocketEvent(uintptr_t token, intptr_t lParam);

 private:
  void Receive();
  void SendQueued();
  void Restart();
  void OnPollTimer();
  void ReportError(int32_t error);

  CStr m_address;
  uint16_t m_port;
  uint32_t m_pollMs;
  unsigned m_message = 0;
  int m_socket = -1;
  uintptr_t m_token = 0;
  bool m_connected = false;
  std::vector<CObserver*> m_observers;
  std::deque<std::vector<uint8_t>> m_queue;
  CTickTimer m_pollTimer;
  CTickTimer m_retryTimer;
};
