// The Langmuir parts: error list, results and point table, transform plot (P/Q against P with the
// fitted line) and isotherm plot (Q against P with the model). Values stay internal; tables and axes
// show them in the current display units.
#include <cmath>
#include <limits>

#include "foundation/text/Format.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/langmuir/LangmuirReportType.h"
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
#include "sample/info/SampleInformation.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// A bound is met when the pressure shows the same text as the bound, or by plain comparison.
bool InFitBounds(double p, const DPressureAbs& from, const DPressureAbs& to) {
  // p and both bounds are internal values, while the texts compared are in display units. A
  // pressure just under the lower bound is therefore kept if rounding makes both show the same
  // text, even though p >= from is false.
  const auto& definition = DPressureAbs::Definition();
  const CStr text = FormatDoubleText(definition, p);
  const bool low = text == FormatDoubleText(definition, from.GetValue()) || p >= from.GetValue();
  const bool high = text == FormatDoubleText(definition, to.GetValue()) || p <= to.GetValue();
  return low && high;
}

}  // namespace

// The order of the pushes fixes the part indices that GetPartCount, GetPartKind and EmitPart
// share. With no failure, the table and isotherm on and the transform off, the list is {1, 3}, so
// index 1 is the isotherm plot. A failed data set puts the error list at index 0 and moves the
// others up by one, so indices hold only for the current run and options.
std::vector<int> CLangmuirReportType::PresentParts() const {
  std::vector<int> parts;
  if (m_anyFailed != 0) parts.push_back(kFailurePart);
  if (m_showTable != 0) parts.push_back(kTablePart);
  if (m_showTransform != 0) parts.push_back(kTransformPart);
  if (m_showIsotherm != 0) parts.push_back(kIsothermPart);
  return parts;
}

// Maps a running part index to its EPartKind value. An index below 0 or past the list gives
// kFailurePart, which keeps the result usable as an array index in GetPartName.
int CLangmuirReportType::GetPartKind(int partIndex) const {
  const std::vector<int> parts = PresentParts();
  return partIndex >= 0 && partIndex < static_cast<int>(parts.size()) ? parts[static_cast<size_t>(partIndex)]
                                                                      : kFailurePart;
}

void CLangmuirReportType::GetPartName(CStr& name, int partIndex) const {
  // The position in this array is the EPartKind value, 0 to 3, so a new kind needs its name at the
  // matching place.
  static constexpr uint32_t kNames[] = {8161, 8162, 8163, 8164};
  name = Text(kNames[GetPartKind(partIndex)]);
}

void CLangmuirReportType::AddResultRows(CReportLabelValueTable& table, const SLangmuirResult& r) const {
  const CLinearRegression& line = r.regression;
  // Five values that are all exactly zero stand for a regression that was not made. One text row
  // then replaces the whole block, and no row of zeros is shown.
  if (line.m_slope == 0 && line.m_slopeError == 0 && line.m_intercept == 0 && line.m_interceptError == 0 &&
      line.m_correlation == 0) {
    table.AddTextRowByIds(5063, 5065);
    return;
  }
  table.AddValueWithErrorRowById(5101, DSurfaceArea(r.surfaceArea), DSurfaceArea(r.surfaceAreaError), Text(1861));
  // The slope of P/Q against P has the unit of 1/Q, hence the inverse volume. The intercept in the
  // next row keeps the unit of P/Q itself.
  table.AddValueWithErrorRowById(5104, DInverseVolume(line.m_slope), DInverseVolume(line.m_slopeError));
  table.AddValueWithErrorRowById(5105, DLangmuirTransform(line.m_intercept), DLangmuirTransform(line.m_interceptError));
  AddValueReportItem(table, Text(5106), DInversePressure(r.langmuirConstant));
  AddValueReportItem(table, Text(5177), DMonolayerCapacity(r.monolayerCapacity));
  table.AddNumberRow(5110, 6, line.m_correlation);
  table.AddNumberRow(5111, 4, r.crossSectionalArea, Text(5112));
}

// Emits one part and returns the item that the next one can be placed after. The checks run from
// the general to the particular: error list, empty run, too few points, then the table or a graph.
CReportDataItemBase* CLangmuirReportType::EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                                   CReportDataItemBase* after) {
  CReportDataItemBase* anchor = AddValidationWarning(list, page, after);
  const int kind = GetPartKind(partIndex);
  // The error list is handled before the list count is tested, so it can be shown even when there
  // is no data set.
  if (kind == kFailurePart) return BuildErrorReportItem(page, after);
  if (list.GetCount() == 0) {
    AddNoDataError();
    return after;
  }
  // A line needs at least two points. Only data set 0 is tested here, so a short overlay set does
  // not replace the graph with this note; AddDataSetCurves makes its own test for those.
  if (GetResult(0).isothermPoints.size() < 2) {
    CReportTextData* note = page.AddTextItem();
    note->SetText(Text(5065));
    note->SetRect(SItemRect{30, 0, 775, 25}, false);
    if (anchor)
      note->AnchorTo(anchor, 6);
    else
      note->ResetPlacement();
    return note;
  }
  if (kind == kTablePart) return EmitTablePart(page, anchor);
  return EmitGraphPart(page, list, anchor, kind == kIsothermPart);
}

// Places two tables, the result rows and below them the fitted points, both for data set 0 only.
// The returned point table is the lower one, so what follows goes below both.
CReportDataItemBase* CLangmuirReportType::EmitTablePart(CReportPageData& page, CReportDataItemBase* anchor) {
  const SLangmuirResult& r = GetResult(0);
  CReportLabelValueTable results(&page, SUnitAwareText(Text(5100)), 75, 775);
  AddResultRows(results, r);
  CReportTableData* resultItem = results.PlaceAfter(anchor);

  auto pressures = CDataSetColumn::Create();
  auto quantities = CDataSetColumn::Create();
  auto transforms = CDataSetColumn::Create();
  // Index k names the same point in both vectors, and the loop ends with the shorter one. A point
  // outside the bounds is skipped before any append, which keeps the three columns aligned row by
  // row.
  for (size_t k = 0; k < r.isothermPoints.size() && k < r.transformPoints.size(); ++k) {
    const double p = r.isothermPoints[k].GetX();
    if (!InFitBounds(p, m_fitFrom, m_fitTo)) continue;
    pressures->AppendNumber(p);
    quantities->AppendNumber(r.isothermPoints[k].GetY());
    transforms->AppendNumber(r.transformPoints[k].GetY());
  }
  CReportTableData* table = page.AddTableItem();
  table->SetTitle(SUnitAwareText(CStr()));
  table->SetRect(SItemRect{75, 0, 775, 0}, false);
  table->AnchorTo(resultItem, 12);
  table->ShowHeadings(true);
  // The quantity passed in is only a carrier of its type: its value 0 is not shown, but its
  // definition gives the heading its unit and the column its display conversion.
  const auto add = [&](uint32_t heading, const auto& quantity, const std::shared_ptr<CDataSetColumn>& data,
                       const CStr& symbol = CStr()) {
    auto info = table->AddColumn(UnitTitle(heading, quantity, symbol), data);
    info->SetDisplayDefinition(quantity.GetDefinition());
  };
  add(5114, DPressureAbs(0), pressures);
  add(5115, DVolumeAds(0), quantities);
  // The transform names the user's pressure symbols (Po/P or p°/p, P or p) as the part is emitted.
  add(5116, DLangmuirTransform(0), transforms, GetUT_GasPressureSym().GetLabel());
  return table;
}

// Builds a main curve and a twin for data set i. In the isotherm plot they are the collected
// points and the model at the same pressures; in the transform plot they are the points inside and
// outside the fit bounds. The main curve is returned so that the caller can change its marker.
SReportCurve* CLangmuirReportType::AddDataSetCurves(CReportGraphData& graph, size_t i, const SUnitAwareText& name,
                                                    bool isotherm, const GAD& set) const {
  const SLangmuirResult& r = GetResult(i);
  const platform::win::ColorRef color = GetCurveColor(static_cast<int>(i));
  auto xs = CDataSetColumn::Create();
  auto ys = CDataSetColumn::Create();
  auto otherX = CDataSetColumn::Create();
  auto otherY = CDataSetColumn::Create();
  if (isotherm) {
    // The rising branch of the collected points only.
    double previous = -1.0;
    // A failed data set never enters the loop and leaves its columns empty. Otherwise the first
    // fall in pressure ends it: 10, 50, 100, 80, 40 gives 10, 50, 100. Equal neighbours stay, and
    // the start value of -1 lets a first pressure of 0 through.
    for (size_t k = 0; !IsFailed(static_cast<int>(i)) && k < r.collectedPoints.size(); ++k) {
      const double p = r.collectedPoints[k].GetX();
      if (p < previous) break;
      previous = p;
      xs->AppendNumber(p);
      ys->AppendNumber(r.collectedPoints[k].GetY());
      otherX->AppendNumber(p);
      // A zero fills in where the model has fewer values than there are points, so both twin
      // columns keep the same length.
      otherY->AppendNumber(k < r.modelQuantities.size() ? r.modelQuantities[k] : 0.0);
    }
  } else if (const auto* own = dynamic_cast<const CLangmuirReportType*>(set.FindReportType(kReportTypeId))) {
    // The bounds come from the data set's own Langmuir options, not from this object, so overlaid
    // sets can each split at different pressures. A set without such a report type leaves all four
    // columns empty.
    const double from = own->GetFitPressureFrom().GetValue();
    const double to = own->GetFitPressureTo().GetValue();
    for (const CHVPoint& point : r.transformPoints) {
      // Both ends are inclusive: with bounds 0 and 760, a point at 760 goes to the main curve and
      // one at 800 to the twin.
      const bool inside = from <= point.GetX() && point.GetX() <= to;
      (inside ? xs : otherX)->AppendNumber(point.GetX());
      (inside ? ys : otherY)->AppendNumber(point.GetY());
    }
  }
  graph.SetLegendMode(2);
  // The numbers 1 and 2 are the axis numbers EmitGraphPart gives to the bottom and left axes, and
  // must stay in step with them.
  SReportCurve* curve = graph.AddCurveWithData(name, xs, 1, ys, 2);
  curve->SetDrawStyle(2);
  curve->SetLineColor(color);
  curve->SetPenStyle(0);
  curve->Show();
  auto twin = std::make_unique<SReportCurve>(SUnitAwareText(Text(isotherm ? 5137 : 5062)));
  twin->SetColumn(SReportCurve::kSlotX, otherX, 1);
  twin->SetColumn(SReportCurve::kSlotY, otherY, 2);
  // Ownership of the twin passes to the curve here, so later settings must go through companion;
  // twin is empty after the move.
  SReportCurve* companion = curve->AttachTwin(std::move(twin));
  companion->SetPenStyle(0);
  companion->Show();
  if (isotherm) {
    companion->SetDrawStyle(1);
    companion->SetLineOption(1);
    companion->SetLineColor(BlendColorToGray(color, 0.5));
    return curve;
  }
  curve->SetMarkerShape(4, 0);
  companion->SetMarkerShape(7, 0);
  companion->SetDrawStyle(2);
  companion->SetLineColor(BlendColorToGray(color, 0.4));
  // A slope of the largest double, of either sign, marks a line that cannot be drawn. The point
  // count is tested again because EmitPart checked only data set 0.
  if (std::fabs(r.regression.m_slope) != std::numeric_limits<double>::max() && r.isothermPoints.size() >= 2)
    curve->SetFitLine(r.regression.m_slope, r.regression.m_intercept)->color = BlendColorToGray(color, 0.5);
  return curve;
}

// Sets up the axes first and then adds the curves of data set 0, followed by the others when
// overlay is on. The list must not be empty, which EmitPart ensures before calling.
CReportDataItemBase* CLangmuirReportType::EmitGraphPart(CReportPageData& page, const GADList& list,
                                                        CReportDataItemBase* anchor, bool isotherm) {
  const CPlotData& plot = isotherm ? m_isothermPlot : m_transformPlot;
  const bool overlay = plot.GetFlag(kPlotOverlay) != 0;
  CReportGraphData* graph = page.AddGraphItem(anchor, 75, 775);
  graph->SetTitle(SUnitAwareText(Text(overlay ? 5134 : isotherm ? 5133 : 5132)));
  SReportGraphAxis* x = graph->AddAxisText(SReportGraphAxis::kBottom, 1, UnitTitle(5114, DPressureAbs(0)));
  x->units = DPressureAbs::Definition().units;
  x->titleNamesUnit = true;
  SReportGraphAxis* y =
      graph->AddAxisText(SReportGraphAxis::kLeft, 2,
                         isotherm ? UnitTitle(5502, DVolumeAds(0))
                                  : UnitTitle(5136, DLangmuirTransform(0), GetUT_GasPressureSym().GetLabel()));
  y->units = isotherm ? DVolumeAds::Definition().units : DLangmuirTransform::Definition().units;
  y->titleNamesUnit = true;
  // With automatic scaling the transform plot still starts at 0, which keeps P = 0, where the
  // fitted line reaches its intercept, on the axis. Otherwise the stored minimum and maximum
  // points give the range, x here and y in the block below.
  if (plot.GetFlag(kPlotAutoX) != 0) {
    x->SetAutoRange(isotherm, true);
    if (!isotherm) x->minimum = 0.0;
  } else {
    x->SetAutoRange(false, false);
    x->SetRange(plot.GetPoint(kPlotMinimum).x, plot.GetPoint(kPlotMaximum).x);
  }
  if (plot.GetFlag(kPlotAutoY) != 0) {
    y->SetAutoRange(isotherm, true);
    if (!isotherm) y->minimum = 0.0;
  } else {
    y->SetAutoRange(false, false);
    y->SetRange(plot.GetPoint(kPlotMinimum).y, plot.GetPoint(kPlotMaximum).y);
  }
  x->reversed = 0;
  y->reversed = 0;
  graph->SetLegendMode(2);
  AddDataSetCurves(*graph, 0, SUnitAwareText(list.GetAt(0)->GetTitle()), isotherm, *list.GetAt(0));
  if (overlay)
    for (uint32_t i = 1; i < list.GetCount() && i < m_results.size(); ++i) {
      // The loop starts at 1 because data set 0 is already drawn, and it stops at the shorter of
      // the list and the stored results. A failed set keeps its place, with a prefix before its
      // title.
      CStr name = list.GetAt(i)->GetTitle();
      if (IsFailed(static_cast<int>(i))) name = Text(5421).Concat(name);
      SReportCurve* curve = AddDataSetCurves(*graph, i, SUnitAwareText(name), isotherm, *list.GetAt(i));
      // This replaces the marker set in AddDataSetCurves for the main curve only; the twin keeps
      // its own.
      curve->SetMarkerShape(GetCurveMarker(static_cast<int>(i)), 0);
    }
  return graph;
}
