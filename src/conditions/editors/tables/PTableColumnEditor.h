// The dialog that asks one value for a whole column of the target pressure table: the second pressure
// (relative, or absolute in absolute mode), the dose increment or the equilibration interval.
#pragma once

#include <cstdint>

#include "foundation/numbers/TypedNumberDefs.h"
#include "ui/dialogs/MessageFormDlg.h"

class CPTableColumnEditor : public CMessageFormDlg {
 public:
  static constexpr uint32_t kTemplateId = 1370;
  static constexpr int kPromptId = 2599, kUnitId = 2600, kValueId = 2601;
  enum EColumn : int { kPressureColumn = 1, kDoseColumn = 2, kIntervalColumn = 3 };

  // The value starts from the text (as the column shows it); the prompt is string 8244, 8245 or 8246.
  CPTableColumnEditor(platform::win::Hwnd parent, const CStr& initial, int column, bool absolute);

  bool AttachFields() override;
  // The text of the value field when the dialog closed.
  const CStr& GetResult() const { return m_result; }

 protected:
  bool ConfirmOk() override;

 private:
  TFormattedNumeric<double>& Edited();

  CStr m_prompt;
  DPressureAbs m_absolute;
  DPressureRel m_relative;
  DDoseIncrement m_dose;
  DHighPressureEquilDelay m_interval;
  int m_column;
  bool m_absoluteMode;
  CStr m_result;
};
