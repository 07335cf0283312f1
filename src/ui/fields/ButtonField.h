// Push buttons, check boxes, radio groups and the enable rules that check boxes and radio groups
// apply to other fields.
#pragma once

#include <memory>
#include <vector>

#include "ui/fields/Field.h"

namespace NHVActionField {

// A rule that decides whether a target field is enabled. Answers: 0 the condition holds (enabled),
// 1 it does not (disabled), 2 the opposite condition holds (disabled), 3 the opposite condition does
// not hold (enabled).
struct SEnableIf {
  virtual ~SEnableIf() = default;
  virtual int Evaluate() const = 0;
};

}  // namespace NHVActionField

// One rule that a field controls: the target, the rule (held weakly) and whether disabling the
// controlling field disables the target.
struct SEnableRuleEntry {
  CHVField* target = nullptr;
  std::weak_ptr<NHVActionField::SEnableIf> rule;
  bool cascade = false;
};

class CHVButtonField : public CHVWindowField, public CHVFieldClickedMixin {
 public:
  using CHVField::IsEnabled;
  explicit CHVButtonField(int controlId) : CHVWindowField(controlId) {}
  template <typename L>
  CHVButtonField(int controlId, L* listener, bool (L::*member)(zEvent*), unsigned firstId = 0)
      : CHVWindowField(controlId) {
    Bind(listener, kEventClicked, member, firstId);
  }
  // Replaces the dialog item of the id by a new button with its caption and rectangle, the style
  // and the icon.
  CHVButtonField(CHVEditorBase* editor, int controlId, int iconId, uint32_t style);
  ~CHVButtonField() override;

  // A button in a view, with the icon and a tooltip that shows the caption.
  static std::unique_ptr<CHVButtonField> CreateWithTooltip(CHVEditorBase* editor, const platform::win::Rect& rect,
                                                           uint32_t style, int controlId, const CStr& caption,
                                                           int iconId);

  bool AttachToEditor(CHVEditorBase* editor) override;
  bool EnableNotify(bool notify) override;
  void* GetBoundData() const override { return nullptr; }

  virtual void OnClicked();
  Hwnd GetTooltip() const { return m_tooltip; }

 protected:
  platform::win::LResult WindowProc(const platform::win::MessageCall& call) override;
  bool AttachButton(CHVEditorBase* editor, bool* newlyAttached);
  void AddTooltip(const CStr& caption);

  Hwnd m_tooltip = platform::win::kNoWindow;
};

class CHVCheckField : public CHVButtonField, public CHVFieldChangedMixin {
 public:
  using CHVField::IsEnabled;
  // The rule of a check box: its bound value non-zero, or zero.
  struct SEnableWhenChecked : NHVActionField::SEnableIf {
    SEnableWhenChecked(std::shared_ptr<CHVFieldData> data, bool enableWhenChecked)
        : data(std::move(data)), enableWhenChecked(enableWhenChecked) {}
    int Evaluate() const override;
    std::shared_ptr<CHVFieldData> data;
    bool enableWhenChecked;
  };

  CHVCheckField(int controlId, short* member);
  CHVCheckField(int controlId, unsigned short* member);
  CHVCheckField(int controlId, bool* member);
  CHVCheckField(int controlId, std::shared_ptr<CHVFieldData> data);

  bool IsChecked() const;
  void SetChecked(bool checked);
  void EnableWhenChecked(CHVField* target, bool cascade = false);
  void EnableWhenUnchecked(CHVField* target, bool cascade = false);
  void AddEnableRule(CHVField* target, const std::shared_ptr<NHVActionField::SEnableIf>& rule, bool cascade = false);
  void ApplyEnableRules();
  const std::shared_ptr<CHVFieldData>& GetFieldData() const { return m_data; }

  bool AttachToEditor(CHVEditorBase* editor) override;
  void Enable(bool enable = true) override;
  void Disable() override;
  bool EnableNotify(bool notify) override;
  void* GetBoundData() const override { return m_data->GetDataAddress(); }
  bool CommitChange() override;
  void UpdateControl() override;
  void OnClicked() override;

 private:
  std::shared_ptr<CHVFieldData> m_data;
  std::vector<SEnableRuleEntry> m_entries;
  std::vector<std::shared_ptr<NHVActionField::SEnableIf>> m_rules;
};

class CHVRadioField;

class CHVRadioButton : public CHVButtonField {
 public:
  CHVRadioButton(int controlId, CHVRadioField* owner) : CHVButtonField(controlId), m_owner(owner) {}
  void OnClicked() override;
  void OnSetFocus(Hwnd previous) override;
  void OnKillFocus(Hwnd next) override;

 private:
  CHVRadioField* m_owner;
};

class CHVRadioField : public CHVField, public CHVFieldClickedMixin, public CHVFieldChangedMixin {
 public:
  // The rule of a radio group: its bound index equal to a choice, or not.
  struct SEnableWhenChecked : NHVActionField::SEnableIf {
    SEnableWhenChecked(std::shared_ptr<CHVFieldData> data, int choice, bool enableWhenSelected)
        : data(std::move(data)), choice(choice), enableWhenSelected(enableWhenSelected) {}
    int Evaluate() const override;
    std::shared_ptr<CHVFieldData> data;
    int choice;
    bool enableWhenSelected;
  };

  // Buttons with the ids first to last; the member holds the index of the selected one. Signed and
  // unsigned 16-bit members and enumerations bind.
  template <typename T>
  CHVRadioField(int firstId, int lastId, T* member) : CHVRadioField(firstId, lastId, MakeFieldData(member)) {}
  CHVRadioField(int firstId, int lastId, std::shared_ptr<CHVFieldData> data);
  ~CHVRadioField() override;

  void EnableWhenChecked(CHVField* target, int buttonId, bool cascade = false);
  void EnableWhenNotChecked(CHVField* target, int buttonId, bool cascade = false);
  void AddEnableRule(CHVField* target, const std::shared_ptr<NHVActionField::SEnableIf>& rule, bool cascade = false);
  void EnableChoice(int buttonId, bool enable);
  void ShowChoice(int buttonId, bool show);
  // The caption of one button (applied at attach when the button does not exist yet).
  void SetChoiceText(int buttonId, const CStr& caption);
  int GetBoundValue() const { return m_data->Get(); }
  void OnButtonClicked(int buttonId);
  CHVRadioButton* GetButton(int buttonId) const;
  const std::shared_ptr<CHVFieldData>& GetFieldData() const { return m_data; }

  bool AttachToEditor(CHVEditorBase* editor) override;
  void Enable(bool enable = true) override;
  bool IsEnabled() const override;
  void Show(bool show = true) override;
  bool HasFocus() const override;
  void SetFocus() override;
  Hwnd GetControl() const override;
  CFieldWindow* GetWindow() override;
  std::vector<Hwnd> GetControls() const override;
  bool EnableNotify(bool notify) override;
  void* GetBoundData() const override { return m_data->GetDataAddress(); }
  bool CommitChange() override;
  void UpdateControl() override;
  void OnKillFocus(Hwnd next) override;

 private:
  struct SPendingChoice {
    bool enabled = true;
    bool shown = true;
    int id = 0;
    bool hasCaption = false;
    CStr caption;
  };
  void NormaliseValue();
  void ApplyRules();
  SPendingChoice* FindPending(int id);

  std::vector<std::unique_ptr<CHVRadioButton>> m_buttons;
  std::vector<SPendingChoice> m_pending;
  std::vector<SEnableRuleEntry> m_entries;
  std::vector<std::shared_ptr<NHVActionField::SEnableIf>> m_rules;
  int m_firstId;
  int m_lastId;
  std::shared_ptr<CHVFieldData> m_data;
};

// Makers used by editors.
inline std::unique_ptr<CHVButtonField> NewButtonField(int controlId) { return std::make_unique<CHVButtonField>(controlId); }
inline std::unique_ptr<CHVButtonField> MakeButtonField(int controlId) { return NewButtonField(controlId); }
template <typename T>
std::unique_ptr<CHVCheckField> MakeCheckField(int controlId, T* member) {
  return std::make_unique<CHVCheckField>(controlId, member);
}
template <typename T>
std::unique_ptr<CHVRadioField> MakeRadioField(int firstId, int lastId, T* member) {
  return std::make_unique<CHVRadioField>(firstId, lastId, member);
}
