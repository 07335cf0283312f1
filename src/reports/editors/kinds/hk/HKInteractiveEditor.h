// The interactive window of the Horvath-Kawazoe report: the cumulative and differential pore volume of
// each data set, the summary rows, the isotherm range graph on which the report's pressure range is
// dragged, and the option fields of the report (without its part list).
#pragma once

#include <cstdint>
#include <memory>

#include "reports/editors/common/InteractiveReport.h"
#include "reports/editors/kinds/hk/HKEditors.h"

class CHKInteractiveEditor : public CHKEditor, public CInteractiveReport {
 public:
  static constexpr int kGraphSlot = 0;
  static constexpr int kTablePosition = 2;
  static constexpr int kRangePosition = 3;

  CHKInteractiveEditor(CHKReportType& type, CIsothermReportType* isotherm, std::shared_ptr<GADList> dataSets,
                       CContainer* container);
  ~CHKInteractiveEditor() override;

  // The run over the data sets, the pore volume curves and the refresh of the interactive part.
  void Recalculate() override;
  void RefreshResults() override { Recalculate(); }
  void BuildGraph(int slot, CReportGraphData& graph) override;
  void UpdateGraph(int slot, CReportGraphData& graph) override;
  void FillResultTable(int page, CReportPageData& table) override;
  void OnSizeChanged(int type, int cx, int cy) override;

 private:
  CHKReportType& m_hk;
  bool m_open = false;
};

// The window face of the HK type.
bool OpenHKInteractiveEditor(CReportType& type, const SInteractiveEditorArgs& args);
