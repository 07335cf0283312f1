// What the comparison types (alpha-s and f-plot) share: a reference table of points, the tabular and
// plot switches with the plot's options, a run over at most 26 data sets that marks each failed one,
// an error part, a tabular part and a plot part; and the table of texts and quantities that tells
// them apart.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/numbers/TypedNumber.h"
#include "gas/models/HVPoint.h"
#include "persistence/containers/Meta.h"
#include "reports/framework/options/PlotData.h"
#include "reports/framework/types/ReportDescriptions.h"
#include "reports/framework/types/ReportType.h"
#include "reports/isotherm/PointRecord.h"
#include "reports/isotherm/RunNotes.h"

class CDataSetColumn;
class CReportGraphData;
class CReportLabelValueTable;
class CReportTableData;
struct SUnitAwareText;

// What differs between two comparison types beyond their own options and calculation.
struct SComparisonTypeTable {
  const char16_t* typeKey;
  int reportTypeId;
  uint16_t subsetType;
  uint8_t version;  // of the record
  uint32_t optionsTemplateId;
  uint32_t nameId;        // the display and type name
  uint32_t partPrefixId;  // the prefix of the part names
  uint32_t tabularId;     // the tabular switch's row and the title of the tabular part's first table
  uint32_t plotId;        // the plot switch's row and the plot's title
  // The plot's x and y quantities in the rows of its options.
  const STypedNumberDef<double>& (*plotX)();
  const STypedNumberDef<double>& (*plotY)();
  CHVPoint defaultReference;  // the one point of the default reference table
};

enum class EComparisonKind : uint8_t { AlphaS, FPlot };
// The kind's row of the table of what tells the comparison types apart.
const SComparisonTypeTable& ComparisonTypeRow(EComparisonKind kind);

class CComparisonReportType : public CReportType {
 public:
  static constexpr int kMaxDataSets = 26;
  static constexpr size_t kMaxReferencePoints = 2500;
  enum EPart : int { kErrorPart = -1, kTabularPart = 0, kPlotPart = 1 };

  ~CComparisonReportType() override;

  uint16_t GetSubsetType() const override { return m_table.subsetType; }
  uint8_t GetVersion() const override { return m_table.version; }
  CStr GetTypeKey() const override { return m_table.typeKey; }
  int GetReportTypeId() const override { return m_table.reportTypeId; }
  int GetOptionsTemplateId() const override { return static_cast<int>(m_table.optionsTemplateId); }
  void SetDefaults() override;
  CStr GetDisplayName() const override;
  void GetTypeName(CStr& name) const override;
  bool IsCalculationType() const override { return true; }
  bool IsPointSelectable() const override { return true; }
  // The options table: the type's own rows, the two switches and, with the plot, its options.
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                      CReportDataItemBase* after) override;

  // Run.
  bool IsPerDataSet() const override { return m_showPlot != 0 && m_plot.GetFlag(kPlotOverlay) != 0; }
  // Every data set up to the instance count; false when there is none or data set 0 fails.
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  bool IsFailed(int i) const { return i >= 0 && i < kMaxDataSets && m_failed[static_cast<size_t>(i)] != 0; }
  bool HasRunFailed() const { return m_runFailed != 0; }

  // Parts.
  uint16_t GetPartCount() const override { return static_cast<uint16_t>(PresentParts().size()); }
  void GetPartName(CStr& name, int partIndex) const override;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;

  // Options.
  std::vector<CHVPoint>& GetReferencePoints() { return m_reference; }
  const std::vector<CHVPoint>& GetReferencePoints() const { return m_reference; }
  uint16_t GetShowTabular() const { return m_showTabular; }
  uint16_t GetShowPlot() const { return m_showPlot; }
  void SetShowTabular(uint16_t on) { m_showTabular = on; }
  void SetShowPlot(uint16_t on) { m_showPlot = on; }
  CPlotData& GetPlotOptions() { return m_plot; }
  const CPlotData& GetPlotOptions() const { return m_plot; }
  // The members the option faces bind their fields to.
  uint16_t* ShowTabularData() { return &m_showTabular; }
  uint16_t* ShowPlotData() { return &m_showPlot; }

 protected:
  CComparisonReportType(CCoordSubset* owner, const SComparisonTypeTable& table);
  CComparisonReportType(const CFileSpec& path, int hubMode, const SComparisonTypeTable& table);

  // The results of the last run are dropped.
  virtual void ClearResults() = 0;
  // Appends the data set's result and adds its error text; true when it succeeded.
  virtual bool RunDataSet(const GAD& set) = 0;
  // Data set 0's result when a part is emitted before a run.
  virtual void EnsureFirstResult(const GAD& set) = 0;
  // The type's own rows of the options table, before the switches.
  virtual void AddReferenceRows(CReportLabelValueTable& table) const = 0;
  virtual CReportDataItemBase* EmitTabularPart(CReportPageData& page, CReportDataItemBase* anchor) = 0;
  virtual CReportDataItemBase* EmitPlotPart(CReportPageData& page, const GADList& list,
                                            CReportDataItemBase* anchor) = 0;

  // Record: before version `current`, the legacy header (the archive fails without it); then the
  // reference table. False when the archive failed.
  bool TransferReferenceTable(CDataArchive& archive, bool current);
  // The pressure range; before version 3 two doubles, start and end.
  void TransferPressureRange(CDataArchive& archive, bool current, uint8_t version);
  // The tabular and plot switches and the plot's options.
  void TransferPartSwitches(CDataArchive& archive);

  // The point table of the tabular part, titled and anchored below `after`.
  static CReportTableData* AddPointTable(CReportPageData& page, const SUnitAwareText& title,
                                         CReportDataItemBase* after);
  // A number column shown with the quantity's definition.
  static void AddNumberColumn(CReportTableData& table, const SUnitAwareText& heading,
                              const CTypedNumberDefBase& definition, const std::shared_ptr<CDataSetColumn>& data);
  // The plot's graph: its title, the two axes scaled from the plot options and the legend.
  CReportGraphData* AddPlotGraph(CReportPageData& page, CReportDataItemBase* anchor, const SUnitAwareText& xTitle,
                                 const SUnitAwareText& yTitle) const;

 private:
  std::vector<int> PresentParts() const;

  const SComparisonTypeTable& m_table;
  std::vector<CHVPoint> m_reference;
  uint16_t m_showTabular = 1;
  uint16_t m_showPlot = 1;
  CPlotData m_plot;

  uint8_t m_runFailed = 0;
  std::array<uint8_t, kMaxDataSets> m_failed{};
  CRunNotes m_notes;
};

// A comparison type T over its row ComparisonTypeRow(T::kKind): the two constructors, which set the shared defaults
// (T's own members start at theirs), and the copy in an owner.
template <typename T>
class TComparisonReportType : public CComparisonReportType {
 public:
  explicit TComparisonReportType(CCoordSubset* owner) : CComparisonReportType(owner, ComparisonTypeRow(T::kKind)) {
    CComparisonReportType::SetDefaults();
  }
  TComparisonReportType(const CFileSpec& path, int hubMode)
      : CComparisonReportType(path, hubMode, ComparisonTypeRow(T::kKind)) {
    CComparisonReportType::SetDefaults();
  }

  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new T(owner); }
};

// The descriptions of the members the comparison types share, for a type T.
template <typename T>
NMeta::SMemberEntry DescribeReferenceTable(TextFunction label) {
  return DescribePointTableMember<T>(
      std::move(label), [](const T& t) -> const auto& { return t.GetReferencePoints(); });
}

template <typename T>
NMeta::SMemberEntry DescribePressureRange(TextFunction label) {
  return NMeta::MakeMemberAccessor<T>(
      [](const T& t) { return &t.GetPressureRange(); },
      NMeta::ThroughPointer<const CPressureRange*>(NMeta::DescribeNestedRecord<CPressureRange>(0, std::move(label))));
}

// The tabular and plot switches and the plot's options, labelled plotLabel.
template <typename T>
void AppendPartSwitches(std::vector<NMeta::SMemberEntry>& members, TextFunction plotLabel) {
  members.push_back(DescribeSwitchMember<T>([](const T& t) { return t.GetShowTabular(); }, TextOf(3567)));
  members.push_back(DescribeSwitchMember<T>([](const T& t) { return t.GetShowPlot(); }, TextOf(3568)));
  members.push_back(NMeta::MakeMemberAccessor<T>(
      [](const T& t) { return &t.GetPlotOptions(); },
      NMeta::ThroughPointer<const CPlotData*>(NMeta::DescribeNestedRecord<CPlotData>(0, std::move(plotLabel)))));
}
