// CHVCheckField: check boxes bound to a flag member, and the enable rules they apply to other fields.
#pragma once

#include <memory>
#include <vector>

#include "ui/fields/ButtonField.h"
#include "ui/fields/EnableRule.h"

// Works on the bound data alone while there is no window, so the data must not be null.
class CHVCheckField : public CHVButtonField, public CHVFieldChangedMixin {
 public:
  using CHVField::IsEnabled;
  // The rule of a check box: its bound value non-zero, or zero.
  struct SEnableWhenChecked : NHVActionField::SEnableIf {
    SEnableWhenChecked(std::shared_ptr<CHVFieldData> boundData, bool whenChecked)
        : data(std::move(boundData)), enableWhenChecked(whenChecked) {}
    int Evaluate() const override;
    // Shared with the check box, so the rule sees the value last set or committed there.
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
  // The entry holds the rule only weakly: the caller must keep a rule of its own alive, or the
  // entry is skipped. A null target is skipped too.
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
  // Applied in the order added, so with two live rules for one target the last one decides.
  std::vector<SEnableRuleEntry> m_entries;
  // Owns the rules made by EnableWhenChecked and EnableWhenUnchecked, which m_entries alone would
  // not keep alive.
  std::vector<std::shared_ptr<NHVActionField::SEnableIf>> m_rules;
};

// Maker used by editors.
template <typename T>
std::unique_ptr<CHVCheckField> MakeCheckField(int controlId, T* member) {
  return std::make_unique<CHVCheckField>(controlId, member);
}
