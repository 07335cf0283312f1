// The differential hysteresis parts: results and options tables, the three maps over pore width and
// limiting width (with the contour bands of the Python job on the contour graph), the scan distributions.
#include <algorithm>
#include <cmath>
#include <set>

#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "reports/pore/hysteresis/ContourCalc.h"
#include "reports/pore/hysteresis/DiffHysteresisReport.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "sample/info/SampleInformation.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

constexpr int32_t kLeft = 75;
constexpr int32_t kRight = 775;
constexpr int32_t kHeightBelowItem = 630;
constexpr int32_t kHeightAlone = 650;
constexpr int32_t kMessageSeverity = 2;

const CUnitList& WidthUnits() { return DPoreWidth::Definition().units; }
CUnitList DensityUnits() { return GetUT_DifferentialVolume().Compose(GetUT_SmallLength_Inv()); }

// The tolerance is relative to w and the bound is exclusive: with w = 20, an x between 19.98 and
// 20.02 matches. With w = 0 nothing matches.
bool Matches(double w, double x) { return std::fabs(w - x) < 0.001 * w; }

CReportGraphData* AddGraph(CReportPageData& page, CReportDataItemBase* anchor) {
  CReportGraphData* graph = page.AddGraphItem(anchor, kLeft, kRight);
  // A graph below another item is made 20 units lower than one that stands alone.
  graph->SetRect(SItemRect{kLeft, 0, kRight, anchor ? kHeightBelowItem : kHeightAlone}, false);
  return graph;
}

// The id given here is what CreateMap, the curves and FindAxis later use to refer to the axis, so
// the numbers must agree within a graph.
SReportGraphAxis* AddAxis(CReportGraphData& graph, int kind, int id, uint32_t titleId, const CUnitList& units,
                          bool linear) {
  SReportGraphAxis* axis = graph.AddAxisText(kind, id, SUnitAwareText(Text(titleId)));
  axis->units = units;
  axis->linear = linear ? 1 : 0;
  return axis;
}

}  // namespace

// The volumes appear only for a valid result, while the model table is always written. It is
// placed after the volumes or, without them, directly after the anchor.
CReportDataItemBase* CDiffHysteresisReport::EmitResultsPart(CReportPageData& page, CReportDataItemBase* anchor) const {
  CReportDataItemBase* last = anchor;
  if (IsValid()) {
    CReportLabelValueTable results(&page, SUnitAwareText(Text(8877)), kLeft, kRight);
    AddValueReportItem(results, Text(8893).Concat(CStr(u":")), DPoreVolume(m_differential->m_totalIncrease));
    AddValueReportItem(results, Text(8892).Concat(CStr(u":")), DPoreVolume(m_differential->m_totalPoreVolume));
    last = results.PlaceAfter(last);
  }
  CReportLabelValueTable model(&page, SUnitAwareText(Text(8906)), kLeft, kRight);
  model.AddTextRow(CStr(), FormatId(7404, Text(m_model.m_kind == 0 ? 3340 : 3341), m_model.m_text3));
  model.AddTextRow(CStr(), FormatId(7405, m_model.m_identifier));
  model.AddTextRow(CStr(),
                   FormatStr(CStr(u"%1%: %2%"), Text(5488), FormatStr(CStr(u"%1% + %2%"), Text(5506), Text(5507))));
  model.AddTextRow(CStr(), FormatId(7406, m_regularization.GetText()));
  return model.PlaceAfter(last);
}

CReportDataItemBase* CDiffHysteresisReport::EmitMapPart(int kind, CReportPageData& page, CReportDataItemBase* anchor,
                                                        bool contours) {
  CReportGraphData* graph = AddGraph(page, anchor);
  FillMap(*graph, kind, contours);
  return graph;
}

// Builds the whole graph in one pass: axes, title, grid, contour bands and finally the common
// range. Without a valid result the axes and title remain over an empty map.
void CDiffHysteresisReport::FillMap(CReportGraphData& graph, int kind, bool contours) {
  AddAxis(graph, SReportGraphAxis::kBottom, 1, 8889, WidthUnits(), false);
  // The right axis carries the cell values: volumes for the volume map, densities for the density
  // map and the contour graph.
  SReportGraphAxis* value =
      kind == kVolumeMap ? AddAxis(graph, SReportGraphAxis::kRight, 2, 8896, DPoreVolume::Definition().units, true)
                         : AddAxis(graph, SReportGraphAxis::kRight, 2, 8890, DensityUnits(), true);
  // The axis is hidden but must exist, as the map is created on axes 1, 2 and 3.
  value->shown = 0;
  AddAxis(graph, SReportGraphAxis::kLeft, 3, 8888, WidthUnits(), false);
  SReportGraphMap* map = graph.CreateMap(1, 2, 3);
  graph.SetTitle(SUnitAwareText(Text(kind == kContour ? 8878 : kind == kDensityMap ? 8879 : 8880)));
  graph.ClearCurves();
  // The old contents go before the validity test, so a graph that is filled again cannot keep the
  // map of an earlier result.
  map->GetXColumn()->Clear();
  map->GetYColumn()->Clear();
  map->ClearRows();
  map->ClearPolygons();
  if (!IsValid()) return;
  // The marks {%0%} and {%1%} are filled from the list given to SetSubtitle, so total volume and
  // increase must keep the same order in both places.
  const CStr subtitle = Text(kind == kVolumeMap ? 8883 : 8882)
                            .Concat(CStr(u"\n"))
                            .Concat(Text(8892))
                            .Concat(CStr(u": {%0%}\n"))
                            .Concat(Text(8893))
                            .Concat(CStr(u": {%1%}\n"));
  graph.SetSubtitle(SUnitAwareText(
      subtitle, {DPoreVolume(m_differential->m_totalPoreVolume), DPoreVolume(m_differential->m_totalIncrease)}));

  const std::vector<std::vector<SReverberiCell>>& steps = m_differential->m_map;
  // The steps need not share the same cells. The set merges their upper edges into one rising axis
  // without exact repeats, and each row is then laid out on that axis.
  std::set<double> edges;
  for (const auto& step : steps)
    for (const SReverberiCell& cell : step) edges.insert(cell.upperEdge);
  const std::vector<double> xs(edges.begin(), edges.end());
  for (double x : xs) map->GetXColumn()->AppendNumber(x);
  for (size_t n = 0; n < steps.size(); ++n) map->GetYColumn()->AppendNumber(m_differential->StepUpperLimit(n));
  for (const auto& step : steps) {
    auto row = CDataSetColumn::Create();
    // c moves through the step's cells alongside the common edges, which needs cells ordered by
    // rising edge. With edges 10, 20, 30 and cells at 10 and 30, the row is first cell, 0, second
    // cell.
    size_t c = 0;
    for (double x : xs) {
      double v = 0;
      if (c < step.size() && Matches(step[c].upperEdge, x)) {
        const SReverberiCell& cell = step[c];
        // An incomplete cell shows as 0 but is still passed over, otherwise it would block the
        // cells after it.
        if (cell.IsComplete()) v = kind == kVolumeMap ? cell.Increase() : cell.Density();
        ++c;
      }
      row->AppendNumber(v);
    }
    map->AddRow(row);
  }

  if (kind == kContour && contours) {
    // Bands worked out during the run are reused, so drawing the graph again does not start
    // another Python job.
    if (m_runContoursReady) {
      for (const auto& [band, values] : m_runContours) map->AddSeries(band, values);
    } else {
      CStr error;
      if (!AddContourPolygons(*map, error)) {
        // An interactive user sees the failure at once. Otherwise it goes to the error list, and
        // only if that text is not there yet, since the map can be filled more than once.
        if (IsInteractive()) {
          ShowMessageBox(error, nullptr, kMessageSeverity);
        } else if (std::find(GetErrors().begin(), GetErrors().end(), error) == GetErrors().end()) {
          AddError(error);
        }
      }
    }
  }

  // Both axes span from the smaller first value to the largest width of the rows after the first that
  // holds more than a hundredth of their peak.
  SReportGraphAxis* x = graph.FindAxis(1);
  SReportGraphAxis* y = graph.FindAxis(3);
  const std::vector<double>& ys = map->GetYColumn()->GetNumbers();
  // An empty axis leaves no first value to take, so the range is left alone.
  if (!x || !y || xs.empty() || ys.empty()) return;
  const double low = std::min(xs.front(), ys.front());
  double peak = 0;
  for (size_t r = 1; r < map->GetRowCount(); ++r)
    for (double v : map->GetRow(r)->GetNumbers()) peak = std::max(peak, v);
  // With a peak of 0.5, values up to and including 0.005 do not widen the range.
  const double floor = peak / 100;
  double high = 0;
  for (size_t r = 1; r < map->GetRowCount() && r < ys.size(); ++r) {
    const std::vector<double>& row = map->GetRow(r)->GetNumbers();
    // Position j is used for both the row and the edges, so a row of another length ends the
    // search.
    if (row.size() != xs.size()) break;
    for (size_t j = 0; j < row.size(); ++j)
      if (row[j] > floor) high = std::max({high, xs[j], ys[r]});
  }
  // If no value exceeds the floor, high is still 0 and the last edge is used. If a row with limit
  // 40 has its only large value at width 25, the top is 40, because the larger of the two counts.
  const double top = high != 0 ? high : xs.back();
  for (SReportGraphAxis* axis : {x, y}) {
    axis->SetAutoRange(false, false);
    axis->SetRange(low, top);
  }
}

// Fills a scratch graph to obtain the bands without a page. The ready flag must still be false
// during that fill, or FillMap would take the empty stored list instead of running the job.
void CDiffHysteresisReport::ComputeRunContours() {
  CReportGraphData scratch;
  FillMap(scratch, kContour, true);
  if (const SReportGraphMap* map = scratch.GetMap())
    for (size_t k = 0; k < map->series.size() && k < map->seriesValues.size(); ++k)
      m_runContours.emplace_back(map->seriesValues[k], map->series[k]);
  // Set even when the job gave nothing, so later fills do not repeat it.
  m_runContoursReady = true;
}

// Prefers the limit held by the differential calculation. Before that has been computed, the
// scan's last width stands in, or 0 if it has no widths. n must be a valid index into m_scans.
double CDiffHysteresisReport::ScanLimit(size_t n) const {
  if (m_differential && m_differential->m_status != CDFTReverberiCalc::kNotComputed)
    return m_differential->StepUpperLimit(n);
  const CDoubleArray& widths = m_scans[n]->GetWidths();
  return widths.IsEmpty() ? 0 : widths[widths.GetCount() - 1];
}

CReportDataItemBase* CDiffHysteresisReport::EmitScanDistributionsPart(CReportPageData& page,
                                                                      CReportDataItemBase* anchor) const {
  CReportGraphData* graph = AddGraph(page, anchor);
  // A negative selection draws all valid scans and leaves out the density curve.
  FillScanDistributions(*graph, -1);
  return graph;
}

// With a step selected, the graph shows the two scans that the step lies between and the step's
// density. Selection 3 draws scans 2 and 3, counted from zero, which the curve names show as 3 and
// 4.
void CDiffHysteresisReport::FillScanDistributions(CReportGraphData& graph, int selected) const {
  graph.SetTitle(SUnitAwareText(Text(8884)));
  AddAxis(graph, SReportGraphAxis::kBottom, 1, 7471, WidthUnits(), false);
  AddAxis(graph, SReportGraphAxis::kLeft, 2, 8891, GetUT_DifferentialVolume(), true);
  SReportGraphAxis* right = AddAxis(graph, SReportGraphAxis::kRight, 4, 8890, DensityUnits(), true);
  right->SetAutoRange(false, false);
  graph.ClearCurves();
  int number = 0;
  for (size_t n = 0; n < m_scans.size(); ++n) {
    const CDFTCalc& scan = *m_scans[n];
    const int s = selected;
    if (!scan.IsValid() || !(s < 0 || static_cast<int>(n) == s || static_cast<int>(n) + 1 == s)) continue;
    const CStr name = FormatStr(CStr(u"%1% %2%, %3% = %4%"), Text(8887), static_cast<int>(n + 1), Text(8895),
                                DPoreSize(ScanLimit(n)).FormatWithUnit());
    SReportCurve* curve = graph.AddCurveText(SUnitAwareText(name), 1, 2);
    const CDoubleArray& widths = scan.GetWidths();
    for (uint32_t i = 0; i < widths.GetCount(); ++i) curve->AddPoint(widths[i], scan.VolumePerWidth(i));
    // The number counts drawn curves, not scans, so styles stay consecutive when some scans are
    // skipped.
    curve->ApplyDefaultStyle(3, number++, 0);
    curve->SetLineOption(0);
  }
  if (selected < 0 || !IsValid()) return;
  // The top is a single value of the whole calculation, so the density scale stays the same
  // whichever step is selected.
  right->SetRange(0, m_differential->m_largestDensity);
  const auto s = static_cast<size_t>(selected);
  const CStr name = FormatStr(CStr(u"%1%, %2% = %3%, %4% = %5%"), Text(8890), Text(8895),
                              DPoreSize(m_differential->StepUpperLimit(s)).FormatWithUnit(), Text(8894),
                              DPoreVolume(m_differential->StepIncrease(s)).FormatWithUnit());
  SReportCurve* curve = graph.AddCurveText(SUnitAwareText(name), 1, 4);
  // Each density is plotted at the middle of its bin: an upper edge of 20 with a bin width of 4
  // gives 18. Incomplete cells are left out here, not drawn as 0 as in the map.
  for (const SReverberiCell& cell : m_differential->GetStep(s))
    if (cell.IsComplete()) curve->AddPoint(cell.upperEdge - cell.BinWidth() / 2, cell.Density());
  curve->ApplyDefaultStyle(0, number, 0);
}
