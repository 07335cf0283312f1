/*
 * Paints a grid of values as coloured rectangles and writes the same data as tab-separated text.
 * Data() is the gate for drawing, text and scale maximum: it yields the series only when the first
 * column is numeric and there are at least two x values and two series. Draw turns neighbouring x
 * and series values into pixel edges through the two axis painters, cuts each cell to the plot and
 * fills it with JetColor. The graph is held by reference and the axes by pointer, so they must
 * outlive the use of the view.
 */
#include "reports/render/graph/DensityGraphView.h"

#include <algorithm>
#include <cmath>

// With low 0 and high 8, v 3 gives f 0.375, halfway through the second quarter, so blue has fallen
// to 127: Rgb(0, 255, 127).
platform::win::ColorRef JetColor(double v, double low, double high) {
  const double span = high - low;
  const double f = span > 0.0 && std::isfinite(span) && std::isfinite(v) ? std::clamp((v - low) / span, 0.0, 1.0) : 0.0;
  // 255.99 rather than 256 keeps a fraction of 1.0 at 255, inside a colour byte.
  const auto c = [](double fraction) { return static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 255.99)); };
  if (f < 0.25) return platform::win::Rgb(0, c(f * 4), 255);
  if (f < 0.5) return platform::win::Rgb(0, 255, c(1.0 - (f - 0.25) * 4));
  if (f < 0.75) return platform::win::Rgb(c((f - 0.5) * 4), 255, 0);
  return platform::win::Rgb(255, c(1.0 - (f - 0.75) * 4), 0);
}

const SReportSeriesData* CDensityGraphView::Data() const {
  const SReportSeriesData* data = m_graph.GetSeriesData();
  if (!data || !data->firstColumn || data->firstColumn->GetKind() != CDataSetColumn::kNumbers) return nullptr;
  if (data->firstColumn->GetCount() < 2 || data->series.size() < 2) return nullptr;
  return data;
}

double CDensityGraphView::GetScaleMaximum() const {
  const SReportSeriesData* data = Data();
  double largest = 0.0;
  bool any = false;
  if (data)
    for (const auto& series : data->series)
      for (double v : series)
        if (std::isfinite(v)) {
          // The first finite value replaces the initial 0, so -5 and -2 give -2; Draw's scale from
          // 0 then has no positive span and all cells are blue.
          largest = any ? std::max(largest, v) : v;
          any = true;
        }
  return largest;
}

void CDensityGraphView::Draw(platform::win::DeviceContext& dc) const {
  const SReportSeriesData* data = Data();
  if (!m_xAxis || !m_yAxis || !data) return;
  const double maximum = GetScaleMaximum();
  const std::vector<double>& xs = data->firstColumn->GetNumbers();
  // The display conversion, with its unit, comes before the axis scale, because the painter's
  // scale works on display values.
  const auto pixelX = [&](double x) {
    return m_xAxis->ScaleToPixel(m_xAxis->ToScale(m_xAxis->GetAxis().ToDisplay(x)));
  };
  const auto pixelY = [&](double y) {
    return m_yAxis->ScaleToPixel(m_yAxis->ToScale(m_yAxis->GetAxis().ToDisplay(y)));
  };
  // The ends are ordered by pixel, not by value, since an axis may run against the pixel
  // direction.
  const double plotLeft =
      std::min(m_xAxis->ScaleToPixel(m_xAxis->GetScaleMinimum()), m_xAxis->ScaleToPixel(m_xAxis->GetScaleMaximum()));
  const double plotRight =
      std::max(m_xAxis->ScaleToPixel(m_xAxis->GetScaleMinimum()), m_xAxis->ScaleToPixel(m_xAxis->GetScaleMaximum()));
  const double plotTop =
      std::min(m_yAxis->ScaleToPixel(m_yAxis->GetScaleMinimum()), m_yAxis->ScaleToPixel(m_yAxis->GetScaleMaximum()));
  const double plotBottom =
      std::max(m_yAxis->ScaleToPixel(m_yAxis->GetScaleMinimum()), m_yAxis->ScaleToPixel(m_yAxis->GetScaleMaximum()));
  for (size_t s = 0; s + 1 < data->series.size() && s + 1 < data->seriesValues.size(); ++s) {
    const double y0 = pixelY(data->seriesValues[s]);
    const double y1 = pixelY(data->seriesValues[s + 1]);
    for (size_t j = 0; j + 1 < xs.size() && j + 1 < data->series[s].size(); ++j) {
      // The value at the right-hand x index of series s colours the cell. The first value of a
      // series and the whole last series thus colour nothing, yet they still count towards the
      // maximum.
      const double value = data->series[s][j + 1];
      double left = std::min(pixelX(xs[j]), pixelX(xs[j + 1]));
      double right = std::max(pixelX(xs[j]), pixelX(xs[j + 1]));
      double top = std::min(y0, y1);
      double bottom = std::max(y0, y1);
      // Edges that are not finite must not reach the casts to int below, where their conversion is
      // undefined.
      if (!std::isfinite(value) || !std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) ||
          !std::isfinite(bottom))
        continue;
      if (right < plotLeft || left > plotRight || bottom < plotTop || top > plotBottom) continue;
      // In a plot from 100 to 300, a cell from 80 to 120 is painted from 100 to 120.
      left = std::max(left, plotLeft);
      right = std::min(right, plotRight);
      top = std::max(top, plotTop);
      bottom = std::min(bottom, plotBottom);
      // Neighbouring cells round the same shared edge, so they meet without a gap or an overlap.
      const platform::win::Rect cell{static_cast<int>(std::floor(left + 0.5)), static_cast<int>(std::floor(top + 0.5)),
                                     static_cast<int>(std::floor(right + 0.5)),
                                     static_cast<int>(std::floor(bottom + 0.5))};
      // A cell that rounds to no width or height is dropped.
      if (cell.right > cell.left && cell.bottom > cell.top) dc.FillRect(cell, JetColor(value, 0.0, maximum));
    }
  }
}

void CDensityGraphView::WriteText(std::wostream& out) const {
  const SReportSeriesData* data = Data();
  if (!m_xAxis || !m_yAxis || !data) return;
  out << m_xAxis->GetAxis().GetTitleText(true) << L'\t' << m_yAxis->GetAxis().GetTitleText(true) << L'\t'
      << (m_valueAxis ? m_valueAxis->GetTitleText(true) : CStr()) << L'\n';
  const std::vector<double>& xs = data->firstColumn->GetNumbers();
  // Unlike Draw, this runs over points, not gaps: two series of three points give six rows, but at
  // most two cells.
  for (size_t s = 0; s < data->series.size() && s < data->seriesValues.size(); ++s)
    for (size_t j = 0; j < xs.size() && j < data->series[s].size(); ++j)
      out << m_xAxis->GetAxis().ToDisplay(xs[j]) << L'\t' << m_yAxis->GetAxis().ToDisplay(data->seriesValues[s])
          << L'\t' << data->series[s][j] << L'\n';
}
