/*
 * Keeps the stored pore-size range, the two result graphs and the range graph in step. A drag
 * enters through OnRangeChosen, is stored in the report type, shown on both result graphs and
 * followed by Recalculate, which runs the type over the data sets before the graphs are refreshed.
 * BuildGraph sets up a graph with its curves and axis, while UpdateGraph refills the curves and
 * leaves the axis alone. The stored limits are the source of the range shown at start and after a
 * unit change, converted by GetDisplayRange.
 */
#include "reports/editors/kinds/bjh/BJHInteractiveEditor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "foundation/numbers/TypedNumberDefs.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/run/GAD.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"

namespace win = platform::win;

uint32_t CBJHInteractiveEditor::TemplateFor(const CBJHBaseReportType& type) {
  return type.IsBJHMethod() ? NBJHFaces::kInteractiveTemplate : NBJHFaces::kDHInteractiveTemplate;
}

CBJHInteractiveEditor::CBJHInteractiveEditor(uint32_t templateId, CBJHBaseReportType& type,
                                             CIsothermReportType* isotherm, std::shared_ptr<GADList> dataSets,
                                             CContainer* container)
    : CBJHEditor(templateId, type, container),
      CInteractiveReport(&type, isotherm, std::move(dataSets), container, this),
      m_bjh(type) {
  // Without a window the constructor ends here: no first run, no graphs and no layout.
  if (GetSafeHwnd() == win::kNoWindow) return;
  if (const GADList* list = GetDataSets().get()) m_bjh.DoInitReport(*list, m_bjh.GetInstanceCount(*list));
  const auto [low, high] = GetDisplayRange();
  for (const int slot : {kVolumeSlot, kAreaSlot}) {
    ResetRangeGraphSlot(slot, true);
    SetGraphWindowRange(slot, low, high);
  }
  BuildRangeGraph(true);
  const win::Rect client = win::System().GetClientRect(GetSafeHwnd());
  // The first layout comes after BuildRangeGraph because OnSizeChanged passes on the range graph's
  // window just when it already exists.
  OnSizeChanged(0, client.Width(), client.Height());
}

CBJHInteractiveEditor::~CBJHInteractiveEditor() = default;

std::pair<double, double> CBJHInteractiveEditor::GetDisplayRange() const {
  const CUnitList& units = DPoreSize::Definition().units;
  return {units.ToDisplay(m_bjh.GetLowerSizeLimit().GetValue()), units.ToDisplay(m_bjh.GetUpperSizeLimit().GetValue())};
}

void CBJHInteractiveEditor::Recalculate() {
  if (const GADList* list = GetDataSets().get()) m_bjh.DoInitReport(*list, m_bjh.GetInstanceCount(*list));
  RefreshGraph();
  // The windows paint their graphs over what is there: the former curves and markers go first.
  if (GetSafeHwnd() != win::kNoWindow)
    win::System().RedrawWindow(GetSafeHwnd(), nullptr, win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_ALLCHILDREN);
}

void CBJHInteractiveEditor::OnSizeChanged(int type, int cx, int cy) {
  std::array<win::Hwnd, kSlotCount> windows{};
  CReportGraphRangeWin* range = GetGraphWindow();
  if (range && range->HasWindow()) windows[kRangeGraphPosition] = range->GetHwnd();
  ArrangeWindows(type, cx, cy, windows);
}

void CBJHInteractiveEditor::ShowRangeOnGraphs(double low, double high) {
  for (const int slot : {kVolumeSlot, kAreaSlot}) SetGraphWindowRange(slot, low, high);
}

void CBJHInteractiveEditor::OnRangeChosen(int slot, double low, double high) {
  // A drag reported for a slot other than 0 or 2 changes nothing.
  if (!IsResultSlot(slot)) return;
  ApplyBJHDraggedRange(m_bjh, low, high);
  ShowRangeOnGraphs(low, high);
  SetModified(true);
  Recalculate();
}

void CBJHInteractiveEditor::BuildGraph(int slot, CReportGraphData& graph) {
  const GADList* list = GetDataSets().get();
  if (!IsResultSlot(slot) || !list) return;
  m_bjh.BuildInteractiveGraph(slot == kVolumeSlot, graph, *list);
  // The curves must be in the graph before FixSizeAxis, which takes its bounds from their data.
  m_bjh.RefreshInteractiveGraph(slot == kVolumeSlot, graph, *list);
  FixSizeAxis(graph);
}

void CBJHInteractiveEditor::FixSizeAxis(CReportGraphData& graph) const {
  SReportGraphAxis* x = graph.FindAxis(kSizeAxis);
  if (!x || x->linear) return;
  // NaN marks "no data": if it is still there after UpdateDataRanges, the bounds rest on the
  // stored range alone.
  x->dataMinimum = std::numeric_limits<double>::quiet_NaN();
  graph.UpdateDataRanges();
  const auto [low, high] = GetDisplayRange();
  double a = x->FromDisplay(low);
  double b = x->FromDisplay(high);
  if (std::isfinite(x->dataMinimum)) {
    a = std::min(a, x->dataMinimum);
    b = std::max(b, x->dataMaximum);
  }
  // Written as negations so that NaN is refused too; the logarithms below need positive bounds.
  if (!(a > 0.0) || !(b >= a)) return;
  // Bounds of 17 and 3000 give 10 to 10000: the lower exponent 1.23 is rounded down to 1, the
  // upper 3.48 up to 4.
  x->SetScale(false, false, false, std::pow(10.0, std::floor(std::log10(a))), std::pow(10.0, std::ceil(std::log10(b))));
}

void CBJHInteractiveEditor::UpdateGraph(int slot, CReportGraphData& graph) {
  const GADList* list = GetDataSets().get();
  if (IsResultSlot(slot) && list) m_bjh.RefreshInteractiveGraph(slot == kVolumeSlot, graph, *list);
}

void CBJHInteractiveEditor::OnUnitSelectionChanged() {
  const auto [low, high] = GetDisplayRange();
  ShowRangeOnGraphs(low, high);
  CInteractiveReport::OnUnitSelectionChanged();
}
