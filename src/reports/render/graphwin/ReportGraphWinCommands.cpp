// CReportGraphWin: cursors, range markers, zoom and the context menu with its commands.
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
#include "reports/render/graphwin/RSGraphAxisDlg.h"
#include "reports/render/graphwin/RSGraphCurveDlg.h"
#include "reports/render/style/ReportFont.h"
#include "reports/render/style/ReportStyle.h"

using namespace platform::win;

// Turns mouse positions and menu choices into changes of cursors, axis ranges and shown curves.
// BuildContextMenu numbers its curve entries by rank, and OnCommand and ToggleCurveCommand count
// the same ranks back to a curve, so these methods must keep one order. Commands change the
// graph's data or its axes first, then rebuild the painters where needed, lay out the plot and
// repaint. Cursors are hidden along the way, since their pixels belong to the old scale. The
// marker helpers convert between axis values and pixels and clip marker lines to the plot.
void CReportGraphWin::HideCursors() {
  // Read before the calls below, because ShowCursor clears the flags.
  const bool any = m_cursors[0].shown || m_cursors[1].shown;
  ShowCursor(0, false, 0, 0);
  ShowCursor(1, false, 0, 0);
  if (any) Repaint();
}

// Moves or hides one of the two cursors and passes the change to the axis readouts. The index is
// masked to 0 or 1, and a position outside the plot turns a show request into a hide.
void CReportGraphWin::ShowCursor(int index, bool show, int x, int y) {
  SCursor& cursor = m_cursors[index & 1];
  if (show && !PlotContains({x, y})) show = false;
  // A cursor that is hidden and stays hidden needs no readout update and no repaint.
  if (!cursor.shown && !show) return;
  cursor = {show, show ? x : 0, show ? y : 0};
  for (const auto& axis : m_axes) {
    // Without a window there is no device context, so the readouts are skipped while the cursor
    // state is still kept.
    if (std::unique_ptr<DeviceContext> dc = HasWindow() ? System().GetDC(GetHwnd()) : nullptr)
      axis->UpdateReadout(*dc, index & 1, show, {x, y}, [this](const Rect& r) {
        if (HasWindow()) System().InvalidateRect(GetHwnd(), &r, false);
      });
  }
  Repaint();
}

// Both edges count as inside. In stacked mode m_plot runs from the first row to the last, so the
// gaps between rows count too; SubPlotAt tells the rows apart.
bool CReportGraphWin::PlotContains(Point p) const {
  return p.x >= m_plot.left && p.x <= m_plot.right && p.y >= m_plot.top && p.y <= m_plot.bottom;
}

// Uses the active row's rectangle when one is being zoomed, so a drag cannot leave its row.
// std::clamp needs left <= right and top <= bottom.
Point CReportGraphWin::ClampToPlot(Point p) const {
  const Rect& plot = ActivePlot();
  return {std::clamp(p.x, plot.left, plot.right), std::clamp(p.y, plot.top, plot.bottom)};
}

// Both pointers are written even when the result is false, and either may then be null; use them
// only after true.
bool CReportGraphWin::MarkerAxes(const CGraphAxisPainter*& x, const CGraphAxisPainter*& y) const {
  x = FirstAxisOfKind(SReportGraphAxis::kBottom);
  y = FirstAxisOfKind(SReportGraphAxis::kLeft);
  return x && y;
}

// The value goes to display units first, because the painter's pixel scale works in those.
// MarkerValue takes the same two steps backwards.
bool CReportGraphWin::MarkerPixel(const CGraphAxisPainter& axis, double value, int& pixel) {
  return axis.VisiblePixel(axis.GetAxis().ToDisplay(value), pixel);
}

double CReportGraphWin::MarkerValue(const CGraphAxisPainter& axis, int pixel) {
  return axis.GetAxis().FromDisplay(axis.PixelToValue(pixel));
}

// Clips in fractions of the segment: from (0, y) to (200, y) with the plot at 50 to 150, t0 is
// 0.25 and t1 is 0.75, which draws 50 to 150.
void CReportGraphWin::DrawMarkerLine(DeviceContext& dc, Point from, Point to) const {
  if (from.x == to.x && (from.x < m_plot.left || from.x > m_plot.right)) return;
  if (from.y == to.y && (from.y < m_plot.top || from.y > m_plot.bottom)) return;
  const SClipBox box{static_cast<double>(m_plot.left), static_cast<double>(m_plot.top),
                     static_cast<double>(m_plot.right), static_cast<double>(m_plot.bottom)};
  double t0 = 0.0;
  double t1 = 1.0;
  // A segment that only touches the box in one point has t0 equal to t1 and is dropped.
  if (!ClipSegment(box, from.x, from.y, to.x, to.y, t0, t1) || !(t0 < t1)) return;
  const auto at = [&](double t) {
    // floor(v + 0.5) rounds halves the same way for negative offsets, so a line drawn leftwards or
    // upwards follows the same rule.
    return Point{from.x + static_cast<int>(std::floor((to.x - from.x) * t + 0.5)),
                 from.y + static_cast<int>(std::floor((to.y - from.y) * t + 0.5))};
  };
  dc.MoveTo(at(t0));
  dc.LineTo(at(t1));
}

void CReportGraphWin::ZoomToDragRectangle() {
  m_zoomed = true;
  // The drag may have run in any direction, so its corners are put in order first.
  const int x0 = std::min(m_drag.left, m_drag.right);
  const int x1 = std::max(m_drag.left, m_drag.right);
  const int y0 = std::min(m_drag.top, m_drag.bottom);
  const int y1 = std::max(m_drag.top, m_drag.bottom);
  const SSubPlot* row = m_stacked && m_zoomRow >= 0 && static_cast<size_t>(m_zoomRow) < m_subPlots.size()
                            ? &m_subPlots[static_cast<size_t>(m_zoomRow)]
                            : nullptr;
  for (const auto& painter : m_axes) {
    const int kind = painter->GetKind();
    if (kind > SReportGraphAxis::kRight) continue;
    // In stacked mode only the two axes of the dragged row take the new range; without a valid row
    // no axis changes.
    if (m_stacked && (!row || (painter.get() != row->x && painter.get() != row->y))) continue;
    const bool horizontal = painter->IsHorizontal();
    // Both edges are converted before the axis is changed, as they are pixels of the current
    // scale.
    const double a = painter->PixelToValue(horizontal ? x0 : y0);
    const double b = painter->PixelToValue(horizontal ? x1 : y1);
    SReportGraphAxis& axis = painter->GetAxis();
    axis.SetAutoRange(false, false);
    // Pixels and values can run in opposite directions. On a linear y axis with 100 at pixel 0 and
    // 0 at pixel 200, a drag from 50 to 100 gives 75 and 50, hence min and max.
    axis.SetRangeFromDisplay(std::min(a, b), std::max(a, b));
  }
  m_cursors[0].shown = m_cursors[1].shown = false;
  LayoutPlot(nullptr);
  Repaint();
}

void CReportGraphWin::ResetToAutoScale() {
  m_zoomed = false;
  // Rebuild would clear m_rowAxes and with it the flags set here, so the stacked branch only
  // recomputes the ranges on the existing painters.
  if (m_stacked) {
    // Each row's x axis and y axis follow its own curve again.
    for (const auto& axis : m_rowAxes) axis->SetAutoRange(true, true);
    HideCursors();
    ComputeRanges(LabelContext().get());
    LayoutPlot(nullptr);
    Repaint();
    return;
  }
  // The graph owns these axes and they outlive Rebuild, so the flags are set first and the ranges
  // then follow the data.
  if (m_graph)
    for (const auto& [id, axis] : m_graph->GetAxes()) axis->SetAutoRange(true, true);
  HideCursors();
  Rebuild(true);
  LayoutPlot(nullptr);
  Repaint();
}

void CReportGraphWin::RestoreOriginalScale() {
  m_zoomed = false;
  if (m_graph)
    for (const auto& [id, axis] : m_graph->GetAxes()) axis->RestoreOriginalRange();
  for (const auto& axis : m_rowAxes) axis->RestoreOriginalRange();
  HideCursors();
  // Rebuild clears m_rowAxes, which would lose the ranges just restored for the rows.
  if (!m_stacked) Rebuild(true);
  LayoutPlot(nullptr);
  Repaint();
}

// The rank counts only curves not yet in the wanted state. With A and C visible and B and D
// hidden, kCmdShowCurve + 1 skips A, B and C and shows D.
void CReportGraphWin::ToggleCurveCommand(int command) {
  if (!m_graph) return;
  const bool show = command < kCmdHideCurve;
  const int rank = command - (show ? kCmdShowCurve : kCmdHideCurve);
  int seen = 0;
  for (SReportCurve* curve : CurvesWithData()) {
    // Visible means that a painter exists: a curve marked as shown whose axes cannot be made has
    // none and counts as hidden, just as in BuildContextMenu.
    const bool visible = std::any_of(m_curveList.begin(), m_curveList.end(),
                                     [&](const CGraphCurvePainter* p) { return &p->GetCurve() == curve; });
    if (visible == show) continue;
    if (seen++ != rank) continue;
    curve->SetShown(show ? 1 : 0);
    break;
  }
  Rebuild(false);
  HideCursors();
  LayoutPlot(nullptr);
  Repaint();
}

// Returns a popup that the caller must destroy, or kNoMenu.
Hmenu CReportGraphWin::BuildContextMenu() {
  const Hmenu loaded = LoadMenu(kContextMenuId);
  if (loaded == kNoMenu) return kNoMenu;
  const Hmenu popup = GetSubMenu(loaded, 0);
  // RemoveMenu detaches the popup without destroying it, unlike DeleteMenu, so it survives the end
  // of the loaded menu.
  RemoveMenu(loaded, 0, MF_BYPOSITION);
  DestroyMenu(loaded);
  if (popup == kNoMenu) return kNoMenu;
  int c = 0;
  // Each extension gets the position reached so far and returns the next one. The final c shifts
  // the fixed offsets used below.
  for (CCommandExtension* extension : m_extensions) c = extension->AddMenuItems(popup, c);
  const bool legend = m_graph && m_graph->GetLegendMode() != 0 && !m_stacked;
  CheckMenuItem(popup, kCmdLegend, MF_BYCOMMAND | (legend ? MF_CHECKED : MF_UNCHECKED));
  if (m_stacked) EnableMenuItem(popup, static_cast<unsigned>(c + kStackedGreyOffset), MF_BYPOSITION | MF_GRAYED);
  const Hmenu visibility = GetSubMenu(popup, c + kCurveVisibilityOffset);
  const Hmenu properties = GetSubMenu(popup, c + kCurvePropertiesOffset);
  if (IsInteractive() && visibility != kNoMenu && properties != kNoMenu) {
    DeleteMenu(visibility, 0, MF_BYPOSITION);
    DeleteMenu(properties, 0, MF_BYPOSITION);
    const std::vector<SReportCurve*> curves = CurvesWithData();
    if (curves.empty()) {
      EnableMenuItem(popup, static_cast<unsigned>(c + kCurveVisibilityOffset), MF_BYPOSITION | MF_GRAYED);
      EnableMenuItem(popup, static_cast<unsigned>(c + kCurvePropertiesOffset), MF_BYPOSITION | MF_GRAYED);
    }
    int hidden = 0;
    int visible = 0;
    for (SReportCurve* curve : curves) {
      const bool shown = std::any_of(m_curveList.begin(), m_curveList.end(),
                                     [&](const CGraphCurvePainter* p) { return &p->GetCurve() == curve; });
      const std::u16string name = curve->GetNameText().Text();
      if (!shown) {
        // Hidden and visible curves are numbered separately, matching the rank that
        // ToggleCurveCommand counts.
        AppendMenu(visibility, MF_STRING | MF_UNCHECKED, static_cast<std::uintptr_t>(kCmdShowCurve + hidden++), name);
        continue;
      }
      // OnCommand uses this rank as an index into m_curveList, so CurvesWithData must give the
      // visible curves in that list's order.
      AppendMenu(properties, MF_STRING, static_cast<std::uintptr_t>(kCmdCurveDialog + visible), name);
      AppendMenu(visibility, MF_STRING | MF_CHECKED | (m_stacked ? MF_GRAYED : 0u),
                 static_cast<std::uintptr_t>(kCmdHideCurve + visible), name);
      ++visible;
    }
  }
  bool anyAxis = false;
  for (const auto& axis : m_axes) anyAxis = anyAxis || axis->GetKind() <= SReportGraphAxis::kRight;
  if (!IsInteractive() || !anyAxis)
    EnableMenuItem(popup, static_cast<unsigned>(c + kCurvePropertiesOffset), MF_BYPOSITION | MF_GRAYED);
  return popup;
}

void CReportGraphWin::RequestContextMenu(unsigned flags, int x, int y) {
  if (IsGraphInteractive()) ShowContextMenu(flags, x, y);
}

void CReportGraphWin::ShowContextMenu(unsigned, int x, int y) {
  if (!IsGraphInteractive() || m_dragActive || !HasWindow()) return;
  const Hmenu menu = BuildContextMenu();
  if (menu == kNoMenu) return;
  // TrackPopupMenu takes screen coordinates, while x and y are relative to the window.
  const Point screen = System().ClientToScreen(GetHwnd(), {x, y});
  TrackPopupMenu(menu, TPM_LEFTALIGN, screen.x, screen.y, GetHwnd());
  DestroyMenu(menu);
}

bool CReportGraphWin::OnCommand(int parameter) {
  if (!IsGraphInteractive()) return false;
  // The graph's own commands by their id; the extensions get the whole parameter (the notification code
  // in its high word).
  const int command = HiWord(static_cast<std::uintptr_t>(static_cast<unsigned>(parameter))) == 0 ? parameter : 0;
  // All branches below fall through to the matching call at the end; an early return would leave
  // deferring switched on.
  SetDeferring(true);
  bool handled = true;
  if (command == kCmdLegend) {
    // Any nonzero mode turns to 0, and 0 always turns to 2: a legend on the left (3) that is
    // switched off comes back above the plot.
    m_graph->SetLegendMode(m_graph->GetLegendMode() == 0 ? 2 : 0);
    Rebuild(false);
    HideCursors();
    LayoutPlot(nullptr);
    Repaint();
  } else if (command == kCmdAutoScale) {
    ResetToAutoScale();
  } else if (command == kCmdOriginalScale) {
    RestoreOriginalScale();
  } else if (command == kCmdCopyPicture) {
    CopyPicture();
  } else if (command == kCmdCopyText) {
    CopyText();
  } else if (command >= kCmdShowCurve && command < kCmdCurveDialog) {
    ToggleCurveCommand(command);
  } else if (command >= kCmdCurveDialog && command < kCmdAxisDialog) {
    const size_t rank = static_cast<size_t>(command - kCmdCurveDialog);
    if (rank < m_curveList.size() && RunCurveDialogFor(const_cast<SReportCurve&>(m_curveList[rank]->GetCurve()))) {
      HideCursors();
      Rebuild(false);
      LayoutPlot(nullptr);
      Repaint();
    }
  } else if (command >= kCmdAxisDialog && command <= kCmdLast) {
    if (RunAxisDialogFor(FirstAxisOfKind(SReportGraphAxis::kBottom), FirstAxisOfKind(SReportGraphAxis::kLeft),
                         FirstAxisOfKind(SReportGraphAxis::kRight))) {
      HideCursors();
      // New axis settings can change which points count, so the ranges are recomputed here, unlike
      // after the curve dialog.
      Rebuild(true);
      LayoutPlot(nullptr);
      Repaint();
    }
  } else {
    // Stops at the first extension that handles the command; later ones are not asked.
    handled = std::any_of(m_extensions.begin(), m_extensions.end(),
                          [parameter](CCommandExtension* e) { return e->HandleCommand(parameter); });
  }
  SetDeferring(false);
  return handled;
}
