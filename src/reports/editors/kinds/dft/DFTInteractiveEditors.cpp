/*
 * Runs the interactive windows for DFT reports, where the user drags a pressure range on the
 * isotherm or a point on the smoothing graph and sees the result graphs follow. A finished range
 * change goes through OnRangeChanged to ApplyRange, which stores it in the report type and ends in
 * ApplyCommon, where the old calculations are dropped and Recalculate begins again. The first
 * calculation step runs at once; the rest are queued, with a Redraw after a successful step. The
 * windows share one queue, and m_pending names the step that a window has waiting there. The
 * report type holds ranges, regularization and results, so the drawing code reads them back from
 * it.
 */
#include "reports/editors/kinds/dft/DFTInteractiveEditors.h"

#include <algorithm>
#include <utility>

#include "foundation/text/Format.h"
#include "platform/win/WindowSystem.h"
#include "reports/editors/common/OptionFaces.h"
#include "reports/editors/kinds/dft/DFTModelEditors.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/run/GasLibUnitsContext.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/pore/dft/DFTReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graphwin/ReportGraphPointWin.h"
#include "reports/render/graphwin/ReportGraphRangeWin.h"
#include "reports/render/interactive/MarkPoints.h"
#include "reports/render/model/UpdateBase.h"
#include "reports/render/tables/DataSetColumn.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/SampleInformation.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/RadioField.h"

using namespace platform::win;
using namespace NDFTWindows;

namespace {

constexpr int32_t kQueueTag = 118;
constexpr int kPressureAxis = 1;
constexpr int kQuantityAxis = 2;
constexpr double kZeroSmoothing = 1e-6;
constexpr uint32_t kIsothermTitle = 5488;
constexpr uint32_t kPressureTitle = 5300;
constexpr uint32_t kQuantityTitle = 6279;
constexpr uint32_t kAdsorptionText = 5506;
constexpr uint32_t kDesorptionText = 5507;
constexpr uint32_t kFittedText = 7407;
constexpr int kMarkerShape = 4;

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

CStr Joined(const CStr& a, const CStr& b) { return FormatStr(CStr(u"%1% : %2%"), a, b); }

// Tells the window its graph changed, then invalidates its place in the parent. Without
// RDW_UPDATENOW the painting waits for the next paint message, so several calls in a row are
// cheap. A null pointer or a graph without a window is ignored, which lets callers pass optional
// windows unchecked.
void Repaint(CReportGraphWin* window) {
  if (!window || !window->HasWindow()) return;
  window->OnDataChanged(kChangeRebuild);
  // The window paints its graph over what is there: its place in the editor is erased first.
  const Hwnd parent = System().GetParent(window->GetHwnd());
  if (parent == kNoWindow) return;
  // The rectangle is in the parent's coordinates because RedrawWindow is called on the parent;
  // RDW_ALLCHILDREN then carries the repaint down to the graph window itself.
  const Rect place = System().GetRectInParent(window->GetHwnd());
  System().RedrawWindow(parent, &place, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// A curve of the isotherm graph over new columns, styled as series index.
SReportCurve* AddIsothermCurve(CReportGraphData& graph, const CStr& name, int drawStyle, int index) {
  SReportCurve* curve = graph.AddCurveWithData(SUnitAwareText(name), CDataSetColumn::Create(), kPressureAxis,
                                               CDataSetColumn::Create(), kQuantityAxis);
  curve->ApplyDefaultStyle(drawStyle, index, 0);
  return curve;
}

// Replaces the points instead of appending, so a redraw can refill the same curve repeatedly.
// Marks set on the old points have to be applied again afterwards.
void SetPoints(SReportCurve& curve, const TPointPairs& points) {
  curve.ClearPoints();
  for (const auto& [p, q] : points) curve.AddPoint(p, q);
}

// The count is tested first, so calculation 0 is not asked for while the list is empty, as it can
// be after a reset.
bool HoldsResult(const CDFTReportType& type) { return type.GetCalcCount() > 0 && type.GetCalc(0)->IsValid(); }

}  // namespace

CInterruptQueue& GetDFTCalculationQueue() {
  // A function-local static, built on the first call and then shared by every caller, so steps of
  // several open windows wait in the same queue.
  static CInterruptQueue queue(kQueueTag);
  return queue;
}

// ---- the queued step ----

CInteruptFunc* CDFTCalculationInterupt::Finish() {
  // The window's pointer is cleared only if it still names this step. After CancelCalculation it
  // is already null, and a newer step's pointer must survive.
  if (m_window.m_pending == this) m_window.m_pending = nullptr;
  // The step deletes itself, so no member may be touched after this and Run has to return the
  // result of Finish directly.
  delete this;
  return nullptr;
}

// One slice of the calculation per call. Returning this keeps the step alive for another turn; a
// complete report or a failed DoInitReport ends it through Finish, which returns null.
CInteruptFunc* CDFTCalculationInterupt::Run() {
  if (m_type.IsComplete(m_dataSets)) return Finish();
  if (!m_type.DoInitReport(m_dataSets, m_type.GetInstanceCount(m_dataSets))) return Finish();
  // Redraw is virtual, so the isotherm curves of the single or dual window follow the partial
  // results as well.
  m_window.Redraw();
  return this;
}

// ---- the common window ----

CDFTInteractiveBase::CDFTInteractiveBase(uint32_t templateId, CDFTReportType& type, CIsothermReportType* isotherm,
                                         std::shared_ptr<GADList> dataSets, CContainer* container)
    : CDFTReportEditor(templateId, type, container),
      CInteractiveReport(&type, isotherm, std::move(dataSets), container, this),
      m_dft(type) {}

CDFTInteractiveBase::~CDFTInteractiveBase() {
  // The queued step refers to this window and would call Redraw on a destroyed object, so it is
  // withdrawn before anything is torn down.
  CancelCalculation();
  // The graph windows were created with pointers to graph data held by this object. They are
  // destroyed here, while that data still exists. The cast gives both list entries the same
  // pointer type, which the braced list needs.
  for (CReportGraphWin* window : {static_cast<CReportGraphWin*>(m_markerWindow.get()), m_resultWindow.get()})
    if (window && window->HasWindow()) System().DestroyWindow(window->GetHwnd());
  m_markerWindow.reset();
  m_resultWindow.reset();
}

// Called from the constructors of the derived classes, not from the base one: CreateResultWindows
// calls the virtual BuildIsothermGraph, which reaches the derived version only once the derived
// constructor is running. Without a page window it does nothing, and the caller can tell from
// GetSafeHwnd.
void CDFTInteractiveBase::Open(uint32_t templateId) {
  if (GetSafeHwnd() == kNoWindow) return;
  CreateResultWindows();
  AttachFields();
  AfterAttach(templateId);
  // Controls 132 to 135, the branch choice and the pore-size-only item, have no meaning for the
  // other types and are hidden. An id missing from the template is skipped.
  if (!m_dft.IsPoreSizeReport())
    for (int id = NDFTFaces::kBranchFirst; id <= NDFTFaces::kPoreSizeOnly; ++id)
      if (const Hwnd item = System().GetDlgItem(GetSafeHwnd(), id); item != kNoWindow)
        System().ShowWindow(item, SW_HIDE);
  SetTitle(m_dft.GetDialogTitle());
  RestrictFaceFields(*this);
  m_dft.ResetCalcs();
  // Building the graphs already runs ApplyCommon. Until this flag drops, such calls do not mark
  // the document as modified; from here on a range change does.
  m_building = false;
  const Rect client = System().GetClientRect(GetSafeHwnd());
  // Lays the windows out once for the current client size, since they were created after the page
  // got its size.
  OnSizeChanged(0, client.Width(), client.Height());
}

// Ties one graph window to its data and to this page. The graph must outlive the window because
// its address is handed over. If creation fails, the window object stays without a handle and the
// later calls to Repaint pass over it.
void CDFTInteractiveBase::AddWindow(CReportGraphWin& window, CReportGraphData& graph) {
  window.FreezeScaledRect();
  window.CreateItemWindow(&graph, GetSafeHwnd());
  window.SetOwnerWindow(GetSafeHwnd());
  window.AddCommandExtension(static_cast<CContext*>(this));
  if (!window.HasWindow()) return;
  System().UpdateWindow(window.GetHwnd());
  Repaint(&window);
}

void CDFTInteractiveBase::CreateResultWindows() {
  m_resultGraph.ResetPlacement();
  if (!IsUserRestricted()) m_resultGraph.SetInteractiveMark();
  m_dft.SetUpResultGraphAxes(m_resultGraph);
  m_resultWindow = std::make_shared<CReportGraphWin>();
  AddWindow(*m_resultWindow, m_resultGraph);

  m_smoothingGraph.ResetPlacement();
  if (!IsUserRestricted()) m_smoothingGraph.SetInteractiveMark();
  m_dft.SetUpGoodnessVsSmoothingAxes(m_smoothingGraph);
  m_markerWindow = std::make_shared<CReportGraphPointWin>();
  AddWindow(*m_markerWindow, m_smoothingGraph);

  // Comes last because building the isotherm graph applies the range and so triggers a Redraw,
  // which uses the result and marker windows made above.
  BuildIsothermGraph();
}

void CDFTInteractiveBase::OnSizeChanged(int type, int cx, int cy) {
  std::array<Hwnd, kSlotCount> windows{};
  const auto place = [&windows](int position, CReportGraphWin* window) {
    // A missing window leaves its slot at the initial empty value, so the positions of the others
    // do not shift.
    if (window && window->HasWindow()) windows[static_cast<size_t>(position)] = window->GetHwnd();
  };
  place(kRangePosition, GetGraphWindow());
  place(kResultPosition, m_resultWindow.get());
  place(kSmoothingPosition, m_markerWindow.get());
  ArrangeWindows(type, cx, cy, windows);
}

GAD* CDFTInteractiveBase::FirstDataSet() const { return GetDataSets() ? GetDataSets()->GetAt(0) : nullptr; }

// The isotherm needs its report type, a graph window object and the page. If one is missing, the
// builders return early and the page works without this graph.
bool CDFTInteractiveBase::HasIsothermGraph() {
  return GetIsothermReportType() && GetGraphWindow() && GetSafeHwnd() != kNoWindow;
}

void CDFTInteractiveBase::Recalculate() {
  const int cursor = System().SetCursor(kWaitCursor);
  // Calculates only when the type holds no results. Otherwise the existing ones are just drawn
  // again, so callers that changed an input must call ResetCalcs first, as ApplyCommon does.
  if (m_dft.IsEmpty()) {
    CancelCalculation();
    StartCalculation();
  }
  Redraw();
  System().SetCursor(cursor);
}

// Restarts the calculation even if results exist, unlike Recalculate, which would merely redraw
// them.
void CDFTInteractiveBase::OnUserRegChange() {
  CancelCalculation();
  StartCalculation();
  Redraw();
}

void CDFTInteractiveBase::StartCalculation() {
  const GADList* list = GetDataSets().get();
  if (!list) return;
  CancelCalculation();
  // The first step runs here and not in the queue, so the Redraw that follows in the callers can
  // already show what it produced.
  m_dft.DoInitReport(*list, m_dft.GetInstanceCount(*list));
  m_pending = new CDFTCalculationInterupt(*this, m_dft, *list);  // owned by the queue
  GetDFTCalculationQueue().Post(m_pending);
}

void CDFTInteractiveBase::CancelCalculation() {
  if (!m_pending) return;
  // The pointer is cleared before Remove, so nothing reached during the removal finds a step that
  // is going away.
  CDFTCalculationInterupt* pending = std::exchange(m_pending, nullptr);
  GetDFTCalculationQueue().Remove(pending);
}

// Draws whatever the type holds at the moment, so it may run between calculation steps. The
// smoothing graph and its marker come first, then the pore graph, which is drawn after
// UseSelectedSweepCalc has switched to the calculation of the selected smoothing.
void CDFTInteractiveBase::Redraw() {
  m_dft.FillGoodnessVsSmoothing(m_smoothingGraph);
  m_smoothingGraph.StoreAxisRanges();
  if (m_markerWindow) {
    const double chosen = m_dft.GetRegularization().GetValue();
    m_markerWindow->SetPointCount(1);
    // A smoothing of 0 is placed at 1e-6 on the graph, while a value such as 0.01 is used as it
    // is. The type's own value is not changed by this.
    m_markerWindow->SetPoint(0, chosen == 0 ? kZeroSmoothing : chosen, this);
    Repaint(m_markerWindow.get());
  }
  m_dft.UseSelectedSweepCalc();
  if (const GADList* list = GetDataSets().get()) m_dft.DrawInteractivePoreGraph(m_resultGraph, *list);
  m_resultGraph.StoreAxisRanges();
  Repaint(m_resultWindow.get());
}

void CDFTInteractiveBase::OnPointMoved(int index, int /*final*/, double value) {
  if (index != 0) return;
  // The dropped position is turned into the index of a smoothing value. The editor is told only
  // when that index differs from the current one. Redraw then puts the marker on the value the
  // type holds, so it does not rest between two values.
  const size_t chosen = m_dft.FindSmoothingIndex(value);
  if (chosen != m_dft.GetRegularization().GetType() && GetRegularizationEditor())
    GetRegularizationEditor()->SelectType(static_cast<int>(chosen));
  Redraw();
}

void CDFTInteractiveBase::OnRangeChanged(int /*id*/, int final, double low, double high, const TSelection& flags) {
  // Intermediate positions during a drag are ignored; each accepted change throws the results away
  // and starts a new calculation.
  if (final == 0) return;
  ApplyRange(low, high, flags);
}

void CDFTInteractiveBase::ApplyCommon() {
  if (!m_building) SetModified(true);
  m_dft.ResetCalcs();
  Recalculate();
}

// With flags, the points are marked by range and by the user's point selection; with null, by the
// range alone. A curve that does not exist is ignored.
void CDFTInteractiveBase::MarkCurve(size_t curve, double low, double high, const TSelection* flags) {
  SReportCurve* marked = GetRangeGraph().GetCurve(curve);
  if (!marked) return;
  if (flags)
    MarkPointsInRangeMasked(*marked, low, high, *flags);
  else
    MarkPointsInRange(*marked, low, high);
}

void CDFTInteractiveBase::RepaintIsotherm() { Repaint(GetGraphWindow()); }

void CDFTInteractiveBase::SetUpIsothermAxes() {
  CReportGraphData& graph = GetRangeGraph();
  graph.ResetPlacement();
  graph.SetUnitsContext(GetGasLibUnitsContext());
  if (!IsUserRestricted()) graph.SetInteractiveMark();
  graph.SetTitle(SUnitAwareText(Text(kIsothermTitle)));
  // The axes are looked up before they are added, so setting up the same graph again reuses them
  // instead of adding a second pair.
  SReportGraphAxis* x = graph.FindAxis(kPressureAxis);
  if (!x) x = graph.AddAxisText(SReportGraphAxis::kBottom, kPressureAxis, SUnitAwareText(Text(kPressureTitle)));
  x->units = DPressureRel::Definition().units;
  x->linear = 0;
  x->SetRange(1e-6, 1.0);
  x->SetAutoRange(true, false);
  SReportGraphAxis* y = graph.FindAxis(kQuantityAxis);
  if (!y) y = graph.AddAxisText(SReportGraphAxis::kLeft, kQuantityAxis, SUnitAwareText(Text(kQuantityTitle)));
  y->units = DVolumeAds::Definition().units;
  y->linear = 1;
  y->SetRange(0.0, 0.0);
  y->SetAutoRange(false, true);
}

// ---- single model ----

CDFTSingleInteractiveEditor::CDFTSingleInteractiveEditor(CDFTReportType& type, CIsothermReportType* isotherm,
                                                         std::shared_ptr<GADList> dataSets, CContainer* container)
    : CDFTInteractiveBase(kTemplateId, type, isotherm, std::move(dataSets), container) {
  Open(kTemplateId);
}

// The selections of the two branches are kept apart. The result is a reference to the set of the
// current branch, so assigning through it changes that set and leaves the other alone.
CDFTInteractiveBase::TSelection& CDFTSingleInteractiveEditor::BranchFlags() {
  return m_dft.IsAdsorptionBranch() ? m_adsorptionFlags : m_desorptionFlags;
}

void CDFTSingleInteractiveEditor::ReadPointFlags() {
  if (const GAD* first = FirstDataSet())
    first->GetExclusions(m_dft.IsAdsorptionBranch(), m_dft.GetReportTypeId(), BranchFlags());
}

// Rebuilds the curves in an order that others rely on: the chosen branch is curve 0, the
// adsorption curve is curve 1 if both branches are used, and the fitted curve is last. Without a
// data set the graph stays empty.
void CDFTSingleInteractiveEditor::AddIsothermCurves() {
  CReportGraphData& graph = GetRangeGraph();
  graph.ClearCurves();
  const GAD* first = FirstDataSet();
  if (!first) return;
  const bool adsorption = m_dft.IsAdsorptionBranch();
  const CStr title = first->GetTitle();
  const CPressureRange whole(0.0, 1.0, 1);
  TPointPairs points;
  first->GetBranchPoints(points, kRelativeColumn, CIsothermReportType::kReportTypeId, whole,
                         adsorption ? kAdsorptionBranch : kDesorptionBranch, false);
  SReportCurve* branch =
      AddIsothermCurve(graph, Joined(title, Text(adsorption ? kAdsorptionText : kDesorptionText)), 2, 0);
  branch->SetMarkerShape(kMarkerShape, 0);
  SetPoints(*branch, points);
  if (m_dft.IsBothBranches()) {
    // The adsorption points up to the turning point: the highest desorption pressure.
    double top = 1.0;
    // Pairs are compared by pressure, not by quantity. Desorption points at 0.95, 0.6 and 0.2 give
    // a top of 0.95, so an adsorption point at 0.97 is left out. With no points the top stays 1.0
    // and the whole range is used.
    if (!points.empty())
      top = std::max_element(points.begin(), points.end(), [](const auto& a, const auto& b) {
              return a.first < b.first;
            })->first;
    TPointPairs rising;
    first->GetBranchPoints(rising, kRelativeColumn, CIsothermReportType::kReportTypeId, CPressureRange(0.0, top, 1),
                           kAdsorptionBranch, false);
    SReportCurve* curve = AddIsothermCurve(graph, Joined(title, Text(kAdsorptionText)), 2, 1);
    curve->SetMarkerShape(kMarkerShape, 0);
    SetPoints(*curve, rising);
  }
  SReportCurve* fitted =
      AddIsothermCurve(graph, FormatStr(CStr(u"%1%: %2%"), title, Text(kFittedText)), SReportCurve::kLine, 0);
  fitted->SetMarkerColor(0);
  if (HoldsResult(m_dft)) CDFTReportType::AddFitCurve(*fitted, *m_dft.GetCalc(0), 0, UINT32_MAX);
}

void CDFTSingleInteractiveEditor::UpdateFittedCurve() {
  CReportGraphData& graph = GetRangeGraph();
  const size_t n = graph.GetCurves().size();
  if (!HoldsResult(m_dft) || n < 2) return;
  // The fitted curve is found as the last one: index 1 of two curves for a single branch, index 2
  // of three when both are used. Fewer than two curves means that it was not built.
  SReportCurve* fitted = graph.GetCurve(n - 1);
  fitted->ApplyDefaultStyle(SReportCurve::kLine, 0, 0);
  fitted->SetMarkerColor(0);
  CDFTReportType::AddFitCurve(*fitted, *m_dft.GetCalc(0), 0, UINT32_MAX);
}

void CDFTSingleInteractiveEditor::BuildIsothermGraph() {
  if (!HasIsothermGraph()) return;
  SetUpIsothermAxes();
  AddIsothermCurves();
  UpdateFittedCurve();
  // The stored exclusions must be read before the range is applied below, because ApplyRange
  // writes the flags back to the data set and would otherwise overwrite them with old ones.
  ReadPointFlags();
  CReportGraphRangeWin* window = GetGraphWindow();
  const CPressureRange& range = m_dft.GetPressureRange();
  window->FreezeScaledRect();
  if (!window->HasWindow()) window->CreateItemWindow(&GetRangeGraph(), GetSafeHwnd());
  window->SetRangeAndSelection(range.GetStart(), range.GetEnd(), BranchFlags(), this, 0);
  window->AddCommandExtension(static_cast<CContext*>(this));
  // Applies the stored range as if the user had just finished dragging it. The 1 marks it as
  // final; with 0 the call would return without marking points or calculating.
  OnRangeChanged(0, 1, range.GetStart(), range.GetEnd(), BranchFlags());
  GetRangeGraph().StoreAxisRanges();
  if (!window->HasWindow()) return;
  System().UpdateWindow(window->GetHwnd());
  RepaintIsotherm();
}

void CDFTSingleInteractiveEditor::ApplyRange(double low, double high, const TSelection& flags) {
  m_dft.GetPressureRange().Set(low, high, 1);
  // While the graph is being built, flags is the very set returned by BranchFlags, so this can be
  // a self-assignment.
  BranchFlags() = flags;
  if (GAD* first = FirstDataSet()) first->SetExclusions(m_dft.IsAdsorptionBranch(), m_dft.GetReportTypeId(), flags);
  MarkCurve(0, low, high, &flags);
  // More than two curves are required because with exactly two, curve 1 is the fitted one. The
  // adsorption curve gets no flags: they belong to the points of curve 0.
  if (m_dft.IsBothBranches() && GetRangeGraph().GetCurves().size() > 2) MarkCurve(1, low, high, nullptr);
  RepaintIsotherm();
  ApplyCommon();
}

bool CDFTSingleInteractiveEditor::OnBranchChanged(zEvent*) {
  if (!HasIsothermGraph()) return true;
  // The curves and flags depend on the branch the type now reports, so both are renewed before the
  // range is applied. Otherwise the new branch would be stored with the selection of the old one.
  AddIsothermCurves();
  ReadPointFlags();
  const CPressureRange& range = m_dft.GetPressureRange();
  GetGraphWindow()->SetRangeAndSelection(range.GetStart(), range.GetEnd(), BranchFlags(), this, 0);
  OnRangeChanged(0, 1, range.GetStart(), range.GetEnd(), BranchFlags());
  return true;
}

void CDFTSingleInteractiveEditor::Redraw() {
  // The base goes first, since it switches to the calculation of the selected smoothing, from
  // which the fitted curve is then taken.
  CDFTInteractiveBase::Redraw();
  UpdateFittedCurve();
  RepaintIsotherm();
}

// ---- dual model ----

CDFTDualInteractiveEditor::CDFTDualInteractiveEditor(CDFTReportType& type, CIsothermReportType* isotherm,
                                                     std::shared_ptr<GADList> dataSets, CContainer* container)
    : CDFTInteractiveBase(kTemplateId, type, isotherm, std::move(dataSets), container) {
  if (GetSafeHwnd() == kNoWindow) return;
  // A value beyond the two choices falls back to the sample before the radio field is bound to it.
  if (m_selection > kReferenceIsotherm) m_selection = kSampleIsotherm;
  // The field has to be added before Open, which attaches the fields to their controls.
  if (CHVRadioField* field = AddRadioField(&m_selection, kIsothermSelectionFirst, kIsothermSelectionLast)) {
    field->ChangedEvents().Bind(this, kEventValueChanged, &CDFTDualInteractiveEditor::OnIsothermSelectionChanged);
    field->ClearModifyNotice();
  }
  m_dft.SetInteractivePerDataSet(false);
  Open(kTemplateId);
}

// Builds four curves whose positions Redraw and MarkSelectedCurve depend on: 0 the sample, 1 its
// fit, 2 the reference, 3 the reference fit. The reference curves start without names or points
// and get them in Redraw once there is a valid result.
void CDFTDualInteractiveEditor::BuildIsothermGraph() {
  if (!HasIsothermGraph()) return;
  SetUpIsothermAxes();
  CReportGraphData& graph = GetRangeGraph();
  graph.ClearCurves();
  GAD* first = FirstDataSet();
  const CStr title = first ? first->GetTitle() : CStr();
  SReportCurve* own = m_dft.AddCurve(graph, SUnitAwareText(Joined(title, Text(kAdsorptionText))), kPressureAxis,
                                     kQuantityAxis, 0, 0, false, 0);
  own->SetDrawStyle(SReportCurve::kMarkers);
  own->SetMarkerShape(kMarkerShape, 0);
  if (first) {
    TPointPairs points;
    first->GetBranchPoints(points, kRelativeColumn, CIsothermReportType::kReportTypeId, CPressureRange(0.0, 1.0, 1),
                           kAdsorptionBranch, false);
    SetPoints(*own, points);
    first->GetExclusions(true, m_dft.GetReportTypeId(), m_adsorptionFlags);
  }
  CReportGraphRangeWin* window = GetGraphWindow();
  const CPressureRange& range = m_dft.GetPressureRange();
  window->FreezeScaledRect();
  if (!window->HasWindow()) window->CreateItemWindow(&graph, GetSafeHwnd());
  window->SetRangeAndSelection(range.GetStart(), range.GetEnd(), m_adsorptionFlags, this, 0);
  window->AddCommandExtension(static_cast<CContext*>(this));
  // Only curve 0 exists at this point, and this call already leads to Redraw, which therefore
  // checks the curve count before touching the other three.
  ApplyRange(range.GetStart(), range.GetEnd(), m_adsorptionFlags);
  graph.StoreAxisRanges();
  if (SReportGraphAxis* x = graph.FindAxis(kPressureAxis)) {
    x->linear = 0;
    // Replaces the 1e-6 lower end from the common set-up, so the axis reaches down to 1e-10 here.
    x->SetRange(1e-10, 1.0);
    x->SetAutoRange(false, false);
  }
  const CStr info = first && first->GetSample() && first->GetSample()->GetSampleInfo()
                        ? first->GetSample()->GetSampleInfo()->GetTextField(1)
                        : CStr();
  SReportCurve* fit = m_dft.AddCurve(
      graph, SUnitAwareText(FormatStr(CStr(u"%1% : %2% - %3%"), info, Text(kAdsorptionText), Text(kFittedText))),
      kPressureAxis, kQuantityAxis, 1, 0, false, 0);
  fit->SetDrawStyle(SReportCurve::kLine);
  fit->SetLineColor(0);
  SReportCurve* reference = m_dft.AddCurve(graph, SUnitAwareText(CStr()), kPressureAxis, kQuantityAxis, 2, 0, false, 0);
  reference->SetMarkerShape(kMarkerShape, 0);
  reference->SetLineColor(GetCurveColor(1));
  reference->SetDrawStyle(SReportCurve::kMarkers);
  reference->SetPenStyle(0);
  reference->Show();
  SReportCurve* referenceFit =
      m_dft.AddCurve(graph, SUnitAwareText(CStr()), kPressureAxis, kQuantityAxis, 3, 0, false, 0);
  referenceFit->SetLineColor(0);
  referenceFit->SetDrawStyle(SReportCurve::kLine);
  MarkSelectedCurve(range.GetStart(), range.GetEnd(), m_adsorptionFlags);
  if (!window->HasWindow()) return;
  System().UpdateWindow(window->GetHwnd());
  RepaintIsotherm();
}

// Point flags belong to the sample, so the reference curve is marked by its range alone.
void CDFTDualInteractiveEditor::MarkSelectedCurve(double low, double high, const TSelection& flags) {
  if (m_selection == kReferenceIsotherm)
    MarkCurve(2, low, high, nullptr);
  else
    MarkCurve(0, low, high, &flags);
}

void CDFTDualInteractiveEditor::ApplyRange(double low, double high, const TSelection& flags) {
  // The one range window serves both isotherms, and the radio choice decides whose range is
  // written. For the reference, the flags are not stored, so the sample's selection stays as it
  // was.
  if (m_selection == kReferenceIsotherm) {
    m_dft.SetReferencePressureRange(low, high);
  } else {
    m_dft.GetPressureRange().Set(low, high, 1);
    m_adsorptionFlags = flags;
    if (GAD* first = FirstDataSet()) first->SetExclusions(true, m_dft.GetReportTypeId(), flags);
  }
  MarkSelectedCurve(low, high, flags);
  RepaintIsotherm();
  ApplyCommon();
}

bool CDFTDualInteractiveEditor::OnIsothermSelectionChanged(zEvent*) {
  const CPressureRange& range =
      m_selection == kReferenceIsotherm ? m_dft.GetReferencePressureRange() : m_dft.GetPressureRange();
  // Shows the stored range of the newly chosen isotherm. Nothing was changed in the type, so the
  // graphs are redrawn without a new calculation.
  if (CReportGraphRangeWin* window = GetGraphWindow()) window->SetRange(range.GetStart(), range.GetEnd());
  MarkSelectedCurve(range.GetStart(), range.GetEnd(), m_adsorptionFlags);
  Redraw();
  return true;
}

void CDFTDualInteractiveEditor::Redraw() {
  CDFTInteractiveBase::Redraw();
  if (!HoldsResult(m_dft)) return;
  CReportGraphData& graph = GetRangeGraph();
  const size_t count = graph.GetCurves().size();
  const std::shared_ptr<CDFTCalc> calc = m_dft.GetCalc(0);
  GAD* first = FirstDataSet();
  if (count >= 1 && GetIsothermReportType() && first) {
    TPointPairs points;
    first->GetBranchPoints(points, kRelativeColumn, CIsothermReportType::kReportTypeId, CPressureRange(0.0, 1.0, 1),
                           kAdsorptionBranch, false);
    SetPoints(*graph.GetCurve(0), points);
  }
  // One calculation covers both isotherms: its first part is the fit of the sample, its second
  // part that of the reference, drawn below as curve 3.
  if (count >= 2) CDFTReportType::AddFitCurveFirstPart(*graph.GetCurve(1), *calc);
  const CStr name = Joined(m_dft.GetReferenceDescription(), Text(kAdsorptionText));
  if (count >= 3) {
    SReportCurve* reference = graph.GetCurve(2);
    reference->SetName(SUnitAwareText(name));
    SetPoints(*reference, m_dft.GetReferencePoints());
  }
  if (count >= 4) {
    SReportCurve* referenceFit = graph.GetCurve(3);
    referenceFit->SetName(SUnitAwareText(FormatStr(CStr(u"%1% - %2%"), name, Text(kFittedText))));
    CDFTReportType::AddFitCurveSecondPart(*referenceFit, *calc);
  }
  const CPressureRange& range =
      m_selection == kReferenceIsotherm ? m_dft.GetReferencePressureRange() : m_dft.GetPressureRange();
  // SetPoints has replaced the points of the sample and reference curves, so the marks of the
  // chosen one are set again before painting.
  MarkSelectedCurve(range.GetStart(), range.GetEnd(), m_adsorptionFlags);
  RepaintIsotherm();
}

// ---- the face ----

bool OpenDFTInteractiveEditor(CReportType& type, const SInteractiveEditorArgs& args) {
  auto* own = dynamic_cast<CDFTReportType*>(&type);
  if (!own || !args.container || !args.dataSets) return false;
  // A null or different type leaves this null, and the editor then opens without its isotherm
  // graph.
  auto* isotherm = dynamic_cast<CIsothermReportType*>(args.isotherm);
  CDFTInteractiveBase* editor = nullptr;  // the container's page
  if (own->IsDualModel()) {
    // The template is checked before anything is created, so a missing one gives false without
    // leaving a page in the container.
    if (!GetDialogTemplateSize(CDFTDualInteractiveEditor::kTemplateId).IsValid()) return false;
    editor = new CDFTDualInteractiveEditor(*own, isotherm, args.dataSets, args.container);
  } else {
    if (!GetDialogTemplateSize(CDFTSingleInteractiveEditor::kTemplateId).IsValid()) return false;
    editor = new CDFTSingleInteractiveEditor(*own, isotherm, args.dataSets, args.container);
  }
  return editor->GetSafeHwnd() != kNoWindow;
}
