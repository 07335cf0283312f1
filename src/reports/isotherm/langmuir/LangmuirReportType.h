// The Langmuir report type (id 104, subset 312): its options and their record, the Langmuir fit of P/Q
// against P for every data set of a run, its validation checks and its parts (error list, table,
// transform plot, isotherm plot).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "calc/LinearRegression.h"
#include "conditions/pressure/PressureTable.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "reports/framework/options/PlotData.h"
#include "reports/framework/types/OldReportConverter.h"
#include "reports/framework/types/ReportType.h"
#include "reports/spc/SPCValueSource.h"

class CReportGraphData;
class CReportLabelValueTable;
struct SReportCurve;

// The results of one data set.
struct SLangmuirResult {
  std::vector<CHVPoint> isothermPoints;   // (P, Q) used
  std::vector<CHVPoint> collectedPoints;  // (P, Q) of every collected point
  std::vector<CHVPoint> transformPoints;  // (P, P/Q)
  std::vector<double> modelQuantities;    // at each collected point
  CLinearRegression regression;
  double surfaceArea = 0.0;
  double surfaceAreaError = 0.0;
  double langmuirConstant = 0.0;
  double monolayerCapacity = 0.0;
  double crossSectionalArea = 0.0;
  bool computed = false;
};

class CLangmuirReportType : public CReportType, public CSPCValueSource {
 public:
  static constexpr int kReportTypeId = 104;
  static constexpr uint16_t kSubsetType = 312;
  static constexpr uint8_t kCurrentVersion = 7;
  static constexpr int kMaxDataSets = 26;
  static constexpr uint32_t kOptionsTemplateId = 5113;
  static constexpr uint32_t kInteractiveTemplateId = 5453;
  enum EPartKind : int { kFailurePart = 0, kTablePart = 1, kTransformPart = 2, kIsothermPart = 3 };

  explicit CLangmuirReportType(CCoordSubset* owner);
  // SPC variables 109 (area), 122 (b), 123 (Qm), 124 (r) of data set 0.
  bool GetSPCValue(uint16_t variableId, double& value) const override;
  CLangmuirReportType(const CFileSpec& path, int hubMode);
  ~CLangmuirReportType() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CStr GetTypeKey() const override { return u"LangmuirReportType"; }
  CStr GetDisplayName() const override;
  CStr GetReportTitle() const;
  int GetReportTypeId() const override { return kReportTypeId; }
  void GetTypeName(CStr& name) const override;
  int GetOptionsTemplateId() const override { return kOptionsTemplateId; }
  bool IsCalculationType() const override { return true; }
  bool IsPointSelectable() const override { return true; }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CLangmuirReportType(owner); }
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;
  void CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const override;
  void SetImportPressureRange(double pressure) override;

  // Run.
  bool IsPerDataSet() const override;
  // One data set's fit with this type's report-pressure options and the data set's own fit bounds;
  // the notes of the fit go to notes when given.
  SLangmuirResult ComputeDataSet(const GAD& set, std::vector<uint32_t>* notes = nullptr) const;
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  // Data set i's result of the last run; an empty one beyond it.
  const SLangmuirResult& GetResult(size_t index) const;
  DSurfaceArea GetSurfaceArea(const GAD& set) const { return DSurfaceArea(ComputeDataSet(set).surfaceArea); }
  bool IsFailed(int i) const { return i >= 0 && i < kMaxDataSets && m_failed[static_cast<size_t>(i)] != 0; }
  bool AnyDataSetFailed() const { return m_anyFailed != 0; }

  // Validation over data set 0's results.
  CReportDataItemBase* AddValidationItems(CReportPageData& page, const GADList& list,
                                          CReportDataItemBase* after) override;
  bool FailsValidation(const GADList& list) const override;

  // Parts.
  uint16_t GetPartCount() const override { return static_cast<uint16_t>(PresentParts().size()); }
  void GetPartName(CStr& name, int partIndex) const override;
  int GetPartKind(int partIndex) const;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;
  void AddResultRows(CReportLabelValueTable& table, const SLangmuirResult& result) const;
  CReportDataItemBase* EmitTablePart(CReportPageData& page, CReportDataItemBase* anchor);
  CReportDataItemBase* EmitGraphPart(CReportPageData& page, const GADList& list, CReportDataItemBase* anchor,
                                     bool isotherm);

  // Options.
  CPlotData& GetTransformPlotOptions() { return m_transformPlot; }
  const CPlotData& GetTransformPlotOptions() const { return m_transformPlot; }
  CPlotData& GetIsothermPlotOptions() { return m_isothermPlot; }
  const CPlotData& GetIsothermPlotOptions() const { return m_isothermPlot; }
  uint16_t GetShowTable() const { return m_showTable; }
  uint16_t GetShowTransformPlot() const { return m_showTransform; }
  uint16_t GetShowIsothermPlot() const { return m_showIsotherm; }
  void SetShowTable(uint16_t on) { m_showTable = on; }
  void SetShowTransformPlot(uint16_t on) { m_showTransform = on; }
  void SetShowIsothermPlot(uint16_t on) { m_showIsotherm = on; }
  // The members the option faces bind their fields to.
  uint16_t* ShowTableData() { return &m_showTable; }
  uint16_t* ShowTransformPlotData() { return &m_showTransform; }
  uint16_t* ShowIsothermPlotData() { return &m_showIsotherm; }
  DPressureAbs& FitPressureFromData() { return m_fitFrom; }
  DPressureAbs& FitPressureToData() { return m_fitTo; }
  CPressureTable& GetReportPressures() { return m_reportPressures; }
  const CPressureTable& GetReportPressures() const { return m_reportPressures; }
  DPressureAbs GetFitPressureFrom() const { return m_fitFrom; }
  DPressureAbs GetFitPressureTo() const { return m_fitTo; }
  void SetFitPressureRange(double from, double to);
  uint16_t GetUseReportPressures() const { return m_useReportPressures; }
  void SetUseReportPressures(uint16_t use) { m_useReportPressures = use; }

 private:
  std::vector<int> PresentParts() const;
  void ReadOlder(CDataArchive& archive, uint8_t version);
  void TransferPlots(CDataArchive& archive, bool withIsotherm);
  void TransferReportPressures(CDataArchive& archive);
  SReportCurve* AddDataSetCurves(CReportGraphData& graph, size_t i, const SUnitAwareText& name, bool isotherm,
                                 const GAD& set) const;

  CPlotData m_transformPlot;
  CPlotData m_isothermPlot;
  uint16_t m_showTable = 1;
  uint16_t m_showTransform = 1;
  uint16_t m_showIsotherm = 0;
  CPressureTable m_reportPressures;
  DPressureAbs m_fitFrom{0.0};
  DPressureAbs m_fitTo{760.0};
  uint16_t m_useReportPressures = 0;

  std::vector<SLangmuirResult> m_results;
  std::array<uint8_t, kMaxDataSets> m_failed{};
  uint8_t m_anyFailed = 0;
};

// The legacy-options converter of the Langmuir type: it fills the object it was made on.
class COldLangmuirReportConverter : public COldReportConverter {
 public:
  explicit COldLangmuirReportConverter(CLangmuirReportType& type);
  void ConvertKvxRecord(const CStr& first, const CRecordBlock& record) override;
  void ConvertExtendedRecord(const CStr& first, const CRecordBlock& record, const CStr& third) override;
  void ConvertBasicRecord(const CStr& first, const CRecordBlock& record, const CStr& third) override;

 private:
  CLangmuirReportType& m_type;
};

void InstallLangmuirReportType();
bool RegisterLangmuirReportDescription();
