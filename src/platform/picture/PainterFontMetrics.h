// Text measured by the real fonts (QFontMetrics over the installed substitute families), as the
// presentation backend installs it in place of the fixed test model.
#pragma once

#include <QFont>

#include "platform/win/paint/DeviceContext.h"

namespace platform::picture {

// The Qt font of a layer font: the installed family that stands for its face, at its pixel height.
QFont ToQFont(const win::Font& font);

class PainterFontMetrics : public win::FontMetricsModel {
 public:
  // The average character width is that of the 52 letters, as dialog base units are measured.
  win::TextMetrics Metrics(const win::Font& font) const override;
  int CharWidth(const win::Font& font, char16_t c) const override;
};

}  // namespace platform::picture
