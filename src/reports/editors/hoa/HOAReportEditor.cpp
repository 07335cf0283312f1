#include "reports/editors/hoa/HOAReportEditor.h"

#include <algorithm>

#include "app/Defaults.h"
#include "reports/editors/hoa/HOAReport.h"
#include "reports/editors/hoa/IsothermGraph.h"
#include "reports/editors/hoa/IsothermGrid.h"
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

bool IsIsothermPane(int pane) { return pane == kLinearPane || pane == kLogPane; }

CFileSpec ProfileFile() {
  const CDefaults* defaults = CDefaults::Get();
  return defaults ? defaults->GetIniFileSpec() : CFileSpec();
}

}  // namespace

CHOAReportEditor::CHOAReportEditor(CHOAReport& report, Hwnd parent, uint32_t templateId)
    : CHVEditor(templateId, nullptr, &report, report.GetFileName(), {}, parent), m_report(report) {
  m_size = std::make_unique<CInteractiveSize>(GetContainer(), ProfileFile(), CStr(u"HOAReportSize"), kDefaultWidth,
                                              kDefaultHeight);
  m_count = static_cast<uint16_t>(std::min<size_t>(m_report.GetConfiguration().size(), kMaxCount));

  m_grid = new NGasNotebook::CIsothermGrid(this, nullptr, kGrid, m_report.GetIsotherms());  // owned by the editor
  Add(std::make_unique<CHVButtonField>(kAddButton, this, &CHOAReportEditor::OnAddEvent));
  Add(std::make_unique<CHVButtonField>(kRemoveButton, this, &CHOAReportEditor::OnRemoveEvent));
  m_countField = Add(std::make_unique<CHVNumericEditField<unsigned short>>(kCountField, &m_count, 4, 0, 0, 0));
  m_countField->SetLimits(kMinCount, kMaxCount);
  m_countField->ChangedEvents().Bind(this, kEventValueChanged, &CHOAReportEditor::OnCountEvent);
  AddCheckField(&m_report.m_tableFlag, kTableCheck);
  AddCheckField(&m_report.m_isostereGraphFlag, kIsostereCheck);
  AddCheckField(&m_report.m_heatGraphFlag, kHeatCheck);
  AttachFields();

  m_report.Calculate();
  const auto [low, high] = m_report.GetQuantityRange();
  for (int pane = 0; pane < kPaneCount; ++pane) SetUpPaneGraph(pane, GetPane(pane));
  SetPaneRange(kLinearPane, low, high);
  SetPaneRange(kLogPane, low, high);
  Refresh();
}

CHOAReportEditor::~CHOAReportEditor() = default;

void CHOAReportEditor::Refresh() {
  m_report.Calculate();
  for (int pane = 0; pane < kPaneCount; ++pane) BuildPaneGraph(pane, GetPane(pane));
}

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
    case kLogPane: NGasNotebook::BuildIsothermGraph(graph, m_report.GetIsotherms(), false); break;
    case kIsosterePane: m_report.BuildIsostereGraph(graph, false); break;
    default: break;
  }
}

void CHOAReportEditor::SetPaneRange(int pane, double low, double high) {
  if (!IsIsothermPane(pane)) return;
  if (SReportGraphAxis* axis = GetPane(pane).FindAxis(NGasNotebook::kIsothermQuantityAxis)) {
    axis->SetRange(low, high);
    axis->SetAutoRange(false, false);
  }
}

std::pair<double, double> CHOAReportEditor::GetPaneRange(int pane) const {
  if (!IsIsothermPane(pane)) return {0.0, 0.0};
  const SReportGraphAxis* axis = m_panes[static_cast<size_t>(pane)].FindAxis(NGasNotebook::kIsothermQuantityAxis);
  return axis ? std::pair{axis->minimum, axis->maximum} : std::pair{0.0, 0.0};
}

void CHOAReportEditor::OnQuantityRangeChanged(int pane, double low, double high) {
  if (!IsIsothermPane(pane)) return;
  const int n = std::max<int>(static_cast<int>(m_report.GetConfiguration().size()), kMinCount);
  CHOAReport::SetQuantities(m_report.GetConfiguration(), low, high, n);
  SetPaneRange(pane, low, high);
  SetPaneRange(pane == kLinearPane ? kLogPane : kLinearPane, low, high);
  Refresh();
  SetModified(true);
}

bool CHOAReportEditor::OnQuantityCountChanged() {
  if (m_count < kMinCount) m_count = kMinCount;
  if (m_count > kMaxCount) m_count = kMaxCount;
  const auto [low, high] = m_report.GetQuantityRange();
  CHOAReport::SetQuantities(m_report.GetConfiguration(), low, high, m_count);
  Refresh();
  return true;
}

bool CHOAReportEditor::OnAddIsotherms() {
  if (!m_report.GetIsotherms().SelectSampleFiles()) return false;
  m_grid->SetUpAgain();
  SetModified(true);
  OnQuantityCountChanged();
  return true;
}

bool CHOAReportEditor::OnRemoveIsotherm() {
  const int index = m_grid->GetCurrentRow();
  if (index < 0 || index >= static_cast<int>(m_report.GetIsotherms().GetCount())) return false;
  if (!m_report.GetIsotherms().Remove(index)) return false;
  m_grid->SetUpAgain();
  SetModified(true);
  OnQuantityCountChanged();
  return true;
}

void CHOAReportEditor::OnUnitSelectionChanged() { m_grid->SetUpAgain(); }
