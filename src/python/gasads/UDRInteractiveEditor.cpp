/*
 * Shows one part of a user report as a window of four quadrants and keeps it in step with the
 * part's script. The constructor marks the part as shown, runs the report once and decides from
 * the results which quadrants get a graph, a table or a message window. Later runs go through
 * Recalculate, and the build, update and fill callbacks read the part's current records at each
 * call instead of keeping copies. The configuration object is shared with the report type, so a
 * range change made here also has to be handed to the type, and the shown mark has to be taken
 * back on destruction.
 */
#include "python/gasads/UDRInteractiveEditor.h"

#include <utility>

#include "platform/win/WindowSystem.h"
#include "python/results/UDRResultEmit.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graphwin/ReportGraphRangeWin.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/model/UpdateBase.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/viewer/ReportPageWin.h"
#include "ui/dialogs/DialogFont.h"

namespace win = platform::win;

namespace NGasAds {

namespace {

constexpr int32_t kTableLeft = 75;
constexpr int32_t kTableRight = 775;
constexpr int32_t kMessageRight = 450;

}  // namespace

CUDRInteractiveEditor::CUDRInteractiveEditor(CUDRType& type, CIsothermReportType* isotherm,
                                             std::shared_ptr<GADList> dataSets, int part, CContainer* container)
    : CHVEditor(kTemplateId, container, &type, type.GetFileName()),
      // The part is the argument of the report's options dialog.
      CInteractiveReport(&type, isotherm, std::move(dataSets), container, this, part),
      m_type(type),
      m_part(part) {
  // An index outside the range leaves both pointers null. The guard below then returns before any
  // run, and the other methods test the pointers before using them.
  if (part >= 0 && part < kUDRPartCount) {
    m_results = type.GetState()->results[static_cast<size_t>(part)];
    m_config = type.GetConfig(part);
  }
  const GADList* list = GetDataSets().get();
  // Leaving here keeps m_open false, so Recalculate does nothing for the life of this object and
  // the part is not marked as shown.
  if (GetSafeHwnd() == win::kNoWindow || !list || !m_results || !m_config) return;
  // From now on the type's runs run this part only, over the part's range.
  m_config->shownInteractively = 1;
  // The range and the mark must be in place before DoInitReport, because that run already has to
  // use them.
  m_type.SetPressureRange(m_config->pressureRange);
  SetAbsolute(!m_config->pressureRange.IsRelative());
  m_type.DoInitReport(*list, m_type.GetInstanceCount(*list));
  // The results are read only after the run. A summary whose first section has no rows counts as
  // none and gets the message.
  const std::shared_ptr<SUDRSummary> summary = m_results->GetNthSummary(0);
  if (summary && !summary->sections.empty() && !summary->sections.front().rows.empty())
    SetupTablePages(kTablePosition, 0.5);
  else
    ShowMessage(kTablePosition, kNoSummaryText);
  // The two tests are independent: with one graph, slot 0 shows it and slot 2 shows the message;
  // with none, both show the message.
  const size_t graphs = m_results->CountGraphEntries();
  if (graphs >= 1)
    ResetGraphSlot(kFirstGraphSlot, true);
  else
    ShowMessage(kFirstGraphSlot, kNoGraphText);
  if (graphs >= 2)
    ResetGraphSlot(kSecondGraphSlot, true);
  else
    ShowMessage(kSecondGraphSlot, kNoGraphText);
  // Each run is a job of the worker: only the dropped range runs the script again.
  BuildRangeGraph(false);
  AttachFields();
  // Until this is set Recalculate returns at once, so a call arriving during construction cannot
  // start a second run.
  m_open = true;
  RefreshGraph();
  const win::Rect client = win::System().GetClientRect(GetSafeHwnd());
  // The panes were made after the window got its size, so the layout is done once by hand with the
  // current client area.
  OnSizeChanged(0, client.Width(), client.Height());
}

CUDRInteractiveEditor::~CUDRInteractiveEditor() {
  // The configuration belongs to the type's state as well and can outlive this window, so the mark
  // must be cleared here. It is null when the part index was out of range.
  if (m_config) m_config->shownInteractively = 0;
}

void CUDRInteractiveEditor::Recalculate() {
  if (!m_open) return;
  if (const GADList* list = GetDataSets().get()) m_type.DoInitReport(*list, m_type.GetInstanceCount(*list));
  RefreshGraph();
  // The windows paint their graphs over what is there: the former curves go first.
  win::System().RedrawWindow(GetSafeHwnd(), nullptr, win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_ALLCHILDREN);
}

void CUDRInteractiveEditor::ApplyReportRange(double low, double high, const TSelection& selection) {
  if (!m_config) return;
  // ApplyRange works on the part's own range first; the type is then given that stored range, not
  // the raw low and high, so both hold the same values.
  ApplyRange(m_config->pressureRange, low, high, selection);
  m_type.SetPressureRange(m_config->pressureRange);
}

std::shared_ptr<SUDRGraph> CUDRInteractiveEditor::GraphOfSlot(int slot) const {
  if (!m_results) return nullptr;
  if (slot == kFirstGraphSlot) return m_results->GetNthGraph(0);
  // Slots are quadrant numbers, not graph numbers: slot 2 shows record 1, since quadrant 1 is the
  // table. Other slots give null.
  if (slot == kSecondGraphSlot) return m_results->GetNthGraph(1);
  return nullptr;
}

// Full set-up of a pane, with title, graph settings and curves. UpdateGraph replaces the curves
// alone, so a title changed by a later run does not reach an existing pane through it.
void CUDRInteractiveEditor::BuildGraph(int slot, CReportGraphData& graph) {
  const std::shared_ptr<SUDRGraph> record = GraphOfSlot(slot);
  if (!record) return;
  graph.SetTitle(SUnitAwareText(record->title));
  FillReportGraph(*record, graph);
  SetReportGraphCurves(*record, graph);
}

void CUDRInteractiveEditor::UpdateGraph(int slot, CReportGraphData& graph) {
  // A run that made no graph (a failed script) leaves the pane as it was.
  if (const std::shared_ptr<SUDRGraph> record = GraphOfSlot(slot)) SetReportGraphCurves(*record, graph);
}

void CUDRInteractiveEditor::FillResultTable(int page, CReportPageData& table) {
  if (page != 1) return;
  const std::shared_ptr<SUDRSummary> summary = m_results ? m_results->GetNthSummary(0) : nullptr;
  const SUDRSummary::SSection none;
  // Without a section the table is built from an empty one. The local summary pointer keeps the
  // referenced section alive until the table is filled.
  const SUDRSummary::SSection& section = summary && !summary->sections.empty() ? summary->sections.front() : none;
  CReportLabelValueTable builder(&table, SUnitAwareText(section.name), kTableLeft, kTableRight);
  FillReportLabelValueTable(section, builder);
  builder.PlaceAfter(nullptr);
}

void CUDRInteractiveEditor::ShowMessage(int position, uint32_t textId) {
  // The position indexes m_messages directly, so it must be 0 to 2. The constructor calls this at
  // most once for each position.
  SMessage& message = m_messages[static_cast<size_t>(position)];
  message.page = std::make_unique<CReportPageData>(CStr());
  CReportLabelValueTable builder(message.page.get(), SUnitAwareText(CStr()), 0, kMessageRight);
  builder.AddTextRow(CStr(), CStr::CStrFromId(textId));
  builder.PlaceAfter(nullptr);
  message.window = std::make_unique<CReportPageWin>(CReportPageWin::kAllItems);
  // The window gets a plain pointer to the page. SMessage declares the page before the window, so
  // the window is destroyed first and does not outlive its page.
  message.window->Attach(message.page.get());
  if (!message.window->CreatePageWindow(CStr(), win::Rect{}, GetSafeHwnd())) return;
  message.window->OnDataChanged(kChangeContent);
  win::System().ShowWindow(message.window->GetHwnd(), win::SW_SHOW);
}

CReportPageWin* CUDRInteractiveEditor::GetMessageWindow(int position) const {
  if (position < 0 || static_cast<size_t>(position) >= m_messages.size()) return nullptr;
  return m_messages[static_cast<size_t>(position)].window.get();
}

void CUDRInteractiveEditor::OnSizeChanged(int type, int cx, int cy) {
  // A pane without content of its own shows its message.
  std::array<win::Hwnd, kSlotCount> windows{};
  // Message indexes 0 to 2 equal the quadrant numbers. Entries left at their initial value mark
  // quadrants for which no window is supplied here.
  for (size_t i = 0; i < m_messages.size(); ++i)
    if (m_messages[i].window && m_messages[i].window->HasWindow()) windows[i] = m_messages[i].window->GetHwnd();
  if (CReportGraphRangeWin* range = GetGraphWindow(); range && range->HasWindow())
    windows[kRangePosition] = range->GetHwnd();
  ArrangeWindows(type, cx, cy, windows);
}

bool OpenUDRInteractiveEditor(CReportType& type, const SInteractiveEditorArgs& args) {
  auto* own = dynamic_cast<CUDRType*>(&type);
  // Everything that can be checked without a window is checked before the editor is made,
  // including the dialog template.
  if (!own || !args.container || !args.dataSets || !GetDialogTemplateSize(CUDRInteractiveEditor::kTemplateId).IsValid())
    return false;
  const int part = own->GetInteractivePart(args.entry);
  if (part < 0 || part >= kUDRPartCount) return false;
  auto* editor = new CUDRInteractiveEditor(*own, dynamic_cast<CIsothermReportType*>(args.isotherm), args.dataSets, part,
                                           args.container);  // the container's page
  return editor->GetSafeHwnd() != win::kNoWindow;
}

}  // namespace NGasAds
