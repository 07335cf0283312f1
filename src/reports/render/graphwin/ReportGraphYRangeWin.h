// A graph window with a pair of horizontal markers bounding a y range.
#pragma once

#include "reports/render/graphwin/ReportGraphRangeWinBase.h"

class CReportGraphYRangeWin : public CReportGraphRangeWinBase {
 public:
  CReportGraphYRangeWin() : CReportGraphRangeWinBase(false) {}

  void Draw(platform::win::DeviceContext& dc) override {
    CReportGraphWin::Draw(dc);
    DrawMarkers(dc);
  }
};
