// The sample log report type (id 112, subset 323): the sample's log as one table, named after the
// secured mode.
#pragma once

#include "reports/general/FlagReportType.h"

class CSmpLogReportType : public CFlagReportType {
 public:
  static constexpr int kReportTypeId = 112;
  static constexpr uint16_t kSubsetType = 323;
  static constexpr uint8_t kCurrentVersion = 2;
  enum ESmpLogReportEnum : int32_t { kInclude = 0 };

  explicit CSmpLogReportType(CCoordSubset* owner) : CFlagReportType(owner) {}
  CSmpLogReportType(const CFileSpec& path, int hubMode) : CFlagReportType(path, hubMode) {}

  uint16_t GetSubsetType() const override { return kSubsetType; }
  uint8_t GetVersion() const override { return kCurrentVersion; }
  CStr GetTypeKey() const override { return u"SmpLogReportType"; }
  // Text 3724 in secured mode, else 3313; both names.
  CStr GetDisplayName() const override;
  int GetReportTypeId() const override { return kReportTypeId; }
  void GetTypeName(CStr& name) const override { name = GetDisplayName(); }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CSmpLogReportType(owner); }
  // The log table of the sample of data set 0; after when the sample has no log.
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;
};

// Installs the sample log report type's factory of the default report list.
void InstallSmpLogReportType();
