// A container's child containers: opening, finding, showing and destroying them, and keeping them at
// their offset when the parent moves.
#include <algorithm>
#include <utility>

#include "ui/container/Container.h"
#include "ui/editors/EditorBase.h"

namespace win = platform::win;
using win::Hwnd;
using win::kNoWindow;

namespace {

// These two distances apply only while OffsetInParent has no recorded offset to return.
constexpr int kChildOffsetX = 13;
constexpr int kChildOffsetY = 35;

}  // namespace

// The index returned is the child's position in m_children, so it holds only until an earlier
// entry is erased. An entry is added once the frame exists; a failed frame gives -1 and leaves the
// list as it was.
int CContainer::OpenChild(CHVEditorBase* page, CCoordSubset* subset) {
  CContainer* child = subset ? new CContainer(subset, this, false) : new CContainer(this);
  child->m_showCaption = 0;
  if (!child->CreateFrame(win::Rect{})) return -1;
  m_children.push_back({child, page});
  return static_cast<int>(m_children.size()) - 1;
}

CContainer* CContainer::GetChild(int index) const {
  return index >= 0 && index < static_cast<int>(m_children.size()) ? m_children[index].child : nullptr;
}

int CContainer::FindChildIndex(uint32_t key) const {
  for (size_t i = 0; i < m_children.size(); ++i)
    for (const CHVEditorBase* page : m_children[i].child->m_pages)
      if (page->GetPageKey() == key) return static_cast<int>(i);
  return -1;
}

// The argument is only compared, not dereferenced, so this answers whether a pointer still names
// this container or one of its listed children.
CContainer* CContainer::FindChild(const CContainer* child) {
  if (child == this) return this;
  for (SChildEntry& entry : m_children)
    if (entry.child == child) return entry.child;
  return nullptr;
}

void CContainer::ShowChild(int index, int showCommand) {
  CContainer* child = GetChild(index);
  if (!child) return;
  win::WindowSystem& s = win::System();
  const Hwnd h = child->GetSafeHwnd();
  if (h == kNoWindow) return;
  // A minimised child comes back in the state of this frame: maximised if this frame is zoomed,
  // otherwise restored.
  if (showCommand == win::SW_SHOW && s.IsIconic(h))
    s.ShowWindow(h, s.IsZoomed(GetSafeHwnd()) ? win::SW_SHOWMAXIMIZED : win::SW_RESTORE);
  else
    s.ShowWindow(h, showCommand);
  // The position is set again after every command but hiding, because the parent may have moved
  // while the child was hidden or minimised and OnMoved skips such children.
  if (showCommand != win::SW_HIDE) {
    const win::Rect parent = s.GetRectInParent(GetSafeHwnd());
    const auto [dx, dy] = child->OffsetInParent();
    s.SetWindowPos(h, win::HWND_TOP, parent.left + dx, parent.top + dy, 0, 0, win::SWP_NOSIZE);
  }
}

void CContainer::ActivateChild(int index) {
  if (CContainer* child = GetChild(index)) {
    // ShowLaidOut returns early for a minimised frame, so the ShowChild call after it is what
    // restores one.
    child->ShowLaidOut(true);
    ShowChild(index, win::SW_SHOW);
  }
}

void CContainer::DestroyChild(int index) {
  // The entry stays in m_children here; it is RemoveChild, called from the child's OnClosing, that
  // takes it out.
  if (CContainer* child = GetChild(index))
    if (Hwnd h = child->GetSafeHwnd(); h != kNoWindow) win::System().DestroyWindow(h);
}

void CContainer::RemoveChild(CContainer* child) {
  m_children.erase(
      std::remove_if(m_children.begin(), m_children.end(), [child](const SChildEntry& e) { return e.child == child; }),
      m_children.end());
}

std::pair<int, int> CContainer::OffsetInParent() const {
  // Zero on both axes means no offset was recorded, so the defaults apply: with a parent at 100,
  // 50 the child lands at 113, 85. One nonzero axis is enough to use the recorded pair.
  if (m_offsetX || m_offsetY) return {m_offsetX, m_offsetY};
  return {kChildOffsetX, kChildOffsetY};
}

void CContainer::OnMoved(int, int) {
  win::WindowSystem& s = win::System();
  const Hwnd frame = GetSafeHwnd();
  if (frame == kNoWindow || !s.IsWindowVisible(frame)) return;
  // A minimised window's rect says nothing about where the user put it, so neither frame may be
  // iconic when the offset is taken. A child moved to 140, 90 over a parent at 100, 50 records 40,
  // 40.
  if (m_mode == kModeChild && m_parent && m_parent->GetSafeHwnd() != kNoWindow && !s.IsIconic(frame) &&
      !s.IsIconic(m_parent->GetSafeHwnd())) {
    const win::Rect mine = s.GetRectInParent(frame);
    const win::Rect parent = s.GetRectInParent(m_parent->GetSafeHwnd());
    m_offsetX = mine.left - parent.left;
    m_offsetY = mine.top - parent.top;
  }
  for (size_t i = 0; i < m_children.size(); ++i) {
    const Hwnd h = m_children[i].child->GetSafeHwnd();
    if (h == kNoWindow || !s.IsWindowVisible(h) || s.IsIconic(h)) continue;
    const CContainer* child = m_children[i].child;
    const win::Rect parent = s.GetRectInParent(frame);
    const auto [dx, dy] = child->OffsetInParent();
    // Without SWP_NOACTIVATE, dragging the parent would pass the activation to its children.
    // SWP_NOSIZE makes the two zero sizes ignored.
    s.SetWindowPos(h, win::HWND_TOP, parent.left + dx, parent.top + dy, 0, 0, win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  }
}
