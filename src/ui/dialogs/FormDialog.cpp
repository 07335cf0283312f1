/*
 * Carries a template dialog from creation to the end of its window. RunModal or CreateFrom makes
 * the window, WM_INITDIALOG binds buttons and fields, and a button click comes back as a posted
 * WM_COMMAND that OnMessage hands to OnOK or OnCancel. Both finish in EndWith, which ends the
 * modal loop or destroys the modeless window. m_modeless decides between the two and also whether
 * PostNcDestroy deletes the object, so it must be right before a window can go.
 */
#include "ui/dialogs/FormDialog.h"

#include <algorithm>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/resources/ResourceTemplates.h"
#include "platform/win/mdi/MdiClient.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/Field.h"

using namespace platform::win;

namespace {
WindowSystem& Sys() { return System(); }
}  // namespace

CHVFormDialog::CHVFormDialog(Hwnd parent, uint32_t templateId)
    : CHVEditorBase(templateId), m_cursor(Sys().GetCursor()), m_parent(parent) {}

CHVFormDialog::~CHVFormDialog() {
  // Puts back the cursor that was current when the dialog object was constructed.
  Sys().SetCursor(m_cursor);
  // A window still open loses its dialog object first, so that its end does not reach this one.
  if (Hwnd h = GetEditorWindow(); h != kNoWindow) {
    Sys().Detach(h, this);
    ReleaseFieldWindows();
    Sys().DestroyWindow(h);
  }
}

// The template built in code answers only for the dialog's own id; any other id goes to the
// resource lookup even when m_template is set.
std::optional<DialogTemplate> CHVFormDialog::LoadTemplate(uint32_t templateId) const {
  if (m_template && templateId == GetTemplateId()) return m_template;
  return platform::resources::FindDialogTemplate(templateId);
}

bool CHVFormDialog::RunModal() {
  const std::optional<DialogTemplate> t = LoadTemplate(GetTemplateId());
  m_modeless = false;
  const int result = t ? DialogBoxIndirect(*t, m_parent, this) : -1;
  // -1 covers both a template that was not found and a box that could not be made; like IDABORT it
  // shows the message and counts as cancelled.
  if (result == -1 || result == IDABORT) {
    ShowMessageBox(FormatId(1403, static_cast<int>(GetTemplateId())), nullptr, 2);
    m_cancelled = 1;
    return false;
  }
  const bool ok = result == IDOK;
  m_cancelled = ok ? 0 : 1;
  return ok;
}

bool CHVFormDialog::CreateModeless(Hwnd parent) { return CreateFrom(parent, GetTemplateId()); }

bool CHVFormDialog::CreateModelessFromTemplate(Hwnd parent, uint32_t templateId) {
  return CreateFrom(parent, templateId);
}

void CHVFormDialog::ShowCentredOver(Hwnd over, bool activate) {
  WindowSystem& s = System();
  const Hwnd h = GetEditorWindow();
  if (h == kNoWindow) return;
  const Rect own = s.GetWindowRect(h);
  const Rect area = over != kNoWindow && s.IsWindow(over) ? s.GetWindowRect(over) : s.GetScreenRect();
  // With an area starting at 100 and 800 wide, a 300 wide dialog starts at 100 + 250 = 350. A 1000
  // wide one would start at 0, so the maximum moves it back to 100 and its top left corner stays
  // inside the area.
  const int left = std::max(area.left, area.left + (area.Width() - own.Width()) / 2);
  const int top = std::max(area.top, area.top + (area.Height() - own.Height()) / 2);
  s.MoveWindow(h, Rect{left, top, left + own.Width(), top + own.Height()});
  s.ShowWindow(h, activate ? SW_SHOW : SW_SHOWNA);
}

void CHVFormDialog::ShowOverDocumentOf(Hwnd window) {
  WindowSystem& s = System();
  Hwnd over = s.IsWindow(window) ? mdi::ChildFrameOf(window) : kNoWindow;
  if (over == kNoWindow && s.IsWindow(window)) over = s.GetTopLevel(window);
  ShowCentredOver(over, true);
  // A control that the fields disabled keeps no focus: the first tab stop left takes it.
  const Hwnd h = GetEditorWindow();
  if (const Hwnd focus = s.GetFocus(); h != kNoWindow && focus != kNoWindow && !s.IsWindowEnabled(focus))
    if (const Hwnd next = GetNextDlgTabItem(h, kNoWindow, false); next != kNoWindow) s.SetFocus(next);
}

bool CHVFormDialog::CreateFrom(Hwnd parent, uint32_t templateId) {
  m_modeless = true;
  const std::optional<DialogTemplate> t = LoadTemplate(templateId);
  if (!t) return false;
  m_parent = parent;
  // A window that fails while it is being made does not delete the dialog: the caller still owns it.
  m_modeless = false;
  const Hwnd h = CreateDialogIndirect(*t, parent, this);
  // Set back only after creation has returned; from here on the end of the window deletes the
  // object.
  m_modeless = true;
  return h != kNoWindow;
}

// An observer added twice is told twice; RemoveObserver drops all its entries at once.
void CHVFormDialog::AddObserver(IObserver* observer) {
  if (observer) m_observers.push_back(observer);
}

void CHVFormDialog::RemoveObserver(IObserver* observer) {
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

// Each axis is limited on its own: a rectangle of 300 by 0 sets a minimum width and leaves the
// height as the system gave it, and the default empty one changes nothing.
void CHVFormDialog::GetMinMaxInfo(MinMaxInfo& info) {
  if (m_minTrack.right != m_minTrack.left) info.ptMinTrackSize.x = m_minTrack.right - m_minTrack.left;
  if (m_minTrack.bottom != m_minTrack.top) info.ptMinTrackSize.y = m_minTrack.bottom - m_minTrack.top;
}

void CHVFormDialog::OnActivated(unsigned, Hwnd, bool) {}

Hwnd CHVFormDialog::GetEditorWindow() const { return CHVEditorBase::GetEditorWindow(); }

void CHVFormDialog::OnFieldError(CHVField*) {
  if (m_okField) m_okField->Disable();
}

void CHVFormDialog::OnFieldErrorCleared(CHVField*) {
  // One cleared field is not enough, since another may still show its error.
  if (m_okField && !HasVisibleError()) m_okField->Enable(true);
}

// Answers null when the id already belongs to a field of another kind, so users of m_okField and
// m_cancelField must check for null.
CHVButtonField* CHVFormDialog::FindOrAddButton(int id) {
  CHVButtonField* button = nullptr;
  if (CHVField* existing = FindFieldById(id))
    button = dynamic_cast<CHVButtonField*>(existing);
  else
    button = AddButtonField(id);
  if (!button) return nullptr;
  // A button field takes its click itself; the command reaches the dialog after the click's handler.
  button->ClickedEvents().AddBinding(this, kEventClicked, 0, 0, [this, id](zEvent*) {
    // Posted, not called directly: OnOK or OnCancel may delete a modeless dialog, which must not
    // happen while the click is still being handled. The window is looked up at click time because
    // it may be gone by then.
    if (Hwnd h = GetEditorWindow(); h != kNoWindow) Sys().PostMessage(h, WM_COMMAND, MakeWParam(id, BN_CLICKED), 0);
    return 0;
  });
  return button;
}

bool CHVFormDialog::OnInitDialog(const MessageCall& call) {
  call.Default();
  const Hwnd h = GetEditorWindow();
  if (!GetTitle().IsEmpty()) Sys().SetWindowText(h, GetTitle().Text());
  // The dialog counts as cancelled until OnOK says otherwise, so a window closed in another way
  // reads as cancelled.
  m_cancelled = 1;
  // A button field that a subclass has already set is kept. When the template has both ids,
  // command 2124 is preferred to IDOK.
  if (!m_okField) {
    if (Sys().GetDlgItem(h, kFormOkCommandId) != kNoWindow)
      m_okField = FindOrAddButton(kFormOkCommandId);
    else if (Sys().GetDlgItem(h, IDOK) != kNoWindow)
      m_okField = FindOrAddButton(IDOK);
  }
  if (!m_cancelField && Sys().GetDlgItem(h, IDCANCEL) != kNoWindow) m_cancelField = FindOrAddButton(IDCANCEL);
  // The buttons are added before this call so that they are bound together with the other fields.
  const bool answer = AttachFields();
  if (m_onInitialised) m_onInitialised();
  // Comes after the callback, so that the refresh runs on data the callback may have filled in.
  RefreshFields();
  return answer;
}

void CHVFormDialog::OnOK() {
  if (CHVField* current = GetCurrentField(); current && current->Validate() != kFieldValid) return;
  if (HasVisibleError()) return;
  // The pending edit is committed before CanOk and the callback, so both work with the new value.
  // If CanOk then refuses, the edit stays in the data and the dialog stays open.
  if (CHVField* current = GetCurrentField(); current && current->IsDirty()) current->CommitChange();
  if (!CanOk()) return;
  if (m_onOk) m_onOk();
  m_cancelled = 0;
  EndWith(IDOK);
}

void CHVFormDialog::OnCancel() {
  if (!CanCancel()) return;
  // Restored before the callback, which therefore sees the old data again.
  ReloadContainers();
  if (m_onCancel) m_onCancel();
  m_cancelled = 1;
  // Focus changes while the window closes must write nothing into the data.
  for (const auto& f : Fields()) f->SetCommitEnabled(false);
  EndWith(IDCANCEL);
}

// May delete this (a modeless dialog): nothing may follow it.
void CHVFormDialog::EndWith(int result) {
  const Hwnd h = GetEditorWindow();
  if (h == kNoWindow) return;
  // The result reaches only a modal caller, as the answer of DialogBoxIndirect. For a modeless
  // dialog the outcome is m_cancelled, which is why OnOK and OnCancel set it before they call
  // this.
  if (m_modeless)
    Sys().DestroyWindow(h);
  else
    EndDialog(h, result);
}

void CHVFormDialog::ReleaseFieldWindows() {
  for (const auto& f : Fields())
    if (CFieldWindow* w = f->GetWindow()) w->UnsubclassWindow();
}

LResult CHVFormDialog::OnMessage(const MessageCall& call) {
  // Messages arrive before the creating call has returned the handle, so the first one supplies
  // it; OnInitDialog already relies on it.
  if (CHVEditorBase::GetEditorWindow() == kNoWindow) SetEditorWindow(call.Window());
  const Message& m = call.msg;
  switch (m.msg) {
    case WM_INITDIALOG: return OnInitDialog(call) ? 1 : 0;
    case WM_COMMAND: {
      const int id = static_cast<int>(LoWord(m.wParam));
      if (id == IDOK || id == kFormOkCommandId) {
        OnOK();
        return 0;
      }
      if (id == IDCANCEL) {
        OnCancel();
        return 0;
      }
      return call.Default();
    }
    case WM_ACTIVATE: {
      const LResult r = call.Default();
      OnActivated(LoWord(m.wParam), HwndFrom(m.lParam), HiWord(m.wParam) != 0);
      return r;
    }
    // WM_DESTROY reaches the dialog while its child controls still exist, so the fields can let go
    // of them in time. OnDestroying runs before that, with the fields still attached.
    case WM_DESTROY:
      OnDestroying();
      ReleaseFieldWindows();
      return call.Default();
    case WM_GETMINMAXINFO:
      if (m.lParam) GetMinMaxInfo(*reinterpret_cast<MinMaxInfo*>(m.lParam));
      return call.Default();
    default: return call.Default();
  }
}

void CHVFormDialog::OnWindowGone(Hwnd) { PostNcDestroy(); }

void CHVFormDialog::PostNcDestroy() {
  // Walks a copy because an observer may remove itself or others while it is told; the search in
  // the live list skips those removed meanwhile.
  const std::vector<IObserver*> observers = m_observers;
  for (IObserver* o : observers)
    if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end()) o->OnFormDialogDestroyed();
  // Must stay the last statement, since no member may be touched after it.
  if (m_modeless) delete this;
}
