/*
 * Runs the report over its data sets in an interactive window and shows the result as a graph, a
 * summary table and a range graph beside the option fields. An option change arrives through
 * Recalculate, which runs the report again, refreshes the graph and repaints; the BuildGraph,
 * UpdateGraph and FillResultTable overrides supply the content. The constructor has to set up
 * tables and graphs before it lets Recalculate work by setting m_open.
 */
#include "reports/editors/kinds/hk/HKInteractiveEditor.h"

#include <array>
#include <utility>

#include "platform/win/WindowSystem.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/pore/hk/HKReportType.h"
#include "reports/render/graphwin/ReportGraphRangeWin.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "ui/dialogs/DialogFont.h"

namespace win = platform::win;

namespace {

constexpr int kTableLeft = 75;
constexpr int kTableRight = 775;

}  // namespace

CHKInteractiveEditor::CHKInteractiveEditor(CHKReportType& type, CIsothermReportType* isotherm,
                                           std::shared_ptr<GADList> dataSets, CContainer* container)
    : CHKEditor(NHKFaces::kInteractiveTemplate, type, container),
      CInteractiveReport(&type, isotherm, std::move(dataSets), container, this),
      m_hk(type) {
  if (GetSafeHwnd() == win::kNoWindow) return;
  // The report runs once before the tables and graphs are set up, so that they find results.
  if (const GADList* list = GetDataSets().get()) m_hk.DoInitReport(*list, m_hk.GetInstanceCount(*list));
  SetupTablePages(kTablePosition, 0.5);
  ResetGraphSlot(kGraphSlot, true);
  BuildRangeGraph(true);
  m_open = true;
  Recalculate();
  const win::Rect client = win::System().GetClientRect(GetSafeHwnd());
  OnSizeChanged(0, client.Width(), client.Height());
}

CHKInteractiveEditor::~CHKInteractiveEditor() = default;

void CHKInteractiveEditor::Recalculate() {
  // Stays shut until the constructor has built the graph slot and the range graph; an earlier call
  // returns without a run.
  if (!m_open) return;
  if (const GADList* list = GetDataSets().get()) m_hk.DoInitReport(*list, m_hk.GetInstanceCount(*list));
  RefreshGraph();
  if (CReportGraphData* graph = GetGraphData(kGraphSlot)) graph->StoreAxisRanges();
  // The windows paint their graphs over what is there: the former curves go first.
  win::System().RedrawWindow(GetSafeHwnd(), nullptr, win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_ALLCHILDREN);
}

// Sets up the graph and then fills in its curves, while UpdateGraph renews the curves alone.
// Without data sets both leave the graph untouched.
void CHKInteractiveEditor::BuildGraph(int slot, CReportGraphData& graph) {
  const GADList* list = GetDataSets().get();
  if (slot != kGraphSlot || !list || list->GetCount() == 0) return;
  m_hk.SetupInteractiveGraph(graph, *list);
  m_hk.RefreshInteractiveCurves(graph, *list);
}

void CHKInteractiveEditor::UpdateGraph(int slot, CReportGraphData& graph) {
  const GADList* list = GetDataSets().get();
  if (slot == kGraphSlot && list && list->GetCount() > 0) m_hk.RefreshInteractiveCurves(graph, *list);
}

void CHKInteractiveEditor::FillResultTable(int page, CReportPageData& table) {
  const GADList* list = GetDataSets().get();
  if (page != 1 || !list || list->GetCount() == 0) return;
  CReportLabelValueTable summary(&table, SUnitAwareText(m_hk.GetDisplayName()), kTableLeft, kTableRight);
  m_hk.AddInteractiveSummaryRows(summary);
  summary.PlaceAfter(nullptr);
}

void CHKInteractiveEditor::OnSizeChanged(int type, int cx, int cy) {
  // Only the range position gets a handle here; the other positions stay empty.
  std::array<win::Hwnd, kSlotCount> windows{};
  if (CReportGraphRangeWin* range = GetGraphWindow(); range && range->HasWindow())
    windows[kRangePosition] = range->GetHwnd();
  ArrangeWindows(type, cx, cy, windows);
}

bool OpenHKInteractiveEditor(CReportType& type, const SInteractiveEditorArgs& args) {
  auto* own = dynamic_cast<CHKReportType*>(&type);
  if (!own || !args.container || !args.dataSets || !GetDialogTemplateSize(NHKFaces::kInteractiveTemplate).IsValid())
    return false;
  // The isotherm may be of another type or absent; the cast then passes null on.
  auto* editor = new CHKInteractiveEditor(*own, dynamic_cast<CIsothermReportType*>(args.isotherm), args.dataSets,
                                          args.container);  // the container's page
  return editor->GetSafeHwnd() != win::kNoWindow;
}
