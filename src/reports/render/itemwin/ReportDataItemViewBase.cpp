/*
 * Places the window of a report item on screen and on pages. Item rectangles are in hundredths of
 * an inch and are converted to pixels with the window's or the device's resolution. While frozen,
 * the view works on its own pixel rectangle instead of the item's, and the setters branch on that.
 * Links between windows form rows and below-anchor relations; pagination reads the placements of
 * the anchor's row, so that row has to be paginated first. Position and size changes are compared
 * with the last applied rectangle before the window is touched.
 */
#include "reports/render/itemwin/ReportDataItemViewBase.h"

#include <algorithm>

#include "platform/win/paint/DeviceContext.h"
#include "platform/win/WindowSystem.h"

using platform::win::DeviceContext;
using platform::win::Hwnd;
using platform::win::Rect;

namespace {

// (ppi * v + 50) / 100, truncated toward zero.
int32_t ToPixels(int32_t ppi, int32_t hundredths) {
  // The product is taken in 64 bits so that it cannot overflow, and adding 50 rounds: at 96 ppi,
  // 34 hundredths give 3314 / 100 = 33 pixels.
  return static_cast<int32_t>((int64_t{ppi} * hundredths + 50) / 100);
}

// (v * 100 + 50) / ppi; the caller makes sure ppi is not 0.
int32_t ToHundredths(int32_t ppi, int32_t pixels) { return static_cast<int32_t>((int64_t{pixels} * 100 + 50) / ppi); }

}  // namespace

CReportDataItemViewBase::~CReportDataItemViewBase() {
  m_deferred.clear();
  m_placements.clear();
  // The neighbours must not keep links to a window that is gone.
  UnlinkFromOthers();
}

void CReportDataItemViewBase::UnlinkFromOthers() {
  // A back link is cleared only while it still points here, as another window may have replaced it
  // through AnchorRightOf or AnchorBelow. This window's own links stay as they are; ResetAnchors
  // clears them itself.
  if (m_leftNeighbour && m_leftNeighbour->m_rightNeighbour == this) m_leftNeighbour->m_rightNeighbour = nullptr;
  if (m_rightNeighbour && m_rightNeighbour->m_leftNeighbour == this) m_rightNeighbour->m_leftNeighbour = nullptr;
  if (m_anchorAbove && m_anchorAbove->m_dependentBelow == this) m_anchorAbove->m_dependentBelow = nullptr;
  if (m_dependentBelow && m_dependentBelow->m_anchorAbove == this) m_dependentBelow->m_anchorAbove = nullptr;
}

void CReportDataItemViewBase::Attach(CReportDataItemBase* item) {
  TUpdateViewBase<CReportDataItemBase>::Attach(item);
  if (item && m_frozen) SetRect(item->GetRect(), true);
}

bool CReportDataItemViewBase::IsInteractive() const { return GetItem() != nullptr && GetItem()->IsInteractive(); }

void CReportDataItemViewBase::AttachToParent(CReportDataItemBase* item, Hwnd parent) {
  m_host = platform::win::System().FindHandler<CItemWindowHost>(parent);
  // The resolution has to be known before Attach, which converts the item's rectangle to pixels
  // when the view is frozen.
  SetDefaultPixelsPerInch(parent);
  if (item) Attach(item);
}

void CReportDataItemViewBase::SetDefaultPixelsPerInch(Hwnd window) {
  std::unique_ptr<DeviceContext> dc = platform::win::System().GetDC(window);
  if (!dc) return;
  m_ppiX = dc->GetDpiX();
  m_ppiY = dc->GetDpiY();
}

void CReportDataItemViewBase::SetVerticalOffset(int32_t hundredths) {
  m_verticalOffset = hundredths;
  MoveWindowToRect();
}

void CReportDataItemViewBase::SetScrollOffset(int32_t x, int32_t y) {
  m_scrollX = x;
  m_scrollY = y;
}

SItemRect CReportDataItemViewBase::GetRect() const {
  if (m_frozen) {
    if (m_ppiX == 0 || m_ppiY == 0) return {};
    return {ToHundredths(m_ppiX, m_frozenRect.left), ToHundredths(m_ppiY, m_frozenRect.top),
            ToHundredths(m_ppiX, m_frozenRect.right), ToHundredths(m_ppiY, m_frozenRect.bottom)};
  }
  return GetItem() ? GetItem()->GetRect() : SItemRect{};
}

Rect CReportDataItemViewBase::GetScaledRect() const {
  if (m_frozen) return m_frozenRect;
  if (!GetItem() || m_ppiX == 0) return {};
  const SItemRect& r = GetItem()->GetRect();
  // The 1 added puts right and bottom just past the last pixel: at 96 ppi, item edges 0 and 99
  // become 0 and 96.
  Rect out{ToPixels(m_ppiX, r.left), ToPixels(m_ppiY, r.top), ToPixels(m_ppiX, r.right) + 1,
           ToPixels(m_ppiY, r.bottom) + 1};
  out.Offset(0, ToPixels(m_ppiX, m_verticalOffset));
  return out;
}

void CReportDataItemViewBase::ReadDeviceResolution(const DeviceContext& dc) {
  m_devicePpiX = dc.GetDpiX();
  m_devicePpiY = dc.GetDpiY();
}

Rect CReportDataItemViewBase::GetDeviceRect(DeviceContext& dc) {
  if (!GetItem()) return {};
  // This also updates the stored device resolution, which PaginateAs uses afterwards for the gap
  // below an anchor.
  ReadDeviceResolution(dc);
  const SItemRect r = GetRect();
  Rect out{ToPixels(m_devicePpiX, r.left), ToPixels(m_devicePpiY, r.top), ToPixels(m_devicePpiX, r.right),
           ToPixels(m_devicePpiY, r.bottom)};
  out.Offset(-m_scrollX, ToPixels(m_devicePpiX, m_verticalOffset) - m_scrollY);
  return out;
}

void CReportDataItemViewBase::FreezeScaledRect() {
  // The rectangle is taken before the flag is set, since GetScaledRect returns m_frozenRect once
  // the view is frozen.
  m_frozenRect = GetScaledRect();
  m_frozen = true;
}

void CReportDataItemViewBase::Unfreeze() {
  // The frozen rectangle is dropped, not written back, so the item's own rectangle counts again.
  m_frozenRect = {};
  m_frozen = false;
}

void CReportDataItemViewBase::SetRect(const SItemRect& r, bool notify) {
  // SetRect and SetPixelRect call each other, but on opposite sides of the frozen flag, so the
  // hand-over happens once: unfrozen calls end at the item, frozen ones at m_frozenRect.
  if (!m_frozen) {
    if (GetItem()) GetItem()->SetRect(r, notify);
    return;
  }
  Rect pixels{ToPixels(m_ppiX, r.left), ToPixels(m_ppiY, r.top), ToPixels(m_ppiX, r.right), ToPixels(m_ppiY, r.bottom)};
  pixels.Offset(0, ToPixels(m_ppiX, m_verticalOffset));
  SetPixelRect(pixels, notify);
}

void CReportDataItemViewBase::SetPixelRect(const Rect& pixels, bool notify) {
  if (m_frozen) {
    if (pixels == m_frozenRect) return;
    m_frozenRect = pixels;
    if (notify) OnDataChanged(kChangeRectSet);
    return;
  }
  if (!GetItem() || m_ppiX == 0 || m_ppiY == 0) return;
  SItemRect r{ToHundredths(m_ppiX, pixels.left), ToHundredths(m_ppiY, pixels.top), ToHundredths(m_ppiX, pixels.right),
              ToHundredths(m_ppiY, pixels.bottom)};
  // The item's rectangle does not include the vertical offset, so it is taken off again before
  // storing.
  r.top -= m_verticalOffset;
  r.bottom -= m_verticalOffset;
  SetRect(r, notify);
}

void CReportDataItemViewBase::MoveTo(int32_t x, int32_t y, bool notify) {
  if (!m_frozen) {
    if (GetItem()) GetItem()->MoveTo(x, y, notify);
    return;
  }
  if (m_ppiX == 0 || m_ppiY == 0) return;
  SetPixelPos(ToPixels(m_ppiX, x), ToPixels(m_ppiY, y) + ToPixels(m_ppiX, m_verticalOffset), notify);
}

void CReportDataItemViewBase::SetPixelPos(int32_t x, int32_t y, bool notify) {
  if (m_frozen) {
    if (x == m_frozenRect.left && y == m_frozenRect.top) return;
    m_frozenRect.left = x;
    m_frozenRect.top = y;
    if (notify) OnDataChanged(kChangeMoved);
    return;
  }
  if (!GetItem() || m_ppiX == 0 || m_ppiY == 0) return;
  MoveTo(ToHundredths(m_ppiX, x), ToHundredths(m_ppiY, y) - m_verticalOffset, notify);
}

void CReportDataItemViewBase::SetSize(int32_t width, int32_t height, bool notify) {
  if (!m_frozen) {
    if (GetItem()) GetItem()->SetSize(width, height, notify);
    return;
  }
  SetPixelSize(ToPixels(m_ppiX, width), ToPixels(m_ppiY, height), notify);
}

void CReportDataItemViewBase::SetPixelSize(int32_t width, int32_t height, bool notify) {
  if (m_frozen) {
    if (m_frozenRect.right - m_frozenRect.left + 1 == width && m_frozenRect.bottom - m_frozenRect.top + 1 == height)
      return;
    // Both edges count here: left 10 and width 50 give right 59, matching the + 1 in the test
    // above.
    m_frozenRect.right = m_frozenRect.left + width - 1;
    m_frozenRect.bottom = m_frozenRect.top + height - 1;
    if (notify) OnDataChanged(kChangeResized);
    return;
  }
  if (m_ppiX == 0 || m_ppiY == 0) return;
  SetSize(ToHundredths(m_ppiX, width), ToHundredths(m_ppiY, height), notify);
}

void CReportDataItemViewBase::SetPixelHeight(int32_t height, bool notify) {
  if (m_frozen) {
    if (m_frozenRect.bottom - m_frozenRect.top + 1 == height) return;
    m_frozenRect.bottom = m_frozenRect.top + height - 1;
    if (notify) OnDataChanged(kChangeResized);
    return;
  }
  if (!GetItem() || m_ppiX == 0 || m_ppiY == 0) return;
  const int32_t h = ToHundredths(m_ppiY, height);
  const SItemRect r = GetRect();
  if (r.Height() != h) SetSize(r.Width(), h, notify);
}

void CReportDataItemViewBase::SetRectFromDevice(DeviceContext& dc, const Rect& devicePixels, bool notify) {
  if (!GetItem()) return;
  Rect moved = devicePixels;
  moved.Offset(m_scrollX, m_scrollY - ToPixels(m_devicePpiX, m_verticalOffset));
  ReadDeviceResolution(dc);
  if (m_devicePpiX == 0 || m_devicePpiY == 0) return;
  // Subtracting 50 makes the result lean downwards: at 96 ppi, 48 pixels give 4750 / 96 = 49,
  // where ToHundredths gives 50. Converted to device pixels again, a non-negative edge therefore
  // does not exceed the one asked for.
  auto back = [](int32_t ppi, int32_t v) { return static_cast<int32_t>((int64_t{v} * 100 - 50) / ppi); };
  SetRect({back(m_devicePpiX, moved.left), back(m_devicePpiY, moved.top), back(m_devicePpiX, moved.right),
           back(m_devicePpiY, moved.bottom)},
          notify);
}

void CReportDataItemViewBase::ResetAnchors() {
  // This reads the four links, so it must run before they are set to null.
  UnlinkFromOthers();
  m_leftNeighbour = m_rightNeighbour = m_anchorAbove = m_dependentBelow = nullptr;
  m_horzMode = m_vertMode = kLinkFree;
  m_layoutDirty = true;
}

void CReportDataItemViewBase::AnchorBelow(CReportDataItemViewBase& anchor) {
  // The anchor left behind forgets this window, which may go before it.
  if (m_anchorAbove && m_anchorAbove->m_dependentBelow == this) m_anchorAbove->m_dependentBelow = nullptr;
  m_anchorAbove = &anchor;
  m_vertMode = kLinkBelowAnchor;
  anchor.m_dependentBelow = this;
  m_layoutDirty = true;
}

void CReportDataItemViewBase::AnchorRightOf(CReportDataItemViewBase& neighbour) {
  if (m_leftNeighbour && m_leftNeighbour->m_rightNeighbour == this) m_leftNeighbour->m_rightNeighbour = nullptr;
  m_leftNeighbour = &neighbour;
  m_horzMode = kLinkRightOfNeighbour;
  neighbour.m_rightNeighbour = this;
  m_layoutDirty = true;
}

namespace {
// A neighbour joins the chain unless its item is itself placed below another item.
bool JoinsChain(const CReportDataItemViewBase* neighbour) {
  // The item's own vertical mode decides, not the window's m_vertMode; a neighbour without an item
  // joins. One that does not join also cuts off the windows behind it.
  return neighbour != nullptr &&
         !(neighbour->GetItem() && neighbour->GetItem()->GetVertMode() == CReportDataItemBase::kPlaceBelowAnchor);
}
}  // namespace

// Walks the row outward: a call passed to the left goes on only to the left, and likewise to the
// right, so it does not turn back. Own bottom 120, left 150 and right 90 give 150.
int32_t CReportDataItemViewBase::ChainMaxBottom(int direction) const {
  int32_t bottom = GetRect().bottom;
  if (direction != kChainRight && JoinsChain(m_leftNeighbour))
    bottom = std::max(bottom, m_leftNeighbour->ChainMaxBottom(kChainLeft));
  if (direction != kChainLeft && JoinsChain(m_rightNeighbour))
    bottom = std::max(bottom, m_rightNeighbour->ChainMaxBottom(kChainRight));
  return bottom;
}

int32_t CReportDataItemViewBase::ChainBottom(int direction) const { return ChainMaxBottom(direction) + 1; }

void CReportDataItemViewBase::CollectChain(int direction, std::vector<CReportDataItemViewBase*>& out) {
  out.push_back(this);
  if (direction != kChainRight && JoinsChain(m_leftNeighbour)) m_leftNeighbour->CollectChain(kChainLeft, out);
  if (direction != kChainLeft && JoinsChain(m_rightNeighbour)) m_rightNeighbour->CollectChain(kChainRight, out);
}

CReportDataItemViewBase* CReportDataItemViewBase::LatestPlacementOfChain(int direction) {
  std::vector<CReportDataItemViewBase*> chain;
  CollectChain(direction, chain);
  CReportDataItemViewBase* best = nullptr;
  for (CReportDataItemViewBase* window : chain) {
    const SPagePlacement* last = window->LastPlacement();
    // A window not yet paginated has no placement and is passed over; if that holds for the whole
    // row, the result is null.
    if (!last) continue;
    const SPagePlacement* bestLast = best ? best->LastPlacement() : nullptr;
    // The page counts before the position: bottom 100 on page 2 beats bottom 900 on page 1. On a
    // tie the window collected first stays.
    if (!bestLast || last->page > bestLast->page ||
        (last->page == bestLast->page && last->area.bottom > bestLast->area.bottom))
      best = window;
  }
  return best;
}

int32_t CReportDataItemViewBase::Paginate(DeviceContext& dc, const Rect& page, const Rect& body) {
  return PaginateAs(dc, page, body, false);
}

int32_t CReportDataItemViewBase::FitToPage(DeviceContext& dc, const Rect& page, const Rect& body) {
  return PaginateAs(dc, page, body, true);
}

int32_t CReportDataItemViewBase::PaginateAs(DeviceContext& dc, const Rect& page, const Rect& body, bool fit) {
  Rect r = GetDeviceRect(dc);
  const int32_t pageHeight = page.bottom - page.top;
  const int32_t bodyTop = body.top;
  // The item lies in one column in which the first page holds the whole page height and every further
  // page the body below the header; the steps keep single precision.
  float f = static_cast<float>(r.top - bodyTop) / static_cast<float>(pageHeight - bodyTop + 1);
  if (!fit && f < 0) f = 0;
  int32_t pageIndex = static_cast<int32_t>(f);
  float g = static_cast<float>(static_cast<uint32_t>(bodyTop * pageIndex + r.top)) / static_cast<float>(pageHeight + 1);
  if (!fit && g < 0) g = 0;
  const auto h = static_cast<int32_t>((static_cast<float>(pageIndex + 1) - g) * static_cast<float>(pageHeight + 1));
  // This is the position on the chosen page. With page height 1023, body top 100 and r.top 1500, f
  // is 1400 / 924, so the page is 1; g is 1600 / 1024 = 1.5625, h is 0.4375 * 1024 = 448 and top
  // is 576.
  int32_t top = pageHeight + 1 - h;

  if (m_vertMode == kLinkBelowAnchor && m_anchorAbove) {
    // The anchor's row overrides the position worked out from the item's rectangle; with nothing
    // placed in that row, the latter stands.
    if (CReportDataItemViewBase* latest = m_anchorAbove->LatestPlacementOfChain(kChainBoth)) {
      const SPagePlacement& last = *latest->LastPlacement();
      const int32_t gap = GetItem() ? GetItem()->GetVertGap() : 0;
      pageIndex = last.page;
      top = gap * m_devicePpiY / 100 + last.area.bottom;
      if (!fit && static_cast<uint32_t>(top) >= static_cast<uint32_t>(body.bottom)) {
        ++pageIndex;
        top = bodyTop;
      }
    }
  }

  // An item that does not fit in the rest of the body moves whole to the next page: top 576 and
  // height 400 reach 976, past a body bottom of 950. When fitting, it is shortened to the 374
  // pixels left instead.
  if (static_cast<uint32_t>((r.bottom - r.top + 1) + top) >= static_cast<uint32_t>(body.bottom)) {
    if (!fit) {
      ++pageIndex;
      top = bodyTop;
    } else {
      r.bottom = r.top - 1 + body.bottom - top;
      SetRectFromDevice(dc, r, true);
      // Storing in hundredths rounds, so the rectangle is read back to place what the item really
      // has.
      r = GetDeviceRect(dc);
    }
  }

  m_placements.clear();
  SPagePlacement placement;
  placement.page = pageIndex;
  // An item taller than the body is cut at the body's bottom edge, as no second placement is made.
  placement.area = {r.left, top, r.right, std::min(top + (r.bottom - r.top), body.bottom)};
  placement.startsItem = true;
  m_placements.push_back(placement);
  return static_cast<int32_t>(m_placements.size()) + pageIndex - 1;
}

Rect CReportDataItemViewBase::GetPlacementRect(int32_t pageIndex) const {
  const SPagePlacement* placement = FindPlacement(pageIndex);
  return placement ? placement->area : Rect{};
}

const SPagePlacement* CReportDataItemViewBase::FindPlacement(int32_t pageIndex) const {
  for (const SPagePlacement& placement : m_placements)
    if (placement.page == pageIndex) return &placement;
  return nullptr;
}

const SPagePlacement* CReportDataItemViewBase::LastPlacement() const {
  return m_placements.empty() ? nullptr : &m_placements.back();
}

void CReportDataItemViewBase::DeferChange(int code) {
  // A code waits at most once, in the order of first arrival.
  if (std::find(m_deferred.begin(), m_deferred.end(), code) == m_deferred.end()) m_deferred.push_back(code);
}

void CReportDataItemViewBase::SetDeferring(bool deferring) {
  m_deferring = deferring;
  if (deferring) return;
  while (!m_deferred.empty()) {
    const int code = m_deferred.front();
    // The code leaves the queue before it is handled, so that the handler can defer the same code
    // again; the loop then handles that too.
    m_deferred.pop_front();
    OnDataChanged(code);
  }
}

void CReportDataItemViewBase::DispatchChange(int code) {
  const Rect current = GetScaledRect();
  switch (code) {
    case kChangeContent:
    case kChangeRectSet:
      if (current == m_lastApplied) return;
      PlaceWindow();
      break;
    case kChangeMoved:
      if (current.left == m_lastApplied.left && current.top == m_lastApplied.top) return;
      MoveWindowToRect();
      break;
    case kChangeResized:
      if (current.Width() == m_lastApplied.Width() && current.Height() == m_lastApplied.Height()) return;
      FitWindowToRect();
      break;
    // A rebuild does not go through the placing calls, so it returns before m_lastApplied is
    // updated.
    case kChangeRebuild: Invalidate(); return;
    default: return;
  }
  m_lastApplied = current;
}
