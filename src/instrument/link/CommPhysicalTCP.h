// CCommPhysicalTCP: the TCP link to port 1040 of an instrument, driven by socket events posted to one
// hidden window shared by all links; before each connection an address datagram and the deletion of the
// instrument's neighbour entry. CCommPhysicalTCPNotify: its listener (the unit's start-up object).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/runtime/TickTimer.h"
#include "instrument/link/CommPhysical.h"

class CCommPhysicalTCP;

class CCommPhysicalTCPNotify {
 public:
  virtual ~CCommPhysicalTCPNotify() = default;
  virtual void OnConnected(CCommPhysicalTCP* /*link*/) {}
  virtual void OnConnectFailed(CCommPhysicalTCP* /*link*/, int32_t /*code*/) {}
  virtual void OnClosed(CCommPhysicalTCP* /*link*/) {}
};

class CCommPhysicalTCP : public CCommPhysical {
 public:
  enum EState : int32_t {
    kClosed = 0,
    kDatagramSent = 1,
    kConnecting = 2,
    kConnected = 3,
    kRestart = 5,
    kDatagramRetry = 6,
  };
  // Codes of OnConnectFailed.
  static constexpr int32_t kFailSocket = 0;
  static constexpr int32_t kFailAddress = 4;
  static constexpr uint16_t kDatagramLocalPort = 1234;
  static constexpr uint16_t kDatagramPort = 7;
  static constexpr unsigned kFirstMessage = 1125;

  explicit CCommPhysicalTCP(CCommPhysicalTCPNotify* listener);
  ~CCommPhysicalTCP() override;

  void Configure(const CStr& model, const CStr& serial, const CStr& address, uint16_t port, const CStr& localInterface);
  void StartConnect();
  void DetachListener() { m_listener = nullptr; }

  void SendFrame(const uint8_t* header, uint16_t headerLength, const uint8_t* piece1, uint16_t length1,
                 const uint8_t* piece2, uint16_t length2) override;
  void AbortSend() override;
  void OnResetRequested() override;
  bool HasReceiveError() const override { return GetReceiveError() != 0; }
  void DumpState(std::string& text) const override;
  CStr GetAddressText() const override { return m_address; }

  EState GetState() const { return m_eState; }
  unsigned GetMessageNumber() const { return m_message; }
  // The 12 bytes of the address datagram; false when the address text is no usable IPv4 address.
  bool BuildDatagram(uint8_t out[12]) const;

  // A socket event of the hidden window (token: the selection's; event and error: lParam).
  void OnSocketEvent(uintptr_t token, intptr_t lParam);

 protected:
  void OnSlotFreed() override;

 private:
  // Frames are taken into the send buffer and written to the connection together when the loop comes
  // round (a posted flush), so that a long message is not one segment per frame. A frame is complete for
  // the data link once taken, while the unsent bytes stay within this room.
  static constexpr uint32_t kSendRoom = 256 * 1024;
  static constexpr unsigned kFlushEvent = 0x100;

  void SendAddressDatagram();
  void OnTimer();
  void Connect();
  void Receive();
  void ReadFrames(const bool& alive);
  void SendPending();
  void PostFlush();
  uint32_t Unsent() const { return static_cast<uint32_t>(m_sendBuffer.size()) - m_uiStart; }
  void Close();
  void Drop();
  void ReportConnectFailed(int32_t code);

  CCommPhysicalTCPNotify* m_listener;
  uint8_t m_model[4] = {};
  uint8_t m_serial[4] = {};
  CStr m_address;
  uint16_t m_port = 1040;
  CStr m_localInterface;
  std::vector<uint8_t> m_sendBuffer;
  uint32_t m_uiStart = 0;         // bytes of the buffer already sent
  bool m_completionOwed = false;  // a frame taken beyond the room: its completion comes when it drains
  bool m_flushPosted = false;
  uint8_t m_lengthWord[2] = {};
  uint16_t m_lengthRead = 0;  // bytes of the current frame read, its length word included
  uint16_t m_frameLength = 0;
  uint8_t* m_slot = nullptr;
  int m_socket = -1;
  uint32_t m_token = 0;
  CTickTimer m_timer;
  unsigned m_message = 0;
  EState m_eState = kClosed;
  int32_t m_failedDatagrams = 0;
  int32_t dm_iSendError = 0;
  int32_t dm_iRecvError = 0;
  bool m_inReceive = false;
  size_t m_receiveDepth = 0;  // the modal loops that ran when the innermost reading began
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);  // cleared by the destructor
};
