// Fonts, text metrics and the device-context interface through which windows paint and measure.
// The metric model decides text widths (the fixed model gives every character the same advance); the
// recording device context (RecordingDeviceContext.h) keeps every call for tests.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/WindowTypes.h"

namespace platform::win {

struct FontDesc {
  std::u16string face = u"MS Shell Dlg 2";
  int pointSize = 8;    // used when pixelHeight is 0
  int pixelHeight = 0;  // character height in pixels; 0 = from pointSize at the device's DPI
  int weight = 400;
  bool italic = false;
  bool underline = false;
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

// Splits text into the lines DrawText shows in a width: breaks at line feeds, and with DT_WORDBREAK at
// blanks (a word wider than the width stands alone on its line).
std::vector<std::u16string> WrapText(const Font& font, std::u16string_view text, int width, unsigned format);

// The device-context interface (state, fills, text, lines, bitmaps).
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

  virtual Size GetTextExtent(std::u16string_view text) const = 0;
  virtual TextMetrics GetTextMetrics() const = 0;
  virtual int GetDpiY() const = 0;
};

}  // namespace platform::win
