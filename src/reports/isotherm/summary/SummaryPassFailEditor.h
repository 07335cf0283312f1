// The modal dialog that edits one pass/fail entry of the summary in place: the kind, the pore-volume
// pressures of kinds 7 and 8, and each limit with its switch and failure message.
#pragma once

#include <cstdint>

#include "foundation/numbers/TypedNumber.h"
#include "ui/dialogs/MessageFormDlg.h"

class CHVEditorBase;
class CHVRadioField;
struct zEvent;
template <typename T>
class CHVNumericEditField;
class CSummaryPassFail;

class CSummaryPassFailEditor : public CMessageFormDlg {
 public:
  static constexpr uint32_t kTemplateId = 5310;
  static constexpr int kFirstKindId = 11501;
  static constexpr int kAdsPressureId = 11570;
  static constexpr int kDesPressureId = 11572;
  static constexpr int kUpperOnId = 11556;
  static constexpr int kUpperLimitId = 11558;
  static constexpr int kUpperMessageId = 11560;
  static constexpr int kLowerOnId = 11557;
  static constexpr int kLowerLimitId = 11559;
  static constexpr int kLowerMessageId = 11561;
  static constexpr int kUnitWordIds[4] = {11536, 11537, 11550, 11551};

  CSummaryPassFailEditor(CHVEditorBase* parent, CSummaryPassFail& entry, uint32_t templateId = kTemplateId,
                         int entryIndex = 0);

  // The limit fields take the units of the stored kind and keep their stored values.
  bool AttachFields() override;
  // Always closes; a modified dialog marks the parent editor modified. The limits go into the entry.
  bool CanOk() override;

  // A new kind: both limits take its typed number at its default value.
  void UpdateLimitTypes();
  const TFormattedNumeric<double>& GetWorkingLimit(bool upper) const { return upper ? m_upper : m_lower; }

 private:
  bool OnKindChanged(zEvent* event);
  void RebindLimits(bool resetValues);

  CHVEditorBase* m_parent;
  CSummaryPassFail& m_entry;
  int m_entryIndex;
  TFormattedNumeric<double> m_upper;
  TFormattedNumeric<double> m_lower;
  CHVRadioField* m_kindField = nullptr;
  CHVNumericEditField<double>* m_upperField = nullptr;
  CHVNumericEditField<double>* m_lowerField = nullptr;
};
