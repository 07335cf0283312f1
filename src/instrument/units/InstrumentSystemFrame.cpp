/*
 * Lays out the child windows of a unit operation's frame and ties the frame's life to its
 * controller. BuildContents tells the controller about the new frame before the contents are
 * built, each size change then goes through LayoutViews, and OnDestroying drops the view pointers
 * and reports back to the controller. The simple frame adds its own three views, made by factories
 * in BuildFrameContents, and stacks them after the base layout has run. View pointers may be null
 * throughout, and a null view is skipped.
 */
#include "instrument/units/InstrumentSystemFrame.h"

#include <algorithm>

#include "platform/win/commoncontrols/StatusBarControl.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/views/DrawView.h"
#include "ui/views/ViewBase.h"

namespace win = platform::win;

namespace {

constexpr int kSizeMinimized = 1;
constexpr int kSizeMaximized = 2;
constexpr int kStatusBarHeight = 20;

// One text line of the dialog font with its spacing; the header and button heights are multiples
// of it, so they grow with the font.
int LineHeight() {
  const win::TextMetrics& tm = GetDialogTextMetrics();
  return tm.height + tm.externalLeading;
}

}  // namespace

// With createNow the window is made while only the base part exists, so virtual calls made from
// here do not reach a derived class's overrides. A derived frame that builds its own contents
// passes false and is created later.
CInstrumentSystemFrame::CInstrumentSystemFrame(CInstrumentControllerBase* controller, bool createNow)
    : m_controller(controller) {
  if (createNow) CreateFrame({});
}

CInstrumentSystemFrame::~CInstrumentSystemFrame() { m_controller = nullptr; }

// A drawn view is moved through its own MoveTo, other views through the window system; a view
// without a window is left alone.
void CInstrumentSystemFrame::PlaceView(CHVFrameInterface* view, const win::Rect& rect) {
  if (!view) return;
  const win::Hwnd h = view->GetViewWindow();
  if (h == win::kNoWindow) return;
  if (auto* drawn = dynamic_cast<CHVDrawView*>(view)) {
    drawn->MoveTo(rect);
    return;
  }
  win::System().MoveWindow(h, rect, true);
}

bool CInstrumentSystemFrame::IsFrameVisible() const {
  const win::Hwnd h = GetSafeHwnd();
  return h != win::kNoWindow && win::System().IsWindowVisible(h);
}

bool CInstrumentSystemFrame::BuildContents() {
  if (m_controller) m_controller->OnFrameCreated(this);
  m_layout = {};
  return BuildFrameContents();
}

void CInstrumentSystemFrame::LayoutViews(int sizeType, int width, int height) {
  // The minimized state is recorded and the title set for every size type, but only restored (0)
  // and maximized sizes go on. A minimized frame therefore keeps its last layout rectangle.
  m_minimized = sizeType == kSizeMinimized;
  if (m_controller) m_controller->SetFrameTitle();
  if (sizeType != 0 && sizeType != kSizeMaximized) return;
  const int line = LineHeight();
  win::WindowSystem& s = win::System();
  // The rectangle starts as the whole client area and each view cuts its share off. With a line of
  // 16, a height of 600 and a drawn view of 100, the header takes 0 to 42, the drawn view 500 to
  // 600, the buttons 468 to 500 and a status bar of 20 takes 448 to 468, which leaves 42 to 448
  // for the pane.
  win::Rect layout{0, 0, width, height};
  if (m_headerView) {
    const int h = 2 * line + 10;
    PlaceView(m_headerView, {0, 0, width, h});
    layout.top = h;
  }
  if (m_drawView) {
    const int h = m_drawView->GetPreferredHeight();
    PlaceView(m_drawView, {0, layout.bottom - h, width, layout.bottom});
    layout.bottom -= h;
  }
  if (m_buttonView) {
    const int h = 2 * line;
    PlaceView(m_buttonView, {0, layout.bottom - h, width, layout.bottom});
    layout.bottom -= h;
    // The status bar is made at the first layout that has a button view; later layouts only move
    // it.
    win::Hwnd bar = GetStatusBar();
    if (bar == win::kNoWindow) {
      win::CreateParams p;
      p.className = win::kStatusBarClass;
      p.style = win::WS_CHILD | win::WS_VISIBLE | win::WS_CLIPSIBLINGS | win::CCS_BOTTOM | win::CCS_NORESIZE;
      p.rect = {0, layout.bottom - kStatusBarHeight, width, layout.bottom};
      p.parent = GetSafeHwnd();
      bar = s.CreateWindowEx(p);
      if (bar != win::kNoWindow) {
        win::statusbar::SetSimple(bar, true);
        SetStatusBar(bar, width, kStatusBarHeight);
      }
    } else {
      s.MoveWindow(bar, {0, layout.bottom - GetStatusBarHeight(), width, layout.bottom}, true);
    }
    if (bar != win::kNoWindow) layout.bottom -= GetStatusBarHeight();
  }
  m_layout = layout;
  PlaceView(m_paneView, layout);
  if (GetSafeHwnd() != win::kNoWindow) s.InvalidateRect(GetSafeHwnd(), nullptr, true);
}

bool CInstrumentSystemFrame::CanClose() {
  // A wizard closes through its own cancel or close button.
  if (auto* bar = dynamic_cast<CHVViewBase*>(m_buttonView)) {
    for (int button : {2, 3}) {
      const win::Hwnd h = win::System().GetDlgItem(bar->GetViewWindow(), 500 + button);
      if (h != win::kNoWindow && win::System().IsWindowVisible(h) && win::System().IsWindowEnabled(h)) {
        // The press is posted, not sent, so the button's command runs after this call has refused
        // the close. Button 502 is tried before 503, and the first one that is visible and enabled
        // gets it; with neither the frame may close.
        win::System().PostMessage(bar->GetViewWindow(), win::WM_COMMAND, static_cast<win::WParam>(500 + button),
                                  win::ToLParam(h));
        return false;
      }
    }
  }
  return true;
}

void CInstrumentSystemFrame::OnClosing() { m_userClosed = true; }

void CInstrumentSystemFrame::OnDestroying() {
  // The pointers are cleared before the controller is told, so it finds no views of a dying frame
  // through the getters. The flag set in OnClosing tells it whether the close came that way.
  m_headerView = nullptr;
  m_buttonView = nullptr;
  m_drawView = nullptr;
  m_paneView = nullptr;
  if (m_controller) m_controller->OnFrameGone(m_userClosed);
}

void CInstrumentSystemFrame::OnMDIActivated(bool activate, win::Hwnd, win::Hwnd) {
  if (!activate) return;
  win::WindowSystem& s = win::System();
  // The pane comes first, but only with a visible window; otherwise the button view and then the
  // header view are asked.
  if (m_paneView && m_paneView->GetViewWindow() != win::kNoWindow && s.IsWindowVisible(m_paneView->GetViewWindow()) &&
      m_paneView->CanActivate()) {
    m_paneView->Activate();
    return;
  }
  if (m_buttonView && m_buttonView->CanActivate())
    m_buttonView->Activate();
  else if (m_headerView && m_headerView->CanActivate())
    m_headerView->Activate();
}

// The views are kept by reference and read again in BuildFrameContents, so they must live until
// then. The heights are copied because they change per frame.
CInstrumentSimpleFrame::CInstrumentSimpleFrame(CInstrumentSimpleController* controller, CInstrumentSystemBase* system,
                                               const CInstrumentSimpleController::SViews& views)
    : CInstrumentSystemFrame(controller, false),
      m_system(system),
      m_views(views),
      m_defaultHeight(views.frameHeight),
      m_defaultWidth(views.frameWidth),
      m_lowerHeight(views.lowerHeight),
      m_stripHeight(views.stripHeight) {}

CInstrumentSimpleFrame::~CInstrumentSimpleFrame() = default;

bool CInstrumentSimpleFrame::BuildFrameContents() {
  if (!m_system) return true;
  auto make = [this](const UnitViewFactory& factory) -> CHVFrameInterface* {
    return factory ? factory(*m_system, *this, win::Rect{}) : nullptr;
  };
  CHVFrameInterface* main = make(m_views.main);
  CHVFrameInterface* lower = make(m_views.lower);
  CHVFrameInterface* strip = make(m_views.strip);
  // A part without a factory gets no height, so the main view takes its room.
  if (!m_views.lower) m_lowerHeight = 0;
  if (!m_views.strip) m_stripHeight = 0;
  // Placing a view in the owner list first takes it out (RemoveView): the pointers are kept after.
  if (main) PutView(main, kOwnerPane);
  if (lower) PutView(lower, kOwnerSpare);
  if (strip) PutView(strip, kOwnerButtons);
  m_main = main;
  m_lower = lower;
  m_strip = strip;
  return true;
}

int CInstrumentSimpleFrame::GetDefaultWidth() const {
  // The widest need wins: 480 given and a view that needs 520 make 520.
  int width = static_cast<int>(m_defaultWidth);
  for (const CHVFrameInterface* view : {m_main, m_lower, m_strip})
    if (view) width = std::max(width, view->GetDefaultWidth());
  return width;
}

void CInstrumentSimpleFrame::RemoveView(CHVFrameInterface* view) {
  // The frame's own pointer is dropped first, so a later layout does not move a view that was
  // taken out.
  if (view == m_main) m_main = nullptr;
  if (view == m_lower) m_lower = nullptr;
  if (view == m_strip) m_strip = nullptr;
  CInstrumentSystemFrame::RemoveView(view);
}

void CInstrumentSimpleFrame::OnDestroying() {
  m_main = m_lower = m_strip = nullptr;
  CInstrumentSystemFrame::OnDestroying();
}

void CInstrumentSimpleFrame::LayoutViews(int sizeType, int width, int height) {
  CInstrumentSystemFrame::LayoutViews(sizeType, width, height);
  if (sizeType != 0 && sizeType != 2) return;
  const int lower = static_cast<int>(m_lowerHeight);
  const int strip = static_cast<int>(m_stripHeight);
  // Main view, strip and lower view lie from top to bottom. With a height of 600, a strip of 40
  // and a lower view of 100 they take 0 to 460, 460 to 500 and 500 to 600. The main view's height
  // stops at zero when the frame is too low for the other two.
  PlaceView(m_main, {0, 0, width, std::max(0, height - strip - lower)});
  PlaceView(m_strip, {0, height - lower - strip, width, height - lower});
  PlaceView(m_lower, {0, height - lower, width, height});
}

void CInstrumentSimpleFrame::SetLowerHeight(int height) {
  // A negative height counts as zero, and the views are placed again at once within the present
  // client area.
  m_lowerHeight = static_cast<uint32_t>(std::max(0, height));
  const win::Rect client = win::System().GetClientRect(GetSafeHwnd());
  LayoutViews(0, client.Width(), client.Height());
}
