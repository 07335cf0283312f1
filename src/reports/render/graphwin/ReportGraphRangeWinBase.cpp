/*
 * Keeps a low and a high marker on one axis and lets the user drag either. Vertical markers lie on
 * the x axis and horizontal ones on the y axis; Axes sorts out which axis carries the values. A
 * move over a marker turns idle into hover, a press starts the drag, moves store and report the
 * value, and the release reports it as final. Derived classes change this through HitTest,
 * MarkersShown, OnIdlePress and NotifyRange.
 */
#include "reports/render/graphwin/ReportGraphRangeWinBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/win/WindowSystem.h"

using namespace platform::win;

namespace {
constexpr int kHitDistance = 2;
}  // namespace

void CReportGraphRangeWinBase::SetRange(double low, double high) {
  m_low = low;
  m_high = high;
}

void CReportGraphRangeWinBase::SetRangeListener(double low, double high, CReportGraphRangeWinNotify* listener, int id) {
  SetRange(low, high);
  m_rangeListener = listener;
  m_rangeId = id;
}

// Along is the axis the values are measured on, across the one the marker lines span. Both stay
// untouched when it answers false.
bool CReportGraphRangeWinBase::Axes(const CGraphAxisPainter*& along, const CGraphAxisPainter*& across) const {
  const CGraphAxisPainter* x = nullptr;
  const CGraphAxisPainter* y = nullptr;
  if (!MarkerAxes(x, y)) return false;
  along = m_vertical ? x : y;
  across = m_vertical ? y : x;
  return true;
}

bool CReportGraphRangeWinBase::GetMarkerExtent(const CGraphAxisPainter& axis, double& low, double& high) const {
  const CGraphAxisPainter* along = FirstAxisOfKind(m_vertical ? SReportGraphAxis::kBottom : SReportGraphAxis::kLeft);
  if (&axis != along) return false;
  low = m_low;
  high = m_high;
  // A logarithmic axis cannot show 0: the high value stands for both.
  if (!axis.IsLinear() && m_low == 0.0) low = m_high;
  return true;
}

// The markers may cross: with high at 5 and low dragged from 2 to 8, listeners get 5 and 8 while
// m_low stays 8, so the drag goes on with the same marker.
void CReportGraphRangeWinBase::Lower(double& lower, double& upper) const {
  lower = std::min(m_low, m_high);
  upper = std::max(m_low, m_high);
}

void CReportGraphRangeWinBase::NotifyRange(int final) {
  if (!m_rangeListener) return;
  double lower = 0.0;
  double upper = 0.0;
  Lower(lower, upper);
  m_rangeListener->OnRangeChanged(m_rangeId, final, lower, upper);
}

int CReportGraphRangeWinBase::HitTest(Point p) const {
  const CGraphAxisPainter* along = nullptr;
  const CGraphAxisPainter* across = nullptr;
  if (!Axes(along, across)) return kIdle;
  const Rect& plot = GetPlotRect();
  // Only the direction along the marker line is checked here; the distance to the marker settles
  // the other one.
  const bool inside = m_vertical ? p.y >= plot.top && p.y <= plot.bottom : p.x >= plot.left && p.x <= plot.right;
  if (!inside) return kIdle;
  int pixel = 0;
  // The low marker is tested first and wins when both share a pixel.
  if (MarkerPixel(*along, m_low, pixel) && std::abs(pixel - Coordinate(p)) < kHitDistance) return kHoverLow;
  if (MarkerPixel(*along, m_high, pixel) && std::abs(pixel - Coordinate(p)) < kHitDistance) return kHoverHigh;
  return kIdle;
}

void CReportGraphRangeWinBase::SetHover(int state) {
  const bool wasHover = m_state == kHoverLow || m_state == kHoverHigh;
  const bool isHover = state == kHoverLow || state == kHoverHigh;
  m_state = state;
  if (isHover && !wasHover) System().SetCursor(m_vertical ? kSizeWeCursor : kSizeNsCursor);
  if (!isHover && wasHover) System().SetCursor(kArrowCursor);
}

void CReportGraphRangeWinBase::StoreDragged(int coordinate) {
  const CGraphAxisPainter* along = nullptr;
  const CGraphAxisPainter* across = nullptr;
  if (!Axes(along, across)) return;
  // Any state but kDragLow writes the high value, so callers must make sure that a marker drag is
  // on.
  const double value = MarkerValue(*along, coordinate);
  (m_state == kDragLow ? m_low : m_high) = value;
}

void CReportGraphRangeWinBase::OnMouseMove(unsigned flags, Point p) {
  // Recorded before the early returns, so the position is current even when the move is otherwise
  // ignored.
  m_mouse = p;
  if (!IsGraphInteractive()) return;
  // A drag of the base window's own goes before the markers, so no marker is picked up on its way.
  if (IsDragging()) {
    CReportGraphWin::OnMouseMove(flags, p);
    return;
  }
  if (m_state == kDragLow || m_state == kDragHigh) {
    StoreDragged(Coordinate(ClampToPlot(p)));
    Repaint();
    NotifyRange(0);
    return;
  }
  if (MarkersShown()) {
    SetHover(HitTest(p));
    // Repainted on each move, not only on a change of state, because a derived class may draw by
    // the mouse position, as the range window does with its edge indicator.
    Repaint();
  }
  CReportGraphWin::OnMouseMove(flags, p);
}

void CReportGraphRangeWinBase::OnLButtonDown(unsigned flags, Point p) {
  m_mouse = p;
  if (!IsGraphInteractive()) return;
  if (m_state == kHoverLow || m_state == kHoverHigh) {
    System().SetCapture(GetHwnd());
    SetMarkerDrag(true);
    m_state = m_state == kHoverLow ? kDragLow : kDragHigh;
    return;
  }
  // Reached only without a marker under the mouse; a derived class may use up the press before the
  // base window sees it.
  if (OnIdlePress(flags, p)) return;
  CReportGraphWin::OnLButtonDown(flags, p);
}

void CReportGraphRangeWinBase::OnLButtonUp(unsigned flags, Point p) {
  m_mouse = p;
  if (m_state != kDragLow && m_state != kDragHigh) {
    CReportGraphWin::OnLButtonUp(flags, p);
    return;
  }
  System().ReleaseCapture();
  SetMarkerDrag(false);
  const Rect& plot = GetPlotRect();
  const int c = Coordinate(p);
  // A release outside keeps the value of the last move, which was clamped to the plot. A press and
  // release on an edge strip without a move thus leaves the marker beyond the axis.
  const bool within = m_vertical ? c >= plot.left && c <= plot.right : c >= plot.top && c <= plot.bottom;
  if (within) {
    StoreDragged(c);
    Repaint();
  }
  // StoreDragged chooses the marker by the drag state, so the state may be cleared only after the
  // last store.
  m_state = kIdle;
  SetHover(HitTest(p));
  NotifyRange(1);
}

void CReportGraphRangeWinBase::DrawMarkers(DeviceContext& dc) const {
  const CGraphAxisPainter* along = nullptr;
  const CGraphAxisPainter* across = nullptr;
  if (!Axes(along, across)) return;
  int from = 0;
  int to = 0;
  // If either end of the across axis has no pixel, the lines span the plot rectangle instead.
  if (!MarkerPixel(*across, across->GetAxis().FromDisplay(across->GetMinimum()), from) ||
      !MarkerPixel(*across, across->GetAxis().FromDisplay(across->GetMaximum()), to)) {
    const Rect& plot = GetPlotRect();
    from = m_vertical ? plot.bottom : plot.left;
    to = m_vertical ? plot.top : plot.right;
  }
  const Pen old = dc.SelectPen(MakePen(PS_SOLID, 2, Rgb(0, 0, 255)));
  for (double value : {m_low, m_high}) {
    int pixel = 0;
    // A value without a pixel on the axis is skipped; the other marker is still drawn.
    if (!MarkerPixel(*along, value, pixel)) continue;
    if (m_vertical)
      DrawMarkerLine(dc, {pixel, from}, {pixel, to});
    else
      DrawMarkerLine(dc, {from, pixel}, {to, pixel});
  }
  dc.SelectPen(old);
}
