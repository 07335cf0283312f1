/*
 * Passes frames between two ends inside one process: SendFrame notes the frame's pieces and posts
 * a window message, and Deliver copies them into the peer's ring when that message arrives. A
 * registry shared by the ends hands out message numbers and handles, and OnLinkWindowMessage uses
 * the handle to find the end again. Only pointers are kept between posting and delivery, so the
 * caller's buffers must stay unchanged until the send completes or is aborted.
 */
#include "instrument/link/CommPhysicalLocal.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

#include "instrument/link/LinkWindow.h"
#include "platform/win/WindowSystem.h"

namespace win = platform::win;

namespace {

constexpr int kNumbers = CCommPhysicalLocalBase::kLastMessage - CCommPhysicalLocalBase::kFirstMessage + 1;
constexpr char16_t kWindowClass[] = u"HARVEL_LOCALLINK";

struct SLocalEnds {
  std::array<bool, kNumbers> taken{};
  std::map<uint32_t, CCommPhysicalLocalBase*> live;
  uint32_t nextHandle = 1;
  win::Hwnd target = win::kNoWindow;
  win::Hwnd own = win::kNoWindow;
};

SLocalEnds& Ends() {
  static SLocalEnds ends;
  return ends;
}

// A window set by SetLinkMessageWindow is used while it exists; otherwise the posts go to the
// link's own window, whose handler passes on only numbers in the range.
win::Hwnd TargetWindow() {
  SLocalEnds& e = Ends();
  win::WindowSystem& s = win::System();
  if (e.target != win::kNoWindow && s.IsWindow(e.target)) return e.target;
  return LinkMessageWindow(e.own, kWindowClass, u"", [](const win::Message& m) {
    if (m.msg >= CCommPhysicalLocalBase::kFirstMessage && m.msg <= CCommPhysicalLocalBase::kLastMessage)
      OnLinkWindowMessage(m.lParam, m.msg);
  });
}

}  // namespace

void SetLinkMessageWindow(win::Hwnd window) { Ends().target = window; }

void OnLinkWindowMessage(intptr_t link, unsigned message) {
  SLocalEnds& e = Ends();
  auto it = e.live.find(static_cast<uint32_t>(link));
  if (it != e.live.end()) it->second->Deliver(message);
}

CCommPhysicalLocalBase::CCommPhysicalLocalBase() {
  SLocalEnds& e = Ends();
  m_message = kNoMessage;
  // The lowest free number is taken: with 1524 and 1526 in use, the next end gets 1525.
  for (int i = 0; i < kNumbers; ++i)
    if (!e.taken[static_cast<size_t>(i)]) {
      e.taken[static_cast<size_t>(i)] = true;
      m_message = kFirstMessage + static_cast<unsigned>(i);
      break;
    }
  // Handles count up from 1 and are not handed back as the numbers are, so 0 can stand for "no
  // peer" in Deliver.
  m_handle = e.nextHandle++;
  e.live[m_handle] = this;
}

CCommPhysicalLocalBase::~CCommPhysicalLocalBase() {
  SLocalEnds& e = Ends();
  if (m_message != kNoMessage) e.taken[m_message - kFirstMessage] = false;
  e.live.erase(m_handle);
}

void CCommPhysicalLocalBase::SendFrame(const uint8_t* header, uint16_t headerLength, const uint8_t* piece1,
                                       uint16_t length1, const uint8_t* piece2, uint16_t length2) {
  m_header = header;
  m_headerLength = headerLength;
  m_piece1 = piece1;
  m_length1 = length1;
  m_piece2 = piece2;
  m_length2 = length2;
  m_aborted = false;
  win::System().PostMessage(TargetWindow(), m_message, 0, static_cast<win::LParam>(m_handle));
}

void CCommPhysicalLocalBase::Deliver(unsigned message) {
  if (m_aborted || message != m_message) return;
  m_aborted = true;  // one delivery per frame
  // The frame is the peer's once in its ring: this end's send completes before the peer is told, so that a
  // modal loop opened from the peer's handling of the frame does not hold this end's sends.
  const bool stored =
      m_peer != nullptr && m_peer->Store(m_header, m_headerLength, m_piece1, m_length1, m_piece2, m_length2);
  // The completion below may run code that destroys either end, so the peer's handle is taken
  // first and looked up again afterwards; no member is used after the call.
  const uint32_t peer = stored ? m_peer->m_handle : 0;
  NotifySendComplete();
  SLocalEnds& e = Ends();
  if (auto it = e.live.find(peer); stored && it != e.live.end()) it->second->NotifyFrameReceived();
}

void CCommPhysicalLocalBase::Receive(const uint8_t* header, uint16_t headerLength, const uint8_t* piece1,
                                     uint16_t length1, const uint8_t* piece2, uint16_t length2) {
  if (Store(header, headerLength, piece1, length1, piece2, length2)) NotifyFrameReceived();
}

bool CCommPhysicalLocalBase::Store(const uint8_t* header, uint16_t headerLength, const uint8_t* piece1,
                                   uint16_t length1, const uint8_t* piece2, uint16_t length2) {
  uint8_t* slot = BeginWrite();
  if (slot == nullptr) return false;
  uint16_t copied = 0;
  for (auto [p, n] : {std::pair{header, headerLength}, std::pair{piece1, length1}, std::pair{piece2, length2}}) {
    // The pieces are joined and cut at kMaxCopy: lengths 10, 1000 and 100 leave 24 bytes for the
    // last, 1034 in all, which fits a slot of 1036.
    const uint16_t take = std::min<uint16_t>(n, static_cast<uint16_t>(kMaxCopy - copied));
    if (take != 0 && p != nullptr) std::memcpy(slot + copied, p, take);
    copied = static_cast<uint16_t>(copied + take);
  }
  CommitWrite(copied, false);
  return true;
}

CCommPhysicalLocal::CCommPhysicalLocal() : m_instrumentEnd(std::make_unique<CCommPhysicalLocalBase>()) {
  m_instrumentEnd->SetPeer(this);
  SetPeer(m_instrumentEnd.get());
  m_instrumentLink = std::make_unique<CCommDataLink>(m_instrumentEnd.get());
}

CCommPhysicalLocal::~CCommPhysicalLocal() {
  // The data link was built on a raw pointer to the instrument's end, so it has to go first.
  m_instrumentLink.reset();
  m_instrumentEnd.reset();
}
