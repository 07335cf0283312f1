/*
 * Turns a numbered font of the report style into a platform font and selects it on a device
 * context for the life of a scope object. MakeReportFontDesc reads the style, CreateReportFont
 * builds the font from that description, and CReportFontScope does both before selecting. A number
 * out of range gets style font 0 from GetFontData.
 */
#include "reports/render/style/ReportFont.h"

#include <cstdlib>

#include "reports/render/style/ReportStyle.h"

SReportFontDesc MakeReportFontDesc(int n, int ppiY, int32_t escapement) {
  const NRSDefaults::SSingleFontData& font = GetFontData(n);
  SReportFontDesc desc;
  // The style height is in hundredths of an inch, and the division cuts toward zero: 13 at 96
  // pixels per inch is -1248 / 100 = -12.
  desc.height = -(ppiY * font.height) / 100;
  desc.escapement = escapement;
  desc.orientation = escapement;
  desc.weight = font.bold ? 700 : 0;
  desc.italic = font.italic != 0;
  desc.underline = font.underline != 0;
  desc.strikeOut = font.strikeOut != 0;
  desc.charSet = font.charSet;
  desc.faceName = font.faceName.Left(NRSDefaults::SSingleFontData::kFaceNameLength - 1).Text();
  return desc;
}

platform::win::FontHandle CreateReportFont(const SReportFontDesc& desc, int ppiY) {
  platform::win::FontDesc font;
  font.face = desc.faceName;
  // The platform description takes a positive height, so the sign is dropped here. Width,
  // orientation and outPrecision of the description are not passed on.
  font.pixelHeight = std::abs(desc.height);
  font.weight = desc.weight == 0 ? 400 : desc.weight;
  font.italic = desc.italic;
  font.underline = desc.underline;
  font.strikeOut = desc.strikeOut;
  font.escapement = desc.escapement;
  font.charSet = desc.charSet;
  return platform::win::CreateFont(font, ppiY);
}

platform::win::ColorRef GetReportFontColor(int n) {
  const NRSDefaults::SSingleFontData& font = GetFontData(n);
  return platform::win::Rgb(font.red, font.green, font.blue);
}

CReportFontScope::CReportFontScope(int n, platform::win::ColorRef color, int32_t escapement,
                                   platform::win::DeviceContext& dc)
    : m_dc(dc), m_font(CreateReportFont(MakeReportFontDesc(n, dc.GetDpiY(), escapement), dc.GetDpiY())) {
  m_previousFont = m_dc.SelectFont(m_font);
  m_previousColor = m_dc.SetTextColor(color);
}

CReportFontScope::CReportFontScope(int n, platform::win::ColorRef color, platform::win::DeviceContext& dc)
    : CReportFontScope(n, color, 0, dc) {}

CReportFontScope::CReportFontScope(int n, platform::win::DeviceContext& dc)
    : CReportFontScope(n, GetReportFontColor(n), 0, dc) {}

// Scopes on the same context must end in reverse order, or an outer font would be put back too
// early. m_font is released only after this body, when it is no longer selected.
CReportFontScope::~CReportFontScope() {
  m_dc.SetTextColor(m_previousColor);
  m_dc.SelectFont(m_previousFont);
}
