// The metric model of the installed fonts (PainterFontMetrics), for code that does not see Qt.
#pragma once

#include "platform/win/paint/DeviceContext.h"

namespace platform::picture {

// One process-wide model; the presentation backend installs it, a layout check may too.
const win::FontMetricsModel& RealFontMetrics();

}  // namespace platform::picture
