// The interactive part of a report editor: four quadrant slots, each with its graph data and graph window
// under the editor's form, arranged around the editor's own controls on every resize. A marker move in a
// slot's range window reaches the editor through OnRangeChosen (every move for a live slot, else only the
// final one); RefreshResults lets the editor bring every slot's graph up to date and repaints it. Two
// result table pages may take a position in place of its graph, and each position can show a message
// page over its result window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Str.h"
#include "platform/win/WindowTypes.h"
#include "reports/render/graphwin/ReportGraphWin.h"
#include "reports/render/graphwin/ReportGraphWinNotify.h"
#include "reports/render/interactive/InteractiveLayout.h"

class CHVEditor;
class CReportGraphData;
class CReportPageData;
class CReportPageWin;

class CInteractive : public CReportGraphRangeWinNotify,
                     public CReportGraphWin::CCommandExtension,
                     public CUnitSelectionChangeNotify {
 public:
  static constexpr int kSlotCount = 4;
  static constexpr int kTablePageCount = 2;
  static constexpr uint32_t kTableCaptionId = 1893;
  static constexpr uint32_t kMessageHeadingId = 3111;

  // The layout starts with the shares 0.64 and 0.5, a right column of at least 450 pixels and mode 1.
  explicit CInteractive(CHVEditor* editor);
  ~CInteractive() override;

  // Range listener face: a live slot passes every move on, another one only the final move.
  void OnRangeChanged(int slot, int final, double low, double high) override;
  // The placed table pages are emptied and refilled through FillResultTable, every slot that has a
  // window gets UpdateGraph, then rebuilds and repaints; shown message pages repaint.
  virtual void RefreshResults();
  // Editor hooks, empty here.
  virtual void OnRangeChosen(int /*slot*/, double /*low*/, double /*high*/) {}
  virtual void BuildGraph(int /*slot*/, CReportGraphData& /*graph*/) {}
  virtual void UpdateGraph(int /*slot*/, CReportGraphData& /*graph*/) {}
  // Fills table page 1 or 2 (emptied before).
  virtual void FillResultTable(int /*page*/, CReportPageData& /*table*/) {}
  // Called once the slots are in use.
  virtual void SetInteractiveMode() = 0;

  // Context face of the slot windows: no items of its own.
  int AddMenuItems(platform::win::Hmenu /*menu*/, int position) override { return position; }
  bool HandleCommand(int /*command*/) override { return true; }
  // Unit face: the slots and tables follow the new units.
  void OnUnitSelectionChanged() override { RefreshResults(); }

  // Places table page 1 at the position (0 to 3) in place of that slot's window, with the share of its
  // label column; SetupTablePage places page 1 or 2. The caption is string 1893.
  void SetupTablePages(int position, double fraction) { SetupTablePage(1, position, fraction); }
  void SetupTablePage(int page, int position, double fraction);
  CReportPageData* GetTablePage(int page) const;
  CReportPageWin* GetTablePageWindow(int page) const;
  double GetTableFraction(int page) const;
  // The message page of the position: emptied, then the title and, under heading 3111, the message (an
  // empty message leaves it empty); it is shown over the position's result window, which is hidden.
  void ShowSlotMessage(const CStr& message, const CStr& title, int position);
  // Hides the position's shown message page and shows its result window again.
  void ClearSlotMessage(int position);
  bool IsSlotMessageShown(int position) const;
  CReportPageData* GetMessagePage(int position) const;
  // The window shown at the position: a placed table page, else the slot's window (none: kNoWindow).
  platform::win::Hwnd GetPositionWindow(int position) const;

  // Lays out the slot windows in the quadrants of the client size and moves the editor's own controls
  // beside them (by the layout mode). A slot without a window of its own takes the given one.
  void ArrangeWindows(int sizeType, int cx, int cy, const std::array<platform::win::Hwnd, kSlotCount>& windows = {});
  // The slot gets new graph data and a window (an ordinary graph window, a range window or the given
  // one), built through BuildGraph; its axes keep their ranges as the ranges to restore.
  void ResetGraphSlot(int slot, bool live);
  void ResetRangeGraphSlot(int slot, bool live);
  void ResetGraphSlotWithWindow(int slot, bool live, std::shared_ptr<CReportGraphWin> window);
  // Refills the slot's graph data through BuildGraph and makes its window again under the editor.
  void RebuildGraphSlot(int slot);
  // A range or y-range window of the slot shows the range and reports its moves to this part as the slot.
  void SetGraphWindowRange(int slot, double low, double high);

  CReportGraphData* GetGraphData(int slot) const;
  CReportGraphWin* GetSlotWindow(int slot) const;
  SInteractiveLayout& GetLayout() { return m_layout; }
  void SetLayoutMode(int32_t mode) { m_layout.mode = mode; }
  // How far arrangements have moved the editor's own controls.
  platform::win::Point GetControlOffset() const { return m_controlOffset; }
  // The quadrant rectangle of a slot in the last arrangement (empty before the first one).
  platform::win::Rect GetSlotRect(int slot) const;

 protected:
  CHVEditor* GetInteractiveEditor() const { return m_editor; }

 private:
  static bool IsSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
  struct SPage {
    int position = -1;
    double fraction = 0.5;
    bool shown = false;
    std::unique_ptr<CReportPageData> page;
    std::unique_ptr<CReportPageWin> window;
  };
  SPage* TablePage(int page);
  const SPage* TablePage(int page) const;
  void RefillTablePage(int page);

  CHVEditor* m_editor;
  platform::win::Point m_controlOffset{};
  SInteractiveLayout m_layout{0.64, 0.5, 450, 1};
  SInteractiveArrangement m_arrangement{};
  std::array<bool, kSlotCount> m_live{true, true, true, true};
  std::array<std::shared_ptr<CReportGraphData>, kSlotCount> m_graphs;
  std::array<std::shared_ptr<CReportGraphWin>, kSlotCount> m_windows;
  std::array<SPage, kTablePageCount> m_tables;
  std::array<SPage, kSlotCount> m_messages;
};
