// The Temkin report type (id 114, subset 325): its options and record, the fit of q against ln p at the
// analysis temperature for every data set of a run, its validation checks and its parts (error list,
// table, Temkin plot, isotherm plot).
#pragma once

#include <cstdint>
#include <vector>

#include "reports/isotherm/ModelFitReportType.h"
#include "reports/isotherm/temkin/TemkinCalc.h"

class CTemkinReportType : public TModelFitReportType<STemkinResult> {
 public:
  static constexpr int kReportTypeId = 114;
  static constexpr uint16_t kSubsetType = 325;
  static constexpr uint8_t kCurrentVersion = 3;
  static constexpr uint32_t kOptionsTemplateId = 5272;

  explicit CTemkinReportType(CCoordSubset* owner);
  CTemkinReportType(const CFileSpec& path, int hubMode);

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CStr GetTypeKey() const override { return u"TemkinReportType"; }
  CStr GetDisplayName() const override;
  CStr GetReportTitle() const override;
  int GetReportTypeId() const override { return kReportTypeId; }
  int GetOptionsTemplateId() const override { return kOptionsTemplateId; }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CTemkinReportType(owner); }
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;

  // One data set's fit at its analysis temperature with its own sample's Temkin options.
  STemkinResult ComputeDataSet(const GAD& set, uint32_t* messageId = nullptr) const override;

  // Validation over data set 0: K_T below 1, then a negative b.
  CReportDataItemBase* AddValidationItems(CReportPageData& page, const GADList& list,
                                          CReportDataItemBase* after) override;
  bool FailsValidation(const GADList& list) const override;

  // Options beside the shared ones: b divided by the heat of adsorption.
  uint16_t m_useHeat = 0;
  DHeatOfAdsorption m_heat;

 protected:
  CReportDataItemBase* EmitTablePart(CReportPageData& page, CReportDataItemBase* anchor) override;
  CReportDataItemBase* EmitGraphPart(CReportPageData& page, const GADList& list, CReportDataItemBase* anchor,
                                     bool isotherm) override;
  void AddDataSetCurves(CReportGraphData& graph, size_t i, const SUnitAwareText& name, bool isotherm) const override;

 private:
  bool OptionsInRange() const;
};

void InstallTemkinReportType();
bool RegisterTemkinReportDescription();
