// The isotherm report type (id 102, subset 313): the measured isotherm of a sample and its overlays as
// an error part, a tabular report and five plots; its options, their record and the preparation of the
// data sets of a run.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/numbers/TypedNumberDefs.h"
#include "reports/framework/options/PlotData.h"
#include "reports/framework/types/ReportType.h"
#include "reports/isotherm/IsothermDataSet.h"
#include "reports/render/text/UnitAwareText.h"

class CReportGraphData;
class CGasAdsSample;
struct SReportCurve;

// One curve of one branch of one data set in an isotherm plot.
struct SBranchCurveRequest {
  CReportGraphData* graph = nullptr;
  SReportCurve* twin = nullptr;  // the new curve becomes its linked twin
  bool adsorption = true;
  bool single = true;  // the plot shows one data set only
  CGasAdsSample* sample = nullptr;
  const SIsothermDataSet* record = nullptr;
  int colorIndex = 0;
  int markerIndex = 0;
  uint16_t cycle = 0;
  int drawStyle = 3;
  double factor = 1.0;
  double molarMass = 28.01;
  int kind = 0;
  // Point range in the record's tables; both 0 is the branch.
  size_t first = 0;
  size_t last = 0;
  int yAxis = 0;  // 0 is 2
};

// "hh:mm" of the minutes; empty for 0.
CStr FormatElapsedMinutes(uint32_t minutes);
// A heading or axis title whose first argument is the quantity's current unit label (a placeholder, so
// that it follows a change of units), followed by the fixed rest.
SUnitAwareText UnitTitle(uint32_t id, const TFormattedNumeric<double>& quantity, const CStr& rest = CStr());

class CIsothermReportType : public CReportType {
 public:
  static constexpr int kReportTypeId = 102;
  static constexpr uint16_t kSubsetType = 313;
  static constexpr uint8_t kCurrentVersion = 7;
  static constexpr int kPlotCount = 5;
  static constexpr int kPartFlagCount = 6;
  static constexpr int kMaxDataSets = 26;
  static constexpr int kOverlayHeadings = 25;
  static constexpr uint32_t kOptionsTemplateId = 5159;

  enum EIsothermEnum : int32_t { kAdsorption = 0, kDesorption = 1 };
  enum EIsothermReportEnum : int32_t {
    kTabularReport = 0,
    kLinearRelativePlot = 1,
    kLogRelativePlot = 2,
    kLinearAbsolutePlot = 3,
    kLogAbsolutePlot = 4,
    kWeightPercentPlot = 5
  };
  enum EIsothermTabularOptions : int32_t { kTimeColumn = 0, kIntervalColumn = 1, kWeightPercentColumn = 2 };
  enum EIsothermVolAdsEnum : int16_t { kAsMeasured = 0, kPerBetArea = 1, kPerEnteredArea = 2 };
  enum EInterPlotType : int16_t { kInterRelative = 0, kInterAbsolute = 1, kInterWeightPercent = 2 };

  // The label texts of the enumerations' values; another value gives string 3433.
  static CStr BranchLabel(int32_t value);
  static CStr PartLabel(int32_t value);
  static CStr TabularLabel(int32_t value);
  static CStr QuantityBasisLabel(int32_t value);
  static CStr InterPlotLabel(int32_t value);

  explicit CIsothermReportType(CCoordSubset* owner);
  CIsothermReportType(const CFileSpec& path, int hubMode);
  ~CIsothermReportType() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CStr GetTypeKey() const override { return u"IsothermReportType"; }
  CStr GetDisplayName() const override;
  uint16_t HasOptionsPage() const override { return 1; }
  uint16_t GetPlotCount() const override { return 1; }
  int GetReportTypeId() const override { return kReportTypeId; }
  void GetTypeName(CStr& name) const override;
  int GetOptionsTemplateId() const override { return kOptionsTemplateId; }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CIsothermReportType(owner); }
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;

  uint16_t GetPartCount() const override;
  void GetPartName(CStr& name, int partIndex) const override;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;
  bool IsPerDataSet() const override;
  bool IsPointSelectable() const override { return true; }
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  void CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const override;

  // The factor of data set i's quantities adsorbed; false when it has none (no isotherm options in its
  // sample, no area, or an area that is not above 0).
  bool GetQuantityFactor(const GADList& list, int i, double& factor) const;
  // The molar mass for weight percent: the adsorptive's, or this type's option when the adsorptive holds
  // the default of a gas other than N2. The sample is not changed.
  double GetAdsorbateMolarMass(const GADList& list, int i) const;
  // The tabular part: the used points of data set 0 with the Po readings interleaved by minute.
  CReportDataItemBase* EmitTablePart(CReportPageData& page, const GADList& list, CReportDataItemBase* after);
  // A plot part of the kind (0 to 4) with the plot's options.
  CReportDataItemBase* EmitPlotPart(CReportPageData& page, const GADList& list, CReportDataItemBase* after,
                                    const CPlotData& plot, int kind);
  // None when a desorption branch has fewer than 2 points.
  SReportCurve* AddBranchCurve(const SBranchCurveRequest& request) const;
  // The legs of a data set with loops after the main isotherm, in a one-data-set plot.
  void AddCycleCurves(SBranchCurveRequest request) const;
  // Options of a sample made from an imported isotherm; relative says whether it has relative pressures.
  void SetDefaultsForImportedData(bool relative) override;
  // The range graph of the interactive windows: axes 1 (relative or absolute pressure) and 2 (quantity
  // adsorbed) and one curve of the branch's points for data set 0, or every data set with overlays.
  void PlotRangeGraph(CReportGraphData& graph, const GADList& list, bool adsorption, bool relative,
                      bool overlays) const;
  // Re-labels axes 1 and 2 for relative or absolute pressure and redraws the curves of count data sets.
  void ReplotRangeGraph(CReportGraphData& graph, const GADList& list, bool absolute, uint16_t count,
                        bool adsorption) const;

  // Options.
  CPlotData& GetPlotOptions(int plot) { return m_plots[static_cast<size_t>(ClampPlot(plot) - 1)]; }
  const CPlotData& GetPlotOptions(int plot) const { return m_plots[static_cast<size_t>(ClampPlot(plot) - 1)]; }
  uint16_t GetTableColumn(int column) const { return m_tableColumns[static_cast<size_t>(column % 3)]; }
  void SetTableColumn(int column, bool on) { m_tableColumns[static_cast<size_t>(column % 3)] = on ? 1 : 0; }
  int16_t GetQuantityBasis() const { return m_quantityBasis; }
  void SetQuantityBasis(int16_t basis) { m_quantityBasis = basis; }
  DSurfaceArea& GetSurfaceArea() { return m_surfaceArea; }
  const DSurfaceArea& GetSurfaceArea() const { return m_surfaceArea; }
  bool IsBranchOn(int branch) const { return m_branches[static_cast<size_t>(branch & 1)] != 0; }
  void SetBranch(int branch, bool on) { m_branches[static_cast<size_t>(branch & 1)] = on ? 1 : 0; }
  bool IsPartOn(int part) const { return m_parts[static_cast<size_t>(part % kPartFlagCount)] != 0; }
  void SetPart(int part, bool on) { m_parts[static_cast<size_t>(part % kPartFlagCount)] = on ? 1 : 0; }
  DAdsorbateMolWeight& GetMolarMass() { return m_molarMass; }
  const DAdsorbateMolWeight& GetMolarMass() const { return m_molarMass; }
  int16_t GetInterPlotType() const { return m_interPlotType; }
  void SetInterPlotType(int16_t type) { m_interPlotType = type; }
  int16_t* InterPlotTypeData() { return &m_interPlotType; }
  // The members the option fields bind to.
  uint16_t* PartData(int part) { return &m_parts[static_cast<size_t>(part % kPartFlagCount)]; }
  uint16_t* BranchData(int branch) { return &m_branches[static_cast<size_t>(branch & 1)]; }
  uint16_t* TableColumnData(int column) { return &m_tableColumns[static_cast<size_t>(column % 3)]; }
  int16_t* QuantityBasisData() { return &m_quantityBasis; }

  // Run state.
  bool HasErrorPart() const { return m_errorPart != 0; }
  bool IsPlottable() const { return m_plottable != 0; }
  bool IsFailed(int i) const { return i >= 0 && i < kMaxDataSets && m_failed[static_cast<size_t>(i)] != 0; }
  const SIsothermDataSet* GetDataSet(int i) const;
  bool IsVersionBelow6() const { return m_versionBelow6 != 0; }

 private:
  static int ClampPlot(int plot) { return plot < 1 ? 1 : plot > kPlotCount ? kPlotCount : plot; }
  // The parts present in this run, in order: -1 the error part, 0 the tabular report, 1 to 5 the plots.
  std::vector<int> PresentParts() const;
  void ReadOlder(CDataArchive& archive, uint8_t version);
  void TransferCurrent(CDataArchive& archive);
  void AppendHeading(const GADList& list, uint32_t i);
  bool CheckDataSet(const GAD& set, uint32_t i);
  void ClearRunState();

  std::array<CPlotData, kPlotCount> m_plots;
  std::array<uint16_t, 3> m_tableColumns{};
  int16_t m_quantityBasis = 0;
  DSurfaceArea m_surfaceArea;
  std::array<uint16_t, 2> m_branches{};
  std::array<uint16_t, kPartFlagCount> m_parts{};
  DAdsorbateMolWeight m_molarMass;
  int16_t m_interPlotType = 0;

  std::array<std::unique_ptr<SIsothermDataSet>, kMaxDataSets> m_dataSets;
  uint16_t m_errorPart = 0;
  std::array<uint8_t, kMaxDataSets> m_failed{};
  uint8_t m_plottable = 0;
  uint8_t m_versionBelow6 = 0;
  CStr m_sampleHeading;
  std::array<CStr, kOverlayHeadings> m_overlayHeadings;
  CStr m_allClearText;
};

// Installs the isotherm report type's factory of the default report list and registers its member
// descriptions.
void InstallIsothermReportType();
// Registers the member descriptions of the isotherm options once; later calls do nothing.
bool RegisterIsothermReportDescription();
