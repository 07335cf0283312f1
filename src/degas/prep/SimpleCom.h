// The simple device link of the preparation units: one byte stream (a serial port or a TCP connection)
// shared by up to ten addressed channels. One request is on the line at a time; all waiting is done by
// one-shot tick timers, nothing blocks. The protocol's channel class derives from CSimpleComChannel.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/runtime/TickTimer.h"
#include "foundation/text/Str.h"

class CSimpleComChannel;

class CSimpleCom {
 public:
  enum ELinkState : int32_t {
    kIdle = 0,
    kCommandSent = 1,
    kCommandDelay = 2,
    kQuerySent = 3,
    kReceiving = 4,
    kReplyComplete = 5,
    kOpenFailed = 6,
    kSetupFailed = 8,
  };
  static constexpr int kChannelSlots = 10;
  static constexpr size_t kReplyCapacity = 2048;
  static constexpr int32_t kPollMs = 500;
  static constexpr int32_t kReplyHandOverMs = 200;

  CSimpleCom();
  virtual ~CSimpleCom();
  CSimpleCom(const CSimpleCom&) = delete;
  CSimpleCom& operator=(const CSimpleCom&) = delete;

  virtual CStr GetDescription() const = 0;
  virtual void SendCommand(int32_t channel, const std::string& text, int32_t delay);
  virtual void SendQuery(int32_t channel, const std::string& text, int32_t timeout);
  virtual bool IsTcp() const = 0;

  // Serves the channels' oldest requests round robin; never re-entered.
  void Dispatch();
  int32_t GetState() const { return m_state; }
  // Bytes handed to the transport since construction.
  uint64_t GetBytesWritten() const { return m_bytesWritten; }
  // Shows 8357 or 8359 for a link that could not be opened or configured.
  void ReportOpenError() const;

  void RegisterChannel(int32_t address, CSimpleComChannel* channel);
  void UnregisterChannel(int32_t address, const CSimpleComChannel* channel);

 protected:
  // Writes all bytes (send errors are not reported); drops input that came before the request.
  virtual void WriteAll(const std::string& bytes) = 0;
  // Reads what is available now into the buffer; 0 when nothing (or an error).
  virtual size_t ReadSome(char* buffer, size_t size) = 0;
  // True while written bytes are still in the output queue.
  virtual bool OutputPending() { return false; }
  void DiscardInput();
  void SetState(int32_t state) { m_state = state; }

 private:
  void LinkPoll();
  void OnLinkTimer();
  void Store(const char* bytes, size_t count);
  CSimpleComChannel* Current() const;

  int32_t m_state = kIdle;
  bool m_ready = true;
  std::array<CSimpleComChannel*, kChannelSlots> m_channels{};
  int32_t m_firstCursor = 0;
  int32_t m_secondCursor = 0;
  int32_t m_current = 0;
  int32_t m_delay = 0;
  char m_reply[kReplyCapacity + 1] = {};
  size_t m_write = 0;
  bool m_polling = false;
  uint64_t m_bytesWritten = 0;
  CTickTimer m_pollTimer;
  CTickTimer m_replyTimer;
};

class CSimpleComChannel {
 public:
  enum ERequestKind : int32_t { kCommand = 0, kQuery = 1 };
  static constexpr int kRingSize = 72;
  static constexpr int32_t kMaxMisses = 3;

  CSimpleComChannel(CSimpleCom* link, int32_t address);
  virtual ~CSimpleComChannel();
  CSimpleComChannel(const CSimpleComChannel&) = delete;
  CSimpleComChannel& operator=(const CSimpleComChannel&) = delete;

  virtual void OnIdle() {}
  virtual int32_t OnIdentity(const CStr& /*second*/, const CStr& /*first*/, const CStr& /*serial*/) { return 0; }
  virtual void OnStatusReply(const std::string& /*reply*/) {}
  virtual void OnStatusLost() {}

  // Frames the text as ";" + address digit + text + ";" and queues it; false when the ring is full (the
  // request is dropped and the drop logged).
  bool EnqueueFramedRequest(int32_t kind, const std::string& text, int32_t value);
  void OnCommandSent();
  void OnPrepUnitTimeout();
  void ParsePrepUnitReply(const std::string& reply);

  CSimpleCom* GetLink() const { return m_link; }
  int32_t GetAddress() const { return m_address; }
  int32_t GetIdentState() const { return m_identState; }
  const CStr& GetSerialNumber() const { return m_serial; }
  int32_t GetMissCount() const { return m_misses; }
  int PendingCount() const { return (m_tail - m_head + kRingSize) % kRingSize; }

  struct SRequest {
    int32_t kind = kCommand;
    std::string frame;
    int32_t value = 0;
  };
  // The oldest request; only while PendingCount() is not 0.
  const SRequest& Oldest() const { return m_ring[m_head]; }

 protected:
  // The protocol's side of the queue routines.
  virtual void AfterCommandSent(const std::string& /*frame*/) {}
  virtual void OnRequestFailed(const SRequest& /*request*/) {}
  virtual void InterpretReply(const std::string& /*reply*/) {}

  void SetIdentState(int32_t state) { m_identState = state; }
  void SetSerialNumber(const CStr& serial) { m_serial = serial; }

 private:
  SRequest PopOldest();

  CSimpleCom* m_link;
  int32_t m_address;
  int32_t m_identState = 0;
  std::array<SRequest, kRingSize> m_ring;
  int m_head = 0;
  int m_tail = 0;
  CStr m_serial;
  int32_t m_misses = 0;
};
