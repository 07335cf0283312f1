// CScrRecBlockSet: the recorded-block set of a script channel: 256 blocks of 1,024 bytes, each a header
// (u16 identity, u16 channel count, u16 first count, 2 bytes, u16 record count, 2 bytes) and records of
// (channels + 1) 32-bit words: a leading word, then one f32 value per channel.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CScrRecBlockSet {
 public:
  static constexpr int kBlocks = 256;
  static constexpr uint32_t kBlockSize = 1024;
  static constexpr uint32_t kHeader = 12;

  CScrRecBlockSet();

  void Restart();
  void Clear();
  void Close() { m_open = false; }
  bool IsOpen() const { return m_open; }

  // Starts recording into the block (channels: the values per record, at most what fits one record).
  void RecordBlock(uint16_t block, uint16_t channels = 1);
  uint16_t Channels(uint16_t block) const;
  uint16_t Records(uint16_t block) const;
  // Sets value index of the block's record being written; an index at or past its channels is ignored.
  void SetValue(uint16_t block, uint16_t index, float value);
  // Ends the record being written; false when the block is full.
  bool Commit(uint16_t block);
  // The blocks from first (records from firstRecord on in the first one) into a reply: per block the
  // header and its records, as many whole blocks as fit maxBytes.
  std::vector<uint8_t> Read(uint16_t first, uint16_t firstRecord, uint32_t maxBytes) const;
  // Per recorded block: identity, channels, records.
  struct SInfo {
    uint16_t id;
    uint16_t channels;
    uint16_t records;
  };
  std::vector<SInfo> List() const;

 private:
  struct SBlock {
    std::array<uint8_t, kBlockSize> bytes{};
    bool used = false;
    std::vector<float> pending;
  };
  uint32_t RecordBytes(uint16_t channels) const { return 4u * (channels + 1u); }
  std::vector<SBlock> m_blocks;
  bool m_open = false;
};
