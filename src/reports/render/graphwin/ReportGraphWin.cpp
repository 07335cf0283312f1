#include "reports/render/graphwin/ReportGraphWin.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/picture/PainterDeviceContext.h"
#include "platform/win/Clipboard.h"
#include "platform/win/menus/Menu.h"
#include "platform/win/menus/MenuTracking.h"
#include "platform/win/RecordingDeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graphwin/RSGraphAxisDlg.h"
#include "reports/render/graphwin/RSGraphCurveDlg.h"
#include "reports/render/style/ReportFont.h"
#include "reports/render/style/ReportStyle.h"

using namespace platform::win;

namespace {

constexpr unsigned kKeyF9 = VK_F1 + 8;
constexpr double kHeadroom = 0.08;
constexpr int kLetterWidth = 8;
constexpr int kLetterHeight = 16;

CReportGraphWin::TPictureSink& PictureSink() {
  static CReportGraphWin::TPictureSink sink;
  return sink;
}
CReportGraphWin::TCurveDialogRunner& CurveDialogRunner() {
  static CReportGraphWin::TCurveDialogRunner runner;
  return runner;
}
CReportGraphWin::TAxisDialogRunner& AxisDialogRunner() {
  static CReportGraphWin::TAxisDialogRunner runner;
  return runner;
}

// A pass guard of the live flag: a draw, layout or rebuild started inside another one returns at once.
class CPassGuard {
 public:
  CPassGuard(bool live, bool& inPass) : m_inPass(inPass), m_blocked(live && inPass) {
    if (!m_blocked) m_inPass = true;
  }
  ~CPassGuard() {
    if (!m_blocked) m_inPass = false;
  }
  CPassGuard(const CPassGuard&) = delete;
  CPassGuard& operator=(const CPassGuard&) = delete;
  bool Blocked() const { return m_blocked; }

 private:
  bool& m_inPass;
  bool m_blocked;
};

std::u16string FromWide(const std::wstring& wide) {
  std::u16string out;
  out.reserve(wide.size());
  for (wchar_t w : wide) {
    const auto c = static_cast<char32_t>(w);
    if (c > 0xFFFF) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

Point PointOf(LParam l) {
  return {static_cast<int16_t>(LoWord(static_cast<std::uintptr_t>(l))),
          static_cast<int16_t>(LoWord(static_cast<std::uintptr_t>(l) >> 16))};
}

const std::vector<double>* NumbersOf(const SReportCurve& curve, int slot) {
  const SReportCurve::SDataSlot& s = curve.GetSlot(slot);
  if (!s.present || !s.column || s.column->GetKind() != CDataSetColumn::kNumbers) return nullptr;
  return &s.column->GetNumbers();
}

}  // namespace

void CReportGraphWin::SetPictureSink(TPictureSink sink) { PictureSink() = std::move(sink); }
void CReportGraphWin::SetCurveDialogRunner(TCurveDialogRunner runner) { CurveDialogRunner() = std::move(runner); }
void CReportGraphWin::SetAxisDialogRunner(TAxisDialogRunner runner) { AxisDialogRunner() = std::move(runner); }

CReportGraphWin::CReportGraphWin() { SetScreenPixelsPerInch(96, 96); }

CReportGraphWin::~CReportGraphWin() {
  // Painters refer to the graph's records: drop them before the item goes.
  m_curveList.clear();
  m_subPlots.clear();
  m_legend.reset();
  m_surface.reset();
  m_density.reset();
  m_lines.clear();
  m_curves.clear();
  m_axes.clear();
  m_rowAxes.clear();
  Detach();
}

bool CReportGraphWin::IsGraphInteractive() const { return m_graph && m_graph->GetInteractiveMark() != 0; }

bool CReportGraphWin::CanTakeFocus() const { return IsGraphInteractive(); }

bool CReportGraphWin::CreateItemWindow(CReportDataItemBase* item, Hwnd parent) {
  if (!CReportItemWindow::CreateItemWindow(item, parent)) return false;
  const Rect client = System().GetClientRect(GetHwnd());
  m_client = {client.Width(), client.Height()};
  LayoutPlot(nullptr);
  // Point labels are measured in the window's font now that there is one.
  if (HasPointLabels()) {
    Rebuild(true);
    LayoutPlot(nullptr);
  }
  return true;
}

void CReportGraphWin::Attach(CReportDataItemBase* item) {
  CReportItemWindow::Attach(item);
  m_graph = dynamic_cast<CReportGraphData*>(item);
  if (m_graph) Rebuild(true);
}

void CReportGraphWin::OnDataChanged(int code) {
  if (IsDeferring()) {
    DeferChange(code);
    return;
  }
  if (!m_graph) return;
  if (code == kChangeContent || code == kChangeRebuild) {
    Rebuild(true);
    HideCursors();
    LayoutPlot(nullptr);
    Repaint();
    return;
  }
  DispatchChange(code);
}

CGraphAxisPainter* CReportGraphWin::FirstAxisOfKind(int kind) const {
  for (const auto& axis : m_axes)
    if (axis->GetKind() == kind) return axis.get();
  return nullptr;
}

CGraphAxisPainter* CReportGraphWin::FindOrMakeAxis(int id) {
  if (!m_stacked)
    for (const auto& axis : m_axes)
      if (axis->GetAxis().id == id) return axis.get();
  SReportGraphAxis* record = m_graph->FindAxis(id);
  if (!record || !record->shown) return nullptr;
  if (m_stacked) {
    // Each row zooms and scales its own copy.
    m_rowAxes.push_back(std::make_unique<SReportGraphAxis>(*record));
    record = m_rowAxes.back().get();
  }
  m_axes.push_back(std::make_unique<CGraphAxisPainter>(*record));
  return m_axes.back().get();
}

std::vector<SReportCurve*> CReportGraphWin::CurvesWithData() const {
  std::vector<SReportCurve*> out;
  if (!m_graph) return out;
  for (const auto& curve : m_graph->GetCurves())
    if (!curve->IsEmpty(false)) out.push_back(curve.get());
  return out;
}

void CReportGraphWin::Rebuild(bool recomputeRanges) {
  const CPassGuard guard(m_live, m_inPass);
  if (guard.Blocked() || !m_graph) return;
  m_curveList.clear();
  m_legend.reset();
  m_surface.reset();
  m_density.reset();
  m_depthAxis = nullptr;
  m_lines.clear();
  m_curves.clear();
  m_axes.clear();
  m_subPlots.clear();
  m_rowAxes.clear();
  m_zoomRow = -1;

  for (const auto& curve : m_graph->GetCurves()) {
    if (!curve->shown) continue;
    CGraphAxisPainter* x = FindOrMakeAxis(curve->GetXAxisId());
    CGraphAxisPainter* y = FindOrMakeAxis(curve->GetYAxisId());
    if (!x || !y) continue;
    m_curves.push_back(std::make_unique<CGraphCurvePainter>(*curve, *x, *y));
    m_curveList.push_back(m_curves.back().get());
    if (m_stacked) m_subPlots.push_back({m_curves.back().get(), x, y, {}});
  }
  // Stacked rows show their curves alone: no reference lines, surfaces or density maps.
  if (m_stacked) {
    m_title.reset();
    if (recomputeRanges) ComputeRanges(LabelContext().get());
    return;
  }
  if (const SReportSeriesData* series = m_graph->GetSeriesData(); series && series->series.size() >= 2) {
    CGraphAxisPainter* x = FindOrMakeAxis(series->xAxisId);
    CGraphAxisPainter* y = FindOrMakeAxis(series->yAxisId);
    CGraphAxisPainter* z = FindOrMakeAxis(series->depthAxisId);
    if (x && y && z) {
      m_depthAxis = z;
      m_surface = std::make_unique<CGraphSurfacePainter>(*series, *x, *y, *z);
    } else if (x && z) {
      m_density = std::make_unique<CDensityGraphView>(*m_graph, x, nullptr, &z->GetAxis());
    }
  }
  for (const auto& line : m_graph->GetLines()) {
    if (!line->shown) continue;
    CGraphAxisPainter* x = FindOrMakeAxis(line->xAxisId);
    CGraphAxisPainter* y = FindOrMakeAxis(line->yAxisId);
    if (x && y) m_lines.push_back(std::make_unique<CGraphLinePainter>(*line, *x, *y));
  }
  m_title = std::make_unique<CGraphTitleBlock>(m_graph->GetTitle(), m_graph->GetSubtitle(), m_client.cx);
  m_legend = std::make_unique<CGraphLegendPainter>(m_graph->GetLegendMode(), m_graph->GetLegendMaximum(), m_curveList);
  if (recomputeRanges) ComputeRanges(LabelContext().get());
}

bool CReportGraphWin::HasPointLabels() const {
  return m_graph && std::any_of(m_graph->GetCurves().begin(), m_graph->GetCurves().end(),
                                [](const auto& curve) { return curve->GetSlot(SReportCurve::kSlotLabels).present; });
}

std::unique_ptr<DeviceContext> CReportGraphWin::LabelContext() {
  return HasWindow() && HasPointLabels() ? System().GetDC(GetHwnd()) : nullptr;
}

bool CReportGraphWin::GetMarkerExtent(const CGraphAxisPainter&, double&, double&) const { return false; }

void CReportGraphWin::ComputeRanges(DeviceContext* dc) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (const auto& painter : m_axes) {
    SReportGraphAxis& axis = painter->GetAxis();
    double low = kInf;
    double high = -kInf;
    if (!GetMarkerExtent(*painter, low, high)) {
      low = kInf;
      high = -kInf;
    }
    for (const CGraphCurvePainter* curvePainter : m_curveList) {
      // A stacked row's axes follow its own curve only.
      if (m_stacked && !std::any_of(m_subPlots.begin(), m_subPlots.end(), [&](const SSubPlot& row) {
            return row.curve == curvePainter && (row.x == painter.get() || row.y == painter.get());
          }))
        continue;
      const SReportCurve& curve = curvePainter->GetCurve();
      for (int slot : {SReportCurve::kSlotX, SReportCurve::kSlotY, SReportCurve::kSlotThird})
        if (curve.GetSlot(slot).present && curve.GetSlot(slot).axisId == axis.id)
          WidenBySlot(*painter, curve, slot, low, high, dc);
    }
    if (const SReportSeriesData* series = m_graph->GetSeriesData(); series && (m_surface || m_density)) {
      const bool isX = axis.id == series->xAxisId;
      const bool isZ = axis.id == series->depthAxisId;
      if (isX && series->firstColumn && series->firstColumn->GetKind() == CDataSetColumn::kNumbers)
        for (double v : series->firstColumn->GetNumbers())
          if (std::isfinite(v)) low = std::min(low, v), high = std::max(high, v);
      if (axis.id == series->yAxisId)
        for (const auto& values : series->series)
          for (double v : values)
            if (std::isfinite(v)) low = std::min(low, v), high = std::max(high, v);
      if (isZ) {
        if (series->seriesValues.empty()) {
          low = std::min(low, 1.0);
          high = std::max(high, static_cast<double>(series->series.size()));
        }
        for (double v : series->seriesValues)
          if (std::isfinite(v)) low = std::min(low, v), high = std::max(high, v);
      }
    }
    for (const auto& line : m_graph->GetLines()) {
      if (m_stacked) break;
      if (!line->shown || line->kind != SReportGraphLine::kFunction || line->yAxisId != axis.id) continue;
      if (line->function.GetHighestPower() > 1 || line->function.GetCoefficient(1) != 0.0) continue;
      const double level = line->function.GetCoefficient(0);
      low = std::min(low, level);
      high = std::max(high, level);
    }
    if (!(low <= high)) {
      low = axis.linear ? 0.0 : 1.0;
      high = 1.0;
    }
    if (!m_markerDrag) axis.SetDataRange(low, high);
  }
}

void CReportGraphWin::WidenBySlot(const CGraphAxisPainter& painter, const SReportCurve& curve, int slot, double& low,
                                  double& high, DeviceContext* dc) const {
  const std::vector<double>* values = NumbersOf(curve, slot);
  if (!values) return;
  const SReportGraphAxis& axis = painter.GetAxis();
  const std::vector<double>* xs = NumbersOf(curve, SReportCurve::kSlotX);
  const SReportGraphAxis* xAxis = m_graph->FindAxis(curve.GetXAxisId());
  double xMin = -std::numeric_limits<double>::infinity();
  double xMax = std::numeric_limits<double>::infinity();
  const bool filter = slot == SReportCurve::kSlotY && xs && xAxis && (!xAxis->autoMinimum || !xAxis->autoMaximum);
  if (filter) {
    if (!xAxis->autoMinimum) xMin = xAxis->minimum;
    if (!xAxis->autoMaximum) xMax = xAxis->maximum;
  }
  double slotLow = std::numeric_limits<double>::infinity();
  double slotHigh = -slotLow;
  for (size_t i = 0; i < values->size(); ++i) {
    const double v = (*values)[i];
    if (!std::isfinite(v) || (!axis.linear && v <= 0.0)) continue;
    if (filter && (i >= xs->size() || (*xs)[i] < xMin || (*xs)[i] > xMax)) continue;
    slotLow = std::min(slotLow, v);
    slotHigh = std::max(slotHigh, v);
  }
  if (!(slotLow <= slotHigh)) return;
  const bool labelled = curve.GetSlot(SReportCurve::kSlotLabels).present;
  if (labelled) FitLabels(painter, curve, slot, slotLow, slotHigh, dc);
  if (slot == SReportCurve::kSlotY && !labelled && AddsYHeadroom()) slotHigh += (slotHigh - slotLow) * kHeadroom;
  low = std::min(low, slotLow);
  high = std::max(high, slotHigh);
}

void CReportGraphWin::FitLabels(const CGraphAxisPainter& painter, const SReportCurve& curve, int slot, double& low,
                                double& high, DeviceContext* dc) const {
  // The first axis painter carries x labels, the second y labels.
  const size_t wanted = slot == SReportCurve::kSlotX ? 0 : 1;
  if (m_axes.size() <= wanted || m_axes[wanted].get() != &painter) return;
  const std::vector<double>* values = NumbersOf(curve, slot);
  const SReportCurve::SDataSlot& labels = curve.GetSlot(SReportCurve::kSlotLabels);
  if (!values || !labels.column) return;
  const int code = std::clamp(curve.labelPosition, 0, 8);
  std::optional<CReportFontScope> font;
  if (dc) font.emplace(CGraphCurvePainter::kLabelFontId, *dc);
  const double halfLetter = (dc ? dc->GetTextExtent(u"A").cx : kLetterWidth) / 2.0;
  const std::vector<SUnitAwareText>& texts = labels.column->GetTexts();
  const bool xSlot = slot == SReportCurve::kSlotX;
  // The factor of the label's size and the letter shifts, as the labels are drawn: -2 before the point
  // (left, above), -1 centred, 0 after it (right, below).
  const int place = xSlot ? code % 3 : code / 3;
  const double factor = place == 0 ? -2.0 : (place == 1 ? -1.0 : 0.0);
  const double shift = place == 0 ? -halfLetter : (place == 1 ? 0.0 : halfLetter);
  // Pixels along the axis: the plot's length (the client's before the first layout); nothing to fit without.
  const int length = xSlot ? (m_plot.Width() > 0 ? m_plot.Width() : m_client.cx)
                           : (m_plot.Height() > 0 ? m_plot.Height() : m_client.cy);
  const bool linear = painter.GetAxis().linear != 0;
  const auto scale = [&](double x) { return linear ? x : std::log10(x); };
  const auto unscale = [&](double t) { return linear ? t : std::pow(10.0, t); };
  const double scaleSpan = scale(high) - scale(low);
  if (length <= 0 || !(scaleSpan > 0.0) || !std::isfinite(scaleSpan)) return;
  const double perPixel = scaleSpan / length;
  const double span = high - low;
  const bool reversed = painter.GetAxis().reversed != 0;
  // Screen y grows downwards: towards larger values on a y axis is up.
  const double toValue = (xSlot ? 1.0 : -1.0) * (reversed ? -1.0 : 1.0);
  const size_t n = std::min(values->size(), labels.column->GetCount());
  const double startLow = low;
  const double startHigh = high;
  for (size_t i = 0; i < n; ++i) {
    const double u = (*values)[i];
    if (!std::isfinite(u) || (!linear && u <= 0.0)) continue;
    Size label{kLetterWidth, kLetterHeight};
    if (dc && i < texts.size()) label = dc->GetTextExtent(FormatWithContext(curve.context, texts[i]).View());
    const double size = xSlot ? label.cx : label.cy;
    // The label's pixel span from the point, then the far edge in values.
    const double nearEdge = factor * size / 2 + shift;
    const double farEdge = nearEdge + size;
    const double a = scale(u) + toValue * nearEdge * perPixel;
    const double b = scale(u) + toValue * farEdge * perPixel;
    const double edgeLow = unscale(std::min(a, b));
    const double edgeHigh = unscale(std::max(a, b));
    if (!std::isfinite(edgeLow) || !std::isfinite(edgeHigh)) continue;
    low = std::min(low, edgeLow);
    high = std::max(high, edgeHigh);
    // A label before its point near the end it grows towards gets a further 8 % of the span.
    if (factor != -2.0) continue;
    const bool towardsMax = !xSlot != reversed;
    if (towardsMax && u >= startHigh - kHeadroom * span)
      high = std::max(high, edgeHigh + kHeadroom * span);
    else if (!towardsMax && u <= startLow + kHeadroom * span)
      low = std::min(low, edgeLow - kHeadroom * span);
  }
}

int CReportGraphWin::Extent(const CGraphAxisPainter& axis) const {
  return axis.GetTickLength() + axis.GetLabelDepth() + axis.GetTitleDepth() * 3 / 2;
}

void CReportGraphWin::LayoutPlot(DeviceContext* dc, const Rect* area) {
  const CPassGuard guard(m_live, m_inPass);
  if (guard.Blocked() || !m_graph) return;
  const Rect rect = area ? *area : Rect{0, 0, m_client.cx, m_client.cy};
  if (dc) {
    LayoutOn(*dc, rect);
    return;
  }
  std::unique_ptr<DeviceContext> windowDc = HasWindow() ? System().GetDC(GetHwnd()) : nullptr;
  if (windowDc) {
    LayoutOn(*windowDc, rect);
    return;
  }
  RecordingDeviceContext recording(GetPpiX());
  LayoutOn(recording, rect);
}

void CReportGraphWin::LayoutOn(DeviceContext& dc, const Rect& area) {
  if (m_stacked) {
    LayoutStacked(dc, area);
    return;
  }
  int sides[4] = {0, 0, 0, 0};  // bottom, top, left, right, as the axis kinds
  for (int pass = 0; pass < 3; ++pass) {
    std::fill(std::begin(sides), std::end(sides), 0);
    int overhang[4] = {0, 0, 0, 0};
    for (const auto& axis : m_axes) {
      const int kind = axis->GetKind();
      if (kind > SReportGraphAxis::kRight) continue;
      sides[kind] += Extent(*axis);
      if (axis->IsHorizontal()) {
        overhang[SReportGraphAxis::kLeft] = std::max(overhang[SReportGraphAxis::kLeft], axis->GetHalfExtent(0));
        overhang[SReportGraphAxis::kRight] = std::max(overhang[SReportGraphAxis::kRight], axis->GetHalfExtent(1));
      } else {
        overhang[SReportGraphAxis::kBottom] = std::max(overhang[SReportGraphAxis::kBottom], axis->GetHalfExtent(0));
        overhang[SReportGraphAxis::kTop] = std::max(overhang[SReportGraphAxis::kTop], axis->GetHalfExtent(1));
      }
    }
    for (int side = 0; side < 4; ++side) sides[side] += overhang[side];
    m_aboveHeight = sides[SReportGraphAxis::kTop];
    if (m_title) sides[SReportGraphAxis::kTop] += m_title->GetHeight();
    if (m_depthAxis) {
      sides[SReportGraphAxis::kRight] += Extent(*m_depthAxis);
      const int depthHeight = (area.Height() - sides[0] - sides[1]) / 4;
      sides[SReportGraphAxis::kTop] += depthHeight;
      m_aboveHeight += depthHeight;
    }
    if (m_legend) {
      switch (m_graph->GetLegendMode()) {
        case 3: sides[SReportGraphAxis::kLeft] += m_legend->GetWidth(); break;
        case 4: sides[SReportGraphAxis::kRight] += m_legend->GetWidth(); break;
        case 1:
        case 2:
          sides[SReportGraphAxis::kTop] += m_legend->GetHeight();
          m_aboveHeight += m_legend->GetHeight();
          break;
        case 5: sides[SReportGraphAxis::kBottom] += m_legend->GetHeight(); break;
        default: break;
      }
    }
    m_plot = Rect{area.left + sides[SReportGraphAxis::kLeft], area.top + sides[SReportGraphAxis::kTop],
                  area.right - 1 - sides[SReportGraphAxis::kRight], area.bottom - 1 - sides[SReportGraphAxis::kBottom]};
    if (m_plot.right < m_plot.left) m_plot.right = m_plot.left;
    if (m_plot.bottom < m_plot.top) m_plot.bottom = m_plot.top;
    const int plotWidth = m_plot.right - m_plot.left;
    const int plotHeight = m_plot.bottom - m_plot.top;
    if (m_title) {
      bool heightChanged = false;
      bool widthChanged = false;
      m_title->Measure(dc, heightChanged, widthChanged);
    }
    for (const auto& axis : m_axes) {
      const int kind = axis->GetKind();
      const int length =
          kind >= SReportGraphAxis::kDepth
              ? plotWidth / 2
              : (kind == SReportGraphAxis::kLeft || kind == SReportGraphAxis::kRight ? plotHeight : plotWidth);
      axis->Measure(dc, plotWidth, plotHeight, length);
    }
    if (m_legend) m_legend->Measure(dc, area.Width());
    if (m_title) m_title->SetRect(area.left, area.right, area.top);
    for (const auto& curve : m_curves) curve->SetPlotRect(m_plot.left, m_plot.bottom, m_plot.right, m_plot.top);
    for (const auto& line : m_lines) line->SetPlotRect(m_plot.left, m_plot.bottom, m_plot.right, m_plot.top);
    for (const auto& axis : m_axes) axis->Layout(m_plot.left, m_plot.bottom, m_plot.right, m_plot.top, pass < 2);
  }
  // Axes of one side stack outwards.
  int stacked[4] = {0, 0, 0, 0};
  for (const auto& axis : m_axes) {
    const int kind = axis->GetKind();
    if (kind > SReportGraphAxis::kRight) continue;
    axis->SetOffset(stacked[kind]);
    stacked[kind] += Extent(*axis);
  }
  if (!m_legend) return;
  const Point shift = m_legend->GetOriginShift();
  const int depthExtent = m_depthAxis ? Extent(*m_depthAxis) : 0;
  switch (m_graph->GetLegendMode()) {
    case 3: m_legendPoint = {m_plot.left - stacked[SReportGraphAxis::kLeft] - m_legend->GetWidth(), m_plot.top}; break;
    case 4:
      m_legendPoint = {m_plot.right + stacked[SReportGraphAxis::kRight] + depthExtent + m_legend->GetWidth(),
                       m_plot.top};
      break;
    case 1:
    case 2: m_legendPoint = {m_plot.left, m_plot.top - (m_aboveHeight - m_legend->GetHeight())}; break;
    case 5: {
      const int left = m_plot.left - stacked[SReportGraphAxis::kLeft];
      const int right = m_plot.right + stacked[SReportGraphAxis::kRight];
      m_legendPoint = {(left + right - m_legend->GetWidth()) / 2, m_plot.bottom + stacked[SReportGraphAxis::kBottom]};
      break;
    }
    default: m_legendPoint = {m_plot.left, m_plot.top}; break;
  }
  m_legendPoint.x += shift.x;
  m_legendPoint.y += shift.y;
}

void CReportGraphWin::LayoutStacked(DeviceContext& dc, const Rect& area) {
  const int n = std::max<int>(1, static_cast<int>(m_subPlots.size()));
  int xExtents = 0;
  // Twice: the second pass knows the label widths and the x axes' extents.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<const CGraphAxisPainter*> yAxes;
    for (const SSubPlot& row : m_subPlots) yAxes.push_back(row.y);
    const int widest = CGraphAxisPainter::LargestLabelDepth(yAxes);
    const int left = area.left + kStackedLeft + widest + 5;
    const int right = std::max(left + 1, area.right - 1 - kStackedGap);
    const int rowHeight = std::max(kStackedMinRow, (area.Height() - kStackedGap * n - 50 - xExtents) / n);
    int top = area.top + kStackedTop;
    xExtents = 0;
    for (SSubPlot& row : m_subPlots) {
      const int bottom = top + rowHeight;
      row.rect = {left, top, right, bottom};
      row.x->Measure(dc, right - left, rowHeight, right - left);
      row.y->Measure(dc, right - left, rowHeight, rowHeight);
      row.y->SetLabelDepth(widest);
      row.x->Layout(left, bottom, right, top, pass == 0);
      row.y->Layout(left, bottom, right, top, pass == 0);
      row.x->SetOffset(0);
      row.y->SetOffset(0);
      row.curve->SetPlotRect(left, bottom, right, top);
      const int extent = Extent(*row.x);
      xExtents += extent;
      top = bottom + extent + kStackedGap;
    }
  }
  m_plot = m_subPlots.empty() ? Rect{area.left + kStackedLeft, area.top + kStackedTop, area.right, area.bottom}
                              : Rect{m_subPlots.front().rect.left, m_subPlots.front().rect.top,
                                     m_subPlots.back().rect.right, m_subPlots.back().rect.bottom};
}

int CReportGraphWin::SubPlotAt(Point p) const {
  if (!m_stacked) return -1;
  for (size_t i = 0; i < m_subPlots.size(); ++i) {
    const Rect& r = m_subPlots[i].rect;
    if (p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom) return static_cast<int>(i);
  }
  return -1;
}

const Rect& CReportGraphWin::ActivePlot() const {
  if (m_stacked && m_zoomRow >= 0 && static_cast<size_t>(m_zoomRow) < m_subPlots.size())
    return m_subPlots[static_cast<size_t>(m_zoomRow)].rect;
  return m_plot;
}

void CReportGraphWin::DrawStacked(DeviceContext& dc) {
  constexpr ColorRef kWhite = Rgb(255, 255, 255);
  for (size_t i = 0; i < m_subPlots.size(); ++i) {
    const SSubPlot& row = m_subPlots[i];
    // Only the bottom row's x labels show: the others are drawn in white.
    const bool bottom = i + 1 == m_subPlots.size();
    SReportGraphAxis& xAxis = row.x->GetAxis();
    const int32_t titleColor = xAxis.titleColor;
    if (!bottom) xAxis.titleColor = static_cast<int32_t>(kWhite);
    row.x->SetLabelColor(bottom ? 0 : static_cast<int>(kWhite));
    row.y->DrawAxis(dc);
    row.y->DrawTitle(dc);
    row.x->DrawAxis(dc);
    row.x->DrawTitle(dc);
    row.x->SetLabelColor(-1);
    xAxis.titleColor = titleColor;
  }
  DrawCurves(dc);
  EndCurveDraw();
  const Pen old = dc.SelectPen(MakePen(PS_SOLID, GetReportStyle().frameLineWidth, 0));
  const Brush oldBrush = dc.SelectBrush(NullBrush());
  for (const SSubPlot& row : m_subPlots)
    dc.Rectangle(Rect{row.rect.left, row.rect.top, row.rect.right + 1, row.rect.bottom + 1});
  dc.SelectBrush(oldBrush);
  dc.SelectPen(old);
  DrawCursors(dc);
}

void CReportGraphWin::DrawFrame(DeviceContext& dc) const {
  const Pen old = dc.SelectPen(MakePen(PS_SOLID, GetReportStyle().frameLineWidth, 0));
  const Brush oldBrush = dc.SelectBrush(NullBrush());
  dc.Rectangle(Rect{m_plot.left, m_plot.top, m_plot.right + 1, m_plot.bottom + 1});
  if (m_depthAxis) {
    const Point front = m_depthAxis->DepthOffset(m_depthAxis->GetMinimum());
    const Point back = m_depthAxis->DepthOffset(m_depthAxis->GetMaximum());
    const Point corners[4] = {{m_plot.left, m_plot.top},
                              {m_plot.right, m_plot.top},
                              {m_plot.right, m_plot.bottom},
                              {m_plot.left, m_plot.bottom}};
    for (const Point& c : corners) {
      dc.MoveTo({c.x + front.x, c.y + front.y});
      dc.LineTo({c.x + back.x, c.y + back.y});
    }
  }
  dc.SelectBrush(oldBrush);
  dc.SelectPen(old);
}

void CReportGraphWin::DrawCursors(DeviceContext& dc) const {
  const Pen old = dc.SelectPen(MakePen(PS_DOT, 1, 0));
  for (const SCursor& cursor : m_cursors) {
    if (!cursor.shown) continue;
    dc.MoveTo({m_plot.left, cursor.y});
    dc.LineTo({m_plot.right + 1, cursor.y});
    dc.MoveTo({cursor.x, m_plot.bottom});
    dc.LineTo({cursor.x, m_plot.top - 1});
  }
  if (m_dragActive)
    dc.DrawFocusRect(Rect{std::min(m_drag.left, m_drag.right), std::min(m_drag.top, m_drag.bottom),
                          std::max(m_drag.left, m_drag.right) + 1, std::max(m_drag.top, m_drag.bottom) + 1});
  dc.SelectPen(old);
}

std::vector<int> CReportGraphWin::AssignColorIndices() const {
  constexpr int kIndices = 12;
  // What each curve claims: its own index when it draws markers, else the one its painter holds; the
  // indices given out here count as held from then on.
  std::vector<int> held(m_curves.size(), -1);
  for (size_t i = 0; i < m_curves.size(); ++i) held[i] = m_curves[i]->GetColorIndex();
  const auto claimOf = [&](size_t i) {
    const SReportCurve& curve = m_curves[i]->GetCurve();
    if (curve.drawStyle == SReportCurve::kMarkers || curve.drawStyle == SReportCurve::kLineAndMarkers)
      return curve.markerShape;
    return curve.drawStyle == SReportCurve::kLine ? held[i] : -1;
  };
  std::vector<int> indices(m_curves.size(), 0);
  for (size_t i = 0; i < m_curves.size(); ++i) {
    if (m_curves[i]->GetCurve().markerShape == SReportCurve::kMarkerNone) {
      indices[i] = held[i] = SReportCurve::kMarkerNone;
      continue;
    }
    bool claimed[kIndices] = {};
    for (size_t j = 0; j < m_curves.size(); ++j)
      if (const int claim = claimOf(j); j != i && claim >= 0 && claim < kIndices) claimed[claim] = true;
    const bool* free = std::find(std::begin(claimed), std::end(claimed), false);
    indices[i] = held[i] = free == std::end(claimed) ? 0 : static_cast<int>(free - std::begin(claimed));
  }
  return indices;
}

void CReportGraphWin::DrawCurves(DeviceContext& dc) {
  const std::vector<int> indices = AssignColorIndices();
  // A two-colour printer tells line curves apart by pen patterns, and line-only curves by three markers
  // of their index's shape.
  const bool twoColour = dc.IsRasterPrinter() && dc.GetColorCount() >= 0 && dc.GetColorCount() <= 2;
  int lines = 0;
  for (size_t i = 0; i < m_curves.size(); ++i) {
    CGraphCurvePainter& painter = *m_curves[i];
    const int style = painter.GetCurve().drawStyle;
    const bool drawsLine = style == SReportCurve::kLine || style == SReportCurve::kLineAndMarkers;
    painter.SetDrawIndices(indices[i], twoColour && drawsLine ? ++lines : 0);
    painter.SetThreeMarker(twoColour && style == SReportCurve::kLine, indices[i]);
    painter.Draw(dc);
  }
}

void CReportGraphWin::EndCurveDraw() {
  for (const auto& painter : m_curves) {
    painter->SetDrawIndices(painter->GetColorIndex(), 0);
    painter->SetThreeMarker(false, 0);
  }
}

void CReportGraphWin::Draw(DeviceContext& dc) {
  const CPassGuard guard(m_live, m_inPass);
  if (guard.Blocked() || !m_graph) return;
  const int mode = dc.SetBkMode(TRANSPARENT);
  if (m_stacked) {
    DrawStacked(dc);
    dc.SetBkMode(mode);
    return;
  }
  for (const auto& axis : m_axes) axis->DrawGrid(dc);
  for (const auto& axis : m_axes) {
    axis->DrawAxis(dc);
    axis->DrawTitle(dc);
  }
  if (m_title) m_title->Draw(dc, 0);
  DrawFrame(dc);
  DrawCurves(dc);
  for (const auto& line : m_lines) line->Draw(dc);
  if (m_surface) m_surface->Draw(dc);
  if (m_density) m_density->Draw(dc);
  if (m_legend) m_legend->Draw(dc, m_legendPoint.x, m_legendPoint.y);
  EndCurveDraw();
  DrawFrame(dc);
  DrawCursors(dc);
  dc.SetBkMode(mode);
}

Rect CReportGraphWin::DrawToDC(DeviceContext& dc, int32_t pageIndex) {
  const SPagePlacement* part = FindPlacement(pageIndex);
  if (!part || !m_graph) return {};
  const Size saved = m_client;
  const Rect plot = m_plot;
  const SCursor cursors[2] = {m_cursors[0], m_cursors[1]};
  m_cursors[0].shown = m_cursors[1].shown = false;
  m_client = {part->area.Width(), part->area.Height()};
  Rebuild(false);
  LayoutPlot(&dc, &part->area);
  Draw(dc);
  // Back to the screen layout.
  m_client = saved;
  m_cursors[0] = cursors[0];
  m_cursors[1] = cursors[1];
  Rebuild(false);
  LayoutPlot(nullptr);
  m_plot = HasWindow() ? m_plot : plot;
  return part->area;
}

void CReportGraphWin::CollectCurveText(std::u16string& out, bool withSubtitle) const {
  if (!m_graph) return;
  out += m_graph->GetTitle().GetText().Text();
  out += withSubtitle ? u"\n" : u"\n\n";
  if (withSubtitle) {
    out += m_graph->GetSubtitle().GetText().Text();
    out += u"\n\n";
  }
  for (const CGraphCurvePainter* curve : m_curveList) {
    std::wostringstream text;
    curve->WriteText(text);
    out += FromWide(text.str());
    out += u"\n";
  }
  std::wostringstream series;
  if (m_surface) m_surface->WriteText(series);
  if (m_density) m_density->WriteText(series);
  if (!series.str().empty()) {
    out += FromWide(series.str());
    out += u"\n";
  }
}

void CReportGraphWin::WriteText(std::u16string& out) { CollectCurveText(out, true); }

void CReportGraphWin::CopyText() {
  std::u16string text;
  CollectCurveText(text, false);
  clipboard::Clear();
  clipboard::SetText(text);
}

void CReportGraphWin::CopyPicture() {
  if (!PictureSink() || m_client.cx <= 0 || m_client.cy <= 0) return;
  // Drawn by the painter, so that the picture holds the lines and texts too.
  const std::unique_ptr<PainterDeviceContext> image =
      PainterDeviceContext::OverImage(m_client.cx, m_client.cy, Rgb(255, 255, 255), GetPpiX());
  SReportGraphAxis* first = m_axes.empty() ? nullptr : &m_axes.front()->GetAxis();
  const int32_t color = first ? first->titleColor : 0;
  if (first) first->titleColor = 0;
  LayoutPlot(image.get());
  Draw(*image);
  if (first) first->titleColor = color;
  LayoutPlot(nullptr);
  PictureSink()(image->Bits());
}

void CReportGraphWin::HideCursors() {
  const bool any = m_cursors[0].shown || m_cursors[1].shown;
  ShowCursor(0, false, 0, 0);
  ShowCursor(1, false, 0, 0);
  if (any) Repaint();
}

void CReportGraphWin::ShowCursor(int index, bool show, int x, int y) {
  SCursor& cursor = m_cursors[index & 1];
  if (show && !PlotContains({x, y})) show = false;
  if (!cursor.shown && !show) return;
  cursor = {show, show ? x : 0, show ? y : 0};
  for (const auto& axis : m_axes) {
    if (std::unique_ptr<DeviceContext> dc = HasWindow() ? System().GetDC(GetHwnd()) : nullptr)
      axis->UpdateReadout(*dc, index & 1, show, {x, y}, [this](const Rect& r) {
        if (HasWindow()) System().InvalidateRect(GetHwnd(), &r, false);
      });
  }
  Repaint();
}

bool CReportGraphWin::PlotContains(Point p) const {
  return p.x >= m_plot.left && p.x <= m_plot.right && p.y >= m_plot.top && p.y <= m_plot.bottom;
}

Point CReportGraphWin::ClampToPlot(Point p) const {
  const Rect& plot = ActivePlot();
  return {std::clamp(p.x, plot.left, plot.right), std::clamp(p.y, plot.top, plot.bottom)};
}

bool CReportGraphWin::MarkerAxes(const CGraphAxisPainter*& x, const CGraphAxisPainter*& y) const {
  x = FirstAxisOfKind(SReportGraphAxis::kBottom);
  y = FirstAxisOfKind(SReportGraphAxis::kLeft);
  return x && y;
}

bool CReportGraphWin::MarkerPixel(const CGraphAxisPainter& axis, double value, int& pixel) {
  return axis.VisiblePixel(axis.GetAxis().ToDisplay(value), pixel);
}

double CReportGraphWin::MarkerValue(const CGraphAxisPainter& axis, int pixel) {
  return axis.GetAxis().FromDisplay(axis.PixelToValue(pixel));
}

void CReportGraphWin::DrawMarkerLine(DeviceContext& dc, Point from, Point to) const {
  if (from.x == to.x && (from.x < m_plot.left || from.x > m_plot.right)) return;
  if (from.y == to.y && (from.y < m_plot.top || from.y > m_plot.bottom)) return;
  const SClipBox box{static_cast<double>(m_plot.left), static_cast<double>(m_plot.top),
                     static_cast<double>(m_plot.right), static_cast<double>(m_plot.bottom)};
  double t0 = 0.0;
  double t1 = 1.0;
  if (!ClipSegment(box, from.x, from.y, to.x, to.y, t0, t1) || !(t0 < t1)) return;
  const auto at = [&](double t) {
    return Point{from.x + static_cast<int>(std::floor((to.x - from.x) * t + 0.5)),
                 from.y + static_cast<int>(std::floor((to.y - from.y) * t + 0.5))};
  };
  dc.MoveTo(at(t0));
  dc.LineTo(at(t1));
}

void CReportGraphWin::ZoomToDragRectangle() {
  m_zoomed = true;
  const int x0 = std::min(m_drag.left, m_drag.right);
  const int x1 = std::max(m_drag.left, m_drag.right);
  const int y0 = std::min(m_drag.top, m_drag.bottom);
  const int y1 = std::max(m_drag.top, m_drag.bottom);
  const SSubPlot* row = m_stacked && m_zoomRow >= 0 && static_cast<size_t>(m_zoomRow) < m_subPlots.size()
                            ? &m_subPlots[static_cast<size_t>(m_zoomRow)]
                            : nullptr;
  for (const auto& painter : m_axes) {
    const int kind = painter->GetKind();
    if (kind > SReportGraphAxis::kRight) continue;
    if (m_stacked && (!row || (painter.get() != row->x && painter.get() != row->y))) continue;
    const bool horizontal = painter->IsHorizontal();
    const double a = painter->PixelToValue(horizontal ? x0 : y0);
    const double b = painter->PixelToValue(horizontal ? x1 : y1);
    SReportGraphAxis& axis = painter->GetAxis();
    axis.SetAutoRange(false, false);
    axis.SetRangeFromDisplay(std::min(a, b), std::max(a, b));
  }
  m_cursors[0].shown = m_cursors[1].shown = false;
  LayoutPlot(nullptr);
  Repaint();
}

void CReportGraphWin::ResetToAutoScale() {
  m_zoomed = false;
  if (m_stacked) {
    // Each row's x axis and y axis follow its own curve again.
    for (const auto& axis : m_rowAxes) axis->SetAutoRange(true, true);
    HideCursors();
    ComputeRanges(LabelContext().get());
    LayoutPlot(nullptr);
    Repaint();
    return;
  }
  if (m_graph)
    for (const auto& [id, axis] : m_graph->GetAxes()) axis->SetAutoRange(true, true);
  HideCursors();
  Rebuild(true);
  LayoutPlot(nullptr);
  Repaint();
}

void CReportGraphWin::RestoreOriginalScale() {
  m_zoomed = false;
  if (m_graph)
    for (const auto& [id, axis] : m_graph->GetAxes()) axis->RestoreOriginalRange();
  for (const auto& axis : m_rowAxes) axis->RestoreOriginalRange();
  HideCursors();
  if (!m_stacked) Rebuild(true);
  LayoutPlot(nullptr);
  Repaint();
}

void CReportGraphWin::ToggleCurveCommand(int command) {
  if (!m_graph) return;
  const bool show = command < kCmdHideCurve;
  const int rank = command - (show ? kCmdShowCurve : kCmdHideCurve);
  int seen = 0;
  for (SReportCurve* curve : CurvesWithData()) {
    const bool visible = std::any_of(m_curveList.begin(), m_curveList.end(),
                                     [&](const CGraphCurvePainter* p) { return &p->GetCurve() == curve; });
    if (visible == show) continue;
    if (seen++ != rank) continue;
    curve->SetShown(show ? 1 : 0);
    break;
  }
  Rebuild(false);
  HideCursors();
  LayoutPlot(nullptr);
  Repaint();
}

Hmenu CReportGraphWin::BuildContextMenu() {
  const Hmenu loaded = LoadMenu(kContextMenuId);
  if (loaded == kNoMenu) return kNoMenu;
  const Hmenu popup = GetSubMenu(loaded, 0);
  RemoveMenu(loaded, 0, MF_BYPOSITION);
  DestroyMenu(loaded);
  if (popup == kNoMenu) return kNoMenu;
  int c = 0;
  for (CCommandExtension* extension : m_extensions) c = extension->AddMenuItems(popup, c);
  const bool legend = m_graph && m_graph->GetLegendMode() != 0 && !m_stacked;
  CheckMenuItem(popup, kCmdLegend, MF_BYCOMMAND | (legend ? MF_CHECKED : MF_UNCHECKED));
  if (m_stacked) EnableMenuItem(popup, static_cast<unsigned>(c + kStackedGreyOffset), MF_BYPOSITION | MF_GRAYED);
  const Hmenu visibility = GetSubMenu(popup, c + kCurveVisibilityOffset);
  const Hmenu properties = GetSubMenu(popup, c + kCurvePropertiesOffset);
  if (IsInteractive() && visibility != kNoMenu && properties != kNoMenu) {
    DeleteMenu(visibility, 0, MF_BYPOSITION);
    DeleteMenu(properties, 0, MF_BYPOSITION);
    const std::vector<SReportCurve*> curves = CurvesWithData();
    if (curves.empty()) {
      EnableMenuItem(popup, static_cast<unsigned>(c + kCurveVisibilityOffset), MF_BYPOSITION | MF_GRAYED);
      EnableMenuItem(popup, static_cast<unsigned>(c + kCurvePropertiesOffset), MF_BYPOSITION | MF_GRAYED);
    }
    int hidden = 0;
    int visible = 0;
    for (SReportCurve* curve : curves) {
      const bool shown = std::any_of(m_curveList.begin(), m_curveList.end(),
                                     [&](const CGraphCurvePainter* p) { return &p->GetCurve() == curve; });
      const std::u16string name = curve->GetNameText().Text();
      if (!shown) {
        AppendMenu(visibility, MF_STRING | MF_UNCHECKED, static_cast<std::uintptr_t>(kCmdShowCurve + hidden++), name);
        continue;
      }
      AppendMenu(properties, MF_STRING, static_cast<std::uintptr_t>(kCmdCurveDialog + visible), name);
      AppendMenu(visibility, MF_STRING | MF_CHECKED | (m_stacked ? MF_GRAYED : 0u),
                 static_cast<std::uintptr_t>(kCmdHideCurve + visible), name);
      ++visible;
    }
  }
  bool anyAxis = false;
  for (const auto& axis : m_axes) anyAxis = anyAxis || axis->GetKind() <= SReportGraphAxis::kRight;
  if (!IsInteractive() || !anyAxis)
    EnableMenuItem(popup, static_cast<unsigned>(c + kCurvePropertiesOffset), MF_BYPOSITION | MF_GRAYED);
  return popup;
}

void CReportGraphWin::RequestContextMenu(unsigned flags, int x, int y) {
  if (IsGraphInteractive()) ShowContextMenu(flags, x, y);
}

void CReportGraphWin::ShowContextMenu(unsigned, int x, int y) {
  if (!IsGraphInteractive() || m_dragActive || !HasWindow()) return;
  const Hmenu menu = BuildContextMenu();
  if (menu == kNoMenu) return;
  const Point screen = System().ClientToScreen(GetHwnd(), {x, y});
  TrackPopupMenu(menu, TPM_LEFTALIGN, screen.x, screen.y, GetHwnd());
  DestroyMenu(menu);
}

bool CReportGraphWin::OnCommand(int command) {
  if (!IsGraphInteractive()) return false;
  SetDeferring(true);
  bool handled = true;
  if (command == kCmdLegend) {
    m_graph->SetLegendMode(m_graph->GetLegendMode() == 0 ? 2 : 0);
    Rebuild(false);
    HideCursors();
    LayoutPlot(nullptr);
    Repaint();
  } else if (command == kCmdAutoScale) {
    ResetToAutoScale();
  } else if (command == kCmdOriginalScale) {
    RestoreOriginalScale();
  } else if (command == kCmdCopyPicture) {
    CopyPicture();
  } else if (command == kCmdCopyText) {
    CopyText();
  } else if (command >= kCmdShowCurve && command < kCmdCurveDialog) {
    ToggleCurveCommand(command);
  } else if (command >= kCmdCurveDialog && command < kCmdAxisDialog) {
    const size_t rank = static_cast<size_t>(command - kCmdCurveDialog);
    if (rank < m_curveList.size() && RunCurveDialogFor(const_cast<SReportCurve&>(m_curveList[rank]->GetCurve()))) {
      HideCursors();
      Rebuild(false);
      LayoutPlot(nullptr);
      Repaint();
    }
  } else if (command >= kCmdAxisDialog && command <= kCmdLast) {
    if (RunAxisDialogFor(FirstAxisOfKind(SReportGraphAxis::kBottom), FirstAxisOfKind(SReportGraphAxis::kLeft),
                         FirstAxisOfKind(SReportGraphAxis::kRight))) {
      HideCursors();
      Rebuild(true);
      LayoutPlot(nullptr);
      Repaint();
    }
  } else {
    handled = std::any_of(m_extensions.begin(), m_extensions.end(),
                          [command](CCommandExtension* e) { return e->HandleCommand(command); });
  }
  SetDeferring(false);
  return handled;
}

bool CReportGraphWin::RunCurveDialogFor(SReportCurve& curve) {
  if (CurveDialogRunner()) return CurveDialogRunner()(*this, curve);
  return RunCurveDialog(*this, curve);
}

bool CReportGraphWin::RunAxisDialogFor(CGraphAxisPainter* x, CGraphAxisPainter* y, CGraphAxisPainter* y2) {
  if (AxisDialogRunner()) return AxisDialogRunner()(*this, x, y, y2);
  return RunAxisDialog(*this, x, y, y2);
}

void CReportGraphWin::Repaint() {
  if (HasWindow()) System().InvalidateRect(GetHwnd(), nullptr, false);
}

void CReportGraphWin::Paint() {
  WindowSystem& system = System();
  if (DeviceContext* dc = system.BeginPaint(GetHwnd())) {
    Draw(*dc);
    system.EndPaint(GetHwnd());
  }
}

void CReportGraphWin::OnLButtonDown(unsigned flags, Point p) {
  if (!IsGraphInteractive()) return;
  System().SetCapture(GetHwnd());
  m_pressed = true;
  SetDeferring(true);
  if (m_stacked) {
    m_zoomRow = SubPlotAt(p);
    if (m_zoomRow >= 0 && m_owner != kNoWindow) System().PostMessage(m_owner, kStackedClickMessage, 0, 0);
  }
  if ((flags & (MK_SHIFT | MK_CONTROL)) != 0) return;
  if (m_stacked ? m_zoomRow < 0 : !PlotContains(p)) return;
  m_dragActive = true;
  m_drag = {p.x, p.y, p.x, p.y};
  Repaint();
}

void CReportGraphWin::OnMouseMove(unsigned, Point p) {
  if (!IsGraphInteractive()) return;
  if (m_dragActive) {
    const Point corner = ClampToPlot(p);
    m_drag.right = corner.x;
    m_drag.bottom = corner.y;
    Repaint();
  }
  const Hwnd focus = System().GetFocus();
  if (focus == GetHwnd() || System().IsChild(GetHwnd(), focus)) System().SetCursor(kArrowCursor);
}

void CReportGraphWin::OnLButtonUp(unsigned flags, Point p) {
  if (!IsGraphInteractive() || !m_pressed) return;
  m_pressed = false;
  const bool shift = (flags & MK_SHIFT) != 0;
  const bool ctrl = (flags & MK_CONTROL) != 0;
  if (shift && !ctrl) {
    ShowCursor(1, true, p.x, p.y);
  } else if (!m_dragActive && !shift && !ctrl) {
    HideCursors();
  } else if (m_dragActive) {
    m_dragActive = false;
    const int width = std::abs(m_drag.right - m_drag.left);
    const int height = std::abs(m_drag.bottom - m_drag.top);
    if (width > kMinZoomDrag && height > kMinZoomDrag) {
      ZoomToDragRectangle();
    } else {
      ShowCursor(0, true, p.x, p.y);
      ShowCursor(1, false, 0, 0);
    }
    Repaint();
  }
  m_dragActive = false;
  System().ReleaseCapture();
  SetDeferring(false);
}

LResult CReportGraphWin::OnItemMessage(const MessageCall& call) {
  const Message& m = call.msg;
  switch (m.msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_SIZE: {
      const Size size{static_cast<int>(LoWord(static_cast<std::uintptr_t>(m.lParam))),
                      static_cast<int>(LoWord(static_cast<std::uintptr_t>(m.lParam) >> 16))};
      if (size.cx != m_client.cx || size.cy != m_client.cy) {
        m_client = size;
        m_cursors[0].shown = m_cursors[1].shown = false;
        if (m_title && m_graph)
          m_title = std::make_unique<CGraphTitleBlock>(m_graph->GetTitle(), m_graph->GetSubtitle(), m_client.cx);
        LayoutPlot(nullptr);
        Repaint();
      }
      return call.Default();
    }
    case WM_MOUSEMOVE: OnMouseMove(static_cast<unsigned>(m.wParam), PointOf(m.lParam)); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<unsigned>(m.wParam), PointOf(m.lParam)); return 0;
    case WM_LBUTTONUP: OnLButtonUp(static_cast<unsigned>(m.wParam), PointOf(m.lParam)); return 0;
    case WM_RBUTTONUP: {
      const Point p = PointOf(m.lParam);
      RequestContextMenu(static_cast<unsigned>(m.wParam), p.x, p.y);
      return 0;
    }
    case WM_KEYUP: {
      const WindowSystem& system = System();
      const auto key = static_cast<unsigned>(m.wParam);
      if (key == 'C' && system.IsKeyDown(VK_CONTROL))
        CopyPicture();
      else if (key == kKeyF9 && system.IsKeyDown(VK_SHIFT))
        RequestContextMenu(0, 0, 0);
      return 0;
    }
    case WM_COMMAND:
      if (OnCommand(static_cast<int>(LoWord(static_cast<std::uintptr_t>(m.wParam))))) return 0;
      return call.Default();
    default: return call.Default();
  }
}
