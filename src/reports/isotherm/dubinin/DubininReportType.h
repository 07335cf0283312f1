// The Dubinin report type (id 109, subset 319): the Radushkevich and Astakhov micropore methods over the
// sample and its overlays; options and record in every version, the legacy converter, the run, the two
// results tables with their selectable columns, the transform and distribution plots, the validation
// row, the values offered to the summary and the services of the interactive editor.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/numbers/TypedNumberDefs.h"
#include "reports/framework/columns/ColumnArray.h"
#include "reports/framework/options/AdsParameters.h"
#include "reports/framework/options/PlotData.h"
#include "reports/framework/options/PlotDataVariants.h"
#include "reports/framework/types/OldReportConverter.h"
#include "reports/framework/types/ReportType.h"
#include "reports/isotherm/dubinin/DubininCalc.h"
#include "reports/isotherm/RunNotes.h"
#include "reports/spc/SPCValueSource.h"

class CReportGraphData;
class CReportLabelValueTable;
struct SReportCurve;
struct SReportGraphAxis;

class CDubininReportType : public CReportType, public CSPCValueSource {
 public:
  static constexpr int kReportTypeId = 109;
  static constexpr uint16_t kSubsetType = 319;
  static constexpr uint8_t kCurrentVersion = 5;
  static constexpr int kMaxDataSets = 26;
  static constexpr uint32_t kOptionsTemplateId = 5165;
  enum EMethodFlag : int { kAstakhov = 0, kRadushkevich = 1, kFitExponent = 2 };
  enum EPartFlag : int { kTable = 0, kTransformPlot = 1, kDistributionPlot = 2, kSummary = 3 };
  enum EPartKind : int {
    kRadushkevichTablePart = 0,
    kAstakhovTablePart = 1,
    kRadushkevichPlotPart = 2,
    kAstakhovPlotPart = 3,
    kDistributionPlotPart = 4,
    kErrorPart = 5
  };

  explicit CDubininReportType(CCoordSubset* owner);
  CDubininReportType(const CFileSpec& path, int hubMode);
  ~CDubininReportType() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CStr GetTypeKey() const override { return u"DubininReportType"; }
  CStr GetDisplayName() const override;
  CStr GetReportTitle() const;
  // A window of each method: 0 Radushkevich, 1 Astakhov.
  int GetInteractiveEntryCount() const override { return 2; }
  CStr GetInteractiveEntryName(int entry) const override;
  void GetTypeName(CStr& name) const override { name = GetDisplayName(); }
  int GetReportTypeId() const override { return kReportTypeId; }
  int GetOptionsTemplateId() const override { return kOptionsTemplateId; }
  bool IsCalculationType() const override { return true; }
  bool IsPointSelectable() const override { return true; }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CDubininReportType(owner); }
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;
  void CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const override;
  // The selected-in-report-list words of the summary's legacy row switches (both Dubinin slots).
  void MarkOldOptions(bool selected) override;

  // Run.
  bool IsPerDataSet() const override;
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  bool PrepareDataSets(const GADList& list, uint32_t count);
  bool ComputeDataSet(const GAD& set, size_t index);
  const SDubininResults* GetResults(size_t index) const;
  const SDubininInput* GetInput(size_t index) const;
  bool IsFailed(int i) const { return i >= 0 && i < kMaxDataSets && m_failed[static_cast<size_t>(i)] != 0; }
  bool HasRunFailed() const { return m_runFailed != 0; }
  double GetLastExponent() const { return m_calc.GetLastExponent(); }

  // Parts.
  uint16_t GetPartCount() const override;
  int GetPartKind(int partIndex) const;
  void GetPartName(CStr& name, int partIndex) const override;
  CStr GetPartTitle(int kind) const;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;
  bool BuildColumnData();
  void CompactShownColumns();
  CStr GetColumnHeading(int id, bool astakhov) const;
  void SetPlotAxisTitles(SReportGraphAxis& x, SReportGraphAxis& y, int kind) const;
  void FillTransformCurve(SReportCurve& curve, int kind, size_t i) const;
  void FillDistributionCurve(SReportCurve& curve, size_t i) const;

  // Validation: a point range spanning less than two decades of relative pressure.
  static bool IsNarrowRange(double minimum, double maximum);
  bool FailsValidation(const GADList& list) const override;
  CReportDataItemBase* AddValidationItems(CReportPageData& page, const GADList& list,
                                          CReportDataItemBase* after) override;
  bool AppendValidationRow(CReportLabelValueTable* table) const;

  // Summary values of data set 0.
  DSurfaceArea GetRadushkevichArea() const;
  DVolumeAds GetRadushkevichVolume() const;
  DSurfaceArea GetAstakhovArea() const;
  DPoreVolume GetAstakhovVolume() const;
  // SPC variables 127, 128 (Radushkevich area and micropore volume), 129, 130 (Astakhov area and limiting
  // capacity), each while its method's line was fitted.
  bool GetSPCValue(uint16_t variableId, double& value) const override;

  // Interactive services.
  double ForwardTransform(double x, bool astakhov) const;
  double InverseTransform(double y, bool astakhov) const;
  void SetMethodRange(bool astakhov, double minimum, double maximum);
  void BuildInteractivePlot(CReportGraphData& graph, const GADList& list, bool astakhov) const;
  void RefreshPlotCurves(CReportGraphData& graph, const GADList& list, bool astakhov) const;
  void AppendInteractiveResults(CReportLabelValueTable& table, int method) const;

  // Options.
  std::array<uint16_t, 3> m_methodFlags{1, 0, 1};
  std::array<uint16_t, 4> m_partFlags{1, 0, 0, 0};
  double m_fixedExponent = 2.0;
  CPlotData m_distributionPlot;
  CDubXIsoPlotData m_transformPlot;
  double m_radushkevichMin = 0.0, m_radushkevichMax = 0.0;
  double m_astakhovMin = 0.0, m_astakhovMax = 0.0;
  CDUBColumnArray m_columns;
  AdsParameters m_affinity;

 private:
  CReportDataItemBase* EmitTable(CReportPageData& page, CReportDataItemBase* anchor, bool astakhov);
  CReportDataItemBase* EmitPlot(CReportPageData& page, const GADList& list, CReportDataItemBase* anchor, int kind);
  double CurrentExponent(bool astakhov) const;

  CDUBColumnArray m_shownColumns;
  std::vector<std::unique_ptr<SDubininInput>> m_inputs;
  std::vector<std::unique_ptr<SDubininResults>> m_results;
  CDubininCalc m_calc;
  CRunNotes m_notes;
  uint8_t m_runFailed = 0;
  std::array<uint8_t, kMaxDataSets> m_failed{};
};

// The second-generation legacy record: methods, exponent, parts, columns, the affinity coefficient of the
// sample's adsorptive and the distribution plot's settings; the other generations convert nothing.
class COldDubininReportConverter : public COldReportConverter {
 public:
  explicit COldDubininReportConverter(CDubininReportType& type) : m_type(type) {}
  void ConvertKvxRecord(const CStr&, const CRecordBlock&) override {}
  void ConvertExtendedRecord(const CStr& first, const CRecordBlock& record, const CStr& gasName) override;
  void ConvertBasicRecord(const CStr&, const CRecordBlock&, const CStr&) override {}

 private:
  CDubininReportType& m_type;
};

void InstallDubininReportType();
bool RegisterDubininReportDescription();
