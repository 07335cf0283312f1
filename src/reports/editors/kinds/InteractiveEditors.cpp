/*
 * Keeps a report type and its graphs in step while the user works in the window. A kind's
 * constructor adds its option fields, if it has some, and then calls Open, which runs the report
 * and sets up the graph slots. After that, a dragged range or an edited option changes the type
 * and ends in Recalculate, which runs the report again and refreshes the graphs. The base class
 * holds this cycle, and each kind supplies its range and its report parts. The installers at the
 * end add a window factory to the faces of each type.
 */
#include "reports/editors/kinds/InteractiveEditors.h"

#include <utility>

#include "platform/win/WindowSystem.h"
#include "reports/editors/kinds/AlphaSEditors.h"
#include "reports/editors/kinds/AlphaSTable.h"
#include "reports/editors/kinds/TPlotEditors.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/isotherm/alphas/AlphaSReportType.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/langmuir/LangmuirReportType.h"
#include "reports/isotherm/tplot/TPlotReportType.h"
#include "reports/render/model/ReportPageData.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"

using namespace platform::win;

namespace {

constexpr int kTransformSlot = 0;
constexpr int kIsothermSlot = 2;
// The option fields of a form fill the top right quadrant; the table then goes below them.
constexpr int kTableBelowForm = 3;

}  // namespace

CKindInteractiveEditor::CKindInteractiveEditor(uint32_t templateId, CReportType& type, CIsothermReportType* isotherm,
                                               std::shared_ptr<GADList> dataSets, CContainer* container)
    : CHVEditor(templateId, container, &type, type.GetFileName()),
      CInteractiveReport(&type, isotherm, std::move(dataSets), container, this),
      m_type(type) {}

CKindInteractiveEditor::~CKindInteractiveEditor() = default;

// Called at the end of each kind's constructor and not from the base constructor, because
// GetResultRange is pure virtual here and the kind's own reference to its type must be set first.
// Option fields have to be added before this call, since it attaches them.
void CKindInteractiveEditor::Open(const std::vector<int>& rangeSlots, const std::vector<int>& otherSlots,
                                  int tablePosition, int rangePosition) {
  // Without a window nothing is set up; the factory in InstallWindow then tests for the window and
  // reports failure.
  if (GetSafeHwnd() == kNoWindow) return;
  m_rangeSlots = rangeSlots;
  m_rangePosition = rangePosition;
  AttachFields();
  // The report runs before the slots are made, so that their graphs have results to show.
  if (const GADList* list = DataSets()) m_type.DoInitReport(*list, m_type.GetInstanceCount(*list));
  SetupTablePages(tablePosition, 0.5);
  const auto [low, high] = GetResultRange();
  for (const int slot : m_rangeSlots) {
    // The slot is reset before its range is set, and each range slot starts with the same limits
    // from the type.
    ResetRangeGraphSlot(slot, true);
    SetGraphWindowRange(slot, low, high);
  }
  for (const int slot : otherSlots) ResetGraphSlot(slot, true);
  BuildRangeGraph(true);
  Arrange();
}

void CKindInteractiveEditor::Recalculate() {
  if (const GADList* list = DataSets()) m_type.DoInitReport(*list, m_type.GetInstanceCount(*list));
  // Refreshed only after the run, since the slot graphs are built from parts the type emits.
  RefreshGraph();
  // The windows paint their graphs over what is there: the former curves and markers go first.
  if (GetSafeHwnd() != kNoWindow)
    System().RedrawWindow(GetSafeHwnd(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CKindInteractiveEditor::RerunOnChange(std::initializer_list<int> ids) {
  for (const int id : ids) {
    // An id without a field gives null, which fails all three casts below and is passed over.
    CHVField* field = FindFieldById(id);
    if (auto* radio = dynamic_cast<CHVRadioField*>(field)) {
      radio->ClickedEvents().Bind(this, kEventClicked, &CKindInteractiveEditor::OnOptionChanged);
    } else if (auto* button = dynamic_cast<CHVButtonField*>(field)) {
      // After the button's own handler: the options it edited are in the type.
      button->ClickedEvents().Bind(this, kEventClicked, &CKindInteractiveEditor::OnOptionChanged);
    } else if (auto* number = dynamic_cast<CHVNumericEditField<double>*>(field)) {
      // Each keystroke is committed, so the report follows the typing; OnOptionChanged holds back
      // values that are out of range.
      number->SetCommitOnKeystroke(true);
      number->ChangedEvents().Bind(this, kEventValueChanged, &CKindInteractiveEditor::OnOptionChanged);
    }
  }
}

// Reruns the report after an option event. For a number field an out-of-range value, such as a
// half-typed one, ends the call before the run. Radio groups and buttons fail the cast and go
// straight to the run. The event's source is cast to a field unchecked, so this handler may be
// bound to events of fields only.
bool CKindInteractiveEditor::OnOptionChanged(zEvent* event) {
  auto* number = event ? dynamic_cast<CHVNumericEditField<double>*>(static_cast<CHVField*>(event->source)) : nullptr;
  if (number && !number->IsInRange(number->GetBoundValue())) return false;
  Recalculate();
  SetModified(true);
  return false;
}

// Sends the current client size through the size handler, so the first layout and later resizing
// share one path.
void CKindInteractiveEditor::Arrange() {
  const Rect client = System().GetClientRect(GetSafeHwnd());
  OnSizeChanged(0, client.Width(), client.Height());
}

void CKindInteractiveEditor::OnSizeChanged(int type, int cx, int cy) {
  // The array is indexed by position and starts with no windows. Only the range graph is entered,
  // at index 3 for BET and 2 for the other kinds; a position outside the array, or a range graph
  // without a window, leaves it empty.
  std::array<Hwnd, kSlotCount> windows{};
  CReportGraphRangeWin* range = GetGraphWindow();
  if (range && range->HasWindow() && m_rangePosition >= 0 && m_rangePosition < kSlotCount)
    windows[static_cast<size_t>(m_rangePosition)] = range->GetHwnd();
  ArrangeWindows(type, cx, cy, windows);
}

// Ignores slots that are not range slots. The new range is stored in the type first, because the
// recalculation works from it. The dragged slot already shows the range, so only the others are
// set: for BET, dragging slot 0 to 0.05 and 0.2 stores that fit range and then sets slot 2 to it.
void CKindInteractiveEditor::OnRangeChosen(int slot, double low, double high) {
  if (std::find(m_rangeSlots.begin(), m_rangeSlots.end(), slot) == m_rangeSlots.end()) return;
  SetResultRange(low, high);
  for (const int other : m_rangeSlots)
    if (other != slot) SetGraphWindowRange(other, low, high);
  Recalculate();
  SetModified(true);
}

void CKindInteractiveEditor::EmitSlotGraph(int slot, CReportGraphData& graph, bool curvesOnly) {
  const GADList* list = DataSets();
  // The kinds' EmitSlotPart dereferences DataSets() without a test, so this check has to come
  // before it.
  if (!list || list->GetCount() == 0) return;
  // The part is emitted on a page that lives only for this call. The slot's graph therefore takes
  // over what it needs and must not keep the pointer.
  CReportPageData page(CStr(u"slot"));
  auto* built = dynamic_cast<CReportGraphData*>(EmitSlotPart(slot, page));
  // A slot the kind does not use, or a part that is not a graph, leaves the slot's graph
  // unchanged.
  if (!built) return;
  if (curvesOnly) {
    // The titles follow the options too (the t-plot's subtitle names its thickness equation).
    graph.SetTitle(built->GetTitle().GetUnitAwareText());
    graph.SetSubtitle(built->GetSubtitle().GetUnitAwareText());
    graph.TakeCurvesFrom(*built);
  } else
    graph.TakeContentFrom(*built);
}

void CKindInteractiveEditor::FillResultTable(int page, CReportPageData& table) {
  const GADList* list = DataSets();
  // Only page 1 has a table; for another page number, or without data sets, nothing is emitted.
  if (page == 1 && list && list->GetCount() > 0) EmitTable(table);
}

// ---- BET ----

CBETInteractiveEditor::CBETInteractiveEditor(CBETReportType& type, CIsothermReportType* isotherm,
                                             std::shared_ptr<GADList> dataSets, CContainer* container)
    : CKindInteractiveEditor(kTemplateId, type, isotherm, std::move(dataSets), container), m_bet(type) {
  // Both graphs are range slots, so a fit range dragged on one also moves on the other.
  Open({kTransformSlot, kIsothermSlot}, {}, 1, 3);
}

std::pair<double, double> CBETInteractiveEditor::GetResultRange() const {
  return {m_bet.GetFitRangeStart(), m_bet.GetFitRangeEnd()};
}

void CBETInteractiveEditor::SetResultRange(double low, double high) { m_bet.SetFitRange(low, high); }

CReportDataItemBase* CBETInteractiveEditor::EmitSlotPart(int slot, CReportPageData& page) {
  if (slot == kTransformSlot) return m_bet.EmitTransformPlot(page, *DataSets(), nullptr);
  if (slot == kIsothermSlot) return m_bet.EmitIsothermPlot(page, *DataSets(), nullptr);
  return nullptr;
}

void CBETInteractiveEditor::EmitTable(CReportPageData& page) { m_bet.EmitTabularPart(page, nullptr); }

// ---- Langmuir ----

CLangmuirInteractiveEditor::CLangmuirInteractiveEditor(CLangmuirReportType& type, CIsothermReportType* isotherm,
                                                       std::shared_ptr<GADList> dataSets, CContainer* container)
    : CKindInteractiveEditor(kTemplateId, type, isotherm, std::move(dataSets), container), m_langmuir(type) {
  Open({kTransformSlot}, {}, 1, 2);
}

std::pair<double, double> CLangmuirInteractiveEditor::GetResultRange() const {
  // The type holds its limits as typed pressures; the base class works with plain numbers.
  return {m_langmuir.GetFitPressureFrom().GetValue(), m_langmuir.GetFitPressureTo().GetValue()};
}

void CLangmuirInteractiveEditor::SetResultRange(double low, double high) { m_langmuir.SetFitPressureRange(low, high); }

CReportDataItemBase* CLangmuirInteractiveEditor::EmitSlotPart(int slot, CReportPageData& page) {
  return slot == kTransformSlot ? m_langmuir.EmitGraphPart(page, *DataSets(), nullptr, false) : nullptr;
}

void CLangmuirInteractiveEditor::EmitTable(CReportPageData& page) { m_langmuir.EmitTablePart(page, nullptr); }

// ---- t-plot ----

CTPlotInteractiveEditor::CTPlotInteractiveEditor(CTPlotReportType& type, CIsothermReportType* isotherm,
                                                 std::shared_ptr<GADList> dataSets, CContainer* container)
    : CKindInteractiveEditor(kTemplateId, type, isotherm, std::move(dataSets), container), m_tplot(type) {
  // The fields must exist before RerunOnChange looks them up by id and before Open attaches them.
  STPlotFaceKind::AddFields(*this, type, kTemplateId);
  RerunOnChange({STPlotFaceKind::kEquationFirst, STPlotFaceKind::kParameters, STPlotFaceKind::kAreaSourceFirst,
                 STPlotFaceKind::kEnteredArea, STPlotFaceKind::kCorrection});
  Open({kTransformSlot}, {}, kTableBelowForm, 2);
}

std::pair<double, double> CTPlotInteractiveEditor::GetResultRange() const {
  // Index 0 is the lower thickness limit and index 1 the upper one.
  return {m_tplot.GetThicknessValue(0), m_tplot.GetThicknessValue(1)};
}

void CTPlotInteractiveEditor::SetResultRange(double low, double high) { m_tplot.SetThicknessRange(low, high); }

CReportDataItemBase* CTPlotInteractiveEditor::EmitSlotPart(int slot, CReportPageData& page) {
  return slot == kTransformSlot ? m_tplot.EmitGraphPart(page, *DataSets(), nullptr, false) : nullptr;
}

void CTPlotInteractiveEditor::EmitTable(CReportPageData& page) { m_tplot.EmitTabularPart(page, nullptr); }

// ---- alpha-s ----

CAlphaSInteractiveEditor::CAlphaSInteractiveEditor(CAlphaSReportType& type, CIsothermReportType* isotherm,
                                                   std::shared_ptr<GADList> dataSets, CContainer* container)
    : CKindInteractiveEditor(kTemplateId, type, isotherm, std::move(dataSets), container), m_alphaS(type) {
  SAlphaSFaceKind::AddFields(*this, type, kTemplateId);
  RerunOnChange({SAlphaSFaceKind::kImport, SAlphaSFaceKind::kReferenceArea});
  // The table is not one of the field kinds RerunOnChange handles, so it reports changes through
  // its own callback. The callback holds this window's pointer and must not be called after the
  // window is gone.
  if (CAlphaSTable* table = FindAlphaSTable(*this)) table->SetOnChanged([this] { Recalculate(); });
  Open({kTransformSlot}, {}, kTableBelowForm, 2);
}

std::pair<double, double> CAlphaSInteractiveEditor::GetResultRange() const {
  return {m_alphaS.GetFitLow(), m_alphaS.GetFitHigh()};
}

void CAlphaSInteractiveEditor::SetResultRange(double low, double high) { m_alphaS.SetFitRange(low, high); }

CReportDataItemBase* CAlphaSInteractiveEditor::EmitSlotPart(int slot, CReportPageData& page) {
  return slot == kTransformSlot ? m_alphaS.EmitPlotPart(page, *DataSets(), nullptr) : nullptr;
}

void CAlphaSInteractiveEditor::EmitTable(CReportPageData& page) { m_alphaS.EmitTabularPart(page, nullptr); }

// ---- faces ----

namespace {

// Adds a window factory to a type's faces. It starts from a copy of the installed entry, so the
// page and dialog already there are kept; with no entry it installs the window alone.
template <typename Editor, typename Type>
void InstallWindow(int reportTypeId) {
  SReportTypeFaces faces;
  if (const SReportTypeFaces* installed = FindReportTypeFaces(reportTypeId)) faces = *installed;
  faces.window = [](CReportType& type, const SInteractiveEditorArgs& args) {
    auto* own = dynamic_cast<Type*>(&type);
    // Refuses a report of another type, a missing container or data sets, and a dialog template
    // that cannot be found. The isotherm is not tested: a null one is passed on to the editor.
    if (!own || !args.container || !args.dataSets || !GetDialogTemplateSize(Editor::kTemplateId).IsValid())
      return false;
    auto* editor = new Editor(*own, dynamic_cast<CIsothermReportType*>(args.isotherm), args.dataSets,
                              args.container);  // the container's page
    // The constructor cannot return a failure, so the window handle tells whether the editor
    // opened.
    return editor->GetSafeHwnd() != kNoWindow;
  };
  InstallReportTypeFaces(reportTypeId, std::move(faces));
}

}  // namespace

// Each line pairs an editor with the report type its factory accepts. The option faces of the four
// types must be installed before this runs.
void InstallInteractiveEditorFaces() {
  InstallWindow<CBETInteractiveEditor, CBETReportType>(CBETReportType::kReportTypeId);
  InstallWindow<CLangmuirInteractiveEditor, CLangmuirReportType>(CLangmuirReportType::kReportTypeId);
  InstallWindow<CTPlotInteractiveEditor, CTPlotReportType>(CTPlotReportType::kReportTypeId);
  InstallWindow<CAlphaSInteractiveEditor, CAlphaSReportType>(CAlphaSReportType::kReportTypeId);
}
