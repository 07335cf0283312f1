// The interactive window of the BJH and Dollimore-Heal report types: the calculation options of the page
// (without the pore-size range fields and the report-part list) beside two result graphs, the pore
// volumes (slot 0) and the pore areas (slot 2), and the range graph of the isotherm. The pore-size range
// is dragged on either result graph, in display units; every change recalculates the report.
#pragma once

#include <cstdint>
#include <memory>

#include "reports/editors/common/InteractiveReport.h"
#include "reports/editors/kinds/bjh/BJHEditors.h"

class CBJHInteractiveEditor : public CBJHEditor, public CInteractiveReport {
 public:
  static constexpr int kVolumeSlot = 0;
  static constexpr int kAreaSlot = 2;
  static constexpr int kRangeGraphPosition = 3;
  static constexpr int kSizeAxis = 1;

  // 5451 for the BJH types, 5460 for the Dollimore-Heal types.
  static uint32_t TemplateFor(const CBJHBaseReportType& type);

  CBJHInteractiveEditor(uint32_t templateId, CBJHBaseReportType& type, CIsothermReportType* isotherm,
                        std::shared_ptr<GADList> dataSets, CContainer* container);
  ~CBJHInteractiveEditor() override;

  // The instance count over the data sets, the type's run, then the refresh of the interactive part.
  void Recalculate() override;
  void RefreshResults() override { Recalculate(); }
  void OnSizeChanged(int type, int cx, int cy) override;

  // The pore-size range dragged on a result graph (display units): stored in angstroms within the size
  // limits; both result graphs show the dragged range.
  void OnRangeChosen(int slot, double low, double high) override;
  // The type's graph of the slot with its curves; the size axis fixed.
  void BuildGraph(int slot, CReportGraphData& graph) override;
  // The curves only.
  void UpdateGraph(int slot, CReportGraphData& graph) override;
  // Both result graphs show the stored range in the new units, then the range graph and the results follow.
  void OnUnitSelectionChanged() override;

  // The stored pore-size range in display units.
  std::pair<double, double> GetDisplayRange() const;

 private:
  static bool IsResultSlot(int slot) { return slot == kVolumeSlot || slot == kAreaSlot; }
  void ShowRangeOnGraphs(double low, double high);
  // The logarithmic size axis as the whole decades around the data and the stored range, kept while the
  // curves are refilled: a range dragged narrower can be dragged wider again.
  void FixSizeAxis(CReportGraphData& graph) const;

  CBJHBaseReportType& m_bjh;
};
