/*
 * Draws a set of isotherms as marker curves of quantity against absolute pressure. The first build
 * makes the title and the two axes that the curves refer to by id, so it has to come before any
 * later build. Later builds replace the curves alone, and the pressure axis is switched between
 * linear and logarithmic separately.
 */
#include "reports/editors/hoa/IsothermGraph.h"

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "reports/editors/hoa/IsothermSet.h"
#include "reports/render/graph/ReportGraphData.h"

namespace NGasNotebook {

namespace {

constexpr uint32_t kTitleId = 6287;
constexpr uint32_t kPressureTitleId = 6280;
constexpr uint32_t kQuantityTitleId = 6279;

// Does nothing while the graph has no pressure axis, so a scale chosen before the first build is
// not remembered.
void SetPressureAxisScale(CReportGraphData& graph, bool linear) {
  if (SReportGraphAxis* axis = graph.FindAxis(kIsothermPressureAxis)) axis->linear = linear ? 1 : 0;
}

}  // namespace

void BuildIsothermGraph(CReportGraphData& graph, const CIsothermSet& set, bool firstTime) {
  // Skipped on later builds, which leaves the axes' units, ranges and scale as they are.
  if (firstTime) {
    graph.SetTitle(CStr::CStrFromId(kTitleId));
    graph.SetLegendMode(0);
    const CUnitList& pressureUnits = DPressureAbsFull::Definition().units;
    const CUnitList& quantityUnits = DVolumeAds::Definition().units;
    SReportGraphAxis* pressure =
        graph.AddAxis(SReportGraphAxis::kBottom, kIsothermPressureAxis, CStr::CStrFromId(kPressureTitleId));
    pressure->units = pressureUnits;
    SReportGraphAxis* quantity =
        graph.AddAxis(SReportGraphAxis::kLeft, kIsothermQuantityAxis, CStr::CStrFromId(kQuantityTitleId));
    quantity->units = quantityUnits;
    quantity->linear = 1;
    quantity->SetRange(0, quantity->maximum);
    quantity->SetAutoRange(false, true);
  }
  // Without this, each rebuild would add a second copy of the curves.
  graph.ClearCurves();
  const auto& isotherms = set.GetIsotherms();
  // A null entry is skipped but still uses up its index, so the default style follows the position
  // in the set.
  for (size_t i = 0; i < isotherms.size(); ++i)
    if (isotherms[i]) AddIsothermCurve(*isotherms[i], graph, i);
}

void AddIsothermCurve(const CIso& isotherm, CReportGraphData& graph, size_t index) {
  SReportCurve* curve = graph.AddCurveText(isotherm.GetDisplayName(), kIsothermPressureAxis, kIsothermQuantityAxis);
  curve->ApplyDefaultStyle(SReportCurve::kMarkers, static_cast<int>(index), 0);
  for (const auto& [pressure, quantity] : isotherm.GetPoints()) curve->AddPoint(pressure, quantity);
  curve->Show();
}

void SetPressureAxisLinear(CReportGraphData& graph) { SetPressureAxisScale(graph, true); }
void SetPressureAxisLogarithmic(CReportGraphData& graph) { SetPressureAxisScale(graph, false); }

}  // namespace NGasNotebook
