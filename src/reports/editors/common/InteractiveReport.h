// The interactive part of a report type's interactive window: the report type and the isotherm type it
// is shown with, the shared data sets of the run, the range graph (the isotherm in a range-picking
// window on which the report's pressure range and point selection are dragged), the context menu of the
// graph windows and the size of the window remembered under "PhysiReportSize".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graphwin/ReportGraphRangeWin.h"
#include "reports/render/interactive/Interactive.h"

class CContainer;
class CHVEditor;
class CImportedPoreDataSetList;
class CInteractiveSize;
class CIsothermReportType;
class CPressureRange;
class CReportOptionsBase;
class CReportType;
class GADList;

class CInteractiveReport : public CInteractive {
 public:
  using CContext = CReportGraphWin::CCommandExtension;
  using TSelection = CReportGraphRangeWinNotify::TSelection;

  static constexpr int kCmdOverlay = 34025;
  static constexpr int kCmdSelect = 34026;
  static constexpr int kCmdOverlayFiles = 34027;
  static constexpr int kCmdPasteImported = 34028;
  static constexpr int kCmdImportedShown = 34029;
  static constexpr int kCmdImportedDialog = 34030;
  static constexpr int kCmdOptions = 34031;
  static constexpr int32_t kDefaultWidth = 950;
  static constexpr int32_t kDefaultHeight = 700;
  // Posted to the rebuild window: lParam names the container whose view choice is applied again.
  static constexpr unsigned kRebuildMessage = 0x8000 + 3402;

  // The dialog of the imported pore data sets (true when confirmed); none installed: never confirmed.
  using TImportedDataDialog = std::function<bool(CImportedPoreDataSetList& list, CHVEditor* owner)>;
  static void SetImportedDataDialog(TImportedDataDialog dialog);

  CInteractiveReport(CReportType* type, CIsothermReportType* isotherm, std::shared_ptr<GADList> dataSets,
                     CContainer* sizeWindow, CHVEditor* owner, int32_t dialogArgument = 0);
  ~CInteractiveReport() override;
  CInteractiveReport(const CInteractiveReport&) = delete;
  CInteractiveReport& operator=(const CInteractiveReport&) = delete;

  // Runs the isotherm type and draws the range graph with the stored range and point selection, which
  // is applied once; live: every drag move applies the range, else only the release.
  void BuildRangeGraph(bool live);
  // The results of the interactive part, then the range graph for the edited type's instance count.
  void RefreshGraph();
  void RefreshResults() override { RefreshGraph(); }

  // Range window face: every move while live, else only the final one.
  void OnRangeAndSelectionChanged(int id, int final, double low, double high, const TSelection& selection) override {
    OnRangeSelected(id, final, low, high, selection);
  }
  void OnRangeSelected(int index, int final, double low, double high, const TSelection& selection);
  // The report type's own pressure range takes low and high and the data set the selection; the report is
  // recalculated and the owner marked modified.
  virtual void ApplyReportRange(double low, double high, const TSelection& selection);
  void ApplyRange(CPressureRange& range, double low, double high, const TSelection& selection);

  void SetInteractiveMode() override { SetInteractiveMode(true); }
  void SetInteractiveMode(bool on);

  // Context face.
  int AddContextMenuItems(platform::win::Hmenu menu, int position);
  bool OnContextCommand(uintptr_t parameter);
  int AddMenuItems(platform::win::Hmenu menu, int position) override {
    return position + AddContextMenuItems(menu, position);
  }
  bool HandleCommand(int command) override { return OnContextCommand(static_cast<uint32_t>(command)); }
  // Unit face: the range window shows the stored range again, then the results follow.
  void OnUnitSelectionChanged() override;

  CReportGraphData& GetRangeGraph() { return m_rangeGraph; }
  CReportGraphRangeWin* GetGraphWindow() { return m_rangeWindow.get(); }
  CIsothermReportType* GetIsothermReportType() const { return m_isotherm; }
  CReportType* GetEditedReportType() const { return m_type; }
  const std::shared_ptr<GADList>& GetDataSets() const { return m_dataSets; }
  const TSelection& GetPointSelection() const { return m_selection; }
  bool IsFirstSampleCollecting() const;
  bool HasNewPoints() const;
  platform::win::Hwnd GetOwnerFrame() const;
  bool IsPoreReport() const;
  bool IsLive() const { return m_live; }
  bool IsAbsolute() const { return m_absolute; }
  bool IsDesorption() const { return m_desorption; }
  bool IsDualModel() const { return m_dualModel; }

 protected:
  CHVEditor* GetOwnerEditor() const { return GetInteractiveEditor(); }
  // A window whose range follows another choice than its type's id decides absolute pressures itself,
  // before its range graph is built.
  void SetAbsolute(bool absolute) { m_absolute = absolute; }

 private:
  CReportOptionsBase* GetReportOptions() const;
  void MarkOwnerModified();
  // Posts the rebuild of the owner's page: the view choice of its container is applied again once the
  // running handler has returned.
  void PostPageRebuild();
  std::pair<double, double> StoredRange() const;

  CReportType* m_type;
  CIsothermReportType* m_isotherm;
  std::shared_ptr<GADList> m_dataSets;
  TSelection m_selection;
  int32_t m_dialogArgument;
  bool m_live = false;
  bool m_desorption = false;
  bool m_absolute = false;
  bool m_dualModel = false;
  bool m_applyingStored = false;
  bool m_contextAdded = false;
  CReportGraphData m_rangeGraph;
  std::shared_ptr<CReportGraphRangeWin> m_rangeWindow;
  std::unique_ptr<CInteractiveSize> m_size;
};
