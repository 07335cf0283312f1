// The interactive window of the differential hysteresis report: the model and regularization choices,
// the scan selection and the contour and legend boxes beside the map (contours or density), the scans'
// distributions and the scans' isotherms. Every change recalculates the report and redraws the three graphs;
// a graph without a result shows why under the heading of the window's messages.
#pragma once

#include <cstdint>
#include <memory>

#include "reports/editors/common/InteractiveReport.h"
#include "reports/editors/kinds/dft/HysteresisEditors.h"

template <typename T>
class CHVComboBoxTypedField;

class CDiffHysteresisInteractiveEditor : public CDiffHysteresisReportEditor, public CInteractiveReport {
 public:
  static constexpr uint32_t kTemplateId = 5104;
  static constexpr int kScanSelection = 100;
  static constexpr int kContourMode = 105;
  static constexpr int kLegend = 106;
  static constexpr int kMapSlot = 0;
  static constexpr int kScansSlot = 2;
  static constexpr int kIsothermSlot = 3;
  static constexpr uint32_t kAllScansText = 8885;

  CDiffHysteresisInteractiveEditor(CDiffHysteresisReport& report, std::shared_ptr<GADList> dataSets,
                                   CContainer* container);
  ~CDiffHysteresisInteractiveEditor() override;

  // The report's run over the data sets, the scan list filled again, then the graphs.
  void Recalculate() override;
  void RefreshResults() override { Recalculate(); }
  void ModelSpecChanged() override { Recalculate(); }
  bool AttachFields() override;
  void OnSizeChanged(int type, int cx, int cy) override;
  void BuildGraph(int slot, CReportGraphData& graph) override { FillSlot(slot, graph); }
  void UpdateGraph(int slot, CReportGraphData& graph) override { FillSlot(slot, graph); }

  // Items: string 8885 (0, every scan), then "1" to the number of scan results; the selection's item
  // selected. A selection no longer listed falls back to every scan.
  void FillScanList();

  int32_t GetScanSelection() const { return m_scanSelection; }
  bool IsContourMode() const { return m_contourMode; }
  bool IsLegendShown() const { return m_legend; }

 private:
  bool OnOwnFieldChanged(zEvent*);
  void FillSlot(int slot, CReportGraphData& graph);
  void FillMapSlot(CReportGraphData& graph);
  void FillScansSlot(CReportGraphData& graph);
  void FillIsothermSlot(CReportGraphData& graph) const;

  CDiffHysteresisReport& m_hysteresis;
  CHVComboBoxTypedField<int32_t>* m_scanList = nullptr;
  int32_t m_scanSelection = 0;
  bool m_contourMode = true;
  bool m_legend = false;
  bool m_building = true;
};

// Installs the window in the face table of the differential hysteresis type.
void InstallDiffHysteresisInteractiveEditorFace();
