/*
 * Makes the child window of a plain view and lays its buttons out in one row. AddBarField keeps
 * m_bar, a list of raw pointers ordered by kind, beside the field list that takes the fields over.
 * LayoutBar walks m_bar with one cursor from each edge, after a field is added and when the size
 * changes.
 */
#include "ui/views/View.h"

#include <algorithm>

#include "platform/win/dialogs/Dialog.h"

namespace win = platform::win;
using win::Hwnd;
using win::kNoWindow;

namespace {
win::WindowSystem& Sys() { return win::System(); }
}  // namespace

CHVView::CHVView(CHVViewFrame* frame, const win::Rect& rect, uint32_t templateId) : CHVViewBase(frame, templateId) {
  win::WindowSystem& s = Sys();
  const Hwnd parent = frame ? frame->GetSafeHwnd() : kNoWindow;
  win::Rect r = rect;
  if (r.Width() == 0 && r.Height() == 0 && parent != kNoWindow) r = s.GetClientRect(parent);
  win::CreateParams p;
  p.className = win::kPlainWindowClass;
  p.style = win::WS_CHILD | win::WS_VISIBLE | win::WS_CLIPSIBLINGS;
  p.rect = r;
  p.parent = parent;
  p.id = 0;
  p.handler = this;
  // The window is known to the editor before its first messages arrive.
  const Hwnd h = s.CreateWindowEx(p);
  SetEditorWindow(h);
  // Inside this constructor the virtual OnSized resolves to CHVView's own, not to an override in a
  // derived class, and finds the bar still empty.
  if (h != kNoWindow) {
    const win::Rect c = s.GetClientRect(h);
    OnSized(win::SIZE_RESTORED, c.Width(), c.Height());
  }
}

CHVField* CHVView::AddBarField(std::unique_ptr<CHVField> field, int kind) {
  if (!field || FindFieldById(field->GetControlId())) return nullptr;  // a duplicate is destroyed
  CHVField* raw = field.get();
  // A new kBarRight field goes before the older ones of its kind. LayoutBar places that group from
  // the right edge inwards, so A, B and C added in this order read A B C from left to right.
  auto firstRight = std::find_if(m_bar.begin(), m_bar.end(), [](const auto& e) { return e.second == kBarRight; });
  if (kind == kBarRight && firstRight != m_bar.end())
    m_bar.insert(firstRight, {raw, kind});
  else
    m_bar.emplace_back(raw, kind);
  std::stable_sort(m_bar.begin(), m_bar.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  if (!AddField(std::move(field))) {
    // AddField refused the field, so its entry must leave the bar again. The pointer is compared
    // here, not followed.
    m_bar.erase(std::remove_if(m_bar.begin(), m_bar.end(), [raw](const auto& e) { return e.first == raw; }),
                m_bar.end());
    return nullptr;
  }
  VisitChildControls();
  LayoutBar();
  return raw;
}

void CHVView::LayoutBar() {
  win::WindowSystem& s = Sys();
  const Hwnd view = GetEditorWindow();
  if (view == kNoWindow || m_bar.empty()) return;
  if (CHVViewFrame* frame = GetFrame(); frame && frame->GetSafeHwnd() != kNoWindow && s.IsIconic(frame->GetSafeHwnd()))
    return;
  const win::Rect client = s.GetClientRect(view);
  if (client.Width() == 0 || client.Height() == 0) return;

  int sum = 0;
  bool spread = false;
  for (const auto& [field, kind] : m_bar) {
    sum += s.GetRectInParent(field->GetControl()).Width();
    spread = spread || kind == kBarSpread;
  }
  const int width = GetBarWidth(client.Width());
  // The 20 is a margin of 10 at both ends. Three buttons of 60 in a width of 400 leave room 200
  // and a gap of 100, which a kBarSpread field keeps and other bars cut to 10. In a width of 150
  // the room is -50 and the gap -25, so the buttons overlap.
  const int room = width - sum - 20;
  const int count = static_cast<int>(m_bar.size());
  int gap = count > 1 ? room / (count - 1) : room;
  if (!(spread && room >= 0)) gap = std::min(gap, 10);

  int right = client.left + width - 10;
  int left = client.left + 10;
  for (const auto& [field, kind] : m_bar) {
    const Hwnd control = field->GetControl();
    const win::Rect r = s.GetRectInParent(control);
    const int top = (client.Height() - r.Height()) / 2;
    if (kind == kBarRight || kind == kBarRight2) {
      s.MoveWindow(control, {right - r.Width(), top, right, top + r.Height()}, false);
      right -= r.Width() + gap;
    } else {
      s.MoveWindow(control, {left, top, left + r.Width(), top + r.Height()}, false);
      left += r.Width() + gap;
    }
  }
  s.InvalidateRect(view, nullptr, true);
}

bool CHVView::EraseBackground(win::DeviceContext& dc) {
  dc.FillRect(Sys().GetClientRect(GetEditorWindow()), m_background);
  return true;
}

win::LResult CHVView::OnViewMessage(const win::MessageCall& call) {
  const win::Message& m = call.msg;
  switch (m.msg) {
    case win::WM_ERASEBKGND:
      if (m.wParam) return EraseBackground(*reinterpret_cast<win::DeviceContext*>(m.wParam)) ? 1 : 0;
      return 1;
    default: return CHVViewBase::OnViewMessage(call);
  }
}
