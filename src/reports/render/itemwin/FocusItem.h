// The keyboard-focus face of an item window: items link into a ring, and at most one item of a ring
// holds the focus flag.
#pragma once

class CFocusItem {
 public:
  CFocusItem() = default;
  CFocusItem(const CFocusItem&) = delete;
  CFocusItem& operator=(const CFocusItem&) = delete;
  // Unlinks the item from its ring.
  virtual ~CFocusItem();

  virtual bool CanTakeFocus() const { return false; }
  // Takes the flag from every other item of the ring; nothing when the item cannot take the focus.
  virtual void TakeFocus();
  virtual void LoseFocus() { m_hasFocus = false; }

  // The next (previous) item of the ring that can take the focus takes it; without one this item keeps
  // the focus when it can take it and loses it otherwise.
  void FocusNext();
  void FocusPrevious();

  // Moves the item out of its ring into the ring of the other item, right after it.
  void LinkAfter(CFocusItem& other);
  void Unlink();

  bool HasFocus() const { return m_hasFocus; }
  CFocusItem* GetNext() const { return m_next; }
  CFocusItem* GetPrevious() const { return m_previous; }

 private:
  void FocusFirstFound(bool forward);

  CFocusItem* m_next = this;
  CFocusItem* m_previous = this;
  bool m_hasFocus = false;
};
