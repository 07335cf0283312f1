// The BET parts: error part, tabular report (results and fitted points), BET transform plot and
// isotherm fit plot. Values stay internal; tables and axes show them in the current display units.
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/text/Format.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graph/ReportGraphLine.h"
#include "reports/render/model/ColorBlend.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "reports/render/text/ReportTextData.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// Copies the values into a new column, so a graph or table on the page does not refer to the
// result's own array.
std::shared_ptr<CDataSetColumn> Column(const CDoubleArray& values) {
  auto column = CDataSetColumn::Create();
  for (double v : values.Values()) column->AppendNumber(v);
  return column;
}

// Fixed limits from two configured values; swapped into order with the axis marked reversed.
void SetFixedRange(SReportGraphAxis& axis, double lower, double upper, bool swapWhenReversed) {
  axis.SetAutoRange(false, false);
  axis.reversed = 0;
  // Equal limits are not swapped here, as the test is strict. Limits of 0.3 and 0.05 become 0.05
  // to 0.3 with the axis reversed; without swapWhenReversed they are passed on as they stand.
  if (swapWhenReversed && lower > upper) {
    std::swap(lower, upper);
    axis.reversed = 1;
  }
  axis.SetRange(lower, upper);
}

// The input points up to the first one whose relative pressure falls back or reaches 1.
size_t MonotoneCount(const CNumBETCalculation& result, size_t n) {
  // Starting below zero lets a first pressure of 0 pass the comparison.
  double previous = -1.0;
  size_t k = 0;
  for (; k < n && k < result.m_relativePressures.GetCount(); ++k) {
    const double p = result.m_relativePressures[static_cast<uint32_t>(k)];
    // Equal neighbours are kept, and the first fall ends the count, such as the start of
    // desorption: 0.1, 0.3, 0.3, 0.25, 0.5 gives 3, although 0.5 rises again.
    if (p < previous || p >= 1.0) break;
    previous = p;
  }
  return k;
}

}  // namespace

// Lists the parts in their order on the page. A part index is a position in this list, so
// GetPartName and EmitPart both build it anew and agree as long as the switches do not change in
// between.
std::vector<int> CBETReportType::PresentParts() const {
  std::vector<int> parts;
  if (m_errorPart != 0) parts.push_back(kErrorPart);
  if (m_parts[ShowTabular] != 0) parts.push_back(kTabularPart);
  if (m_parts[ShowTransformPlot] != 0) parts.push_back(kTransformPart);
  if (m_parts[ShowIsothermPlot] != 0) parts.push_back(kIsothermPart);
  return parts;
}

void CBETReportType::GetPartName(CStr& name, int partIndex) const {
  const std::vector<int> parts = PresentParts();
  if (partIndex < 0 || partIndex >= static_cast<int>(parts.size())) {
    name = CStr();
    return;
  }
  // The array is indexed by the part constant itself, so those constants must stay within 0 to 2
  // and in this order. kErrorPart is tested first because it has no entry here.
  static constexpr uint32_t kNames[] = {3071, 8266, 8265};
  const int part = parts[static_cast<size_t>(partIndex)];
  name = Text(6065).Concat(Text(part == kErrorPart ? 3070 : kNames[part]));
}

CReportDataItemBase* CBETReportType::EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                              CReportDataItemBase* after) {
  // The validation warning may add an item of its own, so everything below is anchored to what it
  // returns and not to after.
  CReportDataItemBase* anchor = AddValidationWarning(list, page, after);
  // PresentParts puts the error part first, so index 0 is that part whenever it exists. Handling
  // it before the checks below lets it appear even with an empty list or too few points.
  if (m_errorPart != 0 && partIndex == 0) return BuildErrorReportItem(page, anchor);
  if (list.GetCount() == 0) {
    AddNoDataError();
    return anchor;
  }
  // Two points are the least that define a line. With fewer, a text note takes the place of
  // whichever part was asked for.
  if (GetResult(0).m_selectedPressures.GetCount() < 2) {
    CReportTextData* note = page.AddTextItem();
    note->SetText(Text(5151));
    note->SetRect(SItemRect{30, 0, 775, 25}, false);
    // The note goes 12 below the item before it; when it is the first item there is nothing to
    // anchor to, and its placement is reset.
    if (anchor)
      note->AnchorTo(anchor, 12);
    else
      note->ResetPlacement();
    return note;
  }
  // The part is chosen by its index, so that every run emits the same parts.
  const std::vector<int> parts = PresentParts();
  // An index outside the list adds no part, and the anchor is returned so that the caller's chain
  // of items goes on unbroken.
  if (partIndex < 0 || partIndex >= static_cast<int>(parts.size())) return anchor;
  switch (parts[static_cast<size_t>(partIndex)]) {
    case kTabularPart: return EmitTabularPart(page, anchor);
    case kTransformPart: return EmitTransformPlot(page, list, anchor);
    case kIsothermPart: return EmitIsothermPlot(page, list, anchor);
    default: return BuildErrorReportItem(page, anchor);
  }
}

CReportDataItemBase* CBETReportType::EmitTabularPart(CReportPageData& page, CReportDataItemBase* anchor) {
  const CNumBETCalculation& r = GetResult(0);
  CReportLabelValueTable results(&page, SUnitAwareText(Text(5170)), 75, 775);
  // As in the alpha-s table, values that are all zero count as no result and give one text row.
  // The table of points below is still added.
  if (r.m_slope == 0 && r.m_slopeError == 0 && r.m_intercept == 0 && r.m_interceptError == 0 && r.m_correlation == 0) {
    results.AddTextRowByIds(5063, 5065);
  } else {
    results.AddNumberPlusMinusRow(5171, 4, r.m_surfaceArea, r.m_surfaceAreaError, Text(5173));
    results.AddValueWithErrorRowById(5174, DBETTransform(r.m_slope), DBETTransform(r.m_slopeError));
    results.AddValueWithErrorRowById(5175, DBETTransform(r.m_intercept), DBETTransform(r.m_interceptError));
    results.AddNumberRow(5176, 6, r.m_c);
    results.AddRow(SUnitAwareText(Text(5177)), SUnitAwareText(CStr(u"{%0%}"), {DVolumeAds(r.m_qm)}));
    results.AddNumberRow(5180, 7, r.m_correlation);
    results.AddNumberRow(5181, 4, r.m_crossSectionalArea, Text(5112));
  }
  CReportTableData* resultItem = results.PlaceAfter(anchor);

  CReportTableData* table = page.AddTableItem();
  table->SetTitle(SUnitAwareText(CStr()));
  table->SetRect(SItemRect{75, 0, 775, 0}, false);
  // The points hang on the results table, so they move down with it when its number of rows
  // changes.
  table->AnchorTo(resultItem, 12);
  table->ShowHeadings(true);
  // The columns keep the table's default width: the display formats' widest texts fit it.
  const auto add = [&](uint32_t heading, const auto& quantity, const CDoubleArray& values,
                       const CStr& symbol = CStr()) {
    // The heading and the display definition come from the same quantity, so the unit named above
    // a column matches the numbers in it.
    auto info = table->AddColumn(UnitTitle(heading, quantity, symbol), Column(values));
    info->SetDisplayDefinition(quantity.GetDefinition());
  };
  // The columns are filled separately and pair up by row, so the selected arrays must run in step.
  add(5183, DPressureRel(0), r.m_selectedPressures);
  add(5184, DVolumeAds(0), r.m_selectedQuantities);
  // The transform names the user's pressure symbols (Po/P or p°/p, P or p) as the part is emitted.
  add(5185, DBETTransform(0), r.m_selectedTransform, GetUT_InvRelativePressure().GetLabel());
  return table;
}

// Draws the selected points as the main curve, the other points as its twin and the fitted line on
// the main curve. It returns the main curve so that the overlay loop can change its marker.
SReportCurve* CBETReportType::AddTransformCurves(CReportGraphData& graph, size_t i, const SUnitAwareText& title) const {
  const CNumBETCalculation& r = GetResult(i);
  const int index = static_cast<int>(i);
  graph.SetLegendMode(2);
  SReportCurve* curve =
      graph.AddCurveWithData(title, Column(r.m_selectedPressures), 1, Column(r.m_selectedTransform), 2);
  const platform::win::ColorRef color = GetCurveColor(index);
  curve->SetLineColor(color);
  curve->SetMarkerShape(4, 0);
  curve->SetDrawStyle(2);
  curve->SetPenStyle(0);
  curve->Show();
  auto twin = std::make_unique<SReportCurve>(SUnitAwareText(Text(5062)));
  twin->SetColumn(SReportCurve::kSlotX, Column(r.m_otherPressures), 1);
  twin->SetColumn(SReportCurve::kSlotY, Column(r.m_otherTransform), 2);
  SReportCurve* companion = curve->AttachTwin(std::move(twin));
  companion->SetDrawStyle(2);
  // A paler form of the set's own colour keeps the points outside the fit recognisable as
  // belonging to it.
  companion->SetLineColor(BlendColorToGray(color, 0.4));
  companion->SetPenStyle(0);
  // The twin's marker is one step on from the marker the overlay loop gives the main curve: set 2
  // has 2 there and 3 here. Set 0 keeps its fixed marker and its twin takes 0.
  companion->SetMarkerShape(GetCurveMarker(i > 0 ? index + 1 : 0), 0);
  companion->Show();
  // A slope at the largest double, of either sign, gives no drawable line, so the fit line is left
  // out.
  if (std::fabs(r.m_slope) != std::numeric_limits<double>::max())
    curve->SetFitLine(r.m_slope, r.m_intercept)->color = BlendColorToGray(color, 0.5);
  return curve;
}

CReportDataItemBase* CBETReportType::EmitTransformPlot(CReportPageData& page, const GADList& list,
                                                       CReportDataItemBase* anchor) {
  CReportGraphData* graph = page.AddGraphItem(anchor, 75, 775);
  graph->SetTitle(SUnitAwareText(Text(5202)));
  // The ids 1 and 2 given to the axes are the ones the curves name with their x and y columns;
  // changing them here alone would separate the curves from their axes.
  SReportGraphAxis* x = graph->AddAxisText(SReportGraphAxis::kBottom, 1, UnitTitle(5500, DPressureRel(0)));
  x->units = DPressureRel::Definition().units;
  x->titleNamesUnit = true;
  SReportGraphAxis* y = graph->AddAxisText(SReportGraphAxis::kLeft, 2,
                                           UnitTitle(5206, DBETTransform(0), GetUT_InvRelativePressure().GetLabel()));
  y->units = DBETTransform::Definition().units;
  y->titleNamesUnit = true;
  // Automatic scaling leaves just the upper limit to the graph and pins the lower one at 0, so the
  // fit line can be followed back towards its intercept.
  if (m_flags[TransformAutoX] != 0) {
    x->SetAutoRange(false, true);
    x->minimum = 0.0;
  } else {
    // Limits entered in descending order reverse the x axis; the y axis below takes its limits
    // without that swap.
    SetFixedRange(*x, GetCorner(TransformAxisMin).GetX(), GetCorner(TransformAxisMax).GetX(), true);
  }
  if (m_flags[TransformAutoY] != 0) {
    y->SetAutoRange(false, true);
    y->minimum = 0.0;
    y->reversed = 0;
  } else {
    SetFixedRange(*y, GetCorner(TransformAxisMin).GetY(), GetCorner(TransformAxisMax).GetY(), false);
  }
  AddTransformCurves(*graph, 0, SUnitAwareText(list.GetAt(0)->GetTitle()));
  if (m_flags[TransformOverlay] != 0)
    for (uint32_t i = 1; i < list.GetCount() && i < static_cast<uint32_t>(kMaxDataSets); ++i) {
      CStr name = list.GetAt(i)->GetTitle();
      // A failed set stays in the plot, with text 5421 in front of its title to tell it from the
      // others.
      if (IsFailed(static_cast<int>(i))) name = Text(5421).Concat(name);
      SReportCurve* curve = AddTransformCurves(*graph, i, SUnitAwareText(name));
      // Replaces the marker that AddTransformCurves has just set, so it must come after that call;
      // otherwise all the overlaid sets would share one shape.
      curve->SetMarkerShape(GetCurveMarker(static_cast<int>(i)), 0);
    }
  return graph;
}

// Draws the measured isotherm and, as its twin, the curve of the BET model at the same pressures,
// so that the eye can compare them point by point.
SReportCurve* CBETReportType::AddIsothermCurves(CReportGraphData& graph, size_t i, const SUnitAwareText& title) const {
  const CNumBETCalculation& r = GetResult(i);
  // A failed set gets zero points, so its curve and title are added with empty columns and no
  // values from an incomplete calculation are plotted.
  const size_t n = IsFailed(static_cast<int>(i)) ? 0 : r.m_relativePressures.GetCount();
  const size_t kept = MonotoneCount(r, n);
  auto xs = CDataSetColumn::Create();
  auto ys = CDataSetColumn::Create();
  auto model = CDataSetColumn::Create();
  // The loop stops at the kept count for all three columns alike, which keeps measured and model
  // values on the same pressure.
  for (size_t k = 0; k < kept; ++k) {
    const auto u = static_cast<uint32_t>(k);
    xs->AppendNumber(r.m_relativePressures[u]);
    ys->AppendNumber(r.m_quantities.GetAt(u));
    model->AppendNumber(r.m_betCurve.GetAt(u));
  }
  graph.SetLegendMode(2);
  SReportCurve* curve = graph.AddCurveWithData(title, xs, 1, ys, 2);
  curve->SetLineColor(GetCurveColor(static_cast<int>(i)));
  curve->SetDrawStyle(2);
  curve->SetPenStyle(0);
  curve->Show();
  graph.SetLegendMode(2);
  auto twin = std::make_unique<SReportCurve>(SUnitAwareText(Text(5207)));
  // Both curves share the one x column, so a later change to it would move the measured points and
  // the model together.
  twin->SetColumn(SReportCurve::kSlotX, xs, 1);
  twin->SetColumn(SReportCurve::kSlotY, model, 2);
  SReportCurve* fit = curve->AttachTwin(std::move(twin));
  fit->SetDrawStyle(1);
  fit->SetLineOption(1);
  fit->SetLineColor(BlendColorToGray(GetCurveColor(static_cast<int>(i)), 0.5));
  fit->SetPenStyle(0);
  fit->Show();
  return curve;
}

CReportDataItemBase* CBETReportType::EmitIsothermPlot(CReportPageData& page, const GADList& list,
                                                      CReportDataItemBase* anchor) {
  CReportGraphData* graph = page.AddGraphItem(anchor, 75, 775);
  graph->SetTitle(SUnitAwareText(Text(5203)));
  SReportGraphAxis* x = graph->AddAxisText(SReportGraphAxis::kBottom, 1, UnitTitle(5500, DPressureRel(0)));
  x->units = DPressureRel::Definition().units;
  x->titleNamesUnit = true;
  SReportGraphAxis* y =
      graph->AddAxisText(SReportGraphAxis::kLeft, 2, SUnitAwareText(CStr(u"{%0-u%}"), {DVolumeAds(0)}));
  y->units = DVolumeAds::Definition().units;
  y->titleNamesUnit = true;
  if (m_flags[IsothermAutoX] != 0)
    x->SetAutoRange(true, true);
  else
    SetFixedRange(*x, GetCorner(IsothermAxisMin).GetX(), GetCorner(IsothermAxisMax).GetX(), true);
  // The automatic y scale leaves the minimum to the graph but sets the maximum itself, from the
  // quantities of data set 0.
  if (m_flags[IsothermAutoY] != 0) {
    const CDoubleArray& quantities = GetResult(0).m_quantities;
    y->reversed = 0;
    // With no quantities the search below would leave its starting values of 0 and 10000 as the
    // extremes, so both limits are left to the graph.
    if (quantities.IsEmpty()) {
      y->SetAutoRange(true, true);
    } else {
      double high = 0.0;
      double low = 10000.0;
      for (double q : quantities.Values()) {
        high = std::max(high, q);
        low = std::min(low, q);
      }
      y->SetAutoRange(true, false);
      // Adds headroom of 5 percent of the summed magnitudes: quantities from 20 to 180 give 180 +
      // 0.05 * 200 = 190.
      y->maximum = high + 0.05 * (std::fabs(low) + std::fabs(high));
    }
  } else {
    SetFixedRange(*y, GetCorner(IsothermAxisMin).GetY(), GetCorner(IsothermAxisMax).GetY(), false);
  }
  AddIsothermCurves(*graph, 0, SUnitAwareText(list.GetAt(0)->GetTitle()));
  if (m_flags[IsothermOverlay] != 0)
    for (uint32_t i = 1; i < list.GetCount() && i < static_cast<uint32_t>(kMaxDataSets); ++i) {
      CStr name = list.GetAt(i)->GetTitle();
      if (IsFailed(static_cast<int>(i))) name = Text(5421).Concat(name);
      SReportCurve* curve = AddIsothermCurves(*graph, i, SUnitAwareText(name));
      // The isotherm curve has no marker of its own set when it is built, so each overlaid set
      // gets one here by its index.
      curve->SetMarkerShape(GetCurveMarker(static_cast<int>(i)), 0);
    }
  return graph;
}
