/*
 * Registers three factories that build the short sub-editors for analysis conditions, the degas
 * step table and report options. Each factory receives a general CDataContainer, checks its real
 * type with dynamic_cast and passes the typed part, the host and the control id to the matching
 * editor. A part of another type gives a null editor, so whoever calls a factory must be ready for
 * null.
 */
#include "app/startup/NoviceSubEditors.h"

#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/editors/analysis/GasAdsAnalysisCondEditor.h"
#include "conditions/editors/tables/DegasTableEditor.h"
#include "conditions/parts/DegasTable.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "reports/framework/rpo/ROBaseEditor.h"
#include "sample/editors/NoviceSubEditorFactories.h"

void InstallNoviceSubEditors() {
  SetNoviceSubEditorFactory(ENoviceSubEditor::AnalysisConditions,
                            [](CHVEditorBase& host, CDataContainer& part, int controlId) -> CSubEditor* {
                              auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(&part);
                              // Owned by the host editor.
                              return conditions ? new CAnlCondNoviceSubEditor(&host, conditions, controlId) : nullptr;
                            });
  SetNoviceSubEditorFactory(ENoviceSubEditor::DegasStepTable,
                            [](CHVEditorBase& host, CDataContainer& part, int controlId) -> CSubEditor* {
                              auto* table = dynamic_cast<CDegasTable*>(&part);
                              // The grid takes the table by reference, so the null case has to
                              // leave before the pointer is dereferenced.
                              if (!table) return nullptr;
                              auto* grid = new CDegasTableEditor(&host, controlId, *table);
                              grid->AttachButtons(2162, 2164, 2163, 2160);
                              return grid;
                            });
  SetNoviceSubEditorFactory(ENoviceSubEditor::ReportOptions,
                            [](CHVEditorBase& host, CDataContainer& part, int controlId) -> CSubEditor* {
                              auto* options = dynamic_cast<CReportOptionsBase*>(&part);
                              return options ? AddNoviceReportsSubEditor(options, &host, controlId) : nullptr;
                            });
}
