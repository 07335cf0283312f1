// The interactive windows of the BET, Langmuir, t-plot and alpha-s report types: a page of the sample's
// window that shows the type's result graphs, its result table and the range graph of the isotherm. The
// result range (BET fit range, Langmuir pressure limits, thickness range, alpha-s range) is dragged on
// the result graphs; every change recalculates the report.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "reports/editors/common/InteractiveReport.h"
#include "ui/editors/Editor.h"

class CAlphaSReportType;
class CBETReportType;
class CLangmuirReportType;
class CReportDataItemBase;
class CTPlotReportType;

// The window of one kind: the option fields its form holds, the graph slots the kind fills, the result
// range on them, table page 1 and the position of the range graph.
class CKindInteractiveEditor : public CHVEditor, public CInteractiveReport {
 public:
  CKindInteractiveEditor(uint32_t templateId, CReportType& type, CIsothermReportType* isotherm,
                         std::shared_ptr<GADList> dataSets, CContainer* container);
  ~CKindInteractiveEditor() override;

  // The instance count over the data sets, the type's run, then the refresh of the interactive part.
  void Recalculate() override;
  void RefreshResults() override { Recalculate(); }
  void OnSizeChanged(int type, int cx, int cy) override;

  // The result range dragged on a range slot: stored in the type, shown by the other range slots.
  void OnRangeChosen(int slot, double low, double high) override;
  // The slot's graph as the kind's part builds it; an update takes its curves only, so that the axes
  // the user sees (and drags on) stay.
  void BuildGraph(int slot, CReportGraphData& graph) override { EmitSlotGraph(slot, graph, false); }
  void UpdateGraph(int slot, CReportGraphData& graph) override { EmitSlotGraph(slot, graph, true); }
  void FillResultTable(int page, CReportPageData& table) override;

  virtual std::pair<double, double> GetResultRange() const = 0;
  const std::vector<int>& GetRangeSlots() const { return m_rangeSlots; }
  int GetRangeGraphPosition() const { return m_rangePosition; }

 protected:
  // Runs the report once, places table page 1, makes the range slots and the other graph slots and
  // builds the range graph (live).
  void Open(const std::vector<int>& rangeSlots, const std::vector<int>& otherSlots, int tablePosition,
            int rangePosition);
  virtual void SetResultRange(double low, double high) = 0;
  // The option fields the form holds (by control id; a missing one is passed over): a click of a radio
  // group or button and a valid keystroke in a number field rerun the report.
  void RerunOnChange(std::initializer_list<int> ids);
  // The part the slot shows, emitted on the page; none for a slot the kind does not use.
  virtual CReportDataItemBase* EmitSlotPart(int slot, CReportPageData& page) = 0;
  virtual void EmitTable(CReportPageData& page) = 0;
  const GADList* DataSets() const { return GetDataSets().get(); }

 private:
  void EmitSlotGraph(int slot, CReportGraphData& graph, bool curvesOnly);
  void Arrange();
  bool OnOptionChanged(zEvent*);

  CReportType& m_type;
  std::vector<int> m_rangeSlots;
  int m_rangePosition = 3;
};

class CBETInteractiveEditor : public CKindInteractiveEditor {
 public:
  static constexpr uint32_t kTemplateId = 5452;
  CBETInteractiveEditor(CBETReportType& type, CIsothermReportType* isotherm, std::shared_ptr<GADList> dataSets,
                        CContainer* container);
  std::pair<double, double> GetResultRange() const override;

 protected:
  void SetResultRange(double low, double high) override;
  CReportDataItemBase* EmitSlotPart(int slot, CReportPageData& page) override;
  void EmitTable(CReportPageData& page) override;

 private:
  CBETReportType& m_bet;
};

class CLangmuirInteractiveEditor : public CKindInteractiveEditor {
 public:
  static constexpr uint32_t kTemplateId = 5453;
  CLangmuirInteractiveEditor(CLangmuirReportType& type, CIsothermReportType* isotherm,
                             std::shared_ptr<GADList> dataSets, CContainer* container);
  std::pair<double, double> GetResultRange() const override;

 protected:
  void SetResultRange(double low, double high) override;
  CReportDataItemBase* EmitSlotPart(int slot, CReportPageData& page) override;
  void EmitTable(CReportPageData& page) override;

 private:
  CLangmuirReportType& m_langmuir;
};

class CTPlotInteractiveEditor : public CKindInteractiveEditor {
 public:
  static constexpr uint32_t kTemplateId = 5450;
  CTPlotInteractiveEditor(CTPlotReportType& type, CIsothermReportType* isotherm, std::shared_ptr<GADList> dataSets,
                          CContainer* container);
  std::pair<double, double> GetResultRange() const override;

 protected:
  void SetResultRange(double low, double high) override;
  CReportDataItemBase* EmitSlotPart(int slot, CReportPageData& page) override;
  void EmitTable(CReportPageData& page) override;

 private:
  CTPlotReportType& m_tplot;
};

class CAlphaSInteractiveEditor : public CKindInteractiveEditor {
 public:
  static constexpr uint32_t kTemplateId = 5463;
  CAlphaSInteractiveEditor(CAlphaSReportType& type, CIsothermReportType* isotherm, std::shared_ptr<GADList> dataSets,
                           CContainer* container);
  std::pair<double, double> GetResultRange() const override;

 protected:
  void SetResultRange(double low, double high) override;
  CReportDataItemBase* EmitSlotPart(int slot, CReportPageData& page) override;
  void EmitTable(CReportPageData& page) override;

 private:
  CAlphaSReportType& m_alphaS;
};

// Installs the interactive window of each of the four types in the face table.
void InstallInteractiveEditorFaces();
