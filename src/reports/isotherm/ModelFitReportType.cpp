/*
 * Runs a model fit over the data sets of a report and lays out the outcome. DoInitReport comes
 * first: it clears the old state, has the derived type compute one set after another through
 * RunDataSet, and records the failures. PresentParts then turns the failure state and the show
 * options into an ordered list, from which a part's count, name and content are all looked up. The
 * derived type supplies the table and graph bodies, with plot, curve and table builders here to
 * draw on. ReadRecordStart and TransferRecordEnd handle the two ends of a stored record across its
 * older layouts.
 */
#include "reports/isotherm/ModelFitReportType.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "calc/LinearRegression.h"
#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "reports/framework/run/GAD.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ColorBlend.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "sample/document/GasAdsSample.h"

namespace {

constexpr int kCompactNameLength = 54;

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// Auto-scaled axes, or the stored limits: x exchanged and marked reversed when its maximum is below its
// minimum, y never reversed.
void SetPlotRanges(SReportGraphAxis& x, SReportGraphAxis& y, const CPlotData& plot) {
  // Cleared before the branch, so an auto-scaled axis drops a mark left from earlier limits.
  x.reversed = 0;
  if (plot.GetFlag(kPlotAutoX) != 0) {
    x.SetAutoRange(true, true);
  } else {
    x.SetAutoRange(false, false);
    double low = plot.GetPoint(kPlotMinimum).x, high = plot.GetPoint(kPlotMaximum).x;
    // The range is handed over in ascending order and the direction kept in the mark: 0.9 to 0.1
    // becomes 0.1 to 0.9, reversed.
    if (high < low) {
      std::swap(low, high);
      x.reversed = 1;
    }
    x.SetRange(low, high);
  }
  if (plot.GetFlag(kPlotAutoY) != 0) {
    y.SetAutoRange(true, true);
  } else {
    y.SetAutoRange(false, false);
    y.SetRange(plot.GetPoint(kPlotMinimum).y, plot.GetPoint(kPlotMaximum).y);
  }
  y.reversed = 0;
}

}  // namespace

// One value goes to each column per point, which keeps x and y paired by row.
void FillColumns(const std::vector<CHVPoint>& points, CDataSetColumn& xs, CDataSetColumn& ys) {
  for (const CHVPoint& point : points) {
    xs.AppendNumber(point.GetX());
    ys.AppendNumber(point.GetY());
  }
}

// The capacity gets a value although its switch is off, so turning the switch on starts from 1.0.
void CModelFitReportType::SetSharedDefaults() {
  m_useCapacity = 0;
  m_capacity = DMonolayerCapacity(1.0);
  m_showTable = 1;
  m_showModel = 1;
  m_showIsotherm = 0;
  m_aux = {1, 0, 0};
  m_modelPlot.SetDefaults();
  m_isothermPlot.SetDefaults();
  GetPressureRange().Set(0.0, 1000.0, 0);
}

// An overlay option counts only while its plot is shown. The answer is for the report as a whole:
// EmitPlot asks it for either plot, so one overlaid plot brings the overlays into both.
bool CModelFitReportType::IsPerDataSet() const {
  return (m_showModel != 0 && m_modelPlot.GetFlag(kPlotOverlay) != 0) ||
         (m_showIsotherm != 0 && m_isothermPlot.GetFlag(kPlotOverlay) != 0);
}

bool CModelFitReportType::DoInitReport(const GADList& list, uint16_t instanceCount) {
  ClearErrors();
  ClearResults();
  m_anyFailed = 0;
  m_failed.fill(0);
  // A count of 0xFFFF is handled like 0: both end the run with the no-data message and empty
  // results.
  if (instanceCount == 0 || instanceCount == 0xFFFF || list.GetCount() == 0) {
    AddNoDataError();
    return false;
  }
  // The smallest of the three limits wins: 30 instances over a list of 28 sets gives 26. This also
  // keeps the index inside the array of failure marks.
  const uint32_t count = std::min<uint32_t>({instanceCount, list.GetCount(), kMaxDataSets});
  for (uint32_t i = 0; i < count; ++i) {
    const GAD& set = *list.GetAt(i);
    if (i == 0) {
      AddErrorFromId(5422);
    } else {
      AddErrorFromId(5417);
      CGasAdsSample* sample = set.GetSample();
      AddError(Text(5416).Concat(sample ? sample->GetFileName().GetCompactPath(kCompactNameLength) : CStr()));
    }
    uint32_t message = 0;
    // TModelFitReportType stores a result even for an unusable set, so result i stays that of list
    // entry i after a failed overlay.
    const bool usable = RunDataSet(set, &message);
    // A message may come with a usable set too; the success text then follows it.
    if (message != 0) AddErrorFromId(static_cast<uint16_t>(message));
    if (usable) {
      AddErrorFromId(5420);
      continue;
    }
    m_anyFailed = 1;
    // A failed sample ends the run before any overlay is computed. It sets the general failure
    // flag but not its own mark, which is kept for overlays.
    if (i == 0) return false;
    m_failed[i] = 1;
  }
  return true;
}

// The order here is the page order. Indices shift with what is present: with table and isotherm
// shown and no failure, index 1 is the isotherm plot; after a failure, index 1 is the table.
std::vector<int> CModelFitReportType::PresentParts() const {
  std::vector<int> parts;
  if (m_anyFailed != 0) parts.push_back(kFailurePart);
  if (m_showTable != 0) parts.push_back(kTablePart);
  if (m_showModel != 0) parts.push_back(kModelPart);
  if (m_showIsotherm != 0) parts.push_back(kIsothermPart);
  return parts;
}

// An index outside the present parts answers the failure kind, so callers get a valid kind for any
// input.
int CModelFitReportType::GetPartKind(int partIndex) const {
  const std::vector<int> parts = PresentParts();
  return partIndex >= 0 && partIndex < static_cast<int>(parts.size()) ? parts[static_cast<size_t>(partIndex)]
                                                                      : kFailurePart;
}

// The name ids are indexed by part kind, so their order must follow EPartKind.
void CModelFitReportType::GetPartName(CStr& name, int partIndex) const {
  static constexpr uint32_t kNames[] = {3070, 3071, 3072, 8265};
  name = GetDisplayName().Concat(Text(kNames[GetPartKind(partIndex)]));
}

CReportDataItemBase* CModelFitReportType::EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                                   CReportDataItemBase* after) {
  CReportDataItemBase* anchor = AddValidationWarning(list, page, after);
  const int kind = GetPartKind(partIndex);
  if (kind == kFailurePart) return BuildErrorReportItem(page, after);
  if (list.GetCount() == 0) {
    AddNoDataError();
    return after;
  }
  // The two graph kinds share one method and differ by the isotherm flag.
  if (kind == kTablePart) return EmitTablePart(page, anchor);
  return EmitGraphPart(page, list, anchor, kind == kIsothermPart);
}

// Saving, or loading the current version, consumes nothing here and answers 3, the full layout.
// For an older record a missing header also marks the archive as failed, so later reads can test
// its state.
uint8_t CModelFitReportType::ReadRecordStart(CDataArchive& archive, uint8_t version) {
  if (!archive.IsLoading() || version >= GetVersion()) return 3;
  if (!SkipLegacyHeader(archive.GetInput())) {
    archive.SetFail();
    return 0;
  }
  uint8_t layout = 0;
  archive.Transfer(layout);
  return archive.IsGood() ? layout : 0;
}

void CModelFitReportType::TransferRecordEnd(CDataArchive& archive, uint8_t version, uint8_t layout,
                                            uint8_t windowVersion) {
  const bool loading = archive.IsLoading();
  // Layout 1 stores no isotherm plot, so the switch is turned off before the layout is looked at;
  // otherwise the object's previous setting would survive the load.
  if (loading) m_showIsotherm = 0;
  if (layout >= 2) {
    archive.Transfer(m_showIsotherm);
    archive.Transfer(m_isothermPlot);
  }
  if (layout >= 3) {
    for (uint16_t& flag : m_aux) archive.Transfer(flag);
  } else {
    m_aux = {1, 0, 0};
  }
  if (!archive.IsGood()) return;
  // Older records hold the range as two bare numbers. They go through locals and reach the range
  // only when both were read, so a cut-off record leaves it unchanged. Saving writes the range in
  // its own form.
  if (loading && version <= windowVersion) {
    double start = 0, end = 0;
    archive.Transfer(start);
    archive.Transfer(end);
    if (archive.IsGood()) GetPressureRange().Set(start, end, 0);
  } else {
    archive.Transfer(GetPressureRange());
  }
}

CReportDataItemBase* CModelFitReportType::AddShownParts(CReportPageData& page, CReportLabelValueTable& table,
                                                        CReportDataItemBase* after, const CUnitList& modelXUnits,
                                                        const CUnitList& modelYUnits) const {
  table.AddYesNoRow(7100, m_showTable != 0);
  table.AddYesNoRow(7101, m_showModel != 0);
  table.AddYesNoRow(7102, m_showIsotherm != 0);
  // The last placed item is handed on from step to step, so a hidden plot leaves no gap: the next
  // summary goes below whatever came before it.
  CReportDataItemBase* last = table.PlaceAfter(after);
  if (m_showModel != 0)
    last = m_modelPlot.AppendAxisSummary(page, last, modelXUnits, modelYUnits, Text(7103), true, true, true);
  if (m_showIsotherm != 0)
    last = m_isothermPlot.AppendAxisSummary(page, last, DPressureAbs::Definition().units,
                                            DVolumeAds::Definition().units, Text(7104), true, true, true);
  return last;
}

CReportDataItemBase* CModelFitReportType::AddChecks(CReportPageData& page, CReportDataItemBase* after,
                                                    const SCheck& first, const SCheck& second) {
  CReportLabelValueTable table(&page, SUnitAwareText(GetReportTitle()), 75, 775);
  // Both rows appear whether or not their check fires; one that does not shows text 10022 and an
  // empty note.
  for (const SCheck& check : {first, second})
    table.AddRowWithNote(SUnitAwareText(Text(check.label)), SUnitAwareText(Text(check.fires ? check.value : 10022)),
                         SUnitAwareText(check.fires ? Text(check.note) : CStr()));
  table.AddBlankRow();
  return table.PlaceAfter(after);
}

CReportDataItemBase* CModelFitReportType::EmitPlot(CReportPageData& page, const GADList& list,
                                                   CReportDataItemBase* anchor, bool isotherm, uint32_t titleId,
                                                   const SUnitAwareText& xTitle, const CUnitList& xUnits,
                                                   const SUnitAwareText& yTitle, const CUnitList& yUnits) {
  CReportGraphData* graph = page.AddGraphItem(anchor, 75, 775);
  graph->SetTitle(SUnitAwareText(Text(titleId)));
  // The numbers 1 and 2 given to the axes are those AddModelCurves names when it adds its curves,
  // so they must change together.
  SReportGraphAxis* x = graph->AddAxisText(SReportGraphAxis::kBottom, 1, xTitle);
  x->units = xUnits;
  SReportGraphAxis* y = graph->AddAxisText(SReportGraphAxis::kLeft, 2, yTitle);
  y->units = yUnits;
  y->titleNamesUnit = true;
  SetPlotRanges(*x, *y, isotherm ? m_isothermPlot : m_modelPlot);
  graph->SetLegendMode(2);
  // Needs a first data set in the list; EmitPart turns away an empty list before a graph is built.
  AddDataSetCurves(*graph, 0, SUnitAwareText(list.GetAt(0)->GetTitle()), isotherm);
  // The result count bounds the loop as well, since a run may have computed fewer sets than the
  // list holds. A failed overlay is still drawn, under its prefixed name.
  if (IsPerDataSet())
    for (uint32_t i = 1; i < list.GetCount() && i < GetResultCount(); ++i) {
      CStr name = list.GetAt(i)->GetTitle();
      if (IsFailed(static_cast<int>(i))) name = Text(5421).Concat(name);
      AddDataSetCurves(*graph, i, SUnitAwareText(name), isotherm);
    }
  return graph;
}

void CModelFitReportType::AddModelCurves(CReportGraphData& graph, size_t i, const SUnitAwareText& name,
                                         const std::vector<CHVPoint>& points, const std::vector<CHVPoint>* fitted,
                                         uint32_t fitName, const CLinearRegression* line) const {
  const platform::win::ColorRef color = GetCurveColor(static_cast<int>(i));
  // The fit takes the data curve's colour blended towards gray, so the two can be matched by eye.
  const platform::win::ColorRef fitColor = BlendColorToGray(color, 0.5);
  auto xs = CDataSetColumn::Create();
  auto ys = CDataSetColumn::Create();
  FillColumns(points, *xs, *ys);
  SReportCurve* curve = graph.AddCurveWithData(name, xs, 1, ys, 2);
  curve->SetDrawStyle(2);
  curve->SetLineColor(color);
  curve->SetPenStyle(0);
  curve->SetMarkerShape(GetCurveMarker(static_cast<int>(i)), 0);
  curve->Show();
  // A slope of the largest double, of either sign, stands for no fit and draws no line. Fewer than
  // two points draw none either.
  if (line && std::fabs(line->m_slope) != std::numeric_limits<double>::max() && points.size() >= 2)
    curve->SetFitLine(line->m_slope, line->m_intercept)->color = fitColor;
  if (!fitted) return;
  auto fx = CDataSetColumn::Create();
  auto fy = CDataSetColumn::Create();
  FillColumns(*fitted, *fx, *fy);
  auto twin = std::make_unique<SReportCurve>(SUnitAwareText(Text(fitName)));
  twin->SetColumn(SReportCurve::kSlotX, fx, 1);
  twin->SetColumn(SReportCurve::kSlotY, fy, 2);
  // The data curve takes over the companion here, so the settings below go through the returned
  // pointer; the local one is empty after the move.
  SReportCurve* companion = curve->AttachTwin(std::move(twin));
  companion->SetDrawStyle(1);
  companion->SetLineOption(1);
  companion->SetLineColor(fitColor);
  companion->SetPenStyle(0);
  companion->Show();
}

CReportTableData* CModelFitReportType::AddPointTable(CReportPageData& page, CReportDataItemBase* after,
                                                     const std::vector<SPointColumn>& columns) const {
  CReportTableData* table = page.AddTableItem();
  table->SetTitle(SUnitAwareText(CStr()));
  table->SetRect(SItemRect{75, 0, 775, 0}, false);
  table->AnchorTo(after, 12);
  table->ShowHeadings(true);
  // Columns appear in the order given. The definition is dereferenced, so a column must bring one.
  for (const SPointColumn& column : columns)
    table->AddColumn(column.heading, column.data)->SetDisplayDefinition(*column.definition);
  return table;
}
