/*
 * Shows a wizard's button bar and hosts the current step's view in the frame's layout rectangle.
 * The bar mirrors the flags and captions held by CWizzardHandler, which calls the Update methods
 * when one changes; a click goes the other way, through OnButtonClicked to the handler. The pane
 * holds either a step's modeless form or the window of another view, and hosting one removes the
 * other. Both keep plain pointers to the wizard, so the handler clears them through ForgetWizard
 * when it goes first.
 */
#include "instrument/wizard/WizzardButtonView.h"

#include <utility>

#include "instrument/units/InstrumentSystemFrame.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/dialogs/ModelessOwner.h"
#include "ui/fields/ButtonField.h"
#include "ui/views/DrawView.h"

namespace win = platform::win;

win::Size CWizzardButtonView::ButtonSize() {
  win::WindowSystem& s = win::System();
  const win::Hwnd main = s.GetMainWindow();
  std::unique_ptr<win::DeviceContext> dc = main != win::kNoWindow ? s.GetDC(main) : nullptr;
  if (!dc) return {8, 8};
  // The extent depends on the selected font, so this comes before measuring. An extent of 64 by 16
  // gives a button of 72 by 24.
  dc->SelectFont(CreateDialogFont());
  const win::Size extent = dc->GetTextExtent(u"HHHHHHHH");
  return {extent.cx + 8, extent.cy + 8};
}

CWizzardButtonView::CWizzardButtonView(CInstrumentSystemFrame* frame, CWizzardHandler* wizard)
    : CHVView(frame, win::Rect{}), m_frame(frame), m_wizard(wizard) {
  if (frame) frame->PutView(this, CInstrumentSystemFrame::kOwnerButtons);
  const win::Size size = ButtonSize();
  for (int n = 0; n < CWizzardHandler::kButtons; ++n) {
    const CStr caption = m_wizard ? m_wizard->GetButtonCaption(n) : CStr();
    auto field =
        CHVButtonField::CreateWithTooltip(this, win::Rect{0, 0, size.cx, size.cy}, 0, kFirstButtonId + n, caption, 0);
    // n is captured by value, so each binding keeps its own button number after the loop ends.
    field->ClickedEvents().AddBinding(this, kEventClicked, 0, 0, [this, n](zEvent*) {
      OnButtonClicked(kFirstButtonId + n);
      return 1;
    });
    // The bar takes over the field; m_buttons keeps only a plain pointer for later updates.
    // Buttons 0 and 1 go left, 2 and 3 right.
    m_buttons[static_cast<size_t>(n)] =
        static_cast<CHVButtonField*>(AddBarField(std::move(field), n < 2 ? kBarLeft : kBarRight));
  }
  LayoutBar();
  for (int n = 0; n < CWizzardHandler::kButtons; ++n) UpdateButtonVisible(n);
  // Registered last, so the handler's updates reach the bar only once all the fields exist.
  if (m_wizard) m_wizard->SetButtonView(this);
}

// After CloseFrame both pointers are null and nothing is left to undo here.
CWizzardButtonView::~CWizzardButtonView() {
  if (m_wizard) m_wizard->ForgetButtonView();
  if (m_frame) m_frame->SetButtonView(nullptr);
}

bool CWizzardButtonView::IsButtonActive(int n) const {
  return m_wizard && m_wizard->GetButtonVisible(n) != 0 && m_wizard->GetButtonEnabled(n) != 0;
}

CHVButtonField* CWizzardButtonView::GetActiveButton(int n) const {
  // The range is tested first because the handler's getters index their array unchecked.
  if (n < 0 || n >= CWizzardHandler::kButtons || !IsButtonActive(n)) return nullptr;
  return m_buttons[static_cast<size_t>(n)];
}

void CWizzardButtonView::UpdateButtonEnabled(int n) {
  if (n < 0 || n >= CWizzardHandler::kButtons) return;
  CHVButtonField* button = m_buttons[static_cast<size_t>(n)];
  if (!button) return;
  if (!IsButtonActive(n)) {
    // An inactive button may not stay the default; Activate then looks for another one.
    if (m_default == n) m_default = -1;
    // Focus moves to the bar's own window before the button is disabled, since a disabled window
    // takes no keyboard input.
    if (button->HasWindow() && win::System().GetFocus() == button->GetSafeHwnd())
      win::System().SetFocus(GetEditorWindow());
  }
  button->Enable(IsButtonActive(n));
}

void CWizzardButtonView::UpdateButtonVisible(int n) {
  if (n < 0 || n >= CWizzardHandler::kButtons) return;
  if (CHVButtonField* button = m_buttons[static_cast<size_t>(n)])
    button->Show(m_wizard && m_wizard->GetButtonVisible(n) != 0);
  // Visibility counts towards being active: a button enabled but hidden is disabled here, and
  // enabled again when shown.
  UpdateButtonEnabled(n);
}

void CWizzardButtonView::UpdateButtonText(int n) {
  if (n < 0 || n >= CWizzardHandler::kButtons || !m_wizard) return;
  CHVButtonField* button = m_buttons[static_cast<size_t>(n)];
  if (button && button->HasWindow())
    win::System().SetWindowText(button->GetSafeHwnd(), m_wizard->GetButtonCaption(n).Text());
}

void CWizzardButtonView::UpdateDefaultButton() {
  int found = -1;
  // There is no break, so later entries win: with 3 and 0 active the result is 0, and 1 beats all
  // others.
  for (int n : {3, 2, 0, 1})
    if (GetActiveButton(n)) found = n;
  if (found < 0) return;
  m_default = found;
  for (int n = 0; n < CWizzardHandler::kButtons; ++n) {
    CHVButtonField* button = m_buttons[static_cast<size_t>(n)];
    if (!button || !button->HasWindow()) continue;
    // The default style is stripped from every button with a window and given back to one, so two
    // never carry it.
    const uint32_t style =
        win::System().GetStyle(button->GetSafeHwnd()) & ~static_cast<uint32_t>(win::BS_DEFPUSHBUTTON);
    win::System().SetStyle(button->GetSafeHwnd(), n == found ? style | win::BS_DEFPUSHBUTTON : style);
  }
}

bool CWizzardButtonView::OnButtonClicked(int controlId) {
  const int n = controlId - kFirstButtonId;
  // Control 502 gives button 2. The handler may end the wizard in this call and null m_wizard
  // through CloseFrame, so nothing may use it afterwards.
  if (n >= 0 && n < CWizzardHandler::kButtons && m_wizard) m_wizard->OnButton(n);
  return true;
}

// Focus goes to the default button, else to the first enabled one, else to the bar's window.
void CWizzardButtonView::Activate() {
  const win::Hwnd h = GetEditorWindow();
  if (h == win::kNoWindow) return;
  CHVButtonField* button = m_default >= 0 ? m_buttons[static_cast<size_t>(m_default)] : nullptr;
  if (!button) {
    for (CHVButtonField* candidate : m_buttons)
      if (candidate && candidate->HasWindow() && candidate->IsEnabled()) {
        button = candidate;
        break;
      }
  }
  win::System().SetFocus(button && button->HasWindow() ? button->GetSafeHwnd() : h);
}

void CWizzardButtonView::CloseFrame() {
  if (m_wizard) m_wizard->ForgetButtonView();
  m_wizard = nullptr;
  CInstrumentSystemFrame* frame = std::exchange(m_frame, nullptr);
  if (!frame) return;
  frame->SetButtonView(nullptr);
  // Posted, not sent, so the handler can finish its own End before the frame handles the close.
  if (const win::Hwnd h = frame->GetSafeHwnd(); h != win::kNoWindow) win::System().PostMessage(h, win::WM_CLOSE);
}

CWizzardView::CWizzardView(CInstrumentSystemFrame* frame, CWizzardHandler* wizard) : m_frame(frame), m_wizard(wizard) {}

CWizzardView::~CWizzardView() {
  SetHostedOwner(nullptr);
  m_wizard = nullptr;
}

void CWizzardView::Refresh() {
  if (!m_wizard || !m_frame) return;
  // The step pane is rebuilt on each refresh; another pane gets the step's view only while it
  // hosts nothing. A wizard without a step yields no owner, which clears the pane.
  if (m_stepPane || (!m_hosted && !HostsView())) SetHostedOwner(m_wizard->CreateStateView(m_frame->GetSafeHwnd()));
}

win::Hwnd CWizzardView::GetHostedWindow() const {
  if (HostsView()) return m_hostedView;
  return m_hosted ? m_hosted->GetWindow() : win::kNoWindow;
}

bool CWizzardView::IsHostedActive() const { return GetHostedWindow() != win::kNoWindow; }

void CWizzardView::DestroyHostedView() {
  // The handle is cleared before the window is destroyed, so calls arriving meanwhile see no
  // hosted view.
  const win::Hwnd view = std::exchange(m_hostedView, win::kNoWindow);
  if (view != win::kNoWindow && win::System().IsWindow(view)) win::System().DestroyWindow(view);
}

void CWizzardView::SetHostedOwner(std::shared_ptr<CModelessOwner> owner) {
  DestroyHostedView();
  // Passing the owner already hosted must not close it.
  if (m_hosted && m_hosted != owner) m_hosted->CloseModelessDialog();
  m_hosted = std::move(owner);
  const win::Hwnd hosted = GetHostedWindow();
  if (hosted == win::kNoWindow || !m_frame) return;
  if (auto* buttons = dynamic_cast<CWizzardButtonView*>(m_frame->GetButtonView())) buttons->Activate();
  const win::Rect layout = m_frame->GetLayoutRect();
  // An empty layout rectangle is skipped, and the view keeps its present place.
  if (layout.Width() > 0 && layout.Height() > 0) win::System().MoveWindow(hosted, layout, true);
}

void CWizzardView::SetHostedView(CHVViewBase* view) {
  // Whatever was hosted goes first, even when view is null, so a null view simply empties the
  // pane.
  SetHostedOwner(nullptr);
  if (!view || !m_frame) return;
  m_hostedView = view->GetViewWindow();
  if (m_hostedView == win::kNoWindow) return;
  m_frame->PutView(view, CInstrumentSystemFrame::kOwnerPane);
  const win::Rect layout = m_frame->GetLayoutRect();
  if (layout.Width() > 0 && layout.Height() > 0) {
    if (auto* drawn = dynamic_cast<CHVDrawView*>(view))
      drawn->MoveTo(layout);
    else
      win::System().MoveWindow(m_hostedView, layout, true);
  }
  win::System().ShowWindow(m_hostedView, win::SW_SHOW);
  if (auto* buttons = dynamic_cast<CWizzardButtonView*>(m_frame->GetButtonView())) buttons->Activate();
}
