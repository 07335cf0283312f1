/*
 * Builds the form fields that edit an axis's limits, automatic flag and scale. The constructor
 * binds each field to its member of the options, ties the limit fields to the check box and adds
 * an order check between them where their number format allows it. The options are held by pointer
 * and have to outlive the editor.
 */
#include "reports/framework/options/GraphAxisSubEditor.h"

#include "gas/editors/MinMaxSubEditor.h"
#include "reports/render/graph/GraphAxisOptions.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/RadioField.h"

namespace {

// Limits shown in the alternate (scientific) notation are not compared as typed.
bool LimitsShowScientific(const TFormattedNumeric<double>& number) {
  const STypedNumberDef<double>& definition = number.GetDefinition();
  // The format follows from the largest allowed value in display units, not from the number
  // currently entered.
  const SNumberFormat format =
      MakeRangeNumberFormat(definition.fieldFormat, definition.units.ToDisplay(definition.maximum));
  return format.notation == SNumberFormat::kScientific;
}

}  // namespace

CGraphAxisSubEditor::CGraphAxisSubEditor(CHVEditorBase* owner, CGraphAxisOptions& options, int baseId, bool showScale)
    : CSubEditor(owner), m_options(&options) {
  m_automatic = AddCheckField(&options.AutomaticFlag(), baseId);
  // With base 100 the minimum is field 102 with label 101, but the maximum is field 103 with label
  // 104.
  m_minimum = AddNumericEditField(options.Minimum(), baseId + 2, baseId + 1);
  m_maximum = AddNumericEditField(options.Maximum(), baseId + 3, baseId + 4);
  if (m_automatic) {
    if (m_minimum) m_automatic->EnableWhenUnchecked(m_minimum);
    if (m_maximum) m_automatic->EnableWhenUnchecked(m_maximum);
  }
  if (m_minimum && m_maximum && !LimitsShowScientific(options.Minimum())) {
    new CHVMinMaxSubEditor<double>(owner, m_minimum, m_maximum, 0.0);  // owned by the owner
    m_ordered = true;
  }
  if (showScale) m_scale = AddRadioField(&options.Scale(), baseId + 5, baseId + 6);
}

CGraphAxisSubEditor* CreateGraphAxisEditor(CGraphAxisOptions& options, CHVEditorBase* owner, int baseId,
                                           bool showScale) {
  return new CGraphAxisSubEditor(owner, options, baseId, showScale);  // owned by the owner
}
