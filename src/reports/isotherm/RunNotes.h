// What the surface-area and comparison types share in a run: the messages each object adds to its
// error list only once (CRunNotes, with the report framework), the scaling of a plot axis from the stored plot
// options and the rows that show those options.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/numbers/TypedNumber.h"
#include "foundation/text/Str.h"
#include "reports/framework/run/DataSetNotes.h"

class CPlotData;
class CReport;
class CReportLabelValueTable;
class GADList;
struct SReportGraphAxis;

// Automatic: automatic maximum, minimum 0. Fixed: the two limits; when mayDescend and the lower is
// not below the upper, swapped with the axis drawn reversed.
void SetPlotAxisRange(SReportGraphAxis& axis, bool automatic, double lower, double upper, bool mayDescend);

// The label ids of the plot-option rows: overlay, x auto-scaled, x range, y auto-scaled, y range.
struct SPlotOptionLabels {
  uint32_t overlay;
  uint32_t autoX;
  uint32_t xRange;
  uint32_t autoY;
  uint32_t yRange;
};

// Yes/no rows of the overlay and auto-scale flags, and each axis's fixed range when not auto-scaled.
void AddPlotOptionRows(CReportLabelValueTable& table, const CPlotData& plot, const SPlotOptionLabels& labels,
                       const STypedNumberDef<double>& x, const STypedNumberDef<double>& y);

// The parts of a type with an error part (-1) after a failed run, a table (0) and a plot (1), in that order,
// and the name of the part at partIndex: the type's prefix text and "Error", "Tabular" or "Plot" (3070-3072);
// empty out of range.
std::vector<int> TablePlotParts(bool failed, bool table, bool plot);
CStr TablePlotPartName(uint32_t prefixId, const std::vector<int>& parts, int partIndex);
