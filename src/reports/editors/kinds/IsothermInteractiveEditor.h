// The interactive window of the isotherm report: the free-space form of the sample's collected data with
// the interactive plot type, the summary item, the sample mass, the isotherm on a linear and on a
// logarithmic pressure scale with a marker that picks the summary item's relative pressure on a measured
// point, and the summary report's table.
#pragma once

#include <cstdint>
#include <memory>

#include "conditions/editors/tables/GasCollFreespaceEditor.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "reports/editors/common/InteractiveReport.h"
#include "reports/render/graphwin/ReportGraphWinNotify.h"

class CGasAdsCollectedData;
class CGasAdsSample;
class CSummaryReportType;
template <typename T>
class CHVNumericEditField;

class CIsothermInteractiveEditor : public CGasCollFreespaceEditor,
                                   public CInteractiveReport,
                                   public CReportGraphPointWinNotify {
 public:
  static constexpr int kPoAndTButton = 121;
  static constexpr int kImportTextButton = 122;
  static constexpr int kImportClipboardButton = 124;
  static constexpr int kSampleMassField = 4002;
  static constexpr int kPlotTypeFirst = 12200;
  static constexpr int kPlotTypeLast = 12201;
  static constexpr int kSummaryItemFirst = 12202;
  static constexpr int kSummaryItemLast = 12204;
  static constexpr int kLinearSlot = 0;
  static constexpr int kLogSlot = 2;
  static constexpr int kTablePosition = 3;
  // The marker's place when the summary item has no pressure: the first point's times 2/pi.
  static constexpr double kDefaultPressureFactor = 0.6366197730950255;

  CIsothermInteractiveEditor(CIsothermReportType& type, CSummaryReportType& summary, CGasAdsSample& sample,
                             std::shared_ptr<GADList> dataSets, CContainer* container);
  ~CIsothermInteractiveEditor() override;

  // Runs the isotherm and summary types, refreshes the results and places the marker.
  void Recalculate() override;
  void RefreshResults() override { Recalculate(); }
  void OnSizeChanged(int type, int cx, int cy) override;
  void BuildGraph(int slot, CReportGraphData& graph) override { EmitIsotherm(slot, graph, false); }
  void UpdateGraph(int slot, CReportGraphData& graph) override { EmitIsotherm(slot, graph, true); }
  void FillResultTable(int page, CReportPageData& table) override;
  void OnUnitSelectionChanged() override;

  // The marker dragged (while moving and when dropped alike): the summary item takes the measured point
  // nearest to x (or the default pressure when that lies nearer).
  void OnPointMoved(int index, int final, double value) override;
  void OnPointPicked(int index, int final, double value) { OnPointMoved(index, final, value); }

  int16_t GetSummaryItem() const { return m_summaryItem; }
  void SetSummaryItem(int16_t item) { m_summaryItem = item; }
  double GetDefaultSummaryPressure() const { return m_defaultPressure; }
  // The summary item's pressure (0 when it has none of its own).
  double GetSummaryPressure() const;
  int GetFillStatus() const { return m_fillStatus; }

 protected:
  void OnFreeSpaceChanged() override;

 private:
  void EmitIsotherm(int slot, CReportGraphData& graph, bool curvesOnly);
  void Refill();
  bool OnPlotTypeChanged(zEvent*);
  bool OnSampleMassChanged(zEvent*);
  bool OnPoAndT(zEvent*);
  bool OnImportText(zEvent*);
  bool OnImportClipboard(zEvent*);
  bool AfterImport(int imported);

  CIsothermReportType& m_isothermType;
  CSummaryReportType& m_summary;
  CGasAdsSample& m_sample;
  CGasAdsCollectedData* m_collected;
  int16_t m_summaryItem = 0;
  double m_defaultPressure = 0.0;
  int m_fillStatus = 0;
  DSampleMass m_mass;
  bool m_building = true;
};

// Installs the isotherm type's interactive window in the face table.
void InstallIsothermInteractiveEditorFace();
