/*
 * Shows the items of one report page as windows of their own and uses the same windows for
 * printing and text output. OnDataChanged is the hub: it matches the item windows to the page,
 * fits their heights, links them to their anchors, then places them. It needs both a page and a
 * window, so attaching the page and creating the window may come in either order. For printing,
 * SetPrintArea must precede CountPages, which divides the items into the sheets that DrawPage
 * draws. The header window is held in m_headerWindow as well as in m_windows, and the loops over
 * m_windows often have to leave it out.
 */
#include "reports/render/viewer/ReportPageWin.h"

#include <algorithm>
#include <climits>

#include "platform/win/paint/DeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/itemwin/MakeItemWindow.h"
#include "reports/render/itemwin/ReportHeaderWin.h"
#include "reports/render/itemwin/ReportItemWindow.h"
#include "reports/render/itemwin/ReportWindowClass.h"
#include "reports/render/text/ReportHeaderData.h"

using namespace platform::win;

namespace {
constexpr const char16_t* kPageWindowClass = u"CReportPageWin";
constexpr int32_t kPlaceRightOf = 2;
constexpr int32_t kFitWidth = 700;
constexpr int32_t kFitHeight = 300;

Hwnd WindowOf(const CReportDataItemViewBase& window) {
  const auto* item = dynamic_cast<const CReportItemWindow*>(&window);
  return item ? item->GetHwnd() : kNoWindow;
}
}  // namespace

CReportPageWin::CReportPageWin(int32_t mode) : m_mode(mode) {}

// The item windows were created inside m_hwnd, so they are released before it is destroyed. The
// header needs its own reset because m_headerWindow shares it with m_windows.
CReportPageWin::~CReportPageWin() {
  m_headerWindow.reset();
  m_windows.clear();
  if (HasWindow()) System().DestroyWindow(m_hwnd);
}

bool CReportPageWin::HasWindow() const { return m_hwnd != kNoWindow && System().IsWindow(m_hwnd); }

bool CReportPageWin::CreatePageWindow(const CStr& title, const Rect& rect, Hwnd parent) {
  CreateParams params;
  params.text = title.Text();
  params.style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL;
  // Without a parent the window is neither a child nor visible, which suits a page that is only
  // printed or exported.
  if (parent != kNoWindow) params.style |= WS_CHILD | WS_VISIBLE;
  params.rect = rect;
  params.parent = parent;
  params.id = kPageWindowId;
  params.handler = this;
  m_hwnd = CreateReportWindow(kPageWindowClass, params);
  return m_hwnd != kNoWindow;
}

// The old windows are dropped before the page changes, because OnDataChanged keeps and reuses each
// window that still has an item.
void CReportPageWin::Attach(CReportPageData* page) {
  m_headerWindow.reset();
  m_windows.clear();
  TUpdateViewBase<CReportPageData>::Attach(page);
  OnDataChanged(kChangeContent);
}

std::shared_ptr<CReportDataItemViewBase> CReportPageWin::FindItemWindow(const CReportDataItemBase* item) const {
  for (const auto& window : m_windows)
    if (window->GetItem() == item) return window;
  return {};
}

bool CReportPageWin::IsHeaderWindow(const CReportDataItemViewBase& window) const {
  return m_headerWindow.get() == &window;
}

void CReportPageWin::OnDataChanged(int code) {
  CReportPageData* page = GetData();
  if (!page || !HasWindow()) return;
  // A rebuild is only passed on to the windows that still have an item; none is added, dropped or
  // placed here.
  if (code == kChangeRebuild) {
    for (const auto& window : m_windows)
      if (window->GetItem()) window->OnDataChanged(kChangeRebuild);
    return;
  }
  // Windows whose item is gone are dropped and the rest are found again below, so a change creates
  // windows only for items that have none.
  std::erase_if(m_windows, [](const auto& window) { return window->GetItem() == nullptr; });
  // Stays null in body-only mode, so that no room is left above the body for a header that is not
  // shown.
  const CReportDataItemBase* header = m_mode == kBodyOnly ? nullptr : page->GetHeaderItem();
  std::shared_ptr<CReportDataItemViewBase> headerWindow;
  for (const auto& owned : *page) {
    CReportDataItemBase* item = owned.get();
    const bool isHeader = item == page->GetHeaderItem();
    if ((m_mode == kBodyOnly && isHeader) || (m_mode == kHeaderOnly && !isHeader)) continue;
    std::shared_ptr<CReportDataItemViewBase> window = FindItemWindow(item);
    if (!window) {
      window = MakeItemWindow(*item);
      if (!window) continue;
      window->SetPrintOnly(m_printOnly);
      m_windows.push_back(window);
      window->CreateItemWindow(item, m_hwnd);
      if (isHeader) window->OnDataChanged(kChangeContent);
    }
    if (isHeader) headerWindow = window;
  }
  // The header first: its fitted height places the body below it.
  if (headerWindow) headerWindow->FitHeightToContent();
  // A header whose rectangle ends at 79 moves the body down by 80.
  const int32_t bodyOffset = header ? header->GetRect().bottom + 1 : 0;
  for (const auto& window : m_windows) {
    const bool body = window != headerWindow;
    if (body && header) window->SetVerticalOffset(bodyOffset);
    // On a page laid out only to print the notice goes first, so that the layout made for the fitted
    // height lasts until the page count.
    if (m_printOnly) window->OnDataChanged(kChangeContent);
    if (body) window->FitHeightToContent();
    if (!m_printOnly) window->OnDataChanged(kChangeContent);
  }
  m_headerWindow = headerWindow;
  // Linking waits until every window exists, since an anchor may come later in the page than the
  // item placed by it. Layout then follows the links, so it has to come after.
  LinkAnchors();
  Layout(kFitScreen);
  // A page laid out only to print has no scroll bars and its hidden item windows stay where they are.
  if (!m_printOnly) UpdateScrollBars();
}

void CReportPageWin::LinkAnchors() {
  for (const auto& window : m_windows) {
    const CReportDataItemBase* item = window->GetItem();
    if (!item) continue;
    if (item->IsUnlinked()) {
      window->ResetAnchors();
      continue;
    }
    // An anchor that has no window here, such as the header in body-only mode, gives no link.
    if (item->GetVertMode() == CReportDataItemBase::kPlaceBelowAnchor)
      if (auto anchor = FindItemWindow(item->GetAnchor())) window->AnchorBelow(*anchor);
    if (item->GetHorzMode() == kPlaceRightOf)
      if (auto neighbour = FindItemWindow(item->GetHorzAnchor())) window->AnchorRightOf(*neighbour);
  }
}

void CReportPageWin::InvalidateItems() {
  if (!GetData()) return;
  for (const auto& owned : *GetData())
    if (auto window = FindItemWindow(owned.get())) window->Invalidate();
}

// Sets the size of a stretching window by fit mode, never below 700 by 300. With a client area of
// 1000 by 600 and the window at left 100, mode 1 gives 700 by 600, mode 3 gives 900 by 600 and
// other screen modes 900 by 300. Printing only undoes the freeze made for the screen.
void CReportPageWin::FitWindow(CReportDataItemViewBase& window, int32_t fitMode) {
  if (fitMode == kFitPrint) {
    window.Unfreeze();
    return;
  }
  const Rect client = HasWindow() ? System().GetClientRect(m_hwnd) : Rect{};
  window.FreezeScaledRect();
  const int32_t width = fitMode == 1 ? kFitWidth : std::max(kFitWidth, client.Width() - window.GetRect().left);
  const int32_t height = (fitMode == 1 || fitMode == 3) ? std::max(kFitHeight, client.Height()) : kFitHeight;
  window.SetSize(width, height, true);
}

// Places a window after the windows it depends on, by calling itself for the anchor and the
// neighbour first. The placed set keeps a window shared by several links from being placed twice;
// the placing set ends a circle of links, where the inner call returns and the position reached so
// far is used.
void CReportPageWin::PlaceOnce(CReportDataItemViewBase& window, int32_t fitMode, TWindowSet& placed,
                               TWindowSet& placing) {
  if (placed.count(&window) != 0 || placing.count(&window) != 0) return;
  placing.insert(&window);
  const CReportDataItemBase* item = window.GetItem();
  if (window.IsFree()) {
    if (window.CanStretch()) FitWindow(window, fitMode);
  } else {
    if (window.GetVertMode() == CReportDataItemViewBase::kLinkBelowAnchor && window.GetAnchorAbove()) {
      CReportDataItemViewBase& anchor = *window.GetAnchorAbove();
      PlaceOnce(anchor, fitMode, placed, placing);
      const int32_t gap = item ? item->GetVertGap() : 0;
      // The link below an anchor sets only the top and keeps the left: a chain bottom of 200 and a
      // gap of 10 give top 210. The link to a left neighbour further down does the reverse, so a
      // window can follow both, and such a window is not stretched.
      window.MoveTo(window.GetRect().left, anchor.ChainBottom(CReportDataItemViewBase::kChainBoth) + gap, true);
      if (window.CanStretch() && window.GetHorzMode() != CReportDataItemViewBase::kLinkRightOfNeighbour)
        FitWindow(window, fitMode);
    }
    if (window.GetHorzMode() == CReportDataItemViewBase::kLinkRightOfNeighbour && window.GetLeftNeighbour()) {
      CReportDataItemViewBase& neighbour = *window.GetLeftNeighbour();
      PlaceOnce(neighbour, fitMode, placed, placing);
      const int32_t gap = item ? item->GetHorzGap() : 0;
      window.MoveTo(neighbour.GetRect().right + gap, window.GetRect().top, true);
    }
  }
  placing.erase(&window);
  placed.insert(&window);
}

void CReportPageWin::Layout(int32_t fitMode) {
  if (!GetData()) return;
  const Rect client = HasWindow() ? System().GetClientRect(m_hwnd) : Rect{};
  // A lone item ignores the fit mode and its own position: it goes to 0,0 and, if it can stretch,
  // fills the client area.
  if (m_windows.size() == 1) {
    CReportDataItemViewBase& window = *m_windows.front();
    const Rect current = window.GetScaledRect();
    // A window without a client area (the hidden layouts of printing and exports) keeps the item's size.
    const bool stretch = window.CanStretch() && !client.IsEmpty();
    const int32_t width = stretch ? client.Width() : current.right - current.left;
    const int32_t height = stretch ? client.Height() : current.bottom - current.top;
    window.FreezeScaledRect();
    window.SetPixelRect({0, 0, width, height}, true);
    return;
  }
  TWindowSet placed;
  TWindowSet placing;
  for (const auto& window : m_windows) PlaceOnce(*window, fitMode, placed, placing);
}

void CReportPageWin::UpdateScrollBars() {
  if (m_windows.empty() || !HasWindow()) return;
  // Starts inside out so that the first rectangle replaces all four edges. The return on an empty
  // list keeps these seeds from reaching the bars.
  Rect extent{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const auto& window : m_windows) {
    const Rect r = window->GetScaledRect();
    extent = {std::min(extent.left, r.left), std::min(extent.top, r.top), std::max(extent.right, r.right),
              std::max(extent.bottom, r.bottom)};
  }
  WindowSystem& system = System();
  const Rect client = system.GetClientRect(m_hwnd);
  // Sets one bar without moving the current position. Content of 1000 in a view of 400 at position
  // 0 gives the range 0 to 999. At position 700 the end grows to 1100, as the system would
  // otherwise pull the position back. Content of 300 gives first 0, then 400, then 0 again, and a
  // range of no length hides the bar.
  auto setBar = [&](int bar, int lo, int hi, int size) {
    const int pos = system.GetScrollPos(m_hwnd, bar);
    ScrollInfo info;
    info.mask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.min = std::min(pos, lo);
    info.max = lo + size >= hi - 1 ? lo : hi - 1;
    if (info.max - size < pos) info.max = pos + size;
    info.page = static_cast<unsigned>(std::max(size, 0));
    if (info.max == info.min + size) info.max = info.min;
    info.pos = pos;
    system.SetScrollInfo(m_hwnd, bar, info, true);
  };
  setBar(SB_HORZ, extent.left, extent.right, client.Width());
  setBar(SB_VERT, extent.top, extent.bottom, client.Height());
  PositionItemWindows();
}

void CReportPageWin::PositionItemWindows() {
  if (!HasWindow()) return;
  WindowSystem& system = System();
  const Rect client = system.GetClientRect(m_hwnd);
  const int x = system.GetScrollPos(m_hwnd, SB_HORZ);
  const int y = system.GetScrollPos(m_hwnd, SB_VERT);
  for (const auto& window : m_windows) {
    const Rect r = window->GetScaledRect();
    // Works out which part of the item lies in the view. Scrolled to 150 in a view 400 high, an
    // item from 100 to 700 has 50 clipped at the top and 400 visible; for an item outside the view
    // the difference is negative and becomes 0.
    const int32_t clippedTop = std::max(0, y - r.top);
    const int32_t visibleHeight = std::max(0, std::min(r.bottom, y + client.Height()) - std::max(r.top, y));
    const int32_t clippedLeft = std::max(0, x - r.left);
    const int32_t visibleWidth = std::max(0, std::min(r.right, x + client.Width()) - std::max(r.left, x));
    window->SetVisiblePart(clippedTop, visibleHeight, clippedLeft, visibleWidth);
    // The layer has no window scrolling: the item windows are placed again at the new scroll position.
    window->PlaceWindow();
  }
}

void CReportPageWin::Scroll(int bar, int code) {
  WindowSystem& system = System();
  ScrollInfo info;
  system.GetScrollInfo(m_hwnd, bar, info);
  const int page = static_cast<int>(info.page);
  int pos = info.pos;
  switch (code) {
    case SB_LINEUP: pos -= page / 8; break;
    case SB_LINEDOWN: pos += page / 8; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = info.min; break;
    case SB_BOTTOM: pos = info.max - page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = info.trackPos; break;
    default: break;
  }
  // The lower limit is applied last, so it wins when the range is shorter than a page.
  pos = std::max(info.min, std::min(pos, info.max - page));
  system.SetScrollPos(m_hwnd, bar, pos, true);
  // While the thumb is dragged only the windows move and the range stays as it is; other codes,
  // including the end of scrolling, work the range out again.
  if (code == SB_THUMBTRACK)
    PositionItemWindows();
  else
    UpdateScrollBars();
}

void CReportPageWin::ScrollIntoView(CReportDataItemViewBase& window) {
  if (!HasWindow()) return;
  WindowSystem& system = System();
  const Rect client = system.GetClientRect(m_hwnd);
  const Rect r = window.GetScaledRect();
  int pos = system.GetScrollPos(m_hwnd, SB_VERT);
  // The top is checked after the bottom, so it wins for an item taller than the view: with a view
  // of 400 at 0, an item from 300 to 900 first gives 500, then 300.
  if (r.bottom > pos + client.Height()) pos = r.bottom - client.Height();
  if (r.top < pos) pos = r.top;
  if (pos == system.GetScrollPos(m_hwnd, SB_VERT)) return;
  system.SetScrollPos(m_hwnd, SB_VERT, pos, true);
  UpdateScrollBars();
}

// Sets the areas that CountPages paginates in, so it must run first, and after the item windows
// are built. The body area starts where the header ends on the device; without a header it is the
// whole sheet.
void CReportPageWin::SetPrintArea(DeviceContext& dc, const Rect& rect) {
  m_printOriginX = 0;
  m_printOriginY = 0;
  m_printPage = rect;
  m_printBody = rect;
  if (m_headerWindow) {
    m_headerWindow->SetScrollOffset(m_printOriginX, m_printOriginY);
    m_printBody.top = m_headerWindow->GetDeviceRect(dc).bottom;
    // The header's children lie on the first sheet of the page and repeat on every further one.
    m_headerWindow->Paginate(dc, rect, rect);
  }
}

// Answers the highest sheet index, counted from 0, that the window or those it depends on reach.
// The anchor and the neighbour are paginated first; the two sets prevent a second pass over a
// shared window and an endless one over a circle of links. A repeated window answers 0, which
// cannot lower the caller's maximum.
int32_t CReportPageWin::CountOnce(CReportDataItemViewBase& window, DeviceContext& dc, TWindowSet& counted,
                                  TWindowSet& counting) {
  if (counted.count(&window) != 0 || counting.count(&window) != 0) return 0;
  counting.insert(&window);
  int32_t last = 0;
  if (window.GetAnchorAbove()) last = std::max(last, CountOnce(*window.GetAnchorAbove(), dc, counted, counting));
  if (window.GetLeftNeighbour()) last = std::max(last, CountOnce(*window.GetLeftNeighbour(), dc, counted, counting));
  window.SetScrollOffset(m_printOriginX, m_printOriginY);
  last = std::max(last, window.Paginate(dc, m_printPage, m_printBody));
  counting.erase(&window);
  counted.insert(&window);
  return last;
}

int32_t CReportPageWin::CountPages(DeviceContext& dc) {
  CReportPageData* page = GetData();
  if (!page) return 0;
  Layout(kFitPrint);
  TWindowSet counted;
  TWindowSet counting;
  int32_t last = 0;
  for (const auto& window : m_windows)
    if (!IsHeaderWindow(*window)) last = std::max(last, CountOnce(*window, dc, counted, counting));
  // The index becomes a count: a last sheet of 2 means 3 sheets, and a page with nothing but a
  // header still takes one.
  m_printPageCount = last + 1;
  // A header with a single stretching item is fitted to one sheet instead of being split. The item
  // count is checked too, so that an item for which no window was made rules this out.
  if (page->GetItemCount() == 2 && m_headerWindow && m_windows.size() == 2) {
    for (const auto& window : m_windows)
      if (!IsHeaderWindow(*window) && window->CanStretch()) {
        window->FitToPage(dc, m_printPage, m_printBody);
        m_printPageCount = 1;
      }
  }
  return m_printPageCount;
}

Rect CReportPageWin::DrawPage(DeviceContext& dc, int32_t page, int32_t pageNumber, int32_t pageCount) {
  // The header is drawn as its sheet 0 on every sheet, while the body items draw the sheet asked
  // for. The number pair is lent for this drawing only, and the saved text is put back; pageNumber
  // counts from 0, so 0 of 5 is set as 1 and 5.
  if (auto* header = dynamic_cast<CReportHeaderWin*>(m_headerWindow.get())) {
    const CStr saved = header->GetNumberText();
    header->SetNumberPair(pageNumber + 1, pageCount);
    header->DrawToDC(dc, 0);
    header->SetNumberText(saved);
  } else if (m_headerWindow) {
    m_headerWindow->DrawToDC(dc, 0);
  }
  for (const auto& window : m_windows)
    if (!IsHeaderWindow(*window)) window->DrawToDC(dc, page);
  return {};
}

void CReportPageWin::WriteText(std::u16string& out) {
  if (!GetData()) return;
  // Text comes out from top to bottom, with items of equal top in their former order. The sort
  // changes m_windows itself, so later loops, such as the one in WriteEcd, follow the new order
  // too.
  std::stable_sort(m_windows.begin(), m_windows.end(),
                   [](const auto& a, const auto& b) { return a->GetRect().top < b->GetRect().top; });
  if (m_headerWindow) {
    m_headerWindow->WriteText(out);
    out += u"\r\n";
  }
  for (const auto& window : m_windows) {
    if (IsHeaderWindow(*window)) continue;
    window->WriteText(out);
    out += u"\r\n";
  }
}

// Writes the body items in the present order of m_windows, without sorting; the header is left
// out.
void CReportPageWin::WriteEcd(std::u16string& out) {
  for (const auto& window : m_windows)
    if (!IsHeaderWindow(*window)) window->WriteEcd(out);
}

LResult CReportPageWin::OnMessage(const MessageCall& call) {
  WindowSystem& system = System();
  switch (call.Msg()) {
    case WM_CREATE: {
      const LResult result = call.Default();
      if (result == -1) return -1;
      // Set here already, before CreatePageWindow gets its result, because OnDataChanged does
      // nothing without a window and creates the item windows inside this one.
      m_hwnd = call.Window();
      OnDataChanged(kChangeContent);
      return result;
    }
    case WM_NCDESTROY: m_hwnd = kNoWindow; return call.Default();
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      if (DeviceContext* dc = system.BeginPaint(call.Window())) {
        dc->FillRect(system.GetClientRect(call.Window()), GetSysColor(COLOR_WINDOW));
        system.EndPaint(call.Window());
      }
      return 0;
    case WM_SIZE: {
      const LResult result = call.Default();
      // A size of 0 by 0, as when minimised, leaves the layout and the scroll position alone.
      if ((call.msg.lParam & 0xFFFFFFFF) == 0) return result;
      Layout(kFitScreen);
      UpdateScrollBars();
      return result;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      Scroll(call.Msg() == WM_HSCROLL ? SB_HORZ : SB_VERT, static_cast<int>(call.msg.wParam & 0xFFFF));
      return 0;
    case WM_SETFOCUS:
      // The page hands the focus on to the first item window that can take it, in the order of
      // m_windows.
      for (const auto& window : m_windows)
        if (window->CanTakeFocus()) {
          if (const Hwnd h = WindowOf(*window); h != kNoWindow) system.SetFocus(h);
          break;
        }
      return 0;
    default: return call.Default();
  }
}
