// Report fonts on device contexts: the font description of a style font at a context's resolution,
// and the scoped selection of such a font with its text colour.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/paint/DeviceContext.h"

// A style font resolved for one device context.
struct SReportFontDesc {
  int32_t height = 0;  // negative: character height in pixels
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 0;  // 0 the default weight, 700 bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  uint8_t charSet = 0;
  uint8_t outPrecision = 0;
  std::u16string faceName;  // at most 31 characters
};

// Style font n at ppiY pixels per inch: height -(ppiY * font height) / 100.
SReportFontDesc MakeReportFontDesc(int n, int ppiY, int32_t escapement = 0);
// The platform font of a description at the resolution.
platform::win::FontHandle CreateReportFont(const SReportFontDesc& desc, int ppiY);

// Selects style font n into the context with a text colour for its lifetime; restores the previous
// font and colour when it ends.
class CReportFontScope {
 public:
  CReportFontScope(int n, platform::win::ColorRef color, int32_t escapement, platform::win::DeviceContext& dc);
  CReportFontScope(int n, platform::win::ColorRef color, platform::win::DeviceContext& dc);
  // The text colour is the style font's own.
  CReportFontScope(int n, platform::win::DeviceContext& dc);
  ~CReportFontScope();
  CReportFontScope(const CReportFontScope&) = delete;
  CReportFontScope& operator=(const CReportFontScope&) = delete;

  const platform::win::FontHandle& GetFont() const { return m_font; }

 private:
  platform::win::DeviceContext& m_dc;
  platform::win::FontHandle m_font;
  platform::win::FontHandle m_previousFont;
  platform::win::ColorRef m_previousColor;
};

// The colour of style font n.
platform::win::ColorRef GetReportFontColor(int n);
