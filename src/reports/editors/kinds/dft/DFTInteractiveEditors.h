// The interactive windows of the DFT report types: the option fields of the type beside three graphs, the
// isotherm with its pressure range and point selection, the DFT result graph and the goodness of fit over
// the smoothing values with a marker on the chosen one. A calculation runs as steps: one at once, the rest
// one per idle pass through an entry of the DFT calculation queue, and the window redraws after each.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/runtime/InterruptQueue.h"
#include "reports/editors/common/InteractiveReport.h"
#include "reports/editors/kinds/dft/DFTEditors.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graphwin/ReportGraphWinNotify.h"

class CDFTInteractiveBase;
class GAD;
class CReportGraphPointWin;
class CReportGraphWin;

namespace NDFTWindows {
inline constexpr int kIsothermSelectionFirst = 130;
inline constexpr int kIsothermSelectionLast = 131;
// Quadrants of the three graph windows; the option fields take the top right one.
inline constexpr int kRangePosition = 0;
inline constexpr int kResultPosition = 2;
inline constexpr int kSmoothingPosition = 3;
}  // namespace NDFTWindows

// The queue the DFT windows step their calculations in, made on first use and served by the idle pass.
CInterruptQueue& GetDFTCalculationQueue();

// One step per idle pass until the type's calculations are complete or a step fails; the window redraws
// after each step.
class CDFTCalculationInterupt : public CInteruptFunc {
 public:
  CDFTCalculationInterupt(CDFTInteractiveBase& window, CDFTReportType& type, const GADList& dataSets)
      : m_window(window), m_type(type), m_dataSets(dataSets) {}
  CInteruptFunc* Run() override;

 private:
  // The window forgets this entry, which deletes itself.
  CInteruptFunc* Finish();

  CDFTInteractiveBase& m_window;
  CDFTReportType& m_type;
  const GADList& m_dataSets;
};

class CDFTInteractiveBase : public CDFTReportEditor, public CInteractiveReport, public CReportGraphPointWinNotify {
 public:
  using TSelection = CInteractiveReport::TSelection;
  using CInteractive::OnRangeChanged;
  using CInteractiveReport::ApplyRange;

  ~CDFTInteractiveBase() override;

  // Starts the calculation when the type holds none, then redraws.
  void Recalculate() override;
  void RefreshResults() override { Recalculate(); }
  void OnSizeChanged(int type, int cx, int cy) override;

  // Model and regularization editors: a model or reference change recalculates (the calcs were reset), an
  // edited smoothing value computes the dropped sweep entry again, another choice only redraws.
  void OnModelChange() override { Recalculate(); }
  void OnUserRegChange() override;
  void OnRegChange() override { Redraw(); }

  // The goodness of fit over the smoothing values and its marker, the chosen sweep entry, the result graph.
  virtual void Redraw();
  // One step at once, the rest queued (any queued one is cancelled first).
  void StartCalculation();
  // Removes the queued calculation; nothing when it has ended.
  void CancelCalculation();

  // The smoothing marker moved: the regularization takes the sweep entry nearest to it.
  void OnPointMoved(int index, int final, double value) override;
  // The range window: only a final change applies the range, marks the points and recalculates.
  void OnRangeAndSelectionChanged(int id, int final, double low, double high, const TSelection& flags) override {
    OnRangeChanged(id, final, low, high, flags);
  }
  void OnRangeChanged(int id, int final, double low, double high, const TSelection& flags);
  virtual void ApplyRange(double low, double high, const TSelection& flags) = 0;
  virtual void BuildIsothermGraph() = 0;

  CDFTReportType& GetDFTType() const { return m_dft; }
  CDFTCalculationInterupt* GetPendingCalculation() const { return m_pending; }
  CReportGraphData& GetResultGraph() { return m_resultGraph; }
  CReportGraphData& GetSmoothingGraph() { return m_smoothingGraph; }
  CReportGraphWin* GetResultWindow() const { return m_resultWindow.get(); }
  CReportGraphPointWin* GetMarkerWindow() const { return m_markerWindow.get(); }

 protected:
  CDFTInteractiveBase(uint32_t templateId, CDFTReportType& type, CIsothermReportType* isotherm,
                      std::shared_ptr<GADList> dataSets, CContainer* container);
  // After the subclass's own fields: the result windows and the isotherm graph, the attached fields, the
  // reset calculations and the layout.
  void Open(uint32_t templateId);
  void SetUpIsothermAxes();
  bool HasIsothermGraph();
  GAD* FirstDataSet() const;
  // Marks the points of the curve in [low, high]: masked by the flags, or by range alone without them.
  void MarkCurve(size_t curve, double low, double high, const TSelection* flags);
  void RepaintIsotherm();
  // Applying the stored range while the window is built marks nothing modified.
  void ApplyCommon();

  CDFTReportType& m_dft;
  TSelection m_adsorptionFlags;
  TSelection m_desorptionFlags;
  bool m_building = true;

 private:
  friend class CDFTCalculationInterupt;
  void CreateResultWindows();
  void AddWindow(CReportGraphWin& window, CReportGraphData& graph);

  CDFTCalculationInterupt* m_pending = nullptr;
  CReportGraphData m_resultGraph;
  std::shared_ptr<CReportGraphWin> m_resultWindow;
  CReportGraphData m_smoothingGraph;
  std::shared_ptr<CReportGraphPointWin> m_markerWindow;
};

// The pore-size and surface-energy window (template 5457): the branch chosen on the window.
class CDFTSingleInteractiveEditor : public CDFTInteractiveBase {
 public:
  static constexpr uint32_t kTemplateId = NDFTFaces::kSingleWindowTemplate;
  CDFTSingleInteractiveEditor(CDFTReportType& type, CIsothermReportType* isotherm, std::shared_ptr<GADList> dataSets,
                              CContainer* container);

  void Redraw() override;
  void ApplyRange(double low, double high, const TSelection& flags) override;
  void BuildIsothermGraph() override;
  bool OnBranchChanged(zEvent* event) override;

 private:
  // Curve 0 the branch's points, with both branches curve 1 the adsorption points below curve 0's highest
  // pressure, then the fitted curve.
  void AddIsothermCurves();
  void UpdateFittedCurve();
  void ReadPointFlags();
  TSelection& BranchFlags();
};

// The dual-model window (template 5469): the range edits the sample's or the reference sample's isotherm.
class CDFTDualInteractiveEditor : public CDFTInteractiveBase {
 public:
  enum EIsothermSelection : uint16_t { kSampleIsotherm = 0, kReferenceIsotherm = 1 };
  static constexpr uint32_t kTemplateId = NDFTFaces::kDualWindowTemplate;
  CDFTDualInteractiveEditor(CDFTReportType& type, CIsothermReportType* isotherm, std::shared_ptr<GADList> dataSets,
                            CContainer* container);

  void Redraw() override;
  void ApplyRange(double low, double high, const TSelection& flags) override;
  void BuildIsothermGraph() override;
  bool OnIsothermSelectionChanged(zEvent* event);
  uint16_t GetIsothermSelection() const { return m_selection; }

 private:
  // The curve the range marks: the reference isotherm (curve 2) by range alone, else the sample's curve 0.
  void MarkSelectedCurve(double low, double high, const TSelection& flags);

  uint16_t m_selection = kSampleIsotherm;
};

// The type's interactive window as a page of the container; false when none could be made.
bool OpenDFTInteractiveEditor(CReportType& type, const SInteractiveEditorArgs& args);
