// A report font chosen in the system's font dialog: the description's face, height, weight, effects and
// character set come back from the dialog; its escapement, orientation and width stay as they were.
#pragma once

#include "foundation/text/Str.h"
#include "platform/win/WindowTypes.h"
#include "reports/render/style/ReportFont.h"

// True when the user chose a font; the font (negative height: pixels at ppiY), style name and colour
// then hold the choice, else they are unchanged.
bool ChooseReportFont(platform::win::Hwnd owner, SReportFontDesc& font, CStr& styleName, platform::win::ColorRef& color,
                      int ppiY);
