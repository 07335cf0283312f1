// Scale arithmetic of graph axes: snapping values to multiples and to steps within a decade, the choice
// of the exponent form, and the texts of tick labels.
#pragma once

#include "foundation/text/Str.h"

namespace NGraphScale {

double FloorToMultiple(double v, double step);
double CeilToMultiple(double v, double step);
// Within v's decade: the mantissa rounded up (down) to a multiple of the step.
double RoundUpToStep(double v, double step);
double RoundDownToStep(double v, double step);
// Some decade exponent of the step, the maximum or the minimum lies outside -5..8.
bool NeedsExponentForm(double min, double max, double step);

// v with d decimals, "," between groups of three digits and "." before the decimals; "nan", "inf"
// and "-inf" for values that are not finite.
CStr FormatGroupedNumber(double v, int decimals);
// The decade k of the finest digit that ticks first, first + step, ... need: the step's own decade, or
// finer when first is not a multiple of it (a range snapped to the minor step).
int TickResolution(double first, double step);
// The label of a tick at v for the step: plain, or the mantissa form "m x 10" with the exponent in
// exponentText (drawn raised after it); "????" for a step that is not above 0.
void FormatTickLabel(double v, double step, CStr& label, CStr& exponentText, bool linear, bool exponentForm,
                     bool mantissa);

}  // namespace NGraphScale
