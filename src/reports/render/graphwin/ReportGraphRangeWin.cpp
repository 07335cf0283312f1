/*
 * Extends the range markers with a way to fetch a marker from beyond the shown axis range and with
 * the selection of single data points. HitTest asks the base class first and then treats the strip
 * beside the plot as the marker beyond that end, so the base class's drag code serves both cases.
 * A press on no marker comes to OnIdlePress, where Ctrl toggles a point. Range changes go to the
 * base class's listener and then to the combined one, which also hears of selection changes.
 */
#include "reports/render/graphwin/ReportGraphRangeWin.h"

#include <limits>

#include "reports/render/graph/ReportGraphData.h"

using namespace platform::win;

namespace {
// Both bounds are exclusive: with the plot from 100 to 500 the strips cover 94 to 98 and 502 to
// 506. They do not overlap the pixels where a marker on the plot's edge is hit.
constexpr int kEdgeFar = 7;
constexpr int kEdgeNear = 1;
constexpr int kEdgeLine = 3;
}  // namespace

void CReportGraphRangeWin::SetRangeAndSelection(double low, double high, const TSelection& selection,
                                                CReportGraphRangeWinNotify* listener, int id) {
  SetRange(low, high);
  m_selection = selection;
  m_bothListener = listener;
  m_bothId = id;
}

void CReportGraphRangeWin::NotifyRange(int final) {
  CReportGraphRangeWinBase::NotifyRange(final);
  if (!m_bothListener) return;
  double lower = 0.0;
  double upper = 0.0;
  Lower(lower, upper);
  m_bothListener->OnRangeAndSelectionChanged(m_bothId, final, lower, upper, m_selection);
}

int CReportGraphRangeWin::Beyond(double value) const {
  const CGraphAxisPainter* x = nullptr;
  const CGraphAxisPainter* y = nullptr;
  if (!MarkerAxes(x, y)) return 0;
  const double shown = x->GetAxis().ToDisplay(value);
  const bool reversed = x->GetAxis().reversed != 0;
  // A reversed axis has its small values on the right: with 0 to 10 shown, -5 gives -1 normally
  // and 1 when reversed.
  if (shown < x->GetMinimum()) return reversed ? 1 : -1;
  if (shown > x->GetMaximum()) return reversed ? -1 : 1;
  return 0;
}

int CReportGraphRangeWin::EdgeUnder(Point p) const {
  const Rect& plot = GetPlotRect();
  if (p.y < plot.top || p.y > plot.bottom) return 0;
  if (p.x > plot.left - kEdgeFar && p.x < plot.left - kEdgeNear) return -1;
  if (p.x > plot.right + kEdgeNear && p.x < plot.right + kEdgeFar) return 1;
  return 0;
}

int CReportGraphRangeWin::HitTest(Point p) const {
  const int state = CReportGraphRangeWinBase::HitTest(p);
  if (state != kIdle) return state;
  const int lowBeyond = Beyond(m_low);
  const int highBeyond = Beyond(m_high);
  if (lowBeyond == 0 && highBeyond == 0) return kIdle;
  const int edge = EdgeUnder(p);
  if (edge == 0) return kIdle;
  // With both markers beyond the same end the low one is taken first; once it has been dragged
  // into the plot, the strip yields the high one.
  if (lowBeyond == edge) return kHoverLow;
  if (highBeyond == edge) return kHoverHigh;
  return kIdle;
}

bool CReportGraphRangeWin::OnIdlePress(unsigned flags, Point p) {
  if (!m_pointSelection || (flags & MK_CONTROL) == 0) return false;
  // The press counts as handled even when no point is near enough, so a Ctrl press does not start
  // the base window's own action.
  ToggleNearestPoint(p);
  return true;
}

void CReportGraphRangeWin::ToggleNearestPoint(Point p) {
  const CGraphAxisPainter* x = nullptr;
  const CGraphAxisPainter* y = nullptr;
  const CReportGraphData* graph = GetGraph();
  const SReportCurve* curve = graph ? graph->GetCurve(0) : nullptr;
  if (!curve || !MarkerAxes(x, y)) return;
  const auto xs = curve->GetXColumn();
  const auto ys = curve->GetYColumn();
  if (!xs || !ys || xs->GetKind() != CDataSetColumn::kNumbers || ys->GetKind() != CDataSetColumn::kNumbers) return;
  const std::vector<double>& xv = xs->GetNumbers();
  const std::vector<double>& yv = ys->GetNumbers();
  // The size serves as "none found", for an empty column or when no point has a pixel.
  size_t best = xv.size();
  long long bestDistance = std::numeric_limits<long long>::max();
  Point bestPixel{};
  for (size_t i = 0; i < xv.size() && i < yv.size(); ++i) {
    int px = 0;
    int py = 0;
    if (!MarkerPixel(*x, xv[i], px) || !MarkerPixel(*y, yv[i], py)) continue;
    const long long dx = px - p.x;
    const long long dy = py - p.y;
    // The strict comparison keeps the first of several equally near points.
    if (dx * dx + dy * dy < bestDistance) {
      bestDistance = dx * dx + dy * dy;
      best = i;
      bestPixel = {px, py};
    }
  }
  if (best == xv.size() || !PlotContains(bestPixel)) return;
  // Nearness was judged by the straight distance, but the limit holds for each direction: 9 off
  // both ways still counts, 10 off in one does not.
  if (std::abs(bestPixel.x - p.x) > kSelectDistance || std::abs(bestPixel.y - p.y) > kSelectDistance) return;
  // A selection of another length does not fit the curve's points, so it restarts with all flags
  // clear; this also makes the index below valid.
  if (m_selection.size() != xv.size()) m_selection.assign(xv.size(), 0);
  m_selection[best] = m_selection[best] ? 0 : 1;
  if (m_selectionListener) m_selectionListener->OnSelectionChanged(m_selectionId, m_selection);
  if (m_bothListener) {
    double lower = 0.0;
    double upper = 0.0;
    Lower(lower, upper);
    // A toggle is complete at once, so it is reported as final, with the range unchanged.
    m_bothListener->OnRangeAndSelectionChanged(m_bothId, 1, lower, upper, m_selection);
  }
  Repaint();
}

void CReportGraphRangeWin::Draw(DeviceContext& dc) {
  CReportGraphWin::Draw(dc);
  if (!m_markersShown) return;
  DrawMarkers(dc);
  // The indicator appears only while the mouse is over the strip on the side where a marker is
  // hidden.
  const int edge = EdgeUnder(GetMouse());
  if (edge == 0) return;
  const Rect& plot = GetPlotRect();
  const Pen old = dc.SelectPen(MakePen(PS_SOLID, 2, Rgb(0, 0, 255)));
  for (double value : {m_low, m_high}) {
    if (Beyond(value) != edge) continue;
    const int x = edge < 0 ? plot.left - kEdgeLine : plot.right + kEdgeLine;
    dc.MoveTo({x, plot.bottom});
    dc.LineTo({x, plot.top});
  }
  dc.SelectPen(old);
}
