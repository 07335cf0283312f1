// The f-plot report type (id 117, subset 327): the ratio of the sample's quantity adsorbed to a
// reference sample's at the same relative pressure, tabulated and plotted; its options and their
// record, the run over the data sets and its parts.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "gas/models/HVPoint.h"
#include "reports/framework/options/PlotData.h"
#include "reports/framework/types/ReportType.h"
#include "reports/isotherm/RunNotes.h"

class CReportGraphData;
struct SReportCurve;

// One data set's comparison: the kept sample points and, entry by entry, the reference quantity.
struct SFPlotResult {
  std::vector<CHVPoint> isotherm;   // (relative pressure, quantity adsorbed)
  std::vector<CHVPoint> reference;  // (relative pressure, interpolated reference quantity)
};

class CFPlotReportType : public CReportType {
 public:
  static constexpr int kReportTypeId = 117;
  static constexpr uint16_t kSubsetType = 327;
  static constexpr uint8_t kCurrentVersion = 4;
  static constexpr int kMaxDataSets = 26;
  static constexpr uint32_t kOptionsTemplateId = 5277;
  static constexpr size_t kMaxReferencePoints = 2500;
  enum EPart : int { kErrorPart = -1, kTabularPart = 0, kPlotPart = 1 };

  explicit CFPlotReportType(CCoordSubset* owner);
  CFPlotReportType(const CFileSpec& path, int hubMode);
  ~CFPlotReportType() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CStr GetTypeKey() const override { return u"FPlotReportType"; }
  CStr GetDisplayName() const override;
  int GetReportTypeId() const override { return kReportTypeId; }
  void GetTypeName(CStr& name) const override;
  int GetOptionsTemplateId() const override { return kOptionsTemplateId; }
  bool IsCalculationType() const override { return true; }
  bool IsPointSelectable() const override { return true; }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CFPlotReportType(owner); }
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;

  // Run.
  bool IsPerDataSet() const override { return m_showPlot != 0 && m_plot.GetFlag(kPlotOverlay) != 0; }
  // One data set against a reference table: 0, or the id of the error text.
  uint32_t CalculateDataSet(const GAD& set, const std::vector<CHVPoint>& reference, SFPlotResult& result) const;
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  // Data set i's result of the last run; an empty one beyond it.
  const SFPlotResult& GetResult(size_t index) const;
  bool IsFailed(int i) const { return i >= 0 && i < kMaxDataSets && m_failed[static_cast<size_t>(i)] != 0; }
  bool HasRunFailed() const { return m_runFailed != 0; }

  // Parts.
  uint16_t GetPartCount() const override { return static_cast<uint16_t>(PresentParts().size()); }
  void GetPartName(CStr& name, int partIndex) const override;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;
  SReportCurve* AddDataSetCurve(CReportGraphData& graph, size_t index, const SFPlotResult& result) const;

  // Options.
  std::vector<CHVPoint>& GetReferencePoints() { return m_reference; }
  const std::vector<CHVPoint>& GetReferencePoints() const { return m_reference; }
  const CFileSpec& GetReferenceFile() const { return m_referenceFile; }
  void SetReferenceFile(const CFileSpec& file) { m_referenceFile = file; }
  const CStr& GetReferenceText() const { return m_referenceText; }
  void SetReferenceText(const CStr& text) { m_referenceText = text; }
  // The members the option faces bind their fields to.
  uint16_t* ShowTabularData() { return &m_showTabular; }
  uint16_t* ShowPlotData() { return &m_showPlot; }
  uint16_t GetShowTabular() const { return m_showTabular; }
  uint16_t GetShowPlot() const { return m_showPlot; }
  void SetShowTabular(uint16_t on) { m_showTabular = on; }
  void SetShowPlot(uint16_t on) { m_showPlot = on; }
  CPlotData& GetPlotOptions() { return m_plot; }
  const CPlotData& GetPlotOptions() const { return m_plot; }

 private:
  std::vector<int> PresentParts() const;
  CReportDataItemBase* EmitTabularPart(CReportPageData& page, CReportDataItemBase* anchor);
  CReportDataItemBase* EmitPlotPart(CReportPageData& page, const GADList& list, CReportDataItemBase* anchor);
  CStr CurveName(const GAD& set, const CFileSpec& referenceFile) const;

  std::vector<CHVPoint> m_reference;
  CFileSpec m_referenceFile;
  CStr m_referenceText;
  uint16_t m_showTabular = 1;
  uint16_t m_showPlot = 1;
  CPlotData m_plot;

  std::vector<SFPlotResult> m_results;
  uint8_t m_runFailed = 0;
  std::array<uint8_t, kMaxDataSets> m_failed{};
  CRunNotes m_notes;
};

void InstallFPlotReportType();
bool RegisterFPlotReportDescription();
