// CReportGraphWin: ranges of the axes and the layout of the plot, single or stacked.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/picture/PainterDeviceContext.h"
#include "platform/win/Clipboard.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/menus/MenuTracking.h"
#include "platform/win/paint/RecordingDeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graphwin/ReportGraphWin.h"
#include "reports/render/graphwin/ReportGraphWinPass.h"
#include "reports/render/graphwin/RSGraphAxisDlg.h"
#include "reports/render/graphwin/RSGraphCurveDlg.h"
#include "reports/render/style/ReportFont.h"
#include "reports/render/style/ReportStyle.h"

using namespace platform::win;
using namespace NGraphWin;

// Builds the painters from the graph data, derives the axis ranges from the values and fits the
// plot into the window. Rebuild creates axes as curves, maps, series and lines ask for them, then
// ComputeRanges widens each axis through WidenBySlot and FitLabels. LayoutPlot comes afterwards:
// it picks a device context and hands over to LayoutOn, which places either one shared plot or,
// through LayoutStacked, one row per curve. Since label sizes and plot size depend on each other,
// both layouts run in several passes. The resulting m_plot and row rectangles serve hit testing,
// drags and drawing.
void CReportGraphWin::Rebuild(bool recomputeRanges) {
  const CPassGuard guard(m_live, m_inPass);
  // Leaves before anything is cleared, so a blocked call keeps the present painters whole.
  if (guard.Blocked() || !m_graph) return;
  // The legend, surface, density, map, line and curve painters were built on curve or axis
  // painters, so they go before m_axes. m_curveList, m_depthAxis and m_subPlots hold plain
  // pointers into these lists and must be emptied along with them.
  m_curveList.clear();
  m_legend.reset();
  m_surface.reset();
  m_density.reset();
  m_map.reset();
  m_depthAxis = nullptr;
  m_lines.clear();
  m_curves.clear();
  m_axes.clear();
  m_subPlots.clear();
  m_rowAxes.clear();
  m_zoomRow = -1;

  for (const auto& curve : m_graph->GetCurves()) {
    if (!curve->shown) continue;
    // The x axis is asked for before the y axis; FitLabels expects the first axis painter to be x
    // and the second y.
    CGraphAxisPainter* x = FindOrMakeAxis(curve->GetXAxisId());
    CGraphAxisPainter* y = FindOrMakeAxis(curve->GetYAxisId());
    // A curve without both axes gets no painter and so counts as hidden in the context menu.
    if (!x || !y) continue;
    m_curves.push_back(std::make_unique<CGraphCurvePainter>(*curve, *x, *y));
    m_curveList.push_back(m_curves.back().get());
    // The row's rectangle stays empty until LayoutStacked fills it in.
    if (m_stacked) m_subPlots.push_back({m_curves.back().get(), x, y, {}});
  }
  // Stacked rows show their curves alone: no reference lines, surfaces or density maps.
  if (m_stacked) {
    // The title is not among the members cleared above, so one left from the single plot has to go
    // here.
    m_title.reset();
    if (recomputeRanges) ComputeRanges(LabelContext().get());
    return;
  }
  // A map takes precedence over series data, and series data needs at least two series.
  if (const SReportGraphMap* map = m_graph->GetMap()) {
    CGraphAxisPainter* x = FindOrMakeAxis(map->xAxisId);
    CGraphAxisPainter* y = FindOrMakeAxis(map->yAxisId);
    if (x && y) m_map = std::make_unique<CGraphMapPainter>(*map, *x, *y);
  } else if (const SReportSeriesData* series = m_graph->GetSeriesData(); series && series->series.size() >= 2) {
    CGraphAxisPainter* x = FindOrMakeAxis(series->xAxisId);
    CGraphAxisPainter* y = FindOrMakeAxis(series->yAxisId);
    CGraphAxisPainter* z = FindOrMakeAxis(series->depthAxisId);
    // With all three axes the series are drawn as a surface. Without a y axis, x and z are enough
    // for a density view, which gets z as its value axis and sets no m_depthAxis.
    if (x && y && z) {
      m_depthAxis = z;
      m_surface = std::make_unique<CGraphSurfacePainter>(*series, *x, *y, *z);
    } else if (x && z) {
      m_density = std::make_unique<CDensityGraphView>(*m_graph, x, nullptr, &z->GetAxis());
    }
  }
  for (const auto& line : m_graph->GetLines()) {
    if (!line->shown) continue;
    CGraphAxisPainter* x = FindOrMakeAxis(line->xAxisId);
    CGraphAxisPainter* y = FindOrMakeAxis(line->yAxisId);
    if (x && y) m_lines.push_back(std::make_unique<CGraphLinePainter>(*line, *x, *y));
  }
  m_title = std::make_unique<CGraphTitleBlock>(m_graph->GetTitle(), m_graph->GetSubtitle(), m_client.cx);
  // The legend takes m_curveList, so it is made once the list is complete.
  m_legend = std::make_unique<CGraphLegendPainter>(m_graph->GetLegendMode(), m_graph->GetLegendMaximum(), m_curveList);
  // Comes last because ComputeRanges looks at m_curveList, m_surface and m_density.
  if (recomputeRanges) ComputeRanges(LabelContext().get());
}

bool CReportGraphWin::HasPointLabels() const {
  return m_graph && std::any_of(m_graph->GetCurves().begin(), m_graph->GetCurves().end(),
                                [](const auto& curve) { return curve->GetSlot(SReportCurve::kSlotLabels).present; });
}

// A device context is fetched only when a curve has point labels to measure. With null, FitLabels
// falls back to the fixed letter size.
std::unique_ptr<DeviceContext> CReportGraphWin::LabelContext() {
  return HasWindow() && HasPointLabels() ? System().GetDC(GetHwnd()) : nullptr;
}

// Returning false lets ComputeRanges start from an empty range.
bool CReportGraphWin::GetMarkerExtent(const CGraphAxisPainter&, double&, double&) const { return false; }

// Each axis starts with an inverted range, from plus to minus infinity, so the first value found
// sets both ends. Whatever is still inverted at the end had no usable data.
void CReportGraphWin::ComputeRanges(DeviceContext* dc) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (const auto& painter : m_axes) {
    SReportGraphAxis& axis = painter->GetAxis();
    double low = kInf;
    double high = -kInf;
    // The extent may have been touched before false came back, so it is set to empty again.
    if (!GetMarkerExtent(*painter, low, high)) {
      low = kInf;
      high = -kInf;
    }
    for (const CGraphCurvePainter* curvePainter : m_curveList) {
      // A stacked row's axes follow its own curve only.
      if (m_stacked && !std::any_of(m_subPlots.begin(), m_subPlots.end(), [&](const SSubPlot& row) {
            return row.curve == curvePainter && (row.x == painter.get() || row.y == painter.get());
          }))
        continue;
      // The range takes in every curve drawn with this one: its shown twins too.
      for (const SReportCurve* curve = &curvePainter->GetCurve(); curve; curve = curve->twin.get()) {
        // The chain ends at the first hidden twin; twins behind it do not count either. The
        // painter's own curve is taken without this test.
        if (curve != &curvePainter->GetCurve() && !curve->shown) break;
        // A curve can put several slots on one axis, so each slot is matched by its own axis id.
        for (int slot : {SReportCurve::kSlotX, SReportCurve::kSlotY, SReportCurve::kSlotThird})
          if (curve->GetSlot(slot).present && curve->GetSlot(slot).axisId == axis.id)
            WidenBySlot(*painter, *curve, slot, low, high, dc);
      }
    }
    if (const SReportSeriesData* series = m_graph->GetSeriesData(); series && (m_surface || m_density)) {
      const bool isX = axis.id == series->xAxisId;
      const bool isZ = axis.id == series->depthAxisId;
      if (isX && series->firstColumn && series->firstColumn->GetKind() == CDataSetColumn::kNumbers)
        for (double v : series->firstColumn->GetNumbers())
          if (std::isfinite(v)) low = std::min(low, v), high = std::max(high, v);
      if (axis.id == series->yAxisId)
        for (const auto& values : series->series)
          for (double v : values)
            if (std::isfinite(v)) low = std::min(low, v), high = std::max(high, v);
      if (isZ) {
        // Without values of their own the series are numbered from 1: five series give a depth
        // range of 1 to 5.
        if (series->seriesValues.empty()) {
          low = std::min(low, 1.0);
          high = std::max(high, static_cast<double>(series->series.size()));
        }
        for (double v : series->seriesValues)
          if (std::isfinite(v)) low = std::min(low, v), high = std::max(high, v);
      }
    }
    for (const auto& line : m_graph->GetLines()) {
      if (m_stacked) break;
      if (!line->shown || line->kind != SReportGraphLine::kFunction || line->yAxisId != axis.id) continue;
      // Only level lines widen the range. y = 3 pulls 3 into it, while y = 2x + 1 has no single
      // level and is left out.
      if (line->function.GetHighestPower() > 1 || line->function.GetCoefficient(1) != 0.0) continue;
      const double level = line->function.GetCoefficient(0);
      low = std::min(low, level);
      high = std::max(high, level);
    }
    // Written as a negation so that NaN ends up here as well. A logarithmic axis starts at 1
    // because 0 has no logarithm.
    if (!(low <= high)) {
      low = axis.linear ? 0.0 : 1.0;
      high = 1.0;
    }
    // During a marker drag the axis keeps its data range, so the scale does not move under the
    // marker.
    if (!m_markerDrag) axis.SetDataRange(low, high);
  }
}

// Gathers the slot's own range first and merges it into low and high at the end, so labels and
// headroom are sized by this curve alone and not by curves seen before.
void CReportGraphWin::WidenBySlot(const CGraphAxisPainter& painter, const SReportCurve& curve, int slot, double& low,
                                  double& high, DeviceContext* dc) const {
  const std::vector<double>* values = NumbersOf(curve, slot);
  if (!values) return;
  const SReportGraphAxis& axis = painter.GetAxis();
  const std::vector<double>* xs = NumbersOf(curve, SReportCurve::kSlotX);
  const SReportGraphAxis* xAxis = m_graph->FindAxis(curve.GetXAxisId());
  double xMin = -std::numeric_limits<double>::infinity();
  double xMax = std::numeric_limits<double>::infinity();
  // When the x axis has a fixed end, y follows only the points within it. With a minimum of 10, a
  // point at x = 5 and y = 900 does not stretch the y axis.
  const bool filter = slot == SReportCurve::kSlotY && xs && xAxis && (!xAxis->autoMinimum || !xAxis->autoMaximum);
  if (filter) {
    if (!xAxis->autoMinimum) xMin = xAxis->minimum;
    if (!xAxis->autoMaximum) xMax = xAxis->maximum;
  }
  double slotLow = std::numeric_limits<double>::infinity();
  double slotHigh = -slotLow;
  for (size_t i = 0; i < values->size(); ++i) {
    const double v = (*values)[i];
    // A logarithmic axis cannot show zero or negative values, so they must not set its range.
    if (!std::isfinite(v) || (!axis.linear && v <= 0.0)) continue;
    if (filter && (i >= xs->size() || (*xs)[i] < xMin || (*xs)[i] > xMax)) continue;
    slotLow = std::min(slotLow, v);
    slotHigh = std::max(slotHigh, v);
  }
  // No usable value leaves the caller's range as it was.
  if (!(slotLow <= slotHigh)) return;
  const bool labelled = curve.GetSlot(SReportCurve::kSlotLabels).present;
  if (labelled) FitLabels(painter, curve, slot, slotLow, slotHigh, dc);
  // With headroom of 8 %, y values from 0 to 100 reach up to 108. Labelled curves are left out
  // because FitLabels has already made their room.
  if (slot == SReportCurve::kSlotY && !labelled && AddsYHeadroom()) slotHigh += (slotHigh - slotLow) * kHeadroom;
  low = std::min(low, slotLow);
  high = std::max(high, slotHigh);
}

// Widens low and high so that point labels fit inside the plot. It works in pixels along the axis,
// converts the label's edges to the axis scale and back to values, and leaves the range alone when
// there is nothing to measure against.
void CReportGraphWin::FitLabels(const CGraphAxisPainter& painter, const SReportCurve& curve, int slot, double& low,
                                double& high, DeviceContext* dc) const {
  // The first axis painter carries x labels, the second y labels.
  const size_t wanted = slot == SReportCurve::kSlotX ? 0 : 1;
  if (m_axes.size() <= wanted || m_axes[wanted].get() != &painter) return;
  const std::vector<double>* values = NumbersOf(curve, slot);
  const SReportCurve::SDataSlot& labels = curve.GetSlot(SReportCurve::kSlotLabels);
  if (!values || !labels.column) return;
  // The code is a cell in a 3 by 3 grid, with the column in code % 3 and the row in code / 3. Code
  // 5 gives column 2 and row 1: right of the point and vertically centred.
  const int code = std::clamp(curve.labelPosition, 0, 8);
  std::optional<CReportFontScope> font;
  // The label font must be in the context before the first GetTextExtent below, and the scope
  // lasts until the method ends.
  if (dc) font.emplace(CGraphCurvePainter::kLabelFontId, *dc);
  const double halfLetter = (dc ? dc->GetTextExtent(u"A").cx : kLetterWidth) / 2.0;
  const std::vector<SUnitAwareText>& texts = labels.column->GetTexts();
  const bool xSlot = slot == SReportCurve::kSlotX;
  // The factor of the label's size and the letter shifts, as the labels are drawn: -2 before the point
  // (left, above), -1 centred, 0 after it (right, below).
  const int place = xSlot ? code % 3 : code / 3;
  const double factor = place == 0 ? -2.0 : (place == 1 ? -1.0 : 0.0);
  const double shift = place == 0 ? -halfLetter : (place == 1 ? 0.0 : halfLetter);
  // Pixels along the axis: the plot's length (the client's before the first layout); nothing to fit without.
  const int length = xSlot ? (m_plot.Width() > 0 ? m_plot.Width() : m_client.cx)
                           : (m_plot.Height() > 0 ? m_plot.Height() : m_client.cy);
  const bool linear = painter.GetAxis().linear != 0;
  // Distances are even in logarithms on a logarithmic axis, so pixels are added in that scale and
  // only the result is turned back into a value.
  const auto scale = [&](double x) { return linear ? x : std::log10(x); };
  const auto unscale = [&](double t) { return linear ? t : std::pow(10.0, t); };
  const double scaleSpan = scale(high) - scale(low);
  // A single distinct value has no span, so a pixel has no size in values and the labels cannot be
  // placed.
  if (length <= 0 || !(scaleSpan > 0.0) || !std::isfinite(scaleSpan)) return;
  const double perPixel = scaleSpan / length;
  const double span = high - low;
  const bool reversed = painter.GetAxis().reversed != 0;
  // Screen y grows downwards: towards larger values on a y axis is up.
  const double toValue = (xSlot ? 1.0 : -1.0) * (reversed ? -1.0 : 1.0);
  const size_t n = std::min(values->size(), labels.column->GetCount());
  // The tests near the ends use the range before widening; otherwise the outcome would depend on
  // the order of the points.
  const double startLow = low;
  const double startHigh = high;
  for (size_t i = 0; i < n; ++i) {
    const double u = (*values)[i];
    if (!std::isfinite(u) || (!linear && u <= 0.0)) continue;
    Size label{kLetterWidth, kLetterHeight};
    // Points without a text of their own keep the fixed letter size.
    if (dc && i < texts.size()) label = dc->GetTextExtent(FormatWithContext(curve.context, texts[i]).View());
    const double size = xSlot ? label.cx : label.cy;
    // The label's pixel span from the point, then the far edge in values.
    const double nearEdge = factor * size / 2 + shift;
    const double farEdge = nearEdge + size;
    // On a linear x axis of 0 to 100 over 200 pixels, a pixel is worth 0.5. A label spanning 4 to
    // 44 pixels after the value 95 reaches from 97 to 117, so high becomes 117.
    const double a = scale(u) + toValue * nearEdge * perPixel;
    const double b = scale(u) + toValue * farEdge * perPixel;
    const double edgeLow = unscale(std::min(a, b));
    const double edgeHigh = unscale(std::max(a, b));
    // Raising 10 to a large power can overflow to infinity, which would spoil the range.
    if (!std::isfinite(edgeLow) || !std::isfinite(edgeHigh)) continue;
    low = std::min(low, edgeLow);
    high = std::max(high, edgeHigh);
    // A label before its point near the end it grows towards gets a further 8 % of the span.
    if (factor != -2.0) continue;
    // True for labels above the point on a normal y axis and for labels to the left on a reversed
    // x axis; in both cases they grow towards larger values.
    const bool towardsMax = !xSlot != reversed;
    // On a y axis from 0 to 100 this applies to points from 92 upwards, which get 8 more above the
    // label's edge.
    if (towardsMax && u >= startHigh - kHeadroom * span)
      high = std::max(high, edgeHigh + kHeadroom * span);
    else if (!towardsMax && u <= startLow + kHeadroom * span)
      low = std::min(low, edgeLow - kHeadroom * span);
  }
}

// The title counts one and a half times to leave space around it. Integer division rounds down: a
// depth of 15 adds 22.
int CReportGraphWin::Extent(const CGraphAxisPainter& axis) const {
  return axis.GetTickLength() + axis.GetLabelDepth() + axis.GetTitleDepth() * 3 / 2;
}

// Measures on the given context, else on the window's, else on a recording one with the same
// resolution, so that a layout is possible without a window. A null area means the whole client
// area.
void CReportGraphWin::LayoutPlot(DeviceContext* dc, const Rect* area) {
  const CPassGuard guard(m_live, m_inPass);
  if (guard.Blocked() || !m_graph) return;
  const Rect rect = area ? *area : Rect{0, 0, m_client.cx, m_client.cy};
  if (dc) {
    LayoutOn(*dc, rect);
    return;
  }
  std::unique_ptr<DeviceContext> windowDc = HasWindow() ? System().GetDC(GetHwnd()) : nullptr;
  if (windowDc) {
    LayoutOn(*windowDc, rect);
    return;
  }
  RecordingDeviceContext recording(GetPpiX());
  LayoutOn(recording, rect);
}

void CReportGraphWin::LayoutOn(DeviceContext& dc, const Rect& area) {
  if (m_stacked) {
    LayoutStacked(dc, area);
    return;
  }
  int sides[4] = {0, 0, 0, 0};  // bottom, top, left, right, as the axis kinds
  // Label sizes depend on the plot's size and the plot's size on the labels. Each pass takes the
  // extents measured in the one before, so the sums must start from zero again.
  for (int pass = 0; pass < 3; ++pass) {
    std::fill(std::begin(sides), std::end(sides), 0);
    int overhang[4] = {0, 0, 0, 0};
    for (const auto& axis : m_axes) {
      const int kind = axis->GetKind();
      if (kind > SReportGraphAxis::kRight) continue;
      sides[kind] += Extent(*axis);
      if (axis->IsHorizontal()) {
        // Labels at the ends of an axis stick out past the plot, so a horizontal axis needs room
        // left and right and a vertical one below and above. The widest overhang counts, not the
        // sum.
        overhang[SReportGraphAxis::kLeft] = std::max(overhang[SReportGraphAxis::kLeft], axis->GetHalfExtent(0));
        overhang[SReportGraphAxis::kRight] = std::max(overhang[SReportGraphAxis::kRight], axis->GetHalfExtent(1));
      } else {
        overhang[SReportGraphAxis::kBottom] = std::max(overhang[SReportGraphAxis::kBottom], axis->GetHalfExtent(0));
        overhang[SReportGraphAxis::kTop] = std::max(overhang[SReportGraphAxis::kTop], axis->GetHalfExtent(1));
      }
    }
    for (int side = 0; side < 4; ++side) sides[side] += overhang[side];
    // Collects the height between title and plot: top axes, depth axis and a legend above. The
    // title is left out, since the legend is placed from this height later.
    m_aboveHeight = sides[SReportGraphAxis::kTop];
    if (m_title) sides[SReportGraphAxis::kTop] += m_title->GetHeight();
    if (m_depthAxis) {
      sides[SReportGraphAxis::kRight] += Extent(*m_depthAxis);
      // A quarter of the height left after the bottom and top sides: with an area of 500, a bottom
      // of 60 and a top of 40, the depth axis gets 100.
      const int depthHeight = (area.Height() - sides[0] - sides[1]) / 4;
      sides[SReportGraphAxis::kTop] += depthHeight;
      m_aboveHeight += depthHeight;
    }
    if (m_legend) {
      switch (m_graph->GetLegendMode()) {
        case 3: sides[SReportGraphAxis::kLeft] += m_legend->GetWidth(); break;
        case 4: sides[SReportGraphAxis::kRight] += m_legend->GetWidth(); break;
        case 1:
        case 2:
          sides[SReportGraphAxis::kTop] += m_legend->GetHeight();
          m_aboveHeight += m_legend->GetHeight();
          break;
        case 5: sides[SReportGraphAxis::kBottom] += m_legend->GetHeight(); break;
        default: break;
      }
    }
    // The right and bottom edges are pixels inside the plot, hence the - 1.
    m_plot = Rect{area.left + sides[SReportGraphAxis::kLeft], area.top + sides[SReportGraphAxis::kTop],
                  area.right - 1 - sides[SReportGraphAxis::kRight], area.bottom - 1 - sides[SReportGraphAxis::kBottom]};
    // In a window too small for its axes the plot shrinks to zero size instead of turning inside
    // out, which ClampToPlot depends on.
    if (m_plot.right < m_plot.left) m_plot.right = m_plot.left;
    if (m_plot.bottom < m_plot.top) m_plot.bottom = m_plot.top;
    const int plotWidth = m_plot.right - m_plot.left;
    const int plotHeight = m_plot.bottom - m_plot.top;
    if (m_title) {
      bool heightChanged = false;
      bool widthChanged = false;
      m_title->Measure(dc, heightChanged, widthChanged);
    }
    for (const auto& axis : m_axes) {
      const int kind = axis->GetKind();
      const int length =
          kind >= SReportGraphAxis::kDepth
              ? plotWidth / 2
              : (kind == SReportGraphAxis::kLeft || kind == SReportGraphAxis::kRight ? plotHeight : plotWidth);
      axis->Measure(dc, plotWidth, plotHeight, length);
    }
    if (m_legend) m_legend->Measure(dc, area.Width());
    if (m_title) m_title->SetRect(area.left, area.right, area.top);
    // The order here is left, bottom, right, top, unlike the left, top, right, bottom of Rect.
    for (const auto& curve : m_curves) curve->SetPlotRect(m_plot.left, m_plot.bottom, m_plot.right, m_plot.top);
    for (const auto& line : m_lines) line->SetPlotRect(m_plot.left, m_plot.bottom, m_plot.right, m_plot.top);
    // The last argument is true only while another pass follows; LayoutStacked does the same.
    for (const auto& axis : m_axes) axis->Layout(m_plot.left, m_plot.bottom, m_plot.right, m_plot.top, pass < 2);
  }
  // Axes of one side stack outwards.
  int stacked[4] = {0, 0, 0, 0};
  for (const auto& axis : m_axes) {
    const int kind = axis->GetKind();
    if (kind > SReportGraphAxis::kRight) continue;
    // Two left axes with extents of 40 and 50 get offsets 0 and 40, and stacked holds 90 for
    // placing the legend. The extents are final only after the last pass.
    axis->SetOffset(stacked[kind]);
    stacked[kind] += Extent(*axis);
  }
  if (!m_legend) return;
  const Point shift = m_legend->GetOriginShift();
  const int depthExtent = m_depthAxis ? Extent(*m_depthAxis) : 0;
  switch (m_graph->GetLegendMode()) {
    case 3: m_legendPoint = {m_plot.left - stacked[SReportGraphAxis::kLeft] - m_legend->GetWidth(), m_plot.top}; break;
    case 4:
      m_legendPoint = {m_plot.right + stacked[SReportGraphAxis::kRight] + depthExtent + m_legend->GetWidth(),
                       m_plot.top};
      break;
    case 1:
    // m_aboveHeight includes the legend itself. With a top axis of 30 and a legend of 20 it is 50,
    // which puts the point 30 above the plot, at the outer edge of the axis.
    case 2: m_legendPoint = {m_plot.left, m_plot.top - (m_aboveHeight - m_legend->GetHeight())}; break;
    case 5: {
      const int left = m_plot.left - stacked[SReportGraphAxis::kLeft];
      const int right = m_plot.right + stacked[SReportGraphAxis::kRight];
      // Centred over the plot together with its left and right axes, not over the plot alone.
      m_legendPoint = {(left + right - m_legend->GetWidth()) / 2, m_plot.bottom + stacked[SReportGraphAxis::kBottom]};
      break;
    }
    default: m_legendPoint = {m_plot.left, m_plot.top}; break;
  }
  m_legendPoint.x += shift.x;
  m_legendPoint.y += shift.y;
}

void CReportGraphWin::LayoutStacked(DeviceContext& dc, const Rect& area) {
  // At least 1, as the row height is divided by it even when there are no rows.
  const int n = std::max<int>(1, static_cast<int>(m_subPlots.size()));
  int xExtents = 0;
  // Twice: the second pass knows the label widths and the x axes' extents.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<const CGraphAxisPainter*> yAxes;
    for (const SSubPlot& row : m_subPlots) yAxes.push_back(row.y);
    // All rows share the widest label depth of the y axes, so their left edges line up.
    const int widest = CGraphAxisPainter::LargestLabelDepth(yAxes);
    const int left = area.left + kStackedLeft + widest + 5;
    const int right = std::max(left + 1, area.right - 1 - kStackedGap);
    // The first pass knows no x axis extents and makes the rows too tall; the second subtracts
    // what the first one measured. The minimum height wins over the area, so many rows can run
    // past its bottom.
    const int rowHeight = std::max(kStackedMinRow, (area.Height() - kStackedGap * n - 50 - xExtents) / n);
    int top = area.top + kStackedTop;
    xExtents = 0;
    for (SSubPlot& row : m_subPlots) {
      const int bottom = top + rowHeight;
      row.rect = {left, top, right, bottom};
      row.x->Measure(dc, right - left, rowHeight, right - left);
      row.y->Measure(dc, right - left, rowHeight, rowHeight);
      // Set after Measure, so that the shared depth is the one Layout works with.
      row.y->SetLabelDepth(widest);
      row.x->Layout(left, bottom, right, top, pass == 0);
      row.y->Layout(left, bottom, right, top, pass == 0);
      row.x->SetOffset(0);
      row.y->SetOffset(0);
      row.curve->SetPlotRect(left, bottom, right, top);
      const int extent = Extent(*row.x);
      xExtents += extent;
      // The next row starts below this row's x axis and the gap.
      top = bottom + extent + kStackedGap;
    }
  }
  // Spans from the top of the first row to the bottom of the last, including the x axes and gaps
  // between them.
  m_plot = m_subPlots.empty() ? Rect{area.left + kStackedLeft, area.top + kStackedTop, area.right, area.bottom}
                              : Rect{m_subPlots.front().rect.left, m_subPlots.front().rect.top,
                                     m_subPlots.back().rect.right, m_subPlots.back().rect.bottom};
}

// Gives the index of the row under the point, edges included, or -1 between rows and for a single
// plot.
int CReportGraphWin::SubPlotAt(Point p) const {
  if (!m_stacked) return -1;
  for (size_t i = 0; i < m_subPlots.size(); ++i) {
    const Rect& r = m_subPlots[i].rect;
    if (p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom) return static_cast<int>(i);
  }
  return -1;
}

// The reference points into m_subPlots or at m_plot, so it must not be kept across a Rebuild. An
// invalid m_zoomRow falls back to the whole plot.
const Rect& CReportGraphWin::ActivePlot() const {
  if (m_stacked && m_zoomRow >= 0 && static_cast<size_t>(m_zoomRow) < m_subPlots.size())
    return m_subPlots[static_cast<size_t>(m_zoomRow)].rect;
  return m_plot;
}
