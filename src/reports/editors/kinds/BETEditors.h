// The option faces of the BET report type on template 5112: the modal dialog of a shown report and the
// page of the report-options editor, both with one option set (tabular report, the BET and isotherm plot
// blocks, the fit range and the report pressures button).
#pragma once

#include <cstdint>

#include "reports/editors/common/OptionFaceTemplates.h"
#include "reports/isotherm/bet/BETReportType.h"

namespace NBETFaces {
inline constexpr int kTabular = 11016;
inline constexpr int kTransformPlot = 11014;
inline constexpr int kIsothermPlot = 11015;
inline constexpr int kFitStart = 11678;
inline constexpr int kFitEnd = 11679;
}  // namespace NBETFaces

using SBETFaceKind = SOptionKind<CBETReportType>;
template <>
void SBETFaceKind::AddFields(CHVEditorBase& face, CBETReportType& type, uint32_t templateId);
// Button 11017: the report pressures dialog with the BET report pressure list and its use flag.
template <>
void SBETFaceKind::EditPressures(CHVEditorBase& face, CBETReportType& type);

using CBETDlg = TOptionsDlg<SBETFaceKind>;
using CBETEditor = TOptionsEditor<SBETFaceKind>;
