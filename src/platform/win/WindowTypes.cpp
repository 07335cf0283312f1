/*
 * Joins rectangles and supplies a fixed palette of system colours, so the model's colours do not
 * follow the user's theme.
 */
#include "platform/win/WindowTypes.h"

#include <algorithm>

namespace platform::win {

// An empty rectangle adds nothing: {0,0,0,0} with {5,5,9,9} gives {5,5,9,9}, not {0,0,9,9}.
Rect Rect::Union(const Rect& o) const {
  if (IsEmpty()) return o;
  if (o.IsEmpty()) return *this;
  return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

ColorRef GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW: return Rgb(255, 255, 255);
    case COLOR_MENU: return Rgb(240, 240, 240);
    case COLOR_WINDOWTEXT: return Rgb(0, 0, 0);
    case COLOR_HIGHLIGHT: return Rgb(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return Rgb(255, 255, 255);
    case COLOR_BTNFACE: return Rgb(240, 240, 240);
    case COLOR_BTNSHADOW: return Rgb(160, 160, 160);
    case COLOR_GRAYTEXT: return Rgb(109, 109, 109);
    case COLOR_BTNTEXT: return Rgb(0, 0, 0);
    default: return 0;
  }
}

}  // namespace platform::win
