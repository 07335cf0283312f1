// What the report selection dialog reads and changes of a sample's report options: the listed report
// types and which of them are selected. The report options of the report framework implement it.
#pragma once

#include <cstdint>

#include "foundation/text/Str.h"

class CReportSelectOptions {
 public:
  CReportSelectOptions(const CReportSelectOptions&) = delete;
  CReportSelectOptions& operator=(const CReportSelectOptions&) = delete;
  virtual ~CReportSelectOptions() = default;

  // The report types of the options' report list, by index from 0.
  virtual int32_t GetReportCount() const = 0;
  virtual CStr GetReportName(int32_t index) const = 0;
  virtual uint16_t GetReportTypeId(int32_t index) const = 0;
  // False hides the type from the selection (its feature flag is off).
  virtual bool IsReportFeatureEnabled(int32_t index) const = 0;
  virtual bool IsReportSelected(int32_t index) const = 0;
  virtual void SelectReport(uint16_t reportTypeId) = 0;
  virtual void DeselectReport(uint16_t reportTypeId) = 0;

 protected:
  CReportSelectOptions() = default;
};
