// CGasAnalysisStateGraphView: the live isotherm graph of a running or finished analysis: one curve per
// port from the collected data of the port's sample, rebuilt whenever that data changes; relative or
// absolute pressure on a linear or logarithmic x axis, and the thermal-transpiration correction where the
// product has it, kept per unit in the profile ("LiveGraphPressMode", "LiveGraphPressScale",
// "LiveGraphThermTrans"), changed in the options dialog 5530, opened from the graph's context menu (or
// the analysis header's graph-options button).
#pragma once

#include <cstdint>

#include "foundation/numbers/UnitSelection.h"
#include "reports/render/graphwin/ReportGraphWin.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "scripts/reports/LiveGraphBase.h"

class CGasReviewState;
class CGasAdsSample;

class CGasAnalysisStateGraphView : public CLiveGraphBase,
                                   public CUnitSelectionChangeNotify,
                                   public CCollectedDataListener,
                                   public CReportGraphWin::CCommandExtension {
 public:
  static constexpr uint32_t kOptionsTemplate = 5530;
  static constexpr int kThermTransCheck = 12801;
  static constexpr int kAbsoluteRadio = 12802;
  static constexpr int kRelativeRadio = 12803;
  static constexpr int kLinearRadio = 12804;
  static constexpr int kLogarithmicRadio = 12805;
  static constexpr uint32_t kThermTransCapability = 8212;
  static constexpr uint32_t kPortLegendCapability = 1045;
  static constexpr uint32_t kTextRelativeAxis = 5500;
  static constexpr uint32_t kTextAbsoluteAxis = 8121;
  static constexpr uint32_t kTextQuantityAxis = 5502;
  static constexpr uint32_t kTextPortLegend = 6891;
  static constexpr uint32_t kTextGraphOptions = 2741;
  // The context menu's options item, past the graph window's own commands.
  static constexpr int kCmdGraphOptions = CReportGraphWin::kCmdLast + 1;
  // The code an open options dialog ends with when the graph goes.
  static constexpr int kClosedCode = 8;

  CGasAnalysisStateGraphView(CHVViewFrame* parent, CGasReviewState* state, const platform::win::Rect& rect);
  ~CGasAnalysisStateGraphView() override;

  void OnDataChanged() override { RebuildCurves(); }
  void ShowOptionsDialog() override;
  void LoadSettings() override;
  void SaveSettings() override;
  void RebuildCurves() override;
  void OnCollectedDataChanged(CGasAdsCollectedData&) override { RebuildCurves(); }
  // The points are kept in display units: a new unit rebuilds them.
  void OnUnitSelectionChanged() override { RebuildCurves(); }
  void DetachFromCollectedData();
  // The step goes before the view: the samples are left and the step is no longer reached.
  void ForgetState();
  // Context menu: the options item first.
  int AddMenuItems(platform::win::Hmenu menu, int position) override;
  bool HandleCommand(int command) override;

  // 1 relative pressure, 0 absolute.
  int32_t GetPressureMode() const { return m_pressureMode; }
  int32_t GetLogarithmic() const { return m_logarithmic; }
  bool GetThermalTranspiration() const { return m_thermTrans != 0; }
  bool IsThermalTranspirationSupported() const { return m_thermSupported != 0; }
  // The options the dialog would apply (also what a test sets before applying them).
  void ApplyOptions(bool thermTrans, int32_t pressureMode, int32_t logarithmic);
  bool IsOptionsDialogOpen() const { return m_dialog != nullptr; }
  platform::win::Hwnd GetOptionsDialogWindow() const;

 protected:
  platform::win::LResult OnViewMessage(const platform::win::MessageCall& call) override;

 private:
  void SetAxisTitles();
  void BuildPortCurve(CGasAdsSample& sample);
  // Listens to every loaded port's collected data (once each), also to samples loaded since.
  void AttachToCollectedData();

  CGasReviewState* m_state;
  int32_t m_pressureMode = 0;
  int32_t m_logarithmic = 0;
  uint16_t m_thermTrans = 0;
  uint8_t m_thermSupported = 1;
  class COptionsDialog;
  COptionsDialog* m_dialog = nullptr;
  // Set when the graph goes while its options dialog runs.
  bool* m_gone = nullptr;
};
