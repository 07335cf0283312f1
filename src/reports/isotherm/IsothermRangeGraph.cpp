// The isotherm of a run's data sets in the range graph of the interactive report windows.
#include <algorithm>

#include "reports/framework/run/GAD.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/tables/DataSetColumn.h"

namespace {

constexpr int kPressureAxis = 1;
constexpr int kQuantityAxis = 2;

// Looks each axis up before adding it, so the same function serves a new graph and one that is
// being redrawn: an axis that already exists keeps its other settings and gets only a new title
// and units.
void LabelAxes(CReportGraphData& graph, bool absolute) {
  SReportGraphAxis* x = graph.FindAxis(kPressureAxis);
  if (!x) x = graph.AddAxisText(SReportGraphAxis::kBottom, kPressureAxis, SUnitAwareText());
  x->title = absolute ? UnitTitle(8121, DPressureAbs(0)) : UnitTitle(5500, DPressureRel(0));
  x->units = absolute ? DPressureAbs::Definition().units : DPressureRel::Definition().units;
  x->titleNamesUnit = true;
  SReportGraphAxis* y = graph.FindAxis(kQuantityAxis);
  if (!y) y = graph.AddAxisText(SReportGraphAxis::kLeft, kQuantityAxis, SUnitAwareText());
  y->title = UnitTitle(5503, DVolumeAds(0));
  y->units = DVolumeAds::Definition().units;
  y->titleNamesUnit = true;
}

}  // namespace

void CIsothermReportType::PlotRangeGraph(CReportGraphData& graph, const GADList& list, bool adsorption, bool relative,
                                         bool overlays) const {
  graph.SetLegendMode(2);
  LabelAxes(graph, !relative);
  // Can be used without a null check because LabelAxes has just created any axis that was not
  // there.
  SReportGraphAxis* x = graph.FindAxis(kPressureAxis);
  x->SetAutoRange(!relative, true);
  if (relative) x->minimum = 0.0;
  SReportGraphAxis* y = graph.FindAxis(kQuantityAxis);
  y->SetAutoRange(false, true);
  y->minimum = 0.0;
  // With overlays, 30 listed data sets give 26 curves at most; without them the count is 1 even
  // for an empty list, which the loop in ReplotRangeGraph then stops at once.
  const uint16_t count = overlays ? static_cast<uint16_t>(std::min<uint32_t>(list.GetCount(), kMaxDataSets)) : 1;
  ReplotRangeGraph(graph, list, !relative, count, adsorption);
}

void CIsothermReportType::ReplotRangeGraph(CReportGraphData& graph, const GADList& list, bool absolute, uint16_t count,
                                           bool adsorption) const {
  LabelAxes(graph, absolute);
  // Without this, switching between relative and absolute pressure would add new curves on top of
  // the old ones.
  graph.ClearCurves();
  const int column = absolute ? kAbsoluteColumn : kRelativeColumn;
  for (uint32_t i = 0; i < count && i < list.GetCount(); ++i) {
    const GAD* set = list.GetAt(i);
    if (!set) continue;
    const std::vector<CPressureData>& points = set->GetMainPoints();
    const size_t first = set->GetBranchStart(adsorption);
    const size_t n = adsorption ? set->GetAdsorptionCount() : set->GetDesorptionCount();
    auto xs = CDataSetColumn::Create();
    auto ys = CDataSetColumn::Create();
    // The branch is a slice of the main points. With first 40, n 30 and 60 points, k runs from 40
    // to 59 and the size check ends it.
    for (size_t k = first; k < first + n && k < points.size(); ++k) {
      xs->AppendNumber(points[k].GetValue(column));
      ys->AppendNumber(points[k].GetValue(kQuantityColumn));
    }
    SReportCurve* curve = graph.AddCurveWithData(SUnitAwareText(set->GetTitle()), xs, kPressureAxis, ys, kQuantityAxis);
    // Colour and marker follow the list position, so a skipped null entry does not shift those of
    // the later data sets.
    const int index = static_cast<int>(i);
    curve->SetLineColor(GetCurveColor(index));
    curve->SetMarkerShape(GetCurveMarker(index), 0);
    curve->SetDrawStyle(3);
    curve->SetPenStyle(0);
    curve->Show();
  }
}
