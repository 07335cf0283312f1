// The graph item of a report page. Its axes, curves and reference lines come with the graph engine;
// here it is the positioned item that pages make and place.
#pragma once

#include "reports/render/ReportDataItemBase.h"

class CReportGraphData : public CReportDataItemBase {
 public:
  static constexpr int32_t kDefaultHeight = 650;  // hundredths of an inch, until resized
  static constexpr int32_t kAnchorGap = 6;        // below the anchor item
};
