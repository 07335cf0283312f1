/*
 * Installs the surface-area report types one after another, then gives SurfaceAreaSelector two
 * callbacks that fetch a BET or a Langmuir area from a report type. The callbacks take the base
 * class and check the dynamic type, so a type of another class yields 0.
 */
#include "reports/isotherm/SurfaceAreaReportTypes.h"

#include "reports/framework/run/GAD.h"
#include "reports/framework/selection/SurfaceAreaSelector.h"
#include "reports/isotherm/alphas/AlphaSReportType.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "reports/isotherm/fplot/FPlotReportType.h"
#include "reports/isotherm/langmuir/LangmuirReportType.h"
#include "reports/isotherm/tplot/TPlotReportType.h"

void InstallSurfaceAreaReportTypes() {
  InstallBETReportType();
  InstallLangmuirReportType();
  InstallTPlotReportType();
  InstallAlphaSReportType();
  InstallFPlotReportType();
  SurfaceAreaSelector::SetAreaSources(
      [](const CReportType& bet, const GAD& set) {
        const auto* type = dynamic_cast<const CBETReportType*>(&bet);
        return type ? type->ComputeSurfaceArea(set) : 0.0;
      },
      [](const CReportType& langmuir) {
        // Reads the area held for data set 0, whereas the BET callback passes on the set it is
        // given.
        const auto* type = dynamic_cast<const CLangmuirReportType*>(&langmuir);
        return type ? type->GetResult(0).surfaceArea : 0.0;
      });
}
