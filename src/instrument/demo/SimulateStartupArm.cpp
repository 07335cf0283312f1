/*
 * Plays the instrument's end of the start-up exchange, answering numbered messages from one
 * in-memory board image. Message 6 brings a file header and starts a download: AskBlock requests a
 * range, the matching message 8 is added to a checksum kept in the image, and the next range is
 * requested until the file size is reached. GetReceiveBuffer picks the member an incoming body
 * lands in, and OnMessage then works on it.
 */
#include "instrument/demo/SimulateStartupArm.h"

#include <algorithm>
#include <cstring>

#include "foundation/numbers/Crc16.h"
#include "instrument/link/AnalyzerLayouts.h"

using NAnalyzer::Get16;
using NAnalyzer::Get32;
using NAnalyzer::Put16;
using NAnalyzer::Put32;

namespace {
// Copies no terminating zero: a text ends where zeroed board bytes follow it.
void PutText(uint8_t* at, const char* text) { std::memcpy(at, text, std::strlen(text)); }
uint32_t FileSize(const uint8_t* header) { return Get32(header + 1); }
}  // namespace

CSimulateStartupArm::CSimulateStartupArm(CCommDataLink* link, int mode) : CCommStartupBase(link), m_mode(mode) {
  uint8_t* b = m_board.data();
  Put32(b, 1);
  PutText(b + kBootTextOffset, "Demo Boot Block");
  PutText(b + kApplicationTextOffset, "Demo Application");
  PutText(b + 84 + 1, "mmddyy");
  PutText(b + 84 + 7, "000/00000/00");
}

CSimulateStartupArm::~CSimulateStartupArm() = default;

uint8_t* CSimulateStartupArm::GetReceiveBuffer(uint8_t type, uint32_t size) {
  switch (type) {
    case 6: return size == 5 ? m_fileHeader : nullptr;
    case 10: return size == 8 ? m_request10 : nullptr;
    case 17: return size == 4 ? m_request17 : nullptr;
    case 8:
      // Only the block asked for.
      if (size != m_size) return nullptr;
      m_receive.assign(size, 0);
      return m_receive.data();
    default: return nullptr;
  }
}

// The body is copied, so a caller may pass a local array or the live board image. The copy enters
// m_sent before SendMessage, so a completion reported from inside that call finds it; moving the
// unique_ptr leaves the address p unchanged.
void CSimulateStartupArm::Send(uint8_t type, const uint8_t* data, uint32_t size) {
  auto owned = std::make_unique<std::vector<uint8_t>>(data, data + size);
  const uint8_t* p = size != 0 ? owned->data() : nullptr;
  if (p != nullptr) m_sent.emplace(p, std::move(owned));
  if (!SendMessage(type, p, size)) m_sent.erase(p);
}

void CSimulateStartupArm::OnMessageSent(uint8_t, const uint8_t* data, uint32_t) { m_sent.erase(data); }
void CSimulateStartupArm::OnMessageDropped(uint8_t, const uint8_t* data, uint32_t) { m_sent.erase(data); }

void CSimulateStartupArm::AskBlock() {
  m_asked.emplace_back(m_offset, m_size);
  uint8_t ask[8];
  Put32(ask, m_offset);
  Put32(ask + 4, m_size);
  Send(7, ask, 8);
}

void CSimulateStartupArm::OnMessage(uint8_t type, uint8_t* buffer, uint32_t size) {
  uint8_t* b = m_board.data();
  switch (type) {
    case 0:
      b[4] = 0;
      Send(1, nullptr, 0);
      break;
    case 2:
      b[4] = 1;
      Send(3, nullptr, 0);
      break;
    case 4:
      if (m_mode == 0)
        Send(14, b, CCommStartupFE::kApplicationInfoSize);
      else
        Send(16, b, CCommStartupFE::kBoardInfoSize);
      break;
    case 6:
      if (buffer == nullptr) break;
      m_offset = 0;
      m_size = std::min(kBlock, FileSize(m_fileHeader));
      Put32(b + kChecksumOffset, 0);
      m_asked.clear();
      if (m_size != 0) AskBlock();
      break;
    case 8: {
      if (buffer == nullptr || size != m_size) break;
      // The low 16 bits of the stored word seed the next block, so the checksum runs on across
      // blocks. It is computed before m_receive is emptied, since buffer may point into it.
      const auto crc = static_cast<uint16_t>(Get32(b + kChecksumOffset));
      Put32(b + kChecksumOffset, UpdateCrc16(buffer, size, crc));
      m_receive.clear();
      m_receive.shrink_to_fit();
      const uint32_t total = FileSize(m_fileHeader);
      if (m_offset + m_size >= total) {
        std::memset(b + kApplicationTextOffset, 0, 32);
        PutText(b + kApplicationTextOffset, "Demo Application");
        const uint8_t status = 0;
        Send(9, &status, 1);
        m_size = 0;
      } else {
        m_offset += m_size;
        // The last block is cut to what remains: 70000 bytes are asked for as 31744 at 0, 31744 at
        // 31744 and 6512 at 63488.
        m_size = std::min(kBlock, total - m_offset);
        AskBlock();
      }
      break;
    }
    case 11: {
      const uint8_t zero[4] = {};
      Send(15, zero, 4);
      break;
    }
    case 17:
      if (buffer != nullptr) Send(18, m_request17, 4);
      break;
    default: break;
  }
}
