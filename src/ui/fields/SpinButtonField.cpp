/*
 * Pairs an up-down control with an optional numeric edit that works on the same bound value.
 * Attaching joins the two windows, sets the range and places the position. After that an edit
 * travels from the buddy's text-edited event to OnBuddyEdited, which stores a clamped value and
 * raises the field's own value-changed event. Enabling, showing and notification switches are
 * passed on to the buddy, so the pair acts as one field.
 */
#include "ui/fields/SpinButtonField.h"

#include <algorithm>

#include "platform/win/commoncontrols/SpinControl.h"

using namespace platform::win;

template <typename T>
CHVSpinButtonField<T>::CHVSpinButtonField(int controlId, int buddyId, T* value)
    : CHVWindowField(controlId), m_value(value), m_pos(*value) {
  // Without a buddy id m_buddy stays null and the other methods test for that; OnBuddyEdited needs
  // no test because only the buddy's event calls it.
  if (buddyId == 0) return;
  m_buddy = std::make_unique<CFixedNumericEditField>(buddyId, value);
  m_callback = [this](zEvent* e) { return OnBuddyEdited(e); };
  m_buddy->ChangedEvents().AddBinding(this, kEventTextEdited, 0, 0, m_callback);
}

template <typename T>
bool CHVSpinButtonField<T>::AttachToEditor(CHVEditorBase* editor) {
  if (HasWindow()) return true;
  if (!AttachWindow(editor)) return false;
  const Hwnd h = GetSafeHwnd();
  if (m_buddy) m_buddy->AttachToEditor(m_editor);
  if (m_buddy && m_buddy->GetControl() != kNoWindow) {
    spin::SetBuddy(h, m_buddy->GetControl());
    m_buddy->SetLimits(m_min, m_max);
  }
  spin::SetRange(h, m_min, m_max);
  // A position outside the range goes to the minimum, not to the nearer end: with the default 1 to
  // 10, a 25 becomes 1 here, while OnBuddyEdited clamps 25 to 10.
  if (m_pos < m_min || m_pos > m_max) m_pos = m_min;
  // Placing the control is no user edit; a position pulled into the range is written back.
  if (m_buddy) m_buddy->SetLiveEdits(false);
  spin::SetPos(h, m_pos);
  if (m_buddy) {
    m_buddy->SetLiveEdits(true);
    if (*m_value != m_pos) {
      *m_value = m_pos;
      m_buddy->UpdateControl();
    }
  }
  return true;
}

template <typename T>
int CHVSpinButtonField<T>::OnBuddyEdited(zEvent*) {
  // The clamp has to follow the commit because both write the same *m_value; a typed 0 in a 1 to
  // 10 field is stored as 1 before listeners hear of the change.
  m_buddy->CommitChange();
  *m_value = std::clamp(*m_value, m_min, m_max);
  CHVFieldChangedMixin::Dispatch(static_cast<CHVField*>(this), kEventValueChanged, m_controlId);
  m_buddy->UpdateControl();
  return 1;
}

template <typename T>
void CHVSpinButtonField<T>::Enable(bool enable) {
  CHVField::Enable(enable);
  if (m_buddy) m_buddy->Enable(enable);
}

template <typename T>
void CHVSpinButtonField<T>::Show(bool show) {
  CHVField::Show(show);
  if (m_buddy) m_buddy->Show(show);
}

template <typename T>
std::vector<Hwnd> CHVSpinButtonField<T>::GetControls() const {
  std::vector<Hwnd> out{GetControl()};
  if (m_buddy)
    for (Hwnd h : m_buddy->GetControls()) out.push_back(h);
  return out;
}

template <typename T>
bool CHVSpinButtonField<T>::EnableNotify(bool notify) {
  CHVFieldChangedMixin::SetEnabled(notify);
  if (m_buddy) m_buddy->EnableNotify(notify);
  return CHVField::EnableNotify(notify);
}

template <typename T>
LResult CHVSpinButtonField<T>::WindowProc(const MessageCall& call) {
  // The control moves the buddy's text itself; the buddy's text-edited event does the rest.
  if (call.Msg() == kReflectBase + WM_NOTIFY) {
    const auto* hdr = reinterpret_cast<const NmHdr*>(call.msg.lParam);
    // A zero answer to UDN_DELTAPOS lets the control carry out the step.
    if (hdr && hdr->code == UDN_DELTAPOS) return 0;
  }
  return call.Default();
}

template class CHVSpinButtonField<unsigned short>;
