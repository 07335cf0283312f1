/*
 * Connects the scan, contour and legend controls of the window with three graph slots. Recalculate
 * runs the report over the data sets, fills the scan list from the new results and refreshes the
 * graphs; BuildGraph and UpdateGraph both lead to FillSlot, which picks the map, scans or isotherm
 * filler. The fields are given the addresses of the choice members, and the fillers read those
 * members. While m_building is set, recalculation and slot messages are held back, so the
 * constructor can put fields, results and graphs in place first. The last function registers the
 * window for the report type.
 */
#include "reports/editors/kinds/hysteresis/DiffHysteresisInteractiveEditor.h"

#include <utility>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "platform/win/WindowSystem.h"
#include "reports/editors/common/OptionFaces.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/pore/hysteresis/DiffHysteresisReport.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EventServer.h"
#include "ui/lists/ComboBoxField.h"

using namespace platform::win;

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

constexpr uint32_t kIsothermTitle = 5488;
constexpr uint32_t kPressureTitle = 5300;
constexpr uint32_t kQuantityTitle = 6279;
constexpr uint32_t kAdsorptionText = 5506;
constexpr uint32_t kDesorptionText = 5507;
constexpr uint32_t kNotUsableText = 8898;
constexpr int kLegendShown = 2;
constexpr int kLegendHidden = 0;

}  // namespace

CDiffHysteresisInteractiveEditor::CDiffHysteresisInteractiveEditor(CDiffHysteresisReport& report,
                                                                   std::shared_ptr<GADList> dataSets,
                                                                   CContainer* container)
    : CDiffHysteresisReportEditor(kTemplateId, report, container),
      CInteractiveReport(&report, nullptr, std::move(dataSets), container, this),
      m_hysteresis(report) {
  // Without a window there is nothing to fill. m_building stays true on this path, so a later
  // Recalculate returns at once.
  if (GetSafeHwnd() == kNoWindow) return;
  AddFields(kTemplateId);
  // The window's own choices are not options of the report: they leave the sample unmodified.
  m_scanList = Add(std::make_unique<CHVComboBoxTypedField<int32_t>>(kScanSelection, &m_scanSelection));
  CHVCheckField* contour = AddCheckFieldFromDesc(&m_contourMode, kContourMode);
  CHVCheckField* legend = AddCheckFieldFromDesc(&m_legend, kLegend);
  // The scan list and the two boxes get the same treatment in two places because their field types
  // differ. Each may be null, hence the tests.
  if (m_scanList) {
    m_scanList->ClearModifyNotice();
    m_scanList->ChangedEvents().Bind(this, kEventValueChanged, &CDiffHysteresisInteractiveEditor::OnOwnFieldChanged);
  }
  for (CHVCheckField* box : {contour, legend}) {
    if (!box) continue;
    box->ClearModifyNotice();
    box->ChangedEvents().Bind(this, kEventValueChanged, &CDiffHysteresisInteractiveEditor::OnOwnFieldChanged);
  }
  // Attaching comes after the window's own fields are added. It also fills the scan list, for now
  // from whatever results the report already has.
  AttachFields();
  ApplyHubStateLocks();
  RestrictFaceFields(*this);
  // Recalculate still does nothing here because m_building is set, so the report is run directly.
  // The scan list and the graph slots below then start from real results.
  if (const GADList* list = GetDataSets().get()) report.DoInitReport(*list, report.GetInstanceCount(*list));
  FillScanList();
  for (const int slot : {kMapSlot, kScansSlot, kIsothermSlot}) ResetGraphSlot(slot, true);
  // From here on Recalculate works and the slots may show their messages. The call that follows
  // refreshes the graphs once more, now with the reason shown where a result is lacking.
  m_building = false;
  Recalculate();
  const Rect client = System().GetClientRect(GetSafeHwnd());
  OnSizeChanged(0, client.Width(), client.Height());
}

CDiffHysteresisInteractiveEditor::~CDiffHysteresisInteractiveEditor() = default;

// Filling the list after the base has attached its fields keeps the items in step with the current
// number of scan results whenever the fields are attached again.
bool CDiffHysteresisInteractiveEditor::AttachFields() {
  const bool attached = CDiffHysteresisReportEditor::AttachFields();
  FillScanList();
  return attached;
}

void CDiffHysteresisInteractiveEditor::FillScanList() {
  if (!m_scanList) return;
  const auto count = static_cast<int32_t>(m_hysteresis.GetScanResults().size());
  // The valid values are 0 for every scan and 1 to count for a single one. If a run leaves 3 scans
  // and the selection was 5, it becomes 0; a selection of 3 stays. This is settled before the
  // items are added, because each item is marked by comparing its number with the selection.
  if (m_scanSelection < 0 || m_scanSelection > count) m_scanSelection = 0;
  m_scanList->ClearItems();
  m_scanList->AddItem(Text(kAllScansText), 0, m_scanSelection == 0);
  for (int32_t n = 1; n <= count; ++n) m_scanList->AddItem(FormatStr(CStr(u"%1%"), n), n, n == m_scanSelection);
}

bool CDiffHysteresisInteractiveEditor::OnOwnFieldChanged(zEvent* event) { return OnNotifyChanged(event) != 0; }

// The order matters: the list is built from the results of the run, and the graphs use the
// selection that FillScanList may have put back to 0. Without data sets the run is skipped, but
// the list and the graphs are still refreshed.
void CDiffHysteresisInteractiveEditor::Recalculate() {
  if (m_building) return;
  if (const GADList* list = GetDataSets().get()) m_hysteresis.DoInitReport(*list, m_hysteresis.GetInstanceCount(*list));
  FillScanList();
  RefreshGraph();
  // The windows paint their graphs over what is there: the former curves and maps go first.
  if (GetSafeHwnd() != kNoWindow)
    System().RedrawWindow(GetSafeHwnd(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CDiffHysteresisInteractiveEditor::OnSizeChanged(int type, int cx, int cy) { ArrangeWindows(type, cx, cy); }

// Builds the content in a separate graph and moves it over at the end. An unknown slot, such as 1,
// returns before that and leaves the caller's graph as it was.
void CDiffHysteresisInteractiveEditor::FillSlot(int slot, CReportGraphData& graph) {
  // Each slot is drawn anew: the contour box changes the map's kind and axes, the results their ranges.
  CReportGraphData fresh;
  if (slot == kMapSlot) {
    FillMapSlot(fresh);
  } else if (slot == kScansSlot) {
    FillScansSlot(fresh);
  } else if (slot == kIsothermSlot) {
    FillIsothermSlot(fresh);
  } else {
    return;
  }
  // The legend box governs the scans and isotherm graphs only; the map keeps the legend mode its
  // own filling gives it.
  if (slot != kMapSlot) fresh.SetLegendMode(m_legend ? kLegendShown : kLegendHidden);
  graph.TakeContentFrom(fresh);
}

// The contour box decides the kind of map. A map without a valid result is still filled, without
// values, before the message is shown, because the message takes its heading from the title of the
// filled graph.
void CDiffHysteresisInteractiveEditor::FillMapSlot(CReportGraphData& graph) {
  const int kind = m_contourMode ? CDiffHysteresisReport::kContour : CDiffHysteresisReport::kDensityMap;
  if (!m_hysteresis.IsValid()) {
    // The axes of the map without its values.
    m_hysteresis.FillMap(graph, kind, false);
    if (!m_building) ShowSlotMessage(m_hysteresis.GetDifferentialErrorText(), graph.GetTitle().GetText(), kMapSlot);
    return;
  }
  ClearSlotMessage(kMapSlot);
  m_hysteresis.FillMap(graph, kind, true);
}

// Works like the map, but asks IsUsable instead of IsValid. An unusable report is filled with -1,
// the same argument that the selection of every scan gives.
void CDiffHysteresisInteractiveEditor::FillScansSlot(CReportGraphData& graph) {
  if (!m_hysteresis.IsUsable()) {
    m_hysteresis.FillScanDistributions(graph, -1);
    if (!m_building) ShowSlotMessage(Text(kNotUsableText), graph.GetTitle().GetText(), kScansSlot);
    return;
  }
  ClearSlotMessage(kScansSlot);
  // The list counts scans from 1 and the report from 0, so item 3 asks for scan 2, and item 0
  // (every scan) becomes -1.
  m_hysteresis.FillScanDistributions(graph, m_scanSelection - 1);
}

// Title and axes are set before the data sets are looked at, so a window without data still shows
// an empty graph with its headings and units.
void CDiffHysteresisInteractiveEditor::FillIsothermSlot(CReportGraphData& graph) const {
  graph.SetTitle(SUnitAwareText(Text(kIsothermTitle)));
  SReportGraphAxis* x = graph.AddAxisText(SReportGraphAxis::kBottom, 1, SUnitAwareText(Text(kPressureTitle)));
  x->units = GetUT_RelativePressure();
  x->linear = 1;
  // Neither end of the pressure axis is automatic, so the range of 0 to 1 set next holds whatever
  // the points are. The quantity axis below has one automatic end, since amounts have no such
  // natural limit.
  x->SetAutoRange(false, false);
  x->SetRange(0, 1);
  SReportGraphAxis* y = graph.AddAxisText(SReportGraphAxis::kLeft, 2, SUnitAwareText(Text(kQuantityTitle)));
  y->units = GetUT_GasAmountAdsorbed();
  y->linear = 1;
  y->SetAutoRange(false, true);
  y->SetRange(0, 1);
  graph.ClearCurves();
  const GADList* list = GetDataSets().get();
  // The first data set gives the title used in every curve name; without one no curve is drawn.
  const GAD* first = list ? list->GetAt(0) : nullptr;
  if (!first) return;
  const CStr title = first->GetTitle();
  const std::vector<std::shared_ptr<CDFTCalc>>& scans = m_hysteresis.GetScanResults();
  int number = 0;
  for (size_t n = 0; n < scans.size(); ++n) {
    const auto s = static_cast<size_t>(m_scanSelection);
    // A selected scan is drawn together with the one before it. Selection 3 passes n = 2 (3 = n +
    // 1) and n = 1 (3 = n + 2), the curves named 3 and 2; selection 1 passes n = 0 alone.
    // Selection 0 draws every scan.
    if (m_scanSelection != 0 && s != n + 1 && s != n + 2) continue;
    const CStr name = FormatStr(CStr(u"%1% : %2% + %3% %4%"), title, Text(kAdsorptionText), Text(kDesorptionText),
                                static_cast<int>(n + 1));
    SReportCurve* curve = graph.AddCurveText(SUnitAwareText(name), 1, 2);
    const std::vector<double>& p = scans[n]->m_measuredPressures.Values();
    const std::vector<double>& q = scans[n]->m_measuredQuantities.Values();
    // Stops at the shorter of the two arrays, so a pressure without a quantity is left out.
    for (size_t i = 0; i < p.size() && i < q.size(); ++i) curve->AddPoint(p[i], q[i]);
    // The style number counts the curves drawn, not the scans: with selection 3 the two curves get
    // styles 0 and 1.
    curve->ApplyDefaultStyle(1, number++, 0);
  }
}

// Starts from a copy of the faces already installed for the type and replaces only the window, so
// the other faces survive. It therefore has to run after whatever installs those.
void InstallDiffHysteresisInteractiveEditorFace() {
  SReportTypeFaces faces;
  if (const SReportTypeFaces* installed = FindReportTypeFaces(CDiffHysteresisReport::kReportTypeId)) faces = *installed;
  faces.window = [](CReportType& type, const SInteractiveEditorArgs& args) {
    auto* own = dynamic_cast<CDiffHysteresisReport*>(&type);
    // Every condition is tested before the editor is made, so a false answer here has created
    // nothing.
    if (!own || !args.container || !args.dataSets ||
        !GetDialogTemplateSize(CDiffHysteresisInteractiveEditor::kTemplateId).IsValid())
      return false;
    auto* editor = new CDiffHysteresisInteractiveEditor(*own, args.dataSets, args.container);  // the container's page
    return editor->GetSafeHwnd() != kNoWindow;
  };
  InstallReportTypeFaces(CDiffHysteresisReport::kReportTypeId, std::move(faces));
}
