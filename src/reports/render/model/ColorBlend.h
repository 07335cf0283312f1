// Colour helpers of report drawing.
#pragma once

#include "platform/win/WindowTypes.h"

// Moves each channel c toward the integer mean m of the three: round(m + (c - m) * factor), clamped
// to 0..255. Factor 0 gives grey, 1 the colour itself.
platform::win::ColorRef BlendColorToGray(platform::win::ColorRef color, double factor);
