// The curves of the imported pore data sets that a pore-size plot overlays.
#pragma once

class CReportGraphData;
class CReportType;
class GADList;

enum EImportedCurveKind : int { kImportedCumulative = 0, kImportedDifferential = 1 };

// One curve per imported pore data set of data set 0's sample (series 1 on), on the x axis 1 and the y
// axis 2, with sizes in the small-length display unit; smooth asks for the smoothed differential form.
void AddImportedPoreCurves(const CReportType& type, CReportGraphData& graph, const GADList& list,
                           EImportedCurveKind kind, bool smooth);
