// The MP micropore report type (id 110): the option record in every version, the MP calculation of each
// data set of a run (the upper envelope of its t-plot, read in 0.2 Å intervals), and the parts (error
// report, table, four plots).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "calc/Equation.h"
#include "reports/framework/options/PlotDataVariants.h"
#include "reports/framework/types/OldReportConverter.h"
#include "reports/framework/types/ReportType.h"
#include "reports/pore/common/PoreColumns.h"
#include "reports/pore/PoreSummaryFace.h"
#include "reports/spc/SPCValueSource.h"

class CReportGraphData;
struct SReportCurve;

// The six part switches: table, plots 1-4, summary.
enum MPReportEnum : int { kMPTable = 0, kMPPlot1 = 1, kMPPlot2 = 2, kMPPlot3 = 3, kMPPlot4 = 4, kMPSummary = 5 };
enum MPPlotEnum : int { kMPFirstPlot = 0, kMPSecondPlot = 1, kMPThirdPlot = 2, kMPFourthPlot = 3 };

// Texts of the enumerations; 3433 outside each table.
CStr MPReportEnumText(int value);
CStr MPPlotEnumText(int value);
CStr MPOverlayEnumText(int value);

// One data set's points inside the report's pressure range: relative pressure, quantity adsorbed.
struct SMPInput {
  uint16_t m_valid = 0;
  double m_densityFactor = 0.0;
  std::vector<std::pair<double, double>> m_points;
};

// The distribution over the interval table of E entries (the arrays hold E + 1 values).
struct SMPResult {
  explicit SMPResult(uint16_t entries);

  uint16_t m_valid = 0;
  uint16_t m_entries = 0;
  std::vector<double> m_incrementalArea;
  std::vector<double> m_cumulativeArea;
  std::vector<double> m_differentialArea;
  std::vector<double> m_incrementalVolume;
  std::vector<double> m_cumulativeVolume;
  std::vector<double> m_differentialVolume;
  std::vector<double> m_upperThickness;
  std::vector<double> m_meanThickness;
  uint16_t m_count = 0;
  double m_tPlotArea = 0.0;
  double m_totalArea = 0.0;
  double m_totalVolume = 0.0;
  double m_largestThickness = 0.0;
  double m_smallestThickness = 0.0;
  double m_hydraulicRadius = 0.0;
  uint16_t m_allocationFailure = 0;
};

class CMPMethodReportType : public CReportType, public CMPSummaryFace, public CSPCValueSource {
 public:
  static constexpr int kReportTypeId = SPoreReportTypeIds::kMP;
  static constexpr uint16_t kSubsetType = 318;
  static constexpr uint8_t kCurrentVersion = 4;
  static constexpr int kMaxDataSets = 26;
  static constexpr int kOverlayNotes = 25;
  static constexpr int kPlotCount = 4;
  static constexpr int kPartWords = 6;
  // Page kinds: 0 the table, 1-4 the plots, 5 the error report.
  static constexpr int kTablePart = 0;
  static constexpr int kErrorPart = 5;
  // The interval table: 0.2 Å wide, at most 1000 entries.
  static constexpr double kIntervalWidth = 0.2;
  static constexpr uint32_t kMaxEntries = 1000;

  explicit CMPMethodReportType(CCoordSubset* owner);
  CMPMethodReportType(const CFileSpec& path, int hubMode);
  ~CMPMethodReportType() override;

  // Identity.
  uint16_t GetSubsetType() const override { return kSubsetType; }
  int GetReportTypeId() const override { return kReportTypeId; }
  CStr GetTypeKey() const override { return CStr(u"MPMethodReportType"); }
  CStr GetDisplayName() const override;
  void GetTypeName(CStr& name) const override;
  int GetOptionsTemplateId() const override { return 5144; }
  bool IsCalculationType() const override { return true; }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CMPMethodReportType(owner); }

  // Record.
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
  // The summary switch of the options read last is kept with these options.
  void MarkOldOptions(bool selected) override;
  void CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const override;

  // Run.
  bool IsPerDataSet() const override;
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  bool PrepareDataSets(const GADList& list, uint32_t count);
  // The MP method over one data set's input into its result slot; failures go to the error list.
  void CalculateMP(const SMPInput& input, std::unique_ptr<SMPResult>& slot);
  const SMPInput* GetInput(int i) const;
  const SMPResult* GetResult(int i) const;
  bool IsFailed(int i) const { return i >= 0 && i < kMaxDataSets && m_failed[static_cast<size_t>(i)] != 0; }
  bool HasErrorPart() const { return m_errorPart != 0; }

  // Results of data set 0 (0 without one): the summary's face and the SPC values 131 (area), 132
  // (volume), 133 (hydraulic radius).
  DSurfaceArea GetMPSurfaceArea() const;
  DPoreVolume GetMPPoreVolume() const;
  DLength GetMPHydraulicRadius() const;
  DLength GetMPLargestThickness() const;
  DLength GetMPSmallestThickness() const;
  bool IsSummaryAvailable() const override;
  DSurfaceArea GetCumulativeArea() const override { return GetMPSurfaceArea(); }
  DPoreVolume GetCumulativeVolume() const override { return GetMPPoreVolume(); }
  DLength GetFirstWidth() const override { return GetMPSmallestThickness(); }
  DLength GetLastWidth() const override { return GetMPLargestThickness(); }
  DLength GetAverageWidth() const override { return GetMPHydraulicRadius(); }
  bool GetSPCValue(uint16_t variableId, double& value) const override;

  // Parts.
  uint16_t GetPartCount() const override;
  int GetPartKind(int page) const;
  void GetPartName(CStr& name, int partIndex) const override;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;
  static int GetPlotNameIndex(int plotKind);
  static int GetPlotMode(int nameIndex);
  static CStr MakeMPPartName(int nameIndex);
  static CStr GetOverlayName(int kind);
  static CStr GetMPColumnTitle(int choice);
  static CStr GetMPYAxisTitle(int mode);
  // The six column data of data set 0's result; false when a filler fails.
  bool BuildColumns();
  const std::vector<double>& GetColumnData(int position) const {
    return m_columnData[static_cast<size_t>(position) % 6];
  }

  // Options.
  int32_t GetThicknessCurve() const { return m_thicknessCurve; }
  void SetThicknessCurve(int32_t curve) { m_thicknessCurve = curve; }
  HalseyEquation& GetHalseyCurve() { return m_halsey; }
  HarkinsEquation& GetHarkinsJuraCurve() { return m_harkins; }
  const HalseyEquation& GetHalseyCurve() const { return m_halsey; }
  const HarkinsEquation& GetHarkinsJuraCurve() const { return m_harkins; }
  // Harkins-Jura unless the curve is 0.
  const Equation& GetThicknessEquation() const;
  uint16_t GetPartWord(int i) const { return m_reportParts[static_cast<size_t>(i) % kPartWords]; }
  void SetPartWord(int i, uint16_t value) { m_reportParts[static_cast<size_t>(i) % kPartWords] = value; }
  MPColumnArray& GetColumns() { return m_columns; }
  const MPColumnArray& GetColumns() const { return m_columns; }
  MPPlotData& GetPlotData(int i) { return m_plots[static_cast<size_t>(i) % kPlotCount]; }
  const MPPlotData& GetPlotData(int i) const { return m_plots[static_cast<size_t>(i) % kPlotCount]; }
  uint16_t GetLegacySummaryValue() const { return m_legacySummary; }

  // The members in their stored order, for the descriptions.
  const std::array<uint16_t, kPartWords>& GetReportParts() const { return m_reportParts; }
  const std::array<MPPlotData, kPlotCount>& GetPlots() const { return m_plots; }

 private:
  std::vector<int> PresentParts() const;
  int NameIndexOfPart(int kind) const;
  CReportDataItemBase* EmitTablePart(CReportPageData& page, CReportDataItemBase* anchor);
  CReportDataItemBase* EmitPlotPart(int kind, CReportPageData& page, const GADList& list, CReportDataItemBase* anchor);
  SReportCurve* AddResultCurve(CReportGraphData& graph, const MPPlotData& plot, int nameNumber, int dataSet, int series,
                               int axis) const;

  int32_t m_thicknessCurve = CThicknessFunction::kHarkinsJura;
  HalseyEquation m_halsey;
  HarkinsEquation m_harkins;
  std::array<uint16_t, kPartWords> m_reportParts{};
  MPColumnArray m_columns;
  std::array<MPPlotData, kPlotCount> m_plots;
  uint16_t m_legacySummary = 0;

  std::array<std::unique_ptr<SMPInput>, kMaxDataSets> m_inputs;
  std::array<std::unique_ptr<SMPResult>, kMaxDataSets> m_results;
  std::array<std::vector<double>, 6> m_columnData;
  std::array<uint8_t, kMaxDataSets> m_failed{};
  uint8_t m_errorPart = 0;
  CStr m_generalNote;
  std::array<CStr, kOverlayNotes> m_overlayNotes;
  CStr m_dataNote;
};

// Carries the MP settings of the older extended record over into an MP type; a record shorter than
// its fields converts nothing.
class COldMPReportConverter : public COldReportConverter {
 public:
  static constexpr size_t kFieldEnd = 398;

  explicit COldMPReportConverter(CMPMethodReportType& type) : m_type(type) {}
  void ConvertKvxRecord(const CStr& /*first*/, const CRecordBlock& /*record*/) override {}
  void ConvertExtendedRecord(const CStr& first, const CRecordBlock& record, const CStr& gasName) override;
  void ConvertBasicRecord(const CStr&, const CRecordBlock&, const CStr&) override {}

 private:
  CMPMethodReportType& m_type;
};

// Registers the descriptions of the MP plot record and report type once; answers true.
bool RegisterMPReportDescriptions();
// Installs the type's factory of the default report list.
void InstallMPReportType();
