// The Horvath-Kawazoe micropore report type (id 108): the option record in every version, one engine
// per data set of a run with its messages, the reference calculations of the other pore models, and
// the parts (error report, tabular report, two distribution plots).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "calc/pores/HKCalc.h"
#include "reports/framework/options/PlotDataVariants.h"
#include "reports/framework/run/DataSetNotes.h"
#include "reports/framework/types/OldReportConverter.h"
#include "reports/framework/types/ReportType.h"
#include "reports/pore/common/PoreColumns.h"
#include "reports/pore/HKPhysicalParams.h"
#include "reports/pore/PoreSummaryFace.h"
#include "reports/spc/SPCValueSource.h"

class CReportGraphData;
struct SReportGraphAxis;
class CReportLabelValueTable;
struct SReportCurve;

// The four part switches.
enum HKReportEnum : int { kHKTabular = 0, kHKFirstPlot = 1, kHKSecondPlot = 2, kHKSummary = 3 };
// The two plots.
enum HKPlotEnum : int { kHKPlot1 = 0, kHKPlot2 = 1 };
// How the interaction parameter is found.
enum EHK_IPSelections : uint16_t { kHKCalculatedIP = 0, kHKEnteredIP = 1 };

// Texts of the enumerations; 3433 outside each table.
CStr HKReportEnumText(int value);
CStr HKPlotEnumText(int value);
CStr HKOverlayEnumText(int value);
CStr HKIPSelectionText(int value);
CStr HKPoreModelText(int value);

class CHKReportType : public CReportType, public CHKSummaryFace, public CSPCValueSource {
 public:
  static constexpr int kReportTypeId = SPoreReportTypeIds::kHK;
  static constexpr uint16_t kSubsetType = 317;
  static constexpr uint8_t kCurrentVersion = 6;
  static constexpr int kMaxDataSets = 26;
  static constexpr int kPlotCount = 2;
  static constexpr int kPartWords = 4;
  // Page kinds.
  enum EPartKind : int { kTabularPart = 0, kFirstPlotPart = 1, kSecondPlotPart = 2, kErrorPart = 3 };

  explicit CHKReportType(CCoordSubset* owner);
  CHKReportType(const CFileSpec& path, int hubMode);
  ~CHKReportType() override;

  // Identity.
  uint16_t GetSubsetType() const override { return kSubsetType; }
  int GetReportTypeId() const override { return kReportTypeId; }
  CStr GetTypeKey() const override { return CStr(u"HKReportType"); }
  CStr GetDisplayName() const override;
  void GetTypeName(CStr& name) const override;
  int GetOptionsTemplateId() const override { return 5140; }
  bool IsCalculationType() const override { return true; }
  bool IsPointSelectable() const override { return true; }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CHKReportType(owner); }

  // Record.
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
  // The legacy summary value of the options read last is kept with these options (the summary's table
  // is set from them when old options are marked).
  void MarkOldOptions(bool selected) override;
  void CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const override;
  void TakeAdsorptiveGasName(const CStr& gasName) override { m_physicalParams->TakeGasName(gasName); }

  // Run.
  bool IsPerDataSet() const override;
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  // The engine input of a data set from its own sample's HK options; empty without them.
  SHKInput FillHKInput(const GAD& set) const;
  // The engine of data set i; an engine without result (status 4) beyond the run's engines.
  const CHKCalc& GetCalc(size_t index) const;
  // Data set i's widths with the closing boundary and its incremental pore volumes, from the cumulative ones.
  void GetIncrementalDistribution(SNamedDataSeries& series, size_t i) const override;
  // The reference calculation of the sample with pore model 0-2; none unless a plot asked for it.
  const CHKCalc* GetModelCalc(int model) const;
  bool IsFailed(int i) const { return i >= 0 && i < kMaxDataSets && m_failed[static_cast<size_t>(i)] != 0; }
  bool HasErrorPart() const { return m_errorPart != 0; }
  const std::vector<double>& GetAbsolutePressures() const { return m_absolutePressures; }

  // Results of data set 0: the summary's face and the SPC values 141 (pore volume) and 142 (median
  // width); none before the sample's engine computed them.
  bool IsSummaryAvailable() const override { return HasResults(); }
  DPoreVolume GetPoreVolume() const override { return GetTotalPoreVolume(); }
  DPressureRel GetPoreVolumePressure() const override { return GetPressureAtTotalPoreVolume(); }
  DPoreWidth3 GetMedianWidth() const override { return GetMedianPoreWidth(); }
  DPoreVolume GetTotalPoreVolume() const;
  DPressureRel GetPressureAtTotalPoreVolume() const;
  DPoreWidth3 GetMedianPoreWidth() const;
  bool HasResults() const;
  bool GetSPCValue(uint16_t variableId, double& value) const override;

  // Validation: a used point of data set 0 at relative pressure 0.1 or above flags it.
  bool CheckPressures(const GADList& list, CReportLabelValueTable* table) const;
  bool FailsValidation(const GADList& list) const override { return CheckPressures(list, nullptr); }
  CReportDataItemBase* AddValidationItems(CReportPageData& page, const GADList& list,
                                          CReportDataItemBase* after) override;

  // Parts.
  uint16_t GetPartCount() const override;
  int GetPartKind(int page) const;
  int CountEarlierPartsOfKind(int page) const;
  void GetPartName(CStr& name, int partIndex) const override;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;
  // The model text of an engine: the pore model, the Cheng-Yang note and the decreasing-width note.
  CStr GetModelDescription(const CHKCalc& calc) const;
  // The six column arrays from the sample's engine; false with fewer than 2 points or a choice above 6.
  bool FillColumns();
  CStr GetColumnHeading(int choice) const;
  // Pore widths against cumulative volumes (or dV/dw) of an engine, in display units.
  void FillHKCurve(SReportCurve& curve, bool differential, const CHKCalc& calc, int dataSet) const;

  // The interactive HK window's graph: its axes and two curves per data set (cumulative on the y axis,
  // dV/dw on the second one), and with the imported pore data shown two per imported set; the refill of
  // those curves from the engines of the last run; the axis titles; the summary rows below the graph.
  void SetupInteractiveGraph(CReportGraphData& graph, const GADList& list) const;
  void RefreshInteractiveCurves(CReportGraphData& graph, const GADList& list) const;
  void SetInteractiveAxisTitles(SReportGraphAxis* x, SReportGraphAxis* y, SReportGraphAxis* y2) const;
  void AddInteractiveSummaryRows(CReportLabelValueTable& table) const;

  // Options.
  uint16_t GetPartWord(int i) const { return m_reportParts[static_cast<size_t>(i) % kPartWords]; }
  void SetPartWord(int i, uint16_t value) { m_reportParts[static_cast<size_t>(i) % kPartWords] = value; }
  uint16_t GetIPSelection() const { return m_ipSelection; }
  void SetIPSelection(uint16_t selection) { m_ipSelection = selection; }
  double GetEnteredIP() const { return m_enteredIP; }
  void SetEnteredIP(double value) { m_enteredIP = value; }
  int32_t GetPoreModel() const { return m_poreModel; }
  void SetPoreModel(int32_t model) { m_poreModel = model; }
  uint16_t GetChengYangCorrection() const { return m_chengYangCorrection; }
  void SetChengYangCorrection(uint16_t on) { m_chengYangCorrection = on; }
  uint16_t GetSmoothDistribution() const { return m_smoothDistribution; }
  void SetSmoothDistribution(uint16_t on) { m_smoothDistribution = on; }
  // The two option flags as the editors' check boxes bind them.
  uint16_t* ChengYangCorrectionData() { return &m_chengYangCorrection; }
  uint16_t* SmoothDistributionData() { return &m_smoothDistribution; }
  CHKPhysicalParams& GetPhysicalParams() { return *m_physicalParams; }
  const CHKPhysicalParams& GetPhysicalParams() const { return *m_physicalParams; }
  HKColumnArray& GetColumns() { return m_columns; }
  const HKColumnArray& GetColumns() const { return m_columns; }
  HKPlotData& GetPlotData(int i) { return m_plots[static_cast<size_t>(i) % kPlotCount]; }
  const HKPlotData& GetPlotData(int i) const { return m_plots[static_cast<size_t>(i) % kPlotCount]; }
  // The legacy summary value the last read record carried (its part word 3).
  uint16_t GetLegacySummaryValue() const { return m_legacySummary; }

  // The members in their stored order, for the descriptions.
  const std::array<uint16_t, kPartWords>& GetReportParts() const { return m_reportParts; }
  const std::array<HKPlotData, kPlotCount>& GetPlots() const { return m_plots; }

 private:
  CStr Heading(const GADList& list, uint32_t n) const;
  std::vector<int> PresentParts() const;
  CReportDataItemBase* EmitTabularPart(CReportPageData& page, CReportDataItemBase* anchor);
  CReportDataItemBase* EmitPlotPart(int kind, CReportPageData& page, const GADList& list, CReportDataItemBase* anchor);

  std::array<uint16_t, kPartWords> m_reportParts{};
  uint16_t m_ipSelection = kHKCalculatedIP;
  double m_enteredIP = 3.49e-43;
  int32_t m_poreModel = CHKCalc::kSlit;
  uint16_t m_chengYangCorrection = 0;
  std::unique_ptr<CHKPhysicalParams> m_physicalParams;
  HKColumnArray m_columns;
  std::array<HKPlotData, kPlotCount> m_plots;
  uint16_t m_smoothDistribution = 0;
  uint16_t m_legacySummary = 0;

  std::vector<std::shared_ptr<CHKCalc>> m_calcs;
  std::vector<double> m_absolutePressures;
  std::array<std::shared_ptr<CHKCalc>, 3> m_modelCalcs;
  std::array<std::vector<double>, 6> m_columnData;
  std::array<uint8_t, kMaxDataSets> m_failed{};
  uint8_t m_errorPart = 0;
  // The sample's and overlays' headings, each listed once.
  CRunNotes m_notes;
};

// Carries the HK settings of the older extended record over into an HK type; a record shorter than
// its fields converts nothing.
class COldHKReportConverter : public COldReportConverter {
 public:
  static constexpr size_t kFieldEnd = 223;

  explicit COldHKReportConverter(CHKReportType& type) : m_type(type) {}
  void ConvertKvxRecord(const CStr& /*first*/, const CRecordBlock& /*record*/) override {}
  // The gas name is the sample's adsorptive.
  void ConvertExtendedRecord(const CStr& first, const CRecordBlock& record, const CStr& gasName) override;
  void ConvertBasicRecord(const CStr&, const CRecordBlock&, const CStr&) override {}

 private:
  CHKReportType& m_type;
};

// Registers the descriptions of the HK plot record and report type once; answers true.
bool RegisterHKReportDescriptions();
// Installs the type's factory of the default report list.
void InstallHKReportType();
