// The MP parts: the page list and names, the table with the thickness formula and the interval
// columns, the four plots with their second curves, and the type's section of the options report.
#include <algorithm>
#include <cstdio>

#include "calc/pores/PoreDistribution.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/run/GAD.h"
#include "reports/pore/common/ImportedPoreCurves.h"
#include "reports/pore/mp/MPReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }
CStr LengthLabel() { return GetUT_SmallLength().GetLabel(); }

CStr IntervalText(double a, double b) {
  char text[64];
  std::snprintf(text, sizeof text, "%0.3f - %7.3f", a, b);
  return CStr::FromUtf8(text);
}

// The quantity of a plot kind at interval k of a result.
int StoredColumn(const MPColumnArray& columns, int p) { return columns.GetStoredColumns()[static_cast<size_t>(p)]; }

// Only the two per-length quantities, 3 and 5, pass through the inverse length unit; the
// cumulative ones are returned as stored. Quantity 2 and every value without a case fall to the
// cumulative volume. The index is not checked here, so the caller keeps k below the result's
// count.
double PlotValue(const SMPResult& r, int plotKind, size_t k) {
  switch (plotKind) {
    case 3: return GetUT_SmallLength_Inv().ToDisplay(r.m_differentialVolume[k]);
    case 4: return r.m_cumulativeArea[k];
    case 5: return GetUT_SmallLength_Inv().ToDisplay(r.m_differentialArea[k]);
    default: return r.m_cumulativeVolume[k];
  }
}

}  // namespace

// Pages.

std::vector<int> CMPMethodReportType::PresentParts() const {
  // The position in this list is the page number. The error page comes first when there is one, so
  // its appearance moves every other page down by one. Part kinds double as indexes into
  // m_reportParts, which is why the loop can test the switch words directly.
  std::vector<int> parts;
  if (m_errorPart != 0) parts.push_back(kErrorPart);
  for (int part = kTablePart; part <= kPlotCount; ++part)
    if (m_reportParts[static_cast<size_t>(part)] != 0) parts.push_back(part);
  return parts;
}

uint16_t CMPMethodReportType::GetPartCount() const { return static_cast<uint16_t>(PresentParts().size()); }

// The list is rebuilt at each call, so the answer follows the switches and m_errorPart as they are
// now. A page outside the list is treated as the error part.
int CMPMethodReportType::GetPartKind(int page) const {
  const std::vector<int> parts = PresentParts();
  return page >= 0 && page < static_cast<int>(parts.size()) ? parts[static_cast<size_t>(page)] : kErrorPart;
}

// Quantities 3, 4 and 5 become name indexes 2, 3 and 4; quantity 2 and anything unknown become 1.
// Index 0 is left for the table.
int CMPMethodReportType::GetPlotNameIndex(int plotKind) { return plotKind >= 3 && plotKind <= 5 ? plotKind - 1 : 1; }

// Turns a name index into the mode GetMPYAxisTitle takes. Quantity 4, for example, has name index
// 3 and so mode 2, the cumulative area; an index outside 1 to 4 falls back to mode 0.
int CMPMethodReportType::GetPlotMode(int nameIndex) { return nameIndex >= 1 && nameIndex <= 4 ? nameIndex - 1 : 0; }

// The clamp keeps the lookup inside the six ids: a negative index gives the table's name, one
// above 5 the last name, which NameIndexOfPart uses for parts that are neither table nor plot.
CStr CMPMethodReportType::MakeMPPartName(int nameIndex) {
  static constexpr uint32_t kPartIds[] = {5960, 5961, 5962, 5963, 5964, 3070};
  return FormatStr(CStr(u"%1% %2%"), Text(5951), Text(kPartIds[std::clamp(nameIndex, 0, 5)]));
}

// The seven texts have consecutive ids, so the kind is simply added to 5980. Plot quantities and
// overlay choices share this numbering, which lets ExportToReport name a plot by its quantity
// here.
CStr CMPMethodReportType::GetOverlayName(int kind) {
  if (kind >= 0 && kind <= 6) return Text(static_cast<uint32_t>(5980 + kind));
  return CStr(u"(Internal Error in MP::GetOverlayName)");
}

// A plot part is named after the quantity it shows, not after its position, so two plots set to
// the same quantity get the same index. Part kind k reads plot k - 1.
int CMPMethodReportType::NameIndexOfPart(int kind) const {
  if (kind == kTablePart) return 0;
  if (kind >= 1 && kind <= kPlotCount) return GetPlotNameIndex(GetPlotData(kind - 1).GetYQuantity());
  return 5;
}

// Pages that share a name are told apart by a number counted from the pages before them. With name
// indexes 0, 1, 1 the second page keeps the plain name and the third, having one predecessor of
// its kind, gets the suffix 2.
void CMPMethodReportType::GetPartName(CStr& name, int partIndex) const {
  const int index = NameIndexOfPart(GetPartKind(partIndex));
  uint32_t before = 0;
  for (int page = 0; page < partIndex; ++page)
    if (NameIndexOfPart(GetPartKind(page)) == index) ++before;
  name = MakeMPPartName(index);
  if (before > 0) name = FormatStr(CStr(u"%1% %2%"), name, before + 1);
}

// The choices with a title are the ones BuildColumns can fill. Choices 0 and 7 and unknown values
// have an empty title.
CStr CMPMethodReportType::GetMPColumnTitle(int choice) {
  switch (choice) {
    case 1: return FormatId(6004, Text(1860));
    case 2: return FormatId(6005, Text(1860));
    case 3: return FormatId(6010, LengthLabel());
    case 4: return FormatId(6011, Text(1861));
    case 5: return FormatId(6012, Text(1861));
    case 6: return FormatId(6013, LengthLabel());
    case 8: return FormatId(6014, LengthLabel());
    case 9: return FormatId(6015, LengthLabel());
    default: return CStr();
  }
}

// A cumulative mode and its differential partner share one message id and differ only in the unit
// label put into it.
CStr CMPMethodReportType::GetMPYAxisTitle(int mode) {
  switch (mode) {
    case 0: return FormatId(6017, Text(1860));
    case 1: return FormatId(6017, GetUT_DifferentialVolume().GetLabel());
    case 2: return FormatId(6020, Text(1861));
    case 3: return FormatId(6020, GetUT_DifferentialArea().GetLabel());
    default: return CStr();
  }
}

// The error part is handled before the list is looked at, so it can still be shown when there are
// no data sets. For other parts an empty list records an error and hands back the anchor
// unchanged. The plot code relies on this check when it reads the first data set.
CReportDataItemBase* CMPMethodReportType::EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                                   CReportDataItemBase* after) {
  const int kind = GetPartKind(partIndex);
  if (kind == kErrorPart) return BuildErrorReportItem(page, after);
  if (list.GetCount() == 0) {
    AddNoDataError();
    return after;
  }
  return kind == kTablePart ? EmitTablePart(page, after) : EmitPlotPart(kind, page, list, after);
}

// Table.

bool CMPMethodReportType::BuildColumns() {
  // The table shows data set 0 only. m_columnData is indexed by column position, not by choice,
  // and each vector is cleared first so that values of an earlier call cannot remain. Without a
  // result all six stay empty.
  const SMPResult* r = GetResult(0);
  for (int p = 0; p < 6; ++p) {
    std::vector<double>& values = m_columnData[static_cast<size_t>(p)];
    values.clear();
    if (!r) continue;
    const size_t n = r->m_count;
    // Copies at most n values and stops early when the source is shorter; EmitTablePart evens out
    // unequal lengths by taking the smallest count. A null unit list means the values are copied
    // unconverted.
    const auto take = [&](const std::vector<double>& from, const CUnitList* units) {
      for (size_t k = 0; k < n && k < from.size(); ++k) values.push_back(units ? units->ToDisplay(from[k]) : from[k]);
    };
    const CUnitList length = GetUT_SmallLength();
    const CUnitList perLength = GetUT_SmallLength_Inv();
    switch (StoredColumn(m_columns, p)) {
      case 1: take(r->m_incrementalVolume, nullptr); break;
      case 2: take(r->m_cumulativeVolume, nullptr); break;
      case 3: take(r->m_differentialVolume, &perLength); break;
      case 4: take(r->m_incrementalArea, nullptr); break;
      case 5: take(r->m_cumulativeArea, nullptr); break;
      case 6: take(r->m_differentialArea, &perLength); break;
      case 8:
        // The interval column holds bounds, not rows: a leading zero and then the upper
        // thicknesses. Three intervals ending at 0.3, 0.4 and 0.5 are stored as 0, 0.3, 0.4, 0.5,
        // and row k reads entries k and k + 1.
        values.push_back(0.0);
        take(r->m_upperThickness, &length);
        break;
      case 9: take(r->m_meanThickness, &length); break;
      default: break;
    }
  }
  return true;
}

// Places up to three items below each other, each anchored to the one before: the heading with the
// formula, the facts, and the table itself. The early exits place the heading alone, with a row
// saying why nothing follows.
CReportDataItemBase* CMPMethodReportType::EmitTablePart(CReportPageData& page, CReportDataItemBase* anchor) {
  CReportLabelValueTable heading(&page, SUnitAwareText(MakeMPPartName(0)), 75, 775);
  // Only the Halsey and Harkins-Jura curves have a formula text here; any other curve type leaves
  // the row empty.
  const CStr formula = m_thicknessCurve == CThicknessFunction::kHalsey        ? m_halsey.GetText()
                       : m_thicknessCurve == CThicknessFunction::kHarkinsJura ? m_harkins.GetText()
                                                                              : CStr();
  heading.AddTextRow(CStr(), formula);
  const SMPResult* r = GetResult(0);
  const size_t n = r ? r->m_count : 0;
  if (n < 2) {
    heading.AddTextRow(CStr(), Text(5966));
    return heading.PlaceAfter(anchor);
  }
  if (!BuildColumns()) {
    heading.AddTextRow(CStr(), CStr(u"1080-  Internal: Cannot generate one or more columns for M-P."));
    return heading.PlaceAfter(anchor);
  }
  CReportDataItemBase* last = heading.PlaceAfter(anchor);
  CReportLabelValueTable facts(&page, SUnitAwareText(CStr()), 75, 775);
  facts.HideTitle();
  facts.AddNumberRow(6002, 4, r->m_tPlotArea, Text(1861));
  // The table's volumes need the factor: without one the row says so.
  const double factor = GetInput(0) ? GetInput(0)->m_densityFactor : 0.0;
  // A true result means the row has already been written, so the number row must not be added as
  // well.
  if (!AddMissingDensityFactorRow(facts, 6001, factor)) facts.AddNumberRow(6001, 7, factor);
  last = facts.PlaceAfter(last);

  // Rows: the smallest count among the chosen columns, the interval column one less than its bounds; a
  // column of an unknown choice stays empty and does not count.
  size_t rows = 0;
  // Lets the first counted column set the row count. Taking the minimum from the start would
  // compare with the initial zero and always give no rows.
  bool any = false;
  for (int p = 0; p < 6; ++p) {
    const int choice = StoredColumn(m_columns, p);
    // These are the choices BuildColumns leaves empty. Counting them would bring the row count
    // down to zero for the whole table.
    if (choice == 0 || choice == 7 || choice > 9) continue;
    const size_t count = m_columnData[static_cast<size_t>(p)].size();
    // With ten intervals the bounds column holds eleven values and counts as ten, the same as its
    // neighbours. This also keeps values[row + 1] in range when the rows are written.
    const size_t usable = choice == 8 ? (count > 0 ? count - 1 : 0) : count;
    rows = any ? std::min(rows, usable) : usable;
    any = true;
  }
  CReportTableData* table = page.AddTableItem();
  table->SetTitle(SUnitAwareText(CStr()));
  table->SetRect(SItemRect{75, 0, 775, 0}, false);
  table->AnchorTo(last, 12);
  table->ShowHeadings(true);
  for (int p = 0; p < 6; ++p) {
    const int choice = StoredColumn(m_columns, p);
    // Only choice 0 drops the column. Choice 7 or one above 9 still takes its place in the table,
    // filled with blank cells.
    if (choice == 0) continue;
    const std::vector<double>& values = m_columnData[static_cast<size_t>(p)];
    auto column = CDataSetColumn::Create();
    for (size_t row = 0; row < rows; ++row) {
      if (choice == 8)
        column->AppendText(IntervalText(values[row], values[row + 1]));
      else if (row < values.size())
        column->AppendNumber(values[row]);
      else
        column->AppendText(CStr());
    }
    auto info = table->AddColumn(SUnitAwareText(GetMPColumnTitle(choice)), column);
    info->alignment = 2;
    // The interval cells are text, so only the number columns get the variant.
    if (choice != 8) AddTableColumnVariant(*info, SColumnVariant{0, 4});
  }
  return table;
}

// Plots.

SReportCurve* CMPMethodReportType::AddResultCurve(CReportGraphData& graph, const MPPlotData& plot, int nameNumber,
                                                  int dataSet, int series, int axis) const {
  // nameNumber selects the curve's name, colour and marker, while dataSet selects whose result is
  // drawn. They differ for a second quantity of the same sample, which is curve 1 but data set 0.
  std::vector<double> xs;
  std::vector<double> ys;
  const SMPResult* r = GetResult(dataSet);
  // Data set 0 is drawn whenever it has a result. A failed further data set gets a curve without
  // points, which is still added so that the caller can give it a name.
  if (r && (dataSet == 0 || !IsFailed(nameNumber))) {
    for (size_t k = 0; k < r->m_count; ++k) {
      xs.push_back(GetUT_SmallLength().ToDisplay(r->m_upperThickness[k]));
      ys.push_back(PlotValue(*r, plot.GetYQuantity(), k));
    }
  }
  auto xColumn = CDataSetColumn::Create();
  auto yColumn = CDataSetColumn::Create();
  for (double v : xs) xColumn->AppendNumber(v);
  for (double v : ys) yColumn->AppendNumber(v);
  SReportCurve* curve = graph.AddCurveWithData(SUnitAwareText(FormatId(5954, nameNumber)), xColumn, 1, yColumn, axis);
  curve->SetLineOption(1);
  curve->Show();
  // The two flags combine into one draw style: both set give 3, only the first 1, only the second
  // 2. With neither, the curve stays in the graph but is hidden.
  const bool first = plot.GetFlag(kPlotCurve0) != 0;
  const bool second = plot.GetFlag(kPlotCurve1) != 0;
  if (first || second) {
    curve->SetDrawStyle(first && second ? 3 : first ? 1 : 2);
  } else {
    curve->Hide();
  }
  curve->SetLineColor(GetCurveColor(nameNumber));
  curve->SetPenStyle(0);
  curve->SetMarkerShape(GetCurveMarker(nameNumber), 0);
  (void)series;
  return curve;
}

// Draws data set 0 on the left axis, then adds what the plot's overlay asks for. With no result or
// fewer than two intervals a short note takes the graph's place, so the caller still gets an item
// to anchor the next one to.
CReportDataItemBase* CMPMethodReportType::EmitPlotPart(int kind, CReportPageData& page, const GADList& list,
                                                       CReportDataItemBase* anchor) {
  const SMPResult* r = GetResult(0);
  if (!r || r->m_count < 2) {
    CReportTextData* note = page.AddTextItem();
    note->SetText(Text(5966));
    note->SetRect(SItemRect{220, 0, 775, 25}, false);
    if (anchor) note->AnchorTo(anchor, 6);
    return note;
  }
  const MPPlotData& plot = GetPlotData(kind - 1);
  const int b = GetPlotNameIndex(plot.GetYQuantity());
  const int m = GetPlotMode(b);
  CReportGraphData* graph = page.AddGraphItem(anchor, 75, 775);
  graph->SetTitle(SUnitAwareText(MakeMPPartName(b)));
  SReportGraphAxis* x = graph->AddAxisText(SReportGraphAxis::kBottom, 1, SUnitAwareText(FormatId(6016, LengthLabel())));
  SReportGraphAxis* y = graph->AddAxisText(SReportGraphAxis::kLeft, 2, SUnitAwareText(GetMPYAxisTitle(m)));
  // In automatic mode the lower end is held at zero and only the upper end follows the data.
  if (plot.GetFlag(kPlotAutoX) != 0) {
    x->SetAutoRange(false, true);
    x->minimum = 0.0;
  } else {
    const double first = GetUT_SmallLength().ToDisplay(plot.GetPoint(kPlotMinimum).x);
    const double second = GetUT_SmallLength().ToDisplay(plot.GetPoint(kPlotMaximum).x);
    x->SetAutoRange(false, false);
    x->SetRange(std::min(first, second), std::max(first, second));
    // The range is always set in ascending order and the direction kept apart. A stored minimum of
    // 10 and maximum of 2 give the range 2 to 10 with the axis reversed.
    x->reversed = first < second ? 0 : 1;
  }
  if (plot.GetFlag(kPlotAutoY) != 0) {
    y->SetAutoRange(false, true);
    y->minimum = 0.0;
  } else {
    // The y limits need the same conversion as the curve values from PlotValue, otherwise axis and
    // points would be in different units. Modes 1 and 3 are the per-length ones.
    const bool perLength = m == 1 || m == 3;
    const auto value = [perLength](double v) { return perLength ? GetUT_SmallLength_Inv().ToDisplay(v) : v; };
    y->SetAutoRange(false, false);
    y->SetRange(value(plot.GetPoint(kPlotMinimum).y), value(plot.GetPoint(kPlotMaximum).y));
  }
  y->reversed = 0;
  graph->SetLegendMode(2);

  SReportCurve* main = AddResultCurve(*graph, plot, 0, 0, 1, 2);
  main->SetName(SUnitAwareText(list.GetAt(0)->GetTitle()));
  const int overlay = plot.GetOverlay();
  if (overlay == 1) {
    // Starts at 1 because data set 0 is already the main curve, and stops at kMaxDataSets however
    // long the list is.
    for (uint32_t d = 1; d < list.GetCount() && d < static_cast<uint32_t>(kMaxDataSets); ++d) {
      SReportCurve* curve = AddResultCurve(*graph, plot, static_cast<int>(d), static_cast<int>(d), 1, 2);
      const CStr title = list.GetAt(d)->GetTitle();
      curve->SetName(SUnitAwareText(IsFailed(static_cast<int>(d)) ? Text(5421).Concat(title) : title));
    }
  } else if (overlay == 6 && (m == 0 || m == 1)) {
    // Imported curves are joined only to the two volume modes; for an area plot overlay 6 adds
    // nothing. The main curve is renamed from the sample's title to the quantity.
    main->SetName(SUnitAwareText(MakeMPPartName(b)));
    AddImportedPoreCurves(
        *this, *graph, list,
        m == 1 ? CImportedPoreDistribution::kCurveDifferential : CImportedPoreDistribution::kCurveCumulative,
        GetUT_SmallLength(), true, false);
  } else if (overlay >= 2 && overlay <= 5) {
    // The overlay value is itself a quantity, so it takes the same two steps as the plot's own.
    // Overlay 4 gives name index 3 and mode 2, which puts the cumulative area title on the right
    // axis.
    const int secondMode = GetPlotMode(GetPlotNameIndex(overlay));
    SReportGraphAxis* right =
        graph->AddAxisText(SReportGraphAxis::kRight, 3, SUnitAwareText(GetMPYAxisTitle(secondMode)));
    right->reversed = 0;
    // A temporary plot record carries the second quantity into AddResultCurve. Its curve flags are
    // the defaults, so the second curve's draw style does not follow the flags of the plot being
    // drawn.
    MPPlotData second;
    second.SetDefaults();
    second.SetYQuantity(overlay);
    SReportCurve* curve = AddResultCurve(*graph, second, 1, 0, 1, 3);
    curve->SetName(SUnitAwareText(MakeMPPartName(GetPlotNameIndex(overlay))));
  }
  return graph;
}

// Options report.

CReportDataItemBase* CMPMethodReportType::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                         CReportDataItemBase* after) {
  const bool titles = options.ShowsHeadings();
  auto block =
      CReportLabelValueTable::CReportLabelValueTableShowTitle(titles, &page, SUnitAwareText(Text(5951)), 75, 775);
  // Lists only the equation in use, as chosen by GetThicknessEquation.
  GetThicknessEquation().AddToOptionsTable(*block);
  block->AddBlankRow();
  block->AddYesNoRow(5960, m_reportParts[kMPTable] != 0);
  for (int i = 0; i < kPlotCount; ++i)
    block->AddYesNoRowText(GetOverlayName(GetPlotData(i).GetYQuantity()),
                           m_reportParts[static_cast<size_t>(i + 1)] != 0);
  CReportDataItemBase* last = block->PlaceAfter(after);
  if (m_reportParts[kMPTable] != 0) {
    auto columns =
        CReportLabelValueTable::CReportLabelValueTableShowTitle(titles, &page, SUnitAwareText(Text(5960)), 75, 775);
    // The first two columns are printed as fixed texts; only positions 2 to 5 are read from the
    // stored choices.
    columns->AddTextRowByIds(6421, 5977);
    columns->AddTextRowByIds(6422, 5967);
    // Label and choice ids both run consecutively: position 2 with choice 3 prints texts 6423 and
    // 5973. The clamp keeps an unknown choice within the ten choice texts.
    for (int p = 2; p < 6; ++p)
      columns->AddTextRow(Text(static_cast<uint32_t>(6421 + p)),
                          Text(static_cast<uint32_t>(5970 + std::clamp(StoredColumn(m_columns, p), 0, 9))));
    last = columns->PlaceAfter(last);
  }
  for (int i = 0; i < kPlotCount; ++i) {
    // Options of a plot that is switched off are left out, although its yes/no row above still
    // appears.
    if (m_reportParts[static_cast<size_t>(i + 1)] == 0) continue;
    const MPPlotData& plot = GetPlotData(i);
    const CStr name = GetOverlayName(plot.GetYQuantity());
    // Each block is anchored to the item returned by the one before, so last must be carried on
    // through both placements of every round.
    last = plot.AppendAxisSummary(page, last, GetUT_SmallLength(), plot.GetYUnits(), name, true, false, titles);
    auto overlay = CReportLabelValueTable::CReportLabelValueTableShowTitle(
        titles, &page, SUnitAwareText(name.Concat(Text(3073))), 75, 775);
    overlay->AddTextRow(Text(6385), Text(static_cast<uint32_t>(5980 + std::clamp<int>(plot.GetOverlay(), 0, 6))));
    last = overlay->PlaceAfter(last);
  }
  return last;
}
