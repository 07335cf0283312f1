// A report type as the lower subsystems see it (point tables, selection lists, options reports). The
// report framework's report types implement it.
#pragma once

#include <cstdint>

#include "foundation/text/Str.h"

// A report's pressure range: start and end, relative (P/Po) or absolute.
struct SReportPressureRange {
  double m_start = 0.0;
  double m_end = 1.0;
  int16_t m_relative = 1;
};

class CReportTypeFace {
 public:
  CReportTypeFace(const CReportTypeFace&) = delete;
  CReportTypeFace& operator=(const CReportTypeFace&) = delete;
  virtual ~CReportTypeFace() = default;

  virtual int GetReportTypeId() const = 0;
  // The user-visible name (a resource text).
  virtual CStr GetReportDisplayName() const = 0;
  // Whether the product feature flag of the type (its option key) is on.
  virtual bool IsFeatureEnabled() const = 0;
  // Whether collected points can be assigned to the type (bit of the point's flag word).
  virtual bool AcceptsPointAssignments() const = 0;
  // Types that run over data sets hold a pressure range; the others answer false and ignore the setters.
  virtual bool HasPressureRange() const = 0;
  virtual SReportPressureRange GetReportPressureRange() const = 0;
  virtual void SetReportPressureRange(const SReportPressureRange& range) = 0;
  // Report values 0 and 1 (relative pressures of the last selected points of the summary type).
  virtual void SetReportValue(int index, double value) = 0;

 protected:
  CReportTypeFace() = default;
};
