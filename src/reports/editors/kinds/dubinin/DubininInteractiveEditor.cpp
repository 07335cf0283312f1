/*
 * Runs the window in which one Dubinin method is fitted by dragging its point range on the
 * transform plot. A drag arrives in axis units and becomes pressures in the report type; a new run
 * over the data sets then refreshes the curves and, where the exponent is fitted, the markers. The
 * report type holds the ranges and results these steps share, so a run has to come before anything
 * that asks for the fitted exponent.
 */
#include "reports/editors/kinds/dubinin/DubininInteractiveEditor.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/win/WindowSystem.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/render/graphwin/ReportGraphRangeWin.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "ui/dialogs/DialogFont.h"

namespace win = platform::win;
using namespace NDubininFaces;

namespace {

constexpr int kTableLeft = 75;
constexpr int kTableRight = 775;

}  // namespace

// An entry other than 1 counts as Radushkevich. The DubininEditor base is built first, so
// CInteractiveReport receives an editor whose own base part is complete.
CDubininInteractiveEditor::CDubininInteractiveEditor(uint32_t templateId, CDubininReportType& type, int method,
                                                     CIsothermReportType* isotherm, std::shared_ptr<GADList> dataSets,
                                                     CContainer* container)
    : DubininEditor(templateId, type, container),
      CInteractiveReport(&type, isotherm, std::move(dataSets), container, this),
      m_dubinin(type),
      m_method(method == kAstakhovMethod ? kAstakhovMethod : kRadushkevichMethod) {
  if (GetSafeHwnd() == win::kNoWindow) return;
  // The Radushkevich method has no exponent of its own.
  if (!IsAstakhov())
    for (int id : {kFitExponent, 11446, kExponent})
      if (const win::Hwnd item = win::System().GetDlgItem(GetSafeHwnd(), id); item != win::kNoWindow)
        win::System().ShowWindow(item, win::SW_HIDE);
  // The first run comes before the markers are placed below, since the Astakhov exponent is read
  // from its results.
  if (const GADList* list = GetDataSets().get()) m_dubinin.DoInitReport(*list, m_dubinin.GetInstanceCount(*list));
  SetupTablePages(kTablePosition, 0.5);
  // With the Astakhov method the axis follows the fitted exponent: only a dropped marker applies.
  const bool live = !IsAstakhov();
  ResetRangeGraphSlot(kTransformSlot, live);
  PlaceMethodRange();
  BuildRangeGraph(live);
  // Until this is set Recalculate returns at once, so a callback during construction cannot rerun
  // the report on a half-built window.
  m_open = true;
  RefreshGraph();
  const win::Rect client = win::System().GetClientRect(GetSafeHwnd());
  OnSizeChanged(0, client.Width(), client.Height());
}

CDubininInteractiveEditor::~CDubininInteractiveEditor() = default;

// Falls back to 2 when there are no results or the fitted exponent is not finite and positive,
// because the way back from x to pressure takes the power 1/a.
double CDubininInteractiveEditor::GetAxisExponent() const {
  if (!IsAstakhov()) return 2.0;
  const SDubininResults* results = m_dubinin.GetResults(0);
  const double exponent = results ? results->daExponent : 2.0;
  return std::isfinite(exponent) && exponent > 0.0 ? exponent : 2.0;
}

// x falls as pressure rises, so the maximum pressure gives the low end: with exponent 2 the range
// 0.0001 to 0.01 becomes x from 4 to 16.
void CDubininInteractiveEditor::PlaceMethodRange() {
  const auto [low, high] = DubininMethodAxisRange(m_dubinin, m_method, GetAxisExponent());
  SetGraphWindowRange(kTransformSlot, low, high);
}

void CDubininInteractiveEditor::Recalculate() {
  if (!m_open) return;
  if (const GADList* list = GetDataSets().get()) m_dubinin.DoInitReport(*list, m_dubinin.GetInstanceCount(*list));
  RefreshGraph();
  // The Radushkevich axis keeps exponent 2, so its marker stays right; a new Astakhov exponent
  // moves the same pressures to other x values.
  if (IsAstakhov()) PlaceMethodRange();
  // The windows paint their graphs over what is there: the former curves and markers go first.
  win::System().RedrawWindow(GetSafeHwnd(), nullptr, win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_ALLCHILDREN);
}

void CDubininInteractiveEditor::ApplyReportRange(double low, double high, const TSelection& selection) {
  CInteractiveReport::ApplyReportRange(low, high, selection);
  // Recalculate moves the marker for Astakhov only, so this call is what places it for
  // Radushkevich.
  PlaceMethodRange();
}

void CDubininInteractiveEditor::OnRangeChosen(int slot, double low, double high) {
  if (slot != kTransformSlot) return;
  // Converted with the exponent of the axis the drag was made on, hence before Recalculate, which
  // may fit another one. With exponent 2, x from 1 to 9 gives pressures 0.001 to 0.1.
  ApplyDubininDraggedRange(m_dubinin, m_method, low, high, GetAxisExponent());
  SetModified(true);
  Recalculate();
}

void CDubininInteractiveEditor::BuildGraph(int slot, CReportGraphData& graph) {
  const GADList* list = GetDataSets().get();
  if (slot != kTransformSlot || !list || list->GetCount() == 0) return;
  m_dubinin.BuildInteractivePlot(graph, *list, IsAstakhov());
  m_dubinin.RefreshPlotCurves(graph, *list, IsAstakhov());
}

void CDubininInteractiveEditor::UpdateGraph(int slot, CReportGraphData& graph) {
  const GADList* list = GetDataSets().get();
  if (slot == kTransformSlot && list && list->GetCount() > 0) m_dubinin.RefreshPlotCurves(graph, *list, IsAstakhov());
}

void CDubininInteractiveEditor::FillResultTable(int page, CReportPageData& table) {
  if (page != 1) return;
  const int kind = IsAstakhov() ? CDubininReportType::kAstakhovTablePart : CDubininReportType::kRadushkevichTablePart;
  CReportLabelValueTable results(&table, SUnitAwareText(m_dubinin.GetPartTitle(kind)), kTableLeft, kTableRight);
  m_dubinin.AppendInteractiveResults(results, m_method);
  results.PlaceAfter(nullptr);
}

void CDubininInteractiveEditor::OnSizeChanged(int type, int cx, int cy) {
  std::array<win::Hwnd, kSlotCount> windows{};
  if (CReportGraphRangeWin* range = GetGraphWindow(); range && range->HasWindow())
    windows[kRangePosition] = range->GetHwnd();
  ArrangeWindows(type, cx, cy, windows);
}

// Returns false without creating anything when the type, container, data sets or dialog template
// do not fit. The isotherm may be missing: a failed cast hands on null.
bool OpenDubininInteractiveEditor(CReportType& type, const SInteractiveEditorArgs& args) {
  auto* own = dynamic_cast<CDubininReportType*>(&type);
  if (!own || !args.container || !args.dataSets || !GetDialogTemplateSize(kInteractiveTemplate).IsValid()) return false;
  auto* editor = new CDubininInteractiveEditor(kInteractiveTemplate, *own, args.entry,
                                               dynamic_cast<CIsothermReportType*>(args.isotherm), args.dataSets,
                                               args.container);  // the container's page
  return editor->GetSafeHwnd() != win::kNoWindow;
}
