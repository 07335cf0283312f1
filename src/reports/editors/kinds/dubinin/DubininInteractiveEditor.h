// The interactive window of the Dubinin report, one per method (Radushkevich or Astakhov): the method's
// transform plot, on which the method's point range is dragged on the transformed pressure axis, the
// method's results, the isotherm range graph and the fields of the exponent and affinity coefficients.
#pragma once

#include <cstdint>
#include <memory>

#include "reports/editors/common/InteractiveReport.h"
#include "reports/editors/kinds/dubinin/DubininEditors.h"

class CDubininInteractiveEditor : public DubininEditor, public CInteractiveReport {
 public:
  static constexpr int kTransformSlot = 0;
  static constexpr int kTablePosition = 2;
  static constexpr int kRangePosition = 3;

  CDubininInteractiveEditor(uint32_t templateId, CDubininReportType& type, int method, CIsothermReportType* isotherm,
                            std::shared_ptr<GADList> dataSets, CContainer* container);
  ~CDubininInteractiveEditor() override;

  int GetMethod() const { return m_method; }
  // 2 for the Radushkevich method; for the Astakhov method the exponent of the latest fit (2 without one).
  double GetAxisExponent() const;
  // The method's range on the transform plot: x of its maximum to x of its minimum.
  void PlaceMethodRange();

  // The run over the data sets, the refresh of the interactive part and, for the Astakhov method, the
  // range on the axis of the new exponent.
  void Recalculate() override;
  void RefreshResults() override { Recalculate(); }
  void ApplyReportRange(double low, double high, const TSelection& selection) override;
  void OnRangeChosen(int slot, double low, double high) override;
  void BuildGraph(int slot, CReportGraphData& graph) override;
  void UpdateGraph(int slot, CReportGraphData& graph) override;
  void FillResultTable(int page, CReportPageData& table) override;
  void OnSizeChanged(int type, int cx, int cy) override;

 private:
  bool IsAstakhov() const { return m_method == NDubininFaces::kAstakhovMethod; }

  CDubininReportType& m_dubinin;
  int m_method;
  bool m_open = false;
};

// The window face of the Dubinin type.
bool OpenDubininInteractiveEditor(CReportType& type, const SInteractiveEditorArgs& args);
