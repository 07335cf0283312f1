/*
 * Paints the map inside the area spanned by the two axes, using the polygons when there are any
 * and the value rows otherwise. Both ways convert coordinates through PixelX and PixelY, which
 * return unrounded pixels so that callers can drop non-finite ones before rounding. Polygon
 * colours span the lowest to the highest finite value, while cell colours start at 0.
 */
#include "reports/render/graph/painters/GraphMapPainter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "reports/render/graph/DensityGraphView.h"

using platform::win::Point;
using platform::win::Rect;

namespace {

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

double CGraphMapPainter::PixelX(double x) const {
  return m_xAxis.ScaleToPixel(m_xAxis.ToScale(m_xAxis.GetAxis().ToDisplay(x)));
}

double CGraphMapPainter::PixelY(double y) const {
  return m_yAxis.ScaleToPixel(m_yAxis.ToScale(m_yAxis.GetAxis().ToDisplay(y)));
}

void CGraphMapPainter::Draw(platform::win::DeviceContext& dc) const {
  // Axes may run in either direction, so the ends are sorted, then rounded outwards to keep partly
  // covered edge pixels.
  const auto span = [](const CGraphAxisPainter& axis) {
    const double a = axis.ScaleToPixel(axis.GetScaleMinimum());
    const double b = axis.ScaleToPixel(axis.GetScaleMaximum());
    return std::pair<int, int>(static_cast<int>(std::floor(std::min(a, b))),
                               static_cast<int>(std::ceil(std::max(a, b))));
  };
  const auto [left, right] = span(m_xAxis);
  const auto [top, bottom] = span(m_yAxis);
  if (right <= left || bottom <= top) return;
  const std::optional<Rect> saved = dc.GetClipRect();
  // A clip rectangle excludes its right and bottom edges, hence the + 1. The earlier clip is put
  // back at the end.
  dc.IntersectClipRect(Rect{left, top, right + 1, bottom + 1});
  if (m_map.GetPolygonCount() > 0)
    DrawPolygons(dc);
  else
    DrawCells(dc);
  dc.SelectClipRect(saved);
}

void CGraphMapPainter::DrawPolygons(platform::win::DeviceContext& dc) const {
  double low = 0;
  double high = 0;
  bool any = false;
  for (double v : m_map.seriesValues)
    if (Finite(v)) {
      // The first finite value sets both ends, so the starting zeros never widen the range: values
      // 5 and 9 give 5 to 9.
      low = any ? std::min(low, v) : v;
      high = any ? std::max(high, v) : v;
      any = true;
    }
  // The null pen leaves the polygons without outlines. The current brush is read before the loop
  // replaces it.
  const platform::win::Pen pen = dc.SelectPen(platform::win::NullPen());
  const platform::win::Brush brush = dc.CurrentBrush();
  std::vector<Point> points;
  for (size_t k = 0; k < m_map.series.size() && k < m_map.seriesValues.size(); ++k) {
    const std::vector<double>& xy = m_map.series[k];
    points.clear();
    // Coordinates alternate x, y; an unpaired last number is ignored.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
      const double px = PixelX(xy[i]);
      const double py = PixelY(xy[i + 1]);
      // Only the point is dropped, and the polygon closes across it as long as three points
      // remain.
      if (!Finite(px) || !Finite(py)) continue;
      points.push_back(Point{static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))});
    }
    if (points.size() < 3) continue;
    dc.SelectBrush(platform::win::SolidBrush(JetColor(m_map.seriesValues[k], low, high)));
    dc.Polygon(points);
  }
  dc.SelectBrush(brush);
  dc.SelectPen(pen);
}

void CGraphMapPainter::DrawCells(platform::win::DeviceContext& dc) const {
  const auto xColumn = m_map.GetXColumn();
  const auto yColumn = m_map.GetYColumn();
  if (!xColumn || !yColumn) return;
  const std::vector<double>& xs = xColumn->GetNumbers();
  const std::vector<double>& ys = yColumn->GetNumbers();
  double high = 0;
  for (size_t r = 0; r < m_map.GetRowCount(); ++r)
    for (double v : m_map.GetRow(r)->GetNumbers())
      if (Finite(v)) high = std::max(high, v);
  // Row r spans from the y value before it (the axis start for the first) to its own; cell j from the x
  // value before it to its own.
  for (size_t r = 0; r < m_map.GetRowCount() && r < ys.size(); ++r) {
    const std::vector<double>& row = m_map.GetRow(r)->GetNumbers();
    const double y0 = PixelY(r == 0 ? ys[0] : ys[r - 1]);
    const double y1 = PixelY(ys[r]);
    // Starts at 1 because a cell needs the x value before it, so the first number of a row draws
    // nothing.
    for (size_t j = 1; j < row.size() && j < xs.size(); ++j) {
      // Written as !(v > 0) so that NaN is skipped too. Cells of zero or less keep the background.
      if (!(row[j] > 0) || !Finite(row[j])) continue;
      const double x0 = PixelX(xs[j - 1]);
      const double x1 = PixelX(xs[j]);
      if (!Finite(x0) || !Finite(x1) || !Finite(y0) || !Finite(y1)) continue;
      const Rect cell{static_cast<int>(std::lround(std::min(x0, x1))), static_cast<int>(std::lround(std::min(y0, y1))),
                      static_cast<int>(std::lround(std::max(x0, x1))), static_cast<int>(std::lround(std::max(y0, y1)))};
      // Neighbouring cells round the same shared edge and FillRect leaves out the right and bottom
      // edges, so they meet without gap or overlap.
      if (cell.right > cell.left && cell.bottom > cell.top) dc.FillRect(cell, JetColor(row[j], 0.0, high));
    }
  }
}
