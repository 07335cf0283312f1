/*
 * Runs the start-up exchange with the instrument: it sends numbered requests, takes the answers
 * into member buffers for the subclass, and streams a file block by block. A transfer goes from
 * SendFile through block requests, each served by SendFileBlock, to EndFile. The request flags
 * decide what OnLinkReady or the handshake timer reports once the link is back. The transport
 * keeps only pointers to queued data, so whatever is sent lives in members until reported sent or
 * dropped.
 */
#include "instrument/link/CommStartupFE.h"

#include <algorithm>
#include <filesystem>

#include "instrument/link/AnalyzerLayouts.h"
#include "platform/os/Clock.h"

using NAnalyzer::Get32;
using NAnalyzer::Put32;

namespace {
constexpr int32_t kHandshakeMs = 1000;
}

CCommStartupFE::CCommStartupFE(CCommDataLink* link)
    : CCommStartupBase(link), CCommMonitor(link), m_startTime(static_cast<uint32_t>(platform::clock::WallTime())) {
  CCommMonitor::Attach();
  m_handshakeTimer.SetCallback([this] { OnHandshakeTimer(); });
}

CCommStartupFE::~CCommStartupFE() {
  m_handshakeTimer.Stop();
  CCommMonitor::Detach();
}

void CCommStartupFE::RequestLoaderMode() {
  m_request0 = true;
  SendMessage(0, nullptr, 0);
}

void CCommStartupFE::RequestApplicationStart() {
  m_request2 = true;
  // OnLinkReady and OnHandshakeTimer test m_request0 first, so a flag left over from
  // RequestLoaderMode would report the loader instead of the application.
  m_request0 = false;
  SendMessage(2, nullptr, 0);
}

void CCommStartupFE::SendStartTime() {
  Put32(m_startTimeBytes, m_startTime);
  SendMessage(17, m_startTimeBytes, 4);
}

bool CCommStartupFE::ParseDottedAddress(const CStr& text, uint8_t out[4]) {
  const char16_t* p = text.c_str();
  for (int part = 0; part < 4; ++part) {
    uint8_t value = 0;
    while (*p >= u'0' && *p <= u'9') value = static_cast<uint8_t>(value * 10 + (*p++ - u'0'));
    out[part] = value;
    if (part < 3) {
      if (*p != u'.') return false;
      ++p;
    }
  }
  return true;
}

bool CCommStartupFE::SendAddresses(const CStr& first, const CStr& second) {
  uint8_t a[4], b[4];
  // Both texts are parsed into locals first, so a bad one leaves m_addresses alone; a queued
  // message may still point there.
  if (!ParseDottedAddress(first, a) || !ParseDottedAddress(second, b)) return false;
  std::copy(a, a + 4, m_addresses);
  std::copy(b, b + 4, m_addresses + 4);
  SendMessage(10, m_addresses, 8);
  return true;
}

void CCommStartupFE::SendFile(const CStr& path, uint8_t fileId) {
  if (m_file.is_open()) m_file.close();
  m_file.clear();
  const std::filesystem::path file(path.ToUtf8());
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (!ec) m_file.open(file, std::ios::binary);
  m_fileHeader[0] = fileId;
  // The header has 32 bits for the size, so a larger file fails too. A failure sends nothing, but
  // the subclass still gets OnFileOpened with size 0 and then OnFileDone.
  if (ec || !m_file.is_open() || size > 0xFFFFFFFFu) {
    m_file.close();
    m_fileSize = 0;
    Put32(m_fileHeader + 1, 0);
    OnFileOpened(path, m_fileHeader);
    OnFileDone(fileId, kFileFailed);
    return;
  }
  m_fileSize = static_cast<uint32_t>(size);
  Put32(m_fileHeader + 1, m_fileSize);
  SendMessage(6, m_fileHeader, 5);
  OnFileOpened(path, m_fileHeader);
}

// The remaining length is computed only once offset is known to lie within the file, so it cannot
// wrap. With 100 bytes, offset 90 and size 20 fail because 10 remain.
void CCommStartupFE::SendFileBlock(uint32_t offset, uint32_t size) {
  // The instrument's offset and size are bounded by the file and by the block limit; a block outside
  // fails the transfer instead of reading past the file or allocating by the request.
  if (!m_file.is_open() || size == 0 || size > kMaxFileBlock || offset > m_fileSize || size > m_fileSize - offset) {
    EndFile(kFileFailed);
    return;
  }
  auto block = std::make_unique<uint8_t[]>(size);
  m_file.seekg(offset);
  m_file.read(reinterpret_cast<char*>(block.get()), size);
  if (!m_file) {
    EndFile(kFileFailed);
    return;
  }
  const uint8_t* data = block.get();
  // The block joins m_blocks before SendMessage, because over a connected terminal that call
  // reports it sent, and so frees it, before returning. After a false answer no report was made,
  // so the last entry is still this block.
  m_blocks.push_back(std::move(block));
  if (!SendMessage(8, data, size)) m_blocks.pop_back();
  OnFileProgress(offset, size);
}

void CCommStartupFE::EndFile(uint32_t status) {
  // Closed before the callback, so a SendFile made from OnFileDone keeps its newly opened file.
  m_file.close();
  OnFileDone(m_fileHeader[0], status);
}

void CCommStartupFE::OnMessageSent(uint8_t type, const uint8_t* data, uint32_t) {
  // Only type 8 carries a heap block; the other messages point into members or have no data.
  if (type != 8) return;
  m_blocks.erase(std::remove_if(m_blocks.begin(), m_blocks.end(), [data](const auto& b) { return b.get() == data; }),
                 m_blocks.end());
}

void CCommStartupFE::OnMessageDropped(uint8_t type, const uint8_t* data, uint32_t size) {
  OnMessageSent(type, data, size);
}

uint32_t CCommStartupFE::MaxMessageSize(uint8_t type) const {
  switch (type) {
    case 1:
    case 3: return kChunk;  // answers without data; whatever one chunk holds is ignored
    case 5: return kBootInfoSize;
    case 7: return 8;
    case 9: return 4;
    case 12: return kEventRecordSize;
    case 14: return kApplicationInfoSize;
    case 15: return 4;
    case 16: return kBoardInfoRoom;
    case 18: return 4;
    default: return 0;
  }
}

uint8_t* CCommStartupFE::GetReceiveBuffer(uint8_t type, uint32_t size) {
  // Each type has its buffer; what does not fit it gets none (fixed records must match exactly).
  switch (type) {
    case 5: return size <= kBootInfoSize ? m_bootInfo.data() : nullptr;
    case 7: return size == 8 ? m_blockRequest.data() : nullptr;
    case 9: return size <= 4 ? m_fileEnd.data() : nullptr;  // the analyzer may send the status as one byte
    case 12: return size <= kEventRecordSize ? m_eventRecord.data() : nullptr;
    case 14: return size <= kApplicationInfoSize ? m_applicationInfo.data() : nullptr;
    case 15: return size == 4 ? m_timeRecord.data() : nullptr;
    case 16: return size <= kBoardInfoRoom ? m_boardInfo.data() : nullptr;
    case 18: return size == 4 ? m_session.data() : nullptr;
    default: return nullptr;
  }
}

void CCommStartupFE::OnMessage(uint8_t type, uint8_t* buffer, uint32_t size) {
  if (type == 1 || type == 3) {
    GetMonitoredLink()->StartReset();
    return;
  }
  if (buffer == nullptr || size == 0) return;
  switch (type) {
    case 5:
      // Zeroing the tail keeps bytes of an earlier, longer record out of a shorter one. The
      // handler gets the member buffer itself, which the next record of this type overwrites.
      std::fill(m_bootInfo.begin() + size, m_bootInfo.end(), 0);
      OnBootInfo(m_bootInfo.data());
      break;
    case 7: SendFileBlock(Get32(m_blockRequest.data()), Get32(m_blockRequest.data() + 4)); break;
    case 9:
      std::fill(m_fileEnd.begin() + size, m_fileEnd.end(), 0);
      EndFile(Get32(m_fileEnd.data()));
      break;
    case 12:
      std::fill(m_eventRecord.begin() + size, m_eventRecord.end(), 0);
      OnEventRecord(m_eventRecord.data());
      break;
    case 14:
      std::fill(m_applicationInfo.begin() + size, m_applicationInfo.end(), 0);
      OnApplicationInfo(m_applicationInfo.data());
      break;
    case 15: OnTimeRequest(m_timeRecord.data()); break;
    case 16:
      std::fill(m_boardInfo.begin() + size, m_boardInfo.end(), 0);
      OnBoardInfo(m_boardInfo.data());
      break;
    case 18: OnSessionId(Get32(m_session.data())); break;
    default: break;
  }
}

void CCommStartupFE::RestartHandshake() {
  m_request0 = m_request2 = m_handshakeDone = false;
  m_handshakeTimer.Start(kHandshakeMs);
}

void CCommStartupFE::OnLinkReady() {
  CCommDataLink* link = GetMonitoredLink();
  if (!m_request0 && !m_request2) {
    m_handshakeDone = true;
    m_handshakeTimer.Stop();
    OnLinkIdle();
  } else if (link != nullptr && link->IsHeld()) {
    const bool loader = m_request0;
    m_handshakeDone = true;
    m_handshakeTimer.Stop();
    // Cleared before the callback, which may make a new request whose flag must survive.
    m_request0 = m_request2 = false;
    if (loader)
      OnLoaderReady();
    else
      OnApplicationStarted();
  } else {
    m_handshakeDone = false;
    m_handshakeTimer.Start(kHandshakeMs);
  }
}

// When the time runs out, a pending request is reported as fulfilled even if the link is not held.
// With none pending, a link that is not held is reset, as when no OnLinkReady follows
// RestartHandshake within 1000 ms.
void CCommStartupFE::OnHandshakeTimer() {
  if (m_handshakeDone) return;
  if (m_request0 || m_request2) {
    const bool loader = m_request0;
    m_request0 = m_request2 = false;
    m_handshakeDone = true;
    if (loader)
      OnLoaderReady();
    else
      OnApplicationStarted();
  } else if (GetMonitoredLink() != nullptr && !GetMonitoredLink()->IsHeld()) {
    GetMonitoredLink()->StartReset();
  }
}
