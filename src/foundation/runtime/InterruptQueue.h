// Idle-time call queues: long work on the user-interface thread cut into steps. Each queue runs one
// step of its head entry per idle pass; an entry stays at the head while its step returns it again.
#pragma once

#include <cstdint>
#include <vector>

class CInteruptFunc {
 public:
  virtual ~CInteruptFunc() = default;
  // One step; answers the entry that takes this slot: itself to run again, another entry to continue
  // with, or nullptr when the work is finished (an entry that finishes usually deletes itself first).
  virtual CInteruptFunc* Run() = 0;
  // Called for an entry removed unrun.
  virtual void Discard() { delete this; }
};

// The slot table of a queue (only its elements are used).
struct CIntrFuncPtrTable {
  std::vector<CInteruptFunc*> elements;
};

class CInterruptQueue {
 public:
  static constexpr uint16_t kInitialSlots = 10;

  explicit CInterruptQueue(int32_t ownerTag);
  ~CInterruptQueue();
  CInterruptQueue(const CInterruptQueue&) = delete;
  CInterruptQueue& operator=(const CInterruptQueue&) = delete;

  // Appends an entry; a full table grows by one slot.
  void Post(CInteruptFunc* entry);
  // Serves the queue once; true when it did or may still do work.
  bool RunNext();
  void DiscardAll();
  // Discards a pending entry; false when it is not pending.
  bool Remove(CInteruptFunc* entry);

  bool IsEmpty() const { return m_read == m_write; }
  int32_t GetOwnerTag() const { return m_ownerTag; }
  uint16_t GetSlotCount() const { return static_cast<uint16_t>(m_slots.elements.size()); }

 private:
  uint16_t Next(uint16_t index) const { return static_cast<uint16_t>((index + 1) % m_slots.elements.size()); }

  int32_t m_ownerTag;
  uint16_t m_read = 0;
  uint16_t m_write = 0;
  CIntrFuncPtrTable m_slots;
  int16_t m_busy = 0;
};

// Serves every queue once, in order of creation; true when any queue did work.
bool ServeInterruptQueues();
