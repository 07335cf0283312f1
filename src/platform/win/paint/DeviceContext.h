// Fonts, text metrics and the device-context interface through which windows paint and measure.
// The metric model decides text widths (the fixed model gives every character the same advance); the
// recording device context (RecordingDeviceContext.h) keeps every call for tests.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/WindowTypes.h"

namespace platform::picture {
class Image;
}

namespace platform::win {

struct FontDesc {
  std::u16string face = u"MS Shell Dlg 2";
  int pointSize = 8;    // used when pixelHeight is 0
  int pixelHeight = 0;  // character height in pixels; 0 = from pointSize at the device's DPI
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int escapement = 0;  // rotation of the text in tenths of a degree, counter-clockwise
  int charSet = 1;     // DEFAULT_CHARSET
  friend bool operator==(const FontDesc&, const FontDesc&) = default;
};

struct TextMetrics {
  int height = 0;
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int weight = 400;
  friend bool operator==(const TextMetrics&, const TextMetrics&) = default;
};

// A created font: its description resolved at a DPI. Windows and device contexts share it.
struct Font {
  FontDesc desc;
  int dpi = 96;
  int PixelHeight() const;
};
using FontHandle = std::shared_ptr<const Font>;

FontHandle CreateFont(const FontDesc& desc, int dpi = 96);

// Measures text in a font. The backend installs a real one; the default is FixedFontMetrics.
class FontMetricsModel {
 public:
  virtual ~FontMetricsModel() = default;
  virtual TextMetrics Metrics(const Font& font) const = 0;
  virtual int CharWidth(const Font& font, char16_t c) const = 0;
};

// Every character advances by (pixel height + 1) / 2, one more in bold (weight >= 700); height is the
// pixel height + 2 (ascent = pixel height, descent 2), no leading. The 8-point font at 96 DPI is 11 px:
// 6 px per character ('H' included), 13 px high.
class FixedFontMetrics : public FontMetricsModel {
 public:
  TextMetrics Metrics(const Font& font) const override;
  int CharWidth(const Font& font, char16_t c) const override;
};

const FontMetricsModel& GetFontMetricsModel();
// Installs a model (not owned; must outlive its use); null restores the fixed model.
void SetFontMetricsModel(const FontMetricsModel* model);

// The font windows have when none was set: the 8-point dialog font at 96 DPI.
FontHandle DefaultGuiFont();

int TextWidth(const Font& font, std::u16string_view text);

// Where the unrotated box of a text of the extent lies relative to TextOut's reference point, for the text
// alignment: the offset of its top-left corner (a rotated font turns this offset about the reference point).
Point TextBoxOffset(unsigned align, Size extent, int ascent);

// DrawText formats.
enum : unsigned {
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10,
  DT_SINGLELINE = 0x20,
  DT_EXPANDTABS = 0x40,
  DT_NOCLIP = 0x100,
  DT_CALCRECT = 0x400,
  DT_NOPREFIX = 0x800,
  DT_END_ELLIPSIS = 0x8000,
};
enum BkMode { TRANSPARENT = 1, OPAQUE = 2 };

// Raster operations of BitBltRop.
enum : unsigned {
  SRCCOPY = 0x00CC0020,    // source
  SRCINVERT = 0x00660046,  // source XOR destination
  SRCERASE = 0x00440328,   // source AND NOT destination
};

// SetTextAlign flags: where the reference point of TextOut lies on the text.
enum : unsigned {
  TA_LEFT = 0,
  TA_TOP = 0,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
  TA_HORIZONTAL_MASK = 6,
  TA_VERTICAL_MASK = 24,
};

enum PenStyle : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5 };
enum BrushStyle : int { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };
enum HatchStyle : int {
  HS_HORIZONTAL = 0,
  HS_VERTICAL = 1,
  HS_FDIAGONAL = 2,  // down from left to right
  HS_BDIAGONAL = 3,  // up from left to right
  HS_CROSS = 4,
  HS_DIAGCROSS = 5,
};

// A pen: style, width in device pixels (0 counts as 1) and colour. Dashed styles are dashed only at width 1;
// wider pens draw solid.
struct Pen {
  int style = PS_SOLID;
  int width = 1;
  ColorRef color = 0;
  friend bool operator==(const Pen&, const Pen&) = default;
};

// A brush: solid, hatched (8 x 8 device pixels, hatch lines in the colour; between them the background
// colour when the background mode is opaque) or null (no fill).
struct Brush {
  int style = BS_SOLID;
  int hatch = HS_HORIZONTAL;
  ColorRef color = 0xFFFFFF;
  friend bool operator==(const Brush&, const Brush&) = default;
};

inline Pen MakePen(int style, int width, ColorRef color) { return Pen{style, width, color}; }
inline Pen NullPen() { return Pen{PS_NULL, 0, 0}; }
inline Brush SolidBrush(ColorRef color) { return Brush{BS_SOLID, HS_HORIZONTAL, color}; }
inline Brush HatchBrush(int hatch, ColorRef color) { return Brush{BS_HATCHED, hatch, color}; }
inline Brush NullBrush() { return Brush{BS_NULL, HS_HORIZONTAL, 0}; }

// Splits text into the lines DrawText shows in a width: breaks at line feeds, and with DT_WORDBREAK at
// blanks (a word wider than the width stands alone on its line).
std::vector<std::u16string> WrapText(const Font& font, std::u16string_view text, int width, unsigned format);
using TextMeasure = std::function<int(std::u16string_view)>;  // the width of a text in pixels
std::vector<std::u16string> WrapText(std::u16string_view text, int width, unsigned format, const TextMeasure& measure);

// A line of DrawText and the box it is drawn in.
struct TextLine {
  std::u16string text;
  Rect box;
};
// Lays out DrawText's lines in r: wrapped as WrapText does, placed by DT_CENTER / DT_RIGHT and, for a single
// line, DT_VCENTER / DT_BOTTOM. Sets totalHeight to the height of all lines; with DT_CALCRECT sets r's width
// and height to what the text needs and answers no lines.
std::vector<TextLine> LayoutText(std::u16string_view text, Rect& r, unsigned format, int lineHeight,
                                 const TextMeasure& measure, int& totalHeight);

// The device-context interface (state, fills, text, lines, shapes, bitmaps, pages). Coordinates are device
// pixels; rectangles exclude their right and bottom edges, LineTo its end pixel. Pen, brush, font, colours,
// modes, text alignment and the clip are state that SaveDC keeps and RestoreDC brings back.
class DeviceContext {
 public:
  virtual ~DeviceContext() = default;

  virtual int SaveDC() = 0;
  virtual bool RestoreDC(int saved) = 0;  // -1: the last saved state

  virtual FontHandle SelectFont(FontHandle font) = 0;  // answers the previous font
  virtual FontHandle CurrentFont() const = 0;
  virtual ColorRef SetTextColor(ColorRef c) = 0;
  virtual ColorRef SetBkColor(ColorRef c) = 0;
  virtual int SetBkMode(int mode) = 0;

  virtual void FillRect(const Rect& r, ColorRef c) = 0;
  void FillSysColor(const Rect& r, int sysColor) { FillRect(r, GetSysColor(sysColor)); }
  virtual void FrameRect(const Rect& r, ColorRef c) = 0;
  virtual void DrawFocusRect(const Rect& r) = 0;
  virtual void MoveTo(Point p) = 0;
  virtual void LineTo(Point p) = 0;
  virtual void TextOut(Point p, std::u16string_view text) = 0;
  // Answers the height of the drawn text; with DT_CALCRECT only measures (the rectangle's width and
  // height are set to what the text needs) and draws nothing.
  virtual int DrawText(std::u16string_view text, Rect& r, unsigned format) = 0;
  virtual void BitBlt(const Rect& dest, DeviceContext& src, Point srcOrigin) = 0;
  // A block transfer that combines source and destination pixels by the raster operation (SRCCOPY,
  // SRCINVERT, SRCERASE; any other copies). A monochrome source is expanded first: its black pixels take
  // this context's text colour, the others its background colour. A plain copy of a colour source is BitBlt;
  // the rest works on pixels, so it draws only where both contexts hold them (ReadPixels).
  virtual void BitBltRop(const Rect& dest, DeviceContext& src, Point srcOrigin, unsigned rop);
  // A rectangle with corners rounded by an ellipse of the size, outlined with the pen and filled with the
  // brush; the default draws a plain rectangle.
  virtual void RoundRect(const Rect& r, int ellipseWidth, int ellipseHeight);
  // The pixel at p; nothing outside the surface or on a context without pixels.
  std::optional<ColorRef> GetPixel(Point p) const;
  virtual void SetPixel(Point p, ColorRef c) { FillRect(Rect{p.x, p.y, p.x + 1, p.y + 1}, c); }
  // The pixels of an area (false on a context without pixels) and their replacement.
  virtual bool ReadPixels(const Rect& /*r*/, picture::Image& /*out*/) const { return false; }
  virtual void WritePixels(Point /*at*/, const picture::Image& /*pixels*/) {}
  // A context over a two-colour bitmap, whose pixels BitBltRop expands by the destination's colours.
  virtual bool IsMonochrome() const { return false; }
  virtual ColorRef GetTextColor() const { return 0; }
  virtual ColorRef GetBkColor() const { return 0xFFFFFF; }

  virtual Pen SelectPen(const Pen& pen) = 0;  // answers the previous pen; the default is a black 1-pixel pen
  virtual Pen CurrentPen() const = 0;
  virtual Brush SelectBrush(const Brush& brush) = 0;  // answers the previous brush; the default is solid white
  virtual Brush CurrentBrush() const = 0;
  virtual unsigned SetTextAlign(unsigned align) = 0;  // answers the previous alignment (TA_LEFT | TA_TOP)
  virtual unsigned GetTextAlign() const = 0;

  // Outlines with the pen; closed shapes are filled with the brush (polygons by the even-odd rule).
  virtual void Polyline(std::span<const Point> points) = 0;
  virtual void Polygon(std::span<const Point> points) = 0;
  virtual void Ellipse(const Rect& r) = 0;
  // Copies of one polygon (or ellipse) moved by each offset, each drawn as Polygon (Ellipse) draws it, in
  // order; a context may draw all of them as one path where that looks the same.
  virtual void PolygonCopies(std::span<const Point> points, std::span<const Point> offsets);
  virtual void EllipseCopies(const Rect& r, std::span<const Point> offsets);
  virtual void Rectangle(const Rect& r) = 0;
  // Draws the image scaled to the destination rectangle.
  virtual void StretchPicture(const Rect& dest, const picture::Image& image) = 0;
  // The same with a constant opacity (0 to 255) on top of the image's own alpha, as AlphaBlend with a source
  // constant alpha does. The default draws a copy whose alpha is scaled.
  virtual void AlphaBlendPicture(const Rect& dest, const picture::Image& image, int constantAlpha);

  // The clip is the intersection of the rectangles given since the last SelectClipRect; none = no clip.
  virtual void IntersectClipRect(const Rect& r) = 0;
  virtual void SelectClipRect(const std::optional<Rect>& r) = 0;
  virtual std::optional<Rect> GetClipRect() const = 0;

  // Documents and pages of printers and PDF files; a context without pages answers true and does nothing.
  // False when the document cannot be started or written; LastError tells why.
  virtual bool StartDoc(std::u16string_view docName) = 0;
  virtual bool StartPage() = 0;
  virtual bool EndPage() = 0;
  virtual bool EndDoc() = 0;
  virtual std::u16string LastError() const = 0;

  virtual Size GetTextExtent(std::u16string_view text) const = 0;
  virtual TextMetrics GetTextMetrics() const = 0;
  virtual int GetDpiX() const = 0;
  virtual int GetDpiY() const = 0;
  virtual bool IsRasterPrinter() const = 0;         // TECHNOLOGY is DT_RASPRINTER
  virtual Size GetDeviceSize() const = 0;           // HORZRES x VERTRES: the drawable page or surface in pixels
  virtual int GetColorCount() const { return -1; }  // NUMCOLORS: -1 for a device of more than 256 colours
};

}  // namespace platform::win
