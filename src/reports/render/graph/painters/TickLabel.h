// Tick labels with a raised exponent: their size and their placement at a tick of an axis kind.
#pragma once

#include "foundation/text/Str.h"
#include "platform/win/paint/DeviceContext.h"

namespace NTickLabel {

// The union of the label's box (lowered by half the exponent's height) and the exponent's box at its
// top right.
platform::win::Size MeasureTickLabel(const platform::win::DeviceContext& dc, const CStr& label,
                                     const CStr& exponentText);
// Kind 0 centres the label under (x, y), kind 1 above it; kinds 3 and 5 start it at x, kinds 2 and 4
// end it at x, both centred on y.
void DrawTickLabel(platform::win::DeviceContext& dc, const CStr& label, const CStr& exponentText, int x, int y,
                   int kind);

}  // namespace NTickLabel
