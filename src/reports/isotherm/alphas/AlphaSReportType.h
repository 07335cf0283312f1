// The alpha-s report type (id 116, subset 326): the sample's quantity adsorbed against the alpha-s
// value of a reference isotherm at the same relative pressure, with a straight line fitted over an
// alpha-s range; its options and their record, the run over the data sets and its parts.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/LinearRegression.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "gas/models/HVPoint.h"
#include "reports/isotherm/ComparisonReportType.h"
#include "reports/spc/SPCValueSource.h"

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

class CAlphaSReportType : public TComparisonReportType<CAlphaSReportType>, public CSPCValueSource {
 public:
  static constexpr int kReportTypeId = 116;
  static constexpr uint32_t kOptionsTemplateId = 5276;
  static constexpr uint32_t kInteractiveTemplateId = 5463;
  static constexpr EComparisonKind kKind = EComparisonKind::AlphaS;

  using TComparisonReportType::TComparisonReportType;

  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CStr GetReportTitle() const { return GetDisplayName(); }

  // Run.
  // One data set with the alpha-s options of its own sample; errors go to this object's list.
  SAlphaSResult CalculateDataSet(const GAD& set);
  // Data set i's result of the last run; an empty one beyond it.
  const SAlphaSResult& GetResult(size_t index) const;
  const CLinearRegression& GetFitResult() const { return GetResult(0).fit; }
  DSurfaceArea0 GetReferenceArea() const { return DSurfaceArea0(m_referenceArea); }
  // The alpha-s surface area of data set 0. It needs the reference material's own quantity adsorbed
  // at relative pressure 0.4, which the normalised reference table does not hold: always false.
  bool ComputeSurfaceArea(DSurfaceArea0& area) const;
  // SPC variables 136 and 137 (alpha-s micropore and external areas): none without the alpha-s area.
  bool GetSPCValue(uint16_t variableId, double& value) const override;

  // Parts.
  void FillResultsTable(CReportLabelValueTable& table) const;
  CReportDataItemBase* EmitTabularPart(CReportPageData& page, CReportDataItemBase* anchor) override;
  CReportDataItemBase* EmitPlotPart(CReportPageData& page, const GADList& list, CReportDataItemBase* anchor) override;
  void AddDataSetCurves(CReportGraphData& graph, size_t index, const CStr& title) const;

  // Options.
  double GetFitLow() const { return m_fitLow; }
  double GetFitHigh() const { return m_fitHigh; }
  void SetFitRange(double low, double high);
  // The members the option faces bind their fields to.
  double* FitLowData() { return &m_fitLow; }
  double* FitHighData() { return &m_fitHigh; }
  double* ReferenceAreaData() { return &m_referenceArea; }
  const CStr& GetReferenceName() const { return m_referenceName; }
  void SetReferenceName(const CStr& name) { m_referenceName = name; }
  double GetReferenceAreaValue() const { return m_referenceArea; }
  void SetReferenceArea(double area) { m_referenceArea = area; }

 private:
  void ClearResults() override { m_results.clear(); }
  bool RunDataSet(const GAD& set) override;
  void EnsureFirstResult(const GAD& set) override;
  void AddReferenceRows(CReportLabelValueTable& table) const override;

  double m_fitLow = 0.2;
  double m_fitHigh = 0.4;
  CStr m_referenceName;
  double m_referenceArea = 0.0;

  std::vector<SAlphaSResult> m_results;
};

void InstallAlphaSReportType();
bool RegisterAlphaSReportDescription();
