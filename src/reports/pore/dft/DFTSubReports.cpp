// The DFT result parts: pore columns and their values, the pore, isotherm and surface-energy tables, the
// goodness-of-fit graph and the goodness-versus-smoothing graph.
#include "reports/pore/dft/DFTSubReports.h"

#include <algorithm>

#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "reports/framework/columns/ColumnArrayDialog.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/run/GasLibUnitsContext.h"
#include "reports/pore/dft/DFTReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ColorBlend.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportColumnTable.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "ui/editors/EditorBase.h"

namespace {

// Lays out DFT results as page items and holds the column choices of the pore table. A choice is a
// number that selects the heading, the values and the number format in three separate switches,
// which must agree with one another. The tables and the fit graph show the first calculation
// passed to them, so that list must hold at least one. They are placed after a given item and
// return the last one added, which lets the caller chain them. The smoothing graph works
// differently: SetUpInteractiveAxes creates its axes and two curves once, and FillInteractiveGraph
// then replaces their points as the sweep grows.
CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// Gives the bare number in the user's unit for T. The unit itself has to come from the column
// heading or the number format, so both must use the same type.
template <typename T>
double Shown(double value) {
  return T(value).GetDefinition().units.ToDisplay(value);
}

// Joins a text and its unit as "text (unit)", for example "Width (nm)".
CStr WithUnit(const CStr& text, const CStr& unit) { return text.Concat(FormatStr(CStr(u" (%1%)"), unit)); }

constexpr int32_t kLeft = 75;
constexpr int32_t kRight = 775;

}  // namespace

// A graph that follows another item on the page is 20 units shorter, which leaves room for what
// stands above it.
int32_t DFTGraphBottom(const CReportDataItemBase* after) { return after ? 630 : 650; }

// Column sets.

CStr NPoreCols::ChoiceText(int value) {
  switch (value) {
    case kNone: return Text(5290);
    case kWidth: return FormatId(7433, Text(10107));
    case kVolumePerWidth:
    case kVolumePerLogWidth:
    case kAreaPerWidth:
    // The text number is 5290 plus the choice, so the choice values are tied to the order of the
    // string table. Renumbering them would silently change the labels. These texts have a place
    // for the word from text 10106, which the plain ones below lack.
    case kAreaPerLogWidth: return FormatId(static_cast<uint32_t>(5290 + value), Text(10106));
    case kIncrementalVolume:
    case kCumulativeVolume:
    case kIncrementalArea:
    case kCumulativeArea: return Text(static_cast<uint32_t>(5290 + value));
    default: return CStr();
  }
}

// Composes a name as "a (c)" or "a, b (c)" from shared words, so the quantity stands in
// parentheses at the end. Unknown values get a text of their own instead of an empty name.
CStr NPoreCols::MetaName(int value) {
  const auto t = [](uint32_t id) { return Text(id); };
  const auto paren = [](const CStr& a, const CStr& b) { return FormatStr(CStr(u"%1% (%2%)"), a, b); };
  const auto join = [](const CStr& a, const CStr& b) { return FormatStr(CStr(u"%1%, %2%"), a, b); };
  switch (value) {
    case kNone: return t(3590);
    case kWidth: return paren(t(3581), t(3644));
    case kIncrementalVolume: return paren(join(t(3532), t(3581)), t(3525));
    case kCumulativeVolume: return paren(join(t(3584), t(3581)), t(3525));
    case kVolumePerWidth: return paren(t(3581), t(8815));
    case kVolumePerLogWidth: return paren(t(3581), t(8816));
    case kIncrementalArea: return paren(join(t(3532), t(3581)), t(3585));
    case kCumulativeArea: return paren(join(t(3584), t(3581)), t(3585));
    case kAreaPerWidth: return paren(t(3581), t(8817));
    case kAreaPerLogWidth: return paren(t(3581), t(8818));
    default: return t(3433);
  }
}

// The qualified call states which version runs: while this constructor is at work, an override in
// a derived class is not yet active.
CPoreColumns::CPoreColumns() { CPoreColumns::SetDefaults(); }

// Six column slots, each holding a choice number. The 0 in the last slot means no column, so a new
// table starts with five columns.
void CPoreColumns::SetDefaults() { SetAll({1, 3, 2, 7, 6, 0}); }

// The texts are added in the order of the choice numbers, so a text's position in the list is the
// choice it stands for.
void CPoreColumns::GetColumnTexts(int /*index*/, std::vector<CStr>& texts) const {
  for (int value = 0; value < kChoiceCount; ++value) texts.push_back(NPoreCols::ChoiceText(value));
}

CStr CPoreColumns::Heading(int value) {
  using namespace NPoreCols;
  switch (value) {
    case kWidth: return WithUnit(ChoiceText(value), DPoreWidth(0).GetUnitLabel());
    case kIncrementalVolume:
    case kCumulativeVolume:
    // A value per log width keeps the plain volume unit because a logarithm has no dimension; a
    // value per width needs the differential unit instead. The area cases below follow the same
    // rule.
    case kVolumePerLogWidth: return WithUnit(ChoiceText(value), Text(10024));
    case kVolumePerWidth: return WithUnit(ChoiceText(value), GetUT_DifferentialVolume().GetLabel());
    case kIncrementalArea:
    case kCumulativeArea:
    case kAreaPerLogWidth: return WithUnit(ChoiceText(value), Text(10030));
    case kAreaPerWidth: return WithUnit(ChoiceText(value), GetUT_DifferentialArea().GetLabel());
    default: return CStr();
  }
}

// Replaces the content of values with one number per width, in display units. The array is emptied
// before the check, so an invalid choice or "none" returns false with no old numbers left behind.
bool CPoreColumns::FillValues(int value, const CDFTCalc& calc, CDoubleArray& values) {
  using namespace NPoreCols;
  values.RemoveAll();
  if (value < kWidth || value > kAreaPerLogWidth) return false;
  const uint32_t n = calc.m_widths.GetCount();
  for (uint32_t i = 0; i < n; ++i) {
    double v = 0;
    switch (value) {
      case kWidth: v = Shown<DPoreWidth>(calc.m_widths[i]); break;
      // GetAt is used for the results, while m_widths sets the number of rows, so the columns of a
      // table come out equally long.
      case kIncrementalVolume: v = Shown<DDFTPoreVolume>(calc.m_volumeIncrements.GetAt(i)); break;
      case kCumulativeVolume: v = Shown<DDFTPoreVolume>(calc.m_cumulativeVolume.GetAt(i)); break;
      case kVolumePerWidth: v = GetUT_SmallLength_Inv().ToDisplay(calc.VolumePerWidth(i)); break;
      case kVolumePerLogWidth: v = Shown<DDFTPoreVolume>(calc.VolumePerLogWidth(i)); break;
      case kIncrementalArea: v = Shown<DDFTSurfaceArea>(calc.m_areaIncrements.GetAt(i)); break;
      case kCumulativeArea: v = Shown<DDFTSurfaceArea>(calc.m_cumulativeArea.GetAt(i)); break;
      case kAreaPerWidth: v = GetUT_SmallLength_Inv().ToDisplay(calc.AreaPerWidth(i)); break;
      // The area per log width is the choice without a case of its own. A new choice within the
      // accepted range would also land here until it gets its own case.
      default: v = Shown<DDFTSurfaceArea>(calc.AreaPerLogWidth(i)); break;
    }
    values.Add(v);
  }
  return true;
}

namespace {

// The number format of a column value. Area per width is an area quantity.
const CTypedNumberDefBase& ColumnDefinition(int value) {
  using namespace NPoreCols;
  switch (value) {
    case kWidth: return DPoreWidth(0).GetDefinition();
    case kIncrementalArea:
    case kCumulativeArea:
    case kAreaPerWidth:
    case kAreaPerLogWidth: return DDFTSurfaceArea(0).GetDefinition();
    default: return DDFTPoreVolume(0).GetDefinition();
  }
}

// The first two tables of a result table: the model header rows and the summary rows.
CReportDataItemBase* AddHeaderTables(CDFTReportType& type, const CDFTCalc& calc, CReportPageData& page,
                                     CReportDataItemBase* after, bool poreSummary) {
  CReportLabelValueTable header(&page, SUnitAwareText(CStr()), kLeft, kRight);
  type.AddCalcHeaderRows(header, calc);
  CReportDataItemBase* last = header.PlaceAfter(after);
  if (poreSummary) {
    CReportColumnTable summary(&page, SUnitAwareText(CStr(u" ")), 5, kLeft, kRight);
    type.FillPoreSummaryTable(summary, calc);
    return summary.PlaceAfter(last);
  }
  CReportLabelValueTable summary(&page, SUnitAwareText(CStr()), kLeft, kRight);
  type.FillSurfaceEnergySummaryTable(summary, calc);
  return summary.PlaceAfter(last);
}

}  // namespace

// The pore table.

CDFTPoreResultTable::CDFTPoreResultTable() : m_columns(std::make_unique<CPoreColumns>()) {
  SetName(Text(7431));
  CDFTPoreResultTable::SetDefaults();
}

void CDFTPoreResultTable::SetDefaults() {
  CBaseReport::SetDefaults();
  m_columns->SetDefaults();
}

// The base members come first in the archive, and the order must stay the same for loading and
// saving.
void CDFTPoreResultTable::SerializeMembers(CDataArchive& archive, uint8_t version) {
  CBaseReport::SerializeMembers(archive, version);
  // Data older than version 2 holds no columns. Reading them anyway would take bytes that belong
  // to whatever follows, so the defaults are set instead.
  if (archive.IsLoading() && version < 2) {
    m_columns->SetDefaults();
    return;
  }
  archive.Transfer(*m_columns);
}

// Needs a non-empty calcs with a valid first entry. Results of overlays are not shown here.
CReportDataItemBase* CDFTPoreResultTable::AddToPage(CDFTReportType& type, const GADList& /*list*/,
                                                    const TDFTCalcs& calcs, CReportPageData& page,
                                                    CReportDataItemBase* after) {
  const CDFTCalc& calc = *calcs.front();
  CReportDataItemBase* last = AddHeaderTables(type, calc, page, after, true);
  uint16_t count = 0;
  // The used slots are counted first because the table needs its number of columns when it is
  // created.
  for (int i = 0; i < CPoreColumns::kCount; ++i)
    if (m_columns->GetColumn(i) != 0) ++count;
  CReportColumnTable table(&page, SUnitAwareText(Text(7431)), count, kLeft, kRight);
  // k is the column in the table and i the slot in the options. They part at the first empty slot:
  // with slot 1 empty, slot 2 fills table column 1, so no gap appears.
  uint16_t k = 0;
  for (int i = 0; i < CPoreColumns::kCount; ++i) {
    const int value = m_columns->GetColumn(i);
    if (value == 0) continue;
    table.SetColumnHeadingText(k, SUnitAwareText(CPoreColumns::Heading(value)));
    // The numbers go into a buffer kept by the column set itself and remain there after the table
    // is built.
    CDoubleArray& values = m_columns->Values(i);
    CPoreColumns::FillValues(value, calc, values);
    if (auto info = table.GetColumnInfo(k)) info->SetDisplayDefinition(ColumnDefinition(value));
    for (double v : values.Values()) table.AppendCellNumber(k, v);
    ++k;
  }
  return table.PlaceAfter(last);
}

// Opens the column dialog without a parent window and marks the editor as changed when the dialog
// is confirmed.
void CDFTPoreResultTable::OpenEditorWindow(CHVEditorBase& editor) {
  if (m_columns->EditColumns(platform::win::kNoWindow, GetDisplayName())) editor.SetModified(true);
}

bool CDFTPoreResultTable::EditPartOptionsDialog(platform::win::Hwnd parent, CHVEditorBase* editor) {
  if (!m_columns->EditColumns(parent, GetDisplayName())) return false;
  // The editor is optional here. The result still tells the caller that the columns were changed.
  if (editor) editor->SetModified(true);
  return true;
}

// The isotherm table.

CDFTIsothermTable::CDFTIsothermTable() {
  SetName(Text(7400));
  CBaseReport::SetDefaults();
}

// Lists measured against fitted quantities, one row per fitted pressure. With a dual model the
// rows of the second model follow those of the first in the same arrays.
CReportDataItemBase* CDFTIsothermTable::AddToPage(CDFTReportType& type, const GADList& /*list*/, const TDFTCalcs& calcs,
                                                  CReportPageData& page, CReportDataItemBase* after) {
  const CDFTCalc& calc = *calcs.front();
  CReportLabelValueTable header(&page, SUnitAwareText(CStr()), kLeft, kRight);
  type.AddCalcHeaderRows(header, calc);
  CReportDataItemBase* last = header.PlaceAfter(after);
  CReportColumnTable table(&page, SUnitAwareText(Text(7420)), 5, kLeft, kRight);
  const CStr quantity = DVolumeAds(0).GetUnitLabel();
  table.SetColumnHeadingText(0, SUnitAwareText(FormatId(7421, DPressureRel(0).GetUnitLabel())));
  // Columns 1 to 3 take texts 7422 to 7424, which share the unit of the adsorbed quantity:
  // measured, fitted and their difference.
  for (uint16_t i = 1; i <= 3; ++i) table.SetColumnHeadingText(i, SUnitAwareText(FormatId(7421 + i, quantity)));
  table.SetColumnHeadingText(4, SUnitAwareText(Text(7425)));
  // The array keeps pointers to definitions reached through temporaries, so the definitions must
  // outlive them. Its order has to match the headings and the cells appended below.
  const CTypedNumberDefBase* definitions[] = {&DPressureRel(0).GetDefinition(), &DVolumeAds(0).GetDefinition(),
                                              &DVolumeAds(0).GetDefinition(), &DVolumeAds(0).GetDefinition(),
                                              &DDFTVolRelError(0).GetDefinition()};
  for (uint16_t i = 0; i < 5; ++i)
    if (auto info = table.GetColumnInfo(i)) info->SetDisplayDefinition(*definitions[i]);
  const auto count = static_cast<uint16_t>(calc.m_fitPressures.GetCount());
  for (uint16_t i = 0; i < count; ++i) {
    const double measured = calc.m_fitTargets.GetAt(i);
    const double fitted = calc.m_fitQuantities.GetAt(i);
    table.AppendCellNumber(0, Shown<DPressureRel>(calc.m_fitPressures.GetAt(i)));
    table.AppendCellNumber(1, Shown<DVolumeAds>(measured));
    table.AppendCellNumber(2, Shown<DVolumeAds>(fitted));
    // Measured minus fitted: 4.2 against 4.0 gives 0.2, so a positive number means the fit lies
    // below the measurement. The subtraction happens in stored units and the difference is
    // converted afterwards.
    table.AppendCellNumber(3, Shown<DVolumeAds>(measured - fitted));
    table.AppendCellNumber(4, Shown<DDFTVolRelError>(calc.RelativeResidual(i)));
  }
  return table.PlaceAfter(last);
}

// The surface-energy table.

CDFTSurfaceEnergyResultTable::CDFTSurfaceEnergyResultTable() {
  SetName(Text(7430));
  CBaseReport::SetDefaults();
}

CReportDataItemBase* CDFTSurfaceEnergyResultTable::AddToPage(CDFTReportType& type, const GADList& /*list*/,
                                                             const TDFTCalcs& calcs, CReportPageData& page,
                                                             CReportDataItemBase* after) {
  const CDFTCalc& calc = *calcs.front();
  // The false selects the summary with the total area, since the pore limits have no meaning for
  // energies.
  CReportDataItemBase* last = AddHeaderTables(type, calc, page, after, false);
  CReportColumnTable table(&page, SUnitAwareText(Text(7430)), 3, kLeft, kRight);
  table.SetColumnHeadingText(0, SUnitAwareText(Text(7432)));
  table.SetColumnHeadingText(1, SUnitAwareText(Text(7434)));
  table.SetColumnHeadingText(2, SUnitAwareText(Text(7435)));
  const CTypedNumberDefBase* definitions[] = {&DSurfaceEnergy(0).GetDefinition(), &DDFTSurfaceArea(0).GetDefinition(),
                                              &DDFTSurfaceArea(0).GetDefinition()};
  for (uint16_t i = 0; i < 3; ++i)
    if (auto info = table.GetColumnInfo(i)) info->SetDisplayDefinition(*definitions[i]);
  for (uint32_t i = 0; i < calc.m_widths.GetCount(); ++i) {
    // In this report m_widths holds adsorption energies, hence the energy type. The cumulative
    // area comes before the increments, matching headings 7434 and 7435.
    table.AppendCellNumber(0, Shown<DSurfaceEnergy>(calc.m_widths[i]));
    table.AppendCellNumber(1, Shown<DDFTSurfaceArea>(calc.m_cumulativeArea.GetAt(i)));
    table.AppendCellNumber(2, Shown<DDFTSurfaceArea>(calc.m_areaIncrements.GetAt(i)));
  }
  return table.PlaceAfter(last);
}

// The goodness-of-fit graph.

CDFTGoodnessOfFitGraph::CDFTGoodnessOfFitGraph(bool logarithmic) : m_logarithmic(logarithmic) {
  SetName(Text(logarithmic ? 7396 : 7397));
  CBaseReport::SetDefaults();
}

// Draws the measured isotherm and the fitted line and, for a dual model, the same pair for the
// reference sample. The graph item is returned so that the next part can be placed after it.
CReportDataItemBase* CDFTGoodnessOfFitGraph::AddToPage(CDFTReportType& type, const GADList& list,
                                                       const TDFTCalcs& calcs, CReportPageData& page,
                                                       CReportDataItemBase* after) {
  const CDFTCalc& calc = *calcs.front();
  CReportGraphData* graph = page.AddGraphItem(after, kLeft, kRight);
  graph->SetRect(SItemRect{kLeft, 0, kRight, DFTGraphBottom(after)}, false);
  graph->SetLegendMode(2);
  graph->SetUnitsContext(GetGasLibUnitsContext());
  graph->SetTitle(SUnitAwareText(Text(7460)));
  graph->SetSubtitle(SUnitAwareText(FormatId(7464, CStr(u"{%0%}")), {DVolumeAdsErr(calc.FitStandardDeviation())}));
  SReportGraphAxis* x = graph->AddAxisText(SReportGraphAxis::kBottom, 1, SUnitAwareText(Text(7461)));
  x->units = GetUT_RelativePressure();
  x->SetAutoRange(true, true);
  // The logarithmic part spreads out the low relative pressures, where a linear axis would crowd
  // the points together.
  x->linear = m_logarithmic ? 0 : 1;
  SReportGraphAxis* y = graph->AddAxisText(SReportGraphAxis::kLeft, 2, SUnitAwareText(Text(7463)));
  y->units = DVolumeAds(0).GetDefinition().units;
  y->linear = 1;
  y->SetAutoRange(true, true);

  const GAD* set = list.GetAt(0);
  const CStr title = set ? set->GetTitle() : CStr();
  // Creates an empty curve on axes 1 and 2, to be filled by the caller. A negative marker leaves
  // the shape set by the default style, as used for the fitted lines.
  const auto addCurve = [&](const CStr& name, int style, int marker, platform::win::ColorRef color) {
    SReportCurve* curve =
        graph->AddCurveWithData(SUnitAwareText(name), CDataSetColumn::Create(), 1, CDataSetColumn::Create(), 2);
    curve->ApplyDefaultStyle(style, 0, 0);
    if (marker >= 0) curve->SetMarkerShape(marker, 0);
    curve->SetLineColor(color);
    return curve;
  };
  SReportCurve* measured =
      addCurve(FormatStr(CStr(u"%1%: %2%"), title, Text(type.GetBranch() == 0 ? 5506 : 5507)), 2, 4, 255);
  // With a single branch, the points kept in the calculation are drawn. For both branches they are
  // read again from the data set, so that adsorption and desorption become separate curves.
  if (type.GetBranch() != CDFTReportType::kBothBranches) {
    const uint32_t n = std::min(calc.m_measuredPressures.GetCount(), calc.m_measuredQuantities.GetCount());
    for (uint32_t i = 0; i < n; ++i) measured->AddPoint(calc.m_measuredPressures[i], calc.m_measuredQuantities[i]);
  } else if (set) {
    TPointPairs points;
    set->GetPointsInRange(points, kRelativeColumn, type.GetReportTypeId(), type.GetPressureRange(), kDesorptionBranch,
                          true);
    for (const auto& [p, q] : points) measured->AddPoint(p, q);
    CPressureRange range;
    range.CopyFrom(type.GetPressureRange());
    // The adsorption curve stops at the last desorption point, as in BuildCalcInput. There the
    // points were reversed first, so the same point is front(); here they keep their order and it
    // is back(). If desorption ends at 0.30, adsorption is requested up to 0.30.
    if (!points.empty() && range.GetEnd() > points.back().first) range.SetEnd(points.back().first);
    SReportCurve* adsorption = addCurve(FormatStr(CStr(u"%1%: %2%"), title, Text(5506)), 2, 4, 56320);
    set->GetPointsInRange(points, kRelativeColumn, type.GetReportTypeId(), range, kAdsorptionBranch, true);
    for (const auto& [p, q] : points) adsorption->AddPoint(p, q);
  }
  SReportCurve* fitted = addCurve(FormatStr(CStr(u"%1%: %2%"), title, Text(7407)), 1, -1, 0);
  CDFTReportType::AddFitCurveFirstPart(*fitted, calc);
  // The two fits are drawn as separate curves because they belong to different isotherms; a single
  // line would join the last point of one with the first of the other.
  if (calc.m_dual != 0) {
    const CStr label = FormatStr(CStr(u"%1% : %2%"), type.GetReferenceDescription(), Text(5506));
    type.AddReferencePoints(addCurve(label, 2, 7, 56320));
    SReportCurve* second = addCurve(FormatStr(CStr(u"%1% %2%"), label, Text(7407)), 1, -1, 0);
    CDFTReportType::AddFitCurveSecondPart(*second, calc);
  }
  return graph;
}

// The goodness-versus-smoothing graph of the interactive window.

CDFTGoodnessVsSmoothing::CDFTGoodnessVsSmoothing(CDFTReportType* owner) : m_owner(owner) {
  SetName(Text(7440));
  CBaseReport::SetDefaults();
}

// This graph lives in the interactive window, so it adds nothing to the page. Returning after
// unchanged keeps the chain intact for the next part.
CReportDataItemBase* CDFTGoodnessVsSmoothing::AddToPage(CDFTReportType& /*type*/, const GADList& /*list*/,
                                                        const TDFTCalcs& /*calcs*/, CReportPageData& /*page*/,
                                                        CReportDataItemBase* after) {
  return after;
}

// Sets the three titles together or, if one axis is missing, none. It also runs on each fill, so
// the unit in the y title follows a change of units.
void CDFTGoodnessVsSmoothing::SetAxisTitles(SReportGraphAxis* x, SReportGraphAxis* y, SReportGraphAxis* y2) const {
  if (!x || !y || !y2) return;
  x->title = SUnitAwareText(Text(7441));
  y->title = SUnitAwareText(FormatId(7442, DVolumeAds(0).GetUnitLabel()));
  y2->title = SUnitAwareText(Text(7443));
}

// Must run before FillInteractiveGraph, which looks up the axes by the numbers 1 to 3 and the
// curves by index.
void CDFTGoodnessVsSmoothing::SetUpInteractiveAxes(CReportGraphData& graph) {
  graph.SetTitle(SUnitAwareText(Text(7440)));
  SReportGraphAxis* x = graph.AddAxisText(SReportGraphAxis::kBottom, 1, SUnitAwareText(CStr(u"X-Axis")));
  x->linear = 0;
  x->SetAutoRange(false, false);
  // The smoothing axis is logarithmic with a fixed range of seven decades, from 1e-6 to 10, so it
  // does not jump while the points arrive. A value of 0 has no place on it.
  x->SetRange(1e-6, 10);
  SReportGraphAxis* y = graph.AddAxisText(SReportGraphAxis::kLeft, 2, SUnitAwareText(CStr(u"Y-Axis")));
  y->linear = 1;
  y->SetAutoRange(true, true);
  SReportGraphAxis* y2 = graph.AddAxisText(SReportGraphAxis::kRight, 3, SUnitAwareText(CStr(u"Y2-Axis")));
  y2->linear = 1;
  y2->SetAutoRange(true, true);
  // Replaces the placeholder titles given to the axes above.
  SetAxisTitles(x, y, y2);
  // k is the y axis of the curve, and k - 2 its index and colour. The fit error must be added
  // first, as curve 0, and the roughness second, as curve 1.
  for (int k : {2, 3}) {
    const CStr name = k == 2 ? FormatId(7442, DVolumeAds(0).GetUnitLabel()) : Text(7443);
    SReportCurve* curve =
        graph.AddCurveWithData(SUnitAwareText(name), CDataSetColumn::Create(), 1, CDataSetColumn::Create(), k);
    curve->SetDrawStyle(SReportCurve::kLineAndMarkers);
    curve->SetLineColor(GetCurveColor(k - 2));
    curve->SetPenStyle(0);
    curve->SetMarkerShape(4, 0);
    curve->Show();
  }
}

// Called again as the sweep grows. The subtitle shows the progress, for example 4 of 15, and the
// count is held at 15.
void CDFTGoodnessVsSmoothing::FillInteractiveGraph(CReportGraphData& graph, const TDFTCalcs& calcs) const {
  graph.SetSubtitle(SUnitAwareText(FormatId(5070, std::min<size_t>(calcs.size(), 15), 15)));
  SetAxisTitles(graph.FindAxis(1), graph.FindAxis(2), graph.FindAxis(3));
  // With no results yet, the method stops before the curves, so their present points stay as they
  // are.
  if (calcs.empty()) return;
  for (int kind : {2, 3}) {
    SReportCurve* curve = graph.GetCurve(static_cast<size_t>(kind - 2));
    if (!curve) continue;
    std::vector<std::pair<double, double>> points;
    for (const auto& calc : calcs) {
      // A smoothing of 0 cannot be drawn on the logarithmic axis. Fifteen results with one such
      // value leave the fourteen points tested for below.
      if (!calc || calc->m_lambda == 0) continue;
      points.emplace_back(calc->m_lambda,
                          kind == 2 ? Shown<DVolumeAdsErr>(calc->FitStandardDeviation()) : calc->m_roughness);
    }
    // The last of fourteen points (the selected value computed last) goes to its place by x.
    if (points.size() == 14) {
      const auto last = points.back();
      points.pop_back();
      // Looks for the first point with a larger x and inserts before it. For 0.01, 0.03, 0.1 and a
      // last value of 0.02, the new place is between 0.01 and 0.03. If no x is larger, the point
      // returns to the end. Without this step the line would run back across the graph.
      const auto at = std::find_if(points.begin(), points.end(), [&](const auto& p) { return p.first > last.first; });
      points.insert(at, last);
    }
    curve->ClearPoints();
    for (const auto& [px, py] : points) curve->AddPoint(px, py);
  }
}
