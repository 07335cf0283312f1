/*
 * Stacks the two page panes and lets the user drag the bar between them. WM_SIZE stores the client
 * size, BarTop turns the split ratio into a position, and LayoutPanes places the panes by it. A
 * press on the bar starts a drag that captures the mouse, and the release passes its position to
 * EndDrag, which sets the new ratio, lays the panes out again and stores the ratio for splitters
 * created later.
 */
#include "reports/render/viewer/ReportModelSplitterWnd.h"

#include <algorithm>

#include "platform/win/paint/DeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/itemwin/ReportWindowClass.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/style/ReportStyle.h"
#include "reports/render/viewer/ReportPageWin.h"

using namespace platform::win;

namespace {
constexpr const char16_t* kSplitterClass = u"CReportPageWinFrame";

// The sign matters: with the mouse captured, a drag can end above the window, where 0xFFF6 must be
// read as -10.
int32_t LowWord(LParam l) { return static_cast<int16_t>(l & 0xFFFF); }
int32_t HighWord(LParam l) { return static_cast<int16_t>((l >> 16) & 0xFFFF); }
}  // namespace

CReportModelSplitterWnd::CReportModelSplitterWnd(Hwnd parent) : m_splitRatio(::GetSplitRatio()) {
  CreateParams params;
  params.text = u"CReportPageWinFrame";
  params.style = WS_CHILD | WS_VISIBLE;
  params.parent = parent;
  params.id = kSplitterId;
  params.handler = this;
  m_hwnd = CreateReportWindow(kSplitterClass, params);
}

CReportModelSplitterWnd::~CReportModelSplitterWnd() {
  // The panes go while their parent window still exists. WM_NCDESTROY clears m_hwnd, so a window
  // already destroyed is not destroyed twice.
  m_headerPane.reset();
  m_bodyPane.reset();
  if (m_hwnd != kNoWindow && System().IsWindow(m_hwnd)) System().DestroyWindow(m_hwnd);
}

void CReportModelSplitterWnd::SetPage(CReportPageData* page) {
  m_headerPane.reset();
  if (page && page->GetHeaderItem()) {
    m_headerPane = std::make_unique<CReportPageWin>(CReportPageWin::kHeaderOnly);
    m_headerPane->Attach(page);
    m_headerPane->CreatePageWindow(page->GetName(), {}, m_hwnd);
  }
  m_bodyPane = std::make_unique<CReportPageWin>(CReportPageWin::kBodyOnly);
  if (page) {
    m_bodyPane->Attach(page);
    m_bodyPane->CreatePageWindow(page->GetName(), {}, m_hwnd);
  } else {
    m_bodyPane->CreatePageWindow(u"EmprtBottom", {}, m_hwnd);
  }
  LayoutPanes();
}

int32_t CReportModelSplitterWnd::BarTop() const {
  // A height of 405 and a ratio of 0.25 put the bar at 400 * 0.25 = 100; even at ratio 1 the bar
  // fits inside the window.
  return static_cast<int32_t>(static_cast<double>(m_height - kBarHeight) * m_splitRatio);
}

void CReportModelSplitterWnd::LayoutPanes() {
  WindowSystem& system = System();
  const int32_t y = BarTop();
  if (m_headerPane && m_headerPane->HasWindow()) system.MoveWindow(m_headerPane->GetHwnd(), {0, 0, m_width, y});
  if (m_bodyPane && m_bodyPane->HasWindow())
    system.MoveWindow(m_bodyPane->GetHwnd(),
                      m_headerPane ? Rect{0, y + 4, m_width, m_height} : Rect{0, 0, m_width, m_height});
}

void CReportModelSplitterWnd::EndDrag(int32_t y) {
  m_dragging = false;
  System().ReleaseCapture();
  // At the least height of 5 the bar fills the window, and the division below would be by zero.
  if (m_height < kBarHeight + 1) return;
  // The distance moved changes the ratio: from 100 to 180 at height 405 adds 80 / 400 = 0.2. The
  // clamp keeps the bar inside the window after a drag beyond its edge.
  m_splitRatio = std::clamp(m_splitRatio + static_cast<double>(y - m_dragY) / (m_height - kBarHeight), 0.0, 1.0);
  System().InvalidateRect(m_hwnd, nullptr, true);
  LayoutPanes();
  ::SetSplitRatio(m_splitRatio);
}

LResult CReportModelSplitterWnd::OnMessage(const MessageCall& call) {
  WindowSystem& system = System();
  switch (call.Msg()) {
    case WM_NCDESTROY: m_hwnd = kNoWindow; return call.Default();
    case WM_PAINT:
      if (DeviceContext* dc = system.BeginPaint(call.Window())) {
        const int32_t y = BarTop();
        // Without a header pane there is nothing to divide, so the bar takes the background
        // colour.
        dc->FillRect({0, y, m_width, y + kBarHeight}, m_headerPane ? kBarColor : kWhite);
        system.EndPaint(call.Window());
      }
      return 0;
    case WM_ERASEBKGND:
      if (auto dc = system.GetDC(call.Window())) dc->FillRect({0, 0, m_width, m_height}, kWhite);
      return call.Default();
    case WM_SIZE:
      m_width = std::max(1, LowWord(call.msg.lParam));
      // The lower limit keeps BarTop from going negative when the window is shrunk to nothing.
      m_height = std::max(kBarHeight, HighWord(call.msg.lParam));
      LayoutPanes();
      return call.Default();
    case WM_MOUSEMOVE: system.SetCursor(kSizeNsCursor); return call.Default();
    case WM_LBUTTONDOWN: {
      const LResult result = call.Default();
      const int32_t y = HighWord(call.msg.lParam);
      if (!m_dragging && y >= BarTop() && y <= BarTop() + kBarHeight) {
        m_dragging = true;
        m_dragY = y;
        system.SetCapture(call.Window());
      }
      return result;
    }
    case WM_LBUTTONUP: {
      const LResult result = call.Default();
      if (m_dragging) EndDrag(HighWord(call.msg.lParam));
      return result;
    }
    case WM_SETFOCUS:
      if (m_headerPane && m_headerPane->HasWindow())
        system.SendMessage(m_headerPane->GetHwnd(), WM_SETFOCUS, call.msg.wParam, 0);
      if (m_bodyPane && m_bodyPane->HasWindow())
        system.SendMessage(m_bodyPane->GetHwnd(), WM_SETFOCUS, call.msg.wParam, 0);
      return 0;
    case WM_MOUSEWHEEL: return 0;
    default: return call.Default();
  }
}
