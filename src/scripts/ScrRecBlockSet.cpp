/*
 * Collects measured values into fixed-size blocks whose bytes already have the layout of a reply,
 * so reading is plain copying. RecordBlock has to prepare a block first; SetValue then gathers
 * values in a pending row, and Commit turns that row into one record and raises the count in the
 * header. Channel and record counts live only in the header bytes, which Channels and Records
 * decode. A block that was not prepared ignores values, refuses commits and ends a Read.
 */
#include "scripts/ScrRecBlockSet.h"

#include <algorithm>
#include <cstring>

namespace {
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
}  // namespace

CScrRecBlockSet::CScrRecBlockSet() : m_blocks(kBlocks) {}

void CScrRecBlockSet::Restart() {
  Clear();
  m_open = true;
}

void CScrRecBlockSet::Clear() {
  for (SBlock& b : m_blocks) {
    b.bytes.fill(0);
    b.used = false;
    b.pending.clear();
  }
}

void CScrRecBlockSet::RecordBlock(uint16_t block, uint16_t channels) {
  if (block >= kBlocks) return;
  // One record must fit behind the header: (1024 - 12) / 4 - 1 = 252 channels, whose record of 4 *
  // 253 = 1012 bytes fills the block exactly.
  const uint16_t most = static_cast<uint16_t>((kBlockSize - kHeader) / 4 - 1);
  SBlock& b = m_blocks[block];
  b.bytes.fill(0);
  b.used = true;
  Put16(b.bytes.data(), block);
  Put16(b.bytes.data() + 2, std::clamp<uint16_t>(channels, 1, most));
  b.pending.assign(Get16(b.bytes.data() + 2), 0.0f);
}

uint16_t CScrRecBlockSet::Channels(uint16_t block) const {
  return block < kBlocks ? Get16(m_blocks[block].bytes.data() + 2) : 0;
}

uint16_t CScrRecBlockSet::Records(uint16_t block) const {
  return block < kBlocks ? Get16(m_blocks[block].bytes.data() + 8) : 0;
}

void CScrRecBlockSet::SetValue(uint16_t block, uint16_t index, float value) {
  if (block >= kBlocks || !m_blocks[block].used) return;
  SBlock& b = m_blocks[block];
  if (index < b.pending.size()) b.pending[index] = value;
}

bool CScrRecBlockSet::Commit(uint16_t block) {
  if (block >= kBlocks || !m_blocks[block].used) return false;
  SBlock& b = m_blocks[block];
  const uint16_t channels = Channels(block);
  const uint16_t records = Records(block);
  const uint32_t at = kHeader + records * RecordBytes(channels);
  // With one channel a record takes 8 bytes, so 126 fit and the next Commit returns false, leaving
  // the pending values as they are.
  if (at + RecordBytes(channels) > kBlockSize) return false;
  uint8_t* r = b.bytes.data() + at;
  std::memset(r, 0, 4);
  for (uint16_t i = 0; i < channels; ++i) std::memcpy(r + 4 + 4 * i, &b.pending[i], 4);
  // A channel not set before the next Commit is then stored as 0 instead of repeating its last
  // value.
  std::fill(b.pending.begin(), b.pending.end(), 0.0f);
  Put16(b.bytes.data() + 8, static_cast<uint16_t>(records + 1));
  return true;
}

std::vector<uint8_t> CScrRecBlockSet::Read(uint16_t first, uint16_t firstRecord, uint32_t maxBytes) const {
  std::vector<uint8_t> out;
  for (uint32_t block = first; block < static_cast<uint32_t>(kBlocks); ++block) {
    const SBlock& b = m_blocks[block];
    // The first unused block ends the reply: with 0, 1 and 3 in use, a read from 0 gives 0 and 1,
    // while List names all three.
    if (!b.used) break;
    const uint16_t channels = Channels(static_cast<uint16_t>(block));
    const uint16_t records = Records(static_cast<uint16_t>(block));
    // Limited to the records present, so the subtraction below cannot wrap; a start past the end
    // yields a header with count 0.
    const uint16_t skip = block == first ? std::min(firstRecord, records) : 0;
    const uint32_t size = kHeader + static_cast<uint32_t>(records - skip) * RecordBytes(channels);
    if (out.size() + size > maxBytes) break;
    const size_t at = out.size();
    out.insert(out.end(), b.bytes.begin(), b.bytes.begin() + kHeader);
    // The copied header still holds the full count; it has to match the records that follow it.
    Put16(out.data() + at + 8, static_cast<uint16_t>(records - skip));
    const auto* from = b.bytes.data() + kHeader + skip * RecordBytes(channels);
    out.insert(out.end(), from, from + (size - kHeader));
  }
  return out;
}

std::vector<CScrRecBlockSet::SInfo> CScrRecBlockSet::List() const {
  std::vector<SInfo> out;
  for (uint16_t block = 0; block < kBlocks; ++block)
    if (m_blocks[block].used) out.push_back(SInfo{block, Channels(block), Records(block)});
  return out;
}
