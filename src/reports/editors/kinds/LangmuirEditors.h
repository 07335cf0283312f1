// The option faces of the Langmuir report type on template 5113: the modal dialog and the page, both with
// the tabular check, the transform and isotherm plot records, the pressure limits and the report
// pressures button.
#pragma once

#include <cstdint>

#include "reports/editors/common/OptionFaceTemplates.h"
#include "reports/isotherm/langmuir/LangmuirReportType.h"

using SLangmuirFaceKind = SOptionKind<CLangmuirReportType>;
template <>
void SLangmuirFaceKind::AddFields(CHVEditorBase& face, CLangmuirReportType& type, uint32_t templateId);

using CLangmuirDlg = TOptionsDlg<SLangmuirFaceKind>;
using CLangmuirEditor = TOptionsEditor<SLangmuirFaceKind>;
