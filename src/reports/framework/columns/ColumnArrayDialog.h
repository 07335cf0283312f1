// The column-choice dialog: six drop-down lists, one per column position of a column set, each offering
// every column of the set's enumeration. A choice goes into the set at once; Cancel restores the set.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/numbers/UnitSelection.h"
#include "reports/framework/columns/ColumnArray.h"
#include "ui/dialogs/FormDialog.h"
#include "ui/lists/ComboBoxField.h"

struct zEvent;

class CColumnArrayDialogBase : public CHVFormDialog, public CUnitSelectionChangeNotify {
 public:
  static constexpr uint32_t kTemplateId = 5102;
  static constexpr int kFirstComboId = 2610;
  static constexpr uint32_t kTitleId = 8831;

  CColumnArrayDialogBase(CColumnArrayBase& columns, platform::win::Hwnd parent, uint32_t templateId);

  bool AttachFields() override;
  // Refills every combo from the set's texts and selects each position's column.
  virtual void RefreshColumnChoices();
  void OnUnitSelectionChanged() override { RefreshColumnChoices(); }
  bool OnColumnChanged(zEvent* event);

 private:
  CColumnArrayBase& m_columns;
  std::array<CHVComboBoxTypedField<int>*, CColumnArrayBase::kPositions> m_combos{};
  std::array<int, CColumnArrayBase::kPositions> m_values{};
};

// One instance per column enumeration; the instances differ only in the set they edit.
template <typename E>
class CColumnArrayDialog : public CColumnArrayDialogBase {
 public:
  CColumnArrayDialog(CColumnArray<E>& columns, platform::win::Hwnd parent, uint32_t templateId)
      : CColumnArrayDialogBase(columns, parent, templateId) {}
};
