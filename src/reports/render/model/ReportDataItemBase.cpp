/*
 * Changes an item's rectangle or placement and then tells its views, with a change code for the
 * kind of change. The three rectangle setters return early when nothing would change, so views are
 * not called for nothing. Links to other items are plain pointers that this class does not own.
 */
#include "reports/render/model/ReportDataItemBase.h"

void MakeItemRect(SItemRect& out, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  out = SItemRect{left, top, right, bottom};
}

void OffsetItemRect(SItemRect& rect, int32_t dx, int32_t dy) {
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;
}

bool ItemRectDiffers(const SItemRect& a, const SItemRect& b) { return !(a == b); }

void CReportDataItemBase::SetRect(const SItemRect& rect, bool notify) {
  if (!ItemRectDiffers(rect, m_rect)) return;
  m_rect = rect;
  if (notify) NotifyViews(kChangeRectSet);
}

void CReportDataItemBase::MoveTo(int32_t left, int32_t top, bool notify) {
  if (left == m_rect.left && top == m_rect.top) return;
  OffsetItemRect(m_rect, left - m_rect.left, top - m_rect.top);
  if (notify) NotifyViews(kChangeMoved);
}

void CReportDataItemBase::SetSize(int32_t width, int32_t height, bool notify) {
  if (width == GetWidth() && height == GetHeight()) return;
  // The bounds are inclusive: width 100 at left 50 gives right 149. Left and top stay put.
  m_rect.right = m_rect.left + width - 1;
  m_rect.bottom = m_rect.top + height - 1;
  if (notify) NotifyViews(kChangeResized);
}

void CReportDataItemBase::ResetPlacement() {
  m_horzMode = kPlaceFree;
  m_vertMode = kPlaceFree;
  m_anchor = m_firstDependent = m_horzAnchor = m_extraLink = nullptr;
  m_vertGap = m_horzGap = 0;
  m_extraGaps[0] = m_extraGaps[1] = 0;
  NotifyViews(kChangePlacement);
}

void CReportDataItemBase::AnchorTo(CReportDataItemBase* item, int32_t gap) {
  if (!item || item == this || item->m_anchor == this) return;
  m_vertMode = kPlaceBelowAnchor;
  m_anchor = item;
  m_vertGap = gap;
  // Only the first item anchored here is remembered; later ones are reachable only through their
  // own m_anchor.
  if (!item->m_firstDependent) item->m_firstDependent = this;
  NotifyViews(kChangePlacement);
}

bool CReportDataItemBase::IsUnlinked() const { return !m_anchor && !m_firstDependent && !m_horzAnchor && !m_extraLink; }
