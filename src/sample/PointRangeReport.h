// What the point selections of older records set on a report type: its pressure range and its two
// report values. The report types implement it; a lookup gives the one of a report-type id.
#pragma once

#include <cstdint>
#include <functional>

class CPointRangeReport {
 public:
  virtual ~CPointRangeReport() = default;
  virtual bool IsRelative() const = 0;
  virtual void SetRange(double lower, double upper, bool relative) = 0;
  virtual void SetReportValue(int index, double value) = 0;
};

// Null when the report options hold no report type of that id with a pressure range.
using PointRangeLookup = std::function<CPointRangeReport*(uint16_t reportType)>;
