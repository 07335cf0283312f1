// What the isotherm-model report types (Freundlich, Temkin) share: the run's heading of a data set,
// the axis ranges of a plot from its options, and the point columns of a curve.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gas/models/HVPoint.h"

class CDataSetColumn;
class CPlotData;
class CReport;
class GAD;
struct SReportGraphAxis;

// 5422 for the sample; 5417, then 5416 with the overlay's compact path.
void AddDataSetHeading(CReport& report, const GAD& set, uint32_t index);
// Auto-scaled axes, or the stored limits (x exchanged and marked reversed when its maximum is below its
// minimum; y never reversed).
void SetPlotRanges(SReportGraphAxis& x, SReportGraphAxis& y, const CPlotData& plot);
// The x and y columns of the points.
void FillColumns(const std::vector<CHVPoint>& points, CDataSetColumn& xs, CDataSetColumn& ys);
