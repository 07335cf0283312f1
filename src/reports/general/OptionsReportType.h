// The options report type (id 101, subset 305): the set-up of the sample, part by part, as one part.
#pragma once

#include "reports/general/FlagReportType.h"

class COptionsReportType : public CFlagReportType {
 public:
  static constexpr int kReportTypeId = 101;
  static constexpr uint16_t kSubsetType = 305;
  static constexpr uint8_t kCurrentVersion = 3;
  enum OptionsReportEnum : int32_t { kInclude = 0 };  // NOLINT(readability-identifier-naming): its given name

  explicit COptionsReportType(CCoordSubset* owner) : CFlagReportType(owner) {}
  COptionsReportType(const CFileSpec& path, int hubMode) : CFlagReportType(path, hubMode) {}

  uint16_t GetSubsetType() const override { return kSubsetType; }
  uint8_t GetVersion() const override { return kCurrentVersion; }
  CStr GetTypeKey() const override { return u"OptionsReportType"; }
  CStr GetDisplayName() const override;
  int GetReportTypeId() const override { return kReportTypeId; }
  void GetTypeName(CStr& name) const override;
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new COptionsReportType(owner); }
  // The sample of data set 0 lists its parts' options.
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;

 protected:
  // Version 1: a byte, a count n, a 16-bit value, a text, then n texts (each wide or 80 narrow bytes).
  bool ReadOldBlock(CDataArchive& archive, uint8_t version) override;
};

// Installs the options report type's factory of the default report list.
void InstallOptionsReportType();
