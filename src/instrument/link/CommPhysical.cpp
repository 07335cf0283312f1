#include "instrument/link/CommPhysical.h"

CCommPhysical::~CCommPhysical() {
  if (m_handler != nullptr) m_handler->m_physical = nullptr;
}

const uint8_t* CCommPhysical::PeekFrame() const {
  return m_slots[m_read].state == kFull ? m_slots[m_read].data : nullptr;
}

uint16_t CCommPhysical::PeekFrameLength() const { return m_slots[m_read].state == kFull ? m_slots[m_read].length : 0; }

void CCommPhysical::ReleaseFrame() {
  SSlot& slot = m_slots[m_read];
  if (slot.state != kFull) return;
  slot.state = kFree;
  slot.length = 0;
  m_read = static_cast<uint8_t>((m_read + 1) % kSlotCount);
  OnSlotFreed();
}

uint8_t* CCommPhysical::BeginWrite() {
  SSlot& slot = m_slots[m_write];
  if (slot.state == kFull) return nullptr;
  slot.state = kFilling;
  return slot.data;
}

void CCommPhysical::CommitWrite(uint16_t length) {
  SSlot& slot = m_slots[m_write];
  if (slot.state != kFilling) return;
  slot.state = kFull;
  slot.length = length > kFrameRoom ? kFrameRoom : length;
  m_write = static_cast<uint8_t>((m_write + 1) % kSlotCount);
  if (m_handler != nullptr) m_handler->OnFrameReceived();
}

void CCommPhysical::NotifySendComplete() {
  if (m_handler != nullptr) m_handler->OnSendComplete();
}

void CCommPhysical::NotifyLinkUp() {
  if (m_handler != nullptr) m_handler->OnLinkUp();
}

void CCommPhysical::NotifyLinkDown() {
  if (m_handler != nullptr) m_handler->OnLinkDown();
}

void CCommPhysical::ClearRing() {
  for (SSlot& slot : m_slots) {
    slot.state = kFree;
    slot.length = 0;
  }
  m_read = m_write = 0;
}

CCommPhysicalEvH::~CCommPhysicalEvH() { Detach(); }

void CCommPhysicalEvH::Attach(CCommPhysical* physical) {
  Detach();
  m_physical = physical;
  if (physical != nullptr) {
    if (physical->m_handler != nullptr) physical->m_handler->m_physical = nullptr;
    physical->m_handler = this;
  }
}

void CCommPhysicalEvH::Detach() {
  if (m_physical != nullptr && m_physical->m_handler == this) m_physical->m_handler = nullptr;
  m_physical = nullptr;
}
