/*
 * Runs the four result positions of an interactive editor. A slot's graph data is filled by the
 * editor's BuildGraph and shown by a window that RebuildGraphSlot creates; marker moves come back
 * through OnRangeChanged, and RefreshResults carries new results to tables, graphs and messages.
 * ArrangeWindows computes the layout that GetSlotRect reads, so windows made before the first
 * arrangement get their places only then. A position's message page and its result window take
 * turns: the shown flag of the message decides which one is visible.
 */
#include "reports/render/interactive/Interactive.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/FileSubsystem.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graphwin/ReportGraphRangeWin.h"
#include "reports/render/graphwin/ReportGraphYRangeWin.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/model/UpdateBase.h"
#include "reports/render/text/ReportTextData.h"
#include "reports/render/viewer/ReportPageWin.h"
#include "ui/editors/Editor.h"

using namespace platform::win;

namespace {

// Without a file subsystem the user counts as unrestricted.
bool IsRestrictUser() {
  const CFileSubsystem* files = GetFileSubsystem();
  return files != nullptr && files->IsRestrictUser();
}

// The items of a report page keep the margins of a printed sheet; a result page shows them from its top left
// corner. Items placed below another follow their anchor, so only the free ones move down.
void MoveToTopLeft(CReportPageData& page) {
  // The first pass finds the smallest left and top, the second subtracts them: free items at (40,
  // 30) and (60, 90) go to (0, 0) and (20, 60). An anchored item is shifted only sideways.
  int32_t left = INT32_MAX;
  int32_t top = INT32_MAX;
  for (const auto& item : page) {
    if (item->IsHeaderItem()) continue;
    left = std::min(left, item->GetRect().left);
    if (item->GetVertMode() != CReportDataItemBase::kPlaceBelowAnchor) top = std::min(top, item->GetRect().top);
  }
  // Still at the start value: the page is empty or holds only header items, so nothing moves.
  if (left == INT32_MAX) return;
  if (top == INT32_MAX) top = 0;
  for (const auto& item : page) {
    if (item->IsHeaderItem()) continue;
    const SItemRect r = item->GetRect();
    item->MoveTo(r.left - left, item->GetVertMode() == CReportDataItemBase::kPlaceBelowAnchor ? r.top : r.top - top,
                 false);
  }
}

}  // namespace

CInteractive::CInteractive(CHVEditor* editor) : m_editor(editor) {}

// Defined here, where the page and window types held by unique_ptr are complete. Members are
// destroyed in reverse order of declaration, so the slot windows go before the graphs, and each
// page window before its page.
CInteractive::~CInteractive() = default;

void CInteractive::OnRangeChanged(int slot, int final, double low, double high) {
  // The slot indexes m_live, so it is checked first. With two drag reports and a drop, a live slot
  // calls OnRangeChosen three times, another one once.
  if (!IsSlot(slot)) return;
  if (m_live[static_cast<size_t>(slot)] || final != 0) OnRangeChosen(slot, low, high);
}

void CInteractive::RefreshResults() {
  for (int page = 1; page <= kTablePageCount; ++page) RefillTablePage(page);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    CReportGraphWin* window = GetSlotWindow(slot);
    CReportGraphData* graph = GetGraphData(slot);
    if (!window || !graph) continue;
    // The editor changes the data first; the rebuild after it then works from the new data.
    UpdateGraph(slot, *graph);
    window->OnDataChanged(kChangeRebuild);
    if (window->HasWindow()) System().InvalidateRect(window->GetHwnd(), nullptr, false);
  }
  for (SPage& message : m_messages)
    if (message.shown && message.window && message.window->HasWindow()) {
      message.window->OnDataChanged(kChangeContent);
      System().InvalidateRect(message.window->GetHwnd(), nullptr, false);
    }
}

// Table pages are numbered from 1 and stored from 0; a number outside 1 to 2 gives null, which the
// callers test for.
CInteractive::SPage* CInteractive::TablePage(int page) {
  return page >= 1 && page <= kTablePageCount ? &m_tables[static_cast<size_t>(page - 1)] : nullptr;
}

const CInteractive::SPage* CInteractive::TablePage(int page) const {
  return page >= 1 && page <= kTablePageCount ? &m_tables[static_cast<size_t>(page - 1)] : nullptr;
}

// A second call for the same page only changes its position and fraction; the page and its window
// are kept. Without an editor just the data page is made.
void CInteractive::SetupTablePage(int page, int position, double fraction) {
  SPage* table = TablePage(page);
  if (!table || !IsSlot(position)) return;
  table->position = position;
  table->fraction = fraction;
  if (!table->page) table->page = std::make_unique<CReportPageData>(CStr::CStrFromId(kTableCaptionId));
  if (!m_editor || table->window) return;
  table->window = std::make_unique<CReportPageWin>(CReportPageWin::kAllItems);
  table->window->Attach(table->page.get());
  // The rectangle is empty because ArrangeWindows gives the window its place later.
  table->window->CreatePageWindow(table->page->GetName(), Rect{}, m_editor->GetSafeHwnd());
}

CReportPageData* CInteractive::GetTablePage(int page) const {
  const SPage* table = TablePage(page);
  return table ? table->page.get() : nullptr;
}

CReportPageWin* CInteractive::GetTablePageWindow(int page) const {
  const SPage* table = TablePage(page);
  return table ? table->window.get() : nullptr;
}

double CInteractive::GetTableFraction(int page) const {
  const SPage* table = TablePage(page);
  return table ? table->fraction : 0.0;
}

void CInteractive::RefillTablePage(int page) {
  SPage* table = TablePage(page);
  // A negative position means that the page was never placed.
  if (!table || table->position < 0 || !table->page) return;
  // The window leaves the page while it is filled: a window made for an item still being built keeps that
  // item's first, empty size. It takes the whole page back once it is filled.
  if (table->window) table->window->Detach();
  table->page->ClearItems();
  FillResultTable(page, *table->page);
  MoveToTopLeft(*table->page);
  if (!table->window) return;
  table->window->Attach(table->page.get());
  if (!table->window->HasWindow()) return;
  WindowSystem& system = System();
  const Hwnd hwnd = table->window->GetHwnd();
  // The refilled page is shown from its start, whatever was scrolled to before.
  for (const int bar : {SB_HORZ, SB_VERT}) system.SetScrollPos(hwnd, bar, 0, false);
  table->window->UpdateScrollBars();
  system.InvalidateRect(hwnd, nullptr, true);
}

// A table page with a live window hides the slot's own graph window from callers. If both table
// pages were placed at one position, the first would be returned.
Hwnd CInteractive::GetPositionWindow(int position) const {
  if (!IsSlot(position)) return kNoWindow;
  for (const SPage& table : m_tables)
    if (table.position == position && table.window && table.window->HasWindow()) return table.window->GetHwnd();
  const CReportGraphWin* window = GetSlotWindow(position);
  return window && window->HasWindow() ? window->GetHwnd() : kNoWindow;
}

void CInteractive::ShowSlotMessage(const CStr& message, const CStr& title, int position) {
  if (!IsSlot(position) || !m_editor) return;
  SPage& page = m_messages[static_cast<size_t>(position)];
  if (!page.page) page.page = std::make_unique<CReportPageData>(title);
  if (!page.window) {
    page.window = std::make_unique<CReportPageWin>(CReportPageWin::kAllItems);
    page.window->Attach(page.page.get());
    if (!page.window->CreatePageWindow(title, Rect{}, m_editor->GetSafeHwnd())) return;
  }
  page.page->ClearItems();
  if (!message.IsEmpty()) {
    page.page->AddTextItem()->SetText(SUnitAwareText(title));
    page.page->AddTextItem()->SetText(SUnitAwareText(CStr::CStrFromId(kMessageHeadingId)));
    page.page->AddTextItem()->SetText(SUnitAwareText(message));
  }
  WindowSystem& system = System();
  // Looked up for hiding below; it is the table page or graph that the message replaces.
  const Hwnd result = GetPositionWindow(position);
  const Rect r = GetSlotRect(position);
  // Before the first arrangement the rectangle is empty and the page keeps its size;
  // ArrangeWindows places message windows too.
  if (r.Width() > 0)
    system.SetWindowPos(page.window->GetHwnd(), kNoWindow, r.left, r.top, r.Width(), r.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE);
  // While this is set, ArrangeWindows does not show the result window again.
  page.shown = true;
  page.window->OnDataChanged(kChangeContent);
  system.ShowWindow(page.window->GetHwnd(), SW_SHOW);
  system.InvalidateRect(page.window->GetHwnd(), nullptr, true);
  if (result != kNoWindow) system.ShowWindow(result, SW_HIDE);
}

void CInteractive::ClearSlotMessage(int position) {
  if (!IsSlot(position)) return;
  SPage& page = m_messages[static_cast<size_t>(position)];
  if (!page.shown) return;
  // Only the flag and the visibility change; the page and its window stay for the next message at
  // this position.
  page.shown = false;
  WindowSystem& system = System();
  if (page.window && page.window->HasWindow()) system.ShowWindow(page.window->GetHwnd(), SW_HIDE);
  const Hwnd result = GetPositionWindow(position);
  if (result == kNoWindow) return;
  system.ShowWindow(result, SW_SHOW);
  system.InvalidateRect(result, nullptr, true);
}

bool CInteractive::IsSlotMessageShown(int position) const {
  return IsSlot(position) && m_messages[static_cast<size_t>(position)].shown;
}

CReportPageData* CInteractive::GetMessagePage(int position) const {
  return IsSlot(position) ? m_messages[static_cast<size_t>(position)].page.get() : nullptr;
}

void CInteractive::ResetGraphSlot(int slot, bool live) {
  ResetGraphSlotWithWindow(slot, live, std::make_shared<CReportGraphWin>());
}

void CInteractive::ResetRangeGraphSlot(int slot, bool live) {
  ResetGraphSlotWithWindow(slot, live, std::make_shared<CReportGraphRangeWin>());
}

void CInteractive::ResetGraphSlotWithWindow(int slot, bool live, std::shared_ptr<CReportGraphWin> window) {
  if (!IsSlot(slot) || !window) return;
  const auto i = static_cast<size_t>(slot);
  m_live[i] = live;
  m_windows[i] = std::move(window);  // the old window goes before its data
  m_graphs[i] = std::make_shared<CReportGraphData>();
  RebuildGraphSlot(slot);
  // Stored after the rebuild, so that with an editor present the ranges to restore are those of
  // the filled graph.
  m_graphs[i]->StoreAxisRanges();
}

// Refills the existing graph object and gives the existing window object a new platform window, so
// pointers from GetGraphData and GetSlotWindow stay valid across a rebuild. Without an editor
// nothing is built.
void CInteractive::RebuildGraphSlot(int slot) {
  if (!IsSlot(slot) || !m_editor) return;
  const auto i = static_cast<size_t>(slot);
  CReportGraphData* graph = m_graphs[i].get();
  CReportGraphWin* window = m_windows[i].get();
  if (!graph || !window) return;
  graph->ResetPlacement();
  if (!IsRestrictUser()) graph->SetInteractiveMark();
  BuildGraph(slot, *graph);
  // The old platform window goes first, since the same object is about to create another.
  if (window->HasWindow()) System().DestroyWindow(window->GetHwnd());
  window->FreezeScaledRect();
  if (!window->CreateItemWindow(graph, m_editor->GetSafeHwnd())) return;
  window->AddCommandExtension(this);
  System().UpdateWindow(window->GetHwnd());
  window->FitHeightToContent();
  window->OnDataChanged(kChangeRebuild);
  window->FitWindowToRect();
  // A width of 0 means that no arrangement has been made; GetSlotRect would give an empty
  // rectangle and the window would lose its size.
  if (!m_arrangement.width) return;
  // Arranged before: the new window takes its quadrant at once.
  const Rect r = GetSlotRect(slot);
  System().SetWindowPos(window->GetHwnd(), kNoWindow, r.left, r.top, r.Width(), r.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE);
}

void CInteractive::SetGraphWindowRange(int slot, double low, double high) {
  CReportGraphWin* window = GetSlotWindow(slot);
  if (!window) return;
  // The slot number is handed over as the listener's id and returns as the first argument of
  // OnRangeChanged. An ordinary graph window fails the cast and is only rebuilt and repainted.
  if (auto* range = dynamic_cast<CReportGraphRangeWinBase*>(window)) range->SetRangeListener(low, high, this, slot);
  window->OnDataChanged(kChangeRebuild);
  if (window->HasWindow()) System().InvalidateRect(window->GetHwnd(), nullptr, false);
}

CReportGraphData* CInteractive::GetGraphData(int slot) const {
  return IsSlot(slot) ? m_graphs[static_cast<size_t>(slot)].get() : nullptr;
}

CReportGraphWin* CInteractive::GetSlotWindow(int slot) const {
  return IsSlot(slot) ? m_windows[static_cast<size_t>(slot)].get() : nullptr;
}

Rect CInteractive::GetSlotRect(int slot) const {
  if (!m_editor || !m_arrangement.width) return {};
  const Hwnd h = m_editor->GetSafeHwnd();
  // The leading :: is needed, since the plain name would find this method. The scroll position is
  // read at each call, not kept with the arrangement.
  return ::GetSlotRect(slot, m_arrangement,
                       Point{System().GetScrollPos(h, SB_HORZ), System().GetScrollPos(h, SB_VERT)});
}

// Works in three steps: settle which window stands at each position, compute the arrangement, then
// collect all moves and apply them. The client size is cx by cy.
void CInteractive::ArrangeWindows(int /*sizeType*/, int cx, int cy, const std::array<Hwnd, kSlotCount>& windows) {
  if (!m_editor) return;
  WindowSystem& system = System();
  const Hwnd editor = m_editor->GetSafeHwnd();
  if (!system.IsWindow(editor)) return;

  std::array<Hwnd, kSlotCount> slots = windows;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const Hwnd own = GetPositionWindow(slot);
    // The position's own window wins; a given handle counts only where there is none.
    if (own != kNoWindow) slots[static_cast<size_t>(slot)] = own;
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    Hwnd& h = slots[i];
    // A handle whose window is gone is dropped before anything is shown or moved.
    if (h != kNoWindow && !system.IsWindow(h)) h = kNoWindow;
    // A position showing a message keeps its result window hidden, though it is still moved below.
    if (h != kNoWindow && !m_messages[i].shown) system.ShowWindow(h, SW_SHOW);
  }
  // These windows get quadrant rectangles, so the shift of the editor's other children must pass
  // them by.
  std::vector<Hwnd> placed(slots.begin(), slots.end());
  for (const SPage& message : m_messages)
    if (message.window && message.window->HasWindow()) placed.push_back(message.window->GetHwnd());

  const Size form = m_editor->GetTemplateSize();
  // Must be stored before the GetSlotRect calls below, which read m_arrangement. The total shift
  // so far goes in, and dx and dy are the further step for this call.
  m_arrangement = ArrangeInteractive(m_layout, cx, cy, form.cx, form.cy, m_controlOffset);
  const int32_t dx = m_arrangement.dx;
  const int32_t dy = m_arrangement.dy;

  std::vector<std::pair<Hwnd, Rect>> moves;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const auto i = static_cast<size_t>(slot);
    if (slots[i] != kNoWindow) moves.emplace_back(slots[i], GetSlotRect(slot));
    if (m_messages[i].window && m_messages[i].window->HasWindow())
      moves.emplace_back(m_messages[i].window->GetHwnd(), GetSlotRect(slot));
  }
  if (dx != 0 || dy != 0) {
    for (const Hwnd child : system.Children(editor)) {
      if (std::find(placed.begin(), placed.end(), child) != placed.end()) continue;
      Rect r = system.GetRectInParent(child);
      // A child with neither width nor height is left where it is.
      if (r.left == r.right && r.top == r.bottom) continue;
      r.Offset(dx, dy);
      moves.emplace_back(child, r);
    }
  }
  for (const auto& [h, r] : moves)
    system.SetWindowPos(h, kNoWindow, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  // Keeps the total for the next arrangement: after a shift of 30, a step of -10 leaves 20.
  m_controlOffset.x += dx;
  m_controlOffset.y += dy;
}
