// The interactive window of one part of the gas-adsorption user report: the first two graphs and the first
// summary of the part's script (or a message where it made none) beside the isotherm range graph, on which
// the part's pressure range is dragged. While the window exists report runs of the type run this part alone.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "python/gasads/UDRGasType.h"
#include "reports/editors/common/InteractiveReport.h"
#include "ui/editors/Editor.h"

class CReportPageWin;
struct SInteractiveEditorArgs;

namespace NGasAds {

class CUDRInteractiveEditor : public CHVEditor, public CInteractiveReport {
 public:
  static constexpr uint32_t kTemplateId = 1352;
  static constexpr uint32_t kNoGraphText = 3058;
  static constexpr uint32_t kNoSummaryText = 3059;
  // The quadrants: the first graph, the summary table, the second graph and the range graph.
  static constexpr int kFirstGraphSlot = 0;
  static constexpr int kTablePosition = 1;
  static constexpr int kSecondGraphSlot = 2;
  static constexpr int kRangePosition = 3;

  // Runs the part once and lays out its panes; a part index above 4 makes no panes.
  CUDRInteractiveEditor(CUDRType& type, CIsothermReportType* isotherm, std::shared_ptr<GADList> dataSets, int part,
                        CContainer* container);
  // The part is no longer shown: the next report runs all parts again.
  ~CUDRInteractiveEditor() override;

  // The part's script run again over the data sets, then the panes refreshed.
  void Recalculate() override;
  void RefreshResults() override { Recalculate(); }
  void BuildGraph(int slot, CReportGraphData& graph) override;
  void UpdateGraph(int slot, CReportGraphData& graph) override;
  void FillResultTable(int page, CReportPageData& table) override;
  void OnSizeChanged(int type, int cx, int cy) override;
  // The dragged range goes to the part's pressure range (and the range the range graph shows).
  void ApplyReportRange(double low, double high, const TSelection& selection) override;

  int GetPart() const { return m_part; }
  // The window of the message that stands in for the pane at the position (0 to 2); null where the pane has
  // content.
  CReportPageWin* GetMessageWindow(int position) const;

 private:
  struct SMessage {
    std::unique_ptr<CReportPageData> page;
    std::unique_ptr<CReportPageWin> window;
  };
  // The graph record a slot shows: the part's first for slot 0, its second for slot 2.
  std::shared_ptr<SUDRGraph> GraphOfSlot(int slot) const;
  void ShowMessage(int position, uint32_t textId);

  CUDRType& m_type;
  std::shared_ptr<CUDRSubReport> m_results;
  std::shared_ptr<SUDRConfig> m_config;
  int m_part;
  bool m_open = false;
  std::array<SMessage, 3> m_messages;
};

// The window face of the type: the interactive entry's part in the container's page.
bool OpenUDRInteractiveEditor(CReportType& type, const SInteractiveEditorArgs& args);

}  // namespace NGasAds
