// The BJH parts: the page list and names, the column values (engine intervals or the fixed pore table),
// the tabular report and the six distribution plots.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "calc/pores/PoreDistribution.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "persistence/containers/InterpolationTable.h"
#include "reports/framework/run/GAD.h"
#include "reports/pore/bjh/BJHReportType.h"
#include "reports/pore/common/ImportedPoreCurves.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graph/ReportGraphLine.h"
#include "reports/render/model/ColorBlend.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// Joins the length unit and the chosen pore dimension into one conversion, so a single ToDisplay
// call applies both. Stored sizes remain untouched; convert only on the way out, and only once.
CUnitList PoreSizeUnits() { return GetUT_SmallLength().Compose(GetUT_BJHPoreDim()); }
// The inverse conversion, for values per unit of pore size: if a size reads ten times smaller in
// the display unit, a value per size has to read ten times larger.
CUnitList PerPoreSizeUnits() { return GetUT_BJHPoreDim_Inv().Compose(GetUT_SmallLength_Inv()); }
CStr PoreDimensionWord() { return GetUnitSelection_BJHPoreDim()->GetSelectedText(); }
CStr PoreDimensionLabel() { return GetUT_BJHPoreDim().GetLabel(); }
CStr LengthLabel() { return GetUT_SmallLength().GetLabel(); }

// log10 with 1e-9 standing for a size not above 0.
double LogSize(double size) { return size > 0.0 ? std::log10(size) : 1e-9; }

std::shared_ptr<CDataSetColumn> Column(const std::vector<double>& values) {
  auto column = CDataSetColumn::Create();
  for (double v : values) column->AppendNumber(v);
  return column;
}

// The curve texts of the thickness equations and the correction texts of the subtitle.
uint32_t CurveTextId(int32_t curve) {
  static constexpr uint32_t kIds[] = {5041, 5040, 5047, 5048, 5049, 5050};
  // A curve number outside the table falls back to text 5040, the one that curve 1 uses.
  return curve >= 0 && curve <= 5 ? kIds[curve] : 5040;
}

uint32_t CorrectionTextId(int32_t correction) { return correction == 1 ? 5481 : correction == 2 ? 5482 : 5480; }

// "%0.1f - %4.1f" of two boundaries.
CStr RangeText(double a, double b) {
  char text[64];
  // The second number is padded to four characters: 12.34 and 5.6 give "12.3 -  5.6". The buffer
  // size is passed along, so an extreme value is cut off and does not overrun.
  std::snprintf(text, sizeof text, "%0.1f - %4.1f", a, b);
  return CStr::FromUtf8(text);
}

}  // namespace

// Pages.

std::vector<int> CBJHBaseReportType::PresentParts() const {
  std::vector<int> parts;
  // The error part comes first when it exists, which moves the others up by one page. With errors
  // and parts 0 and 3 switched on, page 0 is the errors, page 1 the table and page 2 the third
  // plot.
  if (m_errorPart != 0) parts.push_back(kErrorPart);
  // The loop stops at kPlotCount, so the summary's word 7 never makes a page here.
  for (int part = 0; part <= kPlotCount; ++part)
    if (m_parts[static_cast<size_t>(part)] != 0) parts.push_back(part);
  return parts;
}

uint16_t CBJHBaseReportType::GetPartCount() const { return static_cast<uint16_t>(PresentParts().size()); }

int CBJHBaseReportType::GetPagePart(int page) const {
  const std::vector<int> parts = PresentParts();
  // A page outside the list answers the error part and not an index past the end. EmitPart tells
  // this from a real error page by the page number.
  return page >= 0 && page < static_cast<int>(parts.size()) ? parts[static_cast<size_t>(page)] : kErrorPart;
}

// Three numberings meet here. Plot kinds 2 to 7 become title kinds 1 to 6, and
// CurveIndexOfTitleKind turns those into curve indexes 0 to 5. Plot kind 5, for example, has title
// kind 4 and curve index 3, the cumulative area. Kinds outside the range end up at the cumulative
// volume.
int CBJHBaseReportType::TitleKindOfPlotKind(int plotKind) { return plotKind >= 3 && plotKind <= 7 ? plotKind - 1 : 1; }

int CBJHBaseReportType::CurveIndexOfTitleKind(int titleKind) {
  return titleKind >= 2 && titleKind <= 6 ? titleKind - 1 : 0;
}

// A plot's title follows the quantity it is set to show, not its position, so two plot parts may
// well have the same title kind. GetPartName deals with such repeats.
int CBJHBaseReportType::GetTitleKind(int part) const {
  if (part == kTabularPart) return 0;
  if (part >= 1 && part <= kPlotCount) return TitleKindOfPlotKind(GetPlotData(part - 1).GetYQuantity());
  return part == kErrorPart ? 7 : -1;
}

CStr CBJHBaseReportType::GetPartTitle(int titleKind) const {
  const CStr method = GetMethodName();
  const CStr branch = GetBranchName();
  const CStr cumulative = Text(m_cumulativePlotData != 0 ? 5459 : 5448);
  switch (titleKind) {
    case 0: return FormatId(5432, method, branch);
    case 1: return FormatId(5433, method, branch, cumulative);
    case 2: return FormatId(5434, method, branch, PoreDimensionLabel());
    case 3: return FormatId(5435, method, branch, PoreDimensionLabel());
    case 4: return FormatId(5436, method, branch, cumulative);
    case 5: return FormatId(5437, method, branch, PoreDimensionLabel());
    case 6: return FormatId(5440, method, branch, PoreDimensionLabel());
    case 7: return FormatStr(CStr(u"%1% %2% Error Report"), method, branch);
    default: return CStr();
  }
}

void CBJHBaseReportType::GetPartName(CStr& name, int partIndex) const {
  const int kind = GetTitleKind(GetPagePart(partIndex));
  uint32_t before = 0;
  // Counts the earlier pages with the same title kind so that equal names can be told apart: the
  // first keeps the plain name, the second gets "2" and the third "3".
  for (int page = 0; page < partIndex; ++page)
    if (GetTitleKind(GetPagePart(page)) == kind) ++before;
  name = GetPartTitle(kind);
  if (before > 0) name = FormatStr(CStr(u"%1% %2%"), name, before + 1);
}

CStr CBJHBaseReportType::GetSubtitle() const {
  const CStr curve = Text(CurveTextId(m_thicknessCurve));
  // The Dollimore-Heal types have no correction in their subtitle, just the thickness curve.
  if (!IsBJHMethod()) return curve;
  return FormatStr(CStr(u"%1% : %2%"), curve, Text(CorrectionTextId(m_correction)));
}

// Draws one page and returns the last item placed. The validation warning goes first, and
// everything else hangs from the anchor it returns.
CReportDataItemBase* CBJHBaseReportType::EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                                  CReportDataItemBase* after) {
  CReportDataItemBase* anchor = AddValidationWarning(list, page, after);
  const int part = GetPagePart(partIndex);
  // The error report is built on page 0 only, since the error part is always first in the list. A
  // later page that answers kErrorPart is out of range and adds nothing.
  if (part == kErrorPart) return partIndex == 0 ? BuildErrorReportItem(page, anchor) : anchor;
  // This test must come before the plots, because EmitPlotPart uses the first data set's title
  // without checking for null.
  if (list.GetCount() == 0) {
    AddNoDataError();
    return anchor;
  }
  return part == kTabularPart ? EmitTabularPart(page, anchor) : EmitPlotPart(part, page, list, anchor);
}

// Column values.

bool CBJHBaseReportType::EngineValues(CDoubleArray& values, int kind, const CBJHCalc& calc) const {
  // Applies to the cumulative kinds 3 and 7, which follow the option; the differential kinds use
  // the smoothed flag instead.
  const bool forward = m_cumulativePlotData == 0;
  const bool smoothed = m_poreDimensionFlag != 0;
  switch (kind) {
    case 1: calc.GetAverageDiameters(values); return true;
    case 2:
      if (m_tabularKind != 0) {
        calc.GetVolumeIncrements(values);
        return true;
      }
      return calc.GetVolumeCumulative(values, true);
    case 3: return calc.GetVolumeCumulative(values, forward);
    case 4: return calc.GetVolumeDifferential(values, smoothed);
    case 5: return calc.GetVolumeLogDifferential(values, smoothed);
    case 6:
      if (m_tabularKind != 0) {
        calc.GetAreaIncrements(values);
        return true;
      }
      return calc.GetAreaCumulative(values, true);
    case 7: return calc.GetAreaCumulative(values, forward);
    case 8: return calc.GetAreaDifferential(values, smoothed);
    case 9: return calc.GetAreaLogDifferential(values, smoothed);
    // Getters without a result of their own count as successful. The cumulative and differential
    // ones can fail, and their answer is passed on to the caller.
    case 10: calc.GetBoundaryPressures(values); return true;
    case 11: calc.GetBoundaryDiameters(values); return true;
    default: return false;
  }
}

// The engine's values read at the boundaries b(0)..b(m) of the fixed table.
bool CBJHBaseReportType::RemapToFixedTable(CDoubleArray& values, int kind, const CBJHCalc& calc) const {
  std::vector<double> b;
  for (uint16_t i = 0; i < m_fixedTable.GetCount(); ++i) b.push_back(m_fixedTable.GetSize(i));
  // Cleared before the early exits, so a table with fewer than two sizes leaves an empty result
  // that still counts as a success.
  values.RemoveAll();
  if (kind == 11) {
    for (double size : b) values.Add(size);
    return true;
  }
  if (b.size() < 2) return true;
  const size_t m = b.size() - 1;
  if (kind == 1) {
    // With boundaries 100, 60 and 40 the two averages are 80 and 50; m + 1 boundaries always give
    // m intervals.
    for (size_t k = 0; k < m; ++k) values.Add((b[k] + b[k + 1]) * 0.5);
    return true;
  }
  // Differential values belong to the middle of an interval and the others to its boundary. This
  // choice has to be the same for the engine's sizes and for the sizes read from the table, or the
  // curve would be shifted by half an interval.
  const bool atMidpoints = kind == 4 || kind == 5 || kind == 8 || kind == 9;
  // Increments can't be interpolated directly because they depend on the width of the engine's
  // intervals. The cumulative curve is read instead, and its differences are taken further down.
  const int source = kind == 2 ? 3 : kind == 6 ? 7 : kind;
  CDoubleArray engine;
  if (!EngineValues(engine, source, calc)) return false;
  CDoubleArray sizes;
  if (atMidpoints)
    calc.GetAverageDiameters(sizes);
  else
    calc.GetBoundaryDiameters(sizes);
  CDoubleArray xs;
  CDoubleArray ys;
  // Boundary sizes are one ahead of their values: the first cumulative value belongs to the second
  // boundary, so engine[0] is paired with sizes[1]. Midpoint sizes pair one to one.
  const uint32_t first = atMidpoints ? 0 : 1;
  for (uint32_t j = first; j < sizes.GetCount() && j - first < engine.GetCount(); ++j) {
    // The interpolation runs over the logarithm of the size, so the table sizes must go through
    // LogSize as well when they are looked up.
    xs.Add(LogSize(sizes[j]));
    ys.Add(engine[j - first]);
  }
  // With no pairs there is nothing to interpolate, so the column is reported as failed before a
  // table is built on empty data.
  if (xs.GetCount() == 0) return false;
  const CInterpolationTable table(xs, ys, CInterpolationTable::kAkima);
  std::vector<double> read;
  for (size_t k = 1; k <= m; ++k) read.push_back(table.ValueAt(LogSize(atMidpoints ? (b[k - 1] + b[k]) * 0.5 : b[k])));
  // Differences: the first stands for every pore beyond b(1), read at b(0) too.
  if (kind == 2 || kind == 6) {
    const double start = table.ValueAt(LogSize(b[0]));
    // Runs from the end because each step needs its predecessor still undifferenced. Readings of
    // 0.010 at b(0), 0.030 at b(1) and 0.070 at b(2) give 0.070 - 0.030 = 0.040 first and then
    // 0.030 - 0.010 = 0.020. A forward loop would subtract 0.020 from 0.070.
    for (size_t k = m; k-- > 0;) read[k] -= k == 0 ? start : read[k - 1];
  }
  for (double v : read) values.Add(v);
  return true;
}

// The one source of values for both the table and the plots, already in display units. The result
// is true with an empty array for kind 0, an unused column, and false for data that was not
// computed or for an unknown kind.
bool CBJHBaseReportType::GetColumnValues(CDoubleArray& values, int kind, size_t n) const {
  values.RemoveAll();
  const CBJHCalc& calc = GetCalc(n);
  if (calc.m_status != CBJHCalc::kComputed || kind > 11 || kind < 0) return false;
  if (kind == 0) return true;
  // The tabular choice also decides what the plots show: with the fixed table, FillPlotCurve gets
  // one point for each of the table's intervals.
  const bool ok = m_tabularKind != 0 ? EngineValues(values, kind, calc) : RemapToFixedTable(values, kind, calc);
  if (!ok) return false;
  // Sizes and plain differentials depend on the size unit. The log differentials, kinds 5 and 9,
  // don't: changing the unit multiplies the size, which only shifts its logarithm and leaves
  // differences of logarithms alone.
  if (kind == 1 || kind == 11 || kind == 4 || kind == 8) {
    const CUnitList units = kind == 4 || kind == 8 ? PerPoreSizeUnits() : PoreSizeUnits();
    for (uint32_t i = 0; i < values.GetCount(); ++i) values.SetAt(i, units.ToDisplay(values[i]));
  }
  return true;
}

CStr CBJHBaseReportType::GetColumnHeading(int kind) const {
  const bool alternative = m_poreDimensionFlag != 0;
  const CStr label = PoreDimensionLabel();
  switch (kind) {
    case 1: return FormatId(5452, PoreDimensionWord(), LengthLabel());
    case 2: return FormatId(5453, Text(1860));
    case 3: return FormatId(5454, Text(1860));
    case 4: return FormatId(alternative ? 5456 : 5455, label, GetUT_DifferentialVolume().GetLabel());
    case 5: return FormatId(alternative ? 5460 : 5457, label, Text(1860));
    case 6: return FormatId(5461, Text(1861));
    case 7: return FormatId(5462, Text(1861));
    case 8: return FormatId(alternative ? 5464 : 5463, label, GetUT_DifferentialArea().GetLabel());
    case 9: return FormatId(alternative ? 5466 : 5465, label, Text(1861));
    case 10: return FormatId(5467, GetUT_RelativePressure().GetLabel());
    case 11: return FormatId(5470, PoreDimensionWord(), LengthLabel());
    default: return CStr();
  }
}

// Indexed by curve, not by column kind: index 0 stands for kind 3, 1 for kind 4 and so on up to
// index 5 for kind 9, as listed in FillPlotCurve.
CStr CBJHBaseReportType::GetYAxisTitle(int curveIndex) const {
  const CStr label = PoreDimensionLabel();
  switch (curveIndex) {
    case 0: return FormatId(5476, Text(1860));
    case 1: return FormatId(5455, label, GetUT_DifferentialVolume().GetLabel());
    case 2: return FormatId(5457, label, Text(1860));
    case 3: return FormatId(5477, Text(1861));
    case 4: return FormatId(5463, label, GetUT_DifferentialArea().GetLabel());
    case 5: return FormatId(5465, label, Text(1861));
    default: return CStr();
  }
}

// Tabular part.

CReportDataItemBase* CBJHBaseReportType::EmitTabularPart(CReportPageData& page, CReportDataItemBase* anchor) {
  CReportLabelValueTable heading(&page, SUnitAwareText(GetPartTitle(0)), 75, 775);
  if (IsBJHMethod()) heading.AddTextRow(CStr(), Text(CorrectionTextId(m_correction)));
  heading.AddTextRow(CStr(), Text(CurveTextId(m_thicknessCurve)));
  if (const Equation* equation = GetThicknessEquation()) heading.AddTextRow(CStr(), equation->GetText());
  CReportDataItemBase* last = heading.PlaceAfter(anchor);
  const CBJHCalc& calc = GetCalc(0);
  CDoubleArray averages;
  calc.GetAverageDiameters(averages);
  // The heading stays on the page even if the calculation failed or gave fewer than two intervals;
  // only the facts and the table are left out.
  if (calc.m_status != CBJHCalc::kComputed || averages.GetCount() < 2) return last;

  std::array<CDoubleArray, 6> values;
  // All six columns are fetched before the facts or the table are placed, so one failing column
  // ends the part with an error and no half-filled table.
  for (int i = 0; i < 6; ++i)
    if (!GetColumnValues(values[static_cast<size_t>(i)], m_columns.GetColumn(i), 0)) {
      AddError(FormatStr(CStr(u"1029-  INTERNAL: one or more %1% tabular columns failed."), GetMethodName()));
      return last;
    }

  CReportLabelValueTable facts(&page, SUnitAwareText(CStr()), 75, 775);
  facts.HideTitle();
  facts.AddRangeRow(FormatId(5444, PoreDimensionWord()), DPoreSize(m_minPoreSize), DPoreSize(m_maxPoreSize));
  facts.AddNumberRow(5447, 5, GetUT_SmallLength().ToDisplay(calc.m_kelvinConstant), LengthLabel());
  facts.AddNumberRow(5450, 7, calc.m_densityFactor);
  if (IsBJHMethod()) facts.AddNumberRow(5446, 2, m_poreFraction);
  last = facts.PlaceAfter(last);

  // Rows: the smallest count among the chosen columns, a range column one less than its boundaries.
  size_t rows = 0;
  bool any = false;
  for (int i = 0; i < 6; ++i) {
    const int kind = m_columns.GetColumn(i);
    if (kind == 0) continue;
    const size_t count = values[static_cast<size_t>(i)].GetCount();
    // A range needs two boundaries, so 11 boundaries make 10 rows. The test for 0 matters because
    // count is unsigned and 0 - 1 would wrap round to a huge number.
    const size_t n = kind == 11 ? (count > 0 ? count - 1 : 0) : count;
    // The first used column sets the count and the later ones can only lower it, which keeps v[u],
    // and v[u + 1] for ranges, inside each array. With no used column, rows stays 0.
    rows = any ? std::min(rows, n) : n;
    any = true;
  }
  CReportTableData* table = page.AddTableItem();
  table->SetTitle(SUnitAwareText(CStr()));
  table->SetRect(SItemRect{75, 0, 775, 0}, false);
  table->AnchorTo(last, 12);
  table->ShowHeadings(true);
  // Decimal places indexed by column kind: sizes get 2, volumes 5, cumulative areas 3 and
  // pressures 6. The index can't run past the end, because GetColumnValues has already refused
  // kinds outside 0 to 11.
  static constexpr int kDecimals[] = {0, 2, 5, 5, 5, 5, 3, 3, 5, 5, 6, 1};
  for (int i = 0; i < 6; ++i) {
    const int kind = m_columns.GetColumn(i);
    if (kind == 0) continue;
    const CDoubleArray& v = values[static_cast<size_t>(i)];
    auto column = CDataSetColumn::Create();
    for (size_t r = 0; r < rows; ++r) {
      const auto u = static_cast<uint32_t>(r);
      if (kind == 11)
        column->AppendText(RangeText(v[u], v[u + 1]));
      else
        column->AppendNumber(v[u]);
    }
    auto info = table->AddColumn(SUnitAwareText(GetColumnHeading(kind)), column);
    // The range column holds finished text from RangeText, so a number format is set only for the
    // others.
    if (kind != 11) info->SetDisplayDefinition(GetPlainNumberDef(kDecimals[kind]));
  }
  return table;
}

// Plots.

void CBJHBaseReportType::FillPlotCurve(SReportCurve& curve, int curveIndex, size_t n) const {
  // A failed first data set suppresses the curves of all the sets, not just its own. The curve
  // then keeps the columns it had before the call.
  if (IsFailed(0) || IsFailed(static_cast<int>(n))) return;
  static constexpr int kYKinds[] = {3, 4, 5, 7, 8, 9};
  if (curveIndex < 0 || curveIndex > 5) return;
  // Cumulative curves are drawn against interval boundaries and the differential ones against
  // average sizes, so the x column is chosen to suit the curve.
  const bool boundaries = curveIndex == 0 || curveIndex == 3;
  CDoubleArray xs;
  CDoubleArray ys;
  if (!GetColumnValues(xs, boundaries ? 11 : 1, n) || !GetColumnValues(ys, kYKinds[curveIndex], n)) return;
  std::vector<double> x;
  std::vector<double> y;
  for (uint32_t j = 0; j < ys.GetCount(); ++j) {
    // The same offset as in RemapToFixedTable: a cumulative value belongs to the boundary that
    // ends its interval. With boundaries 100, 60 and 40 the two values are drawn at 60 and 40, and
    // 100 has no point.
    const uint32_t at = boundaries ? j + 1 : j;
    if (at >= xs.GetCount()) break;
    x.push_back(xs[at]);
    y.push_back(ys[j]);
  }
  curve.SetColumn(SReportCurve::kSlotX, Column(x), 1);
  // The y column keeps the axis number the curve was created with, so this method serves left and
  // right axes alike.
  curve.SetColumn(SReportCurve::kSlotY, Column(y), curve.slots[SReportCurve::kSlotY].axisId);
}

// Builds the graph in the order title, axes, ranges, limit lines and curves. The left axis is
// number 2, and the right axis, number 3, exists only if the overlay is another distribution.
CReportDataItemBase* CBJHBaseReportType::EmitPlotPart(int part, CReportPageData& page, const GADList& list,
                                                      CReportDataItemBase* anchor) {
  const CBJHPlotData& plot = GetPlotData(part - 1);
  const int titleKind = GetTitleKind(part);
  const int k = CurveIndexOfTitleKind(titleKind);
  const int overlay = plot.GetOverlay();
  CReportGraphData* graph = page.AddGraphItem(anchor, 75, 775);
  graph->SetTitle(SUnitAwareText(GetPartTitle(titleKind)));
  graph->SetSubtitle(SUnitAwareText(GetSubtitle()));
  SReportGraphAxis* x = graph->AddAxisText(SReportGraphAxis::kBottom, 1,
                                           SUnitAwareText(FormatId(5475, PoreDimensionWord(), LengthLabel())));
  SReportGraphAxis* y = graph->AddAxisText(SReportGraphAxis::kLeft, 2, SUnitAwareText(GetYAxisTitle(k)));
  const int k2 = CurveIndexOfTitleKind(TitleKindOfPlotKind(overlay));
  if (overlay >= 2 && overlay <= 7) graph->AddAxisText(SReportGraphAxis::kRight, 3, SUnitAwareText(GetYAxisTitle(k2)));

  if (plot.GetFlag(kPlotAutoX) != 0) {
    x->SetAutoRange(true, true);
    // A linear axis is made to start at 0. A logarithmic one can't, as 0 has no logarithm, so its
    // lower end stays automatic.
    if (plot.GetXAxis() != 0) {
      x->SetAutoRange(false, true);
      x->minimum = 0.0;
    }
  } else {
    const CUnitList units = PoreSizeUnits();
    double low = units.ToDisplay(plot.GetPoint(kPlotMinimum).x);
    double high = units.ToDisplay(plot.GetPoint(kPlotMaximum).x);
    x->SetAutoRange(false, false);
    // A minimum above the maximum is how a plot asks for an axis running from large to small
    // pores. The direction is noted before the swap, since SetRange then gets the ends in rising
    // order: 500 and 20 become 20 to 500, reversed.
    x->reversed = low >= high ? 1 : 0;
    if (low > high) std::swap(low, high);
    x->SetRange(low, high);
  }
  x->linear = plot.GetXAxis() != 0 ? 1 : 0;
  if (plot.GetFlag(kPlotAutoY) != 0) {
    y->SetAutoRange(false, true);
    y->minimum = 0.0;
  } else {
    // Curves 1 and 4 are the values per pore size, so their fixed limits need the same conversion
    // that GetColumnValues applies to the data; otherwise the range and the points would be in
    // different units.
    const bool perSize = k == 1 || k == 4;
    const CUnitList units = PerPoreSizeUnits();
    y->SetAutoRange(false, false);
    y->SetRange(perSize ? units.ToDisplay(plot.GetPoint(kPlotMinimum).y) : plot.GetPoint(kPlotMinimum).y,
                perSize ? units.ToDisplay(plot.GetPoint(kPlotMaximum).y) : plot.GetPoint(kPlotMaximum).y);
  }
  const platform::win::ColorRef grey = BlendColorToGray(GetCurveColor(0), 0.5);
  // Marks the two pore size limits of the type, converted like the x values so that they fall in
  // the right place on the axis.
  for (double size : {m_minPoreSize, m_maxPoreSize}) {
    SReportGraphLine* line = graph->AddVerticalLine(PoreSizeUnits().ToDisplay(size), 1, 2);
    line->color = grey;
    line->penStyle = 1;
  }
  graph->SetLegendMode(2);

  // Adds a curve with empty columns and then lets FillPlotCurve fill it, so a data set without
  // results still has its entry in the graph. The series number selects the data set as well as
  // the colour and marker.
  const auto addCurve = [&](size_t series, int yAxis, int curveIndex, const CStr& name) {
    SReportCurve* curve =
        graph->AddCurveWithData(SUnitAwareText(name), CDataSetColumn::Create(), 1, CDataSetColumn::Create(), yAxis);
    curve->SetLineOption(1);
    curve->Show();
    const int style = (plot.GetFlag(kPlotCurve0) != 0 ? 1 : 0) | (plot.GetFlag(kPlotCurve1) != 0 ? 2 : 0);
    curve->SetDrawStyle(style);
    curve->SetLineColor(GetCurveColor(static_cast<int>(series)));
    curve->SetPenStyle(0);
    curve->SetMarkerShape(GetCurveMarker(static_cast<int>(series)), 0);
    FillPlotCurve(*curve, curveIndex, series);
    return curve;
  };
  const bool second = overlay >= 2 && overlay <= 7;
  // The name depends on what sets the curves apart. Alone or next to other data sets the curve has
  // the sample's title; otherwise it has the name of the quantity.
  addCurve(0, 2, k, overlay == 0 || overlay == 1 ? list.GetAt(0)->GetTitle() : GetPartTitle(titleKind));
  if (overlay == 1) {
    // Starts at 1 because the first data set is already drawn, and stops at kMaxDataSets even if
    // the list is longer.
    for (uint32_t i = 1; i < list.GetCount() && i < static_cast<uint32_t>(kMaxDataSets); ++i)
      addCurve(i, 2, k, list.GetAt(i)->GetTitle());
  } else if (second) {
    addCurve(1, 3, k2, GetPartTitle(TitleKindOfPlotKind(overlay)));
  } else if (overlay == 8 && k <= 2) {
    // Indexed by curve index, so the test for k up to 2 also guards this lookup: imported data is
    // laid over the volume curves only, not the area ones.
    static constexpr int kModes[] = {CImportedPoreDistribution::kCurveCumulative,
                                     CImportedPoreDistribution::kCurveDifferential,
                                     CImportedPoreDistribution::kCurveLogDifferential};
    AddImportedPoreCurves(*this, *graph, list, kModes[k], GetUT_SmallLength(), m_cumulativePlotData == 0,
                          m_poreDimensionFlag != 0);
  }
  return graph;
}
