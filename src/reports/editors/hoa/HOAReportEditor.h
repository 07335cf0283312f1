// The heat-of-adsorption editor: the isotherm list with its add and remove buttons, the number of
// isostere quantities, the printed parts, and four graph panes left of the form (heat, isotherms on a
// linear pressure axis, isosteres, isotherms on a logarithmic pressure axis). The isotherm panes are
// y-range windows: the range dragged on either is the quantity range of the isosteres, and the other
// pane takes it too; every change recalculates the report and rebuilds the panes.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/interactive/Interactive.h"
#include "ui/editors/Editor.h"

class CHOAReport;
class CInteractiveSize;
template <typename T>
class CHVNumericEditField;
struct zEvent;

namespace NGasNotebook {
class CIsothermGrid;
}  // namespace NGasNotebook

class CHOAReportEditor : public CHVEditor, public CInteractive {
 public:
  static constexpr uint32_t kTemplateId = 5262;
  static constexpr int kGrid = 120;
  static constexpr int kAddButton = 121;
  static constexpr int kRemoveButton = 2164;
  static constexpr int kCountField = 170;
  static constexpr int kTableCheck = 125;
  static constexpr int kIsostereCheck = 126;
  static constexpr int kHeatCheck = 127;
  static constexpr int kPaneCount = 4;
  static constexpr uint16_t kMinCount = 2;
  static constexpr uint16_t kMaxCount = 1000;

  CHOAReportEditor(CHOAReport& report, platform::win::Hwnd parent, uint32_t templateId = kTemplateId);
  // The editor as the page of the notebook's container, which owns it.
  CHOAReportEditor(CHOAReport& report, CContainer* container, uint32_t templateId = kTemplateId);
  ~CHOAReportEditor() override;

  // The panes fill the size left of the form.
  void OnSizeChanged(int type, int cx, int cy) override;
  // Recalculates and rebuilds the panes; a failed calculation leaves its texts in the report's errors.
  void Refresh();
  // The user changed the y range of isotherm pane 1 or 3: new quantities over it, the other isotherm
  // pane takes the same range.
  void OnQuantityRangeChanged(int pane, double low, double high);
  void SetUpPaneGraph(int pane, CReportGraphData& graph);
  void BuildPaneGraph(int pane, CReportGraphData& graph);
  bool OnAddIsotherms();
  bool OnRemoveIsotherm();
  bool OnQuantityCountChanged();
  void OnUnitSelectionChanged() override;

  // Interactive part.
  void OnRangeChosen(int pane, double low, double high) override { OnQuantityRangeChanged(pane, low, high); }
  void BuildGraph(int pane, CReportGraphData& graph) override { SetUpPaneGraph(pane, graph); }
  void UpdateGraph(int pane, CReportGraphData& graph) override { BuildPaneGraph(pane, graph); }
  void SetInteractiveMode() override { m_interactive = true; }

  CReportGraphData& GetPane(int pane) { return *GetGraphData(pane); }
  bool IsInteractiveMode() const { return m_interactive; }
  // The y range shown by pane 1 or 3.
  std::pair<double, double> GetPaneRange(int pane) const;
  uint16_t GetQuantityCount() const { return m_count; }
  void SetQuantityCount(uint16_t count) { m_count = count; }
  NGasNotebook::CIsothermGrid* GetGrid() const { return m_grid; }
  CHVNumericEditField<unsigned short>* GetCountField() const { return m_countField; }
  CHOAReport& GetReport() const { return m_report; }

 private:
  void Build();
  bool OnAddEvent(zEvent*) { return OnAddIsotherms(); }
  bool OnRemoveEvent(zEvent*) { return OnRemoveIsotherm(); }
  bool OnCountEvent(zEvent*) { return OnQuantityCountChanged(); }

  CHOAReport& m_report;
  NGasNotebook::CIsothermGrid* m_grid = nullptr;
  CHVNumericEditField<unsigned short>* m_countField = nullptr;
  std::unique_ptr<CInteractiveSize> m_size;
  uint16_t m_count = 0;
  bool m_interactive = false;
};
