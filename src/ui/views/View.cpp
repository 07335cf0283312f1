#include "ui/views/View.h"

#include <algorithm>

#include "platform/win/Dialog.h"

namespace win = platform::win;
using win::Hwnd;
using win::kNoWindow;

namespace {
win::WindowSystem& Sys() { return win::System(); }
}  // namespace

// ---- CHVTabField ----

bool CHVTabField::Create(Hwnd parent) {
  win::WindowSystem& s = Sys();
  const win::Rect client = s.GetClientRect(parent);
  const bool bottom = GetControlId() == kBottomTabSentinelId;
  const win::Rect r = bottom ? win::Rect{client.right, client.bottom, client.right, client.bottom} : win::Rect{};
  if (!CreateControl(win::kPlainWindowClass, u"TAB", win::WS_CHILD | win::WS_VISIBLE | win::WS_TABSTOP, r, parent,
                     GetControlId()))
    return false;
  s.SetWindowPos(GetSafeHwnd(), bottom ? win::HWND_BOTTOM : win::HWND_TOP, 0, 0, 0, 0,
                 win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  return true;
}

bool CHVTabField::AttachToEditor(CHVEditorBase* editor) {
  SetEditorPointer(editor);
  return HasWindow();
}

win::LResult CHVTabField::WindowProc(const win::MessageCall& call) {
  switch (call.Msg()) {
    case win::WM_SETFOCUS: {
      const win::LResult r = call.Default();
      if (CHVViewFrame* frame = m_host ? m_host->GetFrame() : nullptr) {
        frame->SetCurrentView(m_host);  // the focus is inside the host
        if (GetControlId() == kBottomTabSentinelId)
          frame->NextView();
        else
          frame->PreviousView();
      }
      return r;
    }
    case win::kReflectBase + win::WM_CTLCOLORSTATIC:
    case win::kReflectBase + win::WM_CTLCOLORBTN:
    case win::kReflectBase + win::WM_CTLCOLOREDIT:
    case win::kReflectBase + win::WM_CTLCOLORDLG:
      return win::BrushResult(m_background);
    default:
      return call.Default();
  }
}

// ---- CHVViewBase ----

CHVViewBase::CHVViewBase(CHVViewFrame* frame, uint32_t templateId)
    : CHVEditorBase(templateId), CHVFrameInterface(frame), m_background(win::GetSysColor(win::COLOR_BTNFACE)) {}

CHVViewBase::~CHVViewBase() {
  if (Hwnd h = GetEditorWindow(); h != kNoWindow) {
    m_autoDelete = false;
    Sys().DestroyWindow(h);
  }
}

void CHVViewBase::FocusFirst() { SetCurrentField(PreferredOrFirstField()); }

void CHVViewBase::FocusLast() { SetCurrentField(PreferredOrLastField()); }

void CHVViewBase::MakeTabSentinels() {
  const Hwnd window = GetEditorWindow();
  if (!FindFieldById(kTopTabSentinelId)) {
    auto top = std::make_unique<CHVTabField>(kTopTabSentinelId, this, m_background);
    if (window != kNoWindow) top->Create(window);
    CHVField* kept = InsertField(std::move(top), 0);
    if (kept) kept->AttachToEditor(this);
  }
  if (!FindFieldById(kBottomTabSentinelId)) {
    auto bottom = std::make_unique<CHVTabField>(kBottomTabSentinelId, this, m_background);
    if (window != kNoWindow) bottom->Create(window);
    CHVField* kept = InsertField(std::move(bottom), GetFieldCount());
    if (kept) kept->AttachToEditor(this);
  }
}

bool CHVViewBase::PreTranslateMessage(win::Message& m) {
  const Hwnd view = GetEditorWindow();
  if (view == kNoWindow) return false;
  win::WindowSystem& s = Sys();
  if (m.msg == win::WM_KEYDOWN && m.wParam == win::VK_TAB) {
    if (s.IsKeyDown(win::VK_CONTROL) && !s.IsKeyDown(win::VK_MENU)) return false;  // left to the frame
    return win::IsDialogMessage(view, m);
  }
  if (m.msg == win::WM_SYSCHAR) {
    if (win::IsDialogMessage(view, m)) return true;
    // Alt+key typed here that no control of this view takes: the view's mnemonics, then the frame.
    if (m.hwnd == s.GetFocus()) {
      s.SendMessage(view, win::WM_SYSCOMMAND, win::SC_KEYMENU, static_cast<win::LParam>(m.wParam));
      return true;
    }
  }
  return false;
}

win::LResult CHVViewBase::OnMessage(const win::MessageCall& call) {
  const win::Message& m = call.msg;
  switch (m.msg) {
    case win::WM_SETFOCUS: {
      if (CHVViewFrame* frame = GetFrame()) frame->SetCurrentView(this);
      const win::LResult r = OnViewMessage(call);
      FocusCurrentField();
      return r;
    }
    case win::WM_SYSCOMMAND: {
      const win::LResult r = OnViewMessage(call);
      if ((m.wParam & 0xFFF0) == static_cast<win::WParam>(win::SC_KEYMENU)) {
        const char16_t c = static_cast<char16_t>(m.lParam);
        if (!HandleMnemonic(c)) {
          if (CHVViewFrame* frame = GetFrame(); frame && frame->GetSafeHwnd() != kNoWindow)
            Sys().SendMessage(frame->GetSafeHwnd(), win::WM_SYSCOMMAND, win::SC_KEYMENU, m.lParam);
        }
      }
      return r;
    }
    case win::WM_GETMINMAXINFO: {
      const win::LResult r = OnViewMessage(call);
      if (m.lParam) GetMinMaxInfo(*reinterpret_cast<win::MinMaxInfo*>(m.lParam));
      return r;
    }
    default:
      return OnViewMessage(call);
  }
}

void CHVViewBase::OnWindowGone(Hwnd) {
  SetEditorWindow(kNoWindow);
  if (m_autoDelete) delete this;
}

// ---- CHVView ----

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
  if (h != kNoWindow) {
    const win::Rect c = s.GetClientRect(h);
    OnSized(win::SIZE_RESTORED, c.Width(), c.Height());
  }
}

CHVField* CHVView::AddBarField(std::unique_ptr<CHVField> field, int kind) {
  if (!field || FindFieldById(field->GetControlId())) return nullptr;  // a duplicate is destroyed
  CHVField* raw = field.get();
  auto firstRight = std::find_if(m_bar.begin(), m_bar.end(), [](const auto& e) { return e.second == kBarRight; });
  if (kind == kBarRight && firstRight != m_bar.end())
    m_bar.insert(firstRight, {raw, kind});
  else
    m_bar.emplace_back(raw, kind);
  std::stable_sort(m_bar.begin(), m_bar.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  if (!AddField(std::move(field))) {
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

win::LResult CHVViewBase::OnViewMessage(const win::MessageCall& call) {
  const win::Message& m = call.msg;
  if (m.msg != win::WM_SIZE) return call.Default();
  const win::LResult r = call.Default();
  OnSized(static_cast<int>(m.wParam), static_cast<short>(win::LoWord(static_cast<std::uintptr_t>(m.lParam))),
          static_cast<short>(win::HiWord(static_cast<std::uintptr_t>(m.lParam))));
  return r;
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
    default:
      return CHVViewBase::OnViewMessage(call);
  }
}
