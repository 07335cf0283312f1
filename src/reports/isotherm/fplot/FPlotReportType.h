// The f-plot report type (id 117, subset 327): the ratio of the sample's quantity adsorbed to a
// reference sample's at the same relative pressure, tabulated and plotted; its options and their
// record, the run over the data sets and its parts.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "gas/models/HVPoint.h"
#include "reports/isotherm/ComparisonReportType.h"

struct SReportCurve;

// One data set's comparison: the kept sample points and, entry by entry, the reference quantity.
struct SFPlotResult {
  std::vector<CHVPoint> isotherm;   // (relative pressure, quantity adsorbed)
  std::vector<CHVPoint> reference;  // (relative pressure, interpolated reference quantity)
};

class CFPlotReportType : public TComparisonReportType<CFPlotReportType> {
 public:
  static constexpr int kReportTypeId = 117;
  static constexpr uint32_t kOptionsTemplateId = 5277;
  static constexpr EComparisonKind kKind = EComparisonKind::FPlot;

  using TComparisonReportType::TComparisonReportType;

  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  // Run.
  // One data set against a reference table: 0, or the id of the error text.
  uint32_t CalculateDataSet(const GAD& set, const std::vector<CHVPoint>& reference, SFPlotResult& result) const;
  // Data set i's result of the last run; an empty one beyond it.
  const SFPlotResult& GetResult(size_t index) const;

  // Parts.
  SReportCurve* AddDataSetCurve(CReportGraphData& graph, size_t index, const SFPlotResult& result) const;

  // Options.
  const CFileSpec& GetReferenceFile() const { return m_referenceFile; }
  void SetReferenceFile(const CFileSpec& file) { m_referenceFile = file; }
  const CStr& GetReferenceText() const { return m_referenceText; }
  void SetReferenceText(const CStr& text) { m_referenceText = text; }

 private:
  void ClearResults() override { m_results.clear(); }
  bool RunDataSet(const GAD& set) override;
  void EnsureFirstResult(const GAD& set) override;
  void AddReferenceRows(CReportLabelValueTable& table) const override;
  CReportDataItemBase* EmitTabularPart(CReportPageData& page, CReportDataItemBase* anchor) override;
  CReportDataItemBase* EmitPlotPart(CReportPageData& page, const GADList& list, CReportDataItemBase* anchor) override;
  CStr CurveName(const GAD& set, const CFileSpec& referenceFile) const;

  CFileSpec m_referenceFile;
  CStr m_referenceText;

  std::vector<SFPlotResult> m_results;
};

void InstallFPlotReportType();
bool RegisterFPlotReportDescription();
