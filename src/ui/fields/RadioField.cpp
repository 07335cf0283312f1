/*
 * Runs a group of radio buttons as one field whose bound value is the zero-based position of the
 * selected button, computed as control id minus m_firstId. Settings made before attachment wait in
 * m_pending; AttachToEditor creates the buttons, applies those settings and discards them. A click
 * travels from the button to OnButtonClicked, which stores the new index, refreshes the group and
 * then notifies listeners. Each refresh with buttons present also reapplies the enable rules to
 * the target fields, so dependent fields follow the selection.
 */
#include "ui/fields/RadioField.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/win/controls/ButtonControl.h"
#include "platform/win/dialogs/Dialog.h"

using namespace platform::win;

namespace {
WindowSystem& Sys() { return System(); }
}  // namespace

// ---- CHVRadioButton ----

void CHVRadioButton::OnClicked() {
  if (!HasWindow()) return;
  // The group goes first, so the bound index is already updated when listeners of this single
  // button run.
  m_owner->OnButtonClicked(m_controlId);
  CHVFieldClickedMixin::Dispatch(static_cast<CHVField*>(this), kEventClicked, m_controlId);
}

// The group is the field the editor knows; focus moves between its buttons are the group's.
void CHVRadioButton::OnSetFocus(Hwnd previous) { m_owner->OnSetFocus(previous); }
void CHVRadioButton::OnKillFocus(Hwnd next) { m_owner->OnKillFocus(next); }

// ---- CHVRadioField ----

int CHVRadioField::SEnableWhenChecked::Evaluate() const {
  // The four answers carry rank for ApplyRules: 0 enables a target whatever else was answered, 1
  // and 2 disable it, and 3 enables it if nothing disables.
  if (data->Get() == choice) return enableWhenSelected ? 0 : 2;
  return enableWhenSelected ? 1 : 3;
}

CHVRadioField::CHVRadioField(int firstId, int lastId, std::shared_ptr<CHVFieldData> data)
    : CHVField(firstId), m_firstId(firstId), m_lastId(lastId), m_data(std::move(data)) {
  for (int id = firstId; id <= lastId; ++id) m_pending.push_back(SPendingChoice{true, true, id, false, CStr()});
  NormaliseValue();
}

CHVRadioField::~CHVRadioField() = default;

void CHVRadioField::NormaliseValue() {
  // The unsigned comparison catches negatives too: for ids 100 to 102 the highest index is 2, and
  // -1 turns into a huge number, so both 3 and -1 are reset to 0.
  if (static_cast<unsigned>(m_data->Get()) > static_cast<unsigned>(m_lastId - m_firstId)) m_data->Set(0);
}

// Returns null once attachment has emptied the list, which is why callers also try GetButton.
CHVRadioField::SPendingChoice* CHVRadioField::FindPending(int id) {
  for (SPendingChoice& p : m_pending)
    if (p.id == id) return &p;
  return nullptr;
}

CHVRadioButton* CHVRadioField::GetButton(int buttonId) const {
  for (const auto& b : m_buttons)
    if (b->GetControlId() == buttonId) return b.get();
  return nullptr;
}

void CHVRadioField::EnableWhenChecked(CHVField* target, int buttonId, bool cascade) {
  auto rule = std::make_shared<SEnableWhenChecked>(m_data, buttonId - m_firstId, true);
  // The entry refers to the rule weakly, so this list keeps it alive. Callers of AddEnableRule
  // must hold their own reference, since an expired rule is skipped.
  m_rules.push_back(rule);
  AddEnableRule(target, rule, cascade);
}

void CHVRadioField::EnableWhenNotChecked(CHVField* target, int buttonId, bool cascade) {
  auto rule = std::make_shared<SEnableWhenChecked>(m_data, buttonId - m_firstId, false);
  m_rules.push_back(rule);
  AddEnableRule(target, rule, cascade);
}

void CHVRadioField::AddEnableRule(CHVField* target, const std::shared_ptr<NHVActionField::SEnableIf>& rule,
                                  bool cascade) {
  m_entries.push_back(SEnableRuleEntry{target, rule, cascade});
}

void CHVRadioField::EnableChoice(int buttonId, bool enable) {
  if (SPendingChoice* p = FindPending(buttonId)) p->enabled = enable;
  if (CHVRadioButton* b = GetButton(buttonId)) b->Enable(enable);
  UpdateControl();
}

void CHVRadioField::ShowChoice(int buttonId, bool show) {
  if (SPendingChoice* p = FindPending(buttonId)) p->shown = show;
  if (CHVRadioButton* b = GetButton(buttonId)) b->Show(show);
  UpdateControl();
}

void CHVRadioField::SetChoiceText(int buttonId, const CStr& caption) {
  if (SPendingChoice* p = FindPending(buttonId)) {
    p->hasCaption = true;
    p->caption = caption;
  }
  if (CHVRadioButton* b = GetButton(buttonId)) b->SetText(caption);
}

bool CHVRadioField::AttachToEditor(CHVEditorBase* editor) {
  // A repeated attach must not create a second set of buttons.
  if (!m_buttons.empty()) return true;
  NormaliseValue();
  const bool result = CHVField::AttachToEditor(editor);
  if (!result) return false;
  const Hwnd window = m_editor->GetEditorWindow();
  for (int id = m_firstId; id <= m_lastId; ++id) {
    // Ids without a control are skipped; the index comes from the id, so a gap does not shift the
    // later choices.
    if (Sys().GetDlgItem(window, id) == kNoWindow) continue;
    auto button = std::make_unique<CHVRadioButton>(id, this);
    if (button->AttachToEditor(m_editor)) m_buttons.push_back(std::move(button));
  }
  for (const SPendingChoice& p : m_pending) {
    CHVRadioButton* b = GetButton(p.id);
    if (!b) continue;
    if (!p.shown)
      b->Hide();
    else if (!p.enabled)
      b->Disable();
    if (p.hasCaption) b->SetText(p.caption);
  }
  m_pending.clear();
  UpdateControl();
  return result;
}

void CHVRadioField::Enable(bool enable) {
  m_enableState = enable ? 3 : 4;
  // Switching the whole group overwrites what EnableChoice set for single buttons.
  for (SPendingChoice& p : m_pending) p.enabled = enable;
  for (auto& b : m_buttons) b->Enable(enable);
  UpdateControl();
}

// One enabled button is enough for the group to count as enabled; with no buttons it is disabled.
bool CHVRadioField::IsEnabled() const {
  return std::any_of(m_buttons.begin(), m_buttons.end(), [](const auto& b) { return b->IsEnabled(); });
}

void CHVRadioField::Show(bool show) {
  m_showState = show ? 1 : 2;
  for (SPendingChoice& p : m_pending) p.shown = show;
  for (auto& b : m_buttons) b->Show(show);
  UpdateControl();
}

bool CHVRadioField::HasFocus() const {
  return std::any_of(m_buttons.begin(), m_buttons.end(), [](const auto& b) { return b->HasFocus(); });
}

void CHVRadioField::SetFocus() {
  if (CHVRadioButton* b = GetButton(m_firstId + m_data->Get())) b->SetFocus();
}

Hwnd CHVRadioField::GetControl() const { return m_buttons.empty() ? kNoWindow : m_buttons.front()->GetControl(); }

CFieldWindow* CHVRadioField::GetWindow() { return m_buttons.empty() ? nullptr : m_buttons.front()->GetWindow(); }

std::vector<Hwnd> CHVRadioField::GetControls() const {
  std::vector<Hwnd> out;
  for (const auto& b : m_buttons) out.push_back(b->GetControl());
  return out;
}

bool CHVRadioField::EnableNotify(bool notify) {
  CHVFieldClickedMixin::SetEnabled(notify);
  CHVFieldChangedMixin::SetEnabled(notify);
  for (auto& b : m_buttons) b->EnableNotify(notify);
  return CHVField::EnableNotify(notify);
}

bool CHVRadioField::CommitChange() {
  if (!CHVField::CommitChange()) return false;
  for (const auto& b : m_buttons) {
    Hwnd h = b->GetControl();
    // A checked but disabled button does not count; if no other button qualifies, the commit fails
    // and the old index stays. With first id 100, checked button 102 stores 2.
    if (h != kNoWindow && button::GetCheck(h) == BST_CHECKED && b->IsEnabled()) {
      m_data->Set(b->GetControlId() - m_firstId);
      return true;
    }
  }
  return false;
}

// Answers are collected per target before anything is switched, so several rules on one target
// combine instead of the last one winning. Example: a target enabled by button 101 or 102 in a
// group starting at 100. Index 1 gives answers 0 and 1, seen is 3, and bit 0 enables it; index 0
// gives answer 1 twice, seen is 2, and it is disabled.
void CHVRadioField::ApplyRules() {
  if (IsEnabled()) {
    // Per target, in the order first named: which answers occurred.
    std::vector<std::pair<CHVField*, unsigned>> answers;
    for (const SEnableRuleEntry& e : m_entries) {
      auto rule = e.rule.lock();
      if (!rule || !e.target) continue;
      const int a = rule->Evaluate();
      auto it = std::find_if(answers.begin(), answers.end(), [&](const auto& x) { return x.first == e.target; });
      if (it == answers.end()) it = answers.insert(answers.end(), {e.target, 0u});
      if (a >= 0 && a <= 3) it->second |= 1u << a;
    }
    for (auto& [target, seen] : answers) {
      if (seen & 1u) {
        target->Enable(true);
      } else if (seen & 6u) {
        // Reloading first lets the target show its bound value, not a half-typed entry, while it
        // is disabled.
        target->UpdateControl();
        target->Disable();
      } else if (seen & 8u) {
        target->Enable(true);
      }
    }
  } else {
    // With the group disabled the rules are not evaluated; targets registered without cascade keep
    // their present state.
    for (const SEnableRuleEntry& e : m_entries)
      if (e.cascade && e.target) e.target->Enable(false);
  }
}

void CHVRadioField::UpdateControl() {
  // Setters call this before attachment as well, when there is nothing to check yet.
  if (m_buttons.empty() || !m_editor) return;
  ApplyRules();
  CheckRadioButton(m_editor->GetEditorWindow(), m_firstId, m_lastId, m_firstId + m_data->Get());
}

void CHVRadioField::OnButtonClicked(int) {
  if (GetControl() == kNoWindow) return;
  // Committing has to precede the refresh, which checks the button of the bound index and would
  // otherwise undo the click.
  CommitChange();
  UpdateControl();
  // Group events name the first button and m_firstId whichever button was clicked, so listeners
  // must read the bound value to learn the choice.
  void* source = m_buttons.front().get() ? static_cast<CHVField*>(m_buttons.front().get()) : nullptr;
  CHVFieldClickedMixin::Dispatch(source, kEventClicked, m_firstId);
  CHVFieldChangedMixin::Dispatch(source, kEventValueChanged, m_firstId);
}

void CHVRadioField::OnKillFocus(Hwnd next) {
  // Focus moving to another button of the group is not a loss for the field, so the base handling
  // waits until focus leaves the group.
  for (const auto& b : m_buttons)
    if (b->GetControl() == next && next != kNoWindow) return;
  CHVField::OnKillFocus(next);
}
