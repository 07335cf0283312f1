#include "platform/picture/PolygonBars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace platform::win {

namespace {

int64_t Dot(Point a, Point b, Point c, Point d) {
  return int64_t{b.x - a.x} * (d.x - c.x) + int64_t{b.y - a.y} * (d.y - c.y);
}

int64_t Cross(Point o, Point a, Point b) { return int64_t{a.x - o.x} * (b.y - o.y) - int64_t{a.y - o.y} * (b.x - o.x); }

// Corners in order round a rectangle with sides of some length.
bool IsRectangle(const std::array<Point, 4>& c) {
  for (size_t i = 0; i < 4; ++i) {
    const Point a = c[i], b = c[(i + 1) % 4], n = c[(i + 2) % 4];
    if ((a.x == b.x && a.y == b.y) || Dot(a, b, b, n) != 0) return false;
  }
  return Cross(c[0], c[1], c[2]) != 0;
}

// p lies on the segment from a to b, neither at a nor at b; its place along it goes to at.
bool Inside(Point a, Point b, Point p, int64_t& at) {
  at = Dot(a, b, a, p);
  return Cross(a, b, p) == 0 && at > 0 && at < Dot(a, b, a, b);
}

// The centre line of a rectangle from the middle of its side c0-c1 to that of c2-c3, half a pixel longer at
// each end.
PolygonBars::Line BarLine(const std::array<Point, 4>& c) {
  const double x0 = (c[0].x + c[1].x) / 2.0, y0 = (c[0].y + c[1].y) / 2.0;
  const double x1 = (c[2].x + c[3].x) / 2.0, y1 = (c[2].y + c[3].y) / 2.0;
  const double length = std::hypot(x1 - x0, y1 - y0);
  const double ux = (x1 - x0) / length * 0.5, uy = (y1 - y0) / length * 0.5;
  return {x0 - ux, y0 - uy, x1 + ux, y1 + uy};
}

// The rectangle's side c0-c1 with the pen's pixel.
double BarWidth(const std::array<Point, 4>& c) {
  return std::hypot(double(c[1].x - c[0].x), double(c[1].y - c[0].y)) + 1.0;
}

// A cross of twelve corners p: the rectangles A = (p[k-1], p[k], p[k+5], p[k+6]) and B = (p[k+2], p[k+3],
// p[k+8], p[k+9]) at right angles, of one width, whose sides meet at the inner corners p[k+1], p[k+4],
// p[k+7] and p[k+10], each strictly inside a side of A and one of B, in the order of the outline.
std::optional<PolygonBars> CrossAsBars(std::span<const Point> points, size_t k) {
  const auto p = [&](size_t i) { return points[(k + i) % 12]; };
  const std::array<Point, 4> a{p(11), p(0), p(5), p(6)}, b{p(2), p(3), p(8), p(9)};
  if (!IsRectangle(a) || !IsRectangle(b) || Dot(a[1], a[2], b[1], b[2]) != 0 ||
      Dot(a[0], a[1], a[0], a[1]) != Dot(b[0], b[1], b[0], b[1]))
    return std::nullopt;
  // Along A's sides p0-p5 and p6-p11 and B's sides p9-p2 and p3-p8.
  int64_t t1 = 0, t4 = 0, t7 = 0, t10 = 0, s1 = 0, s4 = 0, s7 = 0, s10 = 0;
  if (!Inside(p(0), p(5), p(1), t1) || !Inside(p(0), p(5), p(4), t4) || t1 >= t4) return std::nullopt;
  if (!Inside(p(6), p(11), p(7), t7) || !Inside(p(6), p(11), p(10), t10) || t7 >= t10) return std::nullopt;
  if (!Inside(p(9), p(2), p(10), s10) || !Inside(p(9), p(2), p(1), s1) || s10 >= s1) return std::nullopt;
  if (!Inside(p(3), p(8), p(4), s4) || !Inside(p(3), p(8), p(7), s7) || s4 >= s7) return std::nullopt;
  return PolygonBars{{BarLine(a), BarLine(b)}, BarWidth(a)};
}

}  // namespace

std::optional<PolygonBars> PolygonAsBars(std::span<const Point> points) {
  // Corners near the origin, as a shape's outline is, keep the products below exact.
  constexpr int kFarthest = 1 << 20;
  for (const Point& p : points)
    if (std::abs(p.x) > kFarthest || std::abs(p.y) > kFarthest) return std::nullopt;
  if (points.size() == 4) {
    const std::array<Point, 4> c{points[0], points[1], points[2], points[3]};
    if (!IsRectangle(c)) return std::nullopt;
    return PolygonBars{{BarLine(c)}, BarWidth(c)};
  }
  if (points.size() == 12)
    for (size_t k = 0; k < 3; ++k)
      if (auto bars = CrossAsBars(points, k)) return bars;
  return std::nullopt;
}

// No two edges of the closed polygon meet but neighbours at their shared corner.
bool IsSimplePolygon(std::span<const Point> points) {
  const size_t n = points.size();
  const auto cross = [](Point o, Point a, Point b) {
    return int64_t{a.x - o.x} * (b.y - o.y) - int64_t{a.y - o.y} * (b.x - o.x);
  };
  const auto sign = [](int64_t v) { return (v > 0) - (v < 0); };
  const auto onSegment = [](Point a, Point b, Point p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
  };
  const auto meet = [&](Point a, Point b, Point c, Point d) {
    const int d1 = sign(cross(c, d, a)), d2 = sign(cross(c, d, b)), d3 = sign(cross(a, b, c)),
              d4 = sign(cross(a, b, d));
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) || (d3 == 0 && onSegment(a, b, c)) ||
           (d4 == 0 && onSegment(a, b, d));
  };
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j + 1 == n) continue;  // the closing edge and the first share a corner
      if (meet(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n])) return false;
    }
  return true;
}

}  // namespace platform::win
