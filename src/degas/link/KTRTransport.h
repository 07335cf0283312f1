// The pieces the degas unit's channels share: CKTRTransport, a transport that sends copies it owns until they
// are sent and reads only the payloads it keeps; CKTRRequestRing, the ring of requesters that wait for
// answers of a front end (answers carry no correlation: each goes to the oldest one), with its listener list;
// CKTRRequester, the base of those requesters.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "instrument/link/CommTransport.h"

class CKTRRequestRing;

class CKTRRequester {
 public:
  CKTRRequester() = default;
  virtual ~CKTRRequester();
  CKTRRequester(const CKTRRequester&) = delete;
  CKTRRequester& operator=(const CKTRRequester&) = delete;

  // The request will get no answer: the link was reset while it waited, or it was refused (32 requests
  // already wait, or the transport's queue is full).
  virtual void OnRequestDropped(uint8_t /*request*/) {}

  // Whether a front end holds it (as a listener or a requester that was queued).
  bool IsAttached() const { return !m_rings.empty(); }

 private:
  friend class CKTRRequestRing;
  std::vector<CKTRRequestRing*> m_rings;  // every ring that may hold it
};

class CKTRRequestRing {
 public:
  static constexpr int kEntries = 32;

  CKTRRequestRing() = default;
  ~CKTRRequestRing();
  CKTRRequestRing(const CKTRRequestRing&) = delete;
  CKTRRequestRing& operator=(const CKTRRequestRing&) = delete;

  // The listener list: a listener past 32 is not recorded; Detach also voids its waiting entries.
  void Attach(CKTRRequester* listener);
  void Detach(CKTRRequester* listener);

  // False when 32 already wait (the requester is not queued).
  bool Queue(CKTRRequester* requester, uint8_t request);
  // Takes the oldest entry: its requester, or none when the ring is empty or the entry was voided.
  CKTRRequester* Take();
  // Takes the newest entry back (its request could not be sent) and tells its requester.
  void DropNewest();
  // Empties the ring, telling each waiting requester once, oldest first.
  void DropAll();
  int Waiting() const { return m_count; }

 private:
  struct SEntry {
    CKTRRequester* requester = nullptr;
    uint8_t request = 0;
  };
  void Bind(CKTRRequester* requester);
  void Forget(CKTRRequester* requester);
  friend class CKTRRequester;

  std::array<SEntry, kEntries> m_ring{};
  int m_read = 0;
  int m_count = 0;
  std::array<CKTRRequester*, kEntries> m_listeners{};
  std::vector<CKTRRequester*> m_bound;       // every requester that holds this ring
  std::vector<SEntry>* m_telling = nullptr;  // the entries DropAll is telling
  bool* m_alive = nullptr;                   // cleared when the ring goes while DropAll tells
};

class CKTRTransport : public CCommTransport {
 public:
  // The terminal is started, as for every channel of the unit.
  CKTRTransport(CCommDataLink* link, int32_t channel) : CCommTransport(link, channel, true) {}
  ~CKTRTransport() override;

 protected:
  // Sends a copy of the bytes; false when the transport's queue is full (nothing is sent).
  bool SendCopy(uint8_t type, const void* data, uint32_t size);
  // Queues the requester in the ring, then sends the request. While 32 wait, one more would leave the
  // answers to the wrong requesters: it is refused (logged, its requester told), as is a request the
  // transport cannot take.
  bool SendRequest(CKTRRequestRing& ring, uint8_t type, const void* data, uint32_t size, CKTRRequester* requester);
  // Whether the payload of a message of that type and size is read into a buffer; other payloads reach
  // OnMessage as none, with their size.
  virtual bool KeepsPayload(uint8_t type, uint32_t size) const = 0;

  uint8_t* GetReceiveBuffer(uint8_t type, uint32_t size) override;
  // Every record of the unit's channels fits one chunk: a larger announced size is no message of theirs. A
  // payload of the wrong size within one chunk is the front end's to discard.
  uint32_t MaxMessageSize(uint8_t /*type*/) const override { return kChunk; }
  void OnMessageSent(uint8_t type, const uint8_t* data, uint32_t size) override;
  void OnMessageDropped(uint8_t type, const uint8_t* data, uint32_t size) override;

 private:
  std::map<const uint8_t*, std::unique_ptr<uint8_t[]>> m_sent;
};
