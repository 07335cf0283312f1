/*
 * Draws one data curve of a graph as a line, smoothed line, bars or markers, with optional point
 * labels, a legend entry and a text export. The constructor turns the data columns into points on
 * the axes' scales (logarithms on a logarithmic axis), and the drawing methods only map those
 * stored points to pixels. The plot rectangle has to be set before drawing, because clipping and
 * the marker test depend on it. A legend entry has to be measured before it is drawn, since
 * drawing reuses the measured sizes. A twin curve gets a nested painter of the same class, which
 * most calls are passed on to.
 */
#include "reports/render/graph/painters/GraphCurvePainter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "reports/render/graph/painters/GraphMarkerShape.h"
#include "reports/render/style/ReportFont.h"
#include "reports/render/style/ReportStyle.h"

using platform::win::DeviceContext;
using platform::win::MakePen;
using platform::win::Point;
using platform::win::Size;

namespace {

// Sets the flag for the scope's lifetime.
class CBusyScope {
 public:
  // Leaving the scope clears the flag instead of restoring its former value, so a scope may only
  // be opened while the flag is false; Draw tests it first.
  explicit CBusyScope(bool& flag) : m_flag(flag) { m_flag = true; }
  ~CBusyScope() { m_flag = false; }
  CBusyScope(const CBusyScope&) = delete;
  CBusyScope& operator=(const CBusyScope&) = delete;

 private:
  bool& m_flag;
};

// Answers null when the slot is absent, has no column or holds something other than numbers.
// Otherwise the pointer refers to the column's own values and is good only as long as they are.
const std::vector<double>* Numbers(const SReportCurve::SDataSlot& slot) {
  if (!slot.present || !slot.column || slot.column->GetKind() != CDataSetColumn::kNumbers) return nullptr;
  return &slot.column->GetNumbers();
}

// Passes a sampled line on to the pen without the points that lie within a tolerance (up or down, a quarter
// of the sample step) of the straight line between the points kept around them. The slopes from the last
// kept point that pass within that distance of every point since narrow with each point; a point outside
// them ends the straight piece at the point before it.
class CColumnThinner {
 public:
  CColumnThinner(CClippedPen& pen, double tolerance) : m_pen(pen), m_tolerance(tolerance) {}
  // Hands over the last pending point, so the pen has to outlive the thinner.
  ~CColumnThinner() { Flush(); }
  CColumnThinner(const CColumnThinner&) = delete;
  CColumnThinner& operator=(const CColumnThinner&) = delete;

  // The pending point belongs to the piece before, so it has to reach the pen before the pen
  // moves.
  void MoveTo(double x, double y) {
    Flush();
    m_pen.MoveTo(x, y);
    m_ax = x;
    m_ay = y;
  }
  void LineTo(double x, double y) {
    if (m_pending) {
      // With dx = 0 the division gives an infinity or NaN, which the test below rejects before the
      // slope counts.
      const double dx = x - m_ax;
      const double slope = (y - m_ay) / dx;
      if (dx != 0.0 && slope >= m_low && slope <= m_high) {
        Narrow(x, y);
        m_lx = x;
        m_ly = y;
        return;
      }
      // The new point cannot be reached by the same straight piece, so the piece ends at the last
      // point that could, and that point becomes the anchor for fresh slope limits.
      m_pen.LineTo(m_lx, m_ly);
      m_ax = m_lx;
      m_ay = m_ly;
    }
    m_low = -std::numeric_limits<double>::infinity();
    m_high = std::numeric_limits<double>::infinity();
    if (x != m_ax) Narrow(x, y);
    m_lx = x;
    m_ly = y;
    m_pending = true;
  }
  void Flush() {
    if (m_pending) m_pen.LineTo(m_lx, m_ly);
    m_pending = false;
  }

 private:
  // With tolerance 0.25 and the anchor at (0, 0), the point (1, 1) allows slopes 0.75 to 1.25 and
  // (2, 2) narrows them to 0.875 to 1.125. A next point (3, 3.6) has slope 1.2, so (2, 2) goes to
  // the pen. The min and max of a and b keep the limits in order when dx is negative, as on a
  // reversed axis.
  void Narrow(double x, double y) {
    const double dx = x - m_ax;
    const double a = (y - m_ay - m_tolerance) / dx;
    const double b = (y - m_ay + m_tolerance) / dx;
    m_low = std::max(m_low, std::min(a, b));
    m_high = std::min(m_high, std::max(a, b));
  }

  CClippedPen& m_pen;
  const double m_tolerance;
  double m_ax = 0.0;  // the last point given to the pen
  double m_ay = 0.0;
  double m_lx = 0.0;  // the last point taken, not yet given
  double m_ly = 0.0;
  bool m_pending = false;
  double m_low = 0.0;
  double m_high = 0.0;
};

}  // namespace

CGraphCurvePainter::CGraphCurvePainter(const SReportCurve& curve, const CGraphAxisPainter& xAxis,
                                       const CGraphAxisPainter& yAxis)
    : m_curve(curve), m_xAxis(xAxis), m_yAxis(yAxis) {
  const std::vector<double>* xs = Numbers(curve.GetSlot(SReportCurve::kSlotX));
  const std::vector<double>* ys = Numbers(curve.GetSlot(SReportCurve::kSlotY));
  const size_t count = xs && ys ? std::min(xs->size(), ys->size()) : 0;
  const SReportCurve::SDataSlot& labelSlot = curve.GetSlot(SReportCurve::kSlotLabels);
  const bool labelled = labelSlot.present && labelSlot.column && labelSlot.column->GetKind() == CDataSetColumn::kTexts;
  // A copy, because the indices count source rows and are shifted below as rows are dropped.
  std::vector<int> breaks = curve.breaks;
  m_x.reserve(count);
  m_y.reserve(count);
  m_source.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const double x = xAxis.ToScale(xAxis.GetAxis().ToDisplay((*xs)[i]));
    const double y = yAxis.ToScale(yAxis.GetAxis().ToDisplay((*ys)[i]));
    // Points without a place on the scale (missing, not finite, not above 0 on a log axis) are dropped.
    if (!std::isfinite(x) || !std::isfinite(y)) {
      // Breaks beyond the dropped row move down by one. With a break at 3 and row 1 dropped, kept
      // is 1 and the break becomes 2, still the same point. If the break's own row is dropped, b
      // equals kept and stays, so the next kept point starts the new piece.
      const int kept = static_cast<int>(m_x.size());
      for (int& b : breaks)
        if (b > kept) --b;
      continue;
    }
    m_x.push_back(x);
    m_y.push_back(y);
    // Remembers the source row, as the selection column is still indexed by rows and not by kept
    // points.
    m_source.push_back(i);
    if (labelled) {
      const auto& texts = labelSlot.column->GetTexts();
      // One label is added for each kept point, empty where the text column is shorter, so labels
      // and points share their index.
      m_labels.push_back(i < texts.size() ? FormatWithContext(curve.context, texts[i]) : CStr());
    }
  }
  // IsBreak searches by halving and needs sorted values. Dropped rows can make two breaks meet: 2
  // and 3 both become 2 when row 2 is dropped.
  std::sort(breaks.begin(), breaks.end());
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
  // A break at 0 or past the last point separates nothing and is left out.
  for (int b : breaks)
    if (b > 0 && static_cast<size_t>(b) < m_x.size()) m_breaks.push_back(static_cast<size_t>(b));
  // Needs the finished points and breaks, as the runs are cut from both.
  if (curve.smoothed && m_x.size() >= 2) BuildSegments();
  if (curve.twin) {
    m_twin = std::make_unique<CGraphCurvePainter>(*curve.twin, xAxis, yAxis);
    m_twin->m_linkedTwin = true;
  }
  if (curve.fitLine) m_fitLine = std::make_unique<CGraphLinePainter>(*curve.fitLine, xAxis, yAxis);
}

// A break at i means that point i starts a new piece and is not joined to point i - 1.
bool CGraphCurvePainter::IsBreak(size_t i) const { return std::binary_search(m_breaks.begin(), m_breaks.end(), i); }

// Cuts the points into runs whose x strictly rises or falls, so that each table has one y for an
// x. For x = 1, 2, 3, 2, 1 the runs are points 0 to 2 and 2 to 4. For x = 1, 2, 2, 3 they are 0 to
// 1 and 2 to 3, with a jump between the equal x.
void CGraphCurvePainter::BuildSegments() {
  const size_t n = m_x.size();
  size_t i = 0;
  while (i < n) {
    size_t j = i;
    if (i + 1 < n && !IsBreak(i + 1) && m_x[i + 1] != m_x[i]) {
      const bool rising = m_x[i + 1] > m_x[i];
      j = i + 1;
      while (j + 1 < n && !IsBreak(j + 1) && (rising ? m_x[j + 1] > m_x[j] : m_x[j + 1] < m_x[j])) ++j;
    }
    // A single point that already ends the run before it (equal x follow) adds no constant line.
    if (j == i && !m_segments.empty() && m_segments.back().last == i) {
      ++i;
      continue;
    }
    SSegment segment;
    segment.first = i;
    segment.last = j;
    segment.constant = j == i;
    if (!segment.constant) segment.table.SetPoints(static_cast<uint32_t>(j - i + 1), m_x.data() + i, m_y.data() + i);
    m_segments.push_back(std::move(segment));
    // Runs share their end points; after a break, or after a single point, the next run starts further on.
    i = j == i || j + 1 >= n || IsBreak(j + 1) ? j + 1 : j;
  }
}

void CGraphCurvePainter::SetPlotRect(int left, int bottom, int right, int top) {
  m_left = left;
  m_bottom = bottom;
  m_right = right;
  m_top = top;
  if (m_twin) m_twin->SetPlotRect(left, bottom, right, top);
  if (m_fitLine) m_fitLine->SetPlotRect(left, bottom, right, top);
}

void CGraphCurvePainter::SetProgressive(bool on) {
  m_progressive = on;
  if (m_twin) m_twin->SetProgressive(on);
}

void CGraphCurvePainter::SetThreeMarker(bool on, int shape) {
  m_threeMarker = on;
  m_threeMarkerShape = shape;
  if (m_twin) m_twin->SetThreeMarker(on, shape);
}

// Unlike the settings above, these are not passed on to the twin.
void CGraphCurvePainter::SetDrawIndices(int colorIndex, int linePattern) {
  m_colorIndex = colorIndex;
  m_linePattern = linePattern;
}

platform::win::Pen CGraphCurvePainter::LinePen(const DeviceContext& dc) const {
  if (m_linePattern <= 0) return MakePen(m_curve.penStyle, PenWidth(dc), m_curve.lineColor);
  // Patterns cycle solid, dash, dot, dash-dot, dash-dot-dot; dashes are drawn on 1-pixel pens only.
  const int style = (m_linePattern - 1) % (platform::win::PS_DASHDOTDOT + 1);
  // Pattern 6 gives (6 - 1) % 5 = 0, so it is solid again and has the full width.
  return MakePen(style, style == platform::win::PS_SOLID ? PenWidth(dc) : 1, m_curve.lineColor);
}

int CGraphCurvePainter::PenWidth(const DeviceContext& dc) const {
  const int width = m_curve.defaultWidth ? GetCurveStyleDefaults().defaultLineWidth : m_curve.lineWidth;
  // The factor also reaches the clipping, since DrawLine insets its clip box by the width of the
  // selected pen.
  return dc.IsRasterPrinter() ? width * 5 : width;
}

platform::win::Brush CGraphCurvePainter::CurveBrush() const {
  const int hatch = GetCurveStyleDefaults().hatchStyle;
  return hatch == -1 ? platform::win::SolidBrush(m_curve.fillColor)
                     : platform::win::HatchBrush(hatch, m_curve.fillColor);
}

SClipBox CGraphCurvePainter::ClipBox(int penWidth) const {
  // Whole pixels, so that a 1-pixel line on the plot's edge stays.
  const double half = penWidth / 2;
  // The inset keeps a thick stroke inside the plot: a pen 5 wide moves each edge in by 2, a pen 1
  // wide by 0.
  return {m_left + half, m_top + half, m_right - half, m_bottom - half};
}

bool CGraphCurvePainter::Inside(int x, int y) const {
  return x >= m_left && x <= m_right && y >= m_top && y <= m_bottom;
}

void CGraphCurvePainter::Draw(DeviceContext& dc) {
  // A nested draw of the same curve (a repaint while it is being drawn) returns at once.
  if (m_busy) return;
  CBusyScope busy(m_busy);
  if (!m_x.empty() && m_curve.shown) {
    const int saved = dc.SaveDC();
    const platform::win::Pen linePen = LinePen(dc);
    // DrawLine reads its clip inset from the pen selected here, so this comes before it.
    dc.SelectPen(linePen);
    dc.SelectBrush(CurveBrush());
    const auto markerPasses = [&] {
      // Replaces the line's pen, so the markers have to follow the line, and a dashed or thick
      // line still gets thin solid outlines.
      dc.SelectPen(MakePen(platform::win::PS_SOLID, 1, m_curve.lineColor));
      // Without a selection filled markers are all drawn by the filled pass, outline and all.
      if (m_curve.hollowMarkers || Numbers(m_curve.GetSlot(SReportCurve::kSlotSelection))) DrawMarkers(dc, false);
      DrawMarkers(dc, true);
    };
    switch (m_curve.drawStyle) {
      case SReportCurve::kBars: DrawBars(dc); break;
      case SReportCurve::kMarkers: markerPasses(); break;
      case SReportCurve::kLineAndMarkers:
        DrawLine(dc);
        markerPasses();
        break;
      default:
        DrawLine(dc);
        // Only the unfilled pass runs, and the line's own pen is still selected for the outlines.
        if (m_threeMarker) DrawMarkers(dc, false);
        break;
    }
    DrawPointLabels(dc);
    dc.RestoreDC(saved);
  }
  // Outside the block above, so the twin and the fit line are drawn even when this curve is hidden
  // or has no points.
  if (m_twin && m_curve.twin->shown) m_twin->Draw(dc);
  if (m_fitLine) m_fitLine->Draw(dc);
}

void CGraphCurvePainter::DrawLine(DeviceContext& dc) const {
  CClippedPen pen(dc, ClipBox(dc.CurrentPen().width));
  const CGraphAxisPainter::SMapping px = m_xAxis.Mapping(), py = m_yAxis.Mapping();
  if (!m_curve.smoothed || m_segments.empty()) {
    // Relies on at least one point, which Draw checks before it calls.
    pen.MoveTo(px(m_x[0]), py(m_y[0]));
    for (size_t i = 1; i < m_x.size(); ++i) {
      if (IsBreak(i))
        pen.MoveTo(px(m_x[i]), py(m_y[i]));
      else
        pen.LineTo(px(m_x[i]), py(m_y[i]));
    }
    return;
  }
  // A sample every screen pixel's width (3/4 point): finer devices draw the same line, not more of it.
  const double step = std::max(1.0, dc.GetDpiX() / 96.0);
  // At 600 dpi the step is 6.25 device pixels and the tolerance about 1.56. Declared after the
  // pen, the thinner is destroyed first and can still flush into it.
  CColumnThinner thinner(pen, 0.25 * step);
  // Sorted, because std::clamp needs its lower limit first.
  const double low = std::min(m_xAxis.GetScaleMinimum(), m_xAxis.GetScaleMaximum());
  const double high = std::max(m_xAxis.GetScaleMinimum(), m_xAxis.GetScaleMaximum());
  for (const SSegment& segment : m_segments) {
    // Samples are spent only on the visible range. A run wholly outside it collapses to one x,
    // gives a single move and draws nothing.
    const double x0 = std::clamp(m_x[segment.first], low, high);
    // A single point has no table; its y is held from its x to the high end of the scale.
    const double x1 = segment.constant ? high : std::clamp(m_x[segment.last], low, high);
    const int c0 = m_xAxis.ValueToPixel(x0);
    const int c1 = m_xAxis.ValueToPixel(x1);
    // From pixel 100 to 350 a step of 1 gives 250 columns and a step of 6.25 gives 40. The loop
    // takes one sample more, so both ends are included.
    const int columns = static_cast<int>(std::ceil(std::abs(c1 - c0) / step));
    for (int k = 0; k <= columns; ++k) {
      // With both ends on the same pixel columns is 0, and the division has to be avoided.
      const double x = columns == 0 ? x0 : x0 + (x1 - x0) * k / columns;
      const double y = segment.constant ? m_y[segment.first] : segment.table.ValueAt(x);
      if (k == 0)
        thinner.MoveTo(px(x), py(y));
      else
        thinner.LineTo(px(x), py(y));
    }
  }
}

void CGraphCurvePainter::DrawBars(DeviceContext& dc) const {
  dc.SelectPen(MakePen(platform::win::PS_SOLID, 1, m_curve.fillColor));
  // Bars stand on zero, or on the low end of a logarithmic scale, where zero has no place.
  const double baseValue = m_yAxis.IsLinear() ? 0.0 : m_yAxis.GetScaleMinimum();
  // When zero lies outside the range the bars stand on the nearer plot edge.
  const int base = std::clamp(m_yAxis.ValueToPixel(baseValue), m_top, m_bottom);
  const auto bar = [&](int x0, int x1, double y) {
    x0 = std::clamp(x0, m_left, m_right);
    x1 = std::clamp(x1, m_left, m_right);
    // On a reversed axis the left value lands on the right pixel. A bar narrower than a pixel is
    // then widened to one, as an empty rectangle would not show.
    if (x0 > x1) std::swap(x0, x1);
    if (x0 == x1) ++x1;
    const int top = std::clamp(m_yAxis.ValueToPixel(y), m_top, m_bottom);
    dc.Rectangle({x0, std::min(top, base), x1, std::max(top, base)});
  };
  const size_t n = m_x.size();
  if (n == 1) {
    bar(m_left, m_right, m_y[0]);
    return;
  }
  const auto px = [&](double x) { return m_xAxis.ValueToPixel(x); };
  for (size_t i = 0; i < n; ++i) {
    const bool first = i == 0 || IsBreak(i);
    const bool last = i + 1 == n || IsBreak(i + 1);
    // A point alone between breaks has no neighbour to take a width from, and the formulas below
    // would read a point across the break or outside the array.
    if (first && last) {
      bar(px(m_x[i]) - 1, px(m_x[i]) + 1, m_y[i]);
      continue;
    }
    // Bars meet halfway between points, and an end bar mirrors its inner half. For x = 1, 2, 4
    // they span 0.5 to 1.5, 1.5 to 3 and 3 to 5. The values are scale positions, so on a
    // logarithmic axis halfway is taken between logarithms.
    const double left = first ? (3 * m_x[i] - m_x[i + 1]) / 2 : (m_x[i - 1] + m_x[i]) / 2;
    const double right = last ? (3 * m_x[i] - m_x[i - 1]) / 2 : (m_x[i] + m_x[i + 1]) / 2;
    bar(px(left), px(right), m_y[i]);
  }
}

void CGraphCurvePainter::DrawMarkerAt(DeviceContext& dc, Point p) const {
  // The marker size follows the font selected in the device context.
  const int s = dc.GetTextExtent(u"A").cx / 2;
  CGraphMarkerShape(MarkerShape(), s).Draw(dc, p);
}

void CGraphCurvePainter::DrawMarkers(DeviceContext& dc, bool filledPass) const {
  const SReportCurve::SDataSlot& selectionSlot = m_curve.GetSlot(SReportCurve::kSlotSelection);
  const std::vector<double>* selection = Numbers(selectionSlot);
  // Without a selection hollow markers were already drawn by the unfilled pass.
  if (filledPass && !selection && m_curve.hollowMarkers) return;
  const platform::win::Brush old =
      dc.SelectBrush(filledPass ? platform::win::SolidBrush(m_curve.lineColor) : platform::win::NullBrush());
  const CGraphMarkerShape shape(MarkerShape(), dc.GetTextExtent(u"A").cx / 2);
  std::vector<Point> centres;
  const auto mark = [&](size_t i) {
    if (selection) {
      const size_t source = m_source[i];
      // Rows beyond the end of the selection column count as selected, and so does a NaN, which
      // compares unequal to 0.
      const bool selected = source >= selection->size() || (*selection)[source] != 0.0;
      // Each point belongs to exactly one pass: selected points to the filled one, the others to
      // the unfilled one.
      if (selected != filledPass) return;
    }
    const Point p{m_xAxis.ValueToPixel(m_x[i]), m_yAxis.ValueToPixel(m_y[i])};
    if (Inside(p.x, p.y)) centres.push_back(p);
  };
  const size_t n = m_x.size();
  if (m_threeMarker) {
    // Marks the points at a quarter, half and three quarters: 2, 4 and 6 of 8. Very short curves
    // repeat a point, as 2 points give 0, 1 and 1.
    for (size_t i : {n / 4, n / 2, 3 * n / 4})
      if (i < n) mark(i);
  } else {
    centres.reserve(n);
    for (size_t i = 0; i < n; ++i) mark(i);
  }
  shape.Draw(dc, centres);
  dc.SelectBrush(old);
}

void CGraphCurvePainter::DrawPointLabels(DeviceContext& dc) const {
  if (m_labels.empty()) return;
  // Per position code: hx, dx, vy, dy with dx and dy in units of b.
  static constexpr int kPlaces[9][4] = {{-2, -1, -2, -1}, {-1, 0, -2, -1}, {0, 1, -2, -1},
                                        {-2, -1, -1, 0},  {-1, 0, -1, 0},  {0, 1, -1, 0},
                                        {-2, -1, 0, 1},   {-1, 0, 0, 1},   {0, 1, 0, 1}};
  // Keeps the index inside the table of nine places.
  const int code = std::clamp(m_curve.labelPosition, 0, 8);
  // Selected before b is measured, so that the gap between point and label fits the label font.
  CReportFontScope font(kLabelFontId, m_curve.labelColor, 0, dc);
  const unsigned oldAlign = dc.SetTextAlign(platform::win::TA_LEFT | platform::win::TA_TOP);
  const int b = dc.GetTextExtent(u"A").cx / 2;
  for (size_t i = 0; i < m_labels.size() && i < m_x.size(); ++i) {
    if (m_labels[i].IsEmpty()) continue;
    const int x = m_xAxis.ValueToPixel(m_x[i]);
    const int y = m_yAxis.ValueToPixel(m_y[i]);
    if (!Inside(x, y)) continue;
    const Size size = dc.GetTextExtent(m_labels[i].View());
    const int* place = kPlaces[code];
    // For code 2 at (100, 100), with a text of 40 by 16 and b = 4, the label starts at (104, 80),
    // above and to the right of the point. Code 4 centres it on the point.
    dc.TextOut({x + size.cx * place[0] / 2 + place[1] * b, y + size.cy * place[2] / 2 + place[3] * b},
               m_labels[i].View());
  }
  dc.SetTextAlign(oldAlign);
}

// Stores the sizes that DrawLegendEntry works from, so it has to run again when the font or the
// device changes.
Size CGraphCurvePainter::MeasureLegendEntry(DeviceContext& dc) {
  const CStr name = m_curve.GetNameText();
  m_entrySize = {};
  m_textHeight = 0;
  m_entryWidth = 0;
  m_sampleWidth = dc.GetTextExtent(u"XXXX").cx;
  // A twin without points has nothing to name in the legend.
  if (!name.IsEmpty() && !(m_linkedTwin && m_x.empty())) {
    const Size text = dc.GetTextExtent(name.View());
    m_textHeight = text.cy;
    // With a sample width of 40 the sample fills 0 to 30, the text starts at 40, and 20 pixels
    // stay free behind it.
    m_entryWidth = text.cx + m_sampleWidth * 3 / 2;
    m_entrySize = {m_entryWidth, m_textHeight};
  }
  if (m_twin) {
    const Size twin = m_twin->MeasureLegendEntry(dc);
    // The twin's entry stands to the right of this one, so widths add up and the taller height
    // counts.
    m_entrySize.cx += twin.cx;
    m_entrySize.cy = std::max(m_entrySize.cy, twin.cy);
  }
  return m_entrySize;
}

void CGraphCurvePainter::DrawLegendEntry(DeviceContext& dc, int x, int y) const {
  // A width of 0 means that measuring found nothing to name, and only the twin's entry may follow.
  if (m_entryWidth > 0) {
    const int h = m_textHeight;
    const int k = m_sampleWidth;
    const int saved = dc.SaveDC();
    const int style = m_curve.drawStyle;
    if (style == SReportCurve::kBars) {
      dc.SelectPen(MakePen(platform::win::PS_SOLID, 1, m_curve.fillColor));
      dc.SelectBrush(CurveBrush());
      dc.Rectangle({x, y + h / 8, x + 3 * k / 4, y + 7 * h / 8});
    } else {
      if (style == SReportCurve::kLine || style == SReportCurve::kLineAndMarkers) {
        dc.SelectPen(LinePen(dc));
        dc.MoveTo({x, y + h / 2});
        dc.LineTo({x + 3 * k / 4, y + h / 2});
      }
      if (style != SReportCurve::kLine || m_threeMarker) {
        dc.SelectPen(MakePen(platform::win::PS_SOLID, 1, m_curve.lineColor));
        dc.SelectBrush(m_curve.hollowMarkers ? platform::win::NullBrush()
                                             : platform::win::SolidBrush(m_curve.lineColor));
        // Centred on the sample line, which is 3k/4 long.
        DrawMarkerAt(dc, {x + 3 * k / 8, y + h / 2});
      }
    }
    dc.SetTextColor(style == SReportCurve::kBars ? m_curve.fillColor : m_curve.lineColor);
    dc.SetTextAlign(platform::win::TA_LEFT | platform::win::TA_TOP);
    dc.TextOut({x + k, y}, m_curve.GetNameText().View());
    dc.RestoreDC(saved);
  }
  if (m_twin) m_twin->DrawLegendEntry(dc, x + m_entryWidth, y);
}

void CGraphCurvePainter::WriteText(std::wostream& out) const {
  if (!m_curve.IsEmpty(false)) {
    // The stored points are scale positions, so a 2 on a logarithmic axis is written as 100.
    const auto shown = [](const CGraphAxisPainter& axis, double v) { return axis.IsLinear() ? v : std::pow(10.0, v); };
    out << m_curve.GetNameText() << L'\n' << m_xAxis.GetAxis().GetTitleText(true) << L'\t'
        << m_yAxis.GetAxis().GetTitleText(true) << L'\n';
    // Only kept points are written; rows dropped by the constructor do not appear.
    for (size_t i = 0; i < m_x.size(); ++i) out << shown(m_xAxis, m_x[i]) << L'\t' << shown(m_yAxis, m_y[i]) << L'\n';
  }
  if (m_twin) m_twin->WriteText(out);
}
