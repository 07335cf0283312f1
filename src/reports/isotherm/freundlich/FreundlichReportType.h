// The Freundlich report type (id 113, subset 324): its options and record, the fit of log q against
// log p for every data set of a run, its validation checks and its parts (error list, table,
// Freundlich plot, isotherm plot).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/numbers/TypedNumberDefs.h"
#include "reports/framework/options/PlotData.h"
#include "reports/framework/types/ReportType.h"
#include "reports/isotherm/freundlich/FreundlichCalc.h"

class CReportGraphData;
struct SReportCurve;
struct SUnitAwareText;

class CFreundlichReportType : public CReportType {
 public:
  static constexpr int kReportTypeId = 113;
  static constexpr uint16_t kSubsetType = 324;
  static constexpr uint8_t kCurrentVersion = 4;
  static constexpr int kMaxDataSets = 26;
  static constexpr uint32_t kOptionsTemplateId = 5270;
  enum EPartKind : int { kFailurePart = 0, kTablePart = 1, kFreundlichPart = 2, kIsothermPart = 3 };

  explicit CFreundlichReportType(CCoordSubset* owner);
  CFreundlichReportType(const CFileSpec& path, int hubMode);

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CStr GetTypeKey() const override { return u"FreundlichReportType"; }
  CStr GetDisplayName() const override;
  CStr GetReportTitle() const;
  int GetReportTypeId() const override { return kReportTypeId; }
  void GetTypeName(CStr& name) const override;
  int GetOptionsTemplateId() const override { return kOptionsTemplateId; }
  bool IsCalculationType() const override { return true; }
  bool IsPointSelectable() const override { return true; }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CFreundlichReportType(owner); }
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;

  // Run.
  bool IsPerDataSet() const override;
  // One data set's fit with its own sample's Freundlich options; the failure text id goes to messageId.
  SFreundlichResult ComputeDataSet(const GAD& set, uint32_t* messageId = nullptr) const;
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  // Data set i's result of the last run; an empty one beyond it.
  const SFreundlichResult& GetResult(size_t index) const;
  // K of data set 0 in the display units of quantity (and pressure).
  DVolumeAds GetFreundlichConstant() const { return DVolumeAds(GetResult(0).constant); }
  bool IsFailed(int i) const { return i >= 0 && i < kMaxDataSets && m_failed[static_cast<size_t>(i)] != 0; }
  bool AnyDataSetFailed() const { return m_anyFailed != 0; }

  // Validation over data set 0: the exponent below 1, then a negative constant.
  CReportDataItemBase* AddValidationItems(CReportPageData& page, const GADList& list,
                                          CReportDataItemBase* after) override;
  bool FailsValidation(const GADList& list) const override;

  // Parts.
  uint16_t GetPartCount() const override { return static_cast<uint16_t>(PresentParts().size()); }
  void GetPartName(CStr& name, int partIndex) const override;
  int GetPartKind(int partIndex) const;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;

  // Options.
  uint16_t m_useCapacity = 0;
  DMonolayerCapacity m_capacity;
  uint16_t m_showTable = 1;
  uint16_t m_showFreundlich = 1;
  CPlotData m_freundlichPlot;
  uint16_t m_showIsotherm = 0;
  CPlotData m_isothermPlot;
  std::array<uint16_t, 3> m_aux{1, 0, 0};

 private:
  std::vector<int> PresentParts() const;
  // The Freundlich plot's limits and the capacity lie in their ranges.
  bool OptionsInRange() const;
  CReportDataItemBase* EmitTablePart(CReportPageData& page, CReportDataItemBase* anchor);
  CReportDataItemBase* EmitGraphPart(CReportPageData& page, const GADList& list, CReportDataItemBase* anchor,
                                     bool isotherm);
  SReportCurve* AddDataSetCurves(CReportGraphData& graph, size_t i, const SUnitAwareText& name, bool isotherm) const;

  std::vector<SFreundlichResult> m_results;
  std::array<uint8_t, kMaxDataSets> m_failed{};
  uint8_t m_anyFailed = 0;
};

void InstallFreundlichReportType();
bool RegisterFreundlichReportDescription();
