// The start-up protocol of a unit on channel 0: CCommStartupBase is the base of both its ends;
// CCommStartupFE is the program's end: numbered start-up requests, the instrument's records into fixed
// buffers, files streamed block by block as the instrument asks, the handshake after each restart of the
// instrument; it is also the data link's monitor. What the records mean is its subclass's.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include "foundation/runtime/TickTimer.h"
#include "foundation/text/Str.h"
#include "instrument/link/CommTransport.h"

class CCommStartupBase : public CCommTransport {
 public:
  static constexpr int32_t kChannel = 0;
  explicit CCommStartupBase(CCommDataLink* link) : CCommTransport(link, kChannel, false) {}
};

class CCommStartupFE : public CCommStartupBase, public CCommMonitor {
 public:
  static constexpr uint32_t kBootInfoSize = 2137;
  static constexpr uint32_t kApplicationInfoSize = 84;
  static constexpr uint32_t kEventRecordSize = 19;
  static constexpr uint32_t kBoardInfoRoom = 2140;
  static constexpr uint32_t kBoardInfoSize = 2132;
  // The largest file block the instrument may ask for at once.
  static constexpr uint32_t kMaxFileBlock = 65536;
  static constexpr uint32_t kFileFailed = 2;

  explicit CCommStartupFE(CCommDataLink* link);
  ~CCommStartupFE() override;

  void RequestLoaderMode();
  void RequestApplicationStart();
  void SendRequest4() { SendMessage(4, nullptr, 0); }
  void SendRequest11() { SendMessage(11, nullptr, 0); }
  void SendRequest13() { SendMessage(13, nullptr, 0); }
  void SendStartTime();
  bool SendAddresses(const CStr& first, const CStr& second);
  void SendFile(const CStr& path, uint8_t fileId);
  void RestartHandshake();
  uint32_t GetStartTime() const { return m_startTime; }

  // Four numbers separated by dots into four bytes (each the low 8 bits of its digits); false when a dot
  // is missing after one of the first three.
  static bool ParseDottedAddress(const CStr& text, uint8_t out[4]);

  void OnLinkReady() override;
  bool OnLinkTrouble(uint32_t) override { return true; }

 protected:
  virtual void OnBootInfo(const uint8_t* record) = 0;
  virtual void OnApplicationInfo(const uint8_t* record) = 0;
  virtual void OnBoardInfo(const uint8_t* record) = 0;
  virtual void OnFileOpened(const CStr& /*path*/, const uint8_t* /*header*/) {}
  virtual void OnFileProgress(uint32_t /*offset*/, uint32_t /*size*/) {}
  virtual void OnFileDone(uint8_t /*fileId*/, uint32_t /*status*/) {}
  virtual void OnLoaderReady() = 0;
  virtual void OnApplicationStarted() = 0;
  virtual void OnLinkIdle() = 0;
  virtual void OnSessionId(uint32_t number) = 0;
  virtual void OnEventRecord(const uint8_t* record) = 0;
  virtual void OnTimeRequest(const uint8_t* record) = 0;

  void OnMessageSent(uint8_t type, const uint8_t* data, uint32_t size) override;
  void OnMessageDropped(uint8_t type, const uint8_t* data, uint32_t size) override;
  uint32_t MaxMessageSize(uint8_t type) const override;
  uint8_t* GetReceiveBuffer(uint8_t type, uint32_t size) override;
  void OnMessage(uint8_t type, uint8_t* buffer, uint32_t size) override;

 private:
  void SendFileBlock(uint32_t offset, uint32_t size);
  void EndFile(uint32_t status);
  void OnHandshakeTimer();

  std::array<uint8_t, kBootInfoSize> m_bootInfo{};
  std::array<uint8_t, kApplicationInfoSize> m_applicationInfo{};
  std::array<uint8_t, kEventRecordSize> m_eventRecord{};
  std::array<uint8_t, 4> m_timeRecord{};
  std::array<uint8_t, 8> m_blockRequest{};
  std::array<uint8_t, 4> m_fileEnd{};
  std::array<uint8_t, kBoardInfoRoom> m_boardInfo{};
  std::array<uint8_t, 4> m_session{};
  CTickTimer m_handshakeTimer;
  bool m_request0 = false;
  bool m_request2 = false;
  bool m_handshakeDone = false;
  uint8_t m_fileHeader[5] = {};
  std::ifstream m_file;
  uint32_t m_fileSize = 0;
  std::vector<std::unique_ptr<uint8_t[]>> m_blocks;  // blocks being sent
  uint8_t m_addresses[8] = {};
  uint8_t m_startTimeBytes[4] = {};
  uint32_t m_startTime = 0;
};
