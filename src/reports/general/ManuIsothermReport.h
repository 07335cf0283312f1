// The manufacturer isotherm report type (id 111, subset 322; service mode only): up to four graphs of
// fixed layout, each with the sample's isotherm (and its overlays) against reference curves chosen by
// the product capabilities of the sample's file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/WindowTypes.h"
#include "reports/framework/types/ReportType.h"

class CHVEditor;

// One reference curve: up to five points, a colour (COLORREF) and a name (empty: named by position).
struct SManufactIsoCurve {
  static constexpr int kMaxPoints = 5;
  uint16_t count = 0;
  std::array<std::pair<double, double>, kMaxPoints> points{};
  platform::win::ColorRef color = 0xFF0000;
  CStr name;
};

struct SManufactIsoGraph {
  static constexpr int kMaxCurves = 8;
  uint32_t titleId = 0;
  CStr subtitle;  // empty, or a format of the scale factor
  uint8_t scaled = 0;
  double xMinimum = 0.0;
  double xMaximum = 0.0;
  double yMinimum = 0.0;  // internal units before scaling; both 0 is automatic
  double yMaximum = 0.0;
  uint16_t curveCount = 0;
  std::array<SManufactIsoCurve, kMaxCurves> curves;

  // Appends a curve of the points up to the first whose x is the largest finite double; false when
  // the graph holds 8 curves already.
  bool AddReferenceCurve(std::initializer_list<std::pair<double, double>> points);
  // On the curve added last, when there is one.
  void SetLastColor(platform::win::ColorRef color);
  void SetLastName(const CStr& name);
  void SetRanges(double x0, double x1, double y0, double y1);
};

// The points of one data set: table A (relative pressure, quantity) and table B (absolute pressure,
// quantity) of its main points.
struct SManufactIsoDataSet {
  explicit SManufactIsoDataSet(const GAD& set);
  uint16_t adsorptionCount = 0;
  uint16_t hasPoints = 0;
  std::vector<std::pair<double, double>> tableA;
  std::vector<std::pair<double, double>> tableB;
};

class CManuIsothermReport : public CReportType {
 public:
  static constexpr int kReportTypeId = 111;
  static constexpr uint16_t kSubsetType = 322;
  static constexpr uint8_t kCurrentVersion = 2;
  static constexpr int kGraphCount = 4;
  static constexpr int kMaxDataSets = 26;
  static constexpr int32_t kServiceModeKey = 6;
  enum EManufactIso : int32_t { kGraph0 = 0, kGraph1 = 1, kGraph2 = 2, kGraph3 = 3 };
  // The text of a graph's show flag: 3465 with its number in parentheses; 3433 for another value.
  static CStr GraphLabel(int32_t value);
  // The colour of data set j in an overlay graph.
  static platform::win::ColorRef DataSetColor(int j);

  explicit CManuIsothermReport(CCoordSubset* owner);
  CManuIsothermReport(const CFileSpec& path, int hubMode);
  ~CManuIsothermReport() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kCurrentVersion; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  CStr GetTypeKey() const override { return u"ManuIsotherm"; }
  CStr GetDisplayName() const override;
  int GetReportTypeId() const override { return kReportTypeId; }
  void GetTypeName(CStr& name) const override;
  int GetOptionsTemplateId() const override { return 5172; }
  uint16_t HasOptionsPage() const override { return 1; }
  uint16_t GetPlotCount() const override { return 0; }
  bool IsPerDataSet() const override { return true; }
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CManuIsothermReport(owner); }

  uint16_t GetPartCount() const override;
  void GetPartName(CStr& name, int partIndex) const override;
  bool DoInitReport(const GADList& list, uint16_t instanceCount) override;
  CReportDataItemBase* EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                CReportDataItemBase* after) override;
  // The reference curves of graphs 0, 1 and 3 from the capabilities of the sample's file.
  void SetUpReferenceCurves(const CGasAdsSample* sample);

  // Options.
  uint16_t GetShowFlag(int graph) const { return m_show[static_cast<size_t>(graph & 3)]; }
  void SetShowFlag(int graph, uint16_t on) { m_show[static_cast<size_t>(graph & 3)] = on; }
  const std::array<uint16_t, kGraphCount>& GetShowFlags() const { return m_show; }
  uint16_t GetOverlayFlag() const { return m_overlay; }
  void SetOverlayFlag(uint16_t on) { m_overlay = on; }
  double GetScaleFactor() const { return m_scale; }
  void SetScaleFactor(double factor) { m_scale = factor; }
  // The members the options page binds.
  uint16_t* ShowFlagData(int graph) { return &m_show[static_cast<size_t>(graph & 3)]; }
  uint16_t* OverlayFlagData() { return &m_overlay; }
  double* ScaleFactorData() { return &m_scale; }

  // The options page (template 5172) under the parent; none when the template cannot be made.
  CHVEditor* MakeOptionsEditor(platform::win::Hwnd parent) override;
  bool CreateOptionsEditor(CWnd* parent) override;

  // Run state.
  const SManufactIsoGraph& GetGraph(int graph) const { return m_graphs[static_cast<size_t>(graph & 3)]; }
  bool HasErrorPart() const { return m_errorPart != 0; }
  bool IsExcluded(int i) const { return i >= 0 && i < kMaxDataSets && m_excluded[static_cast<size_t>(i)] != 0; }
  const SManufactIsoDataSet* GetDataSet(int i) const;

 private:
  void InitGraphs();
  // The n-th shown graph in order; -1 beyond the last.
  int ShownGraph(int n) const;
  // The measured y of point k of a data set on the graph.
  static double MeasuredY(const SManufactIsoDataSet& set, size_t k, bool scaled);

  std::array<SManufactIsoGraph, kGraphCount> m_graphs;
  std::array<uint16_t, kGraphCount> m_show{};
  uint16_t m_overlay = 1;
  double m_scale = 400.0;

  uint8_t m_errorPart = 0;
  std::array<uint8_t, kMaxDataSets> m_excluded{};
  std::array<std::unique_ptr<SManufactIsoDataSet>, kMaxDataSets> m_dataSets;
};

// Installs the manufacturer isotherm report type's factory of the default report list.
void InstallManuIsothermReport();
