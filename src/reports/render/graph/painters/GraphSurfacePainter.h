// The three-dimensional surface of a graph: one filled quadrilateral per pair of neighbouring series and
// neighbouring x values, each series shifted by its depth offset, coloured by its highest value.
#pragma once

#include <ostream>

#include "platform/win/paint/DeviceContext.h"
#include "reports/render/graph/painters/GraphAxisPainter.h"
#include "reports/render/graph/ReportSeriesData.h"

// The surface colour of g, 0 to 255: blue through green below 128, then red.
platform::win::ColorRef SurfaceColor(int g);

class CGraphSurfacePainter {
 public:
  CGraphSurfacePainter(const SReportSeriesData& data, const CGraphAxisPainter& xAxis, const CGraphAxisPainter& yAxis,
                       const CGraphAxisPainter& depthAxis)
      : m_data(data), m_xAxis(xAxis), m_yAxis(yAxis), m_depthAxis(depthAxis) {}

  void Draw(platform::win::DeviceContext& dc) const;
  // One line per x value: x, then a tab and each series' value.
  void WriteText(std::wostream& out) const;

 private:
  const SReportSeriesData& m_data;
  const CGraphAxisPainter& m_xAxis;
  const CGraphAxisPainter& m_yAxis;
  const CGraphAxisPainter& m_depthAxis;
};
