/*
 * Unpacks a colour with red in the low byte, scales each channel's distance from their mean, and
 * packs the result again.
 */
#include "reports/render/model/ColorBlend.h"

#include <algorithm>
#include <cmath>

platform::win::ColorRef BlendColorToGray(platform::win::ColorRef color, double factor) {
  const int channels[3] = {static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                           static_cast<int>((color >> 16) & 0xFF)};
  const int mean = (channels[0] + channels[1] + channels[2]) / 3;
  int out[3];
  for (int i = 0; i < 3; ++i) {
    const double v = std::round(mean + (channels[i] - mean) * factor);
    // NaN, as from an infinite factor times 0, has no int value and becomes the mean; clamping
    // precedes the cast for the same reason.
    out[i] = std::isnan(v) ? mean : static_cast<int>(std::clamp(v, 0.0, 255.0));
  }
  return platform::win::Rgb(out[0], out[1], out[2]);
}
