// CSimulateStartupArm: the demonstration analyzer's side of the start-up protocol (channel 0): its
// application and board information, and the firmware fetched block by block into a running checksum.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "instrument/link/CommStartupFE.h"

class CSimulateStartupArm : public CCommStartupBase {
 public:
  static constexpr uint32_t kBlock = 31744;
  static constexpr uint32_t kChecksumOffset = 8;
  static constexpr uint32_t kBootTextOffset = 12;
  static constexpr uint32_t kApplicationTextOffset = 44;

  CSimulateStartupArm(CCommDataLink* link, int mode);
  ~CSimulateStartupArm() override;

  const uint8_t* GetBoardInfo() const { return m_board.data(); }
  // The blocks asked for so far (offset, size).
  const std::vector<std::pair<uint32_t, uint32_t>>& BlocksAsked() const { return m_asked; }

 protected:
  uint8_t* GetReceiveBuffer(uint8_t type, uint32_t size) override;
  void OnMessage(uint8_t type, uint8_t* buffer, uint32_t size) override;
  void OnMessageSent(uint8_t type, const uint8_t* data, uint32_t size) override;
  void OnMessageDropped(uint8_t type, const uint8_t* data, uint32_t size) override;

 private:
  void Send(uint8_t type, const uint8_t* data, uint32_t size);
  void AskBlock();

  int m_mode;
  std::array<uint8_t, CCommStartupFE::kBoardInfoSize> m_board{};
  uint8_t m_fileHeader[5] = {};
  uint32_t m_offset = 0;
  uint32_t m_size = 0;
  std::vector<uint8_t> m_receive;
  uint8_t m_request10[8] = {};
  uint8_t m_request17[4] = {};
  std::vector<std::pair<uint32_t, uint32_t>> m_asked;
  std::map<const uint8_t*, std::unique_ptr<std::vector<uint8_t>>> m_sent;
};
