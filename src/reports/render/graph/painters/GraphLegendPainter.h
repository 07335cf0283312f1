// The legend of a graph: the curve painters' entries in curve order (unnamed, empty and repeated curves
// left out), as a list, a grid or a row, by the graph's legend position code.
#pragma once

#include <vector>

#include "platform/win/paint/DeviceContext.h"
#include "reports/render/graph/painters/GraphCurvePainter.h"

class CGraphLegendPainter {
 public:
  static constexpr int kFontId = 9;
  enum EBand : int { kBandNone = 0, kBandTop = 1, kBandLeft = 2, kBandRight = 3, kBandBottom = 4 };
  enum EArrangement : int { kHidden = 0, kList = 1, kGrid = 2, kRow = 3 };

  CGraphLegendPainter(int positionCode, int maximumEntries, const std::vector<CGraphCurvePainter*>& curves)
      : m_code(positionCode), m_maximum(maximumEntries), m_curves(curves) {}

  // The band the window reserves beside the plot, the arrangement, and the shift of the drawing origin.
  EBand GetBand() const;
  EArrangement GetArrangement() const;
  platform::win::Point GetOriginShift() const;

  void Measure(platform::win::DeviceContext& dc, int availableWidth);
  void Draw(platform::win::DeviceContext& dc, int x, int y) const;

  const std::vector<CGraphCurvePainter*>& GetEntries() const { return m_entries; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetColumns() const { return m_columns; }

 private:
  void CollectEntries();

  int m_code;
  int m_maximum;
  const std::vector<CGraphCurvePainter*>& m_curves;
  std::vector<CGraphCurvePainter*> m_entries;
  std::vector<platform::win::Size> m_sizes;
  int m_width = 0;
  int m_height = 0;
  int m_columns = 1;
  int m_cellWidth = 0;
  int m_cellHeight = 0;
};
