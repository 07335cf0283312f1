// The curves of the imported pore data sets that a pore-size plot overlays.
#pragma once

class CReportGraphData;
class CReportType;
class CUnitList;
class GADList;

// One curve per imported pore data set of data set 0's sample (series 1 on), on the x axis 1 and the y
// axis 2, filled by the set's distribution in the curve mode (CImportedPoreDistribution::ECurveMode) with
// sizes in the units' display unit; the options are the cumulative direction (largest pores first) and
// the smoothed differential form.
void AddImportedPoreCurves(const CReportType& type, CReportGraphData& graph, const GADList& list, int curveMode,
                           const CUnitList& units, bool cumulativeOption, bool differentialOption);
