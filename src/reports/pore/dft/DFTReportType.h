// The DFT pore-size, surface-energy and dual-model report types (ids 118, 119, 125): the option record in
// every version, one DFT engine per data set of a run (one per call in an interactive window, then a
// sweep of the fifteen smoothing values), the error page and the list of result parts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "calc/pores/DFTCalc.h"
#include "reports/framework/options/DFTModelSpec.h"
#include "reports/framework/options/DFTRegularization.h"
#include "reports/framework/run/BaseReport.h"
#include "reports/framework/types/ReportType.h"
#include "reports/pore/PoreSummaryFace.h"
#include "reports/spc/SPCValueSource.h"

class CDFTGoodnessVsSmoothing;
class CDFTSubReport;
class CGasAdsSample;
class CReportLabelValueTable;
class CReportColumnTable;
class CReportGraphData;
struct SHVPoint;
struct SNamedDataSeries;
struct SReportCurve;

using TDFTCalcs = std::vector<std::shared_ptr<CDFTCalc>>;

// What tells the three types apart.
struct SDFTTypeTraits {
  int reportTypeId;
  uint16_t subsetType;
  const char16_t* typeKey;
  int editorId;
  uint32_t titleId;
  uint32_t dialogTitleId;
  bool poreSize;
  bool dual;
  int32_t modelKind;
};

class CDFTReportType : public CReportType, public CDFTSummaryFace, public CSPCValueSource {
 public:
  enum EBranch : uint16_t { kAdsorption = 0, kDesorption = 1, kBothBranches = 2 };
  static constexpr uint8_t kCurrentVersion = 4;
  static constexpr size_t kSweepCount = 15;
  static constexpr size_t kOverlayNotices = 25;
  static constexpr size_t kPorePartCount = 12;
  static constexpr size_t kEnergyPartCount = 7;
  static constexpr size_t kOldPorePartCount = 10;
  static constexpr int kReferenceSampleMode = 2;

  CDFTReportType(CCoordSubset* owner, const SDFTTypeTraits& traits);
  CDFTReportType(const CFileSpec& path, int hubMode, const SDFTTypeTraits& traits);
  ~CDFTReportType() override;

  const SDFTTypeTraits& GetTraits() const { return m_traits; }
  bool IsPoreSizeReport() const { return m_traits.poreSize; }
  bool IsDualModel() const { return m_traits.dual; }
  int32_t GetModelKind() const { return m_traits.modelKind; }
  CStr GetResultTitle() const { return CStr::CStrFromId(m_traits.titleId); }
  CStr GetDialogTitle() const { return CStr::CStrFromId(m_traits.dialogTitleId); }

  // Identity.
  uint16_t GetSubsetType() const override { return m_traits.subsetType; }
  int GetReportTypeId() const override { return m_traits.reportTypeId; }
  CStr GetTypeKey() const override { return CStr(m_traits.typeKey); }
  // The result title followed by text 7398.
  CStr GetDisplayName() const override;
  void GetTypeName(CStr& name) const override { name = GetResultTitle(); }
  int GetOptionsTemplateId() const override { return m_traits.editorId; }
  bool IsCalculationType() const override { return true; }
  bool IsPointSelectable() const override { return true; }

  // Record.
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  // Options report and validation.
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;
  bool FailsValidation(const GADList& list) const override { return CheckDFTData(list, nullptr); }
  CReportDataItemBase* AddValidationItems(CReportPageData& page, const GADList& list,
                                          CReportDataItemBase* after) override;
  // The first data set's coverage of low and high pressures; with a table its rows. True when flagged.
  bool CheckDFTData(const GADList& list, CReportLabelValueTable* table) const;

  // Run.
  bool IsPerDataSet() const override;
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  SDFTCalcInput BuildCalcInput(const GAD& set) const;
  std::shared_ptr<CDFTCalc> GetCalc(size_t i) const;
  size_t GetCalcCount() const { return m_calcs.size(); }
  size_t GetSweepCount() const { return m_sweep.size(); }
  const TDFTCalcs& GetCalcs() const { return m_calcs; }
  const TDFTCalcs& GetSweep() const { return m_sweep; }
  bool IsComplete(const GADList& list) const;
  bool IsEmpty() const { return m_calcs.empty() && m_sweep.empty(); }
  void ResetCalcs();
  void PopLastSweepCalc();
  void UseSelectedSweepCalc();
  size_t FindSmoothingIndex(double x) const;
  bool HasErrors() const { return m_hasErrors != 0; }
  bool AreResultsValid() const { return m_resultsValid != 0; }
  CStr GetCalcStatusText(int32_t status, const CStr& modelName) const;

  // Pages: the error page first when a data set failed, then the enabled parts.
  uint16_t GetPartCount() const override;
  void GetPartName(CStr& name, int partIndex) const override;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;
  // The enabled part shown on a page after the error page; none past them.
  CDFTSubReport* FindPagePart(int partIndex) const;

  // Branch and reference sample.
  uint16_t GetBranch() const { return m_branch; }
  void SetBranch(uint16_t branch) { m_branch = branch; }
  bool IsAdsorptionBranch() const { return m_branch == kAdsorption; }
  bool IsDesorptionBranch() const { return m_branch == kDesorption; }
  bool IsBothBranches() const { return m_branch == kBothBranches; }
  CStr GetBranchText() const;
  CStr GetReferenceFileName() const { return m_referenceFile; }
  void SetReferenceFileName(const CStr& path) { m_referenceFile = path; }
  CStr GetReferenceDescription() const { return m_referenceDescription; }
  CPressureRange& GetReferencePressureRange() { return m_referenceRange; }
  const CPressureRange& GetReferencePressureRange() const { return m_referenceRange; }
  void SetReferencePressureRange(double start, double end) { m_referenceRange.Set(start, end, 1); }
  // The reference path, a relative one taken from the folder of the file that holds these options.
  CFileSpec GetReferencePath() const;
  bool ReferenceSampleExists() const;
  std::unique_ptr<CGasAdsSample> OpenReferenceSample() const;
  const std::vector<std::pair<double, double>>& GetReferencePoints() const { return m_referencePoints; }
  const std::vector<uint16_t>& GetReferencePointFlags() const { return m_referencePointFlags; }

  // Options.
  CDFTRegularization& GetRegularization() { return m_regularization; }
  const CDFTRegularization& GetRegularization() const { return m_regularization; }
  CDFTModelSpec& GetModel() { return m_model; }
  const CDFTModelSpec& GetModel() const { return m_model; }
  CDFTModelSpec& GetReferenceModel() { return m_referenceModel; }
  const CDFTModelSpec& GetReferenceModel() const { return m_referenceModel; }
  CBaseReportList& GetParts() { return *m_parts; }
  const CBaseReportList& GetParts() const { return *m_parts; }
  CDFTGoodnessVsSmoothing& GetGoodnessVsSmoothing() { return *m_goodnessVsSmoothing; }

  // Result rows and curves of the parts, the summary and the interactive windows.
  void AddCalcHeaderRows(CReportLabelValueTable& table, const CDFTCalc& calc) const;
  void FillPoreSummaryTable(CReportColumnTable& table, const CDFTCalc& calc) const;
  void FillSurfaceEnergySummaryTable(CReportLabelValueTable& table, const CDFTCalc& calc) const;
  CReportDataItemBase* AddSummaryTable(CReportPageData& page, CReportDataItemBase* after) const;
  void GetIncrementalDistribution(SNamedDataSeries& series, size_t i) const override;
  double GetTotalSurfaceArea() const;
  double GetTotalPoreVolume() const;
  static void AddResultCurve(SReportCurve& curve, const CDFTCalc& calc, int plotType);
  static void AddFitCurve(SReportCurve& curve, const CDFTCalc& calc, uint32_t from, uint32_t to);
  static void AddFitCurveFirstPart(SReportCurve& curve, const CDFTCalc& calc);
  static void AddFitCurveSecondPart(SReportCurve& curve, const CDFTCalc& calc);
  void AddReferencePoints(SReportCurve* curve) const;
  void AddReferencePointFlags(SReportCurve* curve) const;
  void DrawInteractivePoreGraph(CReportGraphData& graph, const GADList& list);
  void FillGoodnessVsSmoothing(CReportGraphData& graph);
  void SetUpGoodnessVsSmoothingAxes(CReportGraphData& graph);
  void SetUpResultGraphAxes(CReportGraphData& graph);

  // The summary's face: available while data set 0 computed.
  bool IsSummaryAvailable() const override { return m_resultsValid != 0 && !m_calcs.empty(); }
  CReportDataItemBase* AppendSummaryTable(CReportPageData& page, CReportDataItemBase* after) override {
    return AddSummaryTable(page, after);
  }
  // Total area and volume of data set 0 (ids 138 and 139 pore size, 140 surface energy, 155 and 156
  // dual model); none before data set 0 computed.
  bool GetSPCValue(uint16_t variableId, double& value) const override;
  void GetResultValues(std::vector<std::pair<CStr, double>>& values, int dataSetIndex) override;

 protected:
  // The part list of the type (12 pore parts or 7 surface-energy parts, or the older 10).
  void BuildParts(CBaseReportList& list, size_t count) const;

 private:
  void ResetReference();
  void ReadOldPartList(CDataArchive& archive);
  void AddOverlayNotice(const GADList& list, uint32_t h);
  std::vector<CDFTSubReport*> EnabledParts() const;

  SDFTTypeTraits m_traits;
  TDFTCalcs m_calcs;
  TDFTCalcs m_sweep;
  CDFTRegularization m_regularization;
  CDFTModelSpec m_model;
  std::unique_ptr<CBaseReportList> m_parts;
  std::unique_ptr<CDFTGoodnessVsSmoothing> m_goodnessVsSmoothing;
  CStr m_referenceFile;
  CPressureRange m_referenceRange;
  CDFTModelSpec m_referenceModel;
  std::vector<std::pair<double, double>> m_referencePoints;
  std::vector<uint16_t> m_referencePointFlags;
  CStr m_referenceDescription;
  uint16_t m_branch = kAdsorption;
  uint8_t m_hasErrors = 0;
  uint8_t m_resultsValid = 1;
  CStr m_lastNotice;
  std::array<CStr, kOverlayNotices> m_overlayNotices;
};

inline constexpr SDFTTypeTraits kDFTPoreSizeTraits{
    SPoreReportTypeIds::kDFTPoreSize, 328, u"CDFTPoreSizeReportType", 5284, 7392, 7417, true, false, 0};
inline constexpr SDFTTypeTraits kDFTSurfaceEnergyTraits{
    SPoreReportTypeIds::kDFTSurfaceEnergy, 329, u"CDFTSurfaceEnergyReportType", 5285, 7393, 7418, false, false, 1};
inline constexpr SDFTTypeTraits kDFTDualModelTraits{
    SPoreReportTypeIds::kDFTDualModel, 340, u"CDFTDualModelReportType", 5467, 7445, 7416, true, true, 0};

template <const SDFTTypeTraits& Traits>
class TDFTReportType : public CDFTReportType {
 public:
  static constexpr int kReportTypeId = Traits.reportTypeId;
  static constexpr uint16_t kSubsetType = Traits.subsetType;

  explicit TDFTReportType(CCoordSubset* owner) : CDFTReportType(owner, Traits) {}
  TDFTReportType(const CFileSpec& path, int hubMode) : CDFTReportType(path, hubMode, Traits) {}
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new TDFTReportType(owner); }
};

using CDFTPoreSizeReportType = TDFTReportType<kDFTPoreSizeTraits>;
using CDFTSurfaceEnergyReportType = TDFTReportType<kDFTSurfaceEnergyTraits>;
using CDFTDualModelReportType = TDFTReportType<kDFTDualModelTraits>;

// Installs the three types' factories and registers their option descriptions.
void InstallDFTReportTypes();
bool RegisterDFTDescriptions();
