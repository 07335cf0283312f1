// The alpha-s report type (id 116, subset 326): the sample's quantity adsorbed against the alpha-s
// value of a reference isotherm at the same relative pressure, with a straight line fitted over an
// alpha-s range; its options and their record, the run over the data sets and its parts.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "calc/LinearRegression.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "gas/models/HVPoint.h"
#include "reports/framework/options/PlotData.h"
#include "reports/framework/types/ReportType.h"
#include "reports/isotherm/RunNotes.h"
#include "reports/spc/SPCValueSource.h"

class CReportGraphData;
class CReportLabelValueTable;

// One data set's alpha-s calculation.
struct SAlphaSResult {
  std::vector<CHVPoint> isotherm;    // (relative pressure, quantity adsorbed)
  std::vector<CHVPoint> alphaS;      // (alpha-s, quantity), (-1, -1) outside the reference
  std::vector<uint16_t> validFlags;  // 1 when the point has an alpha-s
  std::vector<uint16_t> fitFlags;    // 1 when the point is in the fit
  CLinearRegression fit;
  double densityFactor = 0.0;
  // More than one isotherm point and a valid fit.
  bool Succeeded() const { return isotherm.size() > 1 && fit.m_valid; }
};

class CAlphaSReportType : public CReportType, public CSPCValueSource {
 public:
  static constexpr int kReportTypeId = 116;
  static constexpr uint16_t kSubsetType = 326;
  static constexpr uint8_t kCurrentVersion = 5;
  static constexpr int kMaxDataSets = 26;
  static constexpr uint32_t kOptionsTemplateId = 5276;
  static constexpr uint32_t kInteractiveTemplateId = 5463;
  static constexpr size_t kMaxReferencePoints = 2500;
  enum EPart : int { kErrorPart = -1, kTabularPart = 0, kPlotPart = 1 };

  explicit CAlphaSReportType(CCoordSubset* owner);
  CAlphaSReportType(const CFileSpec& path, int hubMode);
  ~CAlphaSReportType() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CStr GetTypeKey() const override { return u"AlphaSReportType"; }
  CStr GetDisplayName() const override;
  CStr GetReportTitle() const { return GetDisplayName(); }
  int GetReportTypeId() const override { return kReportTypeId; }
  void GetTypeName(CStr& name) const override;
  int GetOptionsTemplateId() const override { return kOptionsTemplateId; }
  bool IsCalculationType() const override { return true; }
  bool IsPointSelectable() const override { return true; }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CAlphaSReportType(owner); }
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;

  // Run.
  bool IsPerDataSet() const override { return m_showPlot != 0 && m_plot.GetFlag(kPlotOverlay) != 0; }
  // One data set with the alpha-s options of its own sample; errors go to this object's list.
  SAlphaSResult CalculateDataSet(const GAD& set);
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  // Data set i's result of the last run; an empty one beyond it.
  const SAlphaSResult& GetResult(size_t index) const;
  const CLinearRegression& GetFitResult() const { return GetResult(0).fit; }
  DSurfaceArea0 GetReferenceArea() const { return DSurfaceArea0(m_referenceArea); }
  // The alpha-s surface area of data set 0. It needs the reference material's own quantity adsorbed
  // at relative pressure 0.4, which the normalised reference table does not hold: always false.
  bool ComputeSurfaceArea(DSurfaceArea0& area) const;
  // SPC variables 136 and 137 (alpha-s micropore and external areas): none without the alpha-s area.
  bool GetSPCValue(uint16_t variableId, double& value) const override;
  bool IsFailed(int i) const { return i >= 0 && i < kMaxDataSets && m_failed[static_cast<size_t>(i)] != 0; }
  bool HasRunFailed() const { return m_runFailed != 0; }

  // Parts.
  uint16_t GetPartCount() const override { return static_cast<uint16_t>(PresentParts().size()); }
  void GetPartName(CStr& name, int partIndex) const override;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;
  void FillResultsTable(CReportLabelValueTable& table) const;
  CReportDataItemBase* EmitTabularPart(CReportPageData& page, CReportDataItemBase* anchor);
  CReportDataItemBase* EmitPlotPart(CReportPageData& page, const GADList& list, CReportDataItemBase* anchor);
  void AddDataSetCurves(CReportGraphData& graph, size_t index, const CStr& title) const;

  // Options.
  std::vector<CHVPoint>& GetReferencePoints() { return m_reference; }
  const std::vector<CHVPoint>& GetReferencePoints() const { return m_reference; }
  double GetFitLow() const { return m_fitLow; }
  double GetFitHigh() const { return m_fitHigh; }
  void SetFitRange(double low, double high);
  uint16_t GetShowTabular() const { return m_showTabular; }
  uint16_t GetShowPlot() const { return m_showPlot; }
  void SetShowTabular(uint16_t on) { m_showTabular = on; }
  void SetShowPlot(uint16_t on) { m_showPlot = on; }
  CPlotData& GetPlotOptions() { return m_plot; }
  const CPlotData& GetPlotOptions() const { return m_plot; }
  // The members the option faces bind their fields to.
  double* FitLowData() { return &m_fitLow; }
  double* FitHighData() { return &m_fitHigh; }
  double* ReferenceAreaData() { return &m_referenceArea; }
  uint16_t* ShowTabularData() { return &m_showTabular; }
  uint16_t* ShowPlotData() { return &m_showPlot; }
  const CStr& GetReferenceName() const { return m_referenceName; }
  void SetReferenceName(const CStr& name) { m_referenceName = name; }
  double GetReferenceAreaValue() const { return m_referenceArea; }
  void SetReferenceArea(double area) { m_referenceArea = area; }

 private:
  std::vector<int> PresentParts() const;

  std::vector<CHVPoint> m_reference;
  double m_fitLow = 0.2;
  double m_fitHigh = 0.4;
  uint16_t m_showTabular = 1;
  uint16_t m_showPlot = 1;
  CPlotData m_plot;
  CStr m_referenceName;
  double m_referenceArea = 0.0;

  std::vector<SAlphaSResult> m_results;
  uint8_t m_runFailed = 0;
  std::array<uint8_t, kMaxDataSets> m_failed{};
  CRunNotes m_notes;
};

void InstallAlphaSReportType();
bool RegisterAlphaSReportDescription();
