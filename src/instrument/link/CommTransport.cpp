#include "instrument/link/CommTransport.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "instrument/link/LinkWindow.h"

namespace {
int NextEntry(int i) { return (i + 1) % CCommTransport::kQueueEntries; }
}  // namespace

CCommTransport::CCommTransport(CCommDataLink* link, int32_t channel, bool startTerminal)
    : CCommDataLinkChannel(link, channel) {
  CCommPhysical* physical = link != nullptr ? link->GetPhysical() : nullptr;
  if (physical != nullptr && !physical->IsLocal()) {
    m_terminal =
        std::make_unique<CTCPTermFE>(physical->GetAddressText(), static_cast<uint16_t>(kTerminalPort + channel), 0);
    m_terminal->AddObserver(this);
    if (startTerminal) StartTerminal();
  }
  Attach();
}

CCommTransport::~CCommTransport() {
  if (m_terminal) m_terminal->RemoveObserver(this);
  m_terminal.reset();
  Detach();
}

void CCommTransport::StartTerminal() {
  // The address the link has now (it may be configured after the transport was made); without one the
  // start is not requested, so the next link up tries again.
  if (GetDataLink() != nullptr && GetDataLink()->GetPhysical() != nullptr)
    m_terminal->SetAddress(GetDataLink()->GetPhysical()->GetAddressText());
  m_terminalStartRequested = m_terminal->Start();
}

void CCommTransport::OnLinkUp() {
  if (m_terminal && !m_terminal->IsConnected() && !m_terminalStartRequested) StartTerminal();
}

void CCommTransport::OnTerminalConnected() {
  m_terminalStartRequested = false;
  if (GetDataLink() != nullptr) GetDataLink()->SetHold(true);
}

void CCommTransport::OnTerminalMessage(const CStr& text) {
  if (!text.IsEmpty()) LogMessage(text, kSeverityNormal);
}

bool CCommTransport::SendMessage(uint8_t type, const uint8_t* data, uint32_t size) {
  if (m_terminal && GetDataLink() != nullptr && GetDataLink()->IsHeld()) {
    uint8_t header[5] = {type};
    for (int i = 0; i < 4; ++i) header[1 + i] = static_cast<uint8_t>(size >> (8 * i));
    m_terminal->Send(header, sizeof header);
    if (size != 0) m_terminal->Send(data, size);
    OnMessageSent(type, data, size);
    return true;
  }
  if (NextEntry(m_uiNextQueueItem) == m_uiCurrentItem) return false;
  SQueueItem& item = m_queue[static_cast<size_t>(m_uiNextQueueItem)];
  item = SQueueItem{};
  item.type = type;
  item.size = size;
  item.header[0] = type;
  for (int i = 0; i < 4; ++i) item.header[1 + i] = static_cast<uint8_t>(size >> (8 * i));
  item.data = data;
  m_uiNextQueueItem = NextEntry(m_uiNextQueueItem);
  if (GetDataLink() != nullptr) GetDataLink()->Kick();
  return true;
}

bool CCommTransport::HasData() {
  for (int i = m_uiCurrentItem; i != m_uiNextQueueItem; i = NextEntry(i))
    if (m_queue[static_cast<size_t>(i)].sent != m_queue[static_cast<size_t>(i)].size) return true;
  return false;
}

void CCommTransport::GetFrame(const uint8_t*& header, uint16_t& headerLength, const uint8_t*& data,
                              uint16_t& dataLength) {
  header = data = nullptr;
  headerLength = dataLength = 0;
  for (int i = m_uiCurrentItem; i != m_uiNextQueueItem; i = NextEntry(i)) {
    SQueueItem& item = m_queue[static_cast<size_t>(i)];
    if (item.sent == item.size) continue;
    if (item.sent == 0xFFFFFFFFu) {
      header = item.header;
      headerLength = item.size > kChunk ? 5 : 1;
      item.sent = 0;
      item.inFlight = 0;
    }
    const uint32_t piece = std::min(item.size - item.sent, kChunk);
    data = piece != 0 ? item.data + item.sent : nullptr;
    dataLength = static_cast<uint16_t>(piece);
    item.sent += piece;
    ++item.inFlight;
    return;
  }
}

void CCommTransport::OnFrameReleased() {
  if (m_uiCurrentItem == m_uiNextQueueItem) return;
  SQueueItem& item = m_queue[static_cast<size_t>(m_uiCurrentItem)];
  if (item.inFlight == 0) return;
  if (--item.inFlight == 0 && item.sent == item.size) {
    const SQueueItem done = item;
    m_uiCurrentItem = NextEntry(m_uiCurrentItem);
    OnMessageSent(done.type, done.data, done.size);
  }
}

void CCommTransport::OnData(const uint8_t* payload, uint16_t length) {
  if (length == 0) return;
  if (!m_fReceiving) {
    m_RcvHeader.ubID = payload[0];
    ++payload;
    --length;
    if (length > kChunk) {
      if (length < 4) return;
      m_RcvHeader.uiSize = static_cast<uint32_t>(payload[0] | (payload[1] << 8) | (payload[2] << 16)) |
                           (static_cast<uint32_t>(payload[3]) << 24);
      payload += 4;
      length = static_cast<uint16_t>(length - 4);
    } else {
      m_RcvHeader.uiSize = length;
    }
    if (!BeginMessage()) return;
  }
  TakeData(payload, length);
}

void CCommTransport::OnTerminalData(const uint8_t* data, uint32_t size) {
  m_stream.insert(m_stream.end(), data, data + size);
  const size_t depth = ModalLoopDepth();
  if (m_streamReading && depth <= m_streamDepth) return;  // the reading on the stack takes them
  // Under a modal loop opened from a message of the reading below, this one reads on from where the stream
  // stands; the reading below then finds it read.
  const bool outer = m_streamReading;
  const size_t outerDepth = m_streamDepth;
  m_streamReading = true;
  m_streamDepth = depth;
  ReadTerminalStream();
  m_streamReading = outer;
  m_streamDepth = outerDepth;
}

void CCommTransport::ReadTerminalStream() {
  // A stream of messages, each the type byte, the u32 size and the data; a block may end anywhere, even
  // inside a header. The position moves past what is read before it is handed on, since handing on may read
  // further.
  while (m_streamAt < m_stream.size()) {
    const uint8_t* data = m_stream.data() + m_streamAt;
    const size_t size = m_stream.size() - m_streamAt;
    if (!m_fReceiving) {
      const uint32_t take = static_cast<uint32_t>(std::min<size_t>(size, 5 - m_streamHeaderHave));
      std::memcpy(m_streamHeader + m_streamHeaderHave, data, take);
      m_streamHeaderHave += take;
      m_streamAt += take;
      if (m_streamHeaderHave < 5) break;
      m_streamHeaderHave = 0;
      m_RcvHeader.ubID = m_streamHeader[0];
      m_RcvHeader.uiSize =
          static_cast<uint32_t>(m_streamHeader[1] | (m_streamHeader[2] << 8) | (m_streamHeader[3] << 16)) |
          (static_cast<uint32_t>(m_streamHeader[4]) << 24);
      if (!BeginMessage()) continue;
      if (m_RcvHeader.uiSize == 0) Deliver();
      continue;
    }
    const uint32_t take = static_cast<uint32_t>(std::min<size_t>(size, m_RcvHeader.uiSize - m_uiReceived));
    // A copy when the message is handed on unbuffered: the stream may grow under the callback.
    const std::vector<uint8_t> piece(data, data + take);
    m_streamAt += take;
    TakeData(piece.data(), take);
  }
  if (m_streamAt >= m_stream.size()) {
    m_stream.clear();
    m_streamAt = 0;
  }
}

bool CCommTransport::BeginMessage() {
  m_uiReceived = 0;
  m_buffer = nullptr;
  if (m_RcvHeader.uiSize > MaxMessageSize(m_RcvHeader.ubID)) {
    // A size no message of the type has: waiting for it would swallow every later message. The first of a
    // run of such messages is logged.
    if (!m_refusalLogged)
      LogMessage(FormatStr(CStr(u"Instrument message %1% of %2% bytes on channel %3% refused"),
                           static_cast<int32_t>(m_RcvHeader.ubID), static_cast<int64_t>(m_RcvHeader.uiSize),
                           static_cast<int32_t>(GetChannel())),
                 kSeverityNormal);
    m_refusalLogged = true;
    m_fReceiving = false;
    return false;
  }
  m_refusalLogged = false;
  m_buffer = m_RcvHeader.uiSize != 0 ? GetReceiveBuffer(m_RcvHeader.ubID, m_RcvHeader.uiSize) : nullptr;
  m_fReceiving = true;
  return true;
}

void CCommTransport::TakeData(const uint8_t* data, uint32_t length) {
  // Data beyond the announced size are dropped: nothing is written past the buffer.
  const uint32_t take = std::min<uint32_t>(length, m_RcvHeader.uiSize - m_uiReceived);
  if (take != 0) {
    if (m_buffer != nullptr)
      std::memcpy(m_buffer + m_uiReceived, data, take);
    else
      OnUnbufferedData(m_RcvHeader.ubID, data, take);
    m_uiReceived += take;
  }
  if (m_uiReceived == m_RcvHeader.uiSize) Deliver();
}

uint8_t* CCommTransport::NewReceiveBuffer(uint32_t size) {
  m_ownReceive.assign(size, 0);
  return m_ownReceive.data();
}

void CCommTransport::Deliver() {
  uint8_t* buffer = m_buffer;
  const uint8_t type = m_RcvHeader.ubID;
  const uint32_t size = m_RcvHeader.uiSize;
  m_fReceiving = false;
  m_uiReceived = 0;
  m_buffer = nullptr;
  // The transport's own buffer is held here while the message is handed on: a message received meanwhile
  // gets a buffer of its own.
  std::vector<uint8_t> held;
  if (buffer != nullptr && buffer == m_ownReceive.data()) held.swap(m_ownReceive);
  OnMessage(type, buffer, size);
}

void CCommTransport::OnReset() {
  if (m_terminal) {
    m_terminal->Close();
    m_terminal->ClearSendQueue();
    StartTerminal();
  }
  m_streamHeaderHave = 0;
  m_stream.clear();
  m_streamAt = 0;
  std::vector<SQueueItem> dropped;
  for (int i = m_uiCurrentItem; i != m_uiNextQueueItem; i = NextEntry(i))
    dropped.push_back(m_queue[static_cast<size_t>(i)]);
  m_uiCurrentItem = m_uiNextQueueItem = 0;
  for (const SQueueItem& item : dropped) OnMessageDropped(item.type, item.data, item.size);
  if (m_fReceiving && m_buffer != nullptr) {
    uint8_t* buffer = m_buffer;
    m_buffer = nullptr;
    m_fReceiving = false;
    m_uiReceived = 0;
    OnReceiveAborted(m_RcvHeader.ubID, buffer, m_RcvHeader.uiSize);
  }
  m_buffer = nullptr;
  m_fReceiving = false;
  m_uiReceived = 0;
}

void CCommTransport::DumpState(std::string& text) const {
  auto line = [&text](const std::string& s) { text += s + "\r\n"; };
  line("m_uiNextQueueItem = " + std::to_string(m_uiNextQueueItem));
  line("m_uiCurrentItem = " + std::to_string(m_uiCurrentItem));
  for (int i = 0; i < kQueueEntries; ++i) {
    const SQueueItem& q = m_queue[static_cast<size_t>(i)];
    line("QueueItem  " + std::to_string(i) + ": ID = " + std::to_string(q.type) + "  Size = " + std::to_string(q.size) +
         " Sent = " + std::to_string(q.sent));
  }
  line(std::string("m_fReceiving = ") + (m_fReceiving ? "true" : "false"));
  line("m_RcvHeader.ubID = " + std::to_string(m_RcvHeader.ubID));
  line("m_RcvHeader.uiSize = " + std::to_string(m_RcvHeader.uiSize));
  line("m_uiReceived = " + std::to_string(m_uiReceived));
}
