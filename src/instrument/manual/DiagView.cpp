/*
 * Shows the items of a diagnostic data object as panels flowing left to right in rows, with an
 * item menu on right click. The view holds the data weakly: each use locks it first and does
 * nothing when it is gone. A change in the data only invalidates the window. Painting and hit
 * testing each compute the layout afresh with PanelFlow, so both must pass it the same client
 * width to agree.
 */
#include "instrument/manual/DiagView.h"

#include "platform/picture/PainterDeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/DialogFont.h"

namespace win = platform::win;
using win::kNoWindow;

namespace {
win::WindowSystem& Sys() { return win::System(); }
}  // namespace

CDiagViewBase::CDiagViewBase(CHVViewFrame* frame, const win::Rect& rect, std::weak_ptr<CDiagData> data,
                             win::ColorRef background)
    : CHVDrawView(frame, rect, background), m_data(std::move(data)), m_background(background) {
  if (auto d = m_data.lock()) d->AddObserver(this);
}

CDiagViewBase::~CDiagViewBase() {
  if (auto d = m_data.lock()) d->RemoveObserver(this);
}

std::vector<win::Rect> CDiagViewBase::PanelFlow(const CDiagData& data, int width) {
  std::vector<win::Rect> panels;
  int top = kGap, right = 0, rowHeight = 0, lastBottom = kGap;
  for (int i = 0; i < data.GetItemCount(); ++i) {
    const int w = data.GetItem(i).GetWidth(), h = data.GetItem(i).GetHeight();
    // Starts a new row when the panel's width added to the current right edge exceeds the client
    // width. The row begins a gap below the tallest panel of the previous one.
    if (width < right + w) {
      right = 0;
      rowHeight = 0;
      top = lastBottom + kGap;
    }
    // A panel is as high as the tallest one so far in its row: heights 50, 80 and 60 give 50, 80
    // and 80.
    rowHeight = std::max(rowHeight, h);
    const int left = right + kGap;
    panels.push_back(win::Rect{left, top, left + w, top + rowHeight});
    lastBottom = top + rowHeight;
    right = left + w;
  }
  return panels;
}

void CDiagViewBase::OnDiagChanged() {
  // No erase is asked for, since DrawContent covers the whole client area.
  if (const win::Hwnd h = GetViewWindow(); h != kNoWindow) Sys().InvalidateRect(h, nullptr, false);
}

void CDiagViewBase::DrawContent(win::DeviceContext& dc) {
  const std::shared_ptr<CDiagData> data = m_data.lock();
  if (!data) return;
  const win::Rect client = Sys().GetClientRect(GetViewWindow());
  if (client.IsEmpty()) return;
  // The panels are painted into an image first and copied in one step, which avoids flicker.
  auto memory = win::PainterDeviceContext::OverImage(client.Width(), client.Height(), m_background, dc.GetDpiX());
  const std::vector<win::Rect> panels = PanelFlow(*data, client.Width());
  for (size_t i = 0; i < panels.size(); ++i) data->GetItem(static_cast<int>(i)).Draw(panels[i], *memory);
  dc.BitBlt(client, *memory, {0, 0});
}

void CDiagViewBase::OnRButtonUp(win::Point p) {
  const std::shared_ptr<CDiagData> data = m_data.lock();
  if (!data) return;
  const win::Hwnd h = GetViewWindow();
  // The menu is placed in screen coordinates, while the panels are tested in client ones.
  const win::Point screen = Sys().ClientToScreen(h, p);
  const std::vector<win::Rect> panels = PanelFlow(*data, Sys().GetClientRect(h).Width());
  for (size_t i = 0; i < panels.size(); ++i)
    if (panels[i].Contains(p)) {
      data->ShowItemMenu(static_cast<int>(i), screen.x, screen.y, h);
      return;
    }
}

void CDiagViewBase::OnCommand(unsigned id) {
  if (id != kResetCommand) return;
  if (const std::shared_ptr<CDiagData> data = m_data.lock()) data->ResetSelected();
}

win::LResult CDiagViewBase::OnViewMessage(const win::MessageCall& call) {
  const win::Message& m = call.msg;
  switch (m.msg) {
    case win::WM_RBUTTONUP:
      // The words are read as signed because mouse coordinates can be negative: 0xFFFF is -1, not
      // 65535.
      OnRButtonUp({static_cast<int16_t>(win::LoWord(static_cast<std::uintptr_t>(m.lParam))),
                   static_cast<int16_t>(win::HiWord(static_cast<std::uintptr_t>(m.lParam)))});
      return 0;
    case win::WM_COMMAND: OnCommand(win::LoWord(static_cast<std::uintptr_t>(m.wParam))); return 0;
    case win::WM_LBUTTONDOWN: Sys().SetFocus(GetViewWindow()); return 0;
    default: return CHVDrawView::OnViewMessage(call);
  }
}

CDiagViewK618::CDiagViewK618(CHVViewFrame* frame, const win::Rect& rect, std::weak_ptr<CDiagDataK618> data)
    : CDiagViewBase(frame, rect, std::weak_ptr<CDiagData>(data), kBackground) {}

win::Size CDiagViewK618::DefaultSize() {
  // Measured once and kept, so a later change of the dialog font has no effect. The 1 by 1 image
  // only lends a context for the font metrics: an average width of 6 and a line height of 16 give
  // 679 by 288.
  static const win::Size size = [] {
    auto dc = win::PainterDeviceContext::OverImage(1, 1, 0xFFFFFF);
    dc->SelectFont(GetDialogFont());
    const win::TextMetrics tm = dc->GetTextMetrics();
    return win::Size{static_cast<int>(tm.aveCharWidth * 113.2), 18 * (tm.height + tm.externalLeading)};
  }();
  return size;
}
