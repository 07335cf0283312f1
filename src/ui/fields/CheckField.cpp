/*
 * Keeps a check box, its bound value and the enabled state of dependent fields in step. A click is
 * first committed from the control to the bound data, then the enable rules are evaluated, and
 * last the clicked and value-changed events go out. The rules read the data and not the control,
 * so the data must be set before ApplyEnableRules runs.
 */
#include "ui/fields/CheckField.h"

#include "platform/win/controls/ButtonControl.h"

using namespace platform::win;

// Answers 0 or 3 when the target is to be enabled, 1 or 2 when it is to be disabled. With a bound
// value of 1, an enable-when-checked rule gives 0 and an enable-when-unchecked rule gives 2.
int CHVCheckField::SEnableWhenChecked::Evaluate() const {
  if (data->Get() != 0) return enableWhenChecked ? 0 : 2;
  return enableWhenChecked ? 1 : 3;
}

CHVCheckField::CHVCheckField(int controlId, short* member)
    : CHVCheckField(controlId, std::make_shared<CTypedFieldData<short>>(member)) {}
CHVCheckField::CHVCheckField(int controlId, unsigned short* member)
    : CHVCheckField(controlId, std::make_shared<CTypedFieldData<unsigned short>>(member)) {}
CHVCheckField::CHVCheckField(int controlId, bool* member)
    : CHVCheckField(controlId, std::make_shared<CTypedFieldData<bool>>(member)) {}
CHVCheckField::CHVCheckField(int controlId, std::shared_ptr<CHVFieldData> data)
    : CHVButtonField(controlId), m_data(std::move(data)) {}

bool CHVCheckField::IsChecked() const {
  // The control wins over the bound value, which can lag behind it until CommitChange; the
  // indeterminate state counts as unchecked.
  if (Hwnd h = GetControl(); h != kNoWindow) return button::GetCheck(h) == BST_CHECKED;
  return m_data->Get() != 0;
}

void CHVCheckField::SetChecked(bool checked) {
  m_data->Set(checked ? 1 : 0);
  if (Hwnd h = GetControl(); h != kNoWindow) button::SetCheck(h, m_data->Get() != 0 ? BST_CHECKED : BST_UNCHECKED);
  ApplyEnableRules();
}

void CHVCheckField::EnableWhenChecked(CHVField* target, bool cascade) {
  auto rule = std::make_shared<SEnableWhenChecked>(m_data, true);
  m_rules.push_back(rule);
  AddEnableRule(target, rule, cascade);
}

void CHVCheckField::EnableWhenUnchecked(CHVField* target, bool cascade) {
  auto rule = std::make_shared<SEnableWhenChecked>(m_data, false);
  m_rules.push_back(rule);
  AddEnableRule(target, rule, cascade);
}

void CHVCheckField::AddEnableRule(CHVField* target, const std::shared_ptr<NHVActionField::SEnableIf>& rule,
                                  bool cascade) {
  m_entries.push_back(SEnableRuleEntry{target, rule, cascade});
}

void CHVCheckField::ApplyEnableRules() {
  // A disabled box leaves its targets as they are; Disable deals with the cascading ones itself.
  if (!IsEnabled()) return;
  for (const SEnableRuleEntry& e : m_entries) {
    auto rule = e.rule.lock();
    if (!rule || !e.target) continue;
    const int answer = rule->Evaluate();
    if (answer == 1 || answer == 2)
      e.target->Disable();
    else
      e.target->Enable(true);
  }
}

bool CHVCheckField::AttachToEditor(CHVEditorBase* editor) {
  bool attached = false;
  if (!AttachButton(editor, &attached)) return false;
  if (attached) UpdateControl();
  return true;
}

void CHVCheckField::Enable(bool enable) {
  CHVField::Enable(enable);
  ApplyEnableRules();
}

void CHVCheckField::Disable() {
  Enable(false);
  for (const SEnableRuleEntry& e : m_entries)
    if (e.cascade && e.target) e.target->Disable();
}

bool CHVCheckField::EnableNotify(bool notify) {
  CHVFieldChangedMixin::SetEnabled(notify);
  return CHVButtonField::EnableNotify(notify);
}

bool CHVCheckField::CommitChange() {
  if (!CHVField::CommitChange()) return false;
  if (Hwnd h = GetControl(); h != kNoWindow)
    m_data->Set(button::GetCheck(h) == BST_CHECKED ? 1 : 0);
  else
    m_data->Set(m_data->Get() != 0 ? 1 : 0);
  return true;
}

void CHVCheckField::UpdateControl() {
  if (Hwnd h = GetControl(); h != kNoWindow) {
    // A non-zero value is written back as 1, so a bound short of 5 becomes 1 once a control shows
    // it.
    m_data->Set(m_data->Get() != 0 ? 1 : 0);
    button::SetCheck(h, m_data->Get() != 0 ? BST_CHECKED : BST_UNCHECKED);
  }
  ApplyEnableRules();
}

void CHVCheckField::OnClicked() {
  CommitChange();
  ApplyEnableRules();
  CHVFieldClickedMixin::Dispatch(static_cast<CHVField*>(this), kEventClicked, m_controlId);
  CHVFieldChangedMixin::Dispatch(static_cast<CHVField*>(this), kEventValueChanged, m_controlId);
}
