// The painter of a reference line: a function evaluated once per pixel column, or a vertical line.
#pragma once

#include "platform/win/paint/DeviceContext.h"
#include "reports/render/graph/painters/GraphAxisPainter.h"
#include "reports/render/graph/ReportGraphLine.h"

class CGraphLinePainter {
 public:
  CGraphLinePainter(const SReportGraphLine& line, const CGraphAxisPainter& xAxis, const CGraphAxisPainter& yAxis)
      : m_line(line), m_xAxis(xAxis), m_yAxis(yAxis) {}

  void SetPlotRect(int left, int bottom, int right, int top);
  void Draw(platform::win::DeviceContext& dc) const;

 private:
  void DrawFunction(platform::win::DeviceContext& dc) const;
  void DrawVertical(platform::win::DeviceContext& dc) const;

  const SReportGraphLine& m_line;
  const CGraphAxisPainter& m_xAxis;
  const CGraphAxisPainter& m_yAxis;
  int m_left = 0;
  int m_bottom = 0;
  int m_right = 0;
  int m_top = 0;
};
