// Polygons whose fill and 1-pixel outline cover together what a few wide butt-capped lines cover: a
// rectangle, or two rectangles of one width crossing at right angles (a plus or an X), its corners near the
// origin. A PDF page holds each such line as two points where the polygon takes one point per corner and
// its fill and outline.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/win/WindowTypes.h"

namespace platform::win {

struct PolygonBars {
  struct Line {
    double x0, y0, x1, y1;
  };
  std::vector<Line> lines;  // centre lines, each as long as its rectangle plus the pen's width
  double width = 0.0;       // of every line: the rectangle's short side plus the pen's width
};

// The bars of the polygon filled and stroked with a mitered pen of one pixel, or nothing when it is no
// rectangle or cross of rectangles.
std::optional<PolygonBars> PolygonAsBars(std::span<const Point> points);

// No two edges of the closed polygon meet but neighbours at their shared corner.
bool IsSimplePolygon(std::span<const Point> points);

}  // namespace platform::win
