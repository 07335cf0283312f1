/*
 * Moves frames between the attached channels and one physical layer, with sequence numbers,
 * time-outs and a reset handshake. Physical events, timers and Kick lead to Pump, which repeats
 * ProcessOnce until neither a received frame nor a frame to send is left. Received data goes to
 * the channel named in its header; outgoing data is taken from the channels in turn and kept in a
 * window of slots until its send completes. A reset puts the sequence state back to 0 and holds
 * back data until the other end acknowledges. Callbacks may re-enter or destroy the link, so the
 * pump guards itself with a depth and a shared alive flag.
 */
#include "instrument/link/CommDataLink.h"

#include <cstring>

#include "instrument/link/LinkWindow.h"

int32_t& LinkReplyTimeout() {
  static int32_t timeout = 2000;
  return timeout;
}

namespace {
constexpr int32_t kSequenceCount = 31;  // 0 to 30; 31 marks a control frame
// Sequence numbers double as indexes into m_window and m_frameTimers, so 30 is followed by 0.
int32_t NextSequence(int32_t s) { return s == kSequenceCount - 1 ? 0 : s + 1; }
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void PutWord(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
}  // namespace

// ---- channels and monitor

CCommDataLinkChannel::CCommDataLinkChannel(CCommDataLink* link, int32_t channel)
    : m_link(link), m_channel(channel >= 0 && channel < CCommDataLink::kChannelCount ? channel : 0) {}

CCommDataLinkChannel::~CCommDataLinkChannel() { Detach(); }

void CCommDataLinkChannel::Attach() {
  if (m_link == nullptr) return;
  CCommDataLinkChannel*& entry = m_link->m_channels[static_cast<size_t>(m_channel)];
  // The displaced channel is marked detached, so its later Detach leaves the new owner's entry
  // alone.
  if (entry != nullptr && entry != this) entry->m_attached = false;
  entry = this;
  m_attached = true;
}

void CCommDataLinkChannel::Detach() {
  if (!m_attached || m_link == nullptr) return;
  CCommDataLinkChannel*& entry = m_link->m_channels[static_cast<size_t>(m_channel)];
  if (entry == this) entry = nullptr;
  m_attached = false;
}

CCommMonitor::CCommMonitor(CCommDataLink* link) : m_link(link) {}

CCommMonitor::~CCommMonitor() { Detach(); }

void CCommMonitor::Attach() {
  if (m_link == nullptr) return;
  if (m_link->m_monitor != nullptr && m_link->m_monitor != this) m_link->m_monitor->m_attached = false;
  m_link->m_monitor = this;
  m_attached = true;
}

void CCommMonitor::Detach() {
  if (m_attached && m_link != nullptr && m_link->m_monitor == this) m_link->m_monitor = nullptr;
  m_attached = false;
}

// ---- the data link

CCommDataLink::CCommDataLink(CCommPhysical* physical) : m_physical(physical) {
  for (auto& timer : m_frameTimers) {
    timer = std::make_unique<CTickTimer>();
    timer->SetCallback([this] { OnLinkTimer(); });
  }
  m_idleTimer.SetCallback([this] { OnIdleTimer(); });
  m_controlTimer.SetCallback([this] { OnControlTimer(); });
  ResetState(true);
  Attach(physical);
}

CCommDataLink::~CCommDataLink() {
  *m_alive = false;
  StopTimers();
  // A channel or monitor may outlive the link: with m_attached cleared, its own Detach no longer
  // reaches into it.
  for (CCommDataLinkChannel* channel : m_channels)
    if (channel != nullptr) channel->m_attached = false;
  if (m_monitor != nullptr) m_monitor->m_attached = false;
  Detach();
}

void CCommDataLink::StopTimers() {
  for (auto& timer : m_frameTimers) timer->Stop();
  m_idleTimer.Stop();
  m_controlTimer.Stop();
}

// A completed data send frees the oldest window slot and clears the time-out count; a completed
// control frame just stops its timer. OnFrameReleased runs while m_transmitterBusy is still set,
// so a Kick from inside it cannot send before the state here is settled.
void CCommDataLink::OnSendComplete() {
  if (!m_lastWasControl) {
    SWindowSlot& slot = m_window[static_cast<size_t>(m_oldest)];
    if (m_inFlight > 0) {
      CCommDataLinkChannel* channel = m_channels[static_cast<size_t>(slot.channel)];
      m_frameTimers[static_cast<size_t>(m_oldest)]->Stop();
      --m_inFlight;
      m_oldest = NextSequence(m_oldest);
      m_timeouts = 0;
      if (channel != nullptr && (slot.headerLength != 0 || slot.dataLength != 0)) channel->OnFrameReleased();
    }
  } else {
    m_controlTimer.Stop();
  }
  // While a reset is pending, frame timer 0 watches for the acknowledge, so no idle poll is
  // scheduled.
  if (!m_resetPending) m_idleTimer.Start(kLinkIdleMs);
  m_transmitterBusy = false;
  Pump();
}

void CCommDataLink::OnFrameReceived() {
  ++m_waiting;
  Pump();
}

void CCommDataLink::OnLinkUp() {
  for (CCommDataLinkChannel* channel : m_channels)
    if (channel != nullptr) channel->OnLinkUp();
  // Every connection starts both ends at sequence 0; nothing else goes before the acknowledge.
  SendReset(false);
  m_down = false;
}

void CCommDataLink::OnLinkDown() {
  // Frames not yet sent or acknowledged belong to the connection that went: none is sent again. What the
  // channels give up and their senders queue again waits for the handshake of the next connection.
  m_down = true;
  m_hold = false;
  ResetState(true);
}

bool CCommDataLink::OfferTrouble() {
  // Set before the callback, so a link timer that fires while the monitor decides returns at once;
  // it stays set if the monitor accepts, until ResetState clears it.
  m_monitorHolds = true;
  if (m_monitor != nullptr && m_monitor->OnLinkTrouble(m_timeouts)) return true;
  m_monitorHolds = false;
  return false;
}

void CCommDataLink::Pump() {
  const size_t depth = ModalLoopDepth();
  // Example: a pump started at depth 0 ignores further calls at depth 0, but if one of its
  // callbacks opens a modal window, a call at depth 1 passes and runs its own loop.
  if (m_pumpRunning && depth <= m_pumpDepth) return;
  // Running already, but under a modal loop opened from one of its callbacks: this pump serves the link
  // while the window is open, and the one below goes on from the state it leaves.
  const bool outer = m_pumpRunning;
  const size_t outerDepth = m_pumpDepth;
  const std::shared_ptr<bool> alive = m_alive;
  m_pumpRunning = true;
  m_pumpDepth = depth;
  if (m_physical != nullptr && m_physical->HasReceiveError() && m_monitor != nullptr &&
      m_monitor->OnLinkTrouble(m_timeouts)) {
    if (*alive) m_monitorHolds = true;
    return;  // taken over: the pump stays marked running
  }
  while (*alive && ProcessOnce()) {
  }
  if (!*alive || m_monitorHolds) return;
  m_pumpRunning = false;
  // Runs after m_pumpRunning is cleared; otherwise SendReset would merely defer the reset again.
  if (m_resetDeferred) {
    m_resetDeferred = false;
    SendReset(true);
    if (!*alive) return;
  }
  if (outer && !m_pumpRunning) {
    m_pumpRunning = true;
    m_pumpDepth = outerDepth;
  }
}

bool CCommDataLink::ProcessOnce() {
  if (m_physical == nullptr) return false;
  if (m_physical->HasReceiveError() && OfferTrouble()) return false;
  if (m_monitorHolds) return false;
  bool work = false;
  const std::shared_ptr<bool> alive = m_alive;
  while (m_waiting > 0 && m_physical->HasFullSlot()) {
    ReceiveFrame();
    if (!*alive) return false;
    work = true;
  }
  // The count can exceed what the ring holds; with no full slot left, the surplus is dropped.
  if (m_waiting > 0 && !m_physical->HasFullSlot()) m_waiting = 0;
  if (!m_transmitterBusy && !m_resetDeferred && TransmitNext()) work = true;
  return work;
}

void CCommDataLink::DiscardFrame() {
  m_physical->ReleaseFrame();
  if (m_waiting > 0) --m_waiting;
}

// The control word in bytes 2 and 3 holds the acknowledge in bits 0 to 4, the sequence in bits 5
// to 9 and the channel in bits 10 to 14. For example 0x0443 is channel 1, sequence 2, acknowledge
// 3. Sequence 31 marks a control frame, of which a reset request is answered and the others are
// dropped here.
void CCommDataLink::ReceiveFrame() {
  const uint16_t length = m_physical->PeekFrameLength();
  const uint8_t* frame = m_physical->PeekFrame();
  if (frame == nullptr || length < 4) return DiscardFrame();
  const uint16_t control = Word(frame + 2);
  const uint16_t payloadLength = static_cast<uint16_t>(length - 4);
  const uint8_t* payload = frame + 4;
  if ((control & 0x8000) && (payloadLength == 0 || (payload[0] & 0xF0) != 0)) return DiscardFrame();
  if (m_resetPending) {
    // The mask leaves out the channel bits and the top bit. Until this acknowledge comes, every
    // other frame is discarded, since it may still carry the old numbering.
    const bool acknowledge = (control & 0x03FF) == kResetAcknowledge;
    DiscardFrame();
    if (acknowledge) {
      ResetState(true);
      // The link runs again: idle from here (a held link sends nothing else that would start the interval).
      m_idleTimer.Start(kLinkIdleMs);
      if (m_monitor != nullptr) m_monitor->OnLinkReady();
    }
    return;
  }
  const int32_t sequence = (control >> 5) & 0x1F;
  if (sequence == 31) {
    const bool resetRequest = (control & 0x1F) == 0;
    DiscardFrame();
    if (resetRequest) {
      ResetState(true);
      SendControl(kResetAcknowledge);
    }
    return;
  }
  // A repeated or out-of-order frame is dropped without an answer, and m_expected stays where it
  // was.
  if (m_hold || sequence != m_expected) return DiscardFrame();
  if (payloadLength == 0) return DiscardFrame();
  CCommDataLinkChannel* channel = m_channels[static_cast<size_t>((control >> 10) & 0x1F)];
  // Advanced before OnData, so a frame sent while the channel handles this one already
  // acknowledges it. The number is used up even when no channel is attached.
  m_expected = NextSequence(m_expected);
  // The channel reads a copy: the slot is released first, since a modal loop opened from the channel may
  // serve the link (and this ring) before the channel returns.
  std::array<uint8_t, CCommPhysical::kFrameRoom> copy;
  std::memcpy(copy.data(), payload, payloadLength);
  DiscardFrame();
  if (channel != nullptr) channel->OnData(copy.data(), payloadLength);
}

bool CCommDataLink::TransmitNext() {
  if (m_resetPending || m_down) return false;
  // After a time-out the cursor stands at the oldest unreleased slot; those frames go again before
  // new data is taken.
  if (m_resendCursor != m_nextSend) {
    const int32_t slot = m_resendCursor;
    m_resendCursor = NextSequence(m_resendCursor);
    SendDataFrame(slot);
    return true;
  }
  // One of the 31 slots stays free. With all in use, m_nextSend would equal m_oldest, and a cursor
  // set back to m_oldest would look as if nothing needed resending.
  if (m_inFlight >= kWindowSize - 1) return false;
  // The search starts after the channel served last and ends with that channel: after 3 it tries 4
  // to 31, then 0 to 3. One busy channel therefore cannot shut out the rest.
  for (int i = 1; i <= kChannelCount; ++i) {
    const int32_t c = (m_lastChannel + i) % kChannelCount;
    CCommDataLinkChannel* channel = m_channels[static_cast<size_t>(c)];
    if (channel == nullptr || !channel->HasData()) continue;
    SWindowSlot& slot = m_window[static_cast<size_t>(m_nextSend)];
    // The slot keeps pointers, not copies, and a resend reads them again. The channel must keep
    // these bytes unchanged until OnFrameReleased or OnReset.
    channel->GetFrame(slot.header, slot.headerLength, slot.data, slot.dataLength);
    slot.channel = c;
    const int32_t sent = m_nextSend;
    m_nextSend = NextSequence(m_nextSend);
    ++m_inFlight;
    m_resendCursor = m_nextSend;
    m_lastChannel = c;
    SendDataFrame(sent);
    return true;
  }
  return false;
}

void CCommDataLink::SendDataFrame(int slot) {
  SWindowSlot& s = m_window[static_cast<size_t>(slot)];
  // Names the last sequence accepted, so 0 wraps back to 30. The header is rebuilt on each resend
  // and carries the current value: channel 2, slot 5 and m_expected 0 give 0x08BE.
  const int32_t acknowledge = m_expected == 0 ? 30 : m_expected - 1;
  PutWord(s.frameHeader, 0);
  PutWord(s.frameHeader + 2, static_cast<uint16_t>((s.channel << 10) | (slot << 5) | acknowledge));
  m_transmitterBusy = true;
  m_frameTimers[static_cast<size_t>(slot)]->Start(LinkReplyTimeout());
  m_idleTimer.Stop();
  m_lastWasControl = false;
  m_physical->SendFrame(s.frameHeader, 4, s.header, s.headerLength, s.data, s.dataLength);
}

void CCommDataLink::SendControl(uint16_t control) {
  PutWord(m_controlHeader, 0);
  PutWord(m_controlHeader + 2, control);
  m_transmitterBusy = true;
  m_lastWasControl = true;
  if (m_physical != nullptr) m_physical->SendFrame(m_controlHeader, 4, nullptr, 0, nullptr, 0);
}

void CCommDataLink::StartReset() { SendReset(true); }

void CCommDataLink::SendReset(bool restartPhysical) {
  if (m_pumpRunning && restartPhysical) {
    m_resetDeferred = true;
    return;
  }
  // Pending before the channels hear of the reset: what their senders queue again from inside OnReset
  // waits for the acknowledge instead of going ahead of the reset request.
  ResetState(false);
  // Must follow ResetState, which clears this flag.
  m_resetPending = true;
  NotifyReset();
  SendControl(kResetRequest);
  m_frameTimers[0]->Start(LinkReplyTimeout());
  if (restartPhysical && m_physical != nullptr) m_physical->OnResetRequested();
}

void CCommDataLink::NotifyReset() {
  for (CCommDataLinkChannel* channel : m_channels)
    if (channel != nullptr) channel->OnReset();
}

// Drops the received frames, the window and the timers, and returns both directions to sequence 0.
// m_hold, m_down and m_pumpRunning are left alone, because a reset can come from inside a running
// pump. Channels are notified last, when the new state is complete.
void CCommDataLink::ResetState(bool notify) {
  if (m_physical != nullptr) {
    m_physical->AbortSend();
    while (m_physical->HasFullSlot()) m_physical->ReleaseFrame();
  }
  m_transmitterBusy = false;
  m_waiting = 0;
  StopTimers();
  m_resetPending = m_resetDeferred = false;
  m_oldest = m_expected = m_nextSend = m_resendCursor = m_inFlight = 0;
  m_lastChannel = 31;
  m_timeouts = 0;
  m_monitorHolds = false;
  if (notify) NotifyReset();
}

void CCommDataLink::SetHold(bool on) {
  const bool was = m_hold;
  m_hold = on;
  // Only the change from off to on resets the link; switching the hold off just lets received data
  // through again.
  if (on && !was) {
    ResetState(false);
    m_idleTimer.Start(kLinkIdleMs);
    if (m_monitor != nullptr) m_monitor->OnLinkReady();
  }
}

void CCommDataLink::SendPoll() {
  // The timers are set before the frame goes: a physical layer may report its completion from inside
  // SendFrame, which stops the control timer and starts the idle interval again.
  m_idleTimer.Stop();
  m_controlTimer.Start(LinkReplyTimeout());
  SendControl(kPoll);
}

void CCommDataLink::OnIdleTimer() {
  if (m_physical == nullptr || !m_physical->IsUsable()) return;
  SendPoll();
}

void CCommDataLink::OnControlTimer() {
  if (m_physical != nullptr && m_physical->IsUsable()) OnLinkTimer();
}

// Shared by the frame timers and the control timer. Every third time-out in a row, or any with a
// receive error, is offered to the monitor first. The pending reset is tested before
// m_lastWasControl, since a reset request is a control frame too and would otherwise be followed
// by a poll.
void CCommDataLink::OnLinkTimer() {
  if (m_monitorHolds) return;
  StopTimers();
  ++m_timeouts;
  if ((m_timeouts % 3 == 0 || (m_physical != nullptr && m_physical->HasReceiveError())) && OfferTrouble()) return;
  if (m_resetPending) {
    SendControl(kResetRequest);
    m_frameTimers[0]->Start(LinkReplyTimeout());
  } else if (m_lastWasControl) {
    SendPoll();
  } else {
    if (m_physical != nullptr) m_physical->AbortSend();
    // Without this ProcessOnce would not call TransmitNext, and the resend would wait for a
    // completion of the aborted frame.
    m_transmitterBusy = false;
    m_resendCursor = m_oldest;
    Pump();
  }
}
