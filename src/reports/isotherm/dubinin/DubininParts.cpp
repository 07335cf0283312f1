// The Dubinin parts: the error list, the Radushkevich and Astakhov results tables with their selectable
// point columns (data set 0 only), the two transform plots and the Astakhov pore-width distribution.
#include <cmath>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/dubinin/DubininReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "reports/render/text/ReportTextData.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

const char16_t kFewPointsColumns[] = u"1018-  INTERNAL: Cannot make Radushkevich tab rept cols: lessthan 2 points.";

// The count limit matters because the result arrays hold one entry more than there are points. A
// null convert copies the values as they are.
void FillValues(CDoubleArray& values, const std::vector<double>& from, size_t count, double (*convert)(double)) {
  values.RemoveAll();
  for (size_t k = 0; k < count && k < from.size(); ++k) values.Add(convert ? convert(from[k]) : from[k]);
}

void FillPoints(CDoubleArray& values, const std::vector<CHVPoint>& points, bool x) {
  values.RemoveAll();
  for (const CHVPoint& point : points) values.Add(x ? point.GetX() : point.GetY());
}

// The distribution is a volume per unit of width, so it needs the inverse length unit, while
// widths go through ToLength.
double ToInverseLength(double v) { return GetUT_SmallLength_Inv().ToDisplay(v); }
double ToLength(double v) { return GetUT_SmallLength().ToDisplay(v); }

// Axis range from plot options: automatic with the minimum at 0, or the stored limits (x may descend).
void SetAxisFromOptions(SReportGraphAxis& axis, bool automatic, double low, double high, bool mayDescend) {
  // Cleared first, so a descending axis set earlier does not stay reversed when the new limits
  // ascend or are automatic.
  axis.reversed = 0;
  if (automatic) {
    axis.SetAutoRange(false, true);
    axis.SetRange(0.0, axis.maximum);
    return;
  }
  axis.SetAutoRange(false, false);
  // The stored order of the limits encodes the direction: with mayDescend, 10 and 2 become the
  // range 2 to 10 on a reversed axis. Equal limits also take that branch. Without mayDescend the
  // limits are passed on in the order given.
  if (low < high || !mayDescend) {
    axis.SetRange(low, high);
  } else {
    axis.SetRange(high, low);
    axis.reversed = 1;
  }
}

}  // namespace

// Must agree with GetPartKind, which maps the indexes below this count. Both methods with all
// three part flags give 3 + 2 = 5 parts, since the distribution belongs to Astakhov alone, and a
// failed run adds the error part in front.
uint16_t CDubininReportType::GetPartCount() const {
  const int t = m_partFlags[kTable] != 0, p = m_partFlags[kTransformPlot] != 0, d = m_partFlags[kDistributionPlot] != 0;
  const int count = (m_methodFlags[kAstakhov] != 0 ? t + p + d : 0) + (m_methodFlags[kRadushkevich] != 0 ? t + p : 0);
  return static_cast<uint16_t>(count + (m_runFailed != 0 ? 1 : 0));
}

// Counts through the enabled parts, grouped by part and then by method. With both methods and
// every flag set, the order is both tables, both transform plots, then the distribution;
// Radushkevich comes before Astakhov in each pair.
int CDubininReportType::GetPartKind(int index) const {
  if (m_runFailed != 0) {
    if (index == 0) return kErrorPart;
    --index;
  }
  const bool a = m_methodFlags[kAstakhov] != 0;
  const int methods = a && m_methodFlags[kRadushkevich] != 0 ? 2 : 1;
  int number = 0;
  for (int j = 0; j < 3; ++j) {
    // A disabled part does not use up an index, so without tables index 0 is already the first
    // transform plot.
    if (m_partFlags[static_cast<size_t>(j)] == 0) continue;
    for (int k = 0; k < methods; ++k, ++number)
      if (number == index) {
        // The distribution does not exist for Radushkevich alone or twice for both methods, yet
        // this loop does not check that. Callers have to stay below GetPartCount.
        if (j == 2) return kDistributionPlotPart;
        // Relies on the numbering of the part constants: Radushkevich kinds are even, 0 for the
        // table and 2 for the plot, and the matching Astakhov kind is one higher.
        return k == 1 || (methods == 1 && a) ? 2 * j + 1 : 2 * j;
      }
  }
  return kErrorPart;
}

CStr CDubininReportType::GetPartTitle(int kind) const {
  switch (kind) {
    case kRadushkevichTablePart: return Text(5706);
    case kAstakhovTablePart: return Text(5705);
    case kRadushkevichPlotPart: return Text(5744);
    case kAstakhovPlotPart: return Text(5745);
    // The title carries the exponent, so it changes with the calculation and cannot be a fixed
    // text.
    case kDistributionPlotPart: return FormatId(5750, CurrentExponent(true));
    default: return Text(5628);
  }
}

void CDubininReportType::GetPartName(CStr& name, int partIndex) const { name = GetPartTitle(GetPartKind(partIndex)); }

CReportDataItemBase* CDubininReportType::EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                                  CReportDataItemBase* after) {
  CReportDataItemBase* anchor = AddValidationWarning(list, page, after);
  const int kind = GetPartKind(partIndex);
  if (kind == kErrorPart) return BuildErrorReportItem(page, after);
  // With no data set there is nothing to draw; the incoming item is returned so that later parts
  // can still be anchored to it.
  if (list.GetCount() == 0) {
    AddNoDataError();
    return after;
  }
  if (kind == kRadushkevichTablePart || kind == kAstakhovTablePart)
    return EmitTable(page, anchor, kind == kAstakhovTablePart);
  return EmitPlot(page, list, anchor, kind);
}

// Columns.

void CDubininReportType::CompactShownColumns() {
  int next = 0;
  for (int i = 0; i < CDUBColumnArray::kCount; ++i)
    if (m_columns.GetColumn(i) < 6) m_shownColumns.SetColumn(next++, m_columns.GetColumn(i));
  for (; next < CDUBColumnArray::kCount; ++next) m_shownColumns.SetColumn(next, 0);
  // The last slot stays blank in this copy; EmitTable accordingly reads one column fewer for
  // Radushkevich.
  m_shownColumns.SetColumn(CDUBColumnArray::kCount - 1, 0);
}

// Refills the value arrays of both column sets from data set 0, for every selected method and not
// just the table being emitted. On failure it reports an error and leaves the columns as they
// were.
bool CDubininReportType::BuildColumnData() {
  const SDubininResults* r = GetResults(0);
  const SDubininInput* in = GetInput(0);
  if (!r || !in || r->pointCount < 2) {
    AddError(CStr(kFewPointsColumns));
    return false;
  }
  const auto generate = [r, in](CDUBColumnArray& columns, bool astakhov) {
    for (int i = 0; i < CDUBColumnArray::kCount; ++i) {
      CDoubleArray& values = columns.Values(i);
      const int id = columns.GetColumn(i);
      switch (id) {
        case 1: FillPoints(values, in->isothermPoints, true); break;
        case 2: FillPoints(values, in->pressurePoints, true); break;
        case 3: FillPoints(values, in->isothermPoints, false); break;
        case 4: FillValues(values, r->logQuantity, r->pointCount, nullptr); break;
        // The one shared column whose content depends on the method: logⁿ(1/x) for Astakhov, log²
        // for Radushkevich.
        case 5: FillValues(values, astakhov ? r->daLogPowerX : r->drLogSquareX, r->pointCount, nullptr); break;
        case 6:
        case 7:
          if (astakhov) {
            FillValues(values, id == 6 ? r->daDistribution : r->daPoreWidth, r->pointCount,
                       id == 6 ? &ToInverseLength : &ToLength);
            break;
          }
          [[fallthrough]];
        // An unassigned column holds a single 0 instead of nothing; EmitTable leaves out ids of 0
        // or less.
        default: values.RemoveAll(); values.Add(0.0);
      }
    }
  };
  if (m_methodFlags[kAstakhov] != 0) generate(m_columns, true);
  if (m_methodFlags[kRadushkevich] != 0) {
    // Has to come before generate, which reads the column ids that this call sets.
    CompactShownColumns();
    generate(m_shownColumns, false);
  }
  return true;
}

CStr CDubininReportType::GetColumnHeading(int id, bool astakhov) const {
  switch (id) {
    case 1: return FormatId(5735, DPressureRel().GetUnitLabel());
    case 2: return FormatId(5736, DPressureAbs().GetUnitLabel());
    case 3: return FormatId(5737, DVolumeAds().GetUnitLabel());
    case 4: return Text(5740);
    // The exponent is part of the heading, so the same column id reads differently in the two
    // tables.
    case 5: return FormatId(5741, GetUT_InvRelativePressure().GetLabel(), CurrentExponent(astakhov));
    case 6: return FormatId(5742, GetUT_SmallLength().GetLabel());
    case 7: return FormatId(5743, GetUT_SmallLength().GetLabel());
    default: return CStr();
  }
}

// Tables.

CReportDataItemBase* CDubininReportType::EmitTable(CReportPageData& page, CReportDataItemBase* anchor, bool astakhov) {
  CReportLabelValueTable title(
      &page, SUnitAwareText(GetPartTitle(astakhov ? kAstakhovTablePart : kRadushkevichTablePart)), 75, 775);
  // From here on, last is the lowest item placed so far. Whatever this method returns becomes the
  // anchor for what follows, so each exit returns the last item it placed.
  CReportDataItemBase* last = title.PlaceAfter(anchor);
  const SDubininResults* r = GetResults(0);
  const SDubininInput* in = GetInput(0);
  // BuildColumnData stands last because it reports an error and rewrites the columns; without
  // results only the title appears.
  if (!r || !in || r->pointCount <= 1 || !BuildColumnData()) return last;

  CReportLabelValueTable results(&page, SUnitAwareText(CStr()), 75, 775);
  const SDubininLine& line = astakhov ? r->daLine : r->drLine;
  results.AddNumberPlusMinusRow(5714, 6, line.slope, line.slopeError);
  results.AddNumberPlusMinusRow(5715, 6, line.intercept, line.interceptError);
  results.AddNumberRow(5716, 6, line.correlation);
  if (astakhov)
    results.AddRangeRowById(5727, DPressureRel(m_astakhovMin), DPressureRel(m_astakhovMax));
  else
    results.AddRangeRowById(5726, DPressureRel(m_radushkevichMin), DPressureRel(m_radushkevichMax));
  results.AddBlankRow();
  results.AddNumberRow(5712, 6, astakhov ? r->daEnergy : r->drEnergy, Text(10043));
  results.AddTextRowById(5725, DVolumeAds(astakhov ? r->daLimitingCapacity : r->drLimitingCapacity).FormatWithUnit());
  // Both methods give the micropore volume as a liquid volume.
  if (!AddMissingDensityFactorRow(results, 5713, in->densityFactor))
    results.AddNumberPlusMinusRow(5713, 6, astakhov ? r->daMicroporeVolume : r->drMicroporeVolume,
                                  astakhov ? r->daMicroporeVolumeError : r->drMicroporeVolumeError, Text(10289));
  results.AddNumberRow(5707, 6, astakhov ? r->daSurfaceArea : r->drSurfaceArea, Text(1861));
  results.AddBlankRow();
  results.AddNumberRow(5717, 5, in->affinity);
  if (astakhov) {
    results.AddYesNoRow(5720, m_methodFlags[kFitExponent] != 0);
    results.AddNumberRow(5730, 4, r->daExponent);
  }
  results.AddBlankRow();
  results.AddNumberRow(5723, 7, in->densityFactor);
  results.AddNumberRow(5724, 3, in->crossSection, Text(10004));
  if (astakhov) {
    const CUnitList& length = GetUT_SmallLength();
    results.AddBlankRow();
    results.AddTextRowById(5731, CStr(u" "));
    results.AddNumberRow(5708, 6, length.ToDisplay(r->daAverageWidth), length.GetLabel());
    // The peak height is per unit of width, hence the inverse conversion, unlike the two widths
    // around it.
    results.AddNumberRow(5710, 6, ToInverseLength(r->daMaxDistribution), GetUT_DifferentialVolume().GetLabel());
    results.AddNumberRow(5711, 6, length.ToDisplay(r->daModalWidth), length.GetLabel());
  }
  last = results.PlaceAfter(last);

  CReportTableData* table = page.AddTableItem();
  table->SetTitle(SUnitAwareText(CStr()));
  table->SetRect(SItemRect{75, 0, 775, 0}, false);
  table->AnchorTo(last, 12);
  table->ShowHeadings(true);
  const CDUBColumnArray& columns = astakhov ? m_columns : m_shownColumns;
  const int used = astakhov ? CDUBColumnArray::kCount : CDUBColumnArray::kCount - 1;
  for (int i = 0; i < used; ++i) {
    const int id = columns.GetColumn(i);
    // Id 0 marks a column without a selection, and ids from kKindCount up have no heading or data.
    if (id <= 0 || id >= CDUBColumnArray::kKindCount) continue;
    auto data = CDataSetColumn::Create();
    const CDoubleArray& values = columns.Values(i);
    // The second limit is needed because FillPoints copies all input points, which may be more
    // than the results were sized for.
    for (uint32_t k = 0; k < values.GetCount() && k < r->pointCount; ++k) data->AppendNumber(values.GetAt(k));
    auto info = table->AddColumn(SUnitAwareText(GetColumnHeading(id, astakhov)), data);
    // Columns 1 to 4 hold unconverted values and take their unit from the definition. Columns 6
    // and 7 were converted in BuildColumnData and column 5 is a power of a logarithm, so these get
    // no quantity definition.
    switch (id) {
      case 1: info->SetDisplayDefinition(DPressureRel::Definition()); break;
      case 2: info->SetDisplayDefinition(DPressureAbs::Definition()); break;
      case 3: info->SetDisplayDefinition(DVolumeAds::Definition()); break;
      case 4: info->SetDisplayDefinition(DLogVolumeAds::Definition()); break;
      default: info->ResetUnits(6);
    }
  }
  return table;
}

// Plots.

void CDubininReportType::SetPlotAxisTitles(SReportGraphAxis& x, SReportGraphAxis& y, int kind) const {
  if (kind == kDistributionPlotPart) {
    x.title = SUnitAwareText(FormatId(5751, GetUT_SmallLength().GetLabel()));
    y.title = SUnitAwareText(FormatId(5752, GetUT_SmallLength().GetLabel()));
    return;
  }
  x.title = SUnitAwareText(
      FormatId(5746, GetUT_InvRelativePressure().GetLabel(), CurrentExponent(kind == kAstakhovPlotPart)));
  y.title = SUnitAwareText(Text(5747));
}

// Splits the points of one data set by the fit's own used flags: those in the fit go to the curve,
// the others to its linked twin, so the two can carry different markers. The fit line is drawn
// from the stored slope and intercept, not refitted.
void CDubininReportType::FillTransformCurve(SReportCurve& curve, int kind, size_t i) const {
  const SDubininResults* r = GetResults(i);
  // Without results for data set 0 no overlay is filled either. A failed set leaves its curve
  // without data.
  if (!GetResults(0) || !r || IsFailed(static_cast<int>(i))) return;
  const bool astakhov = kind == kAstakhovPlotPart;
  const std::vector<double>& xs = astakhov ? r->daLogPowerX : r->drLogSquareX;
  const std::vector<uint16_t>& used = astakhov ? r->daUsed : r->drUsed;
  const CUnitList& logUnits = GetUT_GasLogAmountAdsorbed();
  auto ux = CDataSetColumn::Create(), uy = CDataSetColumn::Create();
  auto ox = CDataSetColumn::Create(), oy = CDataSetColumn::Create();
  for (size_t k = 0; k < r->pointCount; ++k) {
    const double y = logUnits.ToDisplay(r->logQuantity[k]);
    (used[k] != 0 ? ux : ox)->AppendNumber(xs[k]);
    (used[k] != 0 ? uy : oy)->AppendNumber(y);
  }
  const bool anyUsed = ux->GetCount() > 0;
  curve.SetColumn(SReportCurve::kSlotX, ux, curve.GetXAxisId());
  curve.SetColumn(SReportCurve::kSlotY, uy, curve.GetYAxisId());
  // Without a twin the points outside the fit are not drawn.
  if (SReportCurve* twin = curve.GetLinkedTwin()) {
    twin->SetColumn(SReportCurve::kSlotX, ox, twin->GetXAxisId());
    twin->SetColumn(SReportCurve::kSlotY, oy, twin->GetYAxisId());
  }
  const SDubininLine& line = astakhov ? r->daLine : r->drLine;
  // Changing the quantity unit multiplies W by a constant and so shifts log W by a constant. The
  // intercept therefore needs the conversion and the slope does not: doubling W adds about 0.301
  // to the intercept only.
  if (anyUsed) curve.SetFitLine(line.slope, logUnits.ToDisplay(line.intercept));
}

// Plots each point's width against its distribution value. Points at or above the micropore volume
// carry a repeated width and a value of 0, so they show on the baseline.
void CDubininReportType::FillDistributionCurve(SReportCurve& curve, size_t i) const {
  const SDubininResults* r = GetResults(i);
  if (!r || IsFailed(static_cast<int>(i))) return;
  auto xs = CDataSetColumn::Create(), ys = CDataSetColumn::Create();
  for (size_t k = 0; k < r->pointCount; ++k) {
    xs->AppendNumber(ToLength(r->daPoreWidth[k]));
    ys->AppendNumber(ToInverseLength(r->daDistribution[k]));
  }
  curve.SetColumn(SReportCurve::kSlotX, xs, curve.GetXAxisId());
  curve.SetColumn(SReportCurve::kSlotY, ys, curve.GetYAxisId());
}

CReportDataItemBase* CDubininReportType::EmitPlot(CReportPageData& page, const GADList& list,
                                                  CReportDataItemBase* anchor, int kind) {
  const SDubininResults* first = GetResults(0);
  // A text note takes the place of the graph and is returned as the anchor in its stead.
  if (!first || first->pointCount < 2) {
    CReportTextData* note = page.AddTextItem();
    note->SetText(Text(5754));
    note->SetRect(SItemRect{220, 0, 775, 25}, false);
    if (anchor) note->AnchorTo(anchor, 12);
    return note;
  }
  const bool distribution = kind == kDistributionPlotPart;
  // The cast gives both branches the common type CPlotData, so the code below can read either set
  // of options.
  const CPlotData& options = distribution ? m_distributionPlot : static_cast<const CPlotData&>(m_transformPlot);
  CReportGraphData* graph = page.AddGraphItem(anchor, 75, 775);
  graph->SetTitle(SUnitAwareText(GetPartTitle(kind)));
  SReportGraphAxis* x = graph->AddAxisText(SReportGraphAxis::kBottom, 1, SUnitAwareText(CStr(u"X-Axis")));
  SReportGraphAxis* y = graph->AddAxisText(SReportGraphAxis::kLeft, 2, SUnitAwareText(CStr(u"Y-Axis")));
  SetPlotAxisTitles(*x, *y, kind);
  const SPlotPoint low = options.GetPoint(kPlotMinimum), high = options.GetPoint(kPlotMaximum);
  // The stored limits pass through the same conversions as the curve values; otherwise axis and
  // points would disagree after a change of units. The transform x has no length unit and passes
  // unchanged.
  const auto xValue = [distribution](double v) { return distribution ? ToLength(v) : v; };
  const auto yValue = [distribution](double v) {
    return distribution ? ToInverseLength(v) : GetUT_GasLogAmountAdsorbed().ToDisplay(v);
  };
  // Only the x axis may run from high to low.
  SetAxisFromOptions(*x, options.GetFlag(kPlotAutoX) != 0, xValue(low.x), xValue(high.x), true);
  SetAxisFromOptions(*y, options.GetFlag(kPlotAutoY) != 0, yValue(low.y), yValue(high.y), false);
  graph->SetLegendMode(2);
  // Without overlay just the first data set is drawn, however many are in the list.
  const uint32_t count = options.GetFlag(kPlotOverlay) != 0 ? list.GetCount() : 1;
  for (uint32_t i = 0; i < count && i < m_results.size() && i < static_cast<uint32_t>(kMaxDataSets); ++i) {
    // Failed overlays get no curve at all. Data set 0 is exempt, so the graph keeps its first
    // curve even when the fill methods leave it empty.
    if (i > 0 && (IsFailed(static_cast<int>(i)) || !GetResults(i))) continue;
    SReportCurve* curve = AddCurve(*graph, SUnitAwareText(list.GetAt(i)->GetTitle()), 1, 2, static_cast<int>(i),
                                   distribution ? 0 : 1, false, 0);
    if (distribution) {
      const bool lines = options.GetFlag(kPlotCurve0) != 0, markers = options.GetFlag(kPlotCurve1) != 0;
      // Style 3 is lines with markers, 1 lines, 2 markers. With both options off the style is 2 as
      // well, but the next call hides the curve.
      curve->SetDrawStyle(lines && markers ? 3 : lines ? 1 : 2);
      curve->SetShown(lines || markers ? 1 : 0);
      FillDistributionCurve(*curve, i);
    } else {
      curve->SetMarkerShape(4, 0);
      if (SReportCurve* twin = curve->GetLinkedTwin())
        twin->SetMarkerShape(GetCurveMarker(i == 0 ? 0 : static_cast<int>(i) + 1), 0);
      FillTransformCurve(*curve, kind, i);
    }
  }
  return graph;
}
