// The free list of a subset file: regions no live block uses, kept in offset order, joined when
// less than a block header apart, and handed out first fit.
#pragma once

#include <cstdint>
#include <vector>

#include "persistence/containers/DataContainer.h"

struct SFreeBlock {
  uint32_t offset = 0;
  uint32_t length = 0;
  bool operator==(const SFreeBlock&) const = default;
};

class CFreeList : public CDataContainer {
 public:
  static constexpr uint16_t kCapacityStep = 50;

  CFreeList() { SetDefaults(); }
  void SetDefaults() override;
  uint8_t GetVersion() const override { return 1; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  void Insert(uint32_t offset, uint32_t length);
  // The offset of the first block that holds size bytes, taken from its front; 0 when none fits.
  uint32_t FirstFit(uint32_t size);
  // Replaces the blocks by the given ones, joined as Insert joins them; the capacity stays.
  void Rebuild(const std::vector<SFreeBlock>& blocks);
  // Removes every block that starts at or beyond the limit.
  void TruncateAt(uint32_t limit);

  const std::vector<SFreeBlock>& GetBlocks() const { return m_blocks; }
  uint16_t GetCapacity() const { return m_capacity; }
  // Raises the capacity to a whole number of steps known in advance; it never shrinks.
  void ReserveCapacity(uint16_t capacity);

  // Offset order; of two blocks at one offset the longer comes first.
  static void Order(std::vector<SFreeBlock>& blocks);

 private:
  void GrowCapacity();

  uint16_t m_capacity = kCapacityStep;
  std::vector<SFreeBlock> m_blocks;
};
