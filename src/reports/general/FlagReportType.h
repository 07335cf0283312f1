// The base of the report types whose only option is an include flag (16-bit, default 1) and whose
// one part is made by the sample: the options report (101) and the sample log (112).
#pragma once

#include <cstdint>

#include "reports/framework/types/ReportType.h"

// The start of a run of a type that computes nothing: the errors of an earlier run go; false with the
// framework's no-data text when the list holds no data set.
bool StartRunWithoutCalculation(CReportType& type, const GADList& list);

class CFlagReportType : public CReportType {
 public:
  explicit CFlagReportType(CCoordSubset* owner) : CReportType(owner, 0) { m_include = 1; }
  CFlagReportType(const CFileSpec& path, int hubMode) : CReportType(path, hubMode, 0) { m_include = 1; }

  void SetDefaults() override { m_include = 1; }
  // Reads the current layout, or after the legacy header of an older one (version 1 of the options
  // report also has a block that is read and dropped).
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  uint16_t HasOptionsPage() const override { return 0; }
  int GetOptionsTemplateId() const override { return 0; }
  uint16_t GetPartCount() const override { return m_include != 0 ? 1 : 0; }
  uint16_t GetPlotCount() const override { return 0; }
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;

  uint16_t GetInclude() const { return m_include; }
  void SetInclude(uint16_t include) { m_include = include; }

 protected:
  // The older block before the flag of version 1; true when there is none.
  virtual bool ReadOldBlock(CDataArchive& /*archive*/, uint8_t /*version*/) { return true; }

 private:
  uint16_t m_include = 1;
};
