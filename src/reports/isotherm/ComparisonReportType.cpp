// The comparison types' shared options, record pieces, run, options table and parts.
#include "reports/isotherm/ComparisonReportType.h"

#include <algorithm>

#include "foundation/numbers/TypedNumberDefs.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/alphas/AlphaSReportType.h"
#include "reports/isotherm/fplot/FPlotReportType.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

}  // namespace

// The kind's value is the row index, so the rows have to stay in the order of EComparisonKind:
// AlphaS is 0, FPlot is 1. Nothing checks the range. The rows are static because each report keeps
// a reference to its row, not a copy.
const SComparisonTypeTable& ComparisonTypeRow(EComparisonKind kind) {
  using A = CAlphaSReportType;
  using F = CFPlotReportType;
  // clang-format off
  // type key, report type, record, version, options template, name, part prefix, tabular, plot, plot x, plot y,
  // default reference
  static const SComparisonTypeTable kRows[] = {
      {u"AlphaSReportType", A::kReportTypeId, 326, 5, A::kOptionsTemplateId, 7286, 7291, 7287, 7290,
       &DAlphaS::Definition, &DVolumeAds::Definition, CHVPoint(1e-9, 1e-4)},
      {u"FPlotReportType", F::kReportTypeId, 327, 4, F::kOptionsTemplateId, 7322, 7321, 7323, 7324,
       &DPressureRel::Definition, &DGeneric4::Definition, CHVPoint(0.0, 0.0)},
  };
  // clang-format on
  return kRows[static_cast<size_t>(kind)];
}

CComparisonReportType::CComparisonReportType(CCoordSubset* owner, const SComparisonTypeTable& table)
    : CReportType(owner, 0), m_table(table) {}

CComparisonReportType::CComparisonReportType(const CFileSpec& path, int hubMode, const SComparisonTypeTable& table)
    : CReportType(path, hubMode, 0), m_table(table) {}

CComparisonReportType::~CComparisonReportType() = default;

// The constructors of TComparisonReportType call this version by its qualified name, so a type's
// own override does not run there.
void CComparisonReportType::SetDefaults() {
  // Clearing first leaves exactly one reference point however often the defaults are set.
  m_reference.clear();
  m_reference.push_back(m_table.defaultReference);
  GetPressureRange().SetDefaults();
  GetPressureRange().Set(0.0, 1.0, 1);
  m_showTabular = 1;
  m_showPlot = 1;
  m_plot.SetDefaults();
}

CStr CComparisonReportType::GetDisplayName() const { return Text(m_table.nameId); }

void CComparisonReportType::GetTypeName(CStr& name) const { name = Text(m_table.nameId); }

// Record.

bool CComparisonReportType::TransferReferenceTable(CDataArchive& archive, bool current) {
  // A current record has no legacy header, and the short circuit then leaves the input untouched.
  // For an older one the header must be skipped before the points, or they would be read from the
  // wrong place.
  if (!current && !SkipLegacyHeader(archive.GetInput())) {
    archive.SetFail();
    return false;
  }
  TransferPointTable(archive, m_reference);
  return true;
}

void CComparisonReportType::TransferPressureRange(CDataArchive& archive, bool current, uint8_t version) {
  // The version counts only for records that are not current; of those, version 3 and later
  // already hold the nested range, and versions 1 and 2 hold two doubles.
  if (current || version > 2) {
    archive.Transfer(GetPressureRange());
    return;
  }
  double start = 0.0;
  double end = 1.0;
  archive.Transfer(start);
  archive.Transfer(end);
  // The range is replaced only once both doubles have loaded, so a failed read leaves the old
  // range in place.
  if (archive.IsLoadingAndGood()) GetPressureRange().Set(start, end, 1);
}

void CComparisonReportType::TransferPartSwitches(CDataArchive& archive) {
  // The order of these three transfers is the record's layout; loading and saving share it, so a
  // change here makes existing records unreadable.
  archive.Transfer(m_showTabular);
  archive.Transfer(m_showPlot);
  archive.Transfer(m_plot);
}

// Options table.

CReportDataItemBase* CComparisonReportType::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                           CReportDataItemBase* after) {
  auto table = CReportLabelValueTable::CReportLabelValueTableShowTitle(options.ShowsHeadings(), &page,
                                                                       SUnitAwareText(GetDisplayName()), 75, 775);
  AddReferenceRows(*table);
  table->AddYesNoRow(m_table.tabularId, m_showTabular != 0);
  table->AddYesNoRow(m_table.plotId, m_showPlot != 0);
  // The plot's rows depend on the switch just listed; with the plot off the table ends at its "no"
  // row.
  if (m_showPlot != 0)
    AddPlotOptionRows(*table, m_plot, {6380, 6376, 6381, 6377, 6382}, m_table.plotX(), m_table.plotY());
  return table->PlaceAfter(after);
}

// Run.

bool CComparisonReportType::DoInitReport(const GADList& list, uint16_t instanceCount) {
  if (instanceCount == 0 || list.GetCount() == 0) {
    AddNoDataError();
    return false;
  }
  // Marks and results of an earlier run go first; otherwise a rerun that succeeds would still show
  // the error part.
  m_runFailed = 0;
  m_failed.fill(0);
  ClearResults();
  // The cap keeps i inside m_failed: 30 instances over a list of 28 run 26 data sets.
  const uint32_t count = std::min<uint32_t>({instanceCount, list.GetCount(), kMaxDataSets});
  for (uint32_t i = 0; i < count; ++i) {
    // The data set's note goes in before the calculation, so that error text added by RunDataSet
    // follows the note naming its set.
    m_notes.AddDataSetNote(*this, list, i);
    if (RunDataSet(*list.GetAt(i))) {
      m_notes.AddSuccessNote(*this);
      continue;
    }
    // One failure is enough for an error part, but only data set 0 ends the run. If set 2 fails,
    // its mark is set, set 3 is still calculated and the result is true.
    m_runFailed = 1;
    m_failed[i] = 1;
    if (i == 0) return false;
  }
  return true;
}

// Parts.

std::vector<int> CComparisonReportType::PresentParts() const {
  // The list is worked out anew from the flags on each call, so part count and part names follow a
  // changed switch or a new run at once.
  return TablePlotParts(m_runFailed != 0, m_showTabular != 0, m_showPlot != 0);
}

void CComparisonReportType::GetPartName(CStr& name, int partIndex) const {
  name = TablePlotPartName(m_table.partPrefixId, PresentParts(), partIndex);
}

CReportDataItemBase* CComparisonReportType::EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                                     CReportDataItemBase* after) {
  // The error part, when present, takes index 0 and moves the others up by one.
  if (m_runFailed != 0 && partIndex == 0) return BuildErrorReportItem(page, after);
  if (list.GetCount() == 0) {
    AddNoDataError();
    return after;
  }
  // A part can be asked for without a run before it, and the emitters below need data set 0's
  // result.
  EnsureFirstResult(*list.GetAt(0));
  // With a failed run and both switches on, index 1 gives k = 0, the tabular part, and index 2
  // gives k = 1, the plot. With the table off, k = 0 falls through to the plot.
  const int k = m_runFailed != 0 ? partIndex - 1 : partIndex;
  if (m_showTabular != 0 && k == 0) return EmitTabularPart(page, after);
  return EmitPlotPart(page, list, after);
}

CReportTableData* CComparisonReportType::AddPointTable(CReportPageData& page, const SUnitAwareText& title,
                                                       CReportDataItemBase* after) {
  CReportTableData* data = page.AddTableItem();
  data->SetTitle(title);
  // The sides 75 and 775 are those of the plot and the options table, so the items line up on the
  // page.
  data->SetRect(SItemRect{75, 0, 775, 0}, false);
  data->AnchorTo(after, 12);
  data->ShowHeadings(true);
  return data;
}

void CComparisonReportType::AddNumberColumn(CReportTableData& table, const SUnitAwareText& heading,
                                            const CTypedNumberDefBase& definition,
                                            const std::shared_ptr<CDataSetColumn>& data) {
  auto info = table.AddColumn(heading, data);
  info->SetDisplayDefinition(definition);
}

CReportGraphData* CComparisonReportType::AddPlotGraph(CReportPageData& page, CReportDataItemBase* anchor,
                                                      const SUnitAwareText& xTitle,
                                                      const SUnitAwareText& yTitle) const {
  CReportGraphData* graph = page.AddGraphItem(anchor, 75, 775);
  graph->SetTitle(SUnitAwareText(Text(m_table.plotId)));
  SReportGraphAxis* x = graph->AddAxisText(SReportGraphAxis::kBottom, 1, xTitle);
  SReportGraphAxis* y = graph->AddAxisText(SReportGraphAxis::kLeft, 2, yTitle);
  // Two corner points serve both axes: their x values bound the bottom axis, their y values the
  // left one.
  SetPlotAxisRange(*x, m_plot.GetFlag(kPlotAutoX) != 0, m_plot.GetPoint(kPlotMinimum).x,
                   m_plot.GetPoint(kPlotMaximum).x, true);
  SetPlotAxisRange(*y, m_plot.GetFlag(kPlotAutoY) != 0, m_plot.GetPoint(kPlotMinimum).y,
                   m_plot.GetPoint(kPlotMaximum).y, false);
  graph->SetLegendMode(2);
  return graph;
}
