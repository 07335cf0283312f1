// CLiveGraphBase: a drawn view showing a live graph with one curve per index, its x axis linear or
// logarithmic. The graph is a report-model graph drawn by a graph window that fills the view; points are
// replaced or appended per curve. Subclasses override the data, options and settings hooks; the settings
// section is "Unit <n>" of the unit set last.
#pragma once

#include <memory>
#include <vector>

#include "reports/render/graph/ReportGraphData.h"
#include "ui/views/DrawView.h"

class CReportGraphWin;

class CLiveGraphBase : public CHVDrawView {
 public:
  static constexpr int kXAxis = 1;
  static constexpr int kYAxis = 2;

  CLiveGraphBase(CHVViewFrame* parent, int curveCount, const platform::win::Rect& rect);
  ~CLiveGraphBase() override;
  CLiveGraphBase(const CLiveGraphBase&) = delete;
  CLiveGraphBase& operator=(const CLiveGraphBase&) = delete;

  // Replaces the curve's points by the first count of x and y or, with append, adds those beyond the
  // points it has, and lays the graph out again; nothing for a curve out of range or a count of 0.
  void SetCurvePoints(int curve, int count, const double* x, const double* y, bool append);
  void SetCurveName(int curve, const CStr& text);
  void SetXAxisTitle(const CStr& text);
  void SetYAxisTitle(const CStr& text);
  // A linear x axis when set, logarithmic otherwise.
  void SetXAxisLinear(bool linear);
  // Lays graph and legend out and redraws.
  void Refresh();
  // The graph window answers the mouse: zoom, cursors and its context menu.
  void SetInteractive();
  // Stores the unit number, then loads the settings and rebuilds the curves.
  void SetUnit(int unit);
  int GetUnit() const { return m_unit; }
  CStr GetSettingsSection() const;

  int GetCurveCount() const { return static_cast<int>(m_curves.size()); }
  const CReportGraphData& GetGraph() const { return m_graph; }
  CReportGraphWin* GetGraphWindow() const { return m_window.get(); }

  virtual void OnDataChanged() {}
  virtual void ShowOptionsDialog() {}
  virtual void LoadSettings() {}
  virtual void SaveSettings() {}
  virtual void RebuildCurves() {}

  void MoveTo(const platform::win::Rect& rect) override;
  // The graph window paints the view's whole area.
  void DrawContent(platform::win::DeviceContext&) override {}

 private:
  void Relayout();

  CReportGraphData m_graph;
  std::vector<SReportCurve*> m_curves;
  std::unique_ptr<CReportGraphWin> m_window;
  int m_unit = 0;
};
