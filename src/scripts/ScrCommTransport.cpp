/*
 * Runs a script over the data link: it sends the script, record requests and the end
 * acknowledgement, and turns incoming run-state, log and record messages into listener calls.
 * State listeners hear the block count and run state, data listeners hear of blocks whose counts
 * changed, and one listener at a time waits for requested records. Notification loops walk a copy
 * of the list, so a callback that registers another listener does not disturb them.
 */
#include "scripts/ScrCommTransport.h"

#include <algorithm>

#include "instrument/link/AnalyzerLayouts.h"

using NAnalyzer::Get16;

CScrStateNotify::~CScrStateNotify() {
  if (m_registered && m_transport != nullptr) {
    auto& v = m_transport->m_stateListeners;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
}

// A new listener is told the current block count and run state at once, so it need not wait for
// the next change. A full list answers false and leaves it unregistered.
bool CScrStateNotify::Register() {
  if (m_transport == nullptr || m_registered) return m_registered;
  if (m_transport->m_stateListeners.size() >= static_cast<size_t>(CScrCommTransport::kMaxListeners)) return false;
  m_transport->m_stateListeners.push_back(this);
  m_registered = true;
  OnBlockCount(m_transport->m_blockCount);
  OnRunState(m_transport->m_runState);
  return true;
}

CScrDataNotify::~CScrDataNotify() {
  if (m_transport == nullptr) return;
  // RequestRecords accepts a listener that never registered, so this pointer is withdrawn apart
  // from the list.
  if (m_transport->m_recordsListener == this) m_transport->m_recordsListener = nullptr;
  auto& v = m_transport->m_dataListeners;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool CScrDataNotify::Register() {
  if (m_transport == nullptr || m_registered) return m_registered;
  if (m_transport->m_dataListeners.size() >= static_cast<size_t>(CScrCommTransport::kMaxListeners)) return false;
  m_transport->m_dataListeners.push_back(this);
  m_registered = true;
  return true;
}

CScrCommTransport::CScrCommTransport(CCommDataLink* link, int32_t channel) : CScrCommTransportBase(link, channel) {}

CScrCommTransport::~CScrCommTransport() = default;

// The listener is told by the next valid run-state message, which the status request is meant to
// bring.
void CScrCommTransport::StartInitialisation(CInitItemNotify* listener) {
  m_initListener = listener;
  RequestStatus();
}

void CScrCommTransport::SendScript(const uint8_t* script, uint32_t size, uint16_t blockCount) {
  m_blockCount = blockCount;
  for (CScrStateNotify* l : std::vector<CScrStateNotify*>(m_stateListeners)) l->OnBlockCount(blockCount);
  // Forgets the previous script's counts, so the first report on the new one passes every block to
  // the data listeners.
  m_blockCounts.clear();
  SendMessage(3, script, size);
}

void CScrCommTransport::AcknowledgeEnd() { SendMessage(10, nullptr, 0); }

// While a request is queued a further call is ignored, its listener included. The flag takes the
// result of SendMessage, so a refused send does not block the next request.
void CScrCommTransport::RequestRecords(uint16_t firstBlock, uint16_t firstRecord, CScrDataNotify* listener) {
  if (m_requestQueued) return;  // the buffer of the one request in flight is still the transport's
  NAnalyzer::Put16(m_request, firstBlock);
  NAnalyzer::Put16(m_request + 2, firstRecord);
  m_recordsListener = listener;
  m_requestQueued = SendMessage(2, m_request, sizeof m_request);
}

// Sending the request frees its buffer; the records themselves may still be on their way.
void CScrCommTransport::OnMessageSent(uint8_t type, const uint8_t*, uint32_t) {
  if (type == 2) m_requestQueued = false;
}

void CScrCommTransport::OnMessageDropped(uint8_t type, const uint8_t*, uint32_t) {
  if (type == 2) m_requestQueued = false;
}

// A run-state message may hold up to 256 block entries of 8 bytes, 2048 bytes after the header.
// Types not listed get 0, so no buffer is given for them unless they are empty.
uint32_t CScrCommTransport::MaxMessageSize(uint8_t type) const {
  switch (type) {
    case 11: return kRunStateHeader + 8u * 256u;
    case 12: return kMaxLogItem;
    case 13: return kMaxRecordsSize;
    default: return 0;
  }
}

uint8_t* CScrCommTransport::GetReceiveBuffer(uint8_t type, uint32_t size) {
  if (size > MaxMessageSize(type)) return nullptr;
  return NewReceiveBuffer(size);
}

void CScrCommTransport::OnRunStateMessage(const uint8_t* b, uint32_t size) {
  if (size < kRunStateHeader) return;
  const uint8_t state = b[4];
  // Takes the smaller of the stated count and the whole entries that arrived: a count of 10 with
  // 44 bytes after the header gives 5.
  const uint32_t n = std::min<uint32_t>(Get16(b + 26), (size - kRunStateHeader) / 8);
  // Blocks whose counts changed since the last report are told to the data listeners.
  std::vector<uint8_t> counts(b + kRunStateHeader, b + kRunStateHeader + 8 * n);
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t* e = counts.data() + 8 * i;
    const bool known = m_blockCounts.size() >= 8 * (i + 1);
    // Only the first 6 bytes, the three values passed on, are compared; a change in the last 2
    // bytes of an entry is not reported.
    if (known && std::equal(e, e + 6, m_blockCounts.data() + 8 * i)) continue;
    for (CScrDataNotify* l : std::vector<CScrDataNotify*>(m_dataListeners))
      l->OnBlockCountChanged(Get16(e), Get16(e + 2), Get16(e + 4));
  }
  m_blockCounts = std::move(counts);
  const bool first = m_initListener != nullptr;
  if (first) {
    CInitItemNotify* init = m_initListener;
    // Cleared before the call, so the initialisation is reported once and the callback may start
    // another.
    m_initListener = nullptr;
    init->OnInitItemDone(kChannel);
  }
  if (state == m_runState) return;
  m_runState = state;
  for (CScrStateNotify* l : std::vector<CScrStateNotify*>(m_stateListeners)) l->OnRunState(state);
}

void CScrCommTransport::OnMessage(uint8_t type, uint8_t* buffer, uint32_t size) {
  if (size != 0 && buffer == nullptr) return;  // refused as too large
  switch (type) {
    case 11: OnRunStateMessage(buffer, size); break;
    case 12:
      if (m_logHook) m_logHook(buffer, size);
      break;
    case 13: {
      if (size < 12) break;
      // The block's own counts say how much of it is records: never more than arrived.
      const uint64_t claimed = 4ull * (3ull + (Get16(buffer + 2) + 1ull) * Get16(buffer + 8));
      // With 2 at byte 2 and 5 at byte 8 the claim is 4 * (3 + 3 * 5) = 72 bytes: 71 arriving are
      // dropped, and of 80 only 72 are passed on. The sum is 64-bit because the largest counts
      // exceed 32 bits. A dropped message leaves the listener waiting.
      if (claimed > size) break;
      CScrDataNotify* l = m_recordsListener;
      // Cleared first, so that OnRecords can ask for the next records and its new listener is
      // kept.
      m_recordsListener = nullptr;
      if (l != nullptr) l->OnRecords(buffer, static_cast<uint32_t>(claimed));
      break;
    }
    default: break;
  }
}
