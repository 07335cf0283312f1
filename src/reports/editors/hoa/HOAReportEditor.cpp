/*
 * Edits one heat-of-adsorption report in place, with a grid of isotherms, a few fields and four
 * graph panes. A change is written straight into the report, after which Refresh recalculates it
 * and redraws the panes. SetUpPaneGraph and BuildPaneGraph fill the panes from the report's
 * current data. The two isotherm panes also carry the quantity range, which has to stay the same
 * in both, and m_count holds the number of quantities for the count field.
 */
#include "reports/editors/hoa/HOAReportEditor.h"

#include <algorithm>

#include "app/settings/Defaults.h"
#include "platform/win/WindowSystem.h"
#include "reports/editors/hoa/HOAReport.h"
#include "reports/editors/hoa/IsothermGraph.h"
#include "reports/editors/hoa/IsothermGrid.h"
#include "reports/render/graphwin/ReportGraphYRangeWin.h"
#include "reports/render/interactive/InteractiveSize.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/NumericEditField.h"

using namespace platform::win;

namespace {

constexpr int kHeatPane = 0;
constexpr int kLinearPane = 1;
constexpr int kIsosterePane = 2;
constexpr int kLogPane = 3;
constexpr int32_t kDefaultWidth = 1300;
constexpr int32_t kDefaultHeight = 700;
constexpr int32_t kSideWidth = 300;
constexpr int32_t kLayoutMode = 5;

// Only these two panes have a window with a movable quantity range; range requests for the others
// are ignored or answered with zeros.
bool IsIsothermPane(int pane) { return pane == kLinearPane || pane == kLogPane; }

CFileSpec ProfileFile() {
  const CDefaults* defaults = CDefaults::Get();
  return defaults ? defaults->GetIniFileSpec() : CFileSpec();
}

}  // namespace

CHOAReportEditor::CHOAReportEditor(CHOAReport& report, Hwnd parent, uint32_t templateId)
    : CHVEditor(templateId, nullptr, &report, report.GetFileName(), {}, parent), CInteractive(this), m_report(report) {
  Build();
}

CHOAReportEditor::CHOAReportEditor(CHOAReport& report, CContainer* container, uint32_t templateId)
    : CHVEditor(templateId, container, &report, report.GetFileName()), CInteractive(this), m_report(report) {
  Build();
}

void CHOAReportEditor::Build() {
  // Without a window none of the parts below are made; the report's OpenEditor for a container
  // then answers false.
  if (GetSafeHwnd() == kNoWindow) return;
  m_size = std::make_unique<CInteractiveSize>(GetContainer(), ProfileFile(), CStr(u"HOAReportSize"), kDefaultWidth,
                                              kDefaultHeight);
  // The size is limited before the cast, so a long configuration cannot wrap to a small count.
  m_count = static_cast<uint16_t>(std::min<size_t>(m_report.GetConfiguration().size(), kMaxCount));
  SetInteractiveMode();
  SInteractiveLayout& layout = GetLayout();
  layout.widthShare = 0.5;
  layout.heightShare = 0.5;
  layout.minRightWidth = kSideWidth;
  layout.mode = kLayoutMode;

  m_grid = new NGasNotebook::CIsothermGrid(this, nullptr, kGrid, m_report.GetIsotherms());  // owned by the editor
  Add(std::make_unique<CHVButtonField>(kAddButton, this, &CHOAReportEditor::OnAddEvent));
  Add(std::make_unique<CHVButtonField>(kRemoveButton, this, &CHOAReportEditor::OnRemoveEvent));
  // The field works on m_count through its address, as the check fields do on the report's own
  // flags, so these members have to live as long as the fields.
  m_countField = Add(std::make_unique<CHVNumericEditField<unsigned short>>(kCountField, &m_count, 4, 0, 0, 0));
  m_countField->SetLimits(kMinCount, kMaxCount);
  m_countField->ChangedEvents().Bind(this, kEventValueChanged, &CHOAReportEditor::OnCountEvent);
  AddCheckField(&m_report.m_tableFlag, kTableCheck);
  AddCheckField(&m_report.m_isostereGraphFlag, kIsostereCheck);
  AddCheckField(&m_report.m_heatGraphFlag, kHeatCheck);
  AttachFields();

  // The results have to exist before the graph slots are made, because the heat and isostere
  // graphs are drawn from them.
  m_report.Calculate();
  const auto [low, high] = m_report.GetQuantityRange();
  for (const int pane : {kLinearPane, kLogPane}) {
    ResetGraphSlotWithWindow(pane, false, std::make_shared<CReportGraphYRangeWin>());
    // Both panes start from the range of the stored quantities, so opening the editor does not
    // change the configuration.
    SetGraphWindowRange(pane, low, high);
  }
  for (const int pane : {kHeatPane, kIsosterePane}) ResetGraphSlot(pane, false);
  Refresh();
  // The first layout is done here with the present client size; later ones come through
  // OnSizeChanged.
  const Rect client = System().GetClientRect(GetSafeHwnd());
  ArrangeWindows(0, client.Width(), client.Height());
}

CHOAReportEditor::~CHOAReportEditor() = default;

void CHOAReportEditor::OnSizeChanged(int type, int cx, int cy) { ArrangeWindows(type, cx, cy); }

void CHOAReportEditor::Refresh() {
  // The answer is not needed: after a failure the results are empty or have no lines, and the
  // panes show just that.
  m_report.Calculate();
  RefreshResults();
  // The panes paint their graph over what is there, so a recalculated pane
  // must lose its former axes and labels before it draws the new ones.
  System().RedrawWindow(GetSafeHwnd(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Makes a pane's title and axes as well as its curves. The linear and logarithmic panes hold the
// same isotherms and differ only in the pressure axis chosen after the graph is built.
void CHOAReportEditor::SetUpPaneGraph(int pane, CReportGraphData& graph) {
  switch (pane) {
    case kHeatPane: m_report.BuildHeatGraph(graph, true); break;
    case kLinearPane:
      NGasNotebook::BuildIsothermGraph(graph, m_report.GetIsotherms(), true);
      NGasNotebook::SetPressureAxisLinear(graph);
      break;
    case kIsosterePane: m_report.BuildIsostereGraph(graph, true); break;
    case kLogPane:
      NGasNotebook::BuildIsothermGraph(graph, m_report.GetIsotherms(), true);
      NGasNotebook::SetPressureAxisLogarithmic(graph);
      break;
    default: break;
  }
}

void CHOAReportEditor::BuildPaneGraph(int pane, CReportGraphData& graph) {
  switch (pane) {
    case kHeatPane: m_report.BuildHeatGraph(graph, false); break;
    case kLinearPane:
    // One call serves both isotherm panes, since the kind of pressure axis was settled in
    // SetUpPaneGraph and only the curves are renewed.
    case kLogPane: NGasNotebook::BuildIsothermGraph(graph, m_report.GetIsotherms(), false); break;
    case kIsosterePane: m_report.BuildIsostereGraph(graph, false); break;
    default: break;
  }
}

std::pair<double, double> CHOAReportEditor::GetPaneRange(int pane) const {
  if (!IsIsothermPane(pane)) return {0.0, 0.0};
  // The cast gives null when the slot has no window of this kind, and the range is then reported
  // as zeros.
  const auto* window = dynamic_cast<const CReportGraphYRangeWin*>(GetSlotWindow(pane));
  return window ? std::pair{window->GetLow(), window->GetHigh()} : std::pair{0.0, 0.0};
}

void CHOAReportEditor::OnQuantityRangeChanged(int pane, double low, double high) {
  if (!IsIsothermPane(pane)) return;
  // Moving the range keeps the number of quantities: with ten of them, the new range is again
  // divided into ten. A shorter configuration is raised to kMinCount.
  const int n = std::max<int>(static_cast<int>(m_report.GetConfiguration().size()), kMinCount);
  // The configuration is built anew, so isotherms excluded from single quantities are included
  // again.
  CHOAReport::SetQuantities(m_report.GetConfiguration(), low, high, n);
  // The range is set in both panes, so the one that was not moved follows the other.
  for (const int isothermPane : {kLinearPane, kLogPane}) SetGraphWindowRange(isothermPane, low, high);
  Refresh();
  SetModified(true);
}

bool CHOAReportEditor::OnQuantityCountChanged() {
  // The limits are applied here too because adding and removing isotherms call this method without
  // going through the count field.
  if (m_count < kMinCount) m_count = kMinCount;
  if (m_count > kMaxCount) m_count = kMaxCount;
  // The two ends are copied out before SetQuantities clears the configuration they come from.
  const auto [low, high] = m_report.GetQuantityRange();
  CHOAReport::SetQuantities(m_report.GetConfiguration(), low, high, m_count);
  Refresh();
  return true;
}

bool CHOAReportEditor::OnAddIsotherms() {
  if (!m_report.GetIsotherms().SelectSampleFiles()) return false;
  // The set has changed, so the grid is rebuilt before anything else asks it for a row.
  m_grid->SetUpAgain();
  SetModified(true);
  // Respacing the quantities with the unchanged count also recalculates and redraws; exclusions
  // for single quantities are reset by it.
  OnQuantityCountChanged();
  return true;
}

bool CHOAReportEditor::OnRemoveIsotherm() {
  const int index = m_grid->GetCurrentRow();
  // The current row can be negative or lie beyond the last isotherm; neither names an isotherm to
  // remove.
  if (index < 0 || index >= static_cast<int>(m_report.GetIsotherms().GetCount())) return false;
  if (!m_report.GetIsotherms().Remove(index)) return false;
  m_grid->SetUpAgain();
  SetModified(true);
  // With fewer than two isotherms left, the recalculation fails and clears the results, so the
  // heat and isostere panes lose their points.
  OnQuantityCountChanged();
  return true;
}

void CHOAReportEditor::OnUnitSelectionChanged() {
  // The grid is renewed before the base class takes its turn; without that second call, the
  // handling in CInteractive would be lost.
  m_grid->SetUpAgain();
  CInteractive::OnUnitSelectionChanged();
}
