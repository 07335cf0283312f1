// A line of text laid out once for a PDF page, as glyph runs that QPainter draws without shaping the text
// again.
#pragma once

#include <QGlyphRun>
#include <QList>

class QFont;
class QPaintDevice;
class QString;

namespace platform::win {

// The glyphs of the text in the font on the device, placed as QPainter's drawing of the text places them,
// each run's positions measured from the start of the line's baseline.
QList<QGlyphRun> LayOutGlyphRuns(const QString& text, const QFont& font, QPaintDevice* device);

}  // namespace platform::win
