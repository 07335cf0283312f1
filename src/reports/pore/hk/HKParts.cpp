// The HK parts: the page list and names, the tabular report with its model text, facts and columns, the
// two distribution plots with their overlays, and the type's section of the options report.
#include <algorithm>
#include <cstdio>

#include "calc/pores/PoreDistribution.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GAD.h"
#include "reports/pore/common/ImportedPoreCurves.h"
#include "reports/pore/hk/HKReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "sample/document/GasAdsSample.h"

namespace {

// Decides which pages an HK report has and emits them, and writes the type's section of the
// options report. A page index is first turned into a part kind, and EmitPart then sends it to the
// error item, the tabular part or a plot. The parts read finished calculations through GetCalc and
// convert values to display units as they fill columns or curves. Each emitting method takes the
// item to place itself below and returns the last item it placed, so the calls chain down the
// page.
CStr Text(uint32_t id) { return CStr::CStrFromId(id); }
CStr LengthLabel() { return GetUT_SmallLength().GetLabel(); }

// Text beyond 95 bytes is cut off. A format without %s simply ignores b, which is why the default
// empty string does no harm.
CStr Printf(const char* format, double a, const CStr& b = CStr()) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b.ToUtf8().c_str());
  return CStr::FromUtf8(text);
}

// 1.22745e-6 αA χA of the adsorptive; 4.9098e-6 αa αA / (αa/χa + αA/χA) of the adsorbent.
double AdsorptiveDispersion(const CPhysParameterBase& a) {
  return 1.22745e-6 * a.m_polarizability * a.m_susceptibility;
}
// With polarizability 2 and susceptibility 1 for the adsorbent, and 1 and 1 for the adsorptive,
// the denominator is 2 + 1 = 3 and the result 4.9098e-6 * 2 / 3 = 3.2732e-6. A denominator of zero
// answers 0 instead of dividing.
double AdsorbentDispersion(const CPhysParameterBase& s, const CPhysParameterBase& a) {
  const double denominator = s.m_polarizability / s.m_susceptibility + a.m_polarizability / a.m_susceptibility;
  return denominator != 0.0 ? 4.9098e-6 * s.m_polarizability * a.m_polarizability / denominator : 0.0;
}

// The curve starts with two empty columns, and the caller fills it through FillHKCurve. The series
// number picks both colour and marker, so curves meant to be told apart on one graph need
// different numbers.
SReportCurve* AddHKCurve(CReportGraphData& graph, const CPlotData& plot, int series, int xAxis, int yAxis,
                         const CStr& name) {
  SReportCurve* curve =
      graph.AddCurveWithData(SUnitAwareText(name), CDataSetColumn::Create(), xAxis, CDataSetColumn::Create(), yAxis);
  curve->SetLineOption(1);
  curve->Show();
  // The two flags form bits 0 and 1, so both set gives 3. With neither set the curve keeps its own
  // draw style.
  const int style = (plot.GetFlag(kPlotCurve0) != 0 ? 1 : 0) | (plot.GetFlag(kPlotCurve1) != 0 ? 2 : 0);
  if (style != 0) curve->SetDrawStyle(style);
  curve->SetLineColor(GetCurveColor(series));
  curve->SetPenStyle(0);
  curve->SetMarkerShape(GetCurveMarker(series), 0);
  return curve;
}

}  // namespace

// Pages.

std::vector<int> CHKReportType::PresentParts() const {
  // The list order is the page order: the error part if there is one, then the tabular part and
  // the plots. Unselected parts leave no gap; with the tabular part off and both plots on, page 0
  // is the first plot. A part number from kTabularPart to kSecondPlotPart is also its index in
  // m_reportParts.
  std::vector<int> parts;
  if (m_errorPart != 0) parts.push_back(kErrorPart);
  for (int part = kTabularPart; part <= kSecondPlotPart; ++part)
    if (m_reportParts[static_cast<size_t>(part)] != 0) parts.push_back(part);
  return parts;
}

uint16_t CHKReportType::GetPartCount() const { return static_cast<uint16_t>(PresentParts().size()); }

// The list is rebuilt on every call, so the answer follows the current selection. A page outside
// the list counts as the error part.
int CHKReportType::GetPartKind(int page) const {
  const std::vector<int> parts = PresentParts();
  return page >= 0 && page < static_cast<int>(parts.size()) ? parts[static_cast<size_t>(page)] : kErrorPart;
}

// Pages past the end count as error parts through GetPartKind: with only the tabular part present,
// page 2 answers 1, because page 1 is already past the end.
int CHKReportType::CountEarlierPartsOfKind(int page) const {
  int count = 0;
  for (int i = 0; i < page; ++i)
    if (GetPartKind(i) == GetPartKind(page)) ++count;
  return count;
}

void CHKReportType::GetPartName(CStr& name, int partIndex) const {
  switch (GetPartKind(partIndex)) {
    case kTabularPart: name = Text(5870); break;
    case kFirstPlotPart:
    // The name follows the quantity the plot shows, where 3 is the differential distribution, and
    // not the slot the plot sits in.
    case kSecondPlotPart: name = Text(GetPlotData(GetPartKind(partIndex) - 1).GetYQuantity() == 3 ? 5921 : 5920); break;
    default: name = Text(5791).Concat(Text(3070)); break;
  }
}

CStr CHKReportType::GetModelDescription(const CHKCalc& calc) const {
  static constexpr uint32_t kModelIds[] = {5886, 5887, 5890};
  // A model outside 0 to 2 falls back to the first text, which also keeps the array index in
  // range.
  CStr text = Text(m_poreModel >= 0 && m_poreModel <= 2 ? kModelIds[m_poreModel] : 5886);
  // The correction is mentioned only if it was requested and its Langmuir fit succeeded. The
  // remark about widths that do not increase depends on that too, so it never appears without the
  // correction text.
  if (calc.m_correctionRequested != 0 && calc.m_langmuirFitted != 0) {
    text = text.Concat(Text(5891));
    if (calc.m_widthsNotIncreasing != 0)
      text = text.Concat(CStr(u"\n")).Concat(FormatId(5937, GetUT_RelativePressure().GetLabel()));
  }
  return text;
}

CReportDataItemBase* CHKReportType::EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                             CReportDataItemBase* after) {
  // The warning goes in before the part, and everything that follows is anchored to what this call
  // returns.
  CReportDataItemBase* anchor = AddValidationWarning(list, page, after);
  const int kind = GetPartKind(partIndex);
  // Handled before the count test so that the error page can still be built when the list is
  // empty.
  if (kind == kErrorPart) return BuildErrorReportItem(page, anchor);
  // EmitPlotPart uses the first data set without a null check, so an empty list has to stop here.
  if (list.GetCount() == 0) {
    AddNoDataError();
    return anchor;
  }
  return kind == kTabularPart ? EmitTabularPart(page, anchor) : EmitPlotPart(kind, page, list, anchor);
}

// Columns.

CStr CHKReportType::GetColumnHeading(int choice) const {
  switch (choice) {
    case 1: return FormatId(5903, DPressureRel(0.0).GetUnitLabel());
    case 2: return FormatId(5904, DPressureAbs(0.0).GetUnitLabel());
    case 3: return FormatId(5905, DVolumeAds(0.0).GetUnitLabel());
    case 4: return FormatId(5906, DPoreWidth3(0.0).GetUnitLabel());
    case 5: return Text(5910);
    // The heading depends on the smoothing option, although the column shows the same calculated
    // differential values either way.
    case 6: return FormatId(m_smoothDistribution != 0 ? 5926 : 5911, LengthLabel());
    default: return CStr();
  }
}

// Fills m_columnData, which EmitTabularPart reads straight afterwards. It answers false with fewer
// than two pressures or for an unknown choice; in the second case the columns before it have
// already been replaced.
bool CHKReportType::FillColumns() {
  const CHKCalc& calc = GetCalc(0);
  if (calc.m_pressures.size() < 2) return false;
  for (int i = 0; i < 6; ++i) {
    std::vector<double>& values = m_columnData[static_cast<size_t>(i)];
    // Emptied before the choice is looked at, so a column set to 0 ends up empty and keeps nothing
    // from an earlier report.
    values.clear();
    const auto convert = [&values](const std::vector<double>& from, const CUnitList& units) {
      for (double v : from) values.push_back(units.ToDisplay(v));
    };
    switch (m_columns.GetColumn(i)) {
      case 0: break;
      case 1: convert(calc.m_pressures, DPressureRel::Definition().units); break;
      // Absolute pressures come from the report type itself, the other columns from the
      // calculation.
      case 2: convert(m_absolutePressures, DPressureAbs::Definition().units); break;
      case 3: convert(calc.m_quantities, DVolumeAds::Definition().units); break;
      case 4: convert(calc.m_widths.Values(), GetUT_SmallLength()); break;
      // Cumulative volumes are copied as stored, without a unit conversion, just as FillHKCurve
      // plots them.
      case 5: values = calc.m_cumulativeVolumes.Values(); break;
      // These values are volume per width, so they need the inverse length units where the widths
      // take the plain ones.
      case 6: convert(calc.m_differential.Values(), GetUT_SmallLength_Inv()); break;
      default: return false;
    }
  }
  return true;
}

// Appends to the points already there; a caller that reuses a curve must clear it first.
void CHKReportType::FillHKCurve(SReportCurve& curve, bool differential, const CHKCalc& calc, int dataSet) const {
  // Leaves the curve empty for a calculation without results. IsFailed is asked only for data sets
  // above 0, so callers pass 0 for the sample itself and for a reference model's calculation,
  // which is no data set of the list.
  if (calc.m_status >= CHKCalc::kTooFewPressures || (dataSet > 0 && IsFailed(dataSet))) return;
  const std::vector<double>& widths = calc.m_widths.Values();
  const std::vector<double>& ys = differential ? calc.m_differential.Values() : calc.m_cumulativeVolumes.Values();
  // Stops at the shorter array: 40 widths with 39 differential values give 39 points.
  for (size_t i = 0; i < widths.size() && i < ys.size(); ++i)
    curve.AddPoint(GetUT_SmallLength().ToDisplay(widths[i]),
                   differential ? GetUT_SmallLength_Inv().ToDisplay(ys[i]) : ys[i]);
}

// Tabular part.

CReportDataItemBase* CHKReportType::EmitTabularPart(CReportPageData& page, CReportDataItemBase* anchor) {
  const CHKCalc& calc = GetCalc(0);
  CReportLabelValueTable model(&page, SUnitAwareText(Text(5870)), 75, 775);
  model.AddTextRow(CStr(), GetModelDescription(calc));
  CReportDataItemBase* last = model.PlaceAfter(anchor);
  const size_t n = calc.m_pressures.size();
  // The order matters: FillColumns does the actual filling and runs only once the count is within
  // 2 to 65534. If any test fails, the page ends after the model description.
  if (n < 2 || n > 65534 || !FillColumns()) return last;

  CReportLabelValueTable facts(&page, SUnitAwareText(CStr()), 75, 775);
  facts.HideTitle();
  // The total volume is written only when the helper answers false; otherwise its own row for the
  // same label takes that place.
  if (!AddMissingDensityFactorRow(facts, 5871, calc.m_densityFactor))
    facts.AddNumberRow(5871, 6, calc.m_totalVolume, Text(1860));
  facts.AddNumberRow(5872, 9, calc.m_totalVolumePressure);
  facts.AddTextRow(Text(5873), DPoreWidth3(calc.m_medianWidth).FormatWithUnit());
  facts.AddRangeRowById(5875, DPressureRel(GetPressureRange().GetStart()), DPressureRel(GetPressureRange().GetEnd()));
  // Same condition as in GetModelDescription, so the capacity is listed exactly when the
  // description mentions the correction.
  if (calc.m_correctionRequested != 0 && calc.m_langmuirFitted != 0)
    facts.AddTextRow(Text(5896), DVolumeAds(calc.m_capacity).FormatWithUnit());
  facts.AddBlankRow();
  const CPhysParameterBase& adsorptive = calc.m_adsorbate;
  const CPhysParameterBase& adsorbent = calc.m_adsorbent;
  facts.AddTextRow(Text(5876), DMolecularDiameter(adsorptive.m_diameter).FormatWithUnit());
  // The second diameter is listed for the slit model only, here for the adsorptive and further
  // down for the adsorbent.
  if (m_poreModel == CHKCalc::kSlit)
    facts.AddTextRow(Text(5880), DMolecularDiameter(adsorptive.m_secondDiameter).FormatWithUnit());
  if (m_ipSelection == kHKCalculatedIP) {
    facts.AddTextRow(Text(5892), Printf("%0.3e %s", adsorptive.m_density, Text(5843)));
    facts.AddTextRow(Text(5893), Printf("%0.3e", AdsorptiveDispersion(adsorptive)));
  }
  facts.AddTextRow(Text(5882), DMolecularDiameter(adsorbent.m_diameter).FormatWithUnit());
  if (m_poreModel == CHKCalc::kSlit)
    facts.AddTextRow(Text(5884), DMolecularDiameter(adsorbent.m_secondDiameter).FormatWithUnit());
  // A calculated interaction parameter is backed by the densities and dispersion constants it
  // rests on; an entered one is shown as the single value the user gave.
  if (m_ipSelection == kHKCalculatedIP) {
    facts.AddTextRow(Text(5894), Printf("%0.3e %s", adsorbent.m_density, Text(5843)));
    facts.AddTextRow(Text(5895), Printf("%0.3e", AdsorbentDispersion(adsorbent, adsorptive)));
  } else {
    facts.AddTextRow(Text(5900), Printf("%0.2e %s", m_enteredIP, Text(5012)));
  }
  facts.AddBlankRow();
  facts.AddNumberRow(5901, 7, calc.m_densityFactor);
  last = facts.PlaceAfter(last);

  // Indexed by column choice, not by column position: choice 2, the absolute pressure, gets 9
  // wherever it stands. The clamp below keeps the index within the seven entries.
  static constexpr int kDecimals[] = {6, 9, 5, 5, 3, 4, 4};
  CReportTableData* table = page.AddTableItem();
  table->SetTitle(SUnitAwareText(CStr()));
  // Only the left and right edges matter here; the vertical place comes from the anchor, 12 below
  // the facts.
  table->SetRect(SItemRect{75, 0, 775, 0}, false);
  table->AnchorTo(last, 12);
  table->ShowHeadings(true);
  for (int i = 0; i < 6; ++i) {
    const int choice = m_columns.GetColumn(i);
    auto column = CDataSetColumn::Create();
    for (double v : m_columnData[static_cast<size_t>(i)]) column->AppendNumber(v);
    auto info = table->AddColumn(SUnitAwareText(GetColumnHeading(choice)), column);
    info->ResetUnits(kDecimals[std::clamp(choice, 0, 6)]);
    info->alignment = 2;
  }
  return table;
}

// Plots.

CReportDataItemBase* CHKReportType::EmitPlotPart(int kind, CReportPageData& page, const GADList& list,
                                                 CReportDataItemBase* anchor) {
  // Plot kinds start at 1 and plot records at 0, hence the subtraction; kind must be one of the
  // two plot parts.
  const HKPlotData& plot = GetPlotData(kind - 1);
  const CHKCalc& sample = GetCalc(0);
  // With fewer than two points there is no curve to draw, so a text note takes the place of the
  // graph and becomes the item to anchor to.
  if (sample.m_pressures.size() < 2) {
    CReportTextData* note = page.AddTextItem();
    note->SetText(Text(5930));
    note->SetRect(SItemRect{220, 0, 775, 25}, false);
    if (anchor) note->AnchorTo(anchor, 12);
    return note;
  }
  const bool differential = plot.GetYQuantity() == 3;
  const bool smooth = m_smoothDistribution != 0;
  const CStr differentialTitle = FormatId(smooth ? 5925 : 5923, LengthLabel());
  CReportGraphData* graph = page.AddGraphItem(anchor, 75, 775);
  graph->SetTitle(SUnitAwareText(Text(differential ? 5921 : 5920)));
  graph->SetSubtitle(SUnitAwareText(GetModelDescription(sample)));
  SReportGraphAxis* x = graph->AddAxisText(SReportGraphAxis::kBottom, 1, SUnitAwareText(FormatId(5924, LengthLabel())));
  SReportGraphAxis* y =
      graph->AddAxisText(SReportGraphAxis::kLeft, 2, SUnitAwareText(differential ? differentialTitle : Text(5922)));
  if (plot.GetFlag(kPlotAutoX) != 0) {
    // Only the upper end is automatic; the lower end is held at 0.
    x->SetAutoRange(false, true);
    x->minimum = 0.0;
  } else {
    const double first = plot.GetPoint(kPlotMinimum).x;
    const double second = plot.GetPoint(kPlotMaximum).x;
    x->SetAutoRange(false, false);
    // The range is stored in ascending order and the direction kept apart in reversed. Entered
    // ends 10 and 2 give the range 2 to 10 with reversed 1, while 2 and 10 give the same range
    // with 0. Equal ends count as reversed.
    x->SetRange(std::min(first, second), std::max(first, second));
    x->reversed = second > first ? 0 : 1;
  }
  if (plot.GetFlag(kPlotAutoY) != 0) {
    y->SetAutoRange(false, true);
    y->minimum = 0.0;
  } else {
    const bool perWidth = kind == kSecondPlotPart;
    // The limits of the second plot are stored as volume per width and need the same inverse
    // length conversion as its curve points; those of the first plot are used as stored.
    const auto value = [perWidth](double v) { return perWidth ? GetUT_SmallLength_Inv().ToDisplay(v) : v; };
    y->SetAutoRange(false, false);
    y->SetRange(value(plot.GetPoint(kPlotMinimum).y), value(plot.GetPoint(kPlotMaximum).y));
  }
  y->reversed = 0;
  graph->SetLegendMode(2);

  // The sample is always series 0, and the overlays below start at 1, so they do not share its
  // colour and marker number.
  FillHKCurve(*AddHKCurve(*graph, plot, 0, 1, 2, list.GetAt(0)->GetTitle()), differential, sample, 0);
  // A plot record with default settings, used for overlays of another quantity or model so that
  // they do not take on the curve flags chosen for the main curve. Overlaid data sets do use the
  // plot's own flags.
  HKPlotData fresh;
  fresh.SetDefaults();
  const int overlay = plot.GetOverlay();
  if (overlay == 1) {
    // Starts at 1 because set 0 is already drawn, and stops at kMaxDataSets however long the list
    // is. A failed set still gets its named curve, only without points.
    for (uint32_t k = 1; k < list.GetCount() && k < static_cast<uint32_t>(kMaxDataSets); ++k)
      FillHKCurve(*AddHKCurve(*graph, plot, static_cast<int>(k), 1, 2, list.GetAt(k)->GetTitle()), differential,
                  GetCalc(k), static_cast<int>(k));
  } else if (overlay == 2 || overlay == 3) {
    // The overlaid quantity gets an axis of its own on the right, since volume and volume per
    // width share neither unit nor scale.
    SReportGraphAxis* right = graph->AddAxisText(
        SReportGraphAxis::kRight, 3, SUnitAwareText(overlay == 2 ? Text(5922) : FormatId(5923, LengthLabel())));
    right->reversed = 0;
    const CStr name = Text(overlay == 2 ? 5822 : smooth ? 5867 : 5823);
    FillHKCurve(*AddHKCurve(*graph, fresh, 1, 1, 3, name), overlay == 3, sample, 0);
  } else if (overlay >= 4 && overlay <= 6) {
    // Without a calculation for the model the overlay is left out and the graph stays as it is.
    // Overlay 5 asks for model 1 and is named by string 5825.
    if (const CHKCalc* reference = GetModelCalc(overlay - 4))
      FillHKCurve(*AddHKCurve(*graph, fresh, 1, 1, 2, Text(static_cast<uint32_t>(5824 + overlay - 4))), differential,
                  *reference, 0);
  } else if (overlay == 7) {
    // The imported curves show the same quantity as the main curve, chosen by the plot's content.
    AddImportedPoreCurves(
        *this, *graph, list,
        differential ? CImportedPoreDistribution::kCurveDifferential : CImportedPoreDistribution::kCurveCumulative,
        GetUT_SmallLength(), true, smooth);
  }
  return graph;
}

// Options report.

CReportDataItemBase* CHKReportType::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                   CReportDataItemBase* after) {
  const bool titles = options.ShowsHeadings();
  auto block =
      CReportLabelValueTable::CReportLabelValueTableShowTitle(titles, &page, SUnitAwareText(Text(5791)), 75, 775);
  block->AddTextRow(Text(5848), Text(m_poreModel >= 0 && m_poreModel <= 2 ? 5824 + m_poreModel : 5824));
  block->AddYesNoRow(5847, m_chengYangCorrection != 0);
  block->AddYesNoRow(5846, m_smoothDistribution != 0);
  block->AddBlankRow();
  block->AddTextRow(Text(5800), DPressureRel(GetPressureRange().GetStart()).FormatWithUnit());
  block->AddTextRow(Text(5801), DPressureRel(GetPressureRange().GetEnd()).FormatWithUnit());
  block->AddBlankRow();
  const auto parameterRows = [&](uint32_t nameLabel, const CPhysParameter& set) {
    block->AddTextRow(Text(nameLabel), set.m_name);
    block->AddTextRow(Text(5835), DMolecularDiameter(set.m_values.m_diameter).FormatWithUnit());
    block->AddTextRow(Text(5840), DMolecularDiameter(set.m_values.m_secondDiameter).FormatWithUnit());
    // Polarizability, susceptibility and density are inputs of a calculated interaction parameter
    // only, so with an entered one the rows stop after the diameters.
    if (m_ipSelection != kHKCalculatedIP) return;
    block->AddTextRow(Text(5844), DHKParamPolar(set.m_values.m_polarizability).FormatValue());
    block->AddTextRow(Text(5845), DHKParamMagSuscept(set.m_values.m_susceptibility).FormatValue());
    block->AddTextRow(Text(5842),
                      DHKParamDensity(set.m_values.m_density).FormatValue().Concat(CStr(u" ")).Concat(Text(5843)));
  };
  parameterRows(5833, m_physicalParams->GetAdsorbent());
  block->AddBlankRow();
  // The adsorptive is looked up by its stored name, whereas the adsorbent is held directly.
  parameterRows(5834, m_physicalParams->FindAdsorbate(m_physicalParams->GetAdsorbateName()));
  if (m_ipSelection != kHKCalculatedIP)
    block->AddTextRow(Text(5841), DHKEnteredIP(m_enteredIP).FormatValue().Concat(CStr(u" ")).Concat(Text(5012)));
  block->AddBlankRow();
  block->AddYesNoRow(5796, m_reportParts[kHKTabular] != 0);
  const auto plotLabel = [](const HKPlotData& plot) {
    const int32_t content = plot.GetYQuantity();
    // A content other than 2 or 3 has no label of its own and shows this literal text; the axis
    // summary then uses the invalid units.
    return content == 2 ? Text(5797) : content == 3 ? Text(5798) : CStr(u"INTERNAL: Unspecified HK plot option.");
  };
  // Word 0 of m_reportParts is the tabular part, so plot i is switched by word i + 1.
  for (int i = 0; i < kPlotCount; ++i)
    block->AddYesNoRowText(plotLabel(GetPlotData(i)), m_reportParts[static_cast<size_t>(i + 1)] != 0);
  CReportDataItemBase* last = block->PlaceAfter(after);

  if (m_reportParts[kHKTabular] != 0) {
    auto columns =
        CReportLabelValueTable::CReportLabelValueTableShowTitle(titles, &page, SUnitAwareText(Text(5796)), 75, 775);
    // Both string ranges must stay consecutive: 6421 to 6426 name the six columns and 5860 to 5866
    // their choices. Column 2 set to choice 4 reads strings 6423 and 5864.
    for (int i = 0; i < 6; ++i)
      columns->AddTextRow(Text(static_cast<uint32_t>(6421 + i)),
                          Text(static_cast<uint32_t>(5860 + std::clamp(m_columns.GetColumn(i), 0, 6))));
    last = columns->PlaceAfter(last);
  }
  for (int i = 0; i < kPlotCount; ++i) {
    // Options of a plot that is not selected are left out, and last stays on the previous item so
    // that no gap appears.
    if (m_reportParts[static_cast<size_t>(i + 1)] == 0) continue;
    const HKPlotData& plot = GetPlotData(i);
    const CStr label = plotLabel(plot);
    const int32_t content = plot.GetYQuantity();
    const CUnitList yUnits = content == 2   ? GetUT_Volume()
                             : content == 3 ? GetUT_DifferentialVolume()
                                            : GetUT_InvalidUnits();
    last = plot.AppendAxisSummary(page, last, GetUT_SmallLength(), yUnits, label, true, false, titles);
    auto overlay = CReportLabelValueTable::CReportLabelValueTableShowTitle(
        titles, &page, SUnitAwareText(label.Concat(Text(3073))), 75, 775);
    // Overlay 0 to 7 maps to strings 5820 to 5827. Overlays 4 to 6 thus get the very strings that
    // name their curves in EmitPlotPart.
    overlay->AddTextRow(Text(6385), Text(static_cast<uint32_t>(5820 + std::clamp<int>(plot.GetOverlay(), 0, 7))));
    last = overlay->PlaceAfter(last);
  }
  return last;
}
