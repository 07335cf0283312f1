// The item window of a graph: builds the axis, curve, reference-line, title, legend and series painters
// of its graph item, lays them out around the plot, draws them on screen, printers and PDF pages, zooms
// to a dragged rectangle, places two crosshair cursors and serves the graph's context menu.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/numbers/UnitSelection.h"
#include "platform/win/paint/DeviceContext.h"
#include "reports/render/graph/DensityGraphView.h"
#include "reports/render/graph/painters/GraphAxisPainter.h"
#include "reports/render/graph/painters/GraphCurvePainter.h"
#include "reports/render/graph/painters/GraphLegendPainter.h"
#include "reports/render/graph/painters/GraphLinePainter.h"
#include "reports/render/graph/painters/GraphMapPainter.h"
#include "reports/render/graph/painters/GraphSurfacePainter.h"
#include "reports/render/graph/painters/GraphTitleBlock.h"
#include "reports/render/itemwin/ModalDlgManager.h"
#include "reports/render/itemwin/ReportItemWindow.h"

class CReportGraphData;

namespace platform::picture {
class Image;
}

class CReportGraphWin : public CReportItemWindow, public CModalDlgManager, public CUnitSelectionChangeNotify {
 public:
  static constexpr unsigned kStackedClickMessage = 2524;
  static constexpr uint32_t kContextMenuId = 202;
  static constexpr int kCmdLegend = 34018;
  static constexpr int kCmdAutoScale = 34019;
  static constexpr int kCmdOriginalScale = 34020;
  static constexpr int kCmdCopyPicture = 34023;
  static constexpr int kCmdCopyText = 34024;
  static constexpr int kCmdShowCurve = 34100;
  static constexpr int kCmdHideCurve = 34200;
  static constexpr int kCmdCurveDialog = 34300;
  static constexpr int kCmdAxisDialog = 34400;
  static constexpr int kCmdLast = 34499;
  // A drag of this many pixels or fewer in either direction places a cursor instead of zooming.
  static constexpr int kMinZoomDrag = 4;
  // Positions of the context menu's submenus after the command extensions' items.
  static constexpr int kCurveVisibilityOffset = 4;
  static constexpr int kCurvePropertiesOffset = 5;
  static constexpr int kStackedGreyOffset = 6;

  struct SCursor {
    bool shown = false;
    int x = 0;
    int y = 0;
  };

  // Stacked mode: one row per visible curve, with its own copies of its x and y axes.
  struct SSubPlot {
    CGraphCurvePainter* curve = nullptr;
    CGraphAxisPainter* x = nullptr;
    CGraphAxisPainter* y = nullptr;
    platform::win::Rect rect{};
  };
  static constexpr int kStackedTop = 15;
  static constexpr int kStackedLeft = 35;
  static constexpr int kStackedGap = 15;
  static constexpr int kStackedMinRow = 80;

  // Adds items to the context menu and handles their commands.
  class CCommandExtension {
   public:
    virtual ~CCommandExtension() = default;
    // Inserts items from the position on; answers the position after them.
    virtual int AddMenuItems(platform::win::Hmenu menu, int position) = 0;
    virtual bool HandleCommand(int command) = 0;
  };

  // Where copied pictures go; the desktop installs the clipboard's, none drops them.
  using TPictureSink = std::function<void(const platform::picture::Image&)>;
  static void SetPictureSink(TPictureSink sink);
  // The dialogs the context menu opens, in place of the real ones (tests): answer true for OK.
  using TCurveDialogRunner = std::function<bool(CReportGraphWin& window, SReportCurve& curve)>;
  using TAxisDialogRunner =
      std::function<bool(CReportGraphWin& window, CGraphAxisPainter* x, CGraphAxisPainter* y, CGraphAxisPainter* y2)>;
  static void SetCurveDialogRunner(TCurveDialogRunner runner);
  static void SetAxisDialogRunner(TAxisDialogRunner runner);

  CReportGraphWin();
  ~CReportGraphWin() override;

  // Item window.
  void Attach(CReportDataItemBase* item) override;
  void OnDataChanged(int code) override;
  void OnUnitSelectionChanged() override { OnDataChanged(kChangeRebuild); }
  bool CreateItemWindow(CReportDataItemBase* item, platform::win::Hwnd parent) override;
  bool CanStretch() const override { return true; }
  void SetDefaultPixelsPerInch(platform::win::Hwnd) override { SetScreenPixelsPerInch(96, 96); }
  platform::win::Rect DrawToDC(platform::win::DeviceContext& dc, int32_t pageIndex) override;
  void WriteText(std::u16string& out) override;
  void WriteEcd(std::u16string&) override {}
  bool CanTakeFocus() const override;

  // Graph operations.
  virtual void RequestContextMenu(unsigned flags, int x, int y);
  virtual void ShowContextMenu(unsigned flags, int x, int y);
  virtual bool AddsYHeadroom() const { return false; }
  // Takes effect with the next Rebuild.
  virtual void SetStackedMode(bool on) { m_stacked = on; }
  virtual bool IsStackedMode() const { return m_stacked; }
  virtual void ToggleCurveCommand(int command);
  virtual bool GetMarkerExtent(const CGraphAxisPainter& axis, double& low, double& high) const;
  virtual void Draw(platform::win::DeviceContext& dc);

  // The colour index of each curve painter for the next draw: a curve whose own index (its marker shape)
  // is 11 keeps 11; any other takes the smallest index 0-11 that no other curve claims (curves drawing
  // markers claim their own, line curves the index their painter holds), or 0 when all are claimed.
  std::vector<int> AssignColorIndices() const;

  void Rebuild(bool recomputeRanges);
  // Lays the painters out in the area (the client rectangle without one), measuring on the context or,
  // without one, on a context of the window.
  void LayoutPlot(platform::win::DeviceContext* dc, const platform::win::Rect* area = nullptr);
  void ZoomToDragRectangle();
  void ResetToAutoScale();
  void RestoreOriginalScale();
  void HideCursors();
  void ShowCursor(int index, bool show, int x, int y);
  void SetLive(bool live) { m_live = live; }
  // A command's message parameter: the graph's own commands by id when the high word is 0; the command
  // extensions see every parameter.
  bool OnCommand(int parameter);
  void CopyPicture();
  void CopyText();
  // The context menu as ShowContextMenu tracks it (the caller destroys it).
  platform::win::Hmenu BuildContextMenu();
  void AddCommandExtension(CCommandExtension* extension) { m_extensions.push_back(extension); }
  void SetOwnerWindow(platform::win::Hwnd owner) { m_owner = owner; }

  CReportGraphData* GetGraph() const { return m_graph; }
  bool IsGraphInteractive() const;
  const platform::win::Rect& GetPlotRect() const { return m_plot; }
  const std::vector<std::unique_ptr<CGraphAxisPainter>>& GetAxisPainters() const { return m_axes; }
  const std::vector<std::unique_ptr<CGraphCurvePainter>>& GetCurvePainters() const { return m_curves; }
  // The first axis painter of the kind; none when no such axis is shown.
  CGraphAxisPainter* FirstAxisOfKind(int kind) const;
  const SCursor& GetCursor(int index) const { return m_cursors[index & 1]; }
  const std::vector<SSubPlot>& GetSubPlots() const { return m_subPlots; }
  // The stacked row at the point; -1 outside every row (and outside stacked mode).
  int SubPlotAt(platform::win::Point p) const;
  bool IsZoomed() const { return m_zoomed; }
  bool IsDragging() const { return m_dragActive; }
  const platform::win::Rect& GetDragRect() const { return m_drag; }
  void SetMarkerDrag(bool on) { m_markerDrag = on; }
  bool IsMarkerDrag() const { return m_markerDrag; }

 protected:
  platform::win::LResult OnItemMessage(const platform::win::MessageCall& call) override;
  virtual void OnMouseMove(unsigned flags, platform::win::Point p);
  virtual void OnLButtonDown(unsigned flags, platform::win::Point p);
  virtual void OnLButtonUp(unsigned flags, platform::win::Point p);
  void Repaint();
  bool PlotContains(platform::win::Point p) const;
  platform::win::Point ClampToPlot(platform::win::Point p) const;
  // Marker geometry: the first bottom x and left y axis painters (false without both); an internal value's
  // pixel on an axis (false outside its range) and a pixel's internal value.
  bool MarkerAxes(const CGraphAxisPainter*& x, const CGraphAxisPainter*& y) const;
  static bool MarkerPixel(const CGraphAxisPainter& axis, double value, int& pixel);
  static double MarkerValue(const CGraphAxisPainter& axis, int pixel);
  // A marker line clipped to the plot rectangle.
  void DrawMarkerLine(platform::win::DeviceContext& dc, platform::win::Point from, platform::win::Point to) const;

 private:
  CGraphAxisPainter* FindOrMakeAxis(int id);
  bool RunCurveDialogFor(SReportCurve& curve);
  bool RunAxisDialogFor(CGraphAxisPainter* x, CGraphAxisPainter* y, CGraphAxisPainter* y2);
  bool HasPointLabels() const;
  // A window made only to print builds its painters and ranges once, for the printed size, when it draws;
  // point labels need the screen layout for their ranges, so such graphs build as on screen.
  bool BuildsWhenDrawn() const;
  // A context of the window to measure point labels on; none without a window or labels.
  std::unique_ptr<platform::win::DeviceContext> LabelContext();
  // Point labels are measured on the context (8 x 16 pixels each without one).
  void ComputeRanges(platform::win::DeviceContext* dc);
  void WidenBySlot(const CGraphAxisPainter& painter, const SReportCurve& curve, int slot, double& low, double& high,
                   platform::win::DeviceContext* dc) const;
  void FitLabels(const CGraphAxisPainter& painter, const SReportCurve& curve, int slot, double& low, double& high,
                 platform::win::DeviceContext* dc) const;
  void LayoutOn(platform::win::DeviceContext& dc, const platform::win::Rect& area);
  void LayoutStacked(platform::win::DeviceContext& dc, const platform::win::Rect& area);
  void DrawStacked(platform::win::DeviceContext& dc);
  // The rectangle a drag and zoom work in: the pressed row in stacked mode, else the plot.
  const platform::win::Rect& ActivePlot() const;
  void DrawFrame(platform::win::DeviceContext& dc) const;
  // The curves with their colour indices and, on a two-colour printer, line patterns; EndCurveDraw keeps
  // the indices and drops the patterns once the legend is drawn.
  void DrawCurves(platform::win::DeviceContext& dc);
  void EndCurveDraw();
  void DrawCursors(platform::win::DeviceContext& dc) const;
  void Paint();
  void CollectCurveText(std::u16string& out, bool withSubtitle) const;
  // Curves of the graph with data; visible ones are those with a painter.
  std::vector<SReportCurve*> CurvesWithData() const;
  int Extent(const CGraphAxisPainter& axis) const;

  CReportGraphData* m_graph = nullptr;
  platform::win::Size m_client{};
  platform::win::Rect m_plot{};
  std::vector<std::unique_ptr<CGraphAxisPainter>> m_axes;
  std::vector<std::unique_ptr<CGraphCurvePainter>> m_curves;
  std::vector<CGraphCurvePainter*> m_curveList;
  std::vector<std::unique_ptr<CGraphLinePainter>> m_lines;
  std::unique_ptr<CGraphTitleBlock> m_title;
  std::unique_ptr<CGraphLegendPainter> m_legend;
  platform::win::Point m_legendPoint{};
  CGraphAxisPainter* m_depthAxis = nullptr;
  std::unique_ptr<CGraphSurfacePainter> m_surface;
  std::unique_ptr<CDensityGraphView> m_density;
  std::unique_ptr<CGraphMapPainter> m_map;
  int m_aboveHeight = 0;
  bool m_stacked = false;
  std::vector<SSubPlot> m_subPlots;
  std::vector<std::unique_ptr<SReportGraphAxis>> m_rowAxes;
  int m_zoomRow = -1;
  platform::win::Rect m_drag{};
  bool m_dragActive = false;
  bool m_pressed = false;
  SCursor m_cursors[2];
  bool m_zoomed = false;
  bool m_live = false;
  bool m_inPass = false;
  bool m_markerDrag = false;
  std::vector<CCommandExtension*> m_extensions;
  platform::win::Hwnd m_owner = platform::win::kNoWindow;
};
