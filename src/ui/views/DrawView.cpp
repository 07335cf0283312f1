#include "ui/views/DrawView.h"

#include <algorithm>

#include "ui/dialogs/DialogFont.h"

namespace win = platform::win;
using win::Hwnd;
using win::kNoWindow;

namespace {
win::WindowSystem& Sys() { return win::System(); }
}  // namespace

// ---- CHVDrawView ----

CHVDrawView::CHVDrawView(CHVViewFrame* frame, const win::Rect& rect, win::ColorRef background) : CHVViewBase(frame, 0) {
  m_background = background;
  win::WindowSystem& s = Sys();
  const Hwnd parent = frame ? frame->GetSafeHwnd() : kNoWindow;
  win::Rect r = rect;
  if (r.Height() == 0 && r.Width() != 0 && parent != kNoWindow) r = s.GetClientRect(parent);
  win::CreateParams p;
  p.className = win::kPlainWindowClass;
  p.style = win::WS_CHILD | win::WS_VISIBLE;
  p.rect = r;
  p.parent = parent;
  p.id = 0;
  p.handler = this;
  SetEditorWindow(s.CreateWindowEx(p));
}

CHVDrawView::~CHVDrawView() {
  if (Hwnd h = GetEditorWindow(); h != kNoWindow) {
    SetAutoDelete(false);
    Sys().DestroyWindow(h);
  }
}

void CHVDrawView::MoveTo(const win::Rect& rect) {
  if (Hwnd h = GetEditorWindow(); h != kNoWindow) Sys().MoveWindow(h, rect, true);
}

bool CHVDrawView::EraseBackground(win::DeviceContext& dc) {
  dc.FillRect(Sys().GetClientRect(GetEditorWindow()), m_background);
  return true;
}

void CHVDrawView::DrawValueBox(win::DeviceContext& dc, const win::Rect& rect, win::ColorRef color, const CStr& text,
                               double percent) {
  const int saved = dc.SaveDC();
  dc.FillRect(rect, win::ColorRef{0xFFFFFF});
  const double part = std::clamp(percent, 0.0, 100.0) / 100.0;
  const int filled = static_cast<int>(rect.Width() * part);
  if (filled > 0) dc.FillRect(win::Rect{rect.left, rect.top, rect.left + filled, rect.bottom}, color);
  dc.SetTextColor(kValueTextColor);
  dc.SetBkMode(win::TRANSPARENT);
  win::Rect textRect = rect;
  dc.DrawText(text.Text(), textRect, win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
  // The outline: top, right, bottom and left edges.
  const int right = rect.right - 1;
  const int bottom = rect.bottom - 1;
  dc.MoveTo(win::Point{rect.left, rect.top});
  dc.LineTo(win::Point{right, rect.top});
  dc.LineTo(win::Point{right, bottom});
  dc.LineTo(win::Point{rect.left, bottom});
  dc.LineTo(win::Point{rect.left, rect.top});
  dc.RestoreDC(saved);
}

win::LResult CHVDrawView::OnViewMessage(const win::MessageCall& call) {
  const win::Message& m = call.msg;
  switch (m.msg) {
    case win::WM_ERASEBKGND:
      if (m.wParam) return EraseBackground(*reinterpret_cast<win::DeviceContext*>(m.wParam)) ? 1 : 0;
      return 1;
    case win::WM_PAINT: {
      win::WindowSystem& s = Sys();
      const Hwnd h = call.Window();
      if (win::DeviceContext* dc = s.BeginPaint(h)) DrawContent(*dc);
      s.EndPaint(h);
      return 0;
    }
    default: return CHVViewBase::OnViewMessage(call);
  }
}

// ---- CTextView ----

CTextView::CTextView(CHVViewFrame* frame, const win::Rect& rect)
    : CHVDrawView(frame, rect, win::GetSysColor(win::COLOR_BTNFACE)) {}

void CTextView::SetText(const CStr& text) {
  m_text = text;
  if (Hwnd h = GetEditorWindow(); h != kNoWindow) Sys().InvalidateRect(h, nullptr, true);
}

void CTextView::DrawContent(win::DeviceContext& dc) {
  const int saved = dc.SaveDC();
  dc.SelectFont(GetDialogFont());
  const win::Size extent = dc.GetTextExtent(m_text.Text());
  win::Rect r = Sys().GetClientRect(GetEditorWindow());
  const int top = (r.top + r.bottom) / 2 - 4 * extent.cy;
  if (top >= 1) r.top = top;
  dc.SetBkMode(win::TRANSPARENT);
  dc.DrawText(m_text.Text(), r, win::DT_CENTER);
  dc.RestoreDC(saved);
}
