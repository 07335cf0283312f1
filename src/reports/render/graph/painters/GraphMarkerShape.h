// The outline of a curve marker: shape 0 to 11 (11 none; larger numbers are the plus), up to 12 points
// scaled from a unit table.
#pragma once

#include <array>
#include <span>

#include "platform/win/paint/DeviceContext.h"

class CGraphMarkerShape {
 public:
  static constexpr int kCircle = 4;
  static constexpr int kNone = 11;
  static constexpr int kPlus = 7;

  // s: half the width of "A"; coordinates are multiplied by (s + 3) / 4.
  CGraphMarkerShape(int shape, int s);

  int GetShape() const { return m_shape; }
  int GetPointCount() const { return m_count; }
  const platform::win::Point& GetPoint(int i) const { return m_points[static_cast<size_t>(i)]; }
  // Draws the marker centred at p with the context's pen and brush.
  void Draw(platform::win::DeviceContext& dc, platform::win::Point p) const;
  // The same at each centre, in order.
  void Draw(platform::win::DeviceContext& dc, std::span<const platform::win::Point> centres) const;

 private:
  int m_shape;
  int m_count = 0;
  std::array<platform::win::Point, 12> m_points{};
};
