/*
 * Shows report-model curves live in a child graph window that fills the view. The constructor
 * builds axes and curves first and the window last, since the window draws from the graph. Data
 * changes go into the graph, and Refresh then updates the ranges and tells the window. Without a
 * window the graph still takes points and titles.
 */
#include "scripts/reports/LiveGraphBase.h"

#include <string>

#include "platform/win/WindowSystem.h"
#include "reports/render/graphwin/ReportGraphWin.h"

using platform::win::Rect;
using platform::win::System;

CLiveGraphBase::CLiveGraphBase(CHVViewFrame* parent, int curveCount, const Rect& rect)
    : CHVDrawView(parent, rect, 0xFFFFFF) {
  m_graph.AddAxis(SReportGraphAxis::kBottom, kXAxis, SUnitAwareText(CStr()));
  m_graph.AddAxis(SReportGraphAxis::kLeft, kYAxis, SUnitAwareText(CStr()));
  // Each curve in its own colour and marker, so that the ports' curves tell apart.
  for (int i = 0; i < curveCount; ++i) {
    // The graph owns the curves; m_curves only keeps pointers to them by index.
    m_curves.push_back(m_graph.AddCurve(SUnitAwareText(CStr()), kXAxis, kYAxis));
    m_curves.back()->ApplyDefaultStyle(SReportCurve::kLineAndMarkers, i, 0);
  }
  const platform::win::Hwnd view = GetSafeHwnd();
  if (view == platform::win::kNoWindow) return;
  m_window = std::make_unique<CReportGraphWin>();
  if (!m_window->CreateItemWindow(&m_graph, view)) {
    m_window.reset();
    return;
  }
  Relayout();
}

CLiveGraphBase::~CLiveGraphBase() {
  // The native window is destroyed while its object and the graph it draws still exist.
  if (m_window && m_window->HasWindow()) System().DestroyWindow(m_window->GetHwnd());
  m_window.reset();
}

// With append, count is still the total length of x and y, not the number of new points. A curve
// holding 10 points called with count 12 adds only x[10] and x[11]; with count 10 it adds none.
void CLiveGraphBase::SetCurvePoints(int curve, int count, const double* x, const double* y, bool append) {
  if (curve < 0 || curve >= GetCurveCount() || count <= 0 || !x || !y) return;
  SReportCurve& c = *m_curves[static_cast<size_t>(curve)];
  int from = 0;
  if (append) {
    const auto xs = c.GetXColumn();
    from = xs ? static_cast<int>(xs->GetNumbers().size()) : 0;
  } else {
    c.ClearPoints();
  }
  for (int i = from; i < count; ++i) c.AddPoint(x[i], y[i]);
  Refresh();
}

void CLiveGraphBase::SetCurveName(int curve, const CStr& text) {
  if (curve < 0 || curve >= GetCurveCount()) return;
  m_curves[static_cast<size_t>(curve)]->SetName(SUnitAwareText(text));
}

// The constructor adds both axes, so the lookup finds them. Names, titles and the axis scale only
// change the graph; a Refresh afterwards brings them to the window.
void CLiveGraphBase::SetXAxisTitle(const CStr& text) { m_graph.FindAxis(kXAxis)->title = SUnitAwareText(text); }
void CLiveGraphBase::SetYAxisTitle(const CStr& text) { m_graph.FindAxis(kYAxis)->title = SUnitAwareText(text); }
void CLiveGraphBase::SetXAxisLinear(bool linear) { m_graph.FindAxis(kXAxis)->linear = linear ? 1 : 0; }

void CLiveGraphBase::Refresh() {
  m_graph.UpdateDataRanges();
  if (m_window) m_window->OnDataChanged(kChangeRebuild);
}

void CLiveGraphBase::SetInteractive() { m_graph.SetInteractiveMark(); }

void CLiveGraphBase::SetUnit(int unit) {
  // Stored before the hooks run, because GetSettingsSection builds its name from it: unit 2 reads
  // from "Unit 2".
  m_unit = unit;
  LoadSettings();
  RebuildCurves();
}

CStr CLiveGraphBase::GetSettingsSection() const { return CStr::FromUtf8("Unit " + std::to_string(m_unit)); }

void CLiveGraphBase::MoveTo(const Rect& rect) {
  CHVDrawView::MoveTo(rect);
  Relayout();
}

void CLiveGraphBase::Relayout() {
  if (!m_window || !m_window->HasWindow()) return;
  const Rect client = System().GetClientRect(GetSafeHwnd());
  // The child's position is relative to the view, hence the origin 0, 0 whatever the view's own
  // place.
  System().MoveWindow(m_window->GetHwnd(), Rect{0, 0, client.Width(), client.Height()});
  Refresh();
}
