/*
 * Scales a marker outline from a fixed table once, in the constructor, and then stamps it at one
 * centre or many. The single-centre Draw passes a span of one to the other, so both give the same
 * picture.
 */
#include "reports/render/graph/painters/GraphMarkerShape.h"

#include <initializer_list>
#include <vector>

namespace {

using platform::win::Point;

const std::vector<Point>& UnitPoints(int shape) {
  // The position in the list is the shape number. Entry 4 holds two corners of a box, not an
  // outline, and no entry may exceed the 12 points of m_points.
  static const std::vector<std::vector<Point>> kShapes = {
      {{-4, 0}, {4, -4}, {4, 4}},
      {{4, 0}, {-4, 4}, {-4, -4}},
      {{-4, 4}, {0, -4}, {4, 4}},
      {{-4, -4}, {0, 4}, {4, -4}},
      {{-4, -4}, {4, 4}},
      {{-4, -4}, {-4, 4}, {4, 4}, {4, -4}},
      {{0, 4}, {4, 0}, {0, -4}, {-4, 0}},
      {{-5, 2}, {-2, 2}, {-2, 5}, {2, 5}, {2, 2}, {5, 2}, {5, -2}, {2, -2}, {2, -5}, {-2, -5}, {-2, -2}, {-5, -2}},
      {{-3, 0}, {-6, 3}, {-3, 6}, {0, 3}, {3, 6}, {6, 3}, {3, 0}, {6, -3}, {3, -6}, {0, -3}, {-3, -6}, {-6, -3}},
      {{-4, 4}, {4, 4}, {-4, -4}, {4, -4}},
      {{-4, 4}, {-4, -4}, {4, 4}, {4, -4}},
      {},
  };
  return kShapes[static_cast<size_t>(shape)];
}

}  // namespace

CGraphMarkerShape::CGraphMarkerShape(int shape, int s) : m_shape(shape < 0 || shape > kNone ? kPlus : shape) {
  // Integer division rounds up to whole steps: s from 1 to 4 gives 1, and 5 gives 2.
  const int scale = (s + 3) / 4;
  for (const Point& p : UnitPoints(m_shape)) m_points[static_cast<size_t>(m_count++)] = {p.x * scale, p.y * scale};
}

void CGraphMarkerShape::Draw(platform::win::DeviceContext& dc, Point p) const {
  Draw(dc, std::span<const Point>(&p, 1));
}

void CGraphMarkerShape::Draw(platform::win::DeviceContext& dc, std::span<const Point> centres) const {
  if (m_count == 0 || centres.empty()) return;
  if (m_shape == kCircle) {
    // The right and bottom edges of the box are excluded, so + 1 keeps the circle symmetric about
    // its centre.
    dc.EllipseCopies({m_points[0].x, m_points[0].y, m_points[1].x + 1, m_points[1].y + 1}, centres);
    return;
  }
  dc.PolygonCopies(std::span<const Point>(m_points.data(), static_cast<size_t>(m_count)), centres);
}
