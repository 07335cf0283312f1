// The BET surface-area report type (id 103, subset 311): its options and their record, the BET fit of
// every data set of a run with its messages and validation checks, and its parts (error part, tabular
// report, BET transform plot, isotherm fit plot).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "calc/BETCalculation.h"
#include "conditions/pressure/PressureTable.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "gas/models/HVPoint.h"
#include "reports/framework/types/OldReportConverter.h"
#include "reports/framework/types/ReportType.h"
#include "reports/isotherm/SurfaceAreaSource.h"
#include "reports/spc/SPCValueSource.h"

class CReportLabelValueTable;
class CReportGraphData;
struct SReportCurve;

class CBETReportType : public CReportType, public CSurfaceAreaSource, public CSPCValueSource {
 public:
  static constexpr int kReportTypeId = 103;
  static constexpr uint16_t kSubsetType = 311;
  static constexpr uint8_t kCurrentVersion = 7;
  static constexpr int kMaxDataSets = 26;
  static constexpr int kOverlayNotes = 25;
  static constexpr uint32_t kOptionsTemplateId = 5112;
  static constexpr uint32_t kInteractiveTemplateId = 5452;

  enum FlagEnum : int {
    TransformAutoX = 0,
    TransformAutoY = 1,
    TransformOverlay = 2,
    IsothermOverlay = 3,
    IsothermAutoX = 4,
    IsothermAutoY = 5,
    kFlagCount = 6
  };
  enum BaseReportEnum : int {
    ShowTabular = 0,
    ShowTransformPlot = 1,
    ShowIsothermPlot = 2,
    IncludeInSummary = 3,
    kPartFlagCount = 4
  };
  enum ScaleEnum : int {
    TransformAxisMin = 0,
    TransformAxisMax = 1,
    IsothermAxisMin = 2,
    IsothermAxisMax = 3,
    kCornerCount = 4
  };
  // Point flags of the calculation input.
  enum EPointFlag : uint16_t { kPresent = 1, kConsidered = 2, kFitted = 4, kInterpolated = 8 };
  // The parts in emit order; the error part only after a failure.
  enum EPart : int { kErrorPart = -1, kTabularPart = 0, kTransformPart = 1, kIsothermPart = 2 };

  // Element labels of the member descriptions; another index gives string 3433.
  static CStr FlagLabel(int32_t index);
  static CStr PartLabel(int32_t index);
  static CStr ScaleLabel(int32_t index);

  explicit CBETReportType(CCoordSubset* owner);
  CBETReportType(const CFileSpec& path, int hubMode);
  ~CBETReportType() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CStr GetTypeKey() const override { return u"CBETReportType"; }
  CStr GetDisplayName() const override;
  CStr GetReportTitle() const;
  int GetReportTypeId() const override { return kReportTypeId; }
  void GetTypeName(CStr& name) const override;
  int GetOptionsTemplateId() const override { return kOptionsTemplateId; }
  bool IsCalculationType() const override { return true; }
  bool IsPointSelectable() const override { return true; }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CBETReportType(owner); }
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;
  void CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const override;
  // The selected word of the summary's legacy switches.
  void MarkOldOptions(bool selected) override;

  // Run.
  bool IsPerDataSet() const override;
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  // The input of one data set with this object's options and the fit ranges of the data set's own
  // sample's BET options.
  // The notes of the build go to notes when given.
  SBETInput BuildCalculationInput(const GAD& set, std::vector<uint32_t>* notes = nullptr) const;
  // The pressure table covers the data set's isotherm (always when the table is not in use).
  bool CheckPressureTableCoverage(const GAD& set) const;
  // Data set i's result; the shared empty result beyond the run's results.
  const CNumBETCalculation& GetResult(size_t index) const;
  double GetFirstSurfaceArea() const { return GetResult(0).m_surfaceArea; }
  double ComputeSurfaceArea(const GAD& set) const override;
  // SPC variables 108 (area), 119 (C), 120 (Qm), 121 (r) of data set 0.
  bool GetSPCValue(uint16_t variableId, double& value) const override;
  void GetResultValues(std::vector<std::pair<CStr, double>>& values, int dataSetIndex) override;
  bool IsFailed(int i) const { return i >= 0 && i < kMaxDataSets && m_failed[static_cast<size_t>(i)] != 0; }
  bool HasErrorPart() const { return m_errorPart != 0; }

  // Validation.
  CReportDataItemBase* AddValidationItems(CReportPageData& page, const GADList& list,
                                          CReportDataItemBase* after) override;
  bool FailsValidation(const GADList& list) const override;
  // Each check flags a problem of the result; with a table it adds its row, its note and a blank row.
  static bool CheckBETConstant(const CNumBETCalculation& result, CReportLabelValueTable* table);
  static bool CheckCorrelation(const CNumBETCalculation& result, CReportLabelValueTable* table);
  static bool CheckSurfaceArea(const CNumBETCalculation& result, CReportLabelValueTable* table);
  static bool CheckPressureRange(const CNumBETCalculation& result, CReportLabelValueTable* table);

  // Parts.
  uint16_t GetPartCount() const override { return static_cast<uint16_t>(PresentParts().size()); }
  void GetPartName(CStr& name, int partIndex) const override;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;
  CReportDataItemBase* EmitTabularPart(CReportPageData& page, CReportDataItemBase* anchor);
  CReportDataItemBase* EmitTransformPlot(CReportPageData& page, const GADList& list, CReportDataItemBase* anchor);
  CReportDataItemBase* EmitIsothermPlot(CReportPageData& page, const GADList& list, CReportDataItemBase* anchor);
  SReportCurve* AddTransformCurves(CReportGraphData& graph, size_t i, const SUnitAwareText& title) const;
  SReportCurve* AddIsothermCurves(CReportGraphData& graph, size_t i, const SUnitAwareText& title) const;

  // Options.
  uint16_t GetFlag(int flag) const { return m_flags[static_cast<size_t>(flag) % kFlagCount]; }
  void SetFlag(int flag, uint16_t value) { m_flags[static_cast<size_t>(flag) % kFlagCount] = value; }
  uint16_t GetPart(int part) const { return m_parts[static_cast<size_t>(part) % kPartFlagCount]; }
  void SetPart(int part, uint16_t value) { m_parts[static_cast<size_t>(part) % kPartFlagCount] = value; }
  const CHVPoint& GetCorner(int corner) const { return m_corners[static_cast<size_t>(corner) % kCornerCount]; }
  void SetCorner(int corner, const CHVPoint& point) { m_corners[static_cast<size_t>(corner) % kCornerCount] = point; }
  CPressureTable& GetPressureTable() { return m_pressureTable; }
  const CPressureTable& GetPressureTable() const { return m_pressureTable; }
  double GetFitRangeStart() const { return m_fitStart.GetValue(); }
  double GetFitRangeEnd() const { return m_fitEnd.GetValue(); }
  // Unchanged: no clamping, no ordering (the interactive editor's fit range).
  void SetFitRange(double start, double end);
  // The members the option faces bind their fields to.
  uint16_t* FlagData(int flag) { return &m_flags[static_cast<size_t>(flag) % kFlagCount]; }
  uint16_t* PartData(int part) { return &m_parts[static_cast<size_t>(part) % kPartFlagCount]; }
  CHVPoint& CornerData(int corner) { return m_corners[static_cast<size_t>(corner) % kCornerCount]; }
  DPressureRel& FitStartData() { return m_fitStart; }
  DPressureRel& FitEndData() { return m_fitEnd; }
  uint16_t GetUsePressureTable() const { return m_usePressureTable; }
  void SetUsePressureTable(uint16_t use) { m_usePressureTable = use; }

 private:
  std::vector<int> PresentParts() const;
  void ReadOlder(CDataArchive& archive, uint8_t version);
  void AddNotes(const GADList& list, uint32_t i);
  bool AllDataSetsInRun() const;

  std::array<uint16_t, kFlagCount> m_flags{};
  std::array<uint16_t, kPartFlagCount> m_parts{};
  std::array<CHVPoint, kCornerCount> m_corners{};
  CPressureTable m_pressureTable;
  DPressureRel m_fitStart;
  DPressureRel m_fitEnd;
  uint16_t m_usePressureTable = 0;

  std::vector<std::shared_ptr<CNumBETCalculation>> m_results;
  std::array<uint8_t, kMaxDataSets> m_failed{};
  uint8_t m_errorPart = 0;
  CStr m_sampleNote;
  std::array<CStr, kOverlayNotes> m_overlayFileNotes;
  CStr m_overlayNote;
};

// The legacy-options converter of the BET type: it fills the object it was made on.
class COldBETReportConverter : public COldReportConverter {
 public:
  explicit COldBETReportConverter(CBETReportType& type);
  void ConvertKvxRecord(const CStr& first, const CRecordBlock& record) override;
  void ConvertExtendedRecord(const CStr& first, const CRecordBlock& record, const CStr& third) override;
  void ConvertBasicRecord(const CStr& first, const CRecordBlock& record, const CStr& third) override;

 private:
  void ConvertFlagsAndCorners(const CRecordBlock& record, size_t tabular, size_t transform, size_t summary,
                              size_t floats);
  CBETReportType& m_type;
};

// Installs the BET type's factory of the default report list and its member descriptions.
void InstallBETReportType();
bool RegisterBETReportDescription();
