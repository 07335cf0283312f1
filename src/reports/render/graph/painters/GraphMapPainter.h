// The two-dimensional map of a graph: its filled polygons, each in the colour of its value on the
// blue-to-red scale of the largest value; without polygons, its value rows as cells between neighbouring
// x values and neighbouring y values.
#pragma once

#include "platform/win/paint/DeviceContext.h"
#include "reports/render/graph/painters/GraphAxisPainter.h"
#include "reports/render/graph/ReportSeriesData.h"

class CGraphMapPainter {
 public:
  CGraphMapPainter(const SReportGraphMap& map, const CGraphAxisPainter& xAxis, const CGraphAxisPainter& yAxis)
      : m_map(map), m_xAxis(xAxis), m_yAxis(yAxis) {}

  // Inside the plot rectangle of the two axes.
  void Draw(platform::win::DeviceContext& dc) const;

 private:
  double PixelX(double x) const;
  double PixelY(double y) const;
  void DrawPolygons(platform::win::DeviceContext& dc) const;
  void DrawCells(platform::win::DeviceContext& dc) const;

  const SReportGraphMap& m_map;
  const CGraphAxisPainter& m_xAxis;
  const CGraphAxisPainter& m_yAxis;
};
