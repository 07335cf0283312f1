// The painter of one report curve: keeps its points in scale units (display conversion and logarithms
// applied once), its breaks, point labels and smoothing segments, and draws lines, bars, markers, point
// labels and its legend entry, then its twin and its fit line.
#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "persistence/containers/InterpolationTable.h"
#include "platform/win/paint/DeviceContext.h"
#include "reports/render/graph/painters/ClippedPen.h"
#include "reports/render/graph/painters/GraphAxisPainter.h"
#include "reports/render/graph/painters/GraphLinePainter.h"
#include "reports/render/graph/ReportCurve.h"

class CGraphCurvePainter {
 public:
  static constexpr int kLabelFontId = 8;

  // A run of points drawn as one smoothed line: its table, or a constant from firstX on.
  struct SSegment {
    size_t first = 0;
    size_t last = 0;
    bool constant = false;
    CInterpolationTable table{CInterpolationTable::kAkima};
  };

  CGraphCurvePainter(const SReportCurve& curve, const CGraphAxisPainter& xAxis, const CGraphAxisPainter& yAxis);

  void Draw(platform::win::DeviceContext& dc);
  void DrawLine(platform::win::DeviceContext& dc) const;
  void DrawBars(platform::win::DeviceContext& dc) const;
  void DrawMarkers(platform::win::DeviceContext& dc, bool filledPass) const;
  void DrawPointLabels(platform::win::DeviceContext& dc) const;

  // The entry's size in the context's current font (with the twin's entry beside it); 0 x 0 when the
  // curve has no name.
  platform::win::Size MeasureLegendEntry(platform::win::DeviceContext& dc);
  void DrawLegendEntry(platform::win::DeviceContext& dc, int x, int y) const;

  void SetPlotRect(int left, int bottom, int right, int top);
  void SetProgressive(bool on);
  void SetThreeMarker(bool on, int shape);
  // The index the window gave the curve for this draw (-1: none) and, on a two-colour printer, its running
  // number among the curves drawn as lines (0: not counted), which picks the line's pen pattern.
  void SetDrawIndices(int colorIndex, int linePattern);
  int GetColorIndex() const { return m_colorIndex; }
  int GetLinePattern() const { return m_linePattern; }
  void WriteText(std::wostream& out) const;

  const SReportCurve& GetCurve() const { return m_curve; }
  size_t GetPointCount() const { return m_x.size(); }
  const std::vector<double>& GetX() const { return m_x; }
  const std::vector<double>& GetY() const { return m_y; }
  const std::vector<size_t>& GetBreaks() const { return m_breaks; }
  const std::vector<CStr>& GetLabels() const { return m_labels; }
  const std::vector<SSegment>& GetSegments() const { return m_segments; }
  CGraphCurvePainter* GetTwinPainter() const { return m_twin.get(); }
  bool IsBusy() const { return m_busy; }
  int GetLegendHeight() const { return m_textHeight; }
  int GetLegendSampleWidth() const { return m_sampleWidth; }
  int GetEntryWidth() const { return m_entryWidth; }

 private:
  void BuildSegments();
  int PenWidth(const platform::win::DeviceContext& dc) const;
  platform::win::Pen LinePen(const platform::win::DeviceContext& dc) const;
  platform::win::Brush CurveBrush() const;
  SClipBox ClipBox(int penWidth) const;
  bool IsBreak(size_t i) const;
  bool Inside(int x, int y) const;
  void DrawMarkerAt(platform::win::DeviceContext& dc, platform::win::Point p) const;
  int MarkerShape() const { return m_threeMarker ? m_threeMarkerShape : m_curve.markerShape; }

  const SReportCurve& m_curve;
  const CGraphAxisPainter& m_xAxis;
  const CGraphAxisPainter& m_yAxis;
  std::vector<double> m_x;
  std::vector<double> m_y;
  std::vector<size_t> m_source;  // the record's index of each kept point
  std::vector<size_t> m_breaks;
  std::vector<CStr> m_labels;
  std::vector<SSegment> m_segments;
  int m_left = 0;
  int m_bottom = 0;
  int m_right = 0;
  int m_top = 0;
  bool m_progressive = false;
  bool m_busy = false;
  bool m_threeMarker = false;
  int m_threeMarkerShape = 0;
  int m_colorIndex = -1;
  int m_linePattern = 0;
  int m_textHeight = 0;
  int m_entryWidth = 0;
  int m_sampleWidth = 0;
  platform::win::Size m_entrySize{};
  std::unique_ptr<CGraphCurvePainter> m_twin;
  bool m_linkedTwin = false;  // drawn as another curve's twin
  std::unique_ptr<CGraphLinePainter> m_fitLine;
};
