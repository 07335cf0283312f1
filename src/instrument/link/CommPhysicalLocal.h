// The in-process link of a demonstration unit: two ends (CCommPhysicalLocalBase) that hand frames to each
// other through posted window messages 1524 to 1543, one message per frame, delivered after the sender
// returned. CCommPhysicalLocal is the program's end; it holds the instrument's end and its data link.
#pragma once

#include <cstdint>
#include <memory>

#include "instrument/link/CommDataLink.h"
#include "platform/win/WindowTypes.h"

class CCommPhysicalLocalBase : public CCommPhysical {
 public:
  static constexpr unsigned kFirstMessage = 1524;
  static constexpr unsigned kLastMessage = 1543;
  static constexpr unsigned kNoMessage = 3068;  // never delivered
  static constexpr uint16_t kMaxCopy = 1034;

  CCommPhysicalLocalBase();
  ~CCommPhysicalLocalBase() override;

  bool IsLocal() const override { return true; }
  void SendFrame(const uint8_t* header, uint16_t headerLength, const uint8_t* piece1, uint16_t length1,
                 const uint8_t* piece2, uint16_t length2) override;
  void AbortSend() override { m_aborted = true; }

  void SetPeer(CCommPhysicalLocalBase* peer) { m_peer = peer; }
  unsigned GetMessageNumber() const { return m_message; }
  uint32_t GetHandle() const { return m_handle; }
  // The posted message reached the window: the frame goes to the peer, and this end's send completes.
  void Deliver(unsigned message);
  void Receive(const uint8_t* header, uint16_t headerLength, const uint8_t* piece1, uint16_t length1,
               const uint8_t* piece2, uint16_t length2);

 private:
  // The frame copied into the ring, its handler not told yet; false when the ring is full.
  bool Store(const uint8_t* header, uint16_t headerLength, const uint8_t* piece1, uint16_t length1,
             const uint8_t* piece2, uint16_t length2);

  CCommPhysicalLocalBase* m_peer = nullptr;
  const uint8_t* m_header = nullptr;
  uint16_t m_headerLength = 0;
  const uint8_t* m_piece1 = nullptr;
  uint16_t m_length1 = 0;
  const uint8_t* m_piece2 = nullptr;
  uint16_t m_length2 = 0;
  bool m_aborted = false;
  bool m_posted = false;
  unsigned m_message;
  uint32_t m_handle;  // what the posted message carries: a live end is found by it, a gone one is not
};

class CCommPhysicalLocal : public CCommPhysicalLocalBase {
 public:
  CCommPhysicalLocal();
  ~CCommPhysicalLocal() override;

  CCommPhysicalLocalBase& GetInstrumentEnd() { return *m_instrumentEnd; }
  CCommDataLink& GetInstrumentLink() { return *m_instrumentLink; }

 private:
  std::unique_ptr<CCommPhysicalLocalBase> m_instrumentEnd;
  std::unique_ptr<CCommDataLink> m_instrumentLink;
};

// The window that the local ends post to: the main frame sets it (none: a hidden window of the link).
void SetLinkMessageWindow(platform::win::Hwnd window);
// The main frame's handler of the messages 1524 to 1543: the parameter names the end that posted it.
void OnLinkWindowMessage(intptr_t link, unsigned message);
