// Report options of a sample for the tests of its parts and editors: a kept record (304) with the
// report-options face, an optional value of 1.25 with its switch, and the gases of the adsorptives
// it is told of.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "reports/framework/rpo/ReportOptionsFace.h"
#include "reports/framework/types/ReportListFace.h"
#include "sample/document/SamplePart.h"

namespace sampletest {

// The fake's report list: no report types.
class CEmptyReportList : public CReportListFace {
 public:
  int GetCount() const override { return 0; }
  CReportTypeFace* GetAt(int) const override { return nullptr; }
  int IndexOfReportTypeId(int) const override { return -1; }
  CReportTypeFace* FindByReportTypeId(int) const override { return nullptr; }
  bool RemoveAt(int) override { return false; }
  std::unique_ptr<CReportListFace> Clone() const override { return std::make_unique<CEmptyReportList>(); }
};

class CFakeReportOptions : public CKeptRecordPart, public CReportOptionsFace {
 public:
  explicit CFakeReportOptions(CCoordSubset* sample) : CKeptRecordPart(304, sample) {}
  CReportListFace& GetReportListFace() override { return m_list; }
  bool IsReportSelected(int) const override { return false; }
  uint16_t SelectReport(int) override { return 0; }
  uint16_t DeselectReport(int) override { return 0; }
  int CountSelectedReports() const override { return 0; }
  double GetOptionalValue() const override { return 1.25; }
  uint16_t GetOptionalValueOn() const override { return on; }
  bool EditReportOptions(CWnd*) override { return false; }
  void ApplyAdsorptive(const CAdsorptiveDataSubset& adsorptive) override { told.push_back(adsorptive.GetGasName()); }

  static inline uint16_t on = 0;
  static inline std::vector<CStr> told;

 private:
  CEmptyReportList m_list;
};

}  // namespace sampletest
