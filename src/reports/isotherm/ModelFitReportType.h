// The base of the isotherm-model report types (Freundlich, Temkin): the options they share (monolayer
// capacity, parts shown, the model and isotherm plots, three auxiliary flags), the run over the data sets
// with its messages and failure flags, the order and names of the parts, the two validation rows and the
// skeleton of the plots.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "gas/models/HVPoint.h"
#include "persistence/containers/Meta.h"
#include "reports/framework/options/PlotData.h"
#include "reports/framework/types/ReportDescriptions.h"
#include "reports/framework/types/ReportType.h"
#include "reports/render/text/UnitAwareText.h"

class CDataSetColumn;
class CLinearRegression;
class CReportGraphData;
class CReportTableData;
class CReportLabelValueTable;
struct SReportCurve;
struct SReportGraphAxis;
struct SUnitAwareText;

class CModelFitReportType : public CReportType {
 public:
  static constexpr int kMaxDataSets = 26;
  enum EPartKind : int { kFailurePart = 0, kTablePart = 1, kModelPart = 2, kIsothermPart = 3 };

  CModelFitReportType(CCoordSubset* owner) : CReportType(owner, 0) {}
  CModelFitReportType(const CFileSpec& path, int hubMode) : CReportType(path, hubMode, 0) {}

  // The title of the options and validation tables.
  virtual CStr GetReportTitle() const = 0;
  bool IsCalculationType() const override { return true; }
  bool IsPointSelectable() const override { return true; }
  void GetTypeName(CStr& name) const override { name = GetDisplayName(); }
  bool IsPerDataSet() const override;
  // Clears the results, then computes data set after data set: a failed sample ends the run (false), a
  // failed overlay is only marked.
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  bool IsFailed(int i) const { return i >= 0 && i < kMaxDataSets && m_failed[static_cast<size_t>(i)] != 0; }

  uint16_t GetPartCount() const override { return static_cast<uint16_t>(PresentParts().size()); }
  // The display name followed by the part's name.
  void GetPartName(CStr& name, int partIndex) const override;
  int GetPartKind(int partIndex) const;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;

  // Options.
  uint16_t m_useCapacity = 0;
  DMonolayerCapacity m_capacity;
  uint16_t m_showTable = 1;
  uint16_t m_showModel = 1;
  CPlotData m_modelPlot;
  uint16_t m_showIsotherm = 0;
  CPlotData m_isothermPlot;
  std::array<uint16_t, 3> m_aux{1, 0, 0};

 protected:
  // The shared defaults: no capacity (1.0), table and model plot shown, auxiliary flags 1, 0, 0, the
  // plots' defaults, the range 0 to 1000 absolute.
  void SetSharedDefaults();
  // Records older than the type's version begin with the legacy header and a layout byte; answers the
  // layout (3 for the current version), 0 when the header cannot be read.
  uint8_t ReadRecordStart(CDataArchive& archive, uint8_t version);
  // The members after the model plot: the isotherm plot (layout 2 on), the auxiliary flags (layout 3),
  // then the pressure range, as two absolute pressures up to windowVersion.
  void TransferRecordEnd(CDataArchive& archive, uint8_t version, uint8_t layout, uint8_t windowVersion);
  // The options table's part and plot rows, then the two plots' axis summaries.
  CReportDataItemBase* AddShownParts(CReportPageData& page, CReportLabelValueTable& table, CReportDataItemBase* after,
                                     const CUnitList& modelXUnits, const CUnitList& modelYUnits) const;
  // The validation table: two checks with their labels, firing values and notes.
  struct SCheck {
    uint32_t label;
    bool fires;
    uint32_t value;
    uint32_t note;
  };
  CReportDataItemBase* AddChecks(CReportPageData& page, CReportDataItemBase* after, const SCheck& first,
                                 const SCheck& second);
  // A plot: the title, axes and their ranges from the plot options, the sample's curves and, with
  // overlays on, each overlay's (named with the failure prefix when it failed).
  CReportDataItemBase* EmitPlot(CReportPageData& page, const GADList& list, CReportDataItemBase* anchor, bool isotherm,
                                uint32_t titleId, const SUnitAwareText& xTitle, const CUnitList& xUnits,
                                const SUnitAwareText& yTitle, const CUnitList& yUnits);
  // The data curve of data set i over the points, with its fitted companion curve (isotherm plot) or
  // the fitted line of a valid fit (model plot).
  void AddModelCurves(CReportGraphData& graph, size_t i, const SUnitAwareText& name,
                      const std::vector<CHVPoint>& points, const std::vector<CHVPoint>* fitted, uint32_t fitName,
                      const CLinearRegression* line) const;
  // A point table without title below the item: one column per heading, each in its typed number's units.
  struct SPointColumn {
    SUnitAwareText heading;
    const STypedNumberDef<double>* definition;
    std::shared_ptr<CDataSetColumn> data;
  };
  CReportTableData* AddPointTable(CReportPageData& page, CReportDataItemBase* after,
                                  const std::vector<SPointColumn>& columns) const;

  // Computes data set i into the type's results; answers whether it is usable, with a failure text id.
  virtual bool RunDataSet(const GAD& set, uint32_t* messageId) = 0;
  virtual void ClearResults() = 0;
  virtual CReportDataItemBase* EmitTablePart(CReportPageData& page, CReportDataItemBase* anchor) = 0;
  virtual CReportDataItemBase* EmitGraphPart(CReportPageData& page, const GADList& list, CReportDataItemBase* anchor,
                                             bool isotherm) = 0;
  // Adds data set i's curves to a plot.
  virtual void AddDataSetCurves(CReportGraphData& graph, size_t i, const SUnitAwareText& name, bool isotherm) const = 0;
  virtual size_t GetResultCount() const = 0;

 private:
  std::vector<int> PresentParts() const;

  std::array<uint8_t, kMaxDataSets> m_failed{};
  uint8_t m_anyFailed = 0;
};

// The results of the data sets of a run, one Result per data set (with its isotherm points and its valid
// flag); the derived type computes one data set.
template <typename Result>
class TModelFitReportType : public CModelFitReportType {
 public:
  using CModelFitReportType::CModelFitReportType;

  virtual Result ComputeDataSet(const GAD& set, uint32_t* messageId = nullptr) const = 0;
  // Data set i's result of the last run; an empty one beyond it.
  const Result& GetResult(size_t index) const {
    static const Result kEmpty;
    return index < m_results.size() ? m_results[index] : kEmpty;
  }

 protected:
  bool RunDataSet(const GAD& set, uint32_t* messageId) override {
    m_results.push_back(ComputeDataSet(set, messageId));
    return m_results.back().isothermPoints.size() > 1 && m_results.back().valid;
  }
  void ClearResults() override { m_results.clear(); }
  size_t GetResultCount() const override { return m_results.size(); }

 private:
  std::vector<Result> m_results;
};

// The x and y columns of the points.
void FillColumns(const std::vector<CHVPoint>& points, CDataSetColumn& xs, CDataSetColumn& ys);

// The member descriptions of a model type T in stored order: the capacity switch and value, the members
// the type adds after them, the part switches with the two plots, and the auxiliary flags.
template <typename T>
std::vector<NMeta::SMemberEntry> ModelFitDescriptions(std::vector<NMeta::SMemberEntry> afterCapacity) {
  using NMeta::MakeMemberAccessor;
  const auto text = TextOf;
  const auto paren = TextParen;
  const auto flag = [](const auto& getter, TextFunction label) {
    return DescribeSwitchMember<T>(getter, std::move(label));
  };
  const auto plot = [](bool isotherm, TextFunction label) {
    return MakeMemberAccessor<T>(
        [isotherm](const T& t) { return isotherm ? &t.m_isothermPlot : &t.m_modelPlot; },
        NMeta::ThroughPointer<const CPlotData*>(NMeta::DescribeNestedRecord<CPlotData>(0, std::move(label))));
  };
  std::vector<NMeta::SMemberEntry> members{flag([](const T& t) { return t.m_useCapacity; }, paren(8808, 3460)),
                                           MakeMemberAccessor<T>([](const T& t) { return t.m_capacity.GetValue(); },
                                                                 NMeta::DescribeDoubleMember(0, text(8808)))};
  for (NMeta::SMemberEntry& entry : afterCapacity) members.push_back(std::move(entry));
  members.push_back(flag([](const T& t) { return t.m_showTable; }, text(3567)));
  members.push_back(flag([](const T& t) { return t.m_showModel; }, text(3568)));
  members.push_back(plot(false, paren(3569, 3568)));
  members.push_back(flag([](const T& t) { return t.m_showIsotherm; }, text(3580)));
  members.push_back(plot(true, paren(3569, 3523)));
  for (size_t i = 0; i < 3; ++i)
    members.push_back(flag([i](const T& t) { return t.m_aux[i]; }, paren(3552, static_cast<uint32_t>(3610 + i))));
  return members;
}
