// One graph part of a DFT report: a distribution quantity against pore width (or adsorption energy),
// with the overlays, the imported pore data sets or a second quantity on a second axis.
#pragma once

#include <cstdint>

#include "reports/pore/dft/DFTSubReports.h"
#include "reports/render/graph/GraphAxisOptions.h"

struct SReportCurve;

class CDFTResultGraph : public CDFTSubReport {
 public:
  enum EType : uint16_t {
    kNoSecond = 0,
    kOverlays = 1,
    kCumulativeArea = 2,
    kIncrementalArea = 3,
    kAreaPerLogWidth = 4,
    kCumulativeVolume = 5,
    kIncrementalVolume = 6,
    kVolumePerLogWidth = 7,
    kImportedData = 8,
    kAreaPerWidth = 9,
    kVolumePerWidth = 10,
  };
  enum EPlotType : uint16_t { kLines = 0, kBars = 1 };
  static constexpr int kEditorTemplate = 5286;
  static constexpr int kPlotStyleFirstId = 101;
  static constexpr int kSecondCurveId = 105;
  static constexpr int kXAxisFirstId = 110;
  static constexpr int kYAxisFirstId = 120;

  CDFTResultGraph(int32_t modelKind, uint16_t primaryType, CDFTReportType* owner);

  void SetDefaults() override;
  uint8_t GetVersion() const override { return 2; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
  uint16_t HasOptionsPage() const override { return 1; }
  bool NeedsOverlayDataSets() const override { return m_secondCurves == kOverlays; }
  CReportDataItemBase* AddToPage(CDFTReportType& type, const GADList& list, const TDFTCalcs& calcs,
                                 CReportPageData& page, CReportDataItemBase* after) override;
  bool HasOptionsEditor() const override { return true; }
  void OpenEditorWindow(CHVEditorBase& editor) override;
  bool EditPartOptionsDialog(platform::win::Hwnd parent, CHVEditorBase* editor) override;

  // The window key of the part's editor under its options editor.
  int GetEditorKey() const { return m_modelKind + 2 * m_primaryType + kEditorTemplate; }
  // The second-curve choices the option fields offer, in order.
  std::vector<uint16_t> GetSecondCurveChoices() const;

  void SetUpInteractiveAxes(CReportGraphData& graph) const;
  void SetAxisTitles(SReportGraphAxis* x, SReportGraphAxis* y, SReportGraphAxis* y2) const;
  void FillInteractiveGraph(CReportGraphData& graph, const TDFTCalcs& calcs, const GADList& list) const;
  // The distribution kind of the imported data sets for a volume type (0, 1, 3, 2); -1 for others.
  static int GetImportedDistributionKind(int type);

  CStr GetLongLabel(int type) const;
  CStr GetShortLabel(int type) const;
  CStr GetUnitLabel(int type) const;
  CStr GetLabelWithUnit(int type) const;

  int32_t GetModelKind() const { return m_modelKind; }
  uint16_t GetPrimaryType() const { return m_primaryType; }
  uint16_t GetPlotStyle() const { return m_plotStyle; }
  void SetPlotStyle(uint16_t style) { m_plotStyle = style; }
  uint16_t GetSecondCurves() const { return m_secondCurves; }
  void SetSecondCurves(uint16_t type) { m_secondCurves = type; }
  CGraphAxisOptions& GetXAxisOptions() { return m_xAxis; }
  CGraphAxisOptions& GetYAxisOptions() { return m_yAxis; }
  const CGraphAxisOptions& GetXAxisOptions() const { return m_xAxis; }
  const CGraphAxisOptions& GetYAxisOptions() const { return m_yAxis; }

 private:
  void StyleCurve(SReportCurve& curve, int series) const;
  bool IsEnergy() const { return m_modelKind == 1; }

  int32_t m_modelKind;
  uint16_t m_primaryType;
  CDFTReportType* m_owner;
  CGraphAxisOptions m_xAxis;
  CGraphAxisOptions m_yAxis;
  uint16_t m_plotStyle = kLines;
  uint16_t m_secondCurves = kOverlays;
};

// The options of one result-graph part as a modal dialog (template 5286); true when confirmed.
bool RunDFTResultGraphDialog(CDFTResultGraph& graph, platform::win::Hwnd parent);
