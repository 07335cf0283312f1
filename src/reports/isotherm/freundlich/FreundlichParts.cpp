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
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/text/ReportTextData.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// log10 of the display unit factors of quantity and pressure.
double LogQuantityOffset() { return DLogVolumeAds::Definition().units.ToDisplay(0.0); }
// On a log scale a unit factor becomes an added term. Converting 0, the logarithm of 1, therefore
// returns that term alone, which is what FitFreundlich expects as an offset.
double LogPressureOffset() { return DLogPressureAbs::Definition().units.ToDisplay(0.0); }

}  // namespace

SFreundlichResult CFreundlichReportType::ComputeDataSet(const GAD& set, uint32_t* messageId) const {
  // The options stored with the data set's own sample take precedence; this report's options serve
  // only when the set has none. Overlays can thus be fitted with different settings.
  const auto* own = dynamic_cast<const CFreundlichReportType*>(set.FindReportType(kReportTypeId));
  const CFreundlichReportType& options = own ? *own : *this;
  TPointPairs pairs;
  set.GetPlotPoints(pairs, kAbsoluteColumn, options);
  std::vector<CHVPoint> points;
  for (const auto& [p, q] : pairs) points.emplace_back(p, q);
  // The capacity is converted to its display unit because the constant it divides is in display
  // units too. A 0 tells FitFreundlich not to divide.
  const double capacity =
      options.m_useCapacity != 0 ? DMonolayerCapacity::Definition().units.ToDisplay(options.m_capacity.GetValue()) : 0;
  SFreundlichResult result;
  // The return value is not needed: a failed fit shows in the result's valid flag, and messageId
  // receives the text id when the caller passed a pointer.
  FitFreundlich(points, {LogQuantityOffset(), LogPressureOffset(), capacity}, result, messageId);
  return result;
}

// Validation.

CReportDataItemBase* CFreundlichReportType::AddValidationItems(CReportPageData& page, const GADList& list,
                                                               CReportDataItemBase* after) {
  // The run has to come before GetResult(0), which the checks read. If it fails, a note takes the
  // place of the checks.
  if (!DoInitReport(list, GetInstanceCount(list))) return AddNotGeneratedNote(list, page, after);
  const SFreundlichResult& r = GetResult(0);
  // An exponent of 0.8 trips the first check. So would a result whose fit failed, since its
  // exponent stays at 0.0.
  return AddChecks(page, after, {7214, r.exponent < 1.0, 8024, 8025}, {7216, r.constant < 0.0, 8026, 8027});
}

// Applies the same two conditions as AddValidationItems, so a changed limit has to be changed in
// both. It does not start a run itself and judges what GetResult(0) returns at that moment.
bool CFreundlichReportType::FailsValidation(const GADList& /*list*/) const {
  const SFreundlichResult& r = GetResult(0);
  return r.exponent < 1.0 || r.constant < 0.0;
}

// Parts.

CReportDataItemBase* CFreundlichReportType::EmitTablePart(CReportPageData& page, CReportDataItemBase* anchor) {
  const SFreundlichResult& r = GetResult(0);
  CReportLabelValueTable results(&page, SUnitAwareText(Text(7212)), 75, 775);
  // A constant of 1.5 with error 0.02 reads "1.5000 ± 0.0200".
  const CStr constant = FormatStr(CStr(u"%1$.4f \u00b1 %2$.4f"), r.constant, r.constantError);
  // With a capacity in use the fit has already divided the constant by it, so that row carries no
  // quantity unit and the capacity is listed above it.
  if (m_useCapacity != 0) {
    results.AddRow(SUnitAwareText(Text(7217)), SUnitAwareText(m_capacity.FormatWithUnit()));
    results.AddTextRowById(7215, constant);
  } else {
    // K is in display units already: only the unit label follows it.
    results.AddTextRowById(7216, constant + u" " + DVolumeAds().GetUnitLabel());
  }
  results.AddNumberPlusMinusRow(7214, 4, r.exponent, r.exponentError);
  results.AddNumberRow(7221, 6, r.line.m_correlation);
  // The results block is placed first because its item is the anchor for the point table below.
  CReportTableData* resultItem = results.PlaceAfter(anchor);

  // Each point with its own logarithms; a point without them shows none.
  auto pressures = CDataSetColumn::Create();
  auto quantities = CDataSetColumn::Create();
  auto logPressures = CDataSetColumn::Create();
  auto logQuantities = CDataSetColumn::Create();
  // Walks all the points of the data set, not logPoints, which leaves some out. With (0, 5) as the
  // first point, logPoints[0] would belong to the second row.
  for (const CHVPoint& point : r.isothermPoints) {
    pressures->AppendNumber(point.GetX());
    quantities->AppendNumber(point.GetY());
    // The same condition as in FitFreundlich, so the rows that show logarithms are exactly the
    // points the line was fitted to. NaN fills the other rows and keeps the four columns aligned.
    const bool logs = point.GetX() > 0 && point.GetY() > 0;
    logPressures->AppendNumber(logs ? std::log10(point.GetX()) : std::numeric_limits<double>::quiet_NaN());
    logQuantities->AppendNumber(logs ? std::log10(point.GetY()) : std::numeric_limits<double>::quiet_NaN());
  }
  return AddPointTable(page, resultItem,
                       {{UnitTitle(7222, DPressureAbs(0)), &DPressureAbs::Definition(), pressures},
                        {UnitTitle(7223, DVolumeAds(0)), &DVolumeAds::Definition(), quantities},
                        {SUnitAwareText(FormatId(7224, GetUT_GasPressureSym().GetLabel())),
                         &DLogPressureAbs::Definition(), logPressures},
                        {SUnitAwareText(Text(7225)), &DLogVolumeAds::Definition(), logQuantities}});
}

// The isotherm plot gets the measured points and the fitted curve, the log plot the logarithms and
// the regression line. The line is passed only for a valid fit; after a failed one fittedPoints is
// empty, so the isotherm plot has no fitted points either.
void CFreundlichReportType::AddDataSetCurves(CReportGraphData& graph, size_t i, const SUnitAwareText& name,
                                             bool isotherm) const {
  const SFreundlichResult& r = GetResult(i);
  AddModelCurves(graph, i, name, isotherm ? r.isothermPoints : r.logPoints, isotherm ? &r.fittedPoints : nullptr, 7218,
                 !isotherm && r.valid ? &r.line : nullptr);
}

CReportDataItemBase* CFreundlichReportType::EmitGraphPart(CReportPageData& page, const GADList& list,
                                                          CReportDataItemBase* anchor, bool isotherm) {
  // The two plots differ in titles and axis units. The log plot takes its units from the log
  // definitions, where a change of unit shifts a value instead of scaling it.
  if (isotherm)
    return EmitPlot(page, list, anchor, true, 7236, UnitTitle(8121, DPressureAbs(0)), DPressureAbs::Definition().units,
                    UnitTitle(7223, DVolumeAds(0)), DVolumeAds::Definition().units);
  return EmitPlot(page, list, anchor, false, 7213, SUnitAwareText(FormatId(7226, GetUT_GasPressureSym().GetLabel())),
                  DLogPressureAbs::Definition().units, UnitTitle(7227, DVolumeAds(0)),
                  DLogVolumeAds::Definition().units);
}
