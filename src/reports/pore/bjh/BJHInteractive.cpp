// The graph of the interactive BJH and Dollimore-Heal window: its axes scaled as a default plot's, and
// two curves per data set of the run and per imported pore data set.
#include "calc/pores/PoreDistribution.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GAD.h"
#include "reports/pore/bjh/BJHReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "sample/document/GasAdsSample.h"

namespace {

// The curve indexes of the two quantities of each view.
int FirstCurve(bool byVolume) { return byVolume ? 0 : 3; }
// Together with FirstCurve this pairs the cumulative curve with the log differential one: indexes
// 0 and 2 for volume, 3 and 5 for area. Axis titles and curve data both use these indexes and so
// stay in step.
int SecondCurve(bool byVolume) { return byVolume ? 2 : 5; }

// Each link from the list to the options may be absent: an empty list, a set without a sample, or
// options of another class. The result is null in those cases, and the caller must test it. The
// list returned belongs to the options.
const CImportedPoreDataSetList* ImportedSets(const GADList& list) {
  const GAD* first = list.GetAt(0);
  CGasAdsSample* sample = first ? first->GetSample() : nullptr;
  auto* options = sample ? dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions()) : nullptr;
  return options ? &options->GetImported() : nullptr;
}

}  // namespace

// Sets up the frame and axes only. RefreshInteractiveGraph clears and refills the curves and
// leaves the axes alone, so this has to run first: the curves refer to axes 1, 2 and 3 by number.
void CBJHBaseReportType::BuildInteractiveGraph(bool byVolume, CReportGraphData& graph, const GADList& /*list*/) const {
  graph.SetRect(SItemRect{75, 0, 775, 650}, false);
  graph.SetTitle(SUnitAwareText(CStr::CStrFromId(byVolume ? 3101 : 3139)));
  const CStr word = GetUnitSelection_BJHPoreDim()->GetSelectedText();
  SReportGraphAxis* x = graph.AddAxisText(SReportGraphAxis::kBottom, 1,
                                          SUnitAwareText(FormatId(5475, word, GetUT_SmallLength().GetLabel())));
  SReportGraphAxis* y =
      graph.AddAxisText(SReportGraphAxis::kLeft, 2, SUnitAwareText(GetYAxisTitle(FirstCurve(byVolume))));
  SReportGraphAxis* y2 =
      graph.AddAxisText(SReportGraphAxis::kRight, 3, SUnitAwareText(GetYAxisTitle(SecondCurve(byVolume))));
  // A default plot: both ranges automatic, the size axis logarithmic, the y axes from 0.
  x->SetAutoRange(true, true);
  x->linear = 0;
  for (SReportGraphAxis* axis : {y, y2}) {
    // The lower end is fixed and only the upper one follows the data, so that both y axes start at
    // the same zero line.
    axis->SetAutoRange(false, true);
    axis->minimum = 0.0;
  }
}

void CBJHBaseReportType::RefreshInteractiveGraph(bool byVolume, CReportGraphData& graph, const GADList& list) const {
  graph.ClearCurves();
  const int count = GetInstanceCount(list);
  for (int i = 0; i < count; ++i) {
    const GAD* set = list.GetAt(static_cast<uint32_t>(i));
    const CStr title = set ? set->GetTitle() : CStr();
    SReportCurve* first = AddCurve(graph, SUnitAwareText(title), 1, 2, i, 0, false, 0);
    FillPlotCurve(*first, FirstCurve(byVolume), static_cast<size_t>(i));
    SReportCurve* second = AddCurve(graph, SUnitAwareText(title), 1, 3, i, 0, false, 1);
    FillPlotCurve(*second, SecondCurve(byVolume), static_cast<size_t>(i));
  }
  const CImportedPoreDataSetList* imported = ImportedSets(list);
  // Imported data is drawn only in the volume view. The null test is needed because ImportedSets
  // may find no options.
  if (!byVolume || !IsInteractive() || !HasInteractiveExtras() || !imported) return;
  const CUnitList units = GetUT_SmallLength().Compose(GetUT_BJHPoreDim());
  for (uint32_t k = 0; k < imported->GetCountForReports(); ++k) {
    const CImportedPoreDataSet& set = *imported->GetAt(k);
    CImportedPoreDistribution distribution(set.GetSizes(), set.GetIncrements());
    // The end values are set apart from the constructor and must be in place before either
    // FillCurve call below.
    distribution.m_startValue = set.GetFirst();
    distribution.m_endValue = set.GetLast();
    // Numbering continues after the run's own data sets, so with two sets the first import is
    // series 2. Both of its curves share that number.
    const int series = count + static_cast<int>(k);
    SReportCurve* cumulative = AddCurve(graph, SUnitAwareText(set.GetName()), 1, 2, series, 0, false, 0);
    // The same two option tests as in EngineValues, so imported curves follow the cumulative
    // direction and the choice of differential used for the measured ones.
    distribution.FillCurve(*cumulative, CImportedPoreDistribution::kCurveCumulative, units,
                           GetCumulativePlotData() == 0, GetPoreDimensionFlag() != 0);
    SReportCurve* perLog = AddCurve(graph, SUnitAwareText(set.GetName()), 1, 3, series, 0, false, 1);
    distribution.FillCurve(*perLog, CImportedPoreDistribution::kCurveLogDifferential, units,
                           GetCumulativePlotData() == 0, GetPoreDimensionFlag() != 0);
  }
}
