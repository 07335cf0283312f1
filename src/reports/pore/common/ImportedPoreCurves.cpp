/*
 * Overlays imported pore data on a plot by wrapping each imported set in a distribution and
 * letting that fill a new curve. The sets come from the report options of the first data set's
 * sample, and the caller's mode, units and options apply to all of them alike.
 */
#include "reports/pore/common/ImportedPoreCurves.h"

#include "calc/pores/PoreDistribution.h"
#include "foundation/numbers/UnitSelection.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/ReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "sample/document/GasAdsSample.h"

void AddImportedPoreCurves(const CReportType& type, CReportGraphData& graph, const GADList& list, int curveMode,
                           const CUnitList& units, bool cumulativeOption, bool differentialOption) {
  const GAD* first = list.GetAt(0);
  CGasAdsSample* sample = first ? first->GetSample() : nullptr;
  auto* options = sample ? dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions()) : nullptr;
  // A missing data set, sample or options object of the expected class ends here, and the graph
  // gets no overlay.
  if (!options) return;
  const CImportedPoreDataSetList& sets = options->GetImported();
  for (uint32_t k = 0; k < sets.GetCountForReports(); ++k) {
    const CImportedPoreDataSet* set = sets.GetAt(k);
    SReportCurve* curve =
        type.AddCurve(graph, SUnitAwareText(set->GetName()), 1, 2, static_cast<int>(k + 1), 0, false, 0);
    // Only this set is skipped. The series number follows k, so later curves keep their numbers.
    if (!curve) continue;
    CImportedPoreDistribution distribution(set->GetSizes(), set->GetIncrements());
    distribution.m_startValue = set->GetFirst();
    distribution.m_endValue = set->GetLast();
    distribution.FillCurve(*curve, curveMode, units, cumulativeOption, differentialOption);
  }
}
