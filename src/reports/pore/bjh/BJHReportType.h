// The BJH and Dollimore-Heal pore-size report types of either branch (ids 106, 107, 120, 121): the
// option record in every version, one calculation engine per data set of a run with its messages, and
// the parts (error report, tabular report, six distribution plots).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "calc/Equation.h"
#include "calc/pores/BJHCalc.h"
#include "calc/UserDefinedEquation.h"
#include "reports/framework/options/AdsParameters.h"
#include "reports/framework/options/PlotDataVariants.h"
#include "reports/framework/run/DataSetNotes.h"
#include "reports/framework/types/OldReportConverter.h"
#include "reports/framework/types/ReportType.h"
#include "reports/pore/common/FixedPoreTable.h"
#include "reports/pore/common/PoreColumns.h"
#include "reports/pore/PoreSummaryFace.h"
#include "reports/spc/SPCValueSource.h"

class CReportGraphData;
class CReportLabelValueTable;
struct SReportCurve;

class CBJHBaseReportType : public CReportType, public CBJHSummaryFace, public CSPCValueSource {
 public:
  static constexpr uint8_t kCurrentVersion = 8;
  static constexpr int kMaxDataSets = 26;
  static constexpr int kPlotCount = 6;
  static constexpr int kPartWords = 8;
  // Parts: 0 the tabular report, 1-6 the plots, 7 the error report.
  static constexpr int kTabularPart = 0;
  static constexpr int kErrorPart = 7;

  CBJHBaseReportType(CCoordSubset* owner);
  CBJHBaseReportType(const CFileSpec& path, int hubMode);
  ~CBJHBaseReportType() override;

  // Identity answered by the four types.
  virtual uint32_t GetBranchNameId() const = 0;
  virtual uint32_t GetMethodNameId() const = 0;
  virtual bool IsAdsorptionBranch() const = 0;
  virtual bool IsBJHMethod() const = 0;
  virtual uint32_t GetTitleId() const = 0;
  virtual uint32_t GetCaptionId() const = 0;
  virtual int GetEditorPageId() const = 0;
  virtual double GetPoreFraction() const { return m_poreFraction; }
  CStr GetMethodName() const;
  CStr GetBranchName() const;

  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
  CStr GetDisplayName() const override;
  void GetTypeName(CStr& name) const override;
  int GetOptionsTemplateId() const override { return IsBJHMethod() ? 5114 : 5220; }
  // The four types share two templates: their pages are told apart by keys of their own.
  uint32_t GetEditorKey() const override { return static_cast<uint32_t>(GetEditorPageId()); }
  bool IsCalculationType() const override { return true; }
  bool IsPointSelectable() const override { return true; }
  void MarkOldOptions(bool selected) override;
  void CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const override;
  // The section of the options report: option rows, the tabular report's columns and the plots' axes.
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;

  // Validation: the branch's pressure coverage, the lower size limit, the thickness curve. Each check
  // flags a problem; with a table it adds its rows.
  bool CheckPressureCoverage(const GAD& set, CReportLabelValueTable* table) const;
  bool CheckLowerSizeLimit(CReportLabelValueTable* table) const;
  bool CheckThicknessCurve(CReportLabelValueTable* table) const;
  bool FailsValidation(const GADList& list) const override;
  CReportDataItemBase* AddValidationItems(CReportPageData& page, const GADList& list,
                                          CReportDataItemBase* after) override;

  // Run.
  bool IsPerDataSet() const override;
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  SBJHInput BuildCalculationInput(const GAD& set) const;
  // The engine of data set i; an empty engine beyond the run's engines.
  const CBJHCalc& GetCalc(size_t index) const;
  // Data set n's interval boundaries (each interval's closing one) and volume increments, as stored; a
  // failed data set gives one (NaN, NaN) point and shows its failure.
  void GetIncrementalDistribution(SNamedDataSeries& series, size_t n) const override;
  bool IsFailed(int i) const { return i >= 0 && i < kMaxDataSets && m_failed[static_cast<size_t>(i)] != 0; }
  bool HasErrorPart() const { return m_errorPart != 0; }
  // The text of a failure status of the engine.
  CStr FailureText(int32_t status) const;

  // Results of data set 0 (the summary's face); not available (-1, 0) until computed.
  bool IsSummaryAvailable() const override { return HasTotals(); }
  DSurfaceArea GetCumulativeArea() const override;
  DPoreVolume GetCumulativeVolume() const override;
  DPoreWidth3 GetAverageWidth() const override;
  DPoreSize GetLowerSizeLimit() const override { return DPoreSize(m_minPoreSize); }
  DPoreSize GetUpperSizeLimit() const override { return DPoreSize(m_maxPoreSize); }
  double GetPoreSizeAtPressure(double relativePressure, const CStr& adsorptiveName) const override;
  bool HasTotals() const;
  // Area, volume and average pore size of data set 0 under each type's SPC ids (112, 117, 125 for BJH
  // adsorption; 113, 118, 126 desorption; 147, 149, 151 and 148, 150, 152 Dollimore-Heal); none before
  // the totals are computed.
  bool GetSPCValue(uint16_t variableId, double& value) const override;

  // Parts.
  uint16_t GetPartCount() const override;
  void GetPartName(CStr& name, int partIndex) const override;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;
  // The part shown on a page (kErrorPart when none).
  int GetPagePart(int page) const;
  static int TitleKindOfPlotKind(int plotKind);
  static int CurveIndexOfTitleKind(int titleKind);
  int GetTitleKind(int part) const;
  CStr GetPartTitle(int titleKind) const;
  CStr GetSubtitle() const;
  // The values of a column kind for data set n in internal units (pore sizes converted to display units
  // for kinds 1 and 11); false for a failed data set or a kind above 11.
  bool GetColumnValues(CDoubleArray& values, int kind, size_t n) const;
  CStr GetColumnHeading(int kind) const;
  CStr GetYAxisTitle(int curveIndex) const;

  // The interactive window's graph: by volume the cumulative volume and the volume over log size (on the
  // second y axis), else the same areas; two curves per data set of the run, two per imported set in the
  // volume view when shown.
  void BuildInteractiveGraph(bool byVolume, CReportGraphData& graph, const GADList& list) const;
  void RefreshInteractiveGraph(bool byVolume, CReportGraphData& graph, const GADList& list) const;

  // Options.
  int32_t GetThicknessCurve() const { return m_thicknessCurve; }
  void SetThicknessCurve(int32_t curve) { m_thicknessCurve = curve; }
  Equation& GetEquation(int32_t type);
  const Equation& GetEquation(int32_t type) const;
  // The selected equation; none outside 0-5.
  const Equation* GetThicknessEquation() const;
  void SetPoreSizeRange(double minimum, double maximum);
  double GetStoredPoreFraction() const { return m_poreFraction; }
  void SetPoreFraction(double fraction) { m_poreFraction = fraction; }
  uint16_t GetPartWord(int i) const { return m_parts[static_cast<size_t>(i) % kPartWords]; }
  void SetPartWord(int i, uint16_t value) { m_parts[static_cast<size_t>(i) % kPartWords] = value; }
  uint16_t GetTabularReportKind() const { return m_tabularKind; }
  void SetTabularReportKind(uint16_t kind) { m_tabularKind = kind; }
  uint16_t GetPoreDimensionFlag() const { return m_poreDimensionFlag; }
  void SetPoreDimensionFlag(uint16_t flag) { m_poreDimensionFlag = flag; }
  int32_t GetCorrection() const { return m_correction; }
  void SetCorrection(int32_t correction) { m_correction = correction; }
  uint16_t GetCumulativePlotData() const { return m_cumulativePlotData; }
  void SetCumulativePlotData(uint16_t value) { m_cumulativePlotData = value; }
  CFixedPoreTable& GetFixedPoreTable() { return m_fixedTable; }
  const CFixedPoreTable& GetFixedPoreTable() const { return m_fixedTable; }
  AdsParameters& GetAdsorptionParameters() { return m_adsParameters; }
  const AdsParameters& GetAdsorptionParameters() const { return m_adsParameters; }
  BJHColumnArray& GetColumns() { return m_columns; }
  const BJHColumnArray& GetColumns() const { return m_columns; }
  CBJHPlotData& GetPlotData(int i) { return m_plots[static_cast<size_t>(i) % kPlotCount]; }
  // The members the option editors bind.
  double* MinPoreSizeData() { return &m_minPoreSize; }
  double* MaxPoreSizeData() { return &m_maxPoreSize; }
  double* PoreFractionData() { return &m_poreFraction; }
  uint16_t* PoreDimensionFlagData() { return &m_poreDimensionFlag; }
  uint16_t* CumulativePlotDataData() { return &m_cumulativePlotData; }
  uint16_t* TabularReportKindData() { return &m_tabularKind; }
  const CBJHPlotData& GetPlotData(int i) const { return m_plots[static_cast<size_t>(i) % kPlotCount]; }
  const std::array<uint16_t, kPartWords>& GetReportParts() const { return m_parts; }
  const std::array<CBJHPlotData, kPlotCount>& GetPlots() const { return m_plots; }

 private:
  std::vector<int> PresentParts() const;
  CReportDataItemBase* EmitTabularPart(CReportPageData& page, CReportDataItemBase* anchor);
  CReportDataItemBase* EmitPlotPart(int part, CReportPageData& page, const GADList& list, CReportDataItemBase* anchor);
  void FillPlotCurve(SReportCurve& curve, int curveIndex, size_t n) const;
  bool RemapToFixedTable(CDoubleArray& values, int kind, const CBJHCalc& calc) const;
  bool EngineValues(CDoubleArray& values, int kind, const CBJHCalc& calc) const;

  int32_t m_thicknessCurve = CThicknessFunction::kHarkinsJura;
  HalseyEquation m_halsey;
  HarkinsEquation m_harkins;
  CCarbonEquation m_carbon;
  BroekhoffDeBoerEquation m_broekhoff;
  UserDefinedEquation m_userDefined;
  KrukJaroniecSayariEquation m_kjs;
  double m_minPoreSize = 17.0;
  double m_maxPoreSize = 3000.0;
  double m_poreFraction = 0.0;
  std::array<uint16_t, kPartWords> m_parts{};
  uint16_t m_tabularKind = 1;
  uint16_t m_poreDimensionFlag = 0;
  int32_t m_correction = CBJHCalc::kThinningCore;
  uint16_t m_cumulativePlotData = 0;
  CFixedPoreTable m_fixedTable;
  AdsParameters m_adsParameters;
  BJHColumnArray m_columns;
  std::array<CBJHPlotData, kPlotCount> m_plots;

  std::vector<std::shared_ptr<CBJHCalc>> m_calcs;
  std::array<uint8_t, kMaxDataSets> m_failed{};
  uint8_t m_errorPart = 0;
  // The sample's and overlays' headings and the success note, each listed once.
  CRunNotes m_notes;
};

// The four types: subset type, report-type id, texts and branch.
template <int Id, uint16_t Subset, bool Adsorption, bool Bjh>
class TBJHReportType : public CBJHBaseReportType {
 public:
  static constexpr int kReportTypeId = Id;
  static constexpr uint16_t kSubsetType = Subset;

  explicit TBJHReportType(CCoordSubset* owner) : CBJHBaseReportType(owner) {}
  TBJHReportType(const CFileSpec& path, int hubMode) : CBJHBaseReportType(path, hubMode) {}

  uint16_t GetSubsetType() const override { return Subset; }
  int GetReportTypeId() const override { return Id; }
  CStr GetTypeKey() const override {
    if (Bjh) return Adsorption ? CStr(u"CBJHAdReportType") : CStr(u"CBJHDesReportType");
    return Adsorption ? CStr(u"DHAdReportType") : CStr(u"DHDesReportType");
  }
  uint32_t GetBranchNameId() const override { return Bjh ? (Adsorption ? 5241 : 5242) : (Adsorption ? 7840 : 7841); }
  uint32_t GetMethodNameId() const override { return Bjh ? 5240 : 7839; }
  bool IsAdsorptionBranch() const override { return Adsorption; }
  bool IsBJHMethod() const override { return Bjh; }
  uint32_t GetTitleId() const override { return Bjh ? (Adsorption ? 5221 : 5223) : (Adsorption ? 7831 : 7833); }
  uint32_t GetCaptionId() const override { return Bjh ? (Adsorption ? 5218 : 5219) : (Adsorption ? 7836 : 7837); }
  int GetEditorPageId() const override { return Bjh ? (Adsorption ? 5115 : 5116) : (Adsorption ? 5361 : 5362); }
  double GetPoreFraction() const override { return Bjh ? CBJHBaseReportType::GetPoreFraction() : 0.0; }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new TBJHReportType(owner); }
};

using CBJHAdReportType = TBJHReportType<SPoreReportTypeIds::kBJHAdsorption, 315, true, true>;
using CBJHDesReportType = TBJHReportType<SPoreReportTypeIds::kBJHDesorption, 316, false, true>;
using CDHAdReportType = TBJHReportType<SPoreReportTypeIds::kDHAdsorption, 331, true, false>;
using CDHDesReportType = TBJHReportType<SPoreReportTypeIds::kDHDesorption, 332, false, false>;

// Carries the BJH settings of the older records over into a BJH type (nothing for a Dollimore-Heal type):
// the old sample record and the old options record; a record shorter than its fields converts nothing.
class COldBJHReportConverter : public COldReportConverter {
 public:
  explicit COldBJHReportConverter(CBJHBaseReportType& type);
  void ConvertKvxRecord(const CStr& first, const CRecordBlock& record) override;
  void ConvertExtendedRecord(const CStr& first, const CRecordBlock& record, const CStr& third) override;
  void ConvertBasicRecord(const CStr& first, const CRecordBlock& record, const CStr& third) override;

 private:
  CBJHBaseReportType& m_type;
};

// Registers the descriptions of the BJH plot record, the common part and the four types once; answers true.
bool RegisterBJHDescriptions();
// Texts of the enumerations of the descriptions; 3433 outside each table.
CStr BJHReportEnumText(int value);
CStr BJHPlotEnumText(int value);
CStr BJHPlotDataEnumText(int value);

// Installs the four types' factories of the default report list and the summary's BJH maker.
void InstallBJHReportTypes();
