// The control and regression charts of a chart set, each followed by a one-row table of its statistics.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/text/Format.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/spc/charts/SPCStatistics.h"
#include "reports/spc/SPCAllData.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/SPCReports.h"

namespace {

// Colours follow the Windows COLORREF layout 0x00BBGGRR, so red is the low byte and blue the high
// one.
constexpr platform::win::ColorRef kRed = 0x0000FF;
constexpr platform::win::ColorRef kBlue = 0xFF0000;
constexpr int32_t kLeft = 75;
constexpr int32_t kRight = 775;
constexpr int32_t kChartsHeight = 650;
constexpr int32_t kStatsHeight = 14;
constexpr int kXAxis = 1;
constexpr int kYAxis = 2;
constexpr uint16_t kMissingVariable = 3725;
constexpr uint16_t kNothingToChart = 3726;

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// Six significant digits, as the statistics rows show them.
CStr NumberText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  return CStr::FromUtf8(buffer);
}

// The value of a variable in the record at an index, converted for display; false when it has none.
bool DisplayValue(const CSPCAllData& data, size_t index, const CBaseSPCVariable& variable, int order, double& value) {
  // Returning before the assignment leaves value untouched, so callers must test the result before
  // using it.
  if (!data.HasValue(index, &variable, order)) return false;
  const TFormattedNumeric<double> number = data.GetValue(index, &variable, order);
  // Statistics, curves and stored limits all work on this converted number, so they share the
  // display unit.
  value = number.GetDefinition().units.ToDisplay(number.GetValue());
  return true;
}

// The axis range of stored options: automatic, or the stored minimum and maximum as they stand.
void ApplyAxisOptions(SReportGraphAxis& axis, const CGraphAxisOptions& options) {
  if (options.IsAutomatic()) {
    axis.SetAutoRange(true, true);
  } else {
    axis.SetAutoRange(false, false);
    axis.SetRange(options.GetMinimum().GetValue(), options.GetMaximum().GetValue());
  }
}

// The record order has to match the X kind, because the same index j can mean a different record
// in the other order.
int OrderOfXKind(uint16_t xKind) { return xKind == NSPC::kNumberByName ? CSPCAllData::kByName : CSPCAllData::kByDate; }

// The one-row statistics table below a chart: each cell a text with its value.
CReportTableData* AddStatsRow(CReportPageData& page, CReportDataItemBase* after, const SUnitAwareText& title,
                              const std::vector<std::pair<CStr, int32_t>>& cells) {
  CReportTableData* table = page.AddTableItem();
  table->SetRect(SItemRect{kLeft, 0, kRight, kStatsHeight}, false);
  // The row hangs below the given item by the anchor gap, so its own top stays 0.
  table->AnchorTo(after, CReportGraphData::kAnchorGap);
  table->SetTitle(title);
  table->ShowTitle(false);
  table->ShowHeadings(false);
  for (const auto& [text, width] : cells) {
    // One row of several cells is built as several columns of one text each, with an empty
    // heading. Widths should add up to kRight - kLeft = 700; the control row has 160 + 220 + 160 +
    // 160 = 700.
    auto column = CDataSetColumn::Create();
    column->AppendText(text);
    auto info = table->AddColumn(SUnitAwareText(CStr()), column);
    info->width = width;
    info->alignment = 0;
  }
  return table;
}

}  // namespace

// Returns slot indexes and not variable ids, because the callers also need the axis and control
// settings stored under the same index. Empty slots are passed over silently, while an id that no
// longer resolves adds an error. Every call adds those errors again, so it is called once per
// chart run.
std::vector<size_t> CSPCGraphSet::TakeChartedSlots() {
  std::vector<size_t> slots;
  for (size_t i = 0; i < kYCount; ++i) {
    if (m_yVariables[i] == 0) continue;
    if (FindVariable(m_yVariables[i]))
      slots.push_back(i);
    else
      AddErrorFromId(kMissingVariable);
  }
  return slots;
}

void CSPCGraphSet::EmitErrors(CReportPageData& page) {
  // The general message is added after any missing-variable errors already collected, and then the
  // error item is built on the page.
  AddErrorFromId(kNothingToChart);
  BuildErrorReportItem(page, nullptr);
}

void CSPCGraphSet::EmitPart(uint16_t /*part*/, const CSPCAllData& data, const CSPCSampleList& /*samples*/,
                            CReportPageData& page) {
  if (m_chartKind == kControl)
    EmitControlCharts(data, page);
  else
    EmitRegressionCharts(data, page);
}

void CSPCGraphSet::EmitControlCharts(const CSPCAllData& data, CReportPageData& page) {
  const std::vector<size_t> slots = TakeChartedSlots();
  // This return also protects the division by the slot count below.
  if (slots.empty()) {
    EmitErrors(page);
    return;
  }
  static constexpr uint32_t kXTitles[] = {2300, 2301, 2318, 2319, 2320};
  // An X kind beyond the five titles gives an empty title instead of reading past the array.
  const CStr xTitle = m_xKind < std::size(kXTitles) ? Text(kXTitles[m_xKind]) : CStr();
  // The charts share the height by integer division: two charts get 325 each, three get 216.
  const int32_t height = kChartsHeight / static_cast<int32_t>(slots.size());
  const size_t count = data.GetCount();
  CReportDataItemBase* previous = nullptr;
  for (size_t i : slots) {
    // The dereference relies on TakeChartedSlots, which returns only slots whose variable was
    // found.
    const CBaseSPCVariable& variable = *FindVariable(m_yVariables[i]);
    CReportGraphData* graph = page.AddGraphItem(previous, kLeft, kRight);
    graph->SetRect(SItemRect{kLeft, 0, kRight, height}, false);
    graph->SetTitle(SUnitAwareText(FormatId(2299, variable.GetLabel(2), xTitle)));
    // Set before the check for values, so that the next chart is still placed after this one when
    // it stays empty and has no statistics row.
    previous = graph;
    std::vector<double> xs;
    std::vector<double> ys;
    for (size_t j = 0; j < count; ++j) {
      double y = 0.0;
      // A record without a value is skipped in both vectors, which keeps xs and ys the same
      // length.
      if (!DisplayValue(data, j, variable, OrderOfXKind(m_xKind), y)) continue;
      xs.push_back(data.GetXValue(j, m_xKind));
      ys.push_back(y);
    }
    if (ys.empty()) continue;
    SReportGraphAxis* x = graph->AddAxisText(SReportGraphAxis::kBottom, kXAxis, SUnitAwareText(xTitle));
    if (m_xKind <= 1) {
      x->SetAutoRange(false, false);
      // The range counts all records, including those without a value, and leaves one unit free at
      // each end: 10 records give an axis from 0 to 11.
      x->SetRange(0.0, static_cast<double>(count + 1));
    } else {
      x->SetAutoRange(true, true);
    }
    SReportGraphAxis* y = graph->AddAxisText(SReportGraphAxis::kLeft, kYAxis, SUnitAwareText(variable.GetLabel(3)));
    ApplyAxisOptions(*y, m_yAxes[i]);
    // Computed from the display values, so the lines drawn from the statistics fit the Y axis
    // without conversion.
    const SSPCControlStats stats = ComputeControlStats(ys);
    const CSPCControlData& settings = m_control[i];
    // A horizontal line is a line of slope 0 whose intercept is the wanted height. Pen 0 is used
    // for the centre and pen 1 for the limits.
    const auto horizontal = [&](double at, int pen) {
      SReportGraphLine* line = graph->AddLine(0.0, at, kXAxis, kYAxis);
      line->color = kRed;
      line->penStyle = pen;
    };
    if (settings.GetCenterKind() == CSPCControlData::kMeanCenter) horizontal(stats.mean, 0);
    if (settings.GetCenterKind() == CSPCControlData::kStoredCenter) horizontal(settings.GetCenter(), 0);
    if (settings.GetLimitKind() == CSPCControlData::kSigmaLimits) {
      // Sigma limits lie around the computed mean: a mean of 10, s of 0.5 and factor of 3 give
      // 11.5 and 8.5. With fewer than two values s is 0, so both lines fall on the mean.
      horizontal(stats.mean + settings.GetSigmaFactor() * stats.s, 1);
      horizontal(stats.mean - settings.GetSigmaFactor() * stats.s, 1);
    } else if (settings.GetLimitKind() == CSPCControlData::kStoredLimits) {
      horizontal(settings.GetUpperLimit(), 1);
      horizontal(settings.GetLowerLimit(), 1);
    }
    const auto index = static_cast<int>(i);
    SReportCurve* curve = graph->AddCurveText(SUnitAwareText(variable.GetLabel(2)), kXAxis, kYAxis);
    curve->SetPoints(xs, ys);
    curve->SetLineOption(0);
    curve->SetDrawStyle(SReportCurve::kLineAndMarkers);
    curve->SetMarkerShape(4, 0);
    curve->SetLineColor(kBlue);
    curve->SetPenStyle(0);
    // The table becomes the item that the next chart is anchored to, so each chart is followed by
    // its own row.
    previous = AddStatsRow(page, graph, SUnitAwareText(FormatId(2308, index + 1)),
                           {{FormatId(2302, NumberText(stats.mean)), 160},
                            {FormatId(2303, NumberText(stats.s)), 220},
                            {FormatId(2304, NumberText(stats.cv)), 160},
                            {FormatId(2306, static_cast<int>(stats.n)), 160}});
  }
}

void CSPCGraphSet::EmitRegressionCharts(const CSPCAllData& data, CReportPageData& page) {
  const CBaseSPCVariable* xVar = m_xVariable != 0 ? FindVariable(m_xVariable) : nullptr;
  // An X variable that was never chosen adds no missing-variable error; only a chosen id that
  // cannot be found does.
  if (m_xVariable != 0 && !xVar) AddErrorFromId(kMissingVariable);
  // Without an X variable nothing can be charted, so the Y slots are not examined and add no
  // errors of their own.
  const std::vector<size_t> slots = xVar ? TakeChartedSlots() : std::vector<size_t>();
  if (!xVar || slots.empty()) {
    EmitErrors(page);
    return;
  }
  CSPCReportOpt* options = GetOptions();
  const bool labelPoints = options && options->IsLabelPoints();
  const int32_t height = kChartsHeight / static_cast<int32_t>(slots.size());
  const size_t count = data.GetCount();
  // One order serves both variables, so that index j takes x and y from the same record.
  const int order = OrderOfXKind(m_xKind);
  CReportDataItemBase* previous = nullptr;
  for (size_t i : slots) {
    const CBaseSPCVariable& variable = *FindVariable(m_yVariables[i]);
    CReportGraphData* graph = page.AddGraphItem(previous, kLeft, kRight);
    graph->SetRect(SItemRect{kLeft, 0, kRight, height}, false);
    graph->SetTitle(SUnitAwareText(FormatId(2310, variable.GetLabel(2), xVar->GetLabel(2))));
    previous = graph;
    std::vector<double> xs;
    std::vector<double> ys;
    auto labels = CDataSetColumn::Create();
    for (size_t j = 0; j < count; ++j) {
      double x = 0.0;
      double y = 0.0;
      // A point needs both values. Dropping the record whole keeps xs, ys and the labels in step.
      if (!DisplayValue(data, j, *xVar, order, x) || !DisplayValue(data, j, variable, order, y)) continue;
      xs.push_back(x);
      ys.push_back(y);
      // The label is the record's position in the full list, not among the plotted points: if the
      // second of four records lacks a value, the points are labelled 1, 3 and 4.
      if (labelPoints) labels->AppendText(CStr::FromUtf8(std::to_string(j + 1)));
    }
    if (xs.empty()) continue;
    SReportGraphAxis* x = graph->AddAxisText(SReportGraphAxis::kBottom, kXAxis, SUnitAwareText(xVar->GetLabel(3)));
    ApplyAxisOptions(*x, m_xAxis);
    SReportGraphAxis* y = graph->AddAxisText(SReportGraphAxis::kLeft, kYAxis, SUnitAwareText(variable.GetLabel(3)));
    ApplyAxisOptions(*y, m_yAxes[i]);
    const SSPCRegressionStats stats = ComputeRegressionStats(xs, ys);
    SReportCurve* curve = graph->AddCurveText(SUnitAwareText(variable.GetLabel(2)), kXAxis, kYAxis);
    curve->SetPoints(xs, ys);
    curve->SetLineOption(0);
    curve->SetDrawStyle(SReportCurve::kMarkers);
    curve->SetMarkerShape(4, 0);
    curve->SetLineColor(kBlue);
    curve->SetPenStyle(0);
    if (labelPoints) {
      curve->SetColumn(SReportCurve::kSlotLabels, labels, kXAxis);
      curve->labelColor = kBlue;
    }
    // The fitted line uses the same two axes as the points, and its slope and intercept are
    // already in display units.
    SReportGraphLine* line = graph->AddLine(stats.slope, stats.intercept, kXAxis, kYAxis);
    line->color = kRed;
    line->penStyle = 0;
    // Each value stands on its label's line: the widest ("-1.23457e-06") with "Intercept: " needs 180.
    previous = AddStatsRow(page, graph, SUnitAwareText(CStr()),
                           {{FormatId(2311, NumberText(stats.slope)), 160},
                            {FormatId(2312, NumberText(stats.intercept)), 180},
                            {FormatId(2313, NumberText(stats.r)), 250},
                            {FormatId(2314, static_cast<int>(stats.n)), 110}});
  }
}
