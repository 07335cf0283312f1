// The density graph: cells between neighbouring x values and neighbouring series values, each filled
// with the colour of its value on a blue-to-red scale from 0 to the largest value.
#pragma once

#include <ostream>

#include "platform/win/paint/DeviceContext.h"
#include "reports/render/graph/painters/GraphAxisPainter.h"
#include "reports/render/graph/ReportGraphData.h"

// The colour of v on the scale from low to high: blue, cyan, green, yellow, red by quarters. A scale
// without a span gives the colour of its low end.
platform::win::ColorRef JetColor(double v, double low, double high);

class CDensityGraphView {
 public:
  CDensityGraphView(const CReportGraphData& graph, const CGraphAxisPainter* xAxis, const CGraphAxisPainter* yAxis,
                    const SReportGraphAxis* valueAxis)
      : m_graph(graph), m_xAxis(xAxis), m_yAxis(yAxis), m_valueAxis(valueAxis) {}
  virtual ~CDensityGraphView() = default;

  // The largest finite value over all series; 0 without one.
  double GetScaleMaximum() const;
  void Draw(platform::win::DeviceContext& dc) const;
  // A header of the x, y and value titles, then x, y, value per point.
  void WriteText(std::wostream& out) const;

 private:
  const SReportSeriesData* Data() const;

  const CReportGraphData& m_graph;
  const CGraphAxisPainter* m_xAxis;
  const CGraphAxisPainter* m_yAxis;
  const SReportGraphAxis* m_valueAxis;
};
