// The Freundlich report type (id 113, subset 324): its options and record, the fit of log q against
// log p for every data set of a run, its validation checks and its parts (error list, table,
// Freundlich plot, isotherm plot).
#pragma once

#include <cstdint>
#include <vector>

#include "reports/isotherm/freundlich/FreundlichCalc.h"
#include "reports/isotherm/ModelFitReportType.h"

class CFreundlichReportType : public TModelFitReportType<SFreundlichResult> {
 public:
  static constexpr int kReportTypeId = 113;
  static constexpr uint16_t kSubsetType = 324;
  static constexpr uint8_t kCurrentVersion = 4;
  static constexpr uint32_t kOptionsTemplateId = 5270;

  explicit CFreundlichReportType(CCoordSubset* owner);
  CFreundlichReportType(const CFileSpec& path, int hubMode);

  uint16_t GetSubsetType() const override { return kSubsetType; }
  // The model plot's limits are log10 values: x -5 to 3, y -4 to 4.
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CStr GetTypeKey() const override { return u"FreundlichReportType"; }
  CStr GetDisplayName() const override;
  CStr GetReportTitle() const override;
  int GetReportTypeId() const override { return kReportTypeId; }
  int GetOptionsTemplateId() const override { return kOptionsTemplateId; }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CFreundlichReportType(owner); }
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;

  // One data set's fit with its own sample's Freundlich options; the failure text id goes to messageId.
  SFreundlichResult ComputeDataSet(const GAD& set, uint32_t* messageId = nullptr) const override;
  // K of data set 0 in the display units of quantity (and pressure).
  DVolumeAds GetFreundlichConstant() const { return DVolumeAds(GetResult(0).constant); }

  // Validation over data set 0: the exponent below 1, then a negative constant.
  CReportDataItemBase* AddValidationItems(CReportPageData& page, const GADList& list,
                                          CReportDataItemBase* after) override;
  bool FailsValidation(const GADList& list) const override;

 protected:
  CReportDataItemBase* EmitTablePart(CReportPageData& page, CReportDataItemBase* anchor) override;
  CReportDataItemBase* EmitGraphPart(CReportPageData& page, const GADList& list, CReportDataItemBase* anchor,
                                     bool isotherm) override;
  void AddDataSetCurves(CReportGraphData& graph, size_t i, const SUnitAwareText& name, bool isotherm) const override;

 private:
  // The model plot's limits and the capacity lie in their ranges.
  bool OptionsInRange() const;
};

void InstallFreundlichReportType();
bool RegisterFreundlichReportDescription();
