/*
 * Builds and owns the content of one graph: axes by id, curves and lines in the order they were
 * added, and at most one set of series data. The adding methods return raw pointers to objects
 * held by unique_ptr, so these survive the growth of a list but not Clear or the replacement of
 * the object. Curves and lines refer to axes by id alone. The units context is shared: it is
 * handed to axes and curves as they are added and again to all of them when it changes.
 */
#include "reports/render/graph/ReportGraphData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

CReportGraphData::CReportGraphData() {
  m_title.SetFontId(kTitleFontId);
  m_subtitle.SetFontId(kSubtitleFontId);
  Clear();
}

CReportGraphData::~CReportGraphData() = default;

SReportGraphAxis* CReportGraphData::AddAxis(int kind, int id, const SUnitAwareText& title) {
  auto axis = std::make_unique<SReportGraphAxis>(kind, id);
  axis->title = title;
  axis->context = m_context;
  SReportGraphAxis* added = axis.get();
  // Storing under a used id destroys the axis held there, so pointers got for it earlier must be
  // dropped.
  m_axes[id] = std::move(axis);
  return added;
}

SReportGraphAxis* CReportGraphData::FindAxis(int id) const {
  const auto it = m_axes.find(id);
  return it == m_axes.end() ? nullptr : it->second.get();
}

SReportCurve* CReportGraphData::AppendCurve(std::unique_ptr<SReportCurve> curve) {
  curve->context = m_context;
  m_curves.push_back(std::move(curve));
  // Views are told after the curve is in the list, so one that reads the graph in response finds
  // it.
  NotifyViews(kChangeContent);
  return m_curves.back().get();
}

SReportCurve* CReportGraphData::AddCurve(const SUnitAwareText& name, int xAxisId, int yAxisId, int thirdAxisId) {
  auto curve = std::make_unique<SReportCurve>(name);
  curve->SetColumn(SReportCurve::kSlotX, CDataSetColumn::Create(), xAxisId);
  curve->SetColumn(SReportCurve::kSlotY, CDataSetColumn::Create(), yAxisId);
  // A third axis id of 0 or below means a plain x and y curve.
  if (thirdAxisId > 0) curve->SetColumn(SReportCurve::kSlotThird, CDataSetColumn::Create(), thirdAxisId);
  return AppendCurve(std::move(curve));
}

SReportCurve* CReportGraphData::AddCurveWithData(const SUnitAwareText& name, std::shared_ptr<CDataSetColumn> x,
                                                 int xAxisId, std::shared_ptr<CDataSetColumn> y, int yAxisId,
                                                 std::shared_ptr<CDataSetColumn> third, int thirdAxisId,
                                                 const std::vector<int>& breaks) {
  auto curve = std::make_unique<SReportCurve>(name);
  if (x) curve->SetColumn(SReportCurve::kSlotX, std::move(x), xAxisId);
  if (y) curve->SetColumn(SReportCurve::kSlotY, std::move(y), yAxisId);
  if (third) curve->SetColumn(SReportCurve::kSlotThird, std::move(third), thirdAxisId);
  curve->breaks = breaks;
  return AppendCurve(std::move(curve));
}

SReportGraphLine* CReportGraphData::AddLine(double a, double b, int xAxisId, int yAxisId) {
  auto line = std::make_unique<SReportGraphLine>(SReportGraphLine::kFunction, xAxisId, yAxisId);
  // StraightLine takes the intercept first, so the arguments change places: a = 2, b = 3 stores 3
  // for power 0 and 2 for power 1.
  line->function = SPolynomialFunction::StraightLine(b, a);
  m_lines.push_back(std::move(line));
  return m_lines.back().get();
}

SReportGraphLine* CReportGraphData::AddVerticalLine(double x, int xAxisId, int yAxisId) {
  auto line = std::make_unique<SReportGraphLine>(SReportGraphLine::kVertical, xAxisId, yAxisId);
  line->xPosition = x;
  m_lines.push_back(std::move(line));
  return m_lines.back().get();
}

SReportSeriesData* CReportGraphData::SetSeriesData(int xAxisId, int yAxisId, int depthAxisId) {
  m_series = std::make_unique<SReportSeriesData>(xAxisId, yAxisId, depthAxisId);
  return m_series.get();
}

SReportGraphMap* CReportGraphData::CreateMap(int xAxisId, int valueAxisId, int yAxisId) {
  m_series = std::make_unique<SReportSeriesData>(xAxisId, yAxisId, 0);
  // A value axis id other than 0 is what makes GetMap return this data; it takes the same single
  // place as surface and density data, replacing whatever was there.
  m_series->valueAxisId = valueAxisId;
  m_series->SetXColumn(CDataSetColumn::Create());
  m_series->SetYColumn(CDataSetColumn::Create());
  return m_series.get();
}

void CReportGraphData::SetUnitsContext(std::shared_ptr<CUnitsContext> context) {
  m_context = std::move(context);
  for (auto& [id, axis] : m_axes) axis->context = m_context;
  // A curve's twins hang on it as a chain and are not in the list, so the chain is walked as well.
  for (auto& curve : m_curves)
    for (SReportCurve* c = curve.get(); c; c = c->twin.get()) c->context = m_context;
  m_title.SetUnitsContext(m_context);
  m_subtitle.SetUnitsContext(m_context);
}

void CReportGraphData::StoreAxisRanges() {
  for (auto& [id, axis] : m_axes) axis->StoreOriginalRange();
}

void CReportGraphData::Clear() {
  m_title.SetText(SUnitAwareText());
  m_subtitle.SetText(SUnitAwareText());
  m_series.reset();
  m_lines.clear();
  m_curves.clear();
  m_axes.clear();
  m_interactiveMark = 0;
}

void CReportGraphData::TakeContentFrom(CReportGraphData& other) {
  // Without this test the closing Clear would delete the graph's own content.
  if (&other == this) return;
  m_title.SetText(other.m_title.GetUnitAwareText());
  m_subtitle.SetText(other.m_subtitle.GetUnitAwareText());
  m_axes = std::move(other.m_axes);
  m_curves = std::move(other.m_curves);
  m_lines = std::move(other.m_lines);
  m_series = std::move(other.m_series);
  // The move leaves the other graph without a context, so axes added to it later have none until
  // SetUnitsContext is called.
  m_context = std::move(other.m_context);
  m_legendPosition = other.m_legendPosition;
  m_legendMaximum = other.m_legendMaximum;
  other.Clear();
}

void CReportGraphData::TakeCurvesFrom(CReportGraphData& other) {
  if (&other == this) return;
  m_curves = std::move(other.m_curves);
  m_lines = std::move(other.m_lines);
  m_series = std::move(other.m_series);
  // This also deletes the other graph's axes and texts. The curves taken keep their axis ids,
  // which are from now on looked up among the axes here.
  other.Clear();
}

void CReportGraphData::UpdateDataRanges() {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (auto& [id, axis] : m_axes) {
    // The inverted start marks "nothing found": low <= high holds at the end only if a value was
    // taken. Values 3, NaN and -1 give -1 to 3 on a linear axis and 3 to 3 on a logarithmic one.
    double low = kInf;
    double high = -kInf;
    for (const auto& head : m_curves)
      for (const SReportCurve* curve = head.get(); curve; curve = curve->twin.get())
        for (int slot : {SReportCurve::kSlotX, SReportCurve::kSlotY}) {
          const SReportCurve::SDataSlot& s = curve->GetSlot(slot);
          if (!s.present || s.axisId != id || s.column->GetKind() != CDataSetColumn::kNumbers) continue;
          for (double v : s.column->GetNumbers()) {
            if (!std::isfinite(v) || (!axis->linear && v <= 0.0)) continue;
            low = std::min(low, v);
            high = std::max(high, v);
          }
        }
    if (low <= high) axis->SetDataRange(low, high);
  }
}
