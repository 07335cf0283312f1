/*
 * Manages the unused regions of a file as a sorted block list and stores it as a fixed-size
 * record. Insert sorts and joins, FirstFit cuts from the front of a block, and both keep offset
 * order. The capacity is the number of slots in the record, two of them taken by marks, and it
 * only grows until SetDefaults resets it.
 */
#include "persistence/subsetfile/FreeList.h"

#include <algorithm>

#include "persistence/subsetfile/SubsetFileFormat.h"

namespace {
constexpr uint32_t kStartMark = 0xFFFFFFFF;
constexpr uint32_t kEndMark = 0x7FFFFFFF;
}  // namespace

void CFreeList::SetDefaults() {
  m_capacity = kCapacityStep;
  m_blocks.clear();
}

void CFreeList::Order(std::vector<SFreeBlock>& blocks) {
  std::stable_sort(blocks.begin(), blocks.end(), [](const SFreeBlock& a, const SFreeBlock& b) {
    return a.offset != b.offset ? a.offset < b.offset : a.length > b.length;
  });
}

void CFreeList::GrowCapacity() {
  // The next whole step above the blocks and both marks: 47 blocks give 50, 48 give 100. The cap
  // of 65500 is the largest multiple of 50 that fits 16 bits.
  size_t wanted = ((m_blocks.size() + 2) / kCapacityStep) * kCapacityStep + kCapacityStep;
  if (wanted > m_capacity) m_capacity = static_cast<uint16_t>(std::min<size_t>(wanted, 0xFFFF / 50 * 50));
}

// The argument must not be this list's own GetBlocks(), which the clear would empty before it is
// read.
void CFreeList::Rebuild(const std::vector<SFreeBlock>& blocks) {
  m_blocks.clear();
  for (const auto& b : blocks) Insert(b.offset, b.length);
}

void CFreeList::ReserveCapacity(uint16_t capacity) {
  // Stored as given, so pass a multiple of kCapacityStep; loading refuses a record with any other
  // capacity.
  if (capacity > m_capacity) m_capacity = capacity;
}

void CFreeList::Insert(uint32_t offset, uint32_t length) {
  if (length == 0) return;
  m_blocks.push_back({offset, length});
  Order(m_blocks);
  std::vector<SFreeBlock> joined;
  for (const auto& q : m_blocks) {
    if (!joined.empty()) {
      SFreeBlock& p = joined.back();
      // In 64 bits, since offset plus length may pass the 32-bit range.
      uint64_t pEnd = uint64_t(p.offset) + p.length;
      // Gaps up to and including the header size are swallowed: (100, 50) and (150, 20) become
      // (100, 70). The maximum below keeps the end when the second block lies inside the first.
      if (pEnd + NSubsetFile::kBlockHeaderSize >= q.offset) {
        uint64_t end = std::max<uint64_t>(pEnd, uint64_t(q.offset) + q.length);
        p.length = static_cast<uint32_t>(end - p.offset);
        continue;
      }
    }
    joined.push_back(q);
  }
  m_blocks = std::move(joined);
  GrowCapacity();
}

uint32_t CFreeList::FirstFit(uint32_t size) {
  if (size == 0 || size >= 0x7FFFFFFF) return 0;
  for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
    if (it->length < size) continue;
    uint32_t offset = it->offset;
    // A request for 100 from (1000, 300) returns 1000 and leaves (1100, 200), so the order holds
    // without sorting.
    it->offset += size;
    it->length -= size;
    if (it->length == 0) m_blocks.erase(it);
    return offset;
  }
  return 0;
}

void CFreeList::TruncateAt(uint32_t limit) {
  // A block that straddles the limit is cut there, so nothing behind the limit stays claimed.
  std::erase_if(m_blocks, [limit](const SFreeBlock& b) { return b.offset >= limit; });
  // The blocks left all start below the limit, so the subtraction cannot wrap or give zero.
  for (auto& b : m_blocks)
    if (uint64_t(b.offset) + b.length > limit) b.length = limit - b.offset;
}

void CFreeList::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  if (archive.IsStoring()) {
    GrowCapacity();
    if (m_blocks.size() + 2 >= m_capacity) {  // more blocks than the record can count
      archive.SetFail();
      return;
    }
    uint16_t capacity = m_capacity;
    uint16_t n = static_cast<uint16_t>(m_blocks.size() + 2);
    archive.Transfer(capacity);
    archive.Transfer(n);
    // Slot 0 holds the start mark, the blocks follow, slot n - 1 holds the end mark and the rest
    // stay zero. Two blocks give n = 4.
    std::vector<uint32_t> slots(size_t(capacity) * 2, 0);
    slots[0] = kStartMark;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
      slots[2 * (i + 1)] = m_blocks[i].offset;
      slots[2 * (i + 1) + 1] = m_blocks[i].length;
    }
    slots[2 * (n - 1)] = kEndMark;
    for (auto& v : slots) archive.Transfer(v);
    return;
  }
  uint16_t capacity = 0, n = 0;
  archive.Transfer(capacity);
  archive.Transfer(n);
  // A capacity of whole steps above n (the blocks and both marks): a writer relies on that room.
  if (!archive.IsGood() || capacity < kCapacityStep || capacity % kCapacityStep != 0 || n >= capacity ||
      !archive.CheckCount(capacity, 8)) {
    archive.SetFail();
    return;
  }
  std::vector<SFreeBlock> blocks;
  // Reads every slot, used or not, so the archive ends up behind the record; the marks are skipped
  // by position.
  for (uint16_t i = 0; i < capacity; ++i) {
    SFreeBlock b;
    archive.Transfer(b.offset);
    archive.Transfer(b.length);
    if (i >= 1 && i + 1 < n) blocks.push_back(b);
  }
  if (!archive.IsGood()) return;
  // Later joins and cuts rely on offset order, so the stored order is not taken for granted.
  // Members change only after a complete read.
  Order(blocks);
  m_capacity = capacity;
  m_blocks = std::move(blocks);
}
