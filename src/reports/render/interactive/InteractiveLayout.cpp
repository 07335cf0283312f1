/*
 * Turns the available size and the layout's shares into one split point plus a shift for the
 * controls; GetSlotRect then cuts the slot rectangles from that result, moved by the scroll
 * position. No state is kept.
 */
#include "reports/render/interactive/InteractiveLayout.h"

#include <algorithm>
#include <cmath>

using platform::win::Point;
using platform::win::Rect;

SInteractiveArrangement ArrangeInteractive(const SInteractiveLayout& layout, int32_t width, int32_t height,
                                           int32_t formWidth, int32_t formHeight, Point controlOffset) {
  // In mode 5 the controls go beside the slots: width 1000 and form width 300 leave max(700, 600)
  // = 700 for the arrangement, and the controls move to x 700.
  if (layout.mode == 5) {
    width -= formWidth;
    formWidth *= 2;
  }
  SInteractiveArrangement a;
  a.width = std::max(width, formWidth);
  a.height = std::max(height, formHeight);
  a.splitY = static_cast<int32_t>(std::floor(100 * layout.heightShare)) * a.height / 100;
  a.splitX = static_cast<int32_t>(std::floor(100 * layout.widthShare)) * a.width / 100;
  // The minimum wins over the share: width 400, split 200 and minimum 250 give splitX 150.
  if (a.width - a.splitX < layout.minRightWidth) a.splitX = a.width - layout.minRightWidth;
  switch (layout.mode) {
    case 0:
    case 1: a.dx = a.splitX - controlOffset.x; break;
    case 2:
    case 3: a.dy = a.splitY - controlOffset.y; break;
    case 5: a.dx = a.width - controlOffset.x; break;
    default: break;
  }
  return a;
}

Rect GetSlotRect(int slot, const SInteractiveArrangement& a, Point scroll) {
  const int32_t sx = scroll.x;
  const int32_t sy = scroll.y;
  switch (slot) {
    case 0: return {-sx, -sy, a.splitX - sx, a.splitY - sy};
    case 1: return {a.splitX - sx, -sy, a.width - sx, a.splitY - sy};
    case 2: return {-sx, a.splitY - sy, a.splitX - sx, a.height - sy};
    case 3: return {a.splitX - sx, a.splitY - sy, a.width - sx, a.height - sy};
    default: return {};
  }
}
