// The t-plot parts: error part, tabular part (results, thickness equation, data table) and the t-plot
// graph with a curve, fit line and companion curve per data set.
#include <cmath>

#include "foundation/text/Format.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/RunNotes.h"
#include "reports/isotherm/tplot/TPlotReportType.h"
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

// Builds the parts of the t-plot report from the calculations kept for each data set. EmitPart
// turns a part index into the error part, the tabular part or the graph, and each item is anchored
// to the one before it, so the item a step returns is where the next one hangs. The tabular part
// describes data set 0, while the graph can overlay several sets. Table and graph both drop points
// without a positive thickness and use the thickness range to tell the remaining ones apart.
CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// True when the micropore values of the calculation mean something.
bool MicroporeMeaningful(const CTPlotCalc& c) {
  // The micropore area is the total area less the external area, so the total must be the larger
  // one. With a total of 500 and an external area of 520 the difference would be -20, which is no
  // area. A micropore volume of zero or below rules the values out as well.
  return c.m_microporeVolume > 0 && c.m_betSurfaceArea > c.m_externalArea;
}

// Both ends belong to the range: with 3.5 to 5.0, a thickness of exactly 3.5 is inside. The limits
// come from the calculation, not from the current options.
bool InRange(const CTPlotCalc& c, double t) { return c.m_minThickness <= t && t <= c.m_maxThickness; }

template <typename Quantity>
void AddNumberColumn(CReportTableData& table, uint32_t heading, const Quantity& quantity,
                     const std::shared_ptr<CDataSetColumn>& data) {
  // The heading names the display unit and the definition converts the cells to it, so both must
  // come from the same quantity.
  auto info = table.AddColumn(UnitTitle(heading, quantity), data);
  info->SetDisplayDefinition(quantity.GetDefinition());
}

}  // namespace

std::vector<int> CTPlotReportType::PresentParts() const {
  // EmitPart relies on this order: errors first if the run failed, then the table, then the graph.
  return TablePlotParts(m_runFailed != 0, m_showTabular != 0, m_showGraph != 0);
}

void CTPlotReportType::GetPartName(CStr& name, int partIndex) const {
  name = TablePlotPartName(5607, PresentParts(), partIndex);
}

CReportDataItemBase* CTPlotReportType::EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                                CReportDataItemBase* after) {
  CReportDataItemBase* anchor = AddValidationWarning(list, page, after);
  if (m_runFailed != 0 && partIndex == 0) return BuildErrorReportItem(page, after);
  // An empty list has no data set 0 for the table or the graph to read, so the emission stops here
  // with an error entry.
  if (list.GetCount() == 0) {
    AddNoDataError();
    return anchor;
  }
  // After a failed run the error part holds index 0 and the others move up by one: index 1 becomes
  // 0 here and means the table if it is shown. With the table switched off, the same 0 falls
  // through to the graph.
  const int k = m_runFailed != 0 ? partIndex - 1 : partIndex;
  if (m_showTabular != 0 && k == 0) return EmitTabularPart(page, anchor);
  return EmitGraphPart(page, list, anchor, after != nullptr);
}

void CTPlotReportType::AddResultRows(CReportLabelValueTable& table) const {
  const CTPlotCalc& c = GetCalc(0);
  // Besides a completed calculation, a missing BET area or too few points in range still get the
  // full rows. Any other status leaves a single text row.
  if (c.m_status != CTPlotCalc::kComputed && c.m_status != CTPlotCalc::kNoBETArea &&
      c.m_status != CTPlotCalc::kTooFewInRange) {
    table.AddTextRowByIds(5063, 5066);
    return;
  }
  const CUnitList& gasUnits = DVolumeAds::Definition().units;
  const CUnitList& lengthUnits = DThickness::Definition().units;
  // These are the display values of one internal unit, used below as plain factors for numbers
  // that have no quantity type of their own.
  const double g = gasUnits.ToDisplay(1.0);
  const double l = lengthUnits.ToDisplay(1.0);
  const CStr area = Text(1861);
  // The volume row is written only if the helper has not already put a row about the density
  // factor in its place.
  if (!AddMissingDensityFactorRow(table, 5543, c.m_densityFactor))
    table.AddRow(SUnitAwareText(Text(5543)), SUnitAwareText(CStr(u"{%0%}"), {DPoreVolume(c.m_microporeVolume)}));
  // On screen the reason is spelled out in the row itself. Elsewhere the row holds just an
  // asterisk, which the note at the end of the tabular part explains with the same text.
  if (MicroporeMeaningful(c))
    table.AddNumberRow(5544, 4, c.m_microporeArea, area);
  else
    table.AddTextRowById(5544, IsInteractive() ? Text(5601) : CStr(u"*"));
  table.AddNumberRow(5545, 4, c.m_externalArea, area);
  // The slope is quantity per thickness, so it scales by g / l, whereas the intercept is a
  // quantity and scales by g alone. With g = 2 and l = 0.1, a slope of 3 shows as 60 and an
  // intercept of 3 as 6. The errors scale in the same way.
  table.AddNumberPlusMinusRow(5550, 6, c.m_slope * g / l, c.m_slopeError * g / l,
                              FormatStr(CStr(u"%1%/%2%"), gasUnits.GetLabel(), lengthUnits.GetLabel()));
  table.AddNumberPlusMinusRow(5551, 6, c.m_intercept * g, c.m_interceptError * g, gasUnits.GetLabel());
  table.AddNumberRow(5552, 6, c.m_correlation);
  table.AddNumberRow(5555, 3, m_thickness[kCorrection]);
  table.AddNumberRow(5561, 7, c.m_densityFactor);
  const CStr totalLabel = FormatId(5560, GetTotalAreaSourceText());
  // Without a positive total area the row gives a text instead, and which one depends on whether
  // the BET area was the chosen source.
  if (c.m_betSurfaceArea > 0)
    table.AddNumberRowText(totalLabel, 4, c.m_betSurfaceArea, area);
  else
    table.AddTextRow(totalLabel, Text(m_areaSource == kBetArea ? 5577 : 5590));
  table.AddRangeRowById(5553, DThickness(m_thickness[kMinThickness]), DThickness(m_thickness[kMaxThickness]));
  table.AddTextRowById(5570, GetThicknessEquationName());
}

CReportDataItemBase* CTPlotReportType::EmitTabularPart(CReportPageData& page, CReportDataItemBase* anchor) {
  CReportLabelValueTable results(&page, SUnitAwareText(Text(5542)), 75, 775);
  AddResultRows(results);
  CReportDataItemBase* last = results.PlaceAfter(anchor);

  // The thickness equation: the user's curve as a table, any other as its formula.
  if (m_equationType == CThicknessFunction::kTable) {
    CReportTableData* curve = page.AddTableItem();
    curve->SetTitle(SUnitAwareText(Text(5620)));
    curve->SetRect(SItemRect{75, 0, 775, 0}, false);
    curve->AnchorTo(last, 12);
    curve->ShowHeadings(true);
    auto pressures = CDataSetColumn::Create();
    auto thicknesses = CDataSetColumn::Create();
    const CDoubleArray& ps = m_userDefined.GetTablePressures();
    const CDoubleArray& ts = m_userDefined.GetTableThicknesses();
    // Pressures and thicknesses are paired by index, so the two arrays must keep the same length
    // and order.
    for (uint32_t i = 0; i < ps.GetCount(); ++i) {
      pressures->AppendNumber(ps[i]);
      thicknesses->AppendNumber(ts.GetAt(i));
    }
    AddNumberColumn(*curve, 5565, DPressureRel(0), pressures);
    AddNumberColumn(*curve, 5566, DThickness(0), thicknesses);
    last = curve;
  } else {
    CReportLabelValueTable formula(&page, SUnitAwareText(Text(5620)), 75, 775);
    formula.AddTextRow(CStr(), GetThicknessEquation().GetText());
    last = formula.PlaceAfter(last);
  }

  const CTPlotCalc& c = GetCalc(0);
  CReportTableData* data = page.AddTableItem();
  data->SetTitle(SUnitAwareText(FormatId(5073, Text(5542))));
  data->SetRect(SItemRect{75, 0, 775, 0}, false);
  data->AnchorTo(last, 12);
  data->ShowHeadings(true);
  auto pressures = CDataSetColumn::Create();
  auto thicknesses = CDataSetColumn::Create();
  auto quantities = CDataSetColumn::Create();
  auto marks = CDataSetColumn::Create();
  // The loop ends with the shorter of the two vectors. A point without a quantity is still listed,
  // with 0.
  for (size_t k = 0; k < c.m_pressures.size() && k < c.m_thicknesses.size(); ++k) {
    const double t = c.m_thicknesses[k];
    // Written as a negated comparison so that NaN is dropped along with zero and negative values.
    // The skip comes before the first append, which keeps the four columns the same length.
    if (!(t > 0)) continue;
    pressures->AppendNumber(c.m_pressures[k]);
    thicknesses->AppendNumber(t);
    quantities->AppendNumber(k < c.m_quantities.size() ? c.m_quantities[k] : 0.0);
    marks->AppendText(InRange(c, t) ? CStr(u"*") : CStr());
  }
  AddNumberColumn(*data, 5565, DPressureRel(0), pressures);
  AddNumberColumn(*data, 5566, DThickness(0), thicknesses);
  AddNumberColumn(*data, 5567, DVolumeAds(0), quantities);
  data->AddColumn(SUnitAwareText(Text(5621)), marks);
  last = data;

  if (!MicroporeMeaningful(c)) {
    CReportTextData* note = page.AddTextItem();
    note->SetText(FormatStr(CStr(u"* %1%"), Text(5601)));
    note->SetRect(SItemRect{75, 0, 775, 0}, false);
    note->AnchorTo(last, 6);
    last = note;
  }
  // An empty text closes the part and is returned as the anchor for whatever follows. It sits 6
  // below the data table, or 24 below the note if there is one.
  CReportTextData* end = page.AddTextItem();
  end->SetText(CStr());
  end->SetRect(SItemRect{75, 0, 775, 0}, false);
  end->AnchorTo(last, last == data ? 6 : 24);
  return end;
}

SReportCurve* CTPlotReportType::AddDataSetCurve(CReportGraphData& graph, size_t i, int xAxis, int yAxis,
                                                const SUnitAwareText& title) const {
  const platform::win::ColorRef color = GetCurveColor(static_cast<int>(i));
  // The curve starts with empty columns; FillDataSetCurves supplies the points.
  SReportCurve* curve = graph.AddCurveWithData(title, CDataSetColumn::Create(), xAxis, CDataSetColumn::Create(), yAxis);
  curve->SetDrawStyle(2);
  curve->SetLineColor(color);
  curve->SetPenStyle(0);
  curve->SetMarkerShape(4, 0);
  curve->Show();
  // The zero line only creates the fit line with its colour. Its real slope and intercept are set
  // when the curve is filled.
  curve->SetFitLine(0.0, 0.0)->color = color;
  // The companion shares the axes of the main curve and takes the points outside the thickness
  // range, drawn in a greyed form of the same colour.
  auto twin = std::make_unique<SReportCurve>(SUnitAwareText(Text(5062)));
  twin->SetColumn(SReportCurve::kSlotX, CDataSetColumn::Create(), xAxis);
  twin->SetColumn(SReportCurve::kSlotY, CDataSetColumn::Create(), yAxis);
  // Ownership moves to the main curve here, so the local pointer is empty afterwards and only the
  // returned one may be used.
  SReportCurve* companion = curve->AttachTwin(std::move(twin));
  companion->SetDrawStyle(2);
  companion->SetLineColor(BlendColorToGray(color, 0.4));
  companion->SetPenStyle(0);
  // Marker index 1 is left out: set 0 uses 0, set 1 uses 2 and set 2 uses 3.
  companion->SetMarkerShape(GetCurveMarker(i == 0 ? 0 : static_cast<int>(i) + 1), 0);
  companion->Show();
  return curve;
}

void CTPlotReportType::FillDataSetCurves(SReportCurve& curve, size_t i) const {
  const CTPlotCalc& c = GetCalc(i);
  SReportCurve* companion = curve.GetLinkedTwin();
  // Both curves are emptied first, so filling the same curve again replaces its points instead of
  // doubling them.
  curve.GetXColumn()->Clear();
  curve.GetYColumn()->Clear();
  if (companion) {
    companion->GetXColumn()->Clear();
    companion->GetYColumn()->Clear();
  }
  for (size_t k = 0; k < c.m_thicknesses.size() && k < c.m_quantities.size(); ++k) {
    const double t = c.m_thicknesses[k];
    if (!(t > 0)) continue;
    // With a range of 3.5 to 5.0, a thickness of 4.2 goes to the main curve and 3.2 to the
    // companion. Without a companion the outside points are left out.
    SReportCurve* target = InRange(c, t) ? &curve : companion;
    if (!target) continue;
    target->GetXColumn()->AppendNumber(t);
    target->GetYColumn()->AppendNumber(c.m_quantities[k]);
  }
  // Slope and intercept are passed without the display factors used in the result rows, because
  // the points beside them are unconverted too and the axes carry the units.
  curve.SetFitLine(c.m_slope, c.m_intercept)->color = GetCurveColor(static_cast<int>(i));
}

CReportDataItemBase* CTPlotReportType::EmitGraphPart(CReportPageData& page, const GADList& list,
                                                     CReportDataItemBase* anchor, bool hadPrevious) {
  CReportGraphData* graph = page.AddGraphItem(anchor, 75, 775);
  // The graph is 20 units lower when something already stands before it.
  graph->SetRect(SItemRect{75, 0, 775, hadPrevious ? 630 : 650}, false);
  graph->SetSubtitle(SUnitAwareText(GetThicknessEquationName()));
  graph->SetTitle(SUnitAwareText(Text(5612)));
  SReportGraphAxis* x = graph->AddAxisText(SReportGraphAxis::kBottom, 1, UnitTitle(5615, DThickness(0)));
  x->units = DThickness::Definition().units;
  x->titleNamesUnit = true;
  SReportGraphAxis* y = graph->AddAxisText(SReportGraphAxis::kLeft, 2, UnitTitle(5614, DVolumeAds(0)));
  y->units = DVolumeAds::Definition().units;
  y->titleNamesUnit = true;
  SetPlotAxisRange(*x, m_plot.GetFlag(kPlotAutoX) != 0, m_plot.GetPoint(kPlotMinimum).x,
                   m_plot.GetPoint(kPlotMaximum).x, true);
  SetPlotAxisRange(*y, m_plot.GetFlag(kPlotAutoY) != 0, m_plot.GetPoint(kPlotMinimum).y,
                   m_plot.GetPoint(kPlotMaximum).y, false);
  graph->SetLegendMode(2);
  // Without overlay only data set 0 is drawn. With it, the count is capped at kMaxDataSets.
  const uint32_t sets = m_plot.GetFlag(kPlotOverlay) != 0 ? std::min<uint32_t>(list.GetCount(), kMaxDataSets) : 1;
  for (uint32_t i = 0; i < sets; ++i) {
    CStr name = list.GetAt(i)->GetTitle();
    // A failed set after the first still gets its curve, but its name carries a prefix. Set 0
    // keeps its plain title.
    if (IsFailed(static_cast<int>(i)) && i > 0) name = Text(5421).Concat(name);
    SReportCurve* curve = AddDataSetCurve(*graph, i, 1, 2, SUnitAwareText(name));
    FillDataSetCurves(*curve, i);
  }
  return graph;
}
