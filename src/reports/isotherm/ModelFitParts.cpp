/*
 * Stateless helpers that work on the objects handed to them: messages are appended to the report,
 * options are written into two axes, and points are appended to two columns. None depends on
 * another having run.
 */
#include "reports/isotherm/ModelFitParts.h"

#include <utility>

#include "reports/framework/options/PlotData.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/run/Report.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/tables/DataSetColumn.h"
#include "sample/document/GasAdsSample.h"

namespace {

constexpr int kCompactNameLength = 54;

}  // namespace

void AddDataSetHeading(CReport& report, const GAD& set, uint32_t index) {
  if (index == 0) {
    report.AddErrorFromId(5422);
    return;
  }
  // The two messages form one heading, so their order matters. A set without a sample still gets
  // it, with an empty path.
  report.AddErrorFromId(5417);
  CGasAdsSample* sample = set.GetSample();
  report.AddError(
      CStr::CStrFromId(5416).Concat(sample ? sample->GetFileName().GetCompactPath(kCompactNameLength) : CStr()));
}

void SetPlotRanges(SReportGraphAxis& x, SReportGraphAxis& y, const CPlotData& plot) {
  x.reversed = 0;
  if (plot.GetFlag(kPlotAutoX) != 0) {
    x.SetAutoRange(true, true);
  } else {
    x.SetAutoRange(false, false);
    double low = plot.GetPoint(kPlotMinimum).x, high = plot.GetPoint(kPlotMaximum).x;
    // Limits stored as 400 to 100 become the range 100 to 400 with the reversed mark set.
    if (high < low) {
      std::swap(low, high);
      x.reversed = 1;
    }
    x.SetRange(low, high);
  }
  if (plot.GetFlag(kPlotAutoY) != 0) {
    y.SetAutoRange(true, true);
  } else {
    y.SetAutoRange(false, false);
    y.SetRange(plot.GetPoint(kPlotMinimum).y, plot.GetPoint(kPlotMaximum).y);
  }
  y.reversed = 0;
}

// Appends without clearing, so the columns should come in empty.
void FillColumns(const std::vector<CHVPoint>& points, CDataSetColumn& xs, CDataSetColumn& ys) {
  for (const CHVPoint& point : points) {
    xs.AppendNumber(point.GetX());
    ys.AppendNumber(point.GetY());
  }
}
