/*
 * Holds a plot's flags and its two range points, passes them through the archive in a fixed order,
 * and converts ranges given as four floats.
 */
#include "reports/framework/PlotData.h"

void CPlotData::SetDefaults() {
  m_flags = {1, 1, 1, 1, 0};
  m_points = {SPlotPoint{0.0, 0.0}, SPlotPoint{1.0, 1000.0}};
}

void CPlotData::TransferBase(CDataArchive& archive) {
  for (uint16_t& flag : m_flags) archive.Transfer(flag);
  for (SPlotPoint& point : m_points) {
    uint16_t word = 2;
    archive.Transfer(word);
    archive.Transfer(point.x);
    archive.Transfer(point.y);
    // A failed read clears the whole point, so a new x is not left beside an old y.
    if (archive.IsLoading() && !archive.IsGood()) point = SPlotPoint{};
  }
}

void CPlotData::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) { TransferBase(archive); }

// A pair of zeros means automatic scaling and leaves the stored points alone; 0 and 5 give a fixed
// range from 0 to 5.
void CPlotData::SetRangesFromOldBlock(float xMin, float xMax, float yMin, float yMax) {
  const bool autoX = xMin == 0.0f && xMax == 0.0f;
  const bool autoY = yMin == 0.0f && yMax == 0.0f;
  m_flags[kPlotAutoX] = autoX ? 1 : 0;
  m_flags[kPlotAutoY] = autoY ? 1 : 0;
  if (!autoX) {
    m_points[0].x = xMin;
    m_points[1].x = xMax;
  }
  if (!autoY) {
    m_points[0].y = yMin;
    m_points[1].y = yMax;
  }
}
