// Listeners of the marker windows of a graph: told of each marker move (final 0 while dragging, 1 when
// dropped) and of each change of the point selection. Values are in the axis's internal units; a range
// is reported as its smaller and larger value.
#pragma once

#include <cstdint>
#include <vector>

class CReportGraphPointWinNotify {
 public:
  CReportGraphPointWinNotify(const CReportGraphPointWinNotify&) = delete;
  CReportGraphPointWinNotify& operator=(const CReportGraphPointWinNotify&) = delete;
  virtual ~CReportGraphPointWinNotify() = default;
  virtual void OnPointMoved(int index, int final, double value) = 0;

 protected:
  CReportGraphPointWinNotify() = default;
};

class CReportGraphRangeWinNotify {
 public:
  using TSelection = std::vector<uint16_t>;

  CReportGraphRangeWinNotify(const CReportGraphRangeWinNotify&) = delete;
  CReportGraphRangeWinNotify& operator=(const CReportGraphRangeWinNotify&) = delete;
  virtual ~CReportGraphRangeWinNotify() = default;
  virtual void OnRangeChanged(int id, int final, double lower, double upper) = 0;
  virtual void OnSelectionChanged(int /*id*/, const TSelection& /*selection*/) {}
  virtual void OnRangeAndSelectionChanged(int /*id*/, int /*final*/, double /*lower*/, double /*upper*/,
                                          const TSelection& /*selection*/) {}

 protected:
  CReportGraphRangeWinNotify() = default;
};
