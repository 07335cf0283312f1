// The analysis-conditions record's editors: which form a product gets and the file choice of the
// simple sample editor.
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/editors/analysis/GasAdsAnalysisCondEditor.h"
#include "conditions/editors/analysis/PTAnalysisCondEditor.h"
#include "persistence/subsets/CapabilityIds.h"
#include "ui/container/Container.h"
#include "ui/dialogs/DialogFont.h"

// The tests run in order of precedence and the first match decides. A product with both per-point
// dosing and dose options gets 5459, and 5032 is reached only without per-point dosing.
uint32_t CGasAdsAnalysisCond::EditorTemplateId(const CGasAdsAnalysisCond& conditions) {
  if (conditions.HasCapability(NCapability::kCollectType)) return CGasAdsAnalysisCondEditor::kTemplateId;
  if (conditions.HasCapability(NCapability::kPerPointDosing)) return 5459;
  return conditions.HasCapability(NCapability::kDoseOptions) ? 5032 : 5466;
}

// A template without a valid size answers false before any editor is made. The capability test
// repeats the first one in EditorTemplateId, so the editor class and its template must be changed
// together.
bool CGasAdsAnalysisCond::CreateEditor(platform::win::Hwnd parent) {
  const uint32_t templateId = EditorTemplateId(*this);
  if (!GetDialogTemplateSize(templateId).IsValid()) return false;
  if (HasCapability(NCapability::kCollectType))
    new CGasAdsAnalysisCondEditor(templateId, this, parent);  // owned by its window
  else
    new CPTAnalysisCondEditor(templateId, this, parent);
  return true;
}

// Answers the number of pages made: 1, or 0 without a container or when CreateEditor fails.
int CGasAdsAnalysisCond::CreateEditPages(CContainer* container) {
  return container && CreateEditor(container->GetSafeHwnd()) ? 1 : 0;
}

void CGasAdsAnalysisCond::AddConditionsChoice(CHVEditorBase* editor, int controlId) {
  if (editor) new CAnlCondNoviceSubEditor(editor, this, controlId);  // owned by the editor
}
