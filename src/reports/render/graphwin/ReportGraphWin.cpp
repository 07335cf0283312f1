/*
 * Connects a graph item's painters to their outputs and turns the window's messages into cursors,
 * zooms, commands and redraws. Attach casts the item to a graph and Rebuild makes the painters;
 * LayoutPlot then places them, and Draw relies on both having run. Changed content goes through
 * all of these again, while a new window size only repeats the layout. DrawToDC and CopyPicture
 * borrow the same painters for another surface, so they lay out again for the window afterwards,
 * except where the window exists only to print. While the left button is held, data changes are
 * deferred, so the painters stay put under the drag.
 */
#include "reports/render/graphwin/ReportGraphWin.h"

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
#include "reports/render/graphwin/ReportGraphWinPass.h"
#include "reports/render/graphwin/RSGraphAxisDlg.h"
#include "reports/render/graphwin/RSGraphCurveDlg.h"
#include "reports/render/style/ReportFont.h"
#include "reports/render/style/ReportStyle.h"

using namespace platform::win;
using namespace NGraphWin;

namespace {

// Function key codes are consecutive, so F1 plus 8 is F9.
constexpr unsigned kKeyF9 = VK_F1 + 8;

// One sink serves all graph windows. It is a local static, so it exists by the first call whatever
// the order of static initialisation; while it is empty, CopyPicture does nothing.
CReportGraphWin::TPictureSink& PictureSink() {
  static CReportGraphWin::TPictureSink sink;
  return sink;
}
// Shared by all graph windows; while it is empty, RunCurveDialogFor opens the real dialog.
CReportGraphWin::TCurveDialogRunner& CurveDialogRunner() {
  static CReportGraphWin::TCurveDialogRunner runner;
  return runner;
}
CReportGraphWin::TAxisDialogRunner& AxisDialogRunner() {
  static CReportGraphWin::TAxisDialogRunner runner;
  return runner;
}

// Converts to UTF-16 whatever the width of wchar_t. A 16-bit wchar_t never takes the surrogate
// branch and its units are copied as they are. With 32 bits, a value above 0xFFFF becomes a pair:
// 0x1F600 less 0x10000 is 0xF600, whose upper bits give 0xD83D and whose lower ten bits give
// 0xDE00.
std::u16string FromWide(const std::wstring& wide) {
  std::u16string out;
  out.reserve(wide.size());
  for (wchar_t w : wide) {
    const auto c = static_cast<char32_t>(w);
    if (c > 0xFFFF) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// The words are read as signed because a captured mouse can be left of or above the client area: a
// low word of 0xFFFB means x = -5, not 65531.
Point PointOf(LParam l) {
  return {static_cast<int16_t>(LoWord(static_cast<std::uintptr_t>(l))),
          static_cast<int16_t>(LoWord(static_cast<std::uintptr_t>(l) >> 16))};
}

}  // namespace

void CReportGraphWin::SetPictureSink(TPictureSink sink) { PictureSink() = std::move(sink); }
void CReportGraphWin::SetCurveDialogRunner(TCurveDialogRunner runner) { CurveDialogRunner() = std::move(runner); }
void CReportGraphWin::SetAxisDialogRunner(TAxisDialogRunner runner) { AxisDialogRunner() = std::move(runner); }

CReportGraphWin::CReportGraphWin() { SetScreenPixelsPerInch(96, 96); }

CReportGraphWin::~CReportGraphWin() {
  // Painters refer to the graph's records: drop them before the item goes.
  m_curveList.clear();
  m_subPlots.clear();
  m_legend.reset();
  m_surface.reset();
  m_density.reset();
  m_map.reset();
  m_lines.clear();
  m_curves.clear();
  m_axes.clear();
  // In stacked mode the axis painters refer to these copies, so they may go only after m_axes.
  m_rowAxes.clear();
  Detach();
}

bool CReportGraphWin::IsGraphInteractive() const { return m_graph && m_graph->GetInteractiveMark() != 0; }

bool CReportGraphWin::CanTakeFocus() const { return IsGraphInteractive(); }

bool CReportGraphWin::CreateItemWindow(CReportDataItemBase* item, Hwnd parent) {
  if (!CReportItemWindow::CreateItemWindow(item, parent)) return false;
  const Rect client = System().GetClientRect(GetHwnd());
  m_client = {client.Width(), client.Height()};
  // Nothing to lay out yet: DrawToDC builds and lays out for the size of the printed area.
  if (BuildsWhenDrawn()) return true;
  LayoutPlot(nullptr);
  // Point labels are measured in the window's font now that there is one.
  if (HasPointLabels()) {
    Rebuild(true);
    LayoutPlot(nullptr);
  }
  return true;
}

// An item that is not a graph leaves m_graph null, and drawing, text output and data changes then
// return early.
void CReportGraphWin::Attach(CReportDataItemBase* item) {
  CReportItemWindow::Attach(item);
  m_graph = dynamic_cast<CReportGraphData*>(item);
  if (m_graph && !BuildsWhenDrawn()) Rebuild(true);
}

bool CReportGraphWin::BuildsWhenDrawn() const { return IsPrintOnly() && !HasPointLabels(); }

// A deferred change is only noted. Content and rebuild changes make new painters and ranges here,
// unless the window builds when it draws; other codes go to DispatchChange.
void CReportGraphWin::OnDataChanged(int code) {
  if (IsDeferring()) {
    DeferChange(code);
    return;
  }
  if (!m_graph) return;
  if (code == kChangeContent || code == kChangeRebuild) {
    if (BuildsWhenDrawn()) return;
    Rebuild(true);
    // The cursors are kept as pixels, which would mark other values once the ranges change.
    HideCursors();
    LayoutPlot(nullptr);
    Repaint();
    return;
  }
  DispatchChange(code);
}

CGraphAxisPainter* CReportGraphWin::FirstAxisOfKind(int kind) const {
  for (const auto& axis : m_axes)
    if (axis->GetKind() == kind) return axis.get();
  return nullptr;
}

// Answers null for an axis that is unknown or not shown. Outside stacked mode, curves naming the
// same axis id share one painter; in stacked mode each call makes a new painter with its own
// record.
CGraphAxisPainter* CReportGraphWin::FindOrMakeAxis(int id) {
  if (!m_stacked)
    for (const auto& axis : m_axes)
      if (axis->GetAxis().id == id) return axis.get();
  SReportGraphAxis* record = m_graph->FindAxis(id);
  if (!record || !record->shown) return nullptr;
  if (m_stacked) {
    // Each row zooms and scales its own copy.
    m_rowAxes.push_back(std::make_unique<SReportGraphAxis>(*record));
    record = m_rowAxes.back().get();
  }
  // Painters and row records are held by pointer, so addresses given out earlier stay valid while
  // the vectors grow.
  m_axes.push_back(std::make_unique<CGraphAxisPainter>(*record));
  return m_axes.back().get();
}

std::vector<SReportCurve*> CReportGraphWin::CurvesWithData() const {
  std::vector<SReportCurve*> out;
  if (!m_graph) return out;
  for (const auto& curve : m_graph->GetCurves())
    if (!curve->IsEmpty(false)) out.push_back(curve.get());
  return out;
}

// Draws rows of axes, curves, frames and cursors only; the title, legend, reference lines and
// series painters have no part in stacked mode.
void CReportGraphWin::DrawStacked(DeviceContext& dc) {
  constexpr ColorRef kWhite = Rgb(255, 255, 255);
  for (size_t i = 0; i < m_subPlots.size(); ++i) {
    const SSubPlot& row = m_subPlots[i];
    // Only the bottom row's x labels show: the others are drawn in white.
    const bool bottom = i + 1 == m_subPlots.size();
    // This is the painter's own record, not a copy, so the title colour changed below has to be
    // put back before the next draw.
    SReportGraphAxis& xAxis = row.x->GetAxis();
    const int32_t titleColor = xAxis.titleColor;
    if (!bottom) xAxis.titleColor = static_cast<int32_t>(kWhite);
    row.x->SetLabelColor(bottom ? 0 : static_cast<int>(kWhite));
    row.y->DrawAxis(dc);
    row.y->DrawTitle(dc);
    row.x->DrawAxis(dc);
    row.x->DrawTitle(dc);
    row.x->SetLabelColor(-1);
    xAxis.titleColor = titleColor;
  }
  DrawCurves(dc);
  EndCurveDraw();
  const Pen old = dc.SelectPen(MakePen(PS_SOLID, GetReportStyle().frameLineWidth, 0));
  const Brush oldBrush = dc.SelectBrush(NullBrush());
  // Rectangle leaves out its right and bottom edges, so one is added to put the line on the row's
  // own edge: a right of 300 is passed as 301.
  for (const SSubPlot& row : m_subPlots)
    dc.Rectangle(Rect{row.rect.left, row.rect.top, row.rect.right + 1, row.rect.bottom + 1});
  dc.SelectBrush(oldBrush);
  dc.SelectPen(old);
  DrawCursors(dc);
}

// The hollow brush keeps the plot's contents visible. With a depth axis, each plot corner also
// gets a line from the offset of the axis minimum to that of its maximum, giving the four edges
// that run into the depth.
void CReportGraphWin::DrawFrame(DeviceContext& dc) const {
  const Pen old = dc.SelectPen(MakePen(PS_SOLID, GetReportStyle().frameLineWidth, 0));
  const Brush oldBrush = dc.SelectBrush(NullBrush());
  dc.Rectangle(Rect{m_plot.left, m_plot.top, m_plot.right + 1, m_plot.bottom + 1});
  if (m_depthAxis) {
    const Point front = m_depthAxis->DepthOffset(m_depthAxis->GetMinimum());
    const Point back = m_depthAxis->DepthOffset(m_depthAxis->GetMaximum());
    const Point corners[4] = {{m_plot.left, m_plot.top},
                              {m_plot.right, m_plot.top},
                              {m_plot.right, m_plot.bottom},
                              {m_plot.left, m_plot.bottom}};
    for (const Point& c : corners) {
      dc.MoveTo({c.x + front.x, c.y + front.y});
      dc.LineTo({c.x + back.x, c.y + back.y});
    }
  }
  dc.SelectBrush(oldBrush);
  dc.SelectPen(old);
}

void CReportGraphWin::DrawCursors(DeviceContext& dc) const {
  const Pen old = dc.SelectPen(MakePen(PS_DOT, 1, 0));
  for (const SCursor& cursor : m_cursors) {
    if (!cursor.shown) continue;
    // LineTo does not draw its end point, so both lines aim one pixel beyond the plot to reach its
    // edge.
    dc.MoveTo({m_plot.left, cursor.y});
    dc.LineTo({m_plot.right + 1, cursor.y});
    dc.MoveTo({cursor.x, m_plot.bottom});
    dc.LineTo({cursor.x, m_plot.top - 1});
  }
  // The drag keeps its start in left and top, so it may run backwards. From (50, 80) to (20, 30)
  // the rectangle becomes 20, 30, 51, 81, the added one again covering the exclusive edges.
  if (m_dragActive)
    dc.DrawFocusRect(Rect{std::min(m_drag.left, m_drag.right), std::min(m_drag.top, m_drag.bottom),
                          std::max(m_drag.left, m_drag.right) + 1, std::max(m_drag.top, m_drag.bottom) + 1});
  dc.SelectPen(old);
}

// Works through the curves in order, so earlier choices affect later ones. Three line curves all
// holding 0 get 1, 2 and 0: the first avoids the others' 0, the second avoids 1 and 0, the third
// avoids 1 and 2. Starting again from 1, 2, 0 gives the same result, so colours do not change from
// one redraw to the next.
std::vector<int> CReportGraphWin::AssignColorIndices() const {
  constexpr int kIndices = 12;
  // What each curve claims: its own index when it draws markers, else the one its painter holds; the
  // indices given out here count as held from then on.
  std::vector<int> held(m_curves.size(), -1);
  for (size_t i = 0; i < m_curves.size(); ++i) held[i] = m_curves[i]->GetColorIndex();
  const auto claimOf = [&](size_t i) {
    const SReportCurve& curve = m_curves[i]->GetCurve();
    if (curve.drawStyle == SReportCurve::kMarkers || curve.drawStyle == SReportCurve::kLineAndMarkers)
      return curve.markerShape;
    return curve.drawStyle == SReportCurve::kLine ? held[i] : -1;
  };
  std::vector<int> indices(m_curves.size(), 0);
  for (size_t i = 0; i < m_curves.size(); ++i) {
    if (m_curves[i]->GetCurve().markerShape == SReportCurve::kMarkerNone) {
      indices[i] = held[i] = SReportCurve::kMarkerNone;
      continue;
    }
    bool claimed[kIndices] = {};
    // The curve's own claim is left out, so it can keep its index; the range check keeps claims
    // outside 0 to 11 from indexing past the array.
    for (size_t j = 0; j < m_curves.size(); ++j)
      if (const int claim = claimOf(j); j != i && claim >= 0 && claim < kIndices) claimed[claim] = true;
    const bool* free = std::find(std::begin(claimed), std::end(claimed), false);
    indices[i] = held[i] = free == std::end(claimed) ? 0 : static_cast<int>(free - std::begin(claimed));
  }
  return indices;
}

void CReportGraphWin::DrawCurves(DeviceContext& dc) {
  const std::vector<int> indices = AssignColorIndices();
  // A two-colour printer tells line curves apart by pen patterns, and line-only curves by three markers
  // of their index's shape.
  const bool twoColour = dc.IsRasterPrinter() && dc.GetColorCount() >= 0 && dc.GetColorCount() <= 2;
  int lines = 0;
  for (size_t i = 0; i < m_curves.size(); ++i) {
    CGraphCurvePainter& painter = *m_curves[i];
    const int style = painter.GetCurve().drawStyle;
    const bool drawsLine = style == SReportCurve::kLine || style == SReportCurve::kLineAndMarkers;
    // Pattern numbers start at 1 and count only curves that draw a line; 0 means no pattern. Line,
    // markers, line gives 1, 0, 2.
    painter.SetDrawIndices(indices[i], twoColour && drawsLine ? ++lines : 0);
    painter.SetThreeMarker(twoColour && style == SReportCurve::kLine, indices[i]);
    painter.Draw(dc);
  }
}

void CReportGraphWin::EndCurveDraw() {
  for (const auto& painter : m_curves) {
    painter->SetDrawIndices(painter->GetColorIndex(), 0);
    painter->SetThreeMarker(false, 0);
  }
}

void CReportGraphWin::Draw(DeviceContext& dc) {
  const CPassGuard guard(m_live, m_inPass);
  if (guard.Blocked() || !m_graph) return;
  // Keeps the gaps of dotted pens and the ground behind text from being filled; both ways out
  // below restore the caller's mode.
  const int mode = dc.SetBkMode(TRANSPARENT);
  if (m_stacked) {
    DrawStacked(dc);
    dc.SetBkMode(mode);
    return;
  }
  // All grids come before any axis, so that no grid line crosses an axis or title already drawn.
  for (const auto& axis : m_axes) axis->DrawGrid(dc);
  for (const auto& axis : m_axes) {
    axis->DrawAxis(dc);
    axis->DrawTitle(dc);
  }
  if (m_title) m_title->Draw(dc, 0);
  DrawFrame(dc);
  if (m_map) m_map->Draw(dc);
  DrawCurves(dc);
  for (const auto& line : m_lines) line->Draw(dc);
  if (m_surface) m_surface->Draw(dc);
  if (m_density) m_density->Draw(dc);
  if (m_legend) m_legend->Draw(dc, m_legendPoint.x, m_legendPoint.y);
  // Has to wait until the legend is drawn, which still needs the line patterns.
  EndCurveDraw();
  // Drawn a second time because the curves and series may have painted over the first frame.
  DrawFrame(dc);
  DrawCursors(dc);
  dc.SetBkMode(mode);
}

// Draws the part of the graph placed on the page and answers its area, or an empty rectangle when
// the page has no part or there is no graph. The client size is swapped for the printed area while
// it works.
Rect CReportGraphWin::DrawToDC(DeviceContext& dc, int32_t pageIndex) {
  const SPagePlacement* part = FindPlacement(pageIndex);
  if (!part || !m_graph) return {};
  const Size saved = m_client;
  const Rect plot = m_plot;
  const SCursor cursors[2] = {m_cursors[0], m_cursors[1]};
  // Cursor positions belong to the screen layout and would land in the wrong place on the page.
  m_cursors[0].shown = m_cursors[1].shown = false;
  m_client = {part->area.Width(), part->area.Height()};
  // Only a window that builds when drawn computes its ranges here; others keep the ranges they
  // show on screen.
  Rebuild(BuildsWhenDrawn());
  LayoutPlot(&dc, &part->area);
  Draw(dc);
  // A print-only window has no screen layout to return to, so it keeps the printed one.
  if (IsPrintOnly()) return part->area;
  // Back to the screen layout.
  m_client = saved;
  m_cursors[0] = cursors[0];
  m_cursors[1] = cursors[1];
  Rebuild(false);
  LayoutPlot(nullptr);
  // With a window the new layout stands; without one, the earlier plot rectangle is put back.
  m_plot = HasWindow() ? m_plot : plot;
  return part->area;
}

void CReportGraphWin::CollectCurveText(std::u16string& out, bool withSubtitle) const {
  if (!m_graph) return;
  out += m_graph->GetTitle().GetText().Text();
  out += withSubtitle ? u"\n" : u"\n\n";
  if (withSubtitle) {
    out += m_graph->GetSubtitle().GetText().Text();
    out += u"\n\n";
  }
  for (const CGraphCurvePainter* curve : m_curveList) {
    std::wostringstream text;
    curve->WriteText(text);
    out += FromWide(text.str());
    out += u"\n";
  }
  // Surface and density share one stream, so that the closing line break is added once, and only
  // when either wrote something.
  std::wostringstream series;
  if (m_surface) m_surface->WriteText(series);
  if (m_density) m_density->WriteText(series);
  if (!series.str().empty()) {
    out += FromWide(series.str());
    out += u"\n";
  }
}

void CReportGraphWin::WriteText(std::u16string& out) { CollectCurveText(out, true); }

void CReportGraphWin::CopyText() {
  std::u16string text;
  CollectCurveText(text, false);
  clipboard::Clear();
  clipboard::SetText(text);
}

void CReportGraphWin::CopyPicture() {
  if (!PictureSink() || m_client.cx <= 0 || m_client.cy <= 0) return;
  // Drawn by the painter, so that the picture holds the lines and texts too.
  const std::unique_ptr<PainterDeviceContext> image =
      PainterDeviceContext::OverImage(m_client.cx, m_client.cy, Rgb(255, 255, 255), GetPpiX());
  // The first axis title is drawn in colour 0 in the picture. The painter's record itself is
  // changed, so the old colour must return before the window is drawn again.
  SReportGraphAxis* first = m_axes.empty() ? nullptr : &m_axes.front()->GetAxis();
  const int32_t color = first ? first->titleColor : 0;
  if (first) first->titleColor = 0;
  LayoutPlot(image.get());
  Draw(*image);
  if (first) first->titleColor = color;
  // The layout was measured on the image; this measures for the window again before the sink is
  // called.
  LayoutPlot(nullptr);
  PictureSink()(image->Bits());
}

bool CReportGraphWin::RunCurveDialogFor(SReportCurve& curve) {
  if (CurveDialogRunner()) return CurveDialogRunner()(*this, curve);
  return RunCurveDialog(*this, curve);
}

bool CReportGraphWin::RunAxisDialogFor(CGraphAxisPainter* x, CGraphAxisPainter* y, CGraphAxisPainter* y2) {
  if (AxisDialogRunner()) return AxisDialogRunner()(*this, x, y, y2);
  return RunAxisDialog(*this, x, y, y2);
}

void CReportGraphWin::Repaint() {
  // Only marks the window as needing paint, without erasing; several calls before the next
  // WM_PAINT lead to a single draw.
  if (HasWindow()) System().InvalidateRect(GetHwnd(), nullptr, false);
}

void CReportGraphWin::Paint() {
  WindowSystem& system = System();
  // BeginPaint also clears the update region; without it Windows would keep sending WM_PAINT.
  if (DeviceContext* dc = system.BeginPaint(GetHwnd())) {
    Draw(*dc);
    system.EndPaint(GetHwnd());
  }
}

void CReportGraphWin::OnLButtonDown(unsigned flags, Point p) {
  if (!IsGraphInteractive()) return;
  // Capture brings the release here even when the button goes up outside the window. Capture,
  // m_pressed and deferring are all undone in OnLButtonUp.
  System().SetCapture(GetHwnd());
  m_pressed = true;
  SetDeferring(true);
  if (m_stacked) {
    m_zoomRow = SubPlotAt(p);
    // Posted rather than sent, so the owner handles the click after this press is done.
    if (m_zoomRow >= 0 && m_owner != kNoWindow) System().PostMessage(m_owner, kStackedClickMessage, 0, 0);
  }
  // A press with Shift or Ctrl starts no rectangle but stays captured; the release decides what it
  // does.
  if ((flags & (MK_SHIFT | MK_CONTROL)) != 0) return;
  if (m_stacked ? m_zoomRow < 0 : !PlotContains(p)) return;
  m_dragActive = true;
  m_drag = {p.x, p.y, p.x, p.y};
  Repaint();
}

void CReportGraphWin::OnMouseMove(unsigned, Point p) {
  if (!IsGraphInteractive()) return;
  if (m_dragActive) {
    // Clamping lets the mouse leave the plot while the rectangle stops at its edge.
    const Point corner = ClampToPlot(p);
    m_drag.right = corner.x;
    m_drag.bottom = corner.y;
    Repaint();
  }
  const Hwnd focus = System().GetFocus();
  if (focus == GetHwnd() || System().IsChild(GetHwnd(), focus)) System().SetCursor(kArrowCursor);
}

// Ignores a release whose press was not taken here. Shift alone places the second cursor, a plain
// click outside the plot hides both, and a drag either zooms or, when too small, places the first
// cursor and hides the second.
void CReportGraphWin::OnLButtonUp(unsigned flags, Point p) {
  if (!IsGraphInteractive() || !m_pressed) return;
  m_pressed = false;
  const bool shift = (flags & MK_SHIFT) != 0;
  const bool ctrl = (flags & MK_CONTROL) != 0;
  if (shift && !ctrl) {
    ShowCursor(1, true, p.x, p.y);
  } else if (!m_dragActive && !shift && !ctrl) {
    HideCursors();
  } else if (m_dragActive) {
    m_dragActive = false;
    const int width = std::abs(m_drag.right - m_drag.left);
    const int height = std::abs(m_drag.bottom - m_drag.top);
    // Both directions must exceed the limit of 4: a drag of 30 by 4 pixels places a cursor, one of
    // 5 by 5 zooms.
    if (width > kMinZoomDrag && height > kMinZoomDrag) {
      ZoomToDragRectangle();
    } else {
      ShowCursor(0, true, p.x, p.y);
      ShowCursor(1, false, 0, 0);
    }
    Repaint();
  }
  // Also ends a drag that was released with Shift, which took the first branch above.
  m_dragActive = false;
  System().ReleaseCapture();
  SetDeferring(false);
}

LResult CReportGraphWin::OnItemMessage(const MessageCall& call) {
  const Message& m = call.msg;
  switch (m.msg) {
    // Claims the background as erased, so Windows does not clear it before each paint and cause
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_SIZE: {
      const Size size{static_cast<int>(LoWord(static_cast<std::uintptr_t>(m.lParam))),
                      static_cast<int>(LoWord(static_cast<std::uintptr_t>(m.lParam) >> 16))};
      if (size.cx != m_client.cx || size.cy != m_client.cy) {
        m_client = size;
        m_cursors[0].shown = m_cursors[1].shown = false;
        if (BuildsWhenDrawn()) return call.Default();
        // The title block takes the client width when it is made, so a new width needs a new
        // block.
        if (m_title && m_graph)
          m_title = std::make_unique<CGraphTitleBlock>(m_graph->GetTitle(), m_graph->GetSubtitle(), m_client.cx);
        LayoutPlot(nullptr);
        Repaint();
      }
      return call.Default();
    }
    case WM_MOUSEMOVE: OnMouseMove(static_cast<unsigned>(m.wParam), PointOf(m.lParam)); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<unsigned>(m.wParam), PointOf(m.lParam)); return 0;
    case WM_LBUTTONUP: OnLButtonUp(static_cast<unsigned>(m.wParam), PointOf(m.lParam)); return 0;
    case WM_RBUTTONUP: {
      const Point p = PointOf(m.lParam);
      RequestContextMenu(static_cast<unsigned>(m.wParam), p.x, p.y);
      return 0;
    }
    case WM_KEYUP: {
      const WindowSystem& system = System();
      const auto key = static_cast<unsigned>(m.wParam);
      // Acts when C is released, so Ctrl must still be down at that moment.
      if (key == 'C' && system.IsKeyDown(VK_CONTROL))
        CopyPicture();
      else if (key == kKeyF9 && system.IsKeyDown(VK_SHIFT))
        RequestContextMenu(0, 0, 0);
      return 0;
    }
    case WM_COMMAND:
      // The mask keeps both words of the parameter, since OnCommand tells the graph's own commands
      // by a high word of 0.
      if (OnCommand(static_cast<int>(m.wParam & 0xFFFFFFFFu))) return 0;
      return call.Default();
    default: return call.Default();
  }
}
