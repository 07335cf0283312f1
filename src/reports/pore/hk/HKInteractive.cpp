// What the interactive HK window asks of the type: its graph's axes and curves, their refill from the
// engines of the last run, and the summary rows.
#include "calc/pores/PoreDistribution.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GAD.h"
#include "reports/pore/hk/HKReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "sample/document/GasAdsSample.h"

namespace {

// Sets up the graph of the interactive HK window, refills its curves after a run and writes the
// summary rows. SetupInteractiveGraph creates the axes with ids 1, 2 and 3 and then two curves per
// data set, cumulative before differential, followed by the imported sets' pairs.
// RefreshInteractiveCurves finds the axes by id but the curves by position alone. The two methods
// must therefore walk the sets in the same order and under the same conditions.
CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// Looks at the sample of the first data set only. Null means an empty list, no sample or report
// options of another type, and the callers then leave out the imported curves.
const CImportedPoreDataSetList* ImportedSets(const GADList& list) {
  const GAD* first = list.GetAt(0);
  CGasAdsSample* sample = first ? first->GetSample() : nullptr;
  auto* options = sample ? dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions()) : nullptr;
  return options ? &options->GetImported() : nullptr;
}

SReportGraphAxis* FixedMinimumAxis(CReportGraphData& graph, int kind, int id, const char16_t* name) {
  SReportGraphAxis* axis = graph.AddAxisText(kind, id, SUnitAwareText(CStr(name)));
  // Widths and volumes start at 0 (the axis default, 0.1, would cut the foot of the curves).
  axis->SetAutoRange(false, true);
  // The present maximum is passed back in, so only the lower end changes here.
  axis->SetRange(0.0, axis->maximum);
  return axis;
}

}  // namespace

// Each axis may be null and is then skipped, because the refresh passes on whatever FindAxis
// answers. The titles are rebuilt from the current length label, so a changed unit shows at the
// next refresh.
void CHKReportType::SetInteractiveAxisTitles(SReportGraphAxis* x, SReportGraphAxis* y, SReportGraphAxis* y2) const {
  const CStr length = GetUT_SmallLength().GetLabel();
  if (x) x->title = SUnitAwareText(FormatId(5924, length));
  if (y) y->title = SUnitAwareText(Text(5922));
  if (y2) y2->title = SUnitAwareText(FormatId(5923, length));
}

void CHKReportType::SetupInteractiveGraph(CReportGraphData& graph, const GADList& list) const {
  graph.SetTitle(SUnitAwareText(Text(5920)));
  SReportGraphAxis* x = FixedMinimumAxis(graph, SReportGraphAxis::kBottom, 1, u"X-Axis");
  SReportGraphAxis* y = FixedMinimumAxis(graph, SReportGraphAxis::kLeft, 2, u"Y-Axis");
  SReportGraphAxis* y2 = FixedMinimumAxis(graph, SReportGraphAxis::kRight, 3, u"Y-Axis 2");
  SetInteractiveAxisTitles(x, y, y2);
  const CStr cumulative = CStr(u" : ").Concat(Text(5797));
  const CStr differential = CStr(u" : ").Concat(FormatId(5798, GetUT_SmallLength().GetLabel()));
  const int count = GetInstanceCount(list);
  for (int k = 0; k < count; ++k) {
    const GAD* set = list.GetAt(static_cast<uint32_t>(k));
    const CStr title = set ? set->GetTitle() : CStr();
    // Both curves of a set share series number k; the cumulative one is tied to axis 2 and the
    // differential one to axis 3 on the right.
    AddCurve(graph, SUnitAwareText(title.Concat(cumulative)), 1, 2, k, 0, false, 0);
    AddCurve(graph, SUnitAwareText(title.Concat(differential)), 1, 3, k, 0, false, 1);
  }
  const CImportedPoreDataSetList* imported = ImportedSets(list);
  // Must stay the same test as in RefreshInteractiveCurves, or the positions there no longer match
  // the curves added here.
  if (!IsInteractive() || !HasInteractiveExtras() || !imported) return;
  for (uint32_t i = 0; i < imported->GetCountForReports(); ++i) {
    const CStr name = imported->GetAt(i)->GetName();
    // Imported series continue after the data sets: with 2 data sets the first imported set gets
    // series 2.
    const int series = count + static_cast<int>(i);
    AddCurve(graph, SUnitAwareText(name.Concat(cumulative)), 1, 2, series, 0, false, 0);
    AddCurve(graph, SUnitAwareText(name.Concat(differential)), 1, 3, series, 0, false, 1);
  }
}

void CHKReportType::RefreshInteractiveCurves(CReportGraphData& graph, const GADList& list) const {
  SetInteractiveAxisTitles(graph.FindAxis(1), graph.FindAxis(2), graph.FindAxis(3));
  const int count = GetInstanceCount(list);
  size_t next = 0;
  for (int k = 0; k < count; ++k) {
    // Same order as at creation, so set k owns the curves at positions 2k and 2k + 1.
    for (bool differential : {false, true}) {
      SReportCurve* curve = graph.GetCurve(next++);
      if (!curve) return;
      // Cleared before filling because FillHKCurve adds nothing for a failed calculation; the
      // points of the previous run would otherwise stay on the graph.
      curve->ClearPoints();
      FillHKCurve(*curve, differential, GetCalc(static_cast<size_t>(k)), k);
    }
  }
  const CImportedPoreDataSetList* imported = ImportedSets(list);
  if (!IsInteractive() || !HasInteractiveExtras() || !imported) return;
  for (uint32_t i = 0; i < imported->GetCountForReports(); ++i) {
    const CImportedPoreDataSet& set = *imported->GetAt(i);
    CImportedPoreDistribution distribution(set.GetSizes(), set.GetIncrements());
    // The end values belong to the set, not to its size and increment arrays, and are handed over
    // before either curve is filled.
    distribution.m_startValue = set.GetFirst();
    distribution.m_endValue = set.GetLast();
    for (int mode : {CImportedPoreDistribution::kCurveCumulative, CImportedPoreDistribution::kCurveDifferential}) {
      SReportCurve* curve = graph.GetCurve(next++);
      if (!curve) return;
      distribution.FillCurve(*curve, mode, GetUT_SmallLength(), true, m_smoothDistribution != 0);
    }
  }
}

void CHKReportType::AddInteractiveSummaryRows(CReportLabelValueTable& table) const {
  // Only the first data set is summarised. A status of kTooFewPressures or above gives a single
  // text row in place of the results.
  const CHKCalc& calc = GetCalc(0);
  if (calc.m_status >= CHKCalc::kTooFewPressures) {
    table.AddTextRowByIds(5063, 5065);
    return;
  }
  table.AddNumberRow(5871, 6, calc.m_totalVolume, Text(1860));
  table.AddNumberRow(5872, 9, calc.m_totalVolumePressure);
  table.AddTextRow(Text(5873), DPoreWidth3(calc.m_medianWidth).FormatWithUnit());
}
