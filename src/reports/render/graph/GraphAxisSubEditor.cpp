/*
 * Adds a check box and two numeric fields for one axis to an editor. The check box gets the
 * address of the options' own flag, so the options must outlive it.
 */
#include "reports/render/graph/GraphAxisSubEditor.h"

#include <memory>

#include "reports/render/graph/GraphAxisOptions.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/FieldContainerBase.h"
#include "ui/fields/NumericEditField.h"

CGraphAxisSubEditor::CGraphAxisSubEditor(CGraphAxisOptions& options, CHVFieldContainerBase& editor, int firstControlId)
    : m_options(options) {
  // A first id of 500 uses 500 to 502.
  auto* automatic = editor.Add(std::make_unique<CHVCheckField>(firstControlId, &options.AutomaticFlag()));
  automatic->EnableWhenUnchecked(editor.AddNumericEditField(options.Minimum(), firstControlId + 1));
  automatic->EnableWhenUnchecked(editor.AddNumericEditField(options.Maximum(), firstControlId + 2));
}
