/*
 * Builds the gas-adsorption editor on the template its subset names, handing the subset to the
 * base editor and keeping a typed pointer to it.
 */
#include "gas/editors/GasAdsAdsorptiveDataEditor.h"

#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "ui/dialogs/DialogFont.h"

CGasAdsAdsorptiveDataEditor::CGasAdsAdsorptiveDataEditor(uint32_t templateId, CGasAdsAdsorptiveData* subset,
                                                         platform::win::Hwnd parent)
    : CAdsorptiveDataEditor(templateId, subset, nullptr, parent, false, CStr()), m_gasAdsSubset(subset) {}

CGasAdsAdsorptiveDataEditor* CreateGasAdsAdsorptiveEditor(CGasAdsAdsorptiveData& subset, platform::win::Hwnd parent) {
  const auto templateId = static_cast<uint32_t>(subset.GetEditorTemplateId());
  // Checked before construction, so a failed template leaves no half-built editor behind.
  if (!GetDialogTemplateSize(templateId).IsValid()) return nullptr;
  return new CGasAdsAdsorptiveDataEditor(templateId, &subset, parent);
}
