/*
 * Measures a tick label with its exponent and draws the pair at a tick, taking the placement from
 * the same measurement so that both agree on the box.
 */
#include "reports/render/graph/painters/TickLabel.h"

#include <algorithm>

namespace NTickLabel {

using platform::win::Size;

Size MeasureTickLabel(const platform::win::DeviceContext& dc, const CStr& label, const CStr& exponentText) {
  const Size text = dc.GetTextExtent(label.View());
  if (exponentText.IsEmpty()) return text;
  const Size exponent = dc.GetTextExtent(exponentText.View());
  // The label starts half an exponent below the box's top: a label 20 high with an exponent 12
  // high gives max(20 + 6, 12) = 26.
  return Size{text.cx + exponent.cx, std::max(text.cy + exponent.cy / 2, exponent.cy)};
}

void DrawTickLabel(platform::win::DeviceContext& dc, const CStr& label, const CStr& exponentText, int x, int y,
                   int kind) {
  const Size size = MeasureTickLabel(dc, label, exponentText);
  int left = x;
  int top = y;
  switch (kind) {
    case 0: left = x - size.cx / 2; break;
    case 1:
      left = x - size.cx / 2;
      top = y - size.cy;
      break;
    case 3:
    case 5: top = y - size.cy / 2; break;
    default:
      left = x - size.cx;
      top = y - size.cy / 2;
      break;
  }
  // Both texts are placed by their top left corners, whatever alignment the caller had set, and
  // that one is put back afterwards.
  const unsigned oldAlign = dc.SetTextAlign(platform::win::TA_LEFT | platform::win::TA_TOP);
  const int raise = exponentText.IsEmpty() ? 0 : dc.GetTextExtent(exponentText.View()).cy / 2;
  dc.TextOut({left, top + raise}, label.View());
  if (!exponentText.IsEmpty()) dc.TextOut({left + dc.GetTextExtent(label.View()).cx, top}, exponentText.View());
  dc.SetTextAlign(oldAlign);
}

}  // namespace NTickLabel
