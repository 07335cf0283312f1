/*
 * Asks for one value in a dialog and hands it back as text. The column and the absolute mode
 * select both the prompt and the number type behind the field. The caller reads GetResult after
 * the dialog was confirmed and does its own parsing and range checks.
 */
#include "conditions/editors/tables/PTableColumnEditor.h"

#include "platform/win/WindowSystem.h"
#include "ui/fields/NumericEditField.h"

namespace {

constexpr uint32_t kPromptPressure = 8244, kPromptDose = 8245, kPromptInterval = 8246;

}  // namespace

CPTableColumnEditor::CPTableColumnEditor(platform::win::Hwnd parent, const CStr& initial, int column, bool absolute)
    : CMessageFormDlg(parent, kTemplateId), m_column(column), m_absoluteMode(absolute) {
  m_prompt = CStr::CStrFromId(column == kDoseColumn       ? kPromptDose
                              : column == kIntervalColumn ? kPromptInterval
                                                          : kPromptPressure);
  CStr text = initial;
  text.Trim();
  // Blank initial text, as from an empty increment or dose cell, leaves the number at its default.
  if (!text.IsEmpty()) Edited().SetFromText(text);
  Add(MakeNumericEditField(kValueId, Edited(), 0, kUnitId));
}

// Relies on m_column and m_absoluteMode, which the constructor sets before its body first calls
// this.
TFormattedNumeric<double>& CPTableColumnEditor::Edited() {
  if (m_column == kDoseColumn) return m_dose;
  if (m_column == kIntervalColumn) return m_interval;
  if (m_absoluteMode) return m_absolute;
  return m_relative;
}

bool CPTableColumnEditor::AttachFields() {
  const bool attached = CMessageFormDlg::AttachFields();
  platform::win::WindowSystem& s = platform::win::System();
  if (const platform::win::Hwnd prompt = s.GetDlgItem(GetEditorWindow(), kPromptId); prompt != platform::win::kNoWindow)
    s.SetWindowText(prompt, m_prompt.Text());
  return attached;
}

bool CPTableColumnEditor::ConfirmOk() {
  platform::win::WindowSystem& s = platform::win::System();
  const platform::win::Hwnd value = s.GetDlgItem(GetEditorWindow(), kValueId);
  // Read from the control while the window still exists. The raw text is kept, so a blank entry
  // stays blank instead of turning into a number.
  m_result = value != platform::win::kNoWindow ? CStr(s.GetWindowText(value)) : CStr();
  return true;
}
