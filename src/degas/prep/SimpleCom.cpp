/*
 * Shares one serial or TCP link among several channels, with one request under way at a time.
 * Dispatch sends a channel's oldest request, LinkPoll follows the output and gathers the reply,
 * and OnLinkTimer ends the exchange, tells the channel and dispatches again. A request stays in
 * its channel's ring until it is completed or given up, so a timeout leads to its being sent
 * again. m_state says which step is under way, and a new request may start only from kIdle.
 */
#include "degas/prep/SimpleCom.h"

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"

namespace {
constexpr uint32_t kStrOpenFailed = 8357;
constexpr uint32_t kStrSetupFailed = 8359;
constexpr uint32_t kStrRequestDropped = 8418;
constexpr size_t kReadChunk = 256;
}  // namespace

CSimpleCom::CSimpleCom() {
  m_pollTimer.SetCallback([this] { LinkPoll(); });
  m_replyTimer.SetCallback([this] { OnLinkTimer(); });
}

CSimpleCom::~CSimpleCom() {
  // The timer callbacks hold this object's pointer, so both timers must be stopped before it goes.
  m_pollTimer.Stop();
  m_replyTimer.Stop();
}

void CSimpleCom::ReportOpenError() const {
  if (m_state == kOpenFailed) ShowMessageBoxId(kStrOpenFailed, nullptr, kSeverityNormal);
  if (m_state == kSetupFailed) ShowMessageBoxId(kStrSetupFailed, nullptr, kSeverityNormal);
}

void CSimpleCom::RegisterChannel(int32_t address, CSimpleComChannel* channel) {
  if (address >= 0 && address < kChannelSlots) m_channels[static_cast<size_t>(address)] = channel;
}

void CSimpleCom::UnregisterChannel(int32_t address, const CSimpleComChannel* channel) {
  // The slot is cleared only if it still holds this channel; a later one registered at the same
  // address stays.
  if (address >= 0 && address < kChannelSlots && m_channels[static_cast<size_t>(address)] == channel)
    m_channels[static_cast<size_t>(address)] = nullptr;
}

CSimpleComChannel* CSimpleCom::Current() const {
  return m_current >= 0 && m_current < kChannelSlots ? m_channels[static_cast<size_t>(m_current)] : nullptr;
}

void CSimpleCom::DiscardInput() {
  char buffer[kReadChunk];
  while (ReadSome(buffer, sizeof buffer) > 0) {
  }
}

void CSimpleCom::SendCommand(int32_t channel, const std::string& text, int32_t delay) {
  // Drops late bytes of an earlier exchange, which would otherwise be read as the start of this
  // reply.
  DiscardInput();
  WriteAll(text);
  m_bytesWritten += text.size();
  m_current = channel;
  m_delay = delay;
  m_state = kCommandSent;
  m_pollTimer.Start(kPollMs);
}

void CSimpleCom::SendQuery(int32_t channel, const std::string& text, int32_t timeout) {
  DiscardInput();
  WriteAll(text);
  m_bytesWritten += text.size();
  m_current = channel;
  m_state = kQuerySent;
  m_pollTimer.Start(kPollMs);
  // A timeout of 0 starts no reply timer, so the query sets no limit on its wait.
  if (timeout != 0) {
    m_replyTimer.Stop();
    m_replyTimer.Start(timeout);
  }
}

void CSimpleCom::Dispatch() {
  // m_ready blocks nested calls: OnIdle may queue a request, whose own Dispatch then returns at
  // once and leaves the sending to this scan.
  if (m_state != kIdle || !m_ready) return;
  m_ready = false;
  auto send = [this](CSimpleComChannel* c) {
    if (c == nullptr || c->PendingCount() == 0) return;
    const CSimpleComChannel::SRequest& r = c->Oldest();
    if (r.kind == CSimpleComChannel::kQuery)
      SendQuery(c->GetAddress(), r.frame, r.value);
    else
      SendCommand(c->GetAddress(), r.frame, r.value);
  };
  // The scan begins after the slot served last, so a busy channel cannot starve the rest: with the
  // cursor at 2 it tries slot 3 first and slot 2 last.
  for (int i = 1; i <= kChannelSlots; ++i) {
    const int slot = (m_firstCursor + i) % kChannelSlots;
    send(m_channels[static_cast<size_t>(slot)]);
    if (m_state != kIdle) {
      m_firstCursor = slot;
      m_ready = true;
      return;
    }
  }
  for (int i = 1; i <= kChannelSlots; ++i) {
    const int slot = (m_secondCursor + i) % kChannelSlots;
    CSimpleComChannel* c = m_channels[static_cast<size_t>(slot)];
    if (c == nullptr) continue;
    c->OnIdle();
    // OnIdle may have deleted the link's channels; look the slot up again.
    send(m_channels[static_cast<size_t>(slot)]);
    if (m_state != kIdle) {
      m_secondCursor = slot;
      m_ready = true;
      return;
    }
  }
  m_ready = true;
}

void CSimpleCom::Store(const char* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // Bytes behind the closing ';' are dropped, because finding it has already ended kReceiving.
    if (m_state != kReceiving) return;
    if (m_write < kReplyCapacity) m_reply[m_write++] = bytes[i];
    if (bytes[i] == ';') {
      if (m_write > 0) --m_write;
      m_reply[m_write] = '\0';
      m_state = kReplyComplete;
      m_replyTimer.Stop();
      // Replaces the query's timeout; the reply is parsed from OnLinkTimer, outside the read loop.
      m_replyTimer.Start(kReplyHandOverMs);
    }
  }
}

void CSimpleCom::LinkPoll() {
  if (m_polling) return;
  m_polling = true;
  m_pollTimer.Stop();
  while (true) {
    if (OutputPending()) {
      m_pollTimer.Start(kPollMs);
      m_polling = false;
      return;
    }
    bool work = false;
    if (m_state == kCommandSent) {
      work = true;
      if (m_delay != 0) {
        m_replyTimer.Stop();
        m_replyTimer.Start(m_delay);
        m_state = kCommandDelay;
      } else {
        m_state = kIdle;
        if (CSimpleComChannel* c = Current()) c->OnCommandSent();
        Dispatch();
      }
    } else if (m_state == kQuerySent) {
      work = true;
      m_state = kReceiving;
      m_write = 0;
    }
    bool read = false;
    char buffer[kReadChunk];
    size_t n;
    while ((n = ReadSome(buffer, sizeof buffer)) > 0) {
      read = true;
      Store(buffer, n);
    }
    // Another pass is needed after a state change or a read, as Dispatch may have sent a new
    // request meanwhile.
    if (!read && !work) break;
  }
  if (m_state == kReceiving) m_pollTimer.Start(kPollMs);
  m_polling = false;
}

void CSimpleCom::OnLinkTimer() {
  m_replyTimer.Stop();
  CSimpleComChannel* c = Current();
  switch (m_state) {
    case kCommandDelay:
      m_state = kIdle;
      if (c != nullptr) c->OnCommandSent();
      break;
    case kQuerySent:
    case kReceiving:
      m_state = kIdle;
      m_pollTimer.Stop();
      if (c != nullptr) c->OnPrepUnitTimeout();
      break;
    case kReplyComplete:
      // Idle must be set before the channel is called, so that a request it queues while parsing
      // can go out at once.
      m_state = kIdle;
      if (c != nullptr) c->ParsePrepUnitReply(std::string(m_reply));
      break;
    default: return;
  }
  Dispatch();
}

// ---- the channel

CSimpleComChannel::CSimpleComChannel(CSimpleCom* link, int32_t address) : m_link(link), m_address(address) {
  if (m_link != nullptr) m_link->RegisterChannel(address, this);
}

CSimpleComChannel::~CSimpleComChannel() {
  if (m_link != nullptr) m_link->UnregisterChannel(m_address, this);
}

bool CSimpleComChannel::EnqueueFramedRequest(int32_t kind, const std::string& text, int32_t value) {
  // One slot stays empty to tell a full ring from an empty one, so it holds kRingSize - 1
  // requests.
  const int next = (m_tail + 1) % kRingSize;
  if (next == m_head) {
    LogMessage(FormatId(kStrRequestDropped, m_address, CStr::FromUtf8(text)), kSeverityNormal);
    return false;
  }
  SRequest& r = m_ring[static_cast<size_t>(m_tail)];
  r.kind = kind;
  // Address 3 with text AB becomes ;3AB; and a single digit is all the frame has room for, so
  // addresses run from 0 to 9.
  r.frame = ";" + std::string(1, static_cast<char>('0' + m_address)) + text + ";";
  r.value = value;
  m_tail = next;
  if (m_link != nullptr) m_link->Dispatch();
  return true;
}

CSimpleComChannel::SRequest CSimpleComChannel::PopOldest() {
  SRequest r = std::move(m_ring[static_cast<size_t>(m_head)]);
  m_ring[static_cast<size_t>(m_head)] = SRequest();
  m_head = (m_head + 1) % kRingSize;
  return r;
}

void CSimpleComChannel::OnCommandSent() {
  m_misses = 0;
  if (PendingCount() == 0) return;
  const SRequest r = PopOldest();
  AfterCommandSent(r.frame);
}

void CSimpleComChannel::OnPrepUnitTimeout() {
  ++m_misses;
  // Giving up does not reset the count here, so later timeouts drop their request at once until a
  // command or reply gets through.
  if (m_misses < kMaxMisses || PendingCount() == 0) return;
  const SRequest r = PopOldest();
  OnRequestFailed(r);
}

void CSimpleComChannel::ParsePrepUnitReply(const std::string& reply) {
  m_misses = 0;
  // Removed before interpreting, so a follow-up queued by InterpretReply is not the one popped.
  if (PendingCount() > 0) PopOldest();
  InterpretReply(reply);
}
