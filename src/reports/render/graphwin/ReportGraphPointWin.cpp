/*
 * Lets the user drag vertical markers along the x axis through three states. A move over a marker
 * turns idle into hover, a press there captures the mouse and starts the drag, moves store and
 * report the value, and the release reports it as final and tests again what lies under the mouse.
 * m_index is the marker hovered or dragged, and mouse events that concern no marker go on to the
 * base window.
 */
#include "reports/render/graphwin/ReportGraphPointWin.h"

#include <algorithm>
#include <cstdlib>

#include "platform/win/WindowSystem.h"

using namespace platform::win;

namespace {
// The comparison is strict, so a marker at pixel 100 is hit from 99 to 101.
constexpr int kHitDistance = 2;
constexpr ColorRef kMarkerColors[3] = {Rgb(0, 0, 225), Rgb(0, 128, 0), Rgb(224, 0, 0)};
}  // namespace

// A different count resets every value and listener, also those of indices that remain, so the
// points must be set again afterwards. The same count changes nothing.
void CReportGraphPointWin::SetPointCount(int count) {
  count = std::max(count, 0);
  if (count == GetPointCount()) return;
  m_values.assign(static_cast<size_t>(count), 0.0);
  m_listeners.assign(static_cast<size_t>(count), nullptr);
  m_state = kIdle;
  m_index = -1;
}

void CReportGraphPointWin::SetPoint(int index, double value, CReportGraphPointWinNotify* listener) {
  if (index < 0 || index >= GetPointCount()) return;
  m_values[static_cast<size_t>(index)] = value;
  m_listeners[static_cast<size_t>(index)] = listener;
}

bool CReportGraphPointWin::GetMarkerExtent(const CGraphAxisPainter& axis, double& low, double& high) const {
  if (&axis != FirstAxisOfKind(SReportGraphAxis::kBottom) || m_values.empty()) return false;
  const auto [lo, hi] = std::minmax_element(m_values.begin(), m_values.end());
  low = *lo;
  high = *hi;
  return true;
}

bool CReportGraphPointWin::YExtent(int& top, int& bottom) const {
  const CGraphAxisPainter* x = nullptr;
  const CGraphAxisPainter* y = nullptr;
  if (!MarkerAxes(x, y)) return false;
  const SReportGraphAxis& axis = y->GetAxis();
  int a = 0;
  int b = 0;
  // The painter's limits are in display units while MarkerPixel takes stored values, hence the
  // conversion. Which limit lies higher on the screen depends on the axis's direction, so the
  // pixels are sorted below.
  if (!MarkerPixel(*y, axis.FromDisplay(y->GetMinimum()), a) || !MarkerPixel(*y, axis.FromDisplay(y->GetMaximum()), b))
    return false;
  top = std::min(a, b);
  bottom = std::max(a, b);
  return true;
}

int CReportGraphPointWin::HitTest(Point p) const {
  const CGraphAxisPainter* x = nullptr;
  const CGraphAxisPainter* y = nullptr;
  int top = 0;
  int bottom = 0;
  if (!MarkerAxes(x, y) || !YExtent(top, bottom) || p.y < top || p.y > bottom) return -1;
  int hit = -1;
  for (int i = 0; i < GetPointCount(); ++i) {
    int pixel = 0;
    // The search goes on after a match: the last marker found is also the one drawn last, on top
    // of the others.
    if (MarkerPixel(*x, m_values[static_cast<size_t>(i)], pixel) && std::abs(pixel - p.x) < kHitDistance) hit = i;
  }
  return hit;
}

void CReportGraphPointWin::Notify(int final) {
  if (m_index < 0 || m_index >= GetPointCount()) return;
  if (CReportGraphPointWinNotify* listener = m_listeners[static_cast<size_t>(m_index)])
    listener->OnPointMoved(m_index, final, m_values[static_cast<size_t>(m_index)]);
}

void CReportGraphPointWin::Store(int x) {
  const CGraphAxisPainter* xAxis = nullptr;
  const CGraphAxisPainter* yAxis = nullptr;
  if (!MarkerAxes(xAxis, yAxis) || m_index < 0 || m_index >= GetPointCount()) return;
  m_values[static_cast<size_t>(m_index)] = MarkerValue(*xAxis, x);
}

void CReportGraphPointWin::OnMouseMove(unsigned flags, Point p) {
  if (!IsGraphInteractive()) return;
  if (IsDragging()) {
    CReportGraphWin::OnMouseMove(flags, p);
    return;
  }
  if (m_state == kDrag) {
    // The mouse may leave the plot during the drag; clamping stops the marker at the plot's edge.
    Store(ClampToPlot(p).x);
    Repaint();
    Notify(0);
    return;
  }
  const int hit = HitTest(p);
  const int state = hit < 0 ? kIdle : kHover;
  // The cursor is set only on entering or leaving hover; passing straight from one marker to
  // another changes just m_index.
  if (state == kHover && m_state != kHover) System().SetCursor(kSizeWeCursor);
  if (state == kIdle && m_state == kHover) System().SetCursor(kArrowCursor);
  m_state = state;
  m_index = hit;
  CReportGraphWin::OnMouseMove(flags, p);
}

void CReportGraphPointWin::OnLButtonDown(unsigned flags, Point p) {
  if (!IsGraphInteractive()) return;
  if (m_state != kHover) {
    CReportGraphWin::OnLButtonDown(flags, p);
    return;
  }
  // With the capture, moves and the release still arrive when the mouse is outside the window, so
  // the drag can end there.
  System().SetCapture(GetHwnd());
  SetMarkerDrag(true);
  m_state = kDrag;
}

void CReportGraphPointWin::OnLButtonUp(unsigned flags, Point p) {
  if (m_state != kDrag) {
    CReportGraphWin::OnLButtonUp(flags, p);
    return;
  }
  System().ReleaseCapture();
  SetMarkerDrag(false);
  const Rect& plot = GetPlotRect();
  // A release to the left or right of the plot keeps the value stored by the last move.
  if (p.x >= plot.left && p.x <= plot.right) {
    Store(p.x);
    Repaint();
  }
  // Notify reports the marker in m_index, so the dropped one is put back for the call. If markers
  // 0 and 2 share a pixel and 0 was dropped, the hit test gives 2, yet the listener of 0 must be
  // told.
  const int dropped = m_index;
  const int hit = HitTest(p);
  m_state = hit < 0 ? kIdle : kHover;
  m_index = dropped;
  Notify(1);
  m_index = hit;
}

void CReportGraphPointWin::Draw(DeviceContext& dc) {
  CReportGraphWin::Draw(dc);
  const CGraphAxisPainter* x = nullptr;
  const CGraphAxisPainter* y = nullptr;
  int top = 0;
  int bottom = 0;
  if (!MarkerAxes(x, y) || !YExtent(top, bottom)) return;
  const Pen old = dc.CurrentPen();
  for (int i = 0; i < GetPointCount(); ++i) {
    int pixel = 0;
    if (!MarkerPixel(*x, m_values[static_cast<size_t>(i)], pixel)) continue;
    // The three colours repeat, so marker 3 looks like marker 0.
    dc.SelectPen(MakePen(PS_SOLID, 2, kMarkerColors[i % 3]));
    DrawMarkerLine(dc, {pixel, bottom}, {pixel, top});
  }
  dc.SelectPen(old);
}
