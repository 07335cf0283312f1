// The option faces of the Langmuir report type on template 5113: the modal dialog and the page, both with
// the tabular check, the transform and isotherm plot records, the pressure limits and the report
// pressures button.
#pragma once

#include <cstdint>

#include "reports/editors/common/OptionFaceTemplates.h"
#include "reports/isotherm/langmuir/LangmuirReportType.h"

struct SLangmuirFaceKind {
  using Type = CLangmuirReportType;
  static constexpr uint32_t kTemplateId = CLangmuirReportType::kOptionsTemplateId;
  static void AddFields(CHVEditorBase& face, Type& type, uint32_t templateId);
  static void EditPressures(CHVEditorBase& face, Type& type);
};

using CLangmuirDlg = TOptionsDlg<SLangmuirFaceKind>;
using CLangmuirEditor = TOptionsEditor<SLangmuirFaceKind>;
