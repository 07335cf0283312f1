// CCommPhysical: the layer that moves whole frames between the program and one instrument, with its
// eight-slot receive ring; CCommPhysicalEvH: its one event handler (the data link).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/text/Str.h"

class CCommPhysicalEvH;

class CCommPhysical {
 public:
  static constexpr int kSlotCount = 8;
  // Room of a receive slot: a frame body (the frame without its length word).
  static constexpr uint16_t kFrameRoom = 1036;

  CCommPhysical() = default;
  virtual ~CCommPhysical();
  CCommPhysical(const CCommPhysical&) = delete;
  CCommPhysical& operator=(const CCommPhysical&) = delete;

  virtual void OnResetRequested() {}
  virtual bool IsLocal() const { return false; }
  virtual bool IsUsable() const { return true; }
  virtual void SendFrame(const uint8_t* header, uint16_t headerLength, const uint8_t* piece1, uint16_t length1,
                         const uint8_t* piece2, uint16_t length2) = 0;
  virtual void AbortSend() = 0;
  virtual bool HasReceiveError() const { return false; }
  virtual void DumpState(std::string& text) const { text.clear(); }
  virtual CStr GetAddressText() const { return {}; }

  // The ring: the slot at the read index, and the one claimed for writing.
  const uint8_t* PeekFrame() const;
  uint16_t PeekFrameLength() const;
  void ReleaseFrame();
  uint8_t* BeginWrite();
  // The claimed slot becomes full; the handler is told unless notify is false (NotifyFrameReceived then
  // tells it later).
  void CommitWrite(uint16_t length, bool notify = true);
  void NotifyFrameReceived();
  bool HasFullSlot() const { return m_slots[m_read].state == kFull; }

  void SetReceiveError(int32_t code) { m_receiveError = code; }
  int32_t GetReceiveError() const { return m_receiveError; }
  void NotifySendComplete();
  CCommPhysicalEvH* GetHandler() const { return m_handler; }

 protected:
  // A slot became free: a layer that paused reading may go on.
  virtual void OnSlotFreed() {}
  void NotifyLinkUp();
  void NotifyLinkDown();
  void ClearRing();

 private:
  friend class CCommPhysicalEvH;
  enum : uint8_t { kFree = 0, kFilling = 1, kFull = 2 };
  struct SSlot {
    uint8_t state = kFree;
    uint16_t length = 0;
    uint8_t data[kFrameRoom] = {};
  };

  CCommPhysicalEvH* m_handler = nullptr;
  SSlot m_slots[kSlotCount];
  uint8_t m_read = 0;
  uint8_t m_write = 0;
  int32_t m_receiveError = 0;
};

class CCommPhysicalEvH {
 public:
  CCommPhysicalEvH() = default;
  virtual ~CCommPhysicalEvH();
  CCommPhysicalEvH(const CCommPhysicalEvH&) = delete;
  CCommPhysicalEvH& operator=(const CCommPhysicalEvH&) = delete;

  void Attach(CCommPhysical* physical);
  void Detach();
  CCommPhysical* GetPhysical() const { return m_physical; }

  virtual void OnSendComplete() {}
  virtual void OnFrameReceived() {}
  virtual void OnLinkUp() {}
  virtual void OnLinkDown() {}

 private:
  friend class CCommPhysical;
  CCommPhysical* m_physical = nullptr;
};
