/*
 * Creates fonts, measures them through a replaceable metrics model and splits text into lines.
 * Text widths are sums of the current model's character advances, so installing another model also
 * moves the places where WrapText breaks.
 */
#include "platform/win/DeviceContext.h"

#include <algorithm>

namespace platform::win {

int Font::PixelHeight() const {
  if (desc.pixelHeight > 0) return desc.pixelHeight;
  // The 36 is half of the divisor: 8 points at 96 DPI give (768 + 36) / 72 = 11 pixels.
  return (desc.pointSize * dpi + 36) / 72;  // rounded
}

FontHandle CreateFont(const FontDesc& desc, int dpi) {
  auto f = std::make_shared<Font>();
  f->desc = desc;
  f->dpi = dpi > 0 ? dpi : 96;
  return f;
}

TextMetrics FixedFontMetrics::Metrics(const Font& font) const {
  TextMetrics m;
  const int px = font.PixelHeight();
  m.ascent = px;
  m.descent = 2;
  m.height = px + 2;
  m.aveCharWidth = CharWidth(font, u'x');
  m.maxCharWidth = m.aveCharWidth;
  m.weight = font.desc.weight;
  return m;
}

int FixedFontMetrics::CharWidth(const Font& font, char16_t) const {
  return (font.PixelHeight() + 1) / 2 + (font.desc.weight >= 700 ? 1 : 0);
}

namespace {
const FixedFontMetrics kFixedMetrics;
const FontMetricsModel* g_model = &kFixedMetrics;
}  // namespace

const FontMetricsModel& GetFontMetricsModel() { return *g_model; }
// Null maps to the fixed model, so g_model can be dereferenced without a check.
void SetFontMetricsModel(const FontMetricsModel* model) { g_model = model ? model : &kFixedMetrics; }

FontHandle DefaultGuiFont() {
  static const FontHandle font = CreateFont(FontDesc{});
  return font;
}

int TextWidth(const Font& font, std::u16string_view text) {
  int w = 0;
  for (char16_t c : text) w += g_model->CharWidth(font, c);
  return w;
}

std::vector<std::u16string> WrapText(const Font& font, std::u16string_view text, int width, unsigned format) {
  std::vector<std::u16string> lines;
  if (format & DT_SINGLELINE) {
    std::u16string one;
    // Line breaks vanish without leaving a blank, so "a\r\nb" becomes "ab"; the width is not
    // looked at.
    for (char16_t c : text)
      if (c != u'\r' && c != u'\n') one += c;
    lines.push_back(one);
    return lines;
  }
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(u'\n', start);
    std::u16string_view para =
        text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
    if (!para.empty() && para.back() == u'\r') para.remove_suffix(1);
    if (!(format & DT_WORDBREAK)) {
      lines.emplace_back(para);
    } else {
      std::u16string line;
      std::size_t i = 0;
      // The bound includes para.size() so that a trailing blank survives: it leaves an empty last
      // word, which is joined on as "ab ".
      while (i <= para.size()) {
        std::size_t sp = para.find(u' ', i);
        std::u16string_view word = para.substr(i, sp == std::u16string_view::npos ? std::u16string_view::npos : sp - i);
        std::u16string candidate = line.empty() ? std::u16string(word) : line + u' ' + std::u16string(word);
        // At 6 pixels per character and a width of 30, "ab cd ef" breaks after "ab cd" (30 fits,
        // 48 does not).
        if (!line.empty() && TextWidth(font, candidate) > width) {
          lines.push_back(line);
          line = std::u16string(word);
        } else {
          line = candidate;
        }
        if (sp == std::u16string_view::npos) break;
        i = sp + 1;
      }
      lines.push_back(line);
    }
    // Empty text gives one empty line, and text that ends in a line feed gives an empty last line.
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace platform::win
