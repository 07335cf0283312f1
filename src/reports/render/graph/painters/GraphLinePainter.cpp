/*
 * Draws one reference line with a pen one unit wide, either as a function sampled at each pixel
 * column of the x scale or as a vertical line across the y scale. The rectangle from SetPlotRect
 * serves only to clip the vertical line; the function is kept inside by clamping its values.
 */
#include "reports/render/graph/painters/GraphLinePainter.h"

#include <algorithm>
#include <cmath>

#include "reports/render/graph/painters/ClippedPen.h"

void CGraphLinePainter::SetPlotRect(int left, int bottom, int right, int top) {
  m_left = left;
  m_bottom = bottom;
  m_right = right;
  m_top = top;
}

void CGraphLinePainter::Draw(platform::win::DeviceContext& dc) const {
  if (!m_line.shown) return;
  const platform::win::Pen old = dc.SelectPen(platform::win::MakePen(m_line.penStyle, 1, m_line.color));
  if (m_line.kind == SReportGraphLine::kVertical)
    DrawVertical(dc);
  else
    DrawFunction(dc);
  dc.SelectPen(old);
}

void CGraphLinePainter::DrawFunction(platform::win::DeviceContext& dc) const {
  const int from = m_xAxis.ValueToPixel(m_xAxis.GetScaleMinimum());
  const int to = m_xAxis.ValueToPixel(m_xAxis.GetScaleMaximum());
  const double low = std::min(m_yAxis.GetScaleMinimum(), m_yAxis.GetScaleMaximum());
  const double high = std::max(m_yAxis.GetScaleMinimum(), m_yAxis.GetScaleMaximum());
  int previousSide = 2;  // none yet
  for (int column = std::min(from, to); column <= std::max(from, to); ++column) {
    const double x = m_xAxis.GetAxis().FromDisplay(m_xAxis.PixelToValue(column));
    double y = m_yAxis.GetAxis().ToDisplay(m_line.function.ValueAt(x));
    // A value without a logarithm is put far below the scale, so it counts as below the range
    // instead of breaking the line.
    if (!m_yAxis.IsLinear()) y = y > 0.0 ? std::log10(y) : -1e30;
    if (std::isnan(y)) {
      // Forgetting the side makes the next valid column start with MoveTo, which leaves a gap
      // here.
      previousSide = 2;
      continue;
    }
    const int side = y > high ? 1 : (y < low ? -1 : 0);
    const platform::win::Point p{column, m_yAxis.ValueToPixel(std::clamp(y, low, high))};
    // Only a stretch that stays beyond the same edge is left undrawn. On a scale of 0 to 10, the
    // values 12, 8, -3, -5 give a move to 10, lines to 8 and to 0, then a move.
    if (previousSide == 2 || (side != 0 && side == previousSide))
      dc.MoveTo(p);
    else
      dc.LineTo(p);
    previousSide = side;
  }
}

void CGraphLinePainter::DrawVertical(platform::win::DeviceContext& dc) const {
  int x = 0;
  if (!m_xAxis.VisiblePixel(m_xAxis.GetAxis().ToDisplay(m_line.xPosition), x)) return;
  const double y0 = m_yAxis.GetScaleMinimum();
  const double y1 = m_yAxis.GetScaleMaximum();
  if (!std::isfinite(y0) || !std::isfinite(y1)) return;
  CClippedPen pen(dc, {static_cast<double>(m_left), static_cast<double>(m_top), static_cast<double>(m_right),
                       static_cast<double>(m_bottom)});
  pen.MoveTo(x, m_yAxis.ScaleToPixel(y0));
  pen.LineTo(x, m_yAxis.ScaleToPixel(y1));
}
