/*
 * Keeps items in a circular doubly linked list and moves a focus flag around it. A lone item
 * points to itself, so linking, unlinking and the ring walks need no null checks; a walk ends on
 * coming back to this item.
 */
#include "reports/render/itemwin/FocusItem.h"

CFocusItem::~CFocusItem() { Unlink(); }

void CFocusItem::TakeFocus() {
  if (!CanTakeFocus()) return;
  for (CFocusItem* item = m_next; item != this; item = item->m_next)
    if (item->m_hasFocus) item->LoseFocus();
  m_hasFocus = true;
}

void CFocusItem::FocusNext() { FocusFirstFound(true); }

void CFocusItem::FocusPrevious() { FocusFirstFound(false); }

void CFocusItem::FocusFirstFound(bool forward) {
  for (CFocusItem* item = forward ? m_next : m_previous; item != this;
       item = forward ? item->m_next : item->m_previous) {
    if (item->CanTakeFocus()) {
      item->TakeFocus();
      return;
    }
  }
  if (!CanTakeFocus())
    LoseFocus();
  else if (!m_hasFocus)
    TakeFocus();
}

void CFocusItem::LinkAfter(CFocusItem& other) {
  if (&other == this) return;
  // Unlinking comes first, since other.m_next may be this item and must be read afterwards.
  Unlink();
  m_previous = &other;
  m_next = other.m_next;
  other.m_next->m_previous = this;
  other.m_next = this;
}

void CFocusItem::Unlink() {
  m_previous->m_next = m_next;
  m_next->m_previous = m_previous;
  m_next = this;
  m_previous = this;
}
