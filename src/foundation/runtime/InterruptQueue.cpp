/*
 * Keeps one ring of pending entries per queue and lists the live queues in creation order, so that
 * one idle pass can give each a turn. The ring lies between m_read and m_write, and equal indexes
 * mean empty, so one slot stays free. ServeInterruptQueues works on a copy of the list and checks
 * each pointer against the real list before touching it.
 */
#include "foundation/runtime/InterruptQueue.h"

#include <algorithm>

namespace {

std::vector<CInterruptQueue*>& Queues() {
  static std::vector<CInterruptQueue*> queues;
  return queues;
}

bool IsLive(CInterruptQueue* queue) {
  auto& queues = Queues();
  return std::find(queues.begin(), queues.end(), queue) != queues.end();
}

}  // namespace

CInterruptQueue::CInterruptQueue(int32_t ownerTag) : m_ownerTag(ownerTag) {
  m_slots.elements.assign(kInitialSlots, nullptr);
  Queues().push_back(this);
}

CInterruptQueue::~CInterruptQueue() {
  auto& queues = Queues();
  queues.erase(std::remove(queues.begin(), queues.end(), this), queues.end());
  DiscardAll();
}

void CInterruptQueue::Post(CInteruptFunc* entry) {
  auto& slots = m_slots.elements;
  slots[m_write] = entry;
  m_write = Next(m_write);
  // Equal indexes would now read as empty, so a free slot goes in at the head and the head moves
  // past it. With 10 slots and both at 3, the table grows to 11, m_read becomes 4 and slot 3 takes
  // the next post.
  if (m_write == m_read) {
    slots.insert(slots.begin() + m_read, nullptr);
    m_read = Next(m_read);
  }
}

bool CInterruptQueue::RunNext() {
  if (IsEmpty()) return false;
  // A step that serves the queue again gets true, but no second step starts inside it.
  if (m_busy != 0) return true;
  m_busy = 1;
  if (CInteruptFunc* entry = m_slots.elements[m_read]) {
    CInteruptFunc* next = entry->Run();
    // A post during the step may have grown the table and moved the head; it stays at the read index.
    m_slots.elements[m_read] = next;
  } else {
    m_read = Next(m_read);
  }
  m_busy = 0;
  return true;
}

void CInterruptQueue::DiscardAll() {
  auto& slots = m_slots.elements;
  for (uint16_t i = m_read; i != m_write; i = Next(i)) {
    CInteruptFunc* entry = slots[i];
    slots[i] = nullptr;
    if (entry != nullptr) entry->Discard();
  }
  m_read = m_write;
}

bool CInterruptQueue::Remove(CInteruptFunc* entry) {
  if (entry == nullptr) return false;
  auto& slots = m_slots.elements;
  for (uint16_t i = m_read; i != m_write; i = Next(i)) {
    if (slots[i] == entry) {
      slots[i] = nullptr;
      entry->Discard();
      return true;
    }
  }
  return false;
}

bool ServeInterruptQueues() {
  // A step may create or destroy queues; serve the ones alive at the start that are still alive.
  std::vector<CInterruptQueue*> queues = Queues();
  bool worked = false;
  for (CInterruptQueue* queue : queues)
    if (IsLive(queue) && !queue->IsEmpty() && queue->RunNext()) worked = true;
  return worked;
}
