/*
 * Measures fonts through Qt for code that expects GDI-style text metrics. Both measuring methods
 * first make sure the Qt application exists, which QFont needs, then build a fresh QFont through
 * the one shared conversion. Nothing is cached between calls.
 */
#include "platform/picture/PainterFontMetrics.h"

#include <algorithm>
#include <QFontMetrics>
#include <QString>

#include "platform/picture/FontFamily.h"
#include "platform/picture/GuiApplication.h"
#include "platform/picture/RealFontMetrics.h"

namespace platform::picture {

QFont ToQFont(const win::Font& font) {
  const std::u16string family = InstalledFontFamily(font.desc.face);
  QFont q(QString::fromUtf16(family.data(), static_cast<qsizetype>(family.size())));
  // Qt rejects pixel sizes below 1.
  q.setPixelSize(std::max(1, font.PixelHeight()));
  // Zero or a negative weight means normal, 400; others are held to Qt's 1 to 1000.
  const int weight = font.desc.weight <= 0 ? 400 : std::clamp(font.desc.weight, 1, 1000);
  q.setWeight(static_cast<QFont::Weight>(weight));
  q.setItalic(font.desc.italic);
  q.setUnderline(font.desc.underline);
  q.setStrikeOut(font.desc.strikeOut);
  // Advances that scale with the size, so that a page measures alike on screen, printer and PDF.
  q.setHintingPreference(QFont::PreferNoHinting);
  // Pair kerning would make a run's width differ from the sum of its CharWidth values.
  q.setKerning(false);
  return q;
}

win::TextMetrics PainterFontMetrics::Metrics(const win::Font& font) const {
  EnsureGuiApplication();
  const QFont q = ToQFont(font);
  const QFontMetrics fm(q);
  win::TextMetrics m;
  m.ascent = fm.ascent();
  m.descent = fm.descent();
  m.height = fm.height();
  m.internalLeading = std::max(0, m.height - q.pixelSize());
  m.externalLeading = std::max(0, fm.leading());
  const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Averages the 52 letters, rounding halves up: 390 gives 15, then 16 / 2 = 8.
  m.aveCharWidth = (letters / 26 + 1) / 2;
  m.maxCharWidth = fm.maxWidth();
  m.weight = font.desc.weight;
  return m;
}

int PainterFontMetrics::CharWidth(const win::Font& font, char16_t c) const {
  EnsureGuiApplication();
  return QFontMetrics(ToQFont(font)).horizontalAdvance(QChar(c));
}

}  // namespace platform::picture

namespace platform::picture {

const win::FontMetricsModel& RealFontMetrics() {
  static const PainterFontMetrics metrics;
  return metrics;
}

}  // namespace platform::picture
