/*
 * Draws a surface as strips of quadrilaterals between successive series, and can write the same
 * data as text. Strips are painted in series order, so a later one covers an earlier one where
 * they overlap. Corners are cut to the axis ranges in scale units first and shifted by the depth
 * offset in pixels afterwards, so a shifted corner may lie outside the plot.
 */
#include "reports/render/graph/painters/GraphSurfacePainter.h"

#include <algorithm>
#include <array>
#include <cmath>

// By the formula, 0 gives (0, 255, 0), 127 gives (0, 1, 254), 128 gives (0, 0, 255) and 255 gives
// (254, 0, 1), so the halves join without a visible jump.
platform::win::ColorRef SurfaceColor(int g) {
  g = std::clamp(g, 0, 255);
  if (g < 128) return platform::win::Rgb(0, 255 - 2 * g, 2 * g);
  return platform::win::Rgb(2 * g - 256, 0, 511 - 2 * g);
}

void CGraphSurfacePainter::Draw(platform::win::DeviceContext& dc) const {
  if (!m_data.firstColumn || m_data.firstColumn->GetKind() != CDataSetColumn::kNumbers) return;
  const std::vector<double>& xs = m_data.firstColumn->GetNumbers();
  const double xLow = std::min(m_xAxis.GetScaleMinimum(), m_xAxis.GetScaleMaximum());
  const double xHigh = std::max(m_xAxis.GetScaleMinimum(), m_xAxis.GetScaleMaximum());
  const double yLow = std::min(m_yAxis.GetScaleMinimum(), m_yAxis.GetScaleMaximum());
  const double yHigh = std::max(m_yAxis.GetScaleMinimum(), m_yAxis.GetScaleMaximum());
  // Also rejects NaN ends; the colour below divides by this range.
  if (!(yHigh > yLow)) return;
  const int saved = dc.SaveDC();
  dc.SelectPen(platform::win::MakePen(platform::win::PS_SOLID, 1, 0));
  const auto scaleX = [&](double x) { return m_xAxis.ToScale(m_xAxis.GetAxis().ToDisplay(x)); };
  const auto scaleY = [&](double y) { return m_yAxis.ToScale(m_yAxis.GetAxis().ToDisplay(y)); };
  for (size_t s = 0; s + 1 < m_data.series.size(); ++s) {
    const std::vector<double>* rows[2] = {&m_data.series[s], &m_data.series[s + 1]};
    // seriesValues needs an entry for each series, as it is indexed by series number.
    const platform::win::Point depth[2] = {m_depthAxis.DepthOffset(m_data.seriesValues[s]),
                                           m_depthAxis.DepthOffset(m_data.seriesValues[s + 1])};
    const size_t n = std::min({xs.size(), rows[0]->size(), rows[1]->size()});
    for (size_t j = 0; j + 1 < n; ++j) {
      double x0 = scaleX(xs[j]);
      double x1 = scaleX(xs[j + 1]);
      double v[2][2];
      bool finite = std::isfinite(x0) && std::isfinite(x1);
      for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 2; ++k) {
          v[r][k] = scaleY((*rows[r])[j + k]);
          finite = finite && std::isfinite(v[r][k]);
        }
      // One non-finite corner drops the whole quadrilateral, leaving a hole in the surface.
      if (!finite || std::max(x0, x1) < xLow || std::min(x0, x1) > xHigh) continue;
      const double top = std::max({v[0][0], v[0][1], v[1][0], v[1][1]});
      const double bottom = std::min({v[0][0], v[0][1], v[1][0], v[1][1]});
      if (bottom > yHigh || top < yLow) continue;
      // Ends outside the x range are cut back linearly to it.
      const double c0 = std::clamp(x0, xLow, xHigh);
      const double c1 = std::clamp(x1, xLow, xHigh);
      for (int r = 0; r < 2; ++r) {
        const double a = v[r][0];
        const double b = v[r][1];
        // Uses the uncut x0 and x1, which are therefore replaced only after both rows are done.
        // With x from -2 to 2, values 10 and 20 and a cut at 0, it gives 10 + 10 * 2 / 4 = 15.
        const auto at = [&](double x) { return x1 == x0 ? a : a + (b - a) * (x - x0) / (x1 - x0); };
        v[r][0] = std::clamp(at(c0), yLow, yHigh);
        v[r][1] = std::clamp(at(c1), yLow, yHigh);
      }
      x0 = c0;
      x1 = c1;
      const auto corner = [&](int r, double x, double y) {
        return platform::win::Point{m_xAxis.ValueToPixel(x) + depth[r].x, m_yAxis.ValueToPixel(y) + depth[r].y};
      };
      // The second row is taken backwards so that the outline runs round the quadrilateral instead
      // of crossing itself.
      const std::array<platform::win::Point, 4> quad = {corner(0, x0, v[0][0]), corner(0, x1, v[0][1]),
                                                        corner(1, x1, v[1][1]), corner(1, x0, v[1][0])};
      // Taken from the corners before the x cut, so a peak just outside the x range still sets the
      // colour. On a y range of 0 to 10, a highest value of 5 gives colour 127.
      const double highest = std::min(top, yHigh);
      dc.SelectBrush(
          platform::win::SolidBrush(SurfaceColor(static_cast<int>((highest - yLow) / (yHigh - yLow) * 255))));
      dc.Polygon(quad);
    }
  }
  dc.RestoreDC(saved);
}

// Writes display values without ToScale, so a logarithmic axis does not change the text.
void CGraphSurfacePainter::WriteText(std::wostream& out) const {
  if (!m_data.firstColumn) return;
  const std::vector<double>& xs = m_data.firstColumn->GetNumbers();
  for (size_t j = 0; j < xs.size(); ++j) {
    out << m_xAxis.GetAxis().ToDisplay(xs[j]);
    for (const auto& series : m_data.series)
      if (j < series.size()) out << L'\t' << m_yAxis.GetAxis().ToDisplay(series[j]);
    out << L'\n';
  }
}
