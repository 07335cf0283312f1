// The DFT types' result rows, summary tables, distribution and fit curves, reference points and the
// interactive result graph.
#include <algorithm>

#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GAD.h"
#include "reports/pore/dft/DFTReportType.h"
#include "reports/pore/dft/DFTResultGraph.h"
#include "reports/pore/dft/DFTSubReports.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportColumnTable.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "sample/document/GasAdsSample.h"

namespace {

// Turns finished DFT calculations into what the report shows: label rows, a summary table, curve
// points and the interactive result graph. Table texts carry typed values with their units, while
// AddResultCurve converts plain numbers to display units before adding them. The summary and the
// totals read data set 0 through GetCalc, which supplies an empty calculation when none is stored,
// so they need no check of their own. The result graph is drawn by the part at index 2 of m_parts,
// and imported data sets join it once the data sets and the smoothing sweep are complete.
CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// T serves just as the carrier of a unit definition: a temporary is built to reach its units, and
// the result is a bare number. Column and curve numbers carry no unit themselves, so the heading
// or axis must name the same unit.
template <typename T>
double Shown(double value) {
  return T(value).GetDefinition().units.ToDisplay(value);
}

// A text with one typed value, "{%0%}" standing for the value and its unit.
template <typename T>
SUnitAwareText ValueText(uint32_t id, double value) {
  // The placeholder is passed as its own argument so that it survives FormatId unchanged. The
  // number is filled in later by SUnitAwareText, which still knows its type and can therefore
  // follow a change of units.
  return SUnitAwareText(FormatId(id, CStr(u"{%0%}")), {T(value)});
}

}  // namespace

// Shared by the pore, isotherm and surface-energy tables. The two reference rows depend on the
// calculation's m_dual, not on the report's options, so they describe what was really computed.
// The description comes from ResetReference and is empty if the reference sample could not be
// opened.
void CDFTReportType::AddCalcHeaderRows(CReportLabelValueTable& table, const CDFTCalc& calc) const {
  table.AddTextRow(CStr(), FormatId(7404, DFTCategoryName(m_model.m_kind), m_model.m_text3));
  table.AddTextRow(CStr(), FormatId(7405, m_model.m_identifier));
  if (calc.m_dual != 0) {
    table.AddTextRow(CStr(), Text(7414).Concat(m_referenceDescription));
    table.AddTextRow(CStr(), Text(7413).Concat(m_referenceModel.m_identifier));
  }
  if (IsPoreSizeReport()) table.AddTextRow(CStr(), Text(7408).Concat(u" ").Concat(GetBranchText()));
  table.AddTextRow(CStr(), FormatId(7406, CDFTRegularization(calc.m_lambda).GetText()));
  table.AddRow(SUnitAwareText(CStr()), ValueText<DVolumeAdsErr>(7464, calc.FitStandardDeviation()));
}

// Expects a table built with five columns: label, comparison sign, width, colon and value. The
// widths add up to 550, within the 700 between the edges 75 and 775 that the callers pass.
void CDFTReportType::FillPoreSummaryTable(CReportColumnTable& table, const CDFTCalc& calc) const {
  static constexpr int32_t kWidths[] = {225, 50, 100, 50, 125};
  for (uint16_t i = 0; i < 5; ++i) {
    table.SetColumnHeadingText(i, SUnitAwareText(CStr()));
    if (auto info = table.GetColumnInfo(i)) info->width = kWidths[i];
  }
  const uint32_t n = calc.m_widths.GetCount();
  // Widths are taken as stored in rising order, so the first and last entries are the limits. An
  // empty result gives empty limit texts instead of an access to element n - 1, which would wrap
  // for n = 0.
  const CStr smallest = n ? DPoreWidth(calc.m_widths[0]).FormatWithUnit() : CStr();
  const CStr largest = n ? DPoreWidth(calc.m_widths[n - 1]).FormatWithUnit() : CStr();
  const auto row = [&table](uint32_t label, const char16_t* comparison, const CStr& width,
                            const SUnitAwareText& value) {
    table.AppendCellText(0, SUnitAwareText(Text(label)));
    table.AppendCellText(1, SUnitAwareText(CStr(comparison)));
    table.AppendCellText(2, SUnitAwareText(width));
    table.AppendCellText(3, SUnitAwareText(CStr(u":")));
    table.AppendCellText(4, value);
  };
  // The rows for pores beyond the model's limits appear just when the calculation flagged them as
  // excluded. The two totals appear in either case.
  if (calc.m_narrowerExcluded) row(7490, u"<", smallest, ValueText<DDFTPoreVolume>(7495, calc.m_volumeBelow));
  row(7491, u"<=", largest, ValueText<DDFTPoreVolume>(7495, calc.TotalVolume()));
  if (calc.m_widerExcluded) row(7492, u">", largest, ValueText<DDFTSurfaceArea>(7494, calc.m_areaBeyond));
  row(7493, u">=", smallest, ValueText<DDFTSurfaceArea>(7494, calc.TotalArea()));
}

void CDFTReportType::FillSurfaceEnergySummaryTable(CReportLabelValueTable& table, const CDFTCalc& calc) const {
  table.AddRow(SUnitAwareText(CStr()), ValueText<DDFTSurfaceArea>(7481, calc.TotalArea()));
}

// The item returned is the new end of the page's chain; the caller places the next item after it.
// Both table kinds span 75 to 775.
CReportDataItemBase* CDFTReportType::AddSummaryTable(CReportPageData& page, CReportDataItemBase* after) const {
  const std::shared_ptr<CDFTCalc> calc = GetCalc(0);
  if (IsPoreSizeReport()) {
    CReportColumnTable table(&page, SUnitAwareText(CStr(u" ")), 5, 75, 775);
    FillPoreSummaryTable(table, *calc);
    return table.PlaceAfter(after);
  }
  CReportLabelValueTable table(&page, SUnitAwareText(CStr()), 75, 775);
  FillSurfaceEnergySummaryTable(table, *calc);
  return table.PlaceAfter(after);
}

// Hands out stored values without conversion to display units, unlike AddResultCurve. A missing
// calculation leaves the series untouched, including its name, and the shorter array limits the
// number of points.
void CDFTReportType::GetIncrementalDistribution(SNamedDataSeries& series, size_t i) const {
  if (i >= m_calcs.size() || !m_calcs[i]) return;
  const CDFTCalc& calc = *m_calcs[i];
  series.name = CStr(u"incremental distribution");
  const uint32_t n = std::min(calc.m_widths.GetCount(), calc.m_volumeIncrements.GetCount());
  for (uint32_t j = 0; j < n; ++j) {
    series.xs.push_back(calc.m_widths[j]);
    series.ys.push_back(calc.m_volumeIncrements[j]);
  }
}

double CDFTReportType::GetTotalSurfaceArea() const { return GetCalc(0)->TotalArea(); }
double CDFTReportType::GetTotalPoreVolume() const { return GetCalc(0)->TotalVolume(); }

void CDFTReportType::AddResultCurve(SReportCurve& curve, const CDFTCalc& calc, int plotType) {
  curve.ClearPoints();
  // The numbers are the values of CDFTResultGraph::EType. Choices 0, 1 and 8 name no quantity of
  // the calculation itself, so the curve stays empty for them; their data comes from other
  // sources.
  if (plotType < 2 || plotType == 8 || plotType > 10) return;
  // A smoothed line overshoots between the steps of a cumulative curve, which never falls: straight lines.
  if (plotType == 2 || plotType == 5) curve.SetLineOption(0);
  const uint32_t n = calc.m_widths.GetCount();
  std::vector<double> y;
  for (uint32_t i = 0; i < n; ++i) {
    switch (plotType) {
      case 2: y.push_back(Shown<DDFTSurfaceArea>(calc.m_cumulativeArea.GetAt(i))); break;
      case 3: y.push_back(Shown<DDFTSurfaceArea>(calc.m_areaIncrements.GetAt(i))); break;
      case 4: y.push_back(Shown<DDFTSurfaceArea>(calc.AreaPerLogWidth(i))); break;
      case 5: y.push_back(Shown<DDFTPoreVolume>(calc.m_cumulativeVolume.GetAt(i))); break;
      case 6: y.push_back(Shown<DDFTPoreVolume>(calc.m_volumeIncrements.GetAt(i))); break;
      case 7: y.push_back(Shown<DDFTPoreVolume>(calc.VolumePerLogWidth(i))); break;
      case 9:
        // For kind 1 the x axis is an energy, not a length, so the inverse length unit does not
        // apply and the value goes through unconverted.
        y.push_back(calc.m_kind == 1 ? calc.AreaPerWidth(i) : GetUT_SmallLength_Inv().ToDisplay(calc.AreaPerWidth(i)));
        break;
      // After the check at the top, type 10 is the remaining one that gets here.
      default: y.push_back(GetUT_SmallLength_Inv().ToDisplay(calc.VolumePerWidth(i))); break;
    }
  }
  for (uint32_t i = 0; i < n; ++i) {
    const double w = calc.m_widths[i];
    // m_widths holds adsorption energies when m_kind is not 0, so the same array needs a different
    // unit for x.
    curve.AddPoint(calc.m_kind != 0 ? Shown<DSurfaceEnergy>(w) : Shown<DPoreWidth>(w), y[i]);
  }
}

// Adds the rows from up to but not including to, cut at the number of fitted rows. An empty or
// reversed range leaves a cleared curve.
void CDFTReportType::AddFitCurve(SReportCurve& curve, const CDFTCalc& calc, uint32_t from, uint32_t to) {
  curve.ClearPoints();
  const auto count = static_cast<uint16_t>(calc.m_fitPressures.GetCount());
  for (uint32_t i = from; i < to && i < count; ++i)
    curve.AddPoint(calc.m_fitPressures.GetAt(i), calc.m_fitQuantities.GetAt(i));
}

// The fit arrays hold the first model's rows followed by the second's. With m_firstModelRows = 40
// and 60 rows in total, this part takes rows 0 to 39 and the second part rows 40 to 59. A negative
// count is raised to 0 first, as the cast would otherwise turn it into a huge index.
void CDFTReportType::AddFitCurveFirstPart(SReportCurve& curve, const CDFTCalc& calc) {
  AddFitCurve(curve, calc, 0, static_cast<uint32_t>(std::max(calc.m_firstModelRows, 0)));
}

void CDFTReportType::AddFitCurveSecondPart(SReportCurve& curve, const CDFTCalc& calc) {
  AddFitCurve(curve, calc, static_cast<uint32_t>(std::max(calc.m_firstModelRows, 0)), calc.m_fitPressures.GetCount());
}

void CDFTReportType::AddReferencePoints(SReportCurve* curve) const {
  if (!curve) return;
  curve->ClearPoints();
  for (const auto& [p, q] : m_referencePoints) curve->AddPoint(Shown<DPressureRel>(p), Shown<DVolumeAds>(q));
}

// Adds the points and then a parallel column with 1 for a point used in the fit and 0 for one left
// out. A point counts as used when it lies within the reference range, limits included, and its
// flag is 0; points beyond the end of the flag list count as unflagged.
void CDFTReportType::AddReferencePointFlags(SReportCurve* curve) const {
  AddReferencePoints(curve);
  if (!curve || !curve->GetXColumn() || curve->GetXColumn()->GetNumbers().empty()) return;
  auto mask = CDataSetColumn::Create();
  const std::vector<double>& xs = curve->GetXColumn()->GetNumbers();
  for (size_t i = 0; i < xs.size(); ++i) {
    const uint16_t flag = i < m_referencePointFlags.size() ? m_referencePointFlags[i] : 0;
    const bool used = m_referenceRange.GetStart() <= xs[i] && xs[i] <= m_referenceRange.GetEnd() && flag == 0;
    mask->AppendNumber(used ? 1.0 : 0.0);
  }
  curve->SetColumn(SReportCurve::kSlotSelection, mask, 0);
}

// Rebuilds the curves from scratch, so it may be called after each step of the interactive run.
void CDFTReportType::DrawInteractivePoreGraph(CReportGraphData& graph, const GADList& list) {
  auto* part = dynamic_cast<CDFTResultGraph*>(m_parts->GetAt(2));
  if (!part) return;
  graph.ClearCurves();
  part->FillInteractiveGraph(graph, m_calcs, list);
  if (!IsPoreSizeReport() || !IsInteractive() || !IsComplete(list)) return;
  const GAD* first = list.GetAt(0);
  CGasAdsSample* sample = first ? first->GetSample() : nullptr;
  auto* options = sample ? dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions()) : nullptr;
  if (!options) return;
  // Counted before the first imported curve is added, so the index follows the calculated curves
  // and stays the same for the imported ones.
  const int n = static_cast<int>(graph.GetCurves().size());
  const CImportedPoreDataSetList& sets = *options->GetImportedDataSets();
  // Every imported set takes the same style index, its differential curve the lighter colour.
  const auto add = [&](const CImportedPoreDataSet& set, uint32_t label, int yAxis, int shade, int plotType) {
    SReportCurve* curve =
        graph.AddCurveWithData(SUnitAwareText(FormatStr(CStr(u"%1% : %2%"), set.GetName(), Text(label))),
                               CDataSetColumn::Create(), 1, CDataSetColumn::Create(), yAxis);
    curve->ApplyDefaultStyle(SReportCurve::kLineAndMarkers, n, shade);
    set.FillCurve(*curve, CDFTResultGraph::GetImportedDistributionKind(plotType), GetUT_SmallLength(), false, false);
  };
  for (uint32_t k = 0; k < sets.GetCountForReports(); ++k) {
    add(*sets.GetAt(k), 7568, 2, 0, 5);
    add(*sets.GetAt(k), 7577, 3, 1, 10);
  }
}

void CDFTReportType::FillGoodnessVsSmoothing(CReportGraphData& graph) {
  // Passes the sweep, not m_calcs: the points differ in smoothing for one data set, not in data
  // set.
  m_goodnessVsSmoothing->FillInteractiveGraph(graph, m_sweep);
}

void CDFTReportType::SetUpGoodnessVsSmoothingAxes(CReportGraphData& graph) {
  m_goodnessVsSmoothing->SetUpInteractiveAxes(graph);
}

void CDFTReportType::SetUpResultGraphAxes(CReportGraphData& graph) {
  if (auto* part = dynamic_cast<CDFTResultGraph*>(m_parts->GetAt(2))) part->SetUpInteractiveAxes(graph);
}
