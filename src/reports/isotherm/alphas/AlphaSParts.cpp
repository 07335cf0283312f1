// The alpha-s parts: the tabular part (results and the point table) and the alpha-s plot with
// a fit curve, its fit line and a companion curve of the points outside the fit per data set.
#include <cfloat>
#include <cmath>

#include "foundation/text/Format.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/alphas/AlphaSReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/RunNotes.h"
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

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

}  // namespace

// Shows data set 0 alone, whatever number of sets the plot overlays, because the tabular part
// reports a single fit.
void CAlphaSReportType::FillResultsTable(CReportLabelValueTable& table) const {
  const SAlphaSResult& r = GetResult(0);
  const CLinearRegression& fit = r.fit;
  // A fit whose values are all zero counts as no result: one text row replaces the whole table,
  // the density factor row included.
  if (fit.m_slope == 0 && fit.m_slopeError == 0 && fit.m_intercept == 0 && fit.m_interceptError == 0 &&
      fit.m_correlation == 0) {
    table.AddTextRowByIds(5063, 5065);
    return;
  }
  table.AddValueWithErrorRowById(7304, DVolumeAds(fit.m_slope), DVolumeAds(fit.m_slopeError));
  table.AddValueWithErrorRowById(7305, DVolumeAds(fit.m_intercept), DVolumeAds(fit.m_interceptError));
  table.AddNumberRow(7307, 6, fit.m_correlation);
  // Without a reference area above 0 the area row is left out. With one, it shows the area, or the
  // text 8155 when ComputeSurfaceArea returns false.
  if (m_referenceArea > 0) {
    DSurfaceArea0 area;
    if (ComputeSurfaceArea(area))
      table.AddRow(SUnitAwareText(Text(8153)), SUnitAwareText(CStr(u"{%0-v%} {%0-u%}"), {area}));
    else
      table.AddTextRowByIds(8153, 8155);
  }
  // The intercept is a quantity adsorbed, and the density factor turns it into a pore volume: 10
  // with a factor of 0.0015 gives 0.015. When the helper returns true, this row is skipped.
  if (!AddMissingDensityFactorRow(table, 8154, r.densityFactor))
    table.AddRow(SUnitAwareText(Text(8154)),
                 SUnitAwareText(CStr(u"{%0-v%} {%0-u%}"), {DPoreVolume(fit.m_intercept * r.densityFactor)}));
  table.AddNumberRow(5561, 7, r.densityFactor);
}

// Chains two items below the anchor, first the results and then the point table. The point table
// is returned, so that the next part can be placed after the last item.
CReportDataItemBase* CAlphaSReportType::EmitTabularPart(CReportPageData& page, CReportDataItemBase* anchor) {
  CReportLabelValueTable results(&page, SUnitAwareText(Text(7287)), 75, 775);
  FillResultsTable(results);
  CReportDataItemBase* last = results.PlaceAfter(anchor);

  const SAlphaSResult& r = GetResult(0);
  CReportTableData* data = AddPointTable(page, SUnitAwareText(m_referenceName), last);
  auto pressures = CDataSetColumn::Create();
  auto quantities = CDataSetColumn::Create();
  auto alphas = CDataSetColumn::Create();
  auto marks = CDataSetColumn::Create();
  // Each pass appends one entry to all four columns, so that a row stays one point. A point
  // without an alpha-s keeps its row for that reason.
  for (size_t k = 0; k < r.isotherm.size(); ++k) {
    pressures->AppendNumber(r.isotherm[k].GetX());
    quantities->AppendNumber(r.isotherm[k].GetY());
    const bool valid = k < r.validFlags.size() && r.validFlags[k] != 0;
    // The calculation stores -1 for a point outside the reference; NaN keeps that marker from
    // appearing as a measured alpha-s.
    alphas->AppendNumber(valid ? r.alphaS[k].GetX() : std::nan(""));
    marks->AppendText(k < r.fitFlags.size() && r.fitFlags[k] != 0 ? CStr(u"*") : CStr());
  }
  AddNumberColumn(*data, UnitTitle(7293, DPressureRel(0)), DPressureRel::Definition(), pressures);
  AddNumberColumn(*data, UnitTitle(7302, DVolumeAds(0)), DVolumeAds::Definition(), quantities);
  AddNumberColumn(*data, SUnitAwareText(Text(7303)), DAlphaS::Definition(), alphas);
  data->AddColumn(SUnitAwareText(Text(7318)), marks);
  return data;
}

// Splits one data set's points by fitFlags. With a usable fit the fitted points form the main
// curve and the rest its twin; otherwise the rest become a curve of their own.
void CAlphaSReportType::AddDataSetCurves(CReportGraphData& graph, size_t index, const CStr& title) const {
  const SAlphaSResult& r = GetResult(index);
  const platform::win::ColorRef color = GetCurveColor(static_cast<int>(index));
  const platform::win::ColorRef companionColor = BlendColorToGray(color, 0.4);
  std::vector<CHVPoint> inFit;
  std::vector<CHVPoint> outside;
  for (size_t k = 0; k < r.alphaS.size(); ++k) {
    // Skips the (-1, -1) entries, which would otherwise be plotted as real points.
    if (k >= r.validFlags.size() || r.validFlags[k] == 0) continue;
    (k < r.fitFlags.size() && r.fitFlags[k] != 0 ? inFit : outside).push_back(r.alphaS[k]);
  }
  const auto fill = [](SReportCurve& curve, const std::vector<CHVPoint>& points) {
    for (const CHVPoint& point : points) {
      curve.GetXColumn()->AppendNumber(point.GetX());
      curve.GetYColumn()->AppendNumber(point.GetY());
    }
  };
  SReportCurve* fitCurve = nullptr;
  // The twin and the fit line hang on this curve, so it is created just when the fit is valid and
  // there are fitted points to show.
  if (r.fit.m_valid && r.alphaS.size() > 1 && !inFit.empty()) {
    fitCurve = graph.AddCurveWithData(SUnitAwareText(title), CDataSetColumn::Create(), 1, CDataSetColumn::Create(), 2);
    fitCurve->SetDrawStyle(2);
    fitCurve->SetLineColor(color);
    fitCurve->SetPenStyle(0);
    fitCurve->SetMarkerShape(4, 0);
    fitCurve->Show();
    fill(*fitCurve, inFit);
    // A slope of plus or minus DBL_MAX describes no line that can be drawn, so the points then
    // stand without one.
    if (std::fabs(r.fit.m_slope) != DBL_MAX)
      fitCurve->SetFitLine(r.fit.m_slope, r.fit.m_intercept)->color = companionColor;
  }
  if (outside.empty()) return;
  // Attaching the outside points as a twin ties them to the fitted curve, under the general label
  // 5062 and in a colour blended towards gray.
  if (fitCurve) {
    auto twin = std::make_unique<SReportCurve>(SUnitAwareText(Text(5062)));
    twin->SetColumn(SReportCurve::kSlotX, CDataSetColumn::Create(), 1);
    twin->SetColumn(SReportCurve::kSlotY, CDataSetColumn::Create(), 2);
    SReportCurve* companion = fitCurve->AttachTwin(std::move(twin));
    companion->SetDrawStyle(2);
    companion->SetLineColor(companionColor);
    companion->SetPenStyle(0);
    companion->Show();
    fill(*companion, outside);
    return;
  }
  // With no fitted curve to attach to, the outside points carry the data set's title, so the set
  // can still be recognised in the graph.
  SReportCurve* curve =
      graph.AddCurveWithData(SUnitAwareText(title), CDataSetColumn::Create(), 1, CDataSetColumn::Create(), 2);
  curve->SetDrawStyle(2);
  curve->SetLineColor(companionColor);
  curve->SetPenStyle(0);
  curve->Show();
  fill(*curve, outside);
}

CReportDataItemBase* CAlphaSReportType::EmitPlotPart(CReportPageData& page, const GADList& list,
                                                     CReportDataItemBase* anchor) {
  CReportGraphData* graph = AddPlotGraph(page, anchor, SUnitAwareText(Text(7291)), UnitTitle(7292, DVolumeAds(0)));
  SReportGraphAxis* y = graph->FindAxis(2);
  y->units = DVolumeAds::Definition().units;
  y->titleNamesUnit = true;
  // Without overlay just the first data set is drawn. With it, the list is cut at kMaxDataSets.
  const uint32_t sets =
      GetPlotOptions().GetFlag(kPlotOverlay) != 0 ? std::min<uint32_t>(list.GetCount(), kMaxDataSets) : 1;
  for (uint32_t i = 0; i < sets; ++i) {
    CStr name = list.GetAt(i)->GetTitle();
    if (i > 0 && IsFailed(static_cast<int>(i))) name = Text(5421).Concat(name);
    // Fills in a result the run did not leave behind, before AddDataSetCurves reads it; GetResult
    // would give an empty one. As i rises by one, the appended result lands at index i.
    if (i >= m_results.size()) m_results.push_back(CalculateDataSet(*list.GetAt(i)));
    AddDataSetCurves(*graph, i, name);
  }
  return graph;
}
