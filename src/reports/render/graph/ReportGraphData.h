// The graph item of a report page: title and subtitle, axes by id, curves in drawing order, reference
// lines, surface or density data and the legend settings. The graph engine reads it to draw.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphLine.h"
#include "reports/render/graph/ReportSeriesData.h"
#include "reports/render/model/ReportDataItemBase.h"
#include "reports/render/text/ReportTextData.h"

class CReportGraphData : public CReportDataItemBase {
 public:
  static constexpr int32_t kDefaultHeight = 650;  // hundredths of an inch, until resized
  static constexpr int32_t kAnchorGap = 6;        // below the anchor item
  static constexpr int kTitleFontId = 5;
  static constexpr int kSubtitleFontId = 1;

  using TAxes = std::map<int, std::unique_ptr<SReportGraphAxis>>;
  using TCurves = std::vector<std::unique_ptr<SReportCurve>>;
  using TLines = std::vector<std::unique_ptr<SReportGraphLine>>;

  CReportGraphData();
  ~CReportGraphData() override;

  void SetTitle(const SUnitAwareText& text) { m_title.SetText(text); }
  void SetSubtitle(const SUnitAwareText& text) { m_subtitle.SetText(text); }
  CReportTextData& GetTitle() { return m_title; }
  const CReportTextData& GetTitle() const { return m_title; }
  CReportTextData& GetSubtitle() { return m_subtitle; }
  const CReportTextData& GetSubtitle() const { return m_subtitle; }

  // A new axis with default fields; one stored under the id before is replaced.
  SReportGraphAxis* AddAxis(int kind, int id, const SUnitAwareText& title);
  SReportGraphAxis* AddAxisText(int kind, int id, const SUnitAwareText& titleText) {
    return AddAxis(kind, id, titleText);
  }
  SReportGraphAxis* FindAxis(int id) const;
  bool HasAxis(int id) const { return m_axes.count(id) != 0; }
  const TAxes& GetAxes() const { return m_axes; }

  // A default curve with new empty x and y columns (and a third one when thirdAxisId > 0); code 0.
  SReportCurve* AddCurve(const SUnitAwareText& name, int xAxisId, int yAxisId, int thirdAxisId = 0);
  SReportCurve* AddCurveText(const SUnitAwareText& name, int xAxisId, int yAxisId, int thirdAxisId = 0) {
    return AddCurve(name, xAxisId, yAxisId, thirdAxisId);
  }
  // A default curve over the given columns (each slot only when given) and breaks; code 0.
  SReportCurve* AddCurveWithData(const SUnitAwareText& name, std::shared_ptr<CDataSetColumn> x, int xAxisId,
                                 std::shared_ptr<CDataSetColumn> y, int yAxisId,
                                 std::shared_ptr<CDataSetColumn> third = nullptr, int thirdAxisId = 0,
                                 const std::vector<int>& breaks = {});
  SReportCurve* GetCurve(size_t i) const { return i < m_curves.size() ? m_curves[i].get() : nullptr; }
  const TCurves& GetCurves() const { return m_curves; }
  void ClearCurves() { m_curves.clear(); }

  // The function line y = a x + b.
  SReportGraphLine* AddLine(double a, double b, int xAxisId, int yAxisId);
  SReportGraphLine* AddVerticalLine(double x, int xAxisId, int yAxisId);
  const TLines& GetLines() const { return m_lines; }

  SReportSeriesData* SetSeriesData(int xAxisId, int yAxisId, int depthAxisId);
  SReportSeriesData* GetSeriesData() const { return m_series.get(); }
  // The graph's two-dimensional map over the x, value and y axes, with new empty x and y columns.
  SReportGraphMap* CreateMap(int xAxisId, int valueAxisId, int yAxisId);
  SReportGraphMap* GetMap() const { return m_series && m_series->IsMap() ? m_series.get() : nullptr; }

  void SetLegendMode(int code) { m_legendPosition = code; }
  int GetLegendMode() const { return m_legendPosition; }
  void SetLegendMaximum(int count) { m_legendMaximum = count; }
  int GetLegendMaximum() const { return m_legendMaximum; }

  void SetUnitsContext(std::shared_ptr<CUnitsContext> context);
  const std::shared_ptr<CUnitsContext>& GetUnitsContext() const { return m_context; }

  void StoreAxisRanges();
  // Texts emptied; series data, lines, curves and axes deleted; the interactive mark cleared.
  void Clear();
  // Takes the texts, axes, curves, lines, series data and legend settings of another graph (a part built
  // on a page of its own), which is left empty; the interactive mark and the placement stay.
  void TakeContentFrom(CReportGraphData& other);
  // Takes only the curves, lines and series data of the other graph: the axes and texts stay.
  void TakeCurvesFrom(CReportGraphData& other);
  void SetInteractiveMark() { m_interactiveMark = 1; }
  uint8_t GetInteractiveMark() const { return m_interactiveMark; }

  // Writes each axis's data range from the finite values of the curves (and twins) drawn on it; values
  // not above 0 are left out on logarithmic axes. An axis without such values keeps its data range.
  void UpdateDataRanges();

 private:
  SReportCurve* AppendCurve(std::unique_ptr<SReportCurve> curve);

  uint8_t m_interactiveMark = 0;
  std::shared_ptr<CUnitsContext> m_context;
  TAxes m_axes;
  TCurves m_curves;
  TLines m_lines;
  std::unique_ptr<SReportSeriesData> m_series;
  CReportTextData m_title;
  CReportTextData m_subtitle;
  int m_legendPosition = 2;
  int m_legendMaximum = 8;
};
