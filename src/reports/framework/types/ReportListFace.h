// A report list (the report types of a sample's report options, or a copy of them) as the lower
// subsystems see it. The report framework's report lists implement it.
#pragma once

#include <memory>

#include "reports/framework/types/ReportTypeFace.h"

class CReportListFace {
 public:
  CReportListFace(const CReportListFace&) = delete;
  CReportListFace& operator=(const CReportListFace&) = delete;
  virtual ~CReportListFace() = default;

  virtual int GetCount() const = 0;
  // The type at the index; none outside the list.
  virtual CReportTypeFace* GetAt(int index) const = 0;
  // The position of the type with the id; -1 when absent.
  virtual int IndexOfReportTypeId(int id) const = 0;
  virtual CReportTypeFace* FindByReportTypeId(int id) const = 0;
  // Takes the entry out of this list (a clone does not own the types it shares).
  virtual bool RemoveAt(int index) = 0;
  // A new list holding the same report types.
  virtual std::unique_ptr<CReportListFace> Clone() const = 0;

 protected:
  CReportListFace() = default;
};
