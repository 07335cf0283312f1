// The Freundlich run over the data sets, its validation checks and its parts: error list, results and
// point table, Freundlich plot (log q against log p with the fitted line) and isotherm plot (q against p
// with the fitted curve). Values stay internal; tables and axes show them in the display units.
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/freundlich/FreundlichReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/ModelFitParts.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ColorBlend.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "reports/render/text/ReportTextData.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// log10 of the display unit factors of quantity and pressure.
double LogQuantityOffset() { return DLogVolumeAds::Definition().units.ToDisplay(0.0); }
double LogPressureOffset() { return DLogPressureAbs::Definition().units.ToDisplay(0.0); }

bool Usable(const SFreundlichResult& r) { return r.isothermPoints.size() > 1 && r.valid; }

}  // namespace

SFreundlichResult CFreundlichReportType::ComputeDataSet(const GAD& set, uint32_t* messageId) const {
  const auto* own = dynamic_cast<const CFreundlichReportType*>(set.FindReportType(kReportTypeId));
  const CFreundlichReportType& options = own ? *own : *this;
  TPointPairs pairs;
  set.GetPlotPoints(pairs, kAbsoluteColumn, options);
  std::vector<CHVPoint> points;
  for (const auto& [p, q] : pairs) points.emplace_back(p, q);
  const double capacity =
      options.m_useCapacity != 0 ? DMonolayerCapacity::Definition().units.ToDisplay(options.m_capacity.GetValue()) : 0;
  SFreundlichResult result;
  FitFreundlich(points, {LogQuantityOffset(), LogPressureOffset(), capacity}, result, messageId);
  return result;
}

bool CFreundlichReportType::DoInitReport(const GADList& list, uint16_t instanceCount) {
  ClearErrors();
  m_results.clear();
  m_anyFailed = 0;
  m_failed.fill(0);
  if (instanceCount == 0 || instanceCount == 0xFFFF || list.GetCount() == 0) {
    AddNoDataError();
    return false;
  }
  const uint32_t count = std::min<uint32_t>({instanceCount, list.GetCount(), kMaxDataSets});
  for (uint32_t i = 0; i < count; ++i) {
    const GAD& set = *list.GetAt(i);
    AddDataSetHeading(*this, set, i);
    uint32_t message = 0;
    m_results.push_back(ComputeDataSet(set, &message));
    if (message != 0) AddErrorFromId(static_cast<uint16_t>(message));
    if (Usable(m_results.back())) {
      AddErrorFromId(5420);
      continue;
    }
    m_anyFailed = 1;
    if (i == 0) return false;
    m_failed[i] = 1;
  }
  return true;
}

const SFreundlichResult& CFreundlichReportType::GetResult(size_t index) const {
  static const SFreundlichResult kEmpty;
  return index < m_results.size() ? m_results[index] : kEmpty;
}

// Validation.

CReportDataItemBase* CFreundlichReportType::AddValidationItems(CReportPageData& page, const GADList& list,
                                                               CReportDataItemBase* after) {
  if (!DoInitReport(list, GetInstanceCount(list))) return AddNotGeneratedNote(list, page, after);
  const SFreundlichResult& r = GetResult(0);
  CReportLabelValueTable table(&page, SUnitAwareText(GetReportTitle()), 75, 775);
  const auto row = [&table](uint32_t label, bool fires, uint32_t value, uint32_t note) {
    table.AddRowWithNote(SUnitAwareText(Text(label)), SUnitAwareText(Text(fires ? value : 10022)),
                         SUnitAwareText(fires ? Text(note) : CStr()));
  };
  row(7214, r.exponent < 1.0, 8024, 8025);
  row(7216, r.constant < 0.0, 8026, 8027);
  table.AddBlankRow();
  return table.PlaceAfter(after);
}

bool CFreundlichReportType::FailsValidation(const GADList& /*list*/) const {
  const SFreundlichResult& r = GetResult(0);
  return r.exponent < 1.0 || r.constant < 0.0;
}

// Parts.

std::vector<int> CFreundlichReportType::PresentParts() const {
  std::vector<int> parts;
  if (m_anyFailed != 0) parts.push_back(kFailurePart);
  if (m_showTable != 0) parts.push_back(kTablePart);
  if (m_showFreundlich != 0) parts.push_back(kFreundlichPart);
  if (m_showIsotherm != 0) parts.push_back(kIsothermPart);
  return parts;
}

int CFreundlichReportType::GetPartKind(int partIndex) const {
  const std::vector<int> parts = PresentParts();
  return partIndex >= 0 && partIndex < static_cast<int>(parts.size()) ? parts[static_cast<size_t>(partIndex)]
                                                                      : kFailurePart;
}

void CFreundlichReportType::GetPartName(CStr& name, int partIndex) const {
  static constexpr uint32_t kNames[] = {3070, 3071, 3072, 8265};
  name = Text(7211).Concat(Text(kNames[GetPartKind(partIndex)]));
}

CReportDataItemBase* CFreundlichReportType::EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                                     CReportDataItemBase* after) {
  CReportDataItemBase* anchor = AddValidationWarning(list, page, after);
  const int kind = GetPartKind(partIndex);
  if (kind == kFailurePart) return BuildErrorReportItem(page, after);
  if (list.GetCount() == 0) {
    AddNoDataError();
    return after;
  }
  if (kind == kTablePart) return EmitTablePart(page, anchor);
  return EmitGraphPart(page, list, anchor, kind == kIsothermPart);
}

CReportDataItemBase* CFreundlichReportType::EmitTablePart(CReportPageData& page, CReportDataItemBase* anchor) {
  const SFreundlichResult& r = GetResult(0);
  CReportLabelValueTable results(&page, SUnitAwareText(Text(7212)), 75, 775);
  const CStr constant = FormatStr(CStr(u"%1$.4f \u00b1 %2$.4f"), r.constant, r.constantError);
  if (m_useCapacity != 0) {
    results.AddRow(SUnitAwareText(Text(7217)), SUnitAwareText(m_capacity.FormatWithUnit()));
    results.AddTextRowById(7215, constant);
  } else {
    // K is in display units already: only the unit label follows it.
    results.AddTextRowById(7216, constant + u" " + DVolumeAds().GetUnitLabel());
  }
  results.AddNumberPlusMinusRow(7214, 4, r.exponent, r.exponentError);
  results.AddNumberRow(7221, 6, r.line.m_correlation);
  CReportTableData* resultItem = results.PlaceAfter(anchor);

  // Each point with its own logarithms; a point without them shows none.
  auto pressures = CDataSetColumn::Create();
  auto quantities = CDataSetColumn::Create();
  auto logPressures = CDataSetColumn::Create();
  auto logQuantities = CDataSetColumn::Create();
  for (const CHVPoint& point : r.isothermPoints) {
    pressures->AppendNumber(point.GetX());
    quantities->AppendNumber(point.GetY());
    const bool logs = point.GetX() > 0 && point.GetY() > 0;
    logPressures->AppendNumber(logs ? std::log10(point.GetX()) : std::numeric_limits<double>::quiet_NaN());
    logQuantities->AppendNumber(logs ? std::log10(point.GetY()) : std::numeric_limits<double>::quiet_NaN());
  }
  CReportTableData* table = page.AddTableItem();
  table->SetTitle(SUnitAwareText(CStr()));
  table->SetRect(SItemRect{75, 0, 775, 0}, false);
  table->AnchorTo(resultItem, 12);
  table->ShowHeadings(true);
  const auto add = [&](const SUnitAwareText& heading, const auto& quantity,
                       const std::shared_ptr<CDataSetColumn>& data) {
    auto info = table->AddColumn(heading, data);
    info->SetDisplayDefinition(quantity.GetDefinition());
  };
  add(UnitTitle(7222, DPressureAbs(0)), DPressureAbs(0), pressures);
  add(UnitTitle(7223, DVolumeAds(0)), DVolumeAds(0), quantities);
  add(SUnitAwareText(FormatId(7224, GetUT_GasPressureSym().GetLabel())), DLogPressureAbs(0), logPressures);
  add(SUnitAwareText(Text(7225)), DLogVolumeAds(0), logQuantities);
  return table;
}

SReportCurve* CFreundlichReportType::AddDataSetCurves(CReportGraphData& graph, size_t i, const SUnitAwareText& name,
                                                      bool isotherm) const {
  const SFreundlichResult& r = GetResult(i);
  const platform::win::ColorRef color = GetCurveColor(static_cast<int>(i));
  const platform::win::ColorRef fitColor = BlendColorToGray(color, 0.5);
  auto xs = CDataSetColumn::Create();
  auto ys = CDataSetColumn::Create();
  FillColumns(isotherm ? r.isothermPoints : r.logPoints, *xs, *ys);
  SReportCurve* curve = graph.AddCurveWithData(name, xs, 1, ys, 2);
  curve->SetDrawStyle(2);
  curve->SetLineColor(color);
  curve->SetPenStyle(0);
  curve->SetMarkerShape(GetCurveMarker(static_cast<int>(i)), 0);
  curve->Show();
  if (isotherm) {
    auto fx = CDataSetColumn::Create();
    auto fy = CDataSetColumn::Create();
    FillColumns(r.fittedPoints, *fx, *fy);
    auto twin = std::make_unique<SReportCurve>(SUnitAwareText(Text(7218)));
    twin->SetColumn(SReportCurve::kSlotX, fx, 1);
    twin->SetColumn(SReportCurve::kSlotY, fy, 2);
    SReportCurve* fitted = curve->AttachTwin(std::move(twin));
    fitted->SetDrawStyle(1);
    fitted->SetLineOption(1);
    fitted->SetLineColor(fitColor);
    fitted->SetPenStyle(0);
    fitted->Show();
  } else if (r.valid && std::fabs(r.line.m_slope) != std::numeric_limits<double>::max() && r.logPoints.size() >= 2) {
    // The line in internal logarithms; the axes show display logarithms.
    curve->SetFitLine(r.line.m_slope, r.line.m_intercept)->color = fitColor;
  }
  return curve;
}

CReportDataItemBase* CFreundlichReportType::EmitGraphPart(CReportPageData& page, const GADList& list,
                                                          CReportDataItemBase* anchor, bool isotherm) {
  const CPlotData& plot = isotherm ? m_isothermPlot : m_freundlichPlot;
  CReportGraphData* graph = page.AddGraphItem(anchor, 75, 775);
  graph->SetTitle(SUnitAwareText(Text(isotherm ? 7236 : 7213)));
  SReportGraphAxis* x = isotherm
                            ? graph->AddAxisText(SReportGraphAxis::kBottom, 1, UnitTitle(8121, DPressureAbs(0)))
                            : graph->AddAxisText(SReportGraphAxis::kBottom, 1,
                                                 SUnitAwareText(FormatId(7226, GetUT_GasPressureSym().GetLabel())));
  x->units = isotherm ? DPressureAbs::Definition().units : DLogPressureAbs::Definition().units;
  SReportGraphAxis* y = graph->AddAxisText(SReportGraphAxis::kLeft, 2,
                                           isotherm ? UnitTitle(7223, DVolumeAds(0)) : UnitTitle(7227, DVolumeAds(0)));
  y->units = isotherm ? DVolumeAds::Definition().units : DLogVolumeAds::Definition().units;
  y->titleNamesUnit = true;
  SetPlotRanges(*x, *y, plot);
  graph->SetLegendMode(2);
  AddDataSetCurves(*graph, 0, SUnitAwareText(list.GetAt(0)->GetTitle()), isotherm);
  const bool overlays = (m_showFreundlich != 0 && m_freundlichPlot.GetFlag(kPlotOverlay) != 0) ||
                        (m_showIsotherm != 0 && m_isothermPlot.GetFlag(kPlotOverlay) != 0);
  if (overlays)
    for (uint32_t i = 1; i < list.GetCount() && i < m_results.size(); ++i) {
      CStr name = list.GetAt(i)->GetTitle();
      if (IsFailed(static_cast<int>(i))) name = Text(5421).Concat(name);
      AddDataSetCurves(*graph, i, SUnitAwareText(name), isotherm);
    }
  return graph;
}
