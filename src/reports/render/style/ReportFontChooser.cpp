/*
 * Fills the system font dialog from a report font and copies the answer back only once the user
 * accepts, so a cancelled dialog touches none of the caller's values.
 */
#include "reports/render/style/ReportFontChooser.h"

#include "platform/win/dialogs/CommonDialogs.h"

bool ChooseReportFont(platform::win::Hwnd owner, SReportFontDesc& font, CStr& styleName, platform::win::ColorRef& color,
                      int ppiY) {
  platform::win::FontChoice choice;
  choice.face = font.faceName;
  // The sign is kept, unlike in CreateReportFont, and ppiY goes along because the height is in
  // pixels at that resolution.
  choice.height = font.height;
  choice.ppiY = ppiY;
  choice.weight = font.weight;
  choice.italic = font.italic;
  choice.underline = font.underline;
  choice.strikeOut = font.strikeOut;
  choice.escapement = font.escapement;
  choice.charSet = font.charSet;
  choice.styleName = styleName.Text();
  choice.color = color;
  if (!platform::win::ChooseFont(owner, choice)) return false;
  font.faceName = choice.face.substr(0, 31);  // a face name holds at most 31 characters
  font.height = choice.height;
  font.weight = choice.weight;
  font.italic = choice.italic;
  font.underline = choice.underline;
  font.strikeOut = choice.strikeOut;
  font.charSet = choice.charSet;
  styleName = CStr(choice.styleName);
  color = choice.color;
  return true;
}
