#include "reports/editors/kinds/EditorFaces.h"

#include "reports/editors/kinds/AlphaSEditors.h"
#include "reports/editors/kinds/BETEditors.h"
#include "reports/editors/kinds/LangmuirEditors.h"
#include "reports/editors/kinds/TPlotEditors.h"

void InstallReportEditorFaces() {
  InstallReportTypeFaces(CBETReportType::kReportTypeId, MakeOptionFaces<SBETFaceKind>());
  InstallReportTypeFaces(CLangmuirReportType::kReportTypeId, MakeOptionFaces<SLangmuirFaceKind>());
  InstallReportTypeFaces(CTPlotReportType::kReportTypeId, MakeOptionFaces<STPlotFaceKind>());
  InstallReportTypeFaces(CAlphaSReportType::kReportTypeId, MakeOptionFaces<SAlphaSFaceKind>());
}
