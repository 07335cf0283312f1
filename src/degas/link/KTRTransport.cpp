/*
 * Matches answers to requesters by order alone and keeps sent bytes alive until the transport has
 * finished with them. SendRequest queues the requester, then sends a copy; if sending fails,
 * DropNewest takes the entry back. Ring and requester point at each other through m_bound and
 * m_rings, so whichever is destroyed first removes itself from the other. Requesters are told of a
 * dropped request only after its entry has left the ring, which lets them ask again from within
 * the call.
 */
#include "degas/link/KTRTransport.h"

#include <algorithm>
#include <cstring>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"

CKTRRequester::~CKTRRequester() {
  // Walks a copy because Forget erases the ring from m_rings, which would invalidate the loop's
  // iterators.
  for (CKTRRequestRing* ring : std::vector<CKTRRequestRing*>(m_rings)) ring->Forget(this);
}

CKTRRequestRing::~CKTRRequestRing() {
  // Tells a DropAll further up the call stack that its members are gone.
  if (m_alive != nullptr) *m_alive = false;
  for (CKTRRequester* r : m_bound)
    r->m_rings.erase(std::remove(r->m_rings.begin(), r->m_rings.end(), this), r->m_rings.end());
}

void CKTRRequestRing::Bind(CKTRRequester* requester) {
  // A requester is bound once, however many entries it has, and stays bound after its answers are
  // taken, until Forget or the end of the ring.
  if (std::find(m_bound.begin(), m_bound.end(), requester) != m_bound.end()) return;
  m_bound.push_back(requester);
  requester->m_rings.push_back(this);
}

void CKTRRequestRing::Forget(CKTRRequester* requester) {
  for (CKTRRequester*& l : m_listeners)
    if (l == requester) l = nullptr;
  // Entries are voided, not removed, so that later answers keep their match. With A, B, A waiting,
  // forgetting A leaves none, B, none: the first answer reaches nobody and the second still
  // reaches B.
  for (SEntry& e : m_ring)
    if (e.requester == requester) e.requester = nullptr;
  if (m_telling != nullptr)
    for (SEntry& e : *m_telling)
      if (e.requester == requester) e.requester = nullptr;
  m_bound.erase(std::remove(m_bound.begin(), m_bound.end(), requester), m_bound.end());
  auto& rings = requester->m_rings;
  rings.erase(std::remove(rings.begin(), rings.end(), this), rings.end());
}

void CKTRRequestRing::Attach(CKTRRequester* listener) {
  if (listener == nullptr) return;
  auto free = std::find(m_listeners.begin(), m_listeners.end(), nullptr);
  if (free == m_listeners.end()) return;
  *free = listener;
  Bind(listener);
}

void CKTRRequestRing::Detach(CKTRRequester* listener) {
  if (listener != nullptr) Forget(listener);
}

bool CKTRRequestRing::Queue(CKTRRequester* requester, uint8_t request) {
  if (m_count == kEntries) return false;
  // The free place follows the newest entry, wrapping at the end: with m_read 30 and m_count 3 it
  // is slot 1.
  m_ring[static_cast<size_t>((m_read + m_count) % kEntries)] = {requester, request};
  ++m_count;
  if (requester != nullptr) Bind(requester);
  return true;
}

CKTRRequester* CKTRRequestRing::Take() {
  if (m_count == 0) return nullptr;
  SEntry& e = m_ring[static_cast<size_t>(m_read)];
  CKTRRequester* r = e.requester;
  e = {};
  m_read = (m_read + 1) % kEntries;
  --m_count;
  return r;
}

void CKTRRequestRing::DropNewest() {
  if (m_count == 0) return;
  // Steps back over the entry queued last, so no other request may be queued between Queue and
  // this call.
  --m_count;
  SEntry& e = m_ring[static_cast<size_t>((m_read + m_count) % kEntries)];
  const SEntry dropped = e;
  e = {};
  if (dropped.requester != nullptr) dropped.requester->OnRequestDropped(dropped.request);
}

void CKTRRequestRing::DropAll() {
  std::vector<SEntry> dropped;
  while (m_count != 0) {
    const SEntry e = m_ring[static_cast<size_t>(m_read)];
    m_ring[static_cast<size_t>(m_read)] = {};
    m_read = (m_read + 1) % kEntries;
    --m_count;
    if (e.requester != nullptr) dropped.push_back(e);
  }
  m_read = 0;
  // Told after the ring is empty, so that a requester may ask again at once. A requester that goes while
  // others are told is not told; when the ring itself goes, the rest are not told.
  bool alive = true;
  // A requester may cause another DropAll from its callback, so the outer call's pointers are
  // saved here and put back at the end.
  std::vector<SEntry>* outerTelling = m_telling;
  bool* outerAlive = m_alive;
  m_telling = &dropped;
  m_alive = &alive;
  for (SEntry& e : dropped) {
    CKTRRequester* r = e.requester;
    if (r == nullptr) continue;
    // Cleared before the call, so the entry no longer points at a requester that may destroy
    // itself in the callback.
    e.requester = nullptr;
    r->OnRequestDropped(e.request);
    if (!alive) {
      // The ring's destructor clears only the innermost flag, so it is passed on to the outer
      // DropAll. Returning at once avoids writing to members of a destroyed ring.
      if (outerAlive != nullptr) *outerAlive = false;
      return;
    }
  }
  m_telling = outerTelling;
  m_alive = outerAlive;
}

CKTRTransport::~CKTRTransport() = default;

bool CKTRTransport::SendCopy(uint8_t type, const void* data, uint32_t size) {
  if (size == 0) return SendMessage(type, nullptr, 0);
  auto copy = std::make_unique<uint8_t[]>(size);
  // With null data the copy goes out as zeros, since make_unique clears the array.
  if (data != nullptr) std::memcpy(copy.get(), data, size);
  const uint8_t* p = copy.get();
  // The map must own the copy before SendMessage, because OnMessageSent and OnMessageDropped
  // release it by its address. Moving the pointer into the map does not move the bytes, so p stays
  // valid.
  m_sent.emplace(p, std::move(copy));
  if (SendMessage(type, p, size)) return true;
  m_sent.erase(p);
  return false;
}

bool CKTRTransport::SendRequest(CKTRRequestRing& ring, uint8_t type, const void* data, uint32_t size,
                                CKTRRequester* requester) {
  if (!ring.Queue(requester, type)) {
    LogMessage(FormatStr(CStr(u"Degas unit request %1% on channel %2% refused: 32 requests wait for answers"),
                         static_cast<int32_t>(type), static_cast<int32_t>(GetChannel())),
               kSeverityNormal);
    if (requester != nullptr) requester->OnRequestDropped(type);
    return false;
  }
  // The requester is already queued at this point, so even a very early answer finds it.
  if (SendCopy(type, data, size)) return true;
  ring.DropNewest();
  return false;
}

uint8_t* CKTRTransport::GetReceiveBuffer(uint8_t type, uint32_t size) {
  if (!KeepsPayload(type, size)) return nullptr;
  return NewReceiveBuffer(size);
}

// An address that is not in the map, such as the null of a message without payload, erases
// nothing.
void CKTRTransport::OnMessageSent(uint8_t, const uint8_t* data, uint32_t) { m_sent.erase(data); }

void CKTRTransport::OnMessageDropped(uint8_t, const uint8_t* data, uint32_t) { m_sent.erase(data); }
