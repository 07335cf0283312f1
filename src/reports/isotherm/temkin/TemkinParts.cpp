// The Temkin run over the data sets, its validation checks and its parts: error list, results and point
// table, Temkin plot (q against ln p with the fitted line) and isotherm plot (q against p with the fitted
// curve). Values stay internal; tables and axes show them in the display units.
#include <cmath>
#include <limits>

#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/temkin/TemkinReportType.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

// Runs the Temkin fit for a data set and lays out what the report shows of it. ComputeDataSet
// gathers the points and the display-unit factors and hands them to FitTemkin. The validation
// checks, the table and the curves fit nothing themselves: they read finished results through
// GetResult, so the run must be initialised before them. The checks and the table look at data set
// 0, while the curves are added by data set index.
CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

}  // namespace

STemkinResult CTemkinReportType::ComputeDataSet(const GAD& set, uint32_t* messageId) const {
  // The options stored with the data set win over this report's own, so overlaid sets may be
  // fitted with different settings. The cast gives null when the set has no report of this id or
  // holds another class under it, and then this object's options apply.
  const auto* own = dynamic_cast<const CTemkinReportType*>(set.FindReportType(kReportTypeId));
  const CTemkinReportType& options = own ? *own : *this;
  TPointPairs pairs;
  set.GetPlotPoints(pairs, kAbsoluteColumn, options);
  std::vector<CHVPoint> points;
  for (const auto& [p, q] : pairs) points.emplace_back(p, q);
  STemkinUnits units;
  // A change of quantity unit scales q, so its factor is what 1.0 becomes. A change of pressure
  // unit multiplies p and therefore adds a constant to ln p, so that offset is what 0.0 becomes.
  // If the display number were twice the internal one, the offset would be ln 2, about 0.693.
  units.quantityFactor = DVolumeAds::Definition().units.ToDisplay(1.0);
  units.lnPressureOffset = DLnPressureAbs::Definition().units.ToDisplay(0.0);
  // Capacity and heat are filled in only when their switch is on; otherwise the fields keep the
  // state they have in a fresh STemkinUnits.
  if (options.m_useCapacity != 0)
    units.capacity = DMonolayerCapacity::Definition().units.ToDisplay(options.m_capacity.GetValue());
  if (options.m_useHeat != 0)
    units.heatOfAdsorption = DHeatOfAdsorption::Definition().units.ToDisplay(options.m_heat.GetValue());
  STemkinResult result;
  FitTemkin(points, set.Record().m_analysisTemperature, units, result, messageId);
  return result;
}

CReportDataItemBase* CTemkinReportType::AddValidationItems(CReportPageData& page, const GADList& list,
                                                           CReportDataItemBase* after) {
  // A run that cannot be initialised gets a note instead, and no result is read.
  if (!DoInitReport(list, GetInstanceCount(list))) return AddNotGeneratedNote(list, page, after);
  const STemkinResult& r = GetResult(0);
  // Both limits are strict: a K_T of exactly 1 and a b of exactly 0 pass. FailsValidation repeats
  // the same two conditions, so a change here must be made there too.
  return AddChecks(page, after, {7251, r.bindingConstant < 1.0, 8020, 8021}, {7246, r.b < 0.0, 8022, 8023});
}

bool CTemkinReportType::FailsValidation(const GADList& /*list*/) const {
  const STemkinResult& r = GetResult(0);
  return r.bindingConstant < 1.0 || r.b < 0.0;
}

CReportDataItemBase* CTemkinReportType::EmitTablePart(CReportPageData& page, CReportDataItemBase* anchor) {
  const STemkinResult& r = GetResult(0);
  CReportLabelValueTable results(&page, SUnitAwareText(Text(7242)), 75, 775);
  const CStr energy = Text(10043);
  const auto capacityRow = [&] {
    results.AddRow(SUnitAwareText(Text(7253)), SUnitAwareText(m_capacity.FormatWithUnit()));
  };
  const auto heatRow = [&] { results.AddRow(SUnitAwareText(Text(7254)), SUnitAwareText(m_heat.FormatWithUnit())); };
  // The two switches decide what b means and hence its label and unit. With both it is a plain
  // number, with capacity alone an energy, with heat alone an inverse quantity, and with neither
  // its unit text is built around the quantity unit.
  if (m_useCapacity != 0 && m_useHeat != 0) {
    capacityRow();
    heatRow();
    results.AddNumberPlusMinusRow(7250, 4, r.b, r.bError);
  } else if (m_useCapacity != 0) {
    capacityRow();
    results.AddNumberPlusMinusRow(7246, 4, r.b, r.bError, energy);
  } else if (m_useHeat != 0) {
    heatRow();
    results.AddNumberPlusMinusRow(7247, 6, r.b, r.bError, DInverseVolume().GetUnitLabel());
  } else {
    results.AddNumberPlusMinusRow(7244, 6, r.b, r.bError, FormatId(7245, DVolumeAds().GetUnitLabel()));
  }
  // K_T multiplies a pressure: its unit is the inverse of the pressure unit.
  results.AddNumberPlusMinusRow(7251, 4, r.bindingConstant, r.bindingConstantError,
                                CStr(u"1/") + DPressureAbs().GetUnitLabel());
  results.AddNumberRow(7255, 6, r.line.m_correlation);
  CReportTableData* resultItem = results.PlaceAfter(anchor);

  auto pressures = CDataSetColumn::Create();
  auto quantities = CDataSetColumn::Create();
  auto lnPressures = CDataSetColumn::Create();
  FillColumns(r.isothermPoints, *pressures, *quantities);
  // This column comes from a different vector than the other two, so the rows match only while
  // transformedPoints keeps the order and count of isothermPoints.
  for (const CHVPoint& point : r.transformedPoints) lnPressures->AppendNumber(point.GetX());
  return AddPointTable(page, resultItem,
                       {{UnitTitle(7256, DPressureAbs(0)), &DPressureAbs::Definition(), pressures},
                        {UnitTitle(7257, DVolumeAds(0)), &DVolumeAds::Definition(), quantities},
                        {SUnitAwareText(FormatId(7270, GetUT_GasPressureSym().GetLabel())),
                         &DLnPressureAbs::Definition(), lnPressures}});
}

void CTemkinReportType::AddDataSetCurves(CReportGraphData& graph, size_t i, const SUnitAwareText& name,
                                         bool isotherm) const {
  const STemkinResult& r = GetResult(i);
  // The isotherm plot gets the fitted curve, the Temkin plot the straight line, and the line only
  // if the fit was valid.
  AddModelCurves(graph, i, name, isotherm ? r.isothermPoints : r.transformedPoints,
                 isotherm ? &r.fittedPoints : nullptr, 7258, !isotherm && r.valid ? &r.line : nullptr);
}

CReportDataItemBase* CTemkinReportType::EmitGraphPart(CReportPageData& page, const GADList& list,
                                                      CReportDataItemBase* anchor, bool isotherm) {
  if (isotherm)
    return EmitPlot(page, list, anchor, true, 7283, UnitTitle(8121, DPressureAbs(0)), DPressureAbs::Definition().units,
                    UnitTitle(7272, DVolumeAds(0)), DVolumeAds::Definition().units);
  return EmitPlot(page, list, anchor, false, 7243, SUnitAwareText(FormatId(7271, GetUT_GasPressureSym().GetLabel())),
                  DLnPressureAbs::Definition().units, UnitTitle(7272, DVolumeAds(0)), DVolumeAds::Definition().units);
}
