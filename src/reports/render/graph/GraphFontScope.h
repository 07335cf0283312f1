// Selects a report style font, turned by an escapement, with a text colour for the scope's lifetime.
#pragma once

#include "platform/win/DeviceContext.h"

class CGraphFontScope {
 public:
  CGraphFontScope(int n, platform::win::ColorRef color, int escapement, platform::win::DeviceContext& dc);
  // The style font's own colour, not turned.
  CGraphFontScope(int n, platform::win::DeviceContext& dc);
  ~CGraphFontScope();
  CGraphFontScope(const CGraphFontScope&) = delete;
  CGraphFontScope& operator=(const CGraphFontScope&) = delete;

 private:
  platform::win::DeviceContext& m_dc;
  platform::win::FontHandle m_previousFont;
  platform::win::ColorRef m_previousColor;
};
