// A sample's report options (subset 304) as the lower subsystems see them: the report list and the
// selection. The report framework's report options implement it; the sample holds them as a part.
#pragma once

#include <cstdint>

#include "persistence/subsets/CoordSubset.h"
#include "reports/framework/types/ReportListFace.h"

class CAdsorptiveDataSubset;
class CContainer;
class CWnd;

class CReportOptionsFace {
 public:
  CReportOptionsFace(const CReportOptionsFace&) = delete;
  CReportOptionsFace& operator=(const CReportOptionsFace&) = delete;
  virtual ~CReportOptionsFace() = default;

  virtual CReportListFace& GetReportListFace() = 0;
  virtual bool IsReportSelected(int index) const = 0;
  // Adds the id to the selection when the list holds that type: its position when already selected,
  // 0 for an empty list, the list's count for an id without a type, else the new selected count.
  virtual uint16_t SelectReport(int reportTypeId) = 0;
  // Removes the id: 0 when removed, the selected count when it was not selected.
  virtual uint16_t DeselectReport(int reportTypeId) = 0;
  // Selected types whose option key is on.
  virtual int CountSelectedReports() const = 0;
  // The optional value of the options report: a value and its on-off word.
  virtual double GetOptionalValue() const = 0;
  virtual uint16_t GetOptionalValueOn() const = 0;
  // Runs the report-options dialog modally; true on OK.
  virtual bool EditReportOptions(CWnd* parent) = 0;
  // The sample's adsorptive changed: the report types that depend on the gas adapt (nothing here).
  virtual void ApplyAdsorptive(const CAdsorptiveDataSubset& /*adsorptive*/) {}
  // The interactive windows of the selected report types, the sample's named views: their number, the
  // name of view i and view i made as the container's page (0 when none was made).
  virtual int GetInteractiveViewCount() const { return 0; }
  virtual CStr GetInteractiveViewName(int /*index*/) const { return CStr(); }
  virtual int CreateInteractiveView(CContainer* /*container*/, int /*index*/) { return 0; }

 protected:
  CReportOptionsFace() = default;
};

// The report options face of a sample part; none for a part of another kind (or a kept record).
inline CReportOptionsFace* AsReportOptions(CCoordSubset* part) { return dynamic_cast<CReportOptionsFace*>(part); }
