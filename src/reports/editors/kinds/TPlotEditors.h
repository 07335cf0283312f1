// The option faces of the t-plot report type on template 5149: thickness equation and its parameters,
// total-area source, correction factor, thickness range (each bound pushing the other 0.1 away), the
// tabular and plot checks with the plot record, and the report pressures button (11020).
#pragma once

#include <cstdint>

#include "reports/editors/common/OptionFaceTemplates.h"
#include "reports/isotherm/tplot/TPlotReportType.h"

struct STPlotFaceKind {
  using Type = CTPlotReportType;
  static constexpr uint32_t kTemplateId = CTPlotReportType::kOptionsTemplateId;
  static constexpr int kPressuresButton = 11020;
  static constexpr int kThicknessMin = 11244;
  static constexpr int kThicknessMax = 11243;
  static constexpr int kParameters = 11010;
  static constexpr int kEquationFirst = 11140, kEquationLast = 11145;
  static constexpr int kAreaSourceFirst = 11257, kAreaSourceEntered = 11259;
  static constexpr int kEnteredArea = 11250;
  static constexpr int kCorrection = 11242;
  static void AddFields(CHVEditorBase& face, Type& type, uint32_t templateId);
  static void EditPressures(CHVEditorBase& face, Type& type);
  // The other bound after the minimum (maximum) was set: it moves 0.1 away when the two met or crossed,
  // within 0 to 999.
  static void AfterMinimumChanged(Type& type);
  static void AfterMaximumChanged(Type& type);
  // Runs the parameter dialog of the chosen equation; true on OK.
  static bool EditEquation(CHVEditor* owner, Type& type);
};

using CTPlotDlg = TOptionsDlg<STPlotFaceKind>;
using TPlotEditor = TOptionsEditor<STPlotFaceKind>;
