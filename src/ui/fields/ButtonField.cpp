#include "ui/fields/ButtonField.h"

#include <algorithm>
#include <map>

#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/TooltipControl.h"
#include "platform/win/Dialog.h"

using namespace platform::win;

namespace {
WindowSystem& Sys() { return System(); }
}  // namespace

// ---- CHVButtonField ----

CHVButtonField::CHVButtonField(CHVEditorBase* editor, int controlId, int iconId, uint32_t style)
    : CHVWindowField(editor, controlId) {
  Hwnd parent = editor ? editor->GetEditorWindow() : kNoWindow;
  Hwnd item = parent != kNoWindow ? Sys().GetDlgItem(parent, controlId) : kNoWindow;
  if (item == kNoWindow) return;
  const std::u16string caption = Sys().GetWindowText(item);
  const Rect rect = Sys().GetRectInParent(item);
  Sys().DestroyWindow(item);
  StoreText(CStr(caption));
  if (CreateControl(kButtonClass, caption, style | WS_CHILD, rect, parent, controlId) && iconId != 0)
    button::SetImage(GetSafeHwnd(), iconId);
}

CHVButtonField::~CHVButtonField() {
  if (Sys().IsWindow(m_tooltip)) Sys().DestroyWindow(m_tooltip);
}

std::unique_ptr<CHVButtonField> CHVButtonField::CreateWithTooltip(CHVEditorBase* editor, const Rect& rect,
                                                                  uint32_t style, int controlId, const CStr& caption,
                                                                  int iconId) {
  auto field = std::make_unique<CHVButtonField>(controlId);
  field->SetEditorPointer(editor);
  field->StoreText(caption);
  Hwnd parent = editor ? editor->GetEditorWindow() : kNoWindow;
  if (parent == kNoWindow) return field;
  if (style == 0) style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  if (iconId != 0) style |= BS_ICON;
  if (!field->CreateControl(kButtonClass, caption.Text(), style | WS_CHILD, rect, parent, controlId)) return field;
  if (iconId != 0) {
    button::SetImage(field->GetSafeHwnd(), iconId);
    field->AddTooltip(caption);
  }
  return field;
}

void CHVButtonField::AddTooltip(const CStr& caption) {
  CreateParams p;
  p.className = kTooltipClass;
  p.style = static_cast<uint32_t>(WS_POPUP) | static_cast<uint32_t>(TTS_NOPREFIX) | static_cast<uint32_t>(TTS_ALWAYSTIP);
  p.exStyle = static_cast<uint32_t>(WS_EX_TOPMOST) | static_cast<uint32_t>(WS_EX_NOACTIVATE);
  p.parent = GetSafeHwnd();
  m_tooltip = Sys().CreateWindowEx(p);
  if (m_tooltip == kNoWindow) return;
  tooltip::ToolInfo info;
  info.size = 48;
  info.flags = tooltip::TTF_IDISHWND | tooltip::TTF_SUBCLASS;
  info.hwnd = m_editor ? m_editor->GetEditorWindow() : kNoWindow;
  info.id = static_cast<std::uintptr_t>(static_cast<std::uint32_t>(GetSafeHwnd()));
  info.text = StripFirstAmpersand(caption.View());
  tooltip::AddTool(m_tooltip, info);
}

bool CHVButtonField::AttachButton(CHVEditorBase* editor, bool* newlyAttached) {
  if (!AttachWindow(editor, newlyAttached)) return false;
  if (*newlyAttached && !m_text.IsEmpty()) SetText(m_text);
  return true;
}

bool CHVButtonField::AttachToEditor(CHVEditorBase* editor) {
  bool attached = false;
  return AttachButton(editor, &attached);
}

bool CHVButtonField::EnableNotify(bool notify) {
  CHVFieldClickedMixin::SetEnabled(notify);
  return CHVField::EnableNotify(notify);
}

void CHVButtonField::OnClicked() {
  CHVFieldClickedMixin::Dispatch(static_cast<CHVField*>(this), kEventClicked, m_controlId);
}

LResult CHVButtonField::WindowProc(const MessageCall& call) {
  const Message& m = call.msg;
  switch (m.msg) {
    case kReflectBase + WM_COMMAND:
      if (static_cast<int>(HiWord(m.wParam)) == BN_CLICKED) {
        OnClicked();
        return 0;
      }
      return call.Default();
    case WM_CHAR: {
      LResult r = call.Default();
      if (m.wParam == VK_RETURN) OnClicked();
      return r;
    }
    case WM_SETFOCUS: {
      LResult r = call.Default();
      OnSetFocus(HwndFrom(m.wParam));
      return r;
    }
    case WM_KILLFOCUS:
      OnKillFocus(HwndFrom(m.wParam));
      return call.Default();
    default: return call.Default();
  }
}

// ---- CHVCheckField ----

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

// ---- CHVRadioButton ----

void CHVRadioButton::OnClicked() {
  if (!HasWindow()) return;
  m_owner->OnButtonClicked(m_controlId);
  CHVFieldClickedMixin::Dispatch(static_cast<CHVField*>(this), kEventClicked, m_controlId);
}

// The group is the field the editor knows; focus moves between its buttons are the group's.
void CHVRadioButton::OnSetFocus(Hwnd previous) { m_owner->OnSetFocus(previous); }
void CHVRadioButton::OnKillFocus(Hwnd next) { m_owner->OnKillFocus(next); }

// ---- CHVRadioField ----

int CHVRadioField::SEnableWhenChecked::Evaluate() const {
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
  if (static_cast<unsigned>(m_data->Get()) > static_cast<unsigned>(m_lastId - m_firstId)) m_data->Set(0);
}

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
  if (!m_buttons.empty()) return true;
  NormaliseValue();
  const bool result = CHVField::AttachToEditor(editor);
  if (!result) return false;
  const Hwnd window = m_editor->GetEditorWindow();
  for (int id = m_firstId; id <= m_lastId; ++id) {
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
  for (SPendingChoice& p : m_pending) p.enabled = enable;
  for (auto& b : m_buttons) b->Enable(enable);
  UpdateControl();
}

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
    if (h != kNoWindow && button::GetCheck(h) == BST_CHECKED && b->IsEnabled()) {
      m_data->Set(b->GetControlId() - m_firstId);
      return true;
    }
  }
  return false;
}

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
        target->UpdateControl();
        target->Disable();
      } else if (seen & 8u) {
        target->Enable(true);
      }
    }
  } else {
    for (const SEnableRuleEntry& e : m_entries)
      if (e.cascade && e.target) e.target->Enable(false);
  }
}

void CHVRadioField::UpdateControl() {
  if (m_buttons.empty() || !m_editor) return;
  ApplyRules();
  CheckRadioButton(m_editor->GetEditorWindow(), m_firstId, m_lastId, m_firstId + m_data->Get());
}

void CHVRadioField::OnButtonClicked(int) {
  if (GetControl() == kNoWindow) return;
  CommitChange();
  UpdateControl();
  void* source = m_buttons.front().get() ? static_cast<CHVField*>(m_buttons.front().get()) : nullptr;
  CHVFieldClickedMixin::Dispatch(source, kEventClicked, m_firstId);
  CHVFieldChangedMixin::Dispatch(source, kEventValueChanged, m_firstId);
}

void CHVRadioField::OnKillFocus(Hwnd next) {
  for (const auto& b : m_buttons)
    if (b->GetControl() == next && next != kNoWindow) return;
  CHVField::OnKillFocus(next);
}
