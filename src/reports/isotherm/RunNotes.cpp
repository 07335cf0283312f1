/*
 * Turns stored plot options into axis limits and option rows, and builds the part lists and part
 * names of types with one table and one plot. TablePlotParts fixes the order of the parts, and
 * TablePlotPartName must get that same vector, because partIndex is a position in it and not the
 * part code -1, 0 or 1. The functions keep no state between calls.
 */
#include "reports/isotherm/RunNotes.h"

#include <utility>

#include "reports/framework/options/PlotData.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/run/Report.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "sample/document/GasAdsSample.h"

void SetPlotAxisRange(SReportGraphAxis& axis, bool automatic, double lower, double upper, bool mayDescend) {
  axis.reversed = 0;
  if (automatic) {
    axis.SetAutoRange(false, true);
    axis.minimum = 0.0;
    return;
  }
  axis.SetAutoRange(false, false);
  // The negated comparison also catches equal limits and NaN: 8 and 2 become 2 to 8 reversed, and
  // 5 and 5 are reversed too.
  if (mayDescend && !(lower < upper)) {
    std::swap(lower, upper);
    axis.reversed = 1;
  }
  axis.SetRange(lower, upper);
}

void AddPlotOptionRows(CReportLabelValueTable& table, const CPlotData& plot, const SPlotOptionLabels& labels,
                       const STypedNumberDef<double>& x, const STypedNumberDef<double>& y) {
  const SPlotPoint& low = plot.GetPoint(kPlotMinimum);
  const SPlotPoint& high = plot.GetPoint(kPlotMaximum);
  table.AddYesNoRow(labels.overlay, plot.GetFlag(kPlotOverlay) != 0);
  table.AddYesNoRow(labels.autoX, plot.GetFlag(kPlotAutoX) != 0);
  if (plot.GetFlag(kPlotAutoX) == 0)
    table.AddRangeRowById(labels.xRange, TFormattedNumeric<double>(&x, low.x), TFormattedNumeric<double>(&x, high.x));
  table.AddYesNoRow(labels.autoY, plot.GetFlag(kPlotAutoY) != 0);
  if (plot.GetFlag(kPlotAutoY) == 0)
    table.AddRangeRowById(labels.yRange, TFormattedNumeric<double>(&y, low.y), TFormattedNumeric<double>(&y, high.y));
}

std::vector<int> TablePlotParts(bool failed, bool table, bool plot) {
  std::vector<int> parts;
  if (failed) parts.push_back(-1);
  if (table) parts.push_back(0);
  if (plot) parts.push_back(1);
  return parts;
}

CStr TablePlotPartName(uint32_t prefixId, const std::vector<int>& parts, int partIndex) {
  if (partIndex < 0 || partIndex >= static_cast<int>(parts.size())) return CStr();
  // After a failed run with a plot but no table the parts are {-1, 1}, so index 1 names the plot.
  const int part = parts[static_cast<size_t>(partIndex)];
  return CStr::CStrFromId(prefixId).Concat(CStr::CStrFromId(part < 0 ? 3070 : part == 0 ? 3071 : 3072));
}
