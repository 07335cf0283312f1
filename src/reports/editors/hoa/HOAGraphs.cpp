// The isostere and heat graphs of the heat-of-adsorption report.
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "reports/editors/hoa/HOAReport.h"
#include "reports/render/graph/ReportGraphData.h"

namespace {

constexpr int kXAxis = 1;
constexpr int kYAxis = 2;
constexpr int kFilledMarker = 4;

void SetUpIsostereGraph(CReportGraphData& graph) {
  graph.SetTitle(CStr::CStrFromId(7179));
  graph.SetLegendMode(0);
  graph.AddAxis(SReportGraphAxis::kBottom, kXAxis, CStr::CStrFromId(7181))->SetAutoRange(true, true);
  graph.AddAxis(SReportGraphAxis::kLeft, kYAxis, FormatId(7182, GetUT_GasPressureSym().GetLabel()))
      ->SetAutoRange(true, true);
}

void SetUpHeatGraph(CReportGraphData& graph) {
  graph.SetTitle(CStr::CStrFromId(7164));
  graph.SetLegendMode(0);
  CStr quantityTitle = CStr::CStrFromId(6279);
  // The unit stands in parentheses after the quantity's name, so a label "mmol/g" ends the title
  // with " (mmol/g)".
  quantityTitle.Append(u" (");
  quantityTitle.Append(GetUT_GasAmountAdsorbed().GetLabel());
  quantityTitle.AppendChar(u')');
  for (auto [kind, id, title] : {std::tuple{SReportGraphAxis::kBottom, kXAxis, quantityTitle},
                                 std::tuple{SReportGraphAxis::kLeft, kYAxis, CStr::CStrFromId(7190)}}) {
    SReportGraphAxis* axis = graph.AddAxis(kind, id, title);
    axis->SetRange(0, 0);
    axis->SetAutoRange(false, true);
  }
}

void StyleMarkers(SReportCurve& curve) {
  curve.SetLineOption(0);
  curve.ApplyDefaultStyle(SReportCurve::kMarkers, 0, 0);
  curve.SetMarkerShape(kFilledMarker, 0);
}

}  // namespace

void CHOAReport::BuildIsostereGraph(CReportGraphData& graph, bool setUp) const {
  if (setUp) SetUpIsostereGraph(graph);
  // Titles and axes stay and only the curves go, so a graph set up once can be refilled with setUp
  // false without piling up old curves.
  graph.ClearCurves();
  AddIsostereCurves(graph, false);
}

// Adds to the curves already there, so callers clear the graph first. With linesOnly, results
// without a fit get no curve at all; otherwise their points are still drawn.
void CHOAReport::AddIsostereCurves(CReportGraphData& graph, bool linesOnly) const {
  for (const auto& result : m_results) {
    if (linesOnly && !result->HasFit()) continue;
    SReportCurve* curve = graph.AddCurveText(CStr(), kXAxis, kYAxis);
    for (const auto& [x, y] : result->m_points) curve->AddPoint(x, y);
    StyleMarkers(*curve);
    curve->Show();
    // Slope and intercept are handed on only when there is a fit; a result without one shows bare
    // markers.
    if (result->HasFit()) curve->SetFitLine(result->m_slope, result->m_intercept);
  }
}

void CHOAReport::BuildHeatGraph(CReportGraphData& graph, bool setUp) const {
  if (setUp) SetUpHeatGraph(graph);
  graph.ClearCurves();
  // All results share this one curve, with one point for each fitted isostere: its quantity and
  // its heat. Ten quantities of which seven have a fit give seven points, and none gives a curve
  // without points.
  SReportCurve* curve = graph.AddCurveText(FormatId(7191, CStr()), kXAxis, kYAxis);
  for (const auto& result : m_results)
    if (result->HasFit()) curve->AddPoint(result->Quantity(), result->IsostericHeat());
  StyleMarkers(*curve);
}
