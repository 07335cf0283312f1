/*
 * Shapes a text as one unwrapped QTextLayout line and lifts its glyph positions by the line's
 * ascent.
 */
#include "platform/picture/PdfGlyphRuns.h"

#include <QFont>
#include <QPointF>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

namespace platform::win {

QList<QGlyphRun> LayOutGlyphRuns(const QString& text, const QFont& font, QPaintDevice* device) {
  QTextLayout layout(text, font, device);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  QList<QGlyphRun> runs = layout.glyphRuns();
  // The layout measures y from the line's top: with an ascent of 12, a glyph at y 12 moves to 0.
  const qreal baseline = line.ascent();
  for (QGlyphRun& run : runs) {
    QList<QPointF> positions = run.positions();
    for (QPointF& position : positions) position.ry() -= baseline;
    run.setPositions(positions);
  }
  return runs;
}

}  // namespace platform::win
