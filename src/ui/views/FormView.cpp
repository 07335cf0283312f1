#include "ui/views/FormView.h"

#include <optional>

#include "platform/resources/ResourceTemplates.h"
#include "platform/win/dialogs/Dialog.h"
#include "ui/dialogs/DialogFont.h"

namespace win = platform::win;
using win::Hwnd;
using win::kNoWindow;

namespace {

win::WindowSystem& Sys() { return win::System(); }

int LowSigned(win::LParam l) { return static_cast<short>(win::LoWord(static_cast<std::uintptr_t>(l))); }
int HighSigned(win::LParam l) { return static_cast<short>(win::HiWord(static_cast<std::uintptr_t>(l))); }

}  // namespace

CHVFormView::CHVFormView(CHVViewFrame* frame, uint32_t templateId, const win::Rect& rect, bool noScroll, Hwnd parent)
    : CHVViewBase(frame, templateId) {
  win::WindowSystem& s = Sys();
  if (parent == kNoWindow && frame) parent = frame->GetSafeHwnd();
  win::Rect r = rect;
  if (r.Width() == 0 && r.Height() == 0) {
    const win::Size size = GetTemplateSize();
    r = win::Rect{0, 0, size.cx, size.cy};
  }
  std::optional<win::DialogTemplate> t = platform::resources::FindDialogTemplate(templateId);
  if (!t) return;
  // A child of the frame in the rectangle, whatever frame the template itself asks for.
  t->style = win::WS_CHILD | win::WS_VISIBLE | win::WS_CLIPSIBLINGS | (t->style & win::DS_SETFONT);
  t->exStyle &= ~static_cast<uint32_t>(win::WS_EX_CLIENTEDGE);
  const Hwnd h = win::CreateDialogIndirect(*t, parent, this);
  if (h == kNoWindow) return;
  SetEditorWindow(h);
  s.SetDlgCtrlID(h, static_cast<int>(templateId));
  s.MoveWindow(h, r, false);
  s.SetFont(h, CreateDialogFont());
  if (!noScroll) SetScrollSizes(win::Size{10, 10});
  s.ModifyStyleEx(h, 0, win::WS_EX_CLIENTEDGE);
  if (frame) frame->SetStatusText(CStr());
}

CHVFormView::~CHVFormView() { DestroyViewWindow(); }

void CHVFormView::DestroyViewWindow() {
  if (Hwnd h = GetEditorWindow(); h != kNoWindow) {
    SetAutoDelete(false);
    Sys().DestroyWindow(h);
  }
}

bool CHVFormView::CanActivate() const {
  for (size_t i = 0; i < GetFieldCount(); ++i) {
    const int id = GetField(i)->GetControlId();
    if (id != kTopTabSentinelId && id != kBottomTabSentinelId) return true;
  }
  return false;
}

void CHVFormView::SetScrollSizes(win::Size total, win::Size page, win::Size line) {
  m_scrolling = true;
  m_scrollTotal = total;
  m_scrollPage = page.cx || page.cy ? page : win::Size{total.cx / 10, total.cy / 10};
  m_scrollLine = line.cx || line.cy ? line : win::Size{m_scrollPage.cx / 10, m_scrollPage.cy / 10};
}

win::Size CHVFormView::GetTemplateSize() {
  if (!m_templateMeasured) {
    const SDialogExtent e = GetDialogTemplateSize(GetTemplateId());
    m_templateSize = win::Size{e.width, e.height};
    m_templateMeasured = true;
  }
  return m_templateSize;
}

void CHVFormView::ReleaseFieldWindows() {
  for (const auto& f : Fields())
    if (CFieldWindow* w = f->GetWindow()) w->UnsubclassWindow();
}

win::LResult CHVFormView::OnViewMessage(const win::MessageCall& call) {
  const win::Message& m = call.msg;
  const unsigned flags = static_cast<unsigned>(m.wParam);
  switch (m.msg) {
    case win::WM_INITDIALOG: return 0;  // the view takes no focus when it is made
    case win::WM_MOUSEMOVE: {
      const win::LResult r = call.Default();
      OnMouseMoved(flags, LowSigned(m.lParam), HighSigned(m.lParam));
      return r;
    }
    case win::WM_LBUTTONDOWN: {
      const win::LResult r = call.Default();
      OnLeftButtonDown(flags, LowSigned(m.lParam), HighSigned(m.lParam));
      return r;
    }
    case win::WM_LBUTTONUP: {
      const win::LResult r = call.Default();
      OnLeftButtonUp(flags, LowSigned(m.lParam), HighSigned(m.lParam));
      return r;
    }
    case win::WM_DESTROY:
      OnDestroying();
      ReleaseFieldWindows();
      return call.Default();
    default: return CHVViewBase::OnViewMessage(call);
  }
}
