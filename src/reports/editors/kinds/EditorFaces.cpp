#include "reports/editors/kinds/EditorFaces.h"

#include "reports/editors/kinds/BETEditors.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "ui/dialogs/DialogFont.h"

namespace {

bool HasTemplate(uint32_t templateId) { return GetDialogTemplateSize(templateId).IsValid(); }

SReportTypeFaces BETFaces() {
  SReportTypeFaces faces;
  faces.page = [](CReportType& type, platform::win::Hwnd parent) -> CHVEditor* {
    auto* bet = dynamic_cast<CBETReportType*>(&type);
    if (!bet || !HasTemplate(CBETReportType::kOptionsTemplateId)) return nullptr;
    return new CBETEditor(bet, parent);  // owned by its window
  };
  faces.dialog = [](CReportType& type, CWnd*) {
    auto* bet = dynamic_cast<CBETReportType*>(&type);
    if (!bet || !HasTemplate(CBETReportType::kOptionsTemplateId)) return false;
    CBETDlg dialog(nullptr, bet);
    return dialog.RunModal();
  };
  return faces;
}

}  // namespace

void InstallReportEditorFaces() { InstallReportTypeFaces(CBETReportType::kReportTypeId, BETFaces()); }
