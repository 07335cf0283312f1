// The modal dialog that edits one dosing entry: its pressure (relative, or absolute in the display
// unit when the conditions use absolute pressures), its dose type and the value of that type.
#pragma once

#include <cstdint>

#include "foundation/numbers/TypedNumberDefs.h"
#include "ui/dialogs/MessageFormDlg.h"

class CGasAdsDoseOptEntry;
class CHVRadioField;
class CHVEditor;

class CGasAdsDoseOptEntryDlg : public CMessageFormDlg {
 public:
  static constexpr uint32_t kTemplateId = 5211;
  static constexpr int kPressureId = 11661;
  static constexpr int kAmountTypeId = 11663;
  static constexpr int kAlternateTypeId = 11664;
  static constexpr int kAmountId = 11665;
  static constexpr int kAlternateId = 11667;

  // The fields work on copies; the entry takes them only when OK closes the dialog without field
  // errors, and the parent editor is then marked modified.
  CGasAdsDoseOptEntryDlg(CGasAdsDoseOptEntry* entry, CHVEditor* parent, bool firstEntry, bool absolute);

  // The first entry of a table can only dose an amount.
  bool AttachFields() override;
  bool CanOk() override;

 private:
  CGasAdsDoseOptEntry* m_entry;
  CHVEditor* m_parentEditor;
  bool m_firstEntry;
  bool m_absolute;
  DPressureAbs m_absolutePressure;
  DPressureRel m_pressure;
  DDoseIncrement m_amount;
  uint16_t m_doseType;
  double m_alternate;
  CHVRadioField* m_typeField = nullptr;
};
