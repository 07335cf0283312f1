// CHVRadioField: radio groups bound to the index of the selected button (CHVRadioButton, one per
// choice), and the enable rules they apply to other fields.
#pragma once

#include <memory>
#include <vector>

#include "foundation/text/Str.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/EnableRule.h"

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
    SEnableWhenChecked(std::shared_ptr<CHVFieldData> boundData, int choiceIndex, bool whenSelected)
        : data(std::move(boundData)), choice(choiceIndex), enableWhenSelected(whenSelected) {}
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

// Maker used by editors.
template <typename T>
std::unique_ptr<CHVRadioField> MakeRadioField(int firstId, int lastId, T* member) {
  return std::make_unique<CHVRadioField>(firstId, lastId, member);
}
