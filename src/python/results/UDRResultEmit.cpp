/*
 * Lays one result entry out on a report page. Each item is placed after the one before it, and the
 * item placed last is handed back as the anchor for the next entry; an entry that places nothing
 * hands back the anchor it was given. A graph gets its axes and curves first and its styles and
 * points second, because the second step looks the curves up by index. A table's column widths are
 * worked out from measured text before its cells are filled in. Without SciPy and NumPy, an entry
 * yields the report's error item instead.
 */
#include "python/results/UDRResultEmit.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/win/WindowSystem.h"
#include "python/PyManager.h"
#include "reports/framework/run/Report.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ColorBlend.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/style/ReportFont.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportColumnTable.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"

namespace {

constexpr int32_t kLeft = 75;
constexpr int32_t kRight = 775;
// These ids tie curves to axes: FillReportGraph gives them to the axes it adds and names them
// again for each curve.
constexpr int kXAxis = 1;
constexpr int kYAxis = 2;
constexpr int kYYAxis = 3;
constexpr int32_t kBaseWidth = 100;

// A missing manager instance counts as missing libraries.
bool HasScipyAndNumpy() {
  CPyManager* manager = CPyManager::Instance();
  return manager && manager->HasScipyAndNumpy();
}

void SetAxis(SReportGraphAxis& axis, bool linear, bool inverted, const SUDRAxisRange& range) {
  axis.SetAutoRange(range.minimumAutomatic, range.maximumAutomatic);
  axis.linear = linear ? 1 : 0;
  // This default must come before the range's own minimum, which then overrides it. With an
  // automatic minimum, a linear axis keeps the 0.
  if (linear) axis.minimum = 0.0;
  axis.reversed = inverted ? 1 : 0;
  if (!range.minimumAutomatic) axis.minimum = range.minimum;
  if (!range.maximumAutomatic) axis.maximum = range.maximum;
}

CReportDataItemBase* EmitGraph(CReportPageData& page, const SUDRGraph& record, CReportDataItemBase* previous) {
  CReportGraphData* graph = page.AddGraphItem(previous, kLeft, kRight);
  SItemRect rect;
  MakeItemRect(rect, kLeft, 0, kRight, previous ? 630 : 650);
  graph->SetRect(rect, true);
  graph->SetTitle(SUnitAwareText(record.title));
  FillReportGraph(record, *graph);
  // Works on the curves FillReportGraph has just added, so the two calls cannot change places.
  SetReportGraphCurves(record, *graph);
  return graph;
}

CReportDataItemBase* EmitTables(CReportPageData& page, const SUDRTable& record, CReportDataItemBase* previous) {
  for (const SUDRTable::STable& table : record.tables) {
    // A column table has from 1 to 65535 columns; a record of none has nothing to show.
    if (table.columns.empty()) continue;
    // Clamped before the cast, since 65536 columns would otherwise wrap round to 0.
    const auto columns = static_cast<uint16_t>(std::min<size_t>(table.columns.size(), UINT16_MAX));
    CReportColumnTable builder(&page, SUnitAwareText(table.name), columns, kLeft, kRight);
    // The new table becomes the anchor for the next one, so the record's tables stack in order and
    // the last is returned.
    previous = builder.PlaceAfter(previous);
    FillReportColumnTable(table, builder);
  }
  return previous;
}

CReportDataItemBase* EmitSummary(CReportPageData& page, const SUDRSummary& record, CReportDataItemBase* previous) {
  for (const SUDRSummary::SSection& section : record.sections) {
    CReportLabelValueTable builder(&page, SUnitAwareText(section.name), kLeft, kRight);
    previous = builder.PlaceAfter(previous);
    FillReportLabelValueTable(section, builder);
  }
  return previous;
}

}  // namespace

CReportDataItemBase* EmitUserReportResult(CReport& report, CReportPageData& page, const SUDRResultEntry& entry,
                                          CReportDataItemBase* previous) {
  // Tested ahead of the kind, so it applies to output entries as well, whose text is then not
  // added to the error list.
  if (!HasScipyAndNumpy()) return report.BuildErrorReportItem(page, previous);
  switch (entry.GetKind()) {
    case SUDRResultEntry::kOutput:
      if (entry.output->combined.IsEmpty()) return previous;
      // Added before the error item is built, so that the item can take it in.
      report.AddError(entry.output->combined);
      return report.BuildErrorReportItem(page, previous);
    case SUDRResultEntry::kGraph: return EmitGraph(page, *entry.graph, previous);
    case SUDRResultEntry::kTable: return EmitTables(page, *entry.table, previous);
    case SUDRResultEntry::kSummary: return EmitSummary(page, *entry.summary, previous);
    case SUDRResultEntry::kNone: break;
  }
  return previous;
}

void FillReportGraph(const SUDRGraph& record, CReportGraphData& graph) {
  SetAxis(*graph.AddAxisText(SReportGraphAxis::kBottom, kXAxis, SUnitAwareText(record.xLabel)), record.xLinear,
          record.xInverted, record.xRange);
  SetAxis(*graph.AddAxisText(SReportGraphAxis::kLeft, kYAxis, SUnitAwareText(record.yLabel)), record.yLinear,
          record.yInverted, record.yRange);
  // The right axis is added only when some curve uses it, and before the curves, so that the axis
  // id they name already exists.
  bool second = false;
  for (const SUDRCurve& curve : record.curves) second = second || !curve.onFirstYAxis;
  if (second)
    SetAxis(*graph.AddAxisText(SReportGraphAxis::kRight, kYYAxis, SUnitAwareText(record.yyLabel)), record.yyLinear,
            record.yyInverted, record.yyRange);
  graph.SetLegendMode(2);
  for (const SUDRCurve& curve : record.curves) {
    SReportCurve* added = graph.AddCurveText(SUnitAwareText(curve.name), kXAxis, curve.onFirstYAxis ? kYAxis : kYYAxis);
    added->SetLineOption(curve.smooth ? 1 : 0);
  }
}

// Curves are matched by position, so the graph item must hold them in the record's order, as
// FillReportGraph leaves them. The columns are emptied before they are filled, so a second call
// replaces the points instead of doubling them.
void SetReportGraphCurves(const SUDRGraph& record, CReportGraphData& graph) {
  for (size_t i = 0; i < record.curves.size(); ++i) {
    SReportCurve* curve = graph.GetCurve(i);
    if (!curve) break;
    const SUDRCurve& source = record.curves[i];
    const int index = static_cast<int>(i);
    platform::win::ColorRef color = static_cast<platform::win::ColorRef>(source.color);
    // A negative colour is replaced by the one for the curve's index. Only the first curve, and
    // only when it has kAutomaticColor, is then blended towards gray.
    if (source.color < 0) {
      color = GetCurveColor(index);
      if (i == 0 && source.color == SUDRCurve::kAutomaticColor) color = BlendColorToGray(color, 0.4);
    }
    // Shapes 0 to 11 are used as given; a value outside that range takes the shape for the curve's
    // index.
    const int marker = source.marker < 0 || source.marker > 11 ? GetCurveMarker(index) : source.marker;
    curve->SetDrawStyle(source.drawStyle);
    curve->SetLineColor(color);
    curve->SetPenStyle(source.penStyle);
    curve->SetMarkerColor(color);
    curve->SetMarkerShape(marker, 0);
    curve->Show();
    curve->GetXColumn()->Clear();
    curve->GetYColumn()->Clear();
    for (const auto& [x, y] : source.points) {
      curve->GetXColumn()->AppendNumbers(&x, 1);
      curve->GetYColumn()->AppendNumbers(&y, 1);
    }
  }
}

// The device context is declared first so that it is destroyed last, after the font scope that was
// given it.
int MeasureTableText(const CReportTableData& item, const CStr& text) {
  std::unique_ptr<platform::win::DeviceContext> dc = platform::win::System().GetDC(platform::win::Hwnd::None);
  CReportFontScope font(item.GetFontId(), *dc);
  return dc->GetTextExtent(text.View()).cx;
}

std::vector<int32_t> ComputeResultTableWidths(const SUDRTable::STable& table, const CReportTableData* item,
                                              const TTableTextMeasure& measure) {
  std::vector<int32_t> widths(table.columns.size(), kBaseWidth);
  if (!item) return widths;
  std::vector<const CStr*> longest;
  for (const SUDRTable::TColumn& column : table.columns) {
    // A column without cells has no text to measure, so the whole table stays at the base width.
    if (column.empty()) return widths;
    // Length is judged in characters, so only one text per column has to be measured in pixels. On
    // a tie the earlier text is kept.
    const CStr* found = &column.front();
    for (const CStr& text : column)
      if (text.GetLength() > found->GetLength()) found = &text;
    longest.push_back(found);
  }
  std::vector<int32_t> excess;
  int64_t excessSum = 0;
  for (const CStr* text : longest) {
    const int pixels = measure(*item, *text);
    excess.push_back(pixels > kBaseWidth ? pixels - kBaseWidth : 0);
    excessSum += excess.back();
  }
  // No text runs past 100 pixels, so nothing needs sharing; leaving here also keeps the division
  // below from dividing by zero.
  if (excessSum < 1) return widths;
  // What the item has left once each column has its 100. An item no wider than its columns' base
  // widths leaves at most 1, and below 1 the columns stay at 100.
  const int64_t spare = static_cast<int64_t>(item->GetWidth()) - kBaseWidth * static_cast<int64_t>(widths.size()) + 1;
  if (spare < 1) return widths;
  // Take an item 700 wide with two columns whose longest texts measure 150 and 250 pixels. The
  // excess is 50 and 150, the spare 501, and the shares are 125 and 375, so the widths are 225 and
  // 475. Multiplying before dividing keeps small shares from rounding to zero.
  for (size_t i = 0; i < widths.size(); ++i) widths[i] += static_cast<int32_t>(spare * excess[i] / excessSum);
  return widths;
}

void FillReportColumnTable(const SUDRTable::STable& table, CReportColumnTable& builder,
                           const TTableTextMeasure& measure) {
  const std::vector<int32_t> widths = ComputeResultTableWidths(table, builder.GetTable(), measure);
  for (size_t i = 0; i < table.columns.size() && i < builder.GetColumnCount(); ++i) {
    const SUDRTable::TColumn& column = table.columns[i];
    // Cell 0 is the heading, cell 1 the alignment and the rest the body. A column without both
    // leading cells is left as the builder made it, and the later ones keep their index.
    if (column.size() < 2) continue;
    const auto index = static_cast<uint16_t>(i);
    builder.SetColumnHeadingText(index, SUnitAwareText(column[0]));
    std::shared_ptr<CTableColumnInfo> info = builder.GetColumnInfo(index);
    const CStr& align = column[1];
    // Only the exact texts "l" and "c" give 0 and 1; anything else, an empty cell included, gives
    // 2.
    info->alignment = align == CStr(u"l") ? 0 : align == CStr(u"c") ? 1 : 2;
    info->width = widths[i];
    for (size_t cell = 2; cell < column.size(); ++cell) builder.AppendCellText(index, SUnitAwareText(column[cell]));
  }
}

void FillReportLabelValueTable(const SUDRSummary::SSection& section, CReportLabelValueTable& builder) {
  for (const auto& [label, value] : section.rows) builder.AddTextRow(label, value);
}
