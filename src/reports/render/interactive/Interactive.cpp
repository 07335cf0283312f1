#include "reports/render/interactive/Interactive.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/FileSubsystem.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graphwin/ReportGraphRangeWin.h"
#include "reports/render/graphwin/ReportGraphYRangeWin.h"
#include "reports/render/model/UpdateBase.h"
#include "ui/editors/Editor.h"

using namespace platform::win;

namespace {

bool IsRestrictUser() {
  const CFileSubsystem* files = GetFileSubsystem();
  return files != nullptr && files->IsRestrictUser();
}

}  // namespace

CInteractive::CInteractive(CHVEditor* editor) : m_editor(editor) {}

CInteractive::~CInteractive() = default;

void CInteractive::OnRangeChanged(int slot, int final, double low, double high) {
  if (!IsSlot(slot)) return;
  if (m_live[static_cast<size_t>(slot)] || final != 0) OnRangeChosen(slot, low, high);
}

void CInteractive::RefreshResults() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    CReportGraphWin* window = GetSlotWindow(slot);
    CReportGraphData* graph = GetGraphData(slot);
    if (!window || !graph) continue;
    UpdateGraph(slot, *graph);
    window->OnDataChanged(kChangeRebuild);
    if (window->HasWindow()) System().InvalidateRect(window->GetHwnd(), nullptr, false);
  }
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
  m_graphs[i]->StoreAxisRanges();
}

void CInteractive::RebuildGraphSlot(int slot) {
  if (!IsSlot(slot) || !m_editor) return;
  const auto i = static_cast<size_t>(slot);
  CReportGraphData* graph = m_graphs[i].get();
  CReportGraphWin* window = m_windows[i].get();
  if (!graph || !window) return;
  graph->ResetPlacement();
  if (!IsRestrictUser()) graph->SetInteractiveMark();
  BuildGraph(slot, *graph);
  if (window->HasWindow()) System().DestroyWindow(window->GetHwnd());
  window->FreezeScaledRect();
  if (!window->CreateItemWindow(graph, m_editor->GetSafeHwnd())) return;
  window->AddCommandExtension(this);
  System().UpdateWindow(window->GetHwnd());
  window->FitHeightToContent();
  window->OnDataChanged(kChangeRebuild);
  window->FitWindowToRect();
  if (!m_arrangement.width) return;
  // Arranged before: the new window takes its quadrant at once.
  const Rect r = GetSlotRect(slot);
  System().SetWindowPos(window->GetHwnd(), kNoWindow, r.left, r.top, r.Width(), r.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE);
}

void CInteractive::SetGraphWindowRange(int slot, double low, double high) {
  CReportGraphWin* window = GetSlotWindow(slot);
  if (!window) return;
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
  return ::GetSlotRect(slot, m_arrangement,
                       Point{System().GetScrollPos(h, SB_HORZ), System().GetScrollPos(h, SB_VERT)});
}

void CInteractive::ArrangeWindows(int /*sizeType*/, int cx, int cy, const std::array<Hwnd, kSlotCount>& windows) {
  if (!m_editor) return;
  WindowSystem& system = System();
  const Hwnd editor = m_editor->GetSafeHwnd();
  if (!system.IsWindow(editor)) return;

  std::array<Hwnd, kSlotCount> slots = windows;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const CReportGraphWin* window = GetSlotWindow(slot);
    if (window && window->HasWindow()) slots[static_cast<size_t>(slot)] = window->GetHwnd();
  }
  for (Hwnd& h : slots) {
    if (h != kNoWindow && !system.IsWindow(h)) h = kNoWindow;
    if (h != kNoWindow) system.ShowWindow(h, SW_SHOW);
  }

  const Size form = m_editor->GetTemplateSize();
  m_arrangement = ArrangeInteractive(m_layout, cx, cy, form.cx, form.cy, m_controlOffset);
  const int32_t dx = m_arrangement.dx;
  const int32_t dy = m_arrangement.dy;

  std::vector<std::pair<Hwnd, Rect>> moves;
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (slots[static_cast<size_t>(slot)] != kNoWindow)
      moves.emplace_back(slots[static_cast<size_t>(slot)], GetSlotRect(slot));
  if (dx != 0 || dy != 0) {
    for (const Hwnd child : system.Children(editor)) {
      if (std::find(slots.begin(), slots.end(), child) != slots.end()) continue;
      Rect r = system.GetRectInParent(child);
      if (r.left == r.right && r.top == r.bottom) continue;
      r.Offset(dx, dy);
      moves.emplace_back(child, r);
    }
  }
  for (const auto& [h, r] : moves)
    system.SetWindowPos(h, kNoWindow, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  m_controlOffset.x += dx;
  m_controlOffset.y += dy;
}
