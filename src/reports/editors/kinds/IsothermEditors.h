// The option faces of the isotherm report type on template 5159: the modal dialog and the page, both with
// the tabular check, the five plot checks, the branch and overlay checks that apply while any plot is
// shown, the three extra table columns and the presentation of the quantity adsorbed.
#pragma once

#include <cstdint>

#include "reports/editors/common/OptionFaceTemplates.h"
#include "reports/isotherm/IsothermReportType.h"

namespace NIsothermFaces {
inline constexpr int kTabular = 11016;
// The plot checks in the order of the type's plots 1 to 5.
inline constexpr int kPlotChecks[CIsothermReportType::kPlotCount] = {11014, 11310, 11311, 11312, 11313};
// The plot-option buttons of plots 1 to 5.
inline constexpr int kPlotButtons[CIsothermReportType::kPlotCount] = {11300, 11301, 11302, 11303, 11304};
inline constexpr int kAdsorption = 11200;
inline constexpr int kDesorption = 11201;
inline constexpr int kSharedOverlay = 11202;
// The checks of the time, interval and weight-percent table columns.
inline constexpr int kTableColumnChecks[3] = {11203, 11204, 11205};
inline constexpr int kBasisFirst = 11330;
inline constexpr int kBasisEntered = 11332;
inline constexpr int kSurfaceArea = 11325;
inline constexpr int kSurfaceAreaUnit = 11326;
}  // namespace NIsothermFaces

// The template has no report pressures button. Each plot check enables its plot-option button, which opens
// the plot's options on template 5160.
using SIsothermFaceKind = SOptionKind<CIsothermReportType>;
template <>
void SIsothermFaceKind::AddFields(CHVEditorBase& face, CIsothermReportType& type, uint32_t templateId);
// Check 11202: the overlay flag of the linear plot copied to the other four plots.
void ShareIsothermOverlayFlag(CIsothermReportType& type);

using CIsothermDlg = TOptionsDlg<SIsothermFaceKind>;
using IsothermEditor = TOptionsEditor<SIsothermFaceKind>;
