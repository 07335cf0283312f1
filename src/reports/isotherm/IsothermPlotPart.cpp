// The plot parts of the isotherm report: one graph of the branches of the sample, and of its overlays
// when the plot's overlay flag is set.
#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ColorBlend.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"

namespace {

constexpr double kStpMolarVolume = 22414.0;
// Indexed by the plot kind, 0 to 4, without a check.
constexpr uint32_t kPartNameOfKind[5] = {7616, 7615, 8124, 8122, 8123};
const char16_t kPerAreaSuffix[] = u"/(m\u00b2/g)";

// Kinds 0 and 1 plot quantity against relative pressure, 2 and 3 against absolute pressure; kind 4
// puts absolute pressure on the y axis instead.
bool IsRelativeKind(int kind) { return kind == 0 || kind == 1; }

constexpr uint16_t kLastCycle = 99;
constexpr double kReversalFraction = 0.02;

// The next leg from u: the top t of the rising run and the bottom e of the falling run after it, each
// ignoring reversals smaller than 2 % of the largest x.
std::pair<size_t, size_t> FindLeg(const std::vector<double>& xs, size_t u) {
  // The tolerance comes from all points, not just those from u on, so it is the same for each leg.
  // For 0.1, 0.5, 0.9, 0.895, 0.95, 0.4, 0.1 it is 0.019: from u = 0 the dip to 0.895 is passed
  // over, the top is index 4 and the bottom index 6.
  double largest = 0.0;
  for (double x : xs) largest = std::max(largest, x);
  const double tolerance = kReversalFraction * largest;
  size_t t = u;
  size_t k = u;
  // Each point is compared with the top so far, not with its neighbour, so a slow slide made of
  // small steps still ends the run.
  while (k + 1 < xs.size() && xs[k + 1] > xs[t] - tolerance) {
    ++k;
    // Equal values move t on, so the top is the last point of a plateau.
    if (xs[k] >= xs[t]) t = k;
  }
  size_t e = t;
  // The search restarts at the top because the points k passed beyond it belong to the falling
  // run.
  k = t;
  while (k + 1 < xs.size() && xs[k + 1] < xs[e] + tolerance) {
    ++k;
    if (xs[k] <= xs[e]) e = k;
  }
  return {t, e};
}

}  // namespace

SUnitAwareText UnitTitle(uint32_t id, const TFormattedNumeric<double>& quantity, const CStr& rest) {
  // The text keeps a placeholder for the unit of the quantity, so the callers pass a value of 0
  // just to supply that unit.
  return SUnitAwareText(FormatId(id, CStr(u"{%0-u%}"), rest), {quantity});
}

SReportCurve* CIsothermReportType::AddBranchCurve(const SBranchCurveRequest& r) const {
  const SIsothermDataSet& record = *r.record;
  const size_t n = record.relative.size();
  size_t first = r.first;
  size_t last = r.last;
  // First and last both 0 ask for the whole branch, worked out from the counts. With 50 points, 30
  // of adsorption and 20 of desorption, adsorption is 0 to 29 and desorption 30 to 49.
  if (r.first == 0 && r.last == 0) {
    if (r.adsorption) {
      if (record.adsorptionCount == 0) return nullptr;
      last = record.adsorptionCount - 1u;
    } else {
      // A desorption curve needs two points, and the second test keeps the unsigned subtraction
      // below from wrapping.
      if (record.desorptionCount < 2 || n < record.desorptionCount) return nullptr;
      first = n - record.desorptionCount;
      last = n - 1;
    }
  }
  auto xs = CDataSetColumn::Create();
  auto ys = CDataSetColumn::Create();
  for (size_t k = first; k <= last && k < n; ++k) {
    const double q = record.relative[k].second * r.factor;
    const double relative = record.relative[k].first;
    const double absolute = k < record.absolute.size() ? record.absolute[k].first : 0.0;
    if (IsRelativeKind(r.kind)) {
      xs->AppendNumber(relative);
      ys->AppendNumber(q);
    } else if (r.kind == 2 || r.kind == 3) {
      xs->AppendNumber(absolute);
      ys->AppendNumber(q);
    } else {
      // Dividing by the molar volume turns a gas volume at STP into moles, the molar mass turns
      // these into mass, and 100 makes it a percentage: q = 224.14 with a molar mass of 28 gives
      // 0.01 * 28 * 100 = 28.
      xs->AppendNumber(q / kStpMolarVolume * r.molarMass * 100.0);
      ys->AppendNumber(absolute);
    }
  }
  CStr description;
  if (r.sample && r.sample->GetGasAdsSmpInfo()) description = r.sample->GetGasAdsSmpInfo()->GetDescription();
  const CStr title = FormatStr(CStr(u"%1% : %2%"), record.file.GetFileName(), description);
  const CStr branch = CStr::CStrFromId(r.adsorption ? 5506 : 5507);
  CStr label = title.Concat(CStr(u" : ")).Concat(branch);
  // In an overlay the adsorption curve carries the title without a branch, and a desorption curve
  // attached to it needs only the branch text. Without an adsorption curve, desorption keeps the
  // full label.
  if (!r.single) {
    if (r.adsorption)
      label = title.Concat(CStr(u"   "));
    else if (r.twin)
      label = branch;
  }
  if (record.series && r.single && r.cycle != 0) label = FormatStr(CStr(u"%1%-%2%"), label, r.cycle);
  SReportCurve* curve = nullptr;
  // A twin takes its axes from the adsorption curve, which also receives ownership; curve is only
  // a borrowed pointer from here on.
  if (r.twin) {
    auto twin = std::make_unique<SReportCurve>(SUnitAwareText(label));
    twin->SetColumn(SReportCurve::kSlotX, xs, r.twin->GetXAxisId());
    twin->SetColumn(SReportCurve::kSlotY, ys, r.twin->GetYAxisId());
    curve = r.twin->AttachTwin(std::move(twin));
  } else {
    curve = r.graph->AddCurveWithData(SUnitAwareText(label), xs, 1, ys, r.yAxis == 0 ? 2 : r.yAxis);
  }
  curve->SetLineOption(r.kind == 4 ? 0 : 1);
  curve->SetDrawStyle(r.drawStyle);
  curve->SetPenStyle(0);
  // On a single plot the desorption index is one above its adsorption partner's, so subtracting 1
  // gives both the same colour: indices 2 and 3 both use 2. Overlay branches already share an
  // index. Desorption is then blended halfway to gray.
  platform::win::ColorRef color = GetCurveColor(!r.adsorption && r.single ? r.colorIndex - 1 : r.colorIndex);
  if (!r.adsorption) color = BlendColorToGray(color, 0.5);
  curve->SetLineColor(color);
  curve->SetMarkerShape(GetCurveMarker(r.markerIndex), 0);
  return curve;
}

// Draws a series as one adsorption and one desorption curve per cycle. The first cycle comes from
// the stored branch counts, the later ones from the turning points of the pressure. The request is
// a copy, so the caller's stays unchanged.
void CIsothermReportType::AddCycleCurves(SBranchCurveRequest r) const {
  const SIsothermDataSet& record = *r.record;
  r.single = true;
  r.twin = nullptr;
  r.adsorption = true;
  r.colorIndex = 0;
  r.markerIndex = 2;
  r.cycle = 1;
  r.first = 0;
  r.last = record.adsorptionCount == 0 ? 0 : record.adsorptionCount - 1u;
  AddBranchCurve(r);
  const size_t d = record.desorptionStart;
  if (record.desorptionCount > 0) {
    r.adsorption = false;
    r.colorIndex = 1;
    r.markerIndex = 3;
    r.first = d;
    r.last = d + record.desorptionCount - 1u;
    AddBranchCurve(r);
  }
  std::vector<double> xs;
  // The turning points are sought in the pressure, also for kind 4, where pressure is not on the x
  // axis.
  for (const auto& point : IsRelativeKind(r.kind) ? record.relative : record.absolute) xs.push_back(point.first);
  size_t u = d + record.desorptionCount;
  int w = 2;
  // Cycle k uses the colour indices 2k - 2 and 2k - 1, so cycle 2 has 2 and 3.
  for (uint16_t k = 2; u < xs.size() && k <= kLastCycle; ++k, w += 2) {
    const auto [t, e] = FindLeg(xs, u);
    r.cycle = k;
    r.adsorption = true;
    r.colorIndex = w;
    r.markerIndex = 2;
    // Starting at the last point of the previous leg joins the new curve to it without a gap.
    r.first = u - 1;
    r.last = t;
    AddBranchCurve(r);
    r.adsorption = false;
    r.colorIndex = w + 1;
    r.markerIndex = 3;
    // The top belongs to both legs, so the two curves meet there.
    r.first = t;
    r.last = e;
    AddBranchCurve(r);
    // As e is not below u, the start moves on by at least one point each time and the loop ends.
    u = e + 1;
  }
}

CReportDataItemBase* CIsothermReportType::EmitPlotPart(CReportPageData& page, const GADList& list,
                                                       CReportDataItemBase* after, const CPlotData& plot, int kind) {
  // The graph hangs below whatever item the warning step returns, not directly below the given
  // one.
  CReportDataItemBase* anchor = AddValidationWarning(list, page, after);
  CReportGraphData* graph = page.AddGraphItem(anchor, 75, 775);
  graph->SetTitle(SUnitAwareText(CStr::CStrFromId(kPartNameOfKind[kind])));
  graph->SetLegendMode(2);

  // Internal values on axes in their quantity's display unit, the title naming it, so that an open
  // report follows a change of units.
  SUnitAwareText xTitle;
  // Stays null for kind 4, whose x axis then gets no unit list and no unit in its title.
  const CUnitList* xUnits = nullptr;
  if (IsRelativeKind(kind)) {
    xTitle = UnitTitle(5500, DPressureRel(0));
    xUnits = &DPressureRel::Definition().units;
  } else if (kind == 2 || kind == 3) {
    xTitle = UnitTitle(8121, DPressureAbs(0));
    xUnits = &DPressureAbs::Definition().units;
  } else {
    const GAD* first = list.GetAt(0);
    CGasAdsSample* sample = first ? first->GetSample() : nullptr;
    // Each link may be absent, in which case the title is built with an empty gas name.
    const CAdsorptiveDataSubset* adsorptive =
        sample && sample->GetCollectedData() ? sample->GetCollectedData()->GetAdsorptive() : nullptr;
    xTitle = FormatId(5516, adsorptive ? adsorptive->GetGasName() : CStr());
  }
  SReportGraphAxis* x = graph->AddAxisText(SReportGraphAxis::kBottom, 1, xTitle);
  if (xUnits) {
    x->units = *xUnits;
    x->titleNamesUnit = true;
  }
  x->linear = kind == 0 || kind == 2 ? 0 : 1;
  if (plot.GetFlag(kPlotAutoX) != 0) {
    // Kinds 1 and 3 start at a fixed 0 and fit only the upper end; the others, among them the
    // non-linear axes of kinds 0 and 2, fit both ends.
    if (kind == 1 || kind == 3) {
      x->SetAutoRange(false, true);
      x->minimum = 0.0;
    } else {
      x->SetAutoRange(true, true);
    }
  } else {
    x->SetAutoRange(false, false);
    double lower = plot.GetPoint(kPlotMinimum).x;
    double upper = plot.GetPoint(kPlotMaximum).x;
    // Limits entered the wrong way round mean a reversed axis: 1 to 0 becomes the range 0 to 1
    // with the reversed mark.
    if (lower > upper) {
      std::swap(lower, upper);
      x->reversed = 1;
    }
    x->SetRange(lower, upper);
  }

  // Any basis other than as measured shows quantities per surface area, so the unit in the title
  // gets the suffix.
  const CStr suffix = m_quantityBasis != kAsMeasured ? CStr(kPerAreaSuffix) : CStr();
  const SUnitAwareText yTitle = kind == 4 ? UnitTitle(5515, DPressureAbs(0)) : UnitTitle(5503, DVolumeAds(0), suffix);
  SReportGraphAxis* y = graph->AddAxisText(SReportGraphAxis::kLeft, 2, yTitle);
  y->units = kind == 4 ? DPressureAbs::Definition().units : DVolumeAds::Definition().units;
  y->titleNamesUnit = true;
  y->linear = kind == 4 ? 0 : 1;
  if (plot.GetFlag(kPlotAutoY) != 0) {
    if (kind == 4) {
      y->SetAutoRange(true, true);
    } else {
      y->SetAutoRange(false, true);
      y->minimum = 0.0;
    }
  } else {
    y->SetAutoRange(false, false);
    y->SetRange(plot.GetPoint(kPlotMinimum).y, plot.GetPoint(kPlotMaximum).y);
  }

  const bool connect = plot.GetFlag(kPlotCurve0) != 0;
  const bool markers = plot.GetFlag(kPlotCurve1) != 0;
  // Lines alone give 1 and markers alone 2; both, or neither, give 3.
  const int drawStyle = connect && !markers ? 1 : markers && !connect ? 2 : 3;
  const uint16_t n = GetInstanceCount(list);
  SBranchCurveRequest request;
  request.graph = graph;
  request.drawStyle = drawStyle;
  request.kind = kind;
  if (n == 1) {
    const SIsothermDataSet* record = GetDataSet(0);
    // Without a result the graph is still returned, with title and axes but no curves.
    if (!record) return graph;
    request.record = record;
    request.sample = list.GetAt(0)->GetSample();
    request.single = true;
    GetQuantityFactor(list, 0, request.factor);
    request.molarMass = GetAdsorbateMolarMass(list, 0);
    // A series draws all its cycles here, whatever the branch switches say.
    if (record->series) {
      AddCycleCurves(request);
      return graph;
    }
    if (IsBranchOn(kAdsorption)) {
      request.adsorption = true;
      request.colorIndex = 0;
      request.markerIndex = 2;
      request.cycle = 1;
      AddBranchCurve(request);
    }
    if (IsBranchOn(kDesorption)) {
      request.adsorption = false;
      request.colorIndex = 1;
      request.markerIndex = 3;
      request.cycle = 2;
      AddBranchCurve(request);
    }
    return graph;
  }
  // Data set 0 decides for the whole overlay whether the sets are drawn as series.
  const bool series = GetDataSet(0) && GetDataSet(0)->series;
  for (uint32_t i = 0; i < n && i < static_cast<uint32_t>(kMaxDataSets); ++i) {
    double factor = 0.0;
    const SIsothermDataSet* record = GetDataSet(static_cast<int>(i));
    // A set without a result, with a failed run or without a quantity factor is left out; the
    // indices of the others do not move, so they keep their colours.
    if (!record || IsFailed(static_cast<int>(i)) || !GetQuantityFactor(list, static_cast<int>(i), factor)) continue;
    request.record = record;
    request.sample = list.GetAt(i)->GetSample();
    request.single = false;
    request.factor = factor;
    request.molarMass = GetAdsorbateMolarMass(list, static_cast<int>(i));
    request.colorIndex = static_cast<int>(i);
    request.markerIndex = i == 0 ? 4 : static_cast<int>(i);
    // The request is reused for each set, so the twin is reset; otherwise a desorption curve could
    // attach to the adsorption curve of the set before.
    request.twin = nullptr;
    if (series) {
      request.adsorption = true;
      request.cycle = static_cast<uint16_t>(i);
      request.first = 0;
      // In an overlay a series is one curve over all its points, desorption included; it is
      // flagged as adsorption for the plain title and the full colour.
      request.last = record->relative.empty() ? 0 : record->relative.size() - 1;
      AddBranchCurve(request);
      // Back to 0 and 0, which AddBranchCurve reads as the whole branch.
      request.first = request.last = 0;
      continue;
    }
    SReportCurve* adsorptionCurve = nullptr;
    if (IsBranchOn(kAdsorption)) {
      request.adsorption = true;
      request.cycle = static_cast<uint16_t>(2 * i + 3);
      adsorptionCurve = AddBranchCurve(request);
    }
    if (IsBranchOn(kDesorption)) {
      request.adsorption = false;
      // This is null when adsorption is switched off or had no points; desorption then becomes a
      // curve of its own.
      request.twin = adsorptionCurve;
      request.cycle = static_cast<uint16_t>(2 * i + 4);
      AddBranchCurve(request);
    }
  }
  // Every data set of an overlay plot has its legend entry (its branches share one).
  graph->SetLegendMaximum(std::max(graph->GetLegendMaximum(), static_cast<int>(graph->GetCurves().size())));
  return graph;
}
