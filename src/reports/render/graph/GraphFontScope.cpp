/*
 * Swaps the font and text colour of a device context and puts the previous ones back on
 * destruction, so nested scopes must end in reverse order.
 */
#include "reports/render/graph/GraphFontScope.h"

#include "reports/render/style/ReportFont.h"

CGraphFontScope::CGraphFontScope(int n, platform::win::ColorRef color, int escapement, platform::win::DeviceContext& dc)
    : m_dc(dc) {
  const int dpi = dc.GetDpiY();
  platform::win::FontDesc desc = CreateReportFont(MakeReportFontDesc(n, dpi, escapement), dpi)->desc;
  // Set again so the requested turn holds whatever escapement the returned font carries.
  desc.escapement = escapement;
  m_previousFont = m_dc.SelectFont(platform::win::CreateFont(desc, dpi));
  m_previousColor = m_dc.SetTextColor(color);
}

CGraphFontScope::CGraphFontScope(int n, platform::win::DeviceContext& dc)
    : CGraphFontScope(n, GetReportFontColor(n), 0, dc) {}

CGraphFontScope::~CGraphFontScope() {
  m_dc.SetTextColor(m_previousColor);
  m_dc.SelectFont(m_previousFont);
}
