/*
 * Supplies the parts of painting that need no particular device: font sizes and text measuring,
 * line breaking and layout, and default versions of the compound drawing calls. Text widths come
 * from one replaceable metrics model, and LayoutText builds on WrapText with whatever measure
 * function the caller passes. The DeviceContext defaults reduce polygon copies, faded pictures and
 * raster operations to the virtual calls a concrete context implements, such as Polygon,
 * StretchPicture, ReadPixels and WritePixels.
 */
#include "platform/win/paint/DeviceContext.h"

#include <algorithm>
#include <span>
#include <vector>

#include "platform/picture/Image.h"

namespace platform::win {

int Font::PixelHeight() const {
  if (desc.pixelHeight > 0) return desc.pixelHeight;
  // For 8 points at 96 DPI: (768 + 36) / 72 = 11 pixels.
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
// Starts at the fixed model, so text can be measured before a backend installs its own.
const FontMetricsModel* g_model = &kFixedMetrics;
}  // namespace

const FontMetricsModel& GetFontMetricsModel() { return *g_model; }
void SetFontMetricsModel(const FontMetricsModel* model) { g_model = model ? model : &kFixedMetrics; }

FontHandle DefaultGuiFont() {
  static const FontHandle font = CreateFont(FontDesc{});
  return font;
}

int TextWidth(const Font& font, std::u16string_view text) {
  int w = 0;
  // Adds up single advances per UTF-16 unit, without kerning; a surrogate pair counts as two
  // characters.
  for (char16_t c : text) w += g_model->CharWidth(font, c);
  return w;
}

Point TextBoxOffset(unsigned align, Size extent, int ascent) {
  Point offset;
  // The masked value is compared as a whole because the flags share bits: TA_CENTER (6) contains
  // TA_RIGHT (2), and TA_BASELINE (24) contains TA_BOTTOM (8).
  const unsigned horizontal = align & TA_HORIZONTAL_MASK;
  if (horizontal == TA_CENTER)
    offset.x = -extent.cx / 2;
  else if (horizontal == TA_RIGHT)
    offset.x = -extent.cx;
  const unsigned vertical = align & TA_VERTICAL_MASK;
  if (vertical == TA_BASELINE)
    offset.y = -ascent;
  else if (vertical == TA_BOTTOM)
    offset.y = -extent.cy;
  return offset;
}

std::vector<std::u16string> WrapText(const Font& font, std::u16string_view text, int width, unsigned format) {
  return WrapText(text, width, format, [&font](std::u16string_view t) { return TextWidth(font, t); });
}

std::vector<std::u16string> WrapText(std::u16string_view text, int width, unsigned format, const TextMeasure& measure) {
  std::vector<std::u16string> lines;
  // Line breaks are removed without a blank in their place, so "a\r\nb" becomes "ab".
  if (format & DT_SINGLELINE) {
    std::u16string one;
    for (char16_t c : text)
      if (c != u'\r' && c != u'\n') one += c;
    lines.push_back(one);
    return lines;
  }
  std::size_t start = 0;
  // Each pass handles one paragraph. The result has at least one line even for empty text, and
  // text that ends in a line feed gets an empty last line.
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
      while (i <= para.size()) {
        std::size_t sp = para.find(u' ', i);
        std::u16string_view word = para.substr(i, sp == std::u16string_view::npos ? std::u16string_view::npos : sp - i);
        std::u16string candidate = line.empty() ? std::u16string(word) : line + u' ' + std::u16string(word);
        // Words are added while the line still fits. At 6 pixels per character "one two" measures
        // 42, so it stays together at width 42 and breaks at 40. The test for an empty line lets a
        // word that is too wide stand alone instead of pushing an empty line before it.
        if (!line.empty() && measure(candidate) > width) {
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
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

std::vector<TextLine> LayoutText(std::u16string_view text, Rect& r, unsigned format, int lineHeight,
                                 const TextMeasure& measure, int& totalHeight) {
  // Wrapping uses the width r has on entry, so with DT_CALCRECT the caller must still pass the
  // wanted width; r is overwritten afterwards.
  std::vector<std::u16string> wrapped = WrapText(text, r.Width(), format, measure);
  totalHeight = lineHeight * static_cast<int>(wrapped.size());
  std::vector<TextLine> lines;
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const auto& l : wrapped) widest = std::max(widest, measure(l));
    r.right = r.left + widest;
    r.bottom = r.top + totalHeight;
    return lines;
  }
  int y = r.top;
  // Only single-line text is placed vertically; other text starts at the top. A 13-pixel line in a
  // 20-pixel rectangle starts (20 - 13) / 2 = 3 pixels down. DT_VCENTER wins over DT_BOTTOM.
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
    y = r.top + (r.Height() - lineHeight) / 2;
  else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
    y = r.bottom - lineHeight;
  for (auto& l : wrapped) {
    // Measured before the text is moved into the result. A line wider than r sticks out on both
    // sides when centred, and on the left with DT_RIGHT.
    const int w = measure(l);
    int x = r.left;
    if (format & DT_CENTER)
      x = r.left + (r.Width() - w) / 2;
    else if (format & DT_RIGHT)
      x = r.right - w;
    lines.push_back(TextLine{std::move(l), Rect{x, y, x + w, y + lineHeight}});
    y += lineHeight;
  }
  return lines;
}

void DeviceContext::PolygonCopies(std::span<const Point> points, std::span<const Point> offsets) {
  std::vector<Point> at(points.begin(), points.end());
  for (const Point& o : offsets) {
    // Every copy is computed from the original points, so the offsets do not add up.
    for (size_t i = 0; i < points.size(); ++i) at[i] = {points[i].x + o.x, points[i].y + o.y};
    Polygon(at);
  }
}

void DeviceContext::EllipseCopies(const Rect& r, std::span<const Point> offsets) {
  for (const Point& o : offsets) Ellipse({r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y});
}

void DeviceContext::AlphaBlendPicture(const Rect& dest, const picture::Image& image, int constantAlpha) {
  const int a = std::clamp(constantAlpha, 0, 255);
  if (a == 255) {
    StretchPicture(dest, image);
    return;
  }
  picture::Image faded(image.Width(), image.Height());
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const picture::Argb p = image.Pixel(x, y);
      // Scales the alpha with rounding: 255 at opacity 128 gives (32640 + 127) / 255 = 128. The
      // colour bits stay as they are.
      const auto alpha = static_cast<picture::Argb>(((p >> 24) * static_cast<unsigned>(a) + 127) / 255);
      faded.SetPixel(x, y, (alpha << 24) | (p & 0x00FFFFFFu));
    }
  StretchPicture(dest, faded);
}

namespace {

// Swaps red and blue and drops the alpha, since a ColorRef has red in its low byte: 0xFF112233
// becomes 0x332211.
ColorRef RgbOf(picture::Argb p) { return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16); }

ColorRef Combine(ColorRef s, ColorRef d, unsigned rop) {
  switch (rop) {
    case SRCINVERT: return (s ^ d) & 0xFFFFFFu;
    // The mask clears the top byte, which ~d would otherwise be able to set.
    case SRCERASE: return (s & ~d) & 0xFFFFFFu;
    default: return s & 0xFFFFFFu;
  }
}

}  // namespace

void DeviceContext::BitBltRop(const Rect& dest, DeviceContext& src, Point srcOrigin, unsigned rop) {
  if (dest.IsEmpty()) return;
  if (rop != SRCINVERT && rop != SRCERASE && !src.IsMonochrome()) {
    BitBlt(dest, src, srcOrigin);
    return;
  }
  picture::Image from;
  if (!src.ReadPixels(Rect{srcOrigin.x, srcOrigin.y, srcOrigin.x + dest.Width(), srcOrigin.y + dest.Height()}, from))
    return;
  picture::Image to;
  const bool combining = rop == SRCINVERT || rop == SRCERASE;
  // The destination is read only when its pixels enter the result, so expanding a monochrome
  // source needs readable pixels on the source alone. If a needed read fails, nothing is drawn.
  if (combining && !ReadPixels(dest, to)) return;
  const bool mono = src.IsMonochrome();
  const ColorRef text = GetTextColor(), back = GetBkColor();
  picture::Image out(dest.Width(), dest.Height());
  for (int y = 0; y < dest.Height(); ++y)
    for (int x = 0; x < dest.Width(); ++x) {
      ColorRef s = RgbOf(from.Pixel(x, y));
      // The colours are replaced before the raster operation, so SRCINVERT combines the text or
      // background colour with the destination, not black or white.
      if (mono) s = s == 0 ? text : back;
      const ColorRef d = combining ? RgbOf(to.Pixel(x, y)) : 0;
      out.SetPixel(x, y, picture::ArgbFromColorRef(Combine(s, d, rop)));
    }
  WritePixels(Point{dest.left, dest.top}, out);
}

void DeviceContext::RoundRect(const Rect& r, int /*ellipseWidth*/, int /*ellipseHeight*/) { Rectangle(r); }

std::optional<ColorRef> DeviceContext::GetPixel(Point p) const {
  picture::Image one;
  if (!ReadPixels(Rect{p.x, p.y, p.x + 1, p.y + 1}, one) || one.IsNull()) return std::nullopt;
  const picture::Argb a = one.Pixel(0, 0);
  // A fully transparent pixel counts as no pixel, even when the read succeeded.
  if ((a >> 24) == 0) return std::nullopt;
  return RgbOf(a);
}

}  // namespace platform::win
