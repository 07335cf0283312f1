// The DFT result graph: labels of the quantities, the record, the page's graph item, the interactive
// result graph and the options dialog.
#include "reports/pore/dft/DFTResultGraph.h"

#include <algorithm>

#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/options/GraphAxisSubEditor.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GAD.h"
#include "reports/pore/dft/DFTReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ColorBlend.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "sample/document/GasAdsSample.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/dialogs/FormDialog.h"
#include "ui/editors/EditorBase.h"
#include "ui/fields/RadioField.h"
#include "ui/lists/ComboBoxField.h"

namespace {

// Turns DFT calculations into graphs of a primary quantity over pore width or surface energy. A
// number from 0 to 10 is the key shared by the labels, the second-curve choices and the curve
// data, so those tables have to change together. AddToPage draws a report page from the stored
// options. The interactive graph ignores them: SetUpInteractiveAxes creates its axes, and
// FillInteractiveGraph then replaces its curves as results change. The dialog at the end edits the
// stored options and reports whether they were accepted, so that its callers can mark the editor
// modified.
CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

TFormattedNumeric<double> AxisPrototype(bool energy, bool area) {
  (void)area;
  return energy ? TFormattedNumeric<double>(DSurfaceEnergy(0)) : TFormattedNumeric<double>(DPoreWidth(0));
}

TFormattedNumeric<double> YPrototype(bool area) {
  return area ? TFormattedNumeric<double>(DDFTSurfaceArea(0)) : TFormattedNumeric<double>(DDFTPoreVolume(0));
}

// The axis range from the options: automatic, or the minimum and maximum in display units.
void ApplyAxisOptions(SReportGraphAxis& axis, const CGraphAxisOptions& options) {
  if (options.IsAutomatic()) {
    axis.SetAutoRange(true, true);
    return;
  }
  axis.SetAutoRange(false, false);
  // The minimum's unit list converts both ends, so minimum and maximum must be held in the same
  // quantity.
  const CUnitList& units = options.GetMinimum().GetDefinition().units;
  axis.SetRange(units.ToDisplay(options.GetMinimum().GetValue()), units.ToDisplay(options.GetMaximum().GetValue()));
}

// The order in which the dialog offers the choices, not a numeric one. The first six entries are
// those offered for surface energy, so moving an entry across that border changes what that report
// can show.
constexpr uint16_t kChoiceOrder[] = {0, 1, 8, 2, 3, 9, 4, 5, 6, 10, 7};

// These are exactly the types for which GetImportedDistributionKind has an answer; keep the two in
// step.
bool IsVolumeType(int type) { return type == 5 || type == 6 || type == 7 || type == 10; }

}  // namespace

// The owner may be null: AddToPage needs it for imported data and otherwise draws without it. The
// name is built in the body, once the model kind that IsEnergy and the labels depend on is set.
CDFTResultGraph::CDFTResultGraph(int32_t modelKind, uint16_t primaryType, CDFTReportType* owner)
    : m_modelKind(modelKind),
      m_primaryType(primaryType),
      m_owner(owner),
      m_xAxis(AxisPrototype(modelKind == 1, false)),
      m_yAxis(YPrototype(modelKind == 1 || primaryType == 2 || primaryType == 3 || primaryType == 4)) {
  SetName(FormatId(7402, GetLongLabel(primaryType)));
  CDFTResultGraph::SetDefaults();
}

void CDFTResultGraph::SetDefaults() {
  CBaseReport::SetDefaults();
  m_xAxis.SetDefaults();
  m_yAxis.SetDefaults();
  m_plotStyle = kLines;
  m_secondCurves = kOverlays;
}

// Serves loading and storing alike, so the order of the transfers is the record layout: base
// members, two choices, then both axes.
void CDFTResultGraph::SerializeMembers(CDataArchive& archive, uint8_t version) {
  CBaseReport::SerializeMembers(archive, version);
  if (!archive.IsGood()) return;
  archive.Transfer(m_plotStyle);
  archive.Transfer(m_secondCurves);
  // Older surface-energy records named the differential area by the log-differential's value.
  if (archive.IsLoadingAndGood() && version == 1 && m_modelKind == 1 && m_secondCurves == kAreaPerLogWidth)
    m_secondCurves = kAreaPerWidth;
  if (archive.IsGood()) archive.Transfer(m_xAxis);
  if (archive.IsGood()) archive.Transfer(m_yAxis);
}

// Labels.

CStr CDFTResultGraph::GetLongLabel(int type) const {
  static constexpr uint32_t kIds[] = {7560, 7561, 7562, 7564, 7566, 7568, 7570, 7572, 7574, 7575, 7577};
  return type >= 0 && type <= 10 ? Text(kIds[type]) : CStr();
}

CStr CDFTResultGraph::GetShortLabel(int type) const {
  // Tested before the table because one slot serves both kinds of report, and surface energy needs
  // another text there.
  if (type == kAreaPerWidth && IsEnergy()) return Text(7579);
  static constexpr uint32_t kIds[] = {7560, 7561, 7563, 7565, 7567, 7569, 7571, 7573, 7574, 7576, 7578};
  return type >= 0 && type <= 10 ? Text(kIds[type]) : CStr();
}

CStr CDFTResultGraph::GetUnitLabel(int type) const {
  // Area per width comes first because its unit differs from that of the other surface-energy
  // quantities, which share text 7477. For pore size, types 2 to 4 share one unit and 5 to 7
  // another.
  if (type == kAreaPerWidth) return IsEnergy() ? Text(7480) : GetUT_DifferentialArea().GetLabel();
  if (IsEnergy()) return Text(7477);
  if (type >= 2 && type <= 4) return Text(1861);
  if (type >= 5 && type <= 7) return Text(1860);
  if (type == kVolumePerWidth) return GetUT_DifferentialVolume().GetLabel();
  return CStr();
}

CStr CDFTResultGraph::GetLabelWithUnit(int type) const {
  return GetShortLabel(type).Concat(FormatStr(CStr(u" (%1%)"), GetUnitLabel(type)));
}

int CDFTResultGraph::GetImportedDistributionKind(int type) {
  // The imported data sets number their distributions differently: 10 maps to 2 and 7 to 3, so the
  // type cannot be converted by subtracting 5. Types without a counterpart give -1.
  switch (type) {
    case 5: return 0;
    case 6: return 1;
    case 7: return 3;
    case 10: return 2;
    default: return -1;
  }
}

std::vector<uint16_t> CDFTResultGraph::GetSecondCurveChoices() const {
  std::vector<uint16_t> choices;
  // For a pore-size graph of type 5, the eleven entries lose just the 5 itself, and ten remain. A
  // graph of type 2 is not offered imported data either, as that holds volume distributions.
  const size_t offered = m_modelKind != 0 ? 6 : 11;
  for (size_t i = 0; i < offered; ++i) {
    const uint16_t value = kChoiceOrder[i];
    if (value == m_primaryType) continue;
    if (value == kImportedData && !IsVolumeType(m_primaryType)) continue;
    choices.push_back(value);
  }
  return choices;
}

// The page.

void CDFTResultGraph::StyleCurve(SReportCurve& curve, int series) const {
  // Bars are kept for series 0; further curves are drawn as lines with markers even when bars are
  // chosen.
  curve.SetDrawStyle(series == 0 && m_plotStyle == kBars ? SReportCurve::kBars : SReportCurve::kLineAndMarkers);
  curve.SetLineColor(GetCurveColor(series));
  curve.SetMarkerColor(GetCurveColor(series));
  curve.SetPenStyle(0);
  curve.SetMarkerShape(GetCurveMarker(series), 0);
  curve.Show();
}

// The caller must pass at least one calculation, because the first is read without a test;
// EmitPart sees to that. The axis ids 1, 2 and 3 given here are what the curves refer to.
CReportDataItemBase* CDFTResultGraph::AddToPage(CDFTReportType& type, const GADList& list, const TDFTCalcs& calcs,
                                                CReportPageData& page, CReportDataItemBase* after) {
  CReportGraphData* graph = page.AddGraphItem(after, 75, 775);
  graph->SetRect(SItemRect{75, 0, 775, DFTGraphBottom(after)}, false);
  graph->SetTitle(SUnitAwareText(FormatId(7470, GetShortLabel(m_primaryType), Text(IsEnergy() ? 7472 : 7471))));
  SReportGraphAxis* x =
      graph->AddAxisText(SReportGraphAxis::kBottom, 1,
                         SUnitAwareText(IsEnergy() ? Text(7474) : FormatId(7473, DPoreWidth(0).GetUnitLabel())));
  x->linear = IsEnergy() ? 1 : 0;
  ApplyAxisOptions(*x, m_xAxis);
  SReportGraphAxis* y = graph->AddAxisText(SReportGraphAxis::kLeft, 2, SUnitAwareText(GetLabelWithUnit(m_primaryType)));
  y->linear = 1;
  ApplyAxisOptions(*y, m_yAxis);
  graph->SetLegendMode(2);

  // The series number picks colour and marker, and for overlays also the data set whose title
  // names the curve. A second quantity passes series 1 with the first calculation: it looks
  // different but belongs to data set 0 and is named by its quantity.
  const auto addCurve = [&](size_t series, int curveType, int yAxis, const CDFTCalc& calc) {
    const GAD* set = list.GetAt(static_cast<uint32_t>(series));
    const CStr name = m_secondCurves == kOverlays ? (set ? set->GetTitle() : CStr()) : GetShortLabel(curveType);
    SReportCurve* curve =
        graph->AddCurveWithData(SUnitAwareText(name), CDataSetColumn::Create(), 1, CDataSetColumn::Create(), yAxis);
    StyleCurve(*curve, static_cast<int>(series));
    CDFTReportType::AddResultCurve(*curve, calc, curveType);
  };
  addCurve(0, m_primaryType, 2, *calcs.front());
  if (m_secondCurves == kOverlays) {
    // Starts at 1 because data set 0 has already been drawn as the primary curve.
    for (size_t i = 1; i < calcs.size(); ++i) addCurve(i, m_primaryType, 2, *calcs[i]);
  } else if (m_secondCurves == kImportedData) {
    // Without a volume type there is no matching distribution, and without an owner no sample to
    // take it from; the graph then keeps its primary curve alone.
    if (!IsVolumeType(m_primaryType) || !m_owner) return graph;
    CGasAdsSample* sample = m_owner->GetOwnSample();
    auto* options = sample ? dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions()) : nullptr;
    if (!options) return graph;
    const CImportedPoreDataSetList& sets = *options->GetImportedDataSets();
    for (uint32_t k = 0; k < sets.GetCountForReports(); ++k) {
      const CImportedPoreDataSet& set = *sets.GetAt(k);
      // Styles start at k + 1 because 0 belongs to the primary curve.
      SReportCurve* curve = type.AddCurve(*graph, SUnitAwareText(set.GetName()), 1, 2, static_cast<int>(k + 1), 0,
                                          false, static_cast<int>(k + 1));
      set.FillCurve(*curve, GetImportedDistributionKind(m_primaryType), GetUT_SmallLength(), false, false);
    }
  } else if (m_secondCurves != kNoSecond) {
    // The second quantity has its own unit and hence its own axis. It scales automatically, as the
    // options hold a range for x and the left axis only.
    SReportGraphAxis* y2 =
        graph->AddAxisText(SReportGraphAxis::kRight, 3, SUnitAwareText(GetLabelWithUnit(m_secondCurves)));
    y2->linear = 1;
    y2->SetAutoRange(true, true);
    addCurve(1, m_secondCurves, 3, *calcs.front());
  }
  return graph;
}

// The interactive result graph.

void CDFTResultGraph::SetAxisTitles(SReportGraphAxis* x, SReportGraphAxis* y, SReportGraphAxis* y2) const {
  // Changes no title unless all three axes exist. The types named here must match those
  // FillInteractiveGraph plots: 2 and 9 for surface energy, 5 and 10 for pore size.
  if (!x || !y || !y2) return;
  x->title = SUnitAwareText(IsEnergy() ? Text(7474) : FormatId(7473, DPoreWidth(0).GetUnitLabel()));
  y->title = SUnitAwareText(GetLabelWithUnit(IsEnergy() ? 2 : 5));
  y2->title = SUnitAwareText(GetLabelWithUnit(IsEnergy() ? 9 : 10));
}

void CDFTResultGraph::SetUpInteractiveAxes(CReportGraphData& graph) const {
  graph.SetTitle(SUnitAwareText(FormatId(7470, GetShortLabel(IsEnergy() ? 2 : 5), Text(IsEnergy() ? 7472 : 7471))));
  // The literal titles are placeholders that SetAxisTitles replaces at the end.
  SReportGraphAxis* x = graph.AddAxisText(SReportGraphAxis::kBottom, 1, SUnitAwareText(CStr(u"X-Axis")));
  x->linear = IsEnergy() ? 1 : 0;
  x->SetAutoRange(true, true);
  SReportGraphAxis* y = graph.AddAxisText(SReportGraphAxis::kLeft, 2, SUnitAwareText(CStr(u"Y-Axis")));
  y->linear = 1;
  y->SetAutoRange(true, true);
  SReportGraphAxis* y2 = graph.AddAxisText(SReportGraphAxis::kRight, 3, SUnitAwareText(CStr(u"Y2-Axis")));
  y2->linear = 1;
  y2->SetAutoRange(true, true);
  SetAxisTitles(x, y, y2);
}

void CDFTResultGraph::FillInteractiveGraph(CReportGraphData& graph, const TDFTCalcs& calcs, const GADList& list) const {
  if (calcs.empty()) return;
  graph.ClearCurves();
  // Each calculation takes its title from the data set at the same index. With three calculations
  // and two data sets the graph therefore stays cleared, whereas an empty calcs returns earlier
  // and leaves the old curves.
  if (list.GetCount() < calcs.size()) return;
  for (size_t i = 0; i < calcs.size(); ++i) {
    const CStr title = list.GetAt(static_cast<uint32_t>(i))->GetTitle();
    SReportCurve* first = graph.AddCurveWithData(SUnitAwareText(FormatStr(CStr(u" %1% : %2% "), title, Text(7568))),
                                                 CDataSetColumn::Create(), 1, CDataSetColumn::Create(), 2);
    first->ApplyDefaultStyle(SReportCurve::kLine, static_cast<int>(i), 0);
    CDFTReportType::AddResultCurve(*first, *calcs[i], IsEnergy() ? 2 : 5);
    SReportCurve* second = graph.AddCurveWithData(SUnitAwareText(FormatStr(CStr(u" %1% : %2% "), title, Text(7577))),
                                                  CDataSetColumn::Create(), 1, CDataSetColumn::Create(), 3);
    second->ApplyDefaultStyle(SReportCurve::kLine, static_cast<int>(i), 1);
    CDFTReportType::AddResultCurve(*second, *calcs[i], IsEnergy() ? 9 : 10);
  }
  // Titles are set again on each refill because they contain unit labels, which are looked up
  // afresh.
  SetAxisTitles(graph.FindAxis(1), graph.FindAxis(2), graph.FindAxis(3));
}

// The options dialog.

namespace {

// Plot style and second curve are edited in copies that reach the graph on OK. The graph is held
// by reference and has to outlive the dialog.
class CDFTResultGraphDlg : public CHVFormDialog {
 public:
  CDFTResultGraphDlg(CDFTResultGraph& graph, platform::win::Hwnd parent)
      : CHVFormDialog(parent, CDFTResultGraph::kEditorTemplate), m_graph(graph) {
    // The radio group has two buttons, so a stored style of 2 or more is shown as 0.
    m_plotStyle = graph.GetPlotStyle() < 2 ? graph.GetPlotStyle() : 0;
    AddRadioField(&m_plotStyle, CDFTResultGraph::kPlotStyleFirstId, CDFTResultGraph::kPlotStyleFirstId + 1);
    auto* combo = Add(std::make_unique<CHVComboBoxTypedField<uint16_t>>(CDFTResultGraph::kSecondCurveId, &m_second));
    m_second = graph.GetSecondCurves();
    // An item carries the choice's number, not its position, so reordering the list does not alter
    // what is stored.
    for (uint16_t value : graph.GetSecondCurveChoices()) combo->AddItem(graph.GetShortLabel(value), value, false);
    // The axes are edited in place; Cancel restores them.
    AddDataContainer(graph.GetXAxisOptions());
    AddDataContainer(graph.GetYAxisOptions());
    CreateGraphAxisEditor(graph.GetXAxisOptions(), this, CDFTResultGraph::kXAxisFirstId, false);
    CreateGraphAxisEditor(graph.GetYAxisOptions(), this, CDFTResultGraph::kYAxisFirstId, false);
    SetTitle(FormatId(7403, graph.GetDisplayName()));
    SetOnOk([this] {
      m_graph.SetPlotStyle(m_plotStyle);
      m_graph.SetSecondCurves(m_second);
    });
  }

 private:
  CDFTResultGraph& m_graph;
  uint16_t m_plotStyle = 0;
  uint16_t m_second = 0;
};

}  // namespace

// True means the dialog was accepted. A missing template gives false without opening a window.
bool RunDFTResultGraphDialog(CDFTResultGraph& graph, platform::win::Hwnd parent) {
  if (!GetDialogTemplateSize(CDFTResultGraph::kEditorTemplate).IsValid()) return false;
  if (parent == platform::win::kNoWindow) parent = platform::win::System().GetMainWindow();
  CDFTResultGraphDlg dialog(graph, parent);
  return dialog.RunModal();
}

void CDFTResultGraph::OpenEditorWindow(CHVEditorBase& editor) {
  if (RunDFTResultGraphDialog(*this, editor.GetEditorWindow())) editor.SetModified(true);
}

bool CDFTResultGraph::EditPartOptionsDialog(platform::win::Hwnd parent, CHVEditorBase* editor) {
  if (!RunDFTResultGraphDialog(*this, parent)) return false;
  // The editor is optional here, and it is marked modified only after the dialog was accepted.
  if (editor) editor->SetModified(true);
  return true;
}
