// The SPC report types of an SPC options file: the tabular report (subset 582, report id 3000) and the
// twelve chart sets (subsets 583 to 594, report ids 3001 to 3012). Their options are kept as stored:
// the record read from the file is written back unchanged, so files of any version keep them whole.
#pragma once

#include <cstdint>
#include <string>

#include "reports/framework/types/ReportTypeBase.h"

// The SPC data file of a program family: the program file's name, "SPC" (for families 4, 7 and 6 also
// "_" and the family's text) and ".SPC", in the folder of directory kind 21.
CFileSpec GetSpcFileSpec(int programFamily);

class CSPCReport : public CReportTypeBase {
 public:
  static constexpr int32_t kFeatureFlag = 13;

  // A report type of its own file (its record read on construction), or held by the SPC options.
  CSPCReport(const CFileSpec& path, int hubMode, int kind);
  CSPCReport(CCoordSubset* owner, int kind);

  void SetDefaults() override;
  uint8_t GetVersion() const override { return m_storedVersion; }
  bool AcceptsNewerVersion(uint8_t /*version*/) const override { return true; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  uint16_t GetPartCount() const override { return 1; }
  int GetKind() const { return m_kind; }
  // The stored record after its version byte.
  const std::string& GetStoredBody() const { return m_body; }

 private:
  int m_kind;
  uint8_t m_storedVersion = 1;
  std::string m_body;
};

class CSPCTabularReport : public CSPCReport {
 public:
  static constexpr uint16_t kSubsetType = 582;
  static constexpr int kReportTypeId = 3000;
  static constexpr uint32_t kNameId = 2323;

  CSPCTabularReport(const CFileSpec& path, int hubMode, int kind) : CSPCReport(path, hubMode, kind) { InitFromFile(); }
  CSPCTabularReport(CCoordSubset* owner, int kind) : CSPCReport(owner, kind) {}

  uint16_t GetSubsetType() const override { return kSubsetType; }
  int GetReportTypeId() const override { return kReportTypeId; }
  CStr GetTypeKey() const override { return u"SPCTabularReport"; }
  CStr GetDisplayName() const override { return CStr::CStrFromId(kNameId); }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CSPCTabularReport(owner, GetKind()); }
};

class CSPCGraphSet : public CSPCReport {
 public:
  static constexpr uint16_t kFirstSubsetType = 583;
  static constexpr uint16_t kLastSubsetType = 594;
  static constexpr int kFirstReportTypeId = 3001;
  static constexpr uint32_t kNameId = 2298;

  // The chart set of a subset type 583 to 594.
  CSPCGraphSet(const CFileSpec& path, int hubMode, int kind, uint16_t subsetType);
  CSPCGraphSet(CCoordSubset* owner, int kind, uint16_t subsetType);

  uint16_t GetSubsetType() const override { return m_subsetType; }
  int GetReportTypeId() const override { return kFirstReportTypeId + (m_subsetType - kFirstSubsetType); }
  CStr GetTypeKey() const override { return u"SPCGraphSet"; }
  CStr GetDisplayName() const override { return CStr::CStrFromId(kNameId); }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override {
    return new CSPCGraphSet(owner, GetKind(), m_subsetType);
  }

 private:
  uint16_t m_subsetType;
};
