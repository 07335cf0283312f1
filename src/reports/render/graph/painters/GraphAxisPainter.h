// The painter of one graph axis: maps values to pixels on linear and logarithmic scales, chooses the
// range and tick steps, measures and draws the axis line, ticks, labels, title, grid and readout boxes.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "foundation/text/Str.h"
#include "platform/win/paint/DeviceContext.h"
#include "reports/render/graph/ReportGraphAxis.h"

class CGraphAxisPainter {
 public:
  static constexpr int kTickFontId = 7;
  static constexpr int kTitleFontId = 6;
  static constexpr int kTooManyTicks = 30000;
  static constexpr int kMaxTicks = 15;
  static constexpr int kMaxWalkedTicks = 100000;  // a walk stops there, whatever the step
  static constexpr double kPixelRounding = 0.50112341232;

  struct SReadout {
    platform::win::Rect rect;
    CStr label;
    CStr exponentText;
    bool shown = false;
    bool redrawPending = false;
  };
  using TTickCallback = std::function<void(double)>;
  using TInvalidate = std::function<void(const platform::win::Rect&)>;

  explicit CGraphAxisPainter(SReportGraphAxis& axis);

  SReportGraphAxis& GetAxis() const { return m_axis; }
  int GetKind() const { return m_kind; }
  bool IsLinear() const { return m_linear; }
  bool IsHorizontal() const { return m_kind == SReportGraphAxis::kBottom || m_kind == SReportGraphAxis::kTop; }
  bool IsDepth() const { return m_kind >= SReportGraphAxis::kDepth; }

  // The range the ticks are chosen for, in display form; never empty, finite, above 0 on log axes.
  void GetEffectiveRange(double& low, double& high) const;

  bool Measure(platform::win::DeviceContext& dc, int plotWidth, int plotHeight, int titleLength);
  int Layout(int left, int bottom, int right, int top, bool measureOnly);
  int ChooseTickSteps(int wanted);
  int SetTicks(double major, double minor, double low, double high);
  // Calls back for each tick from start to end by step; answers how many.
  int ForEachTick(double start, double end, double step, const TTickCallback& callback) const;

  // v in axis units, already logarithmic on a logarithmic axis; NaN maps to the low end.
  int ValueToPixel(double v) const;
  // The same position before rounding to a pixel.
  double ScaleToPixel(double v) const;
  // The pixel span (p0, p1) and the scale's ends (a, b) in mapping order, swapped on a reversed axis: taken
  // once, it maps the many points of a line as ScaleToPixel does.
  struct SMapping {
    double p0 = 0.0;
    double p1 = 0.0;
    double a = 0.0;
    double b = 0.0;
    double operator()(double v) const { return std::isnan(v) || a == b ? p0 : (p1 - p0) * (v - a) / (b - a) + p0; }
  };
  SMapping Mapping() const;
  double PixelToValue(int p) const;
  // The pixel of a display value; false outside the range (and for values not above 0 on log axes).
  bool VisiblePixel(double v, int& pixel) const;
  // The scale position of a display value: its logarithm on a log axis (NaN for values not above 0).
  double ToScale(double v) const;
  // Depth axes: the pixel offset of a value along the depth.
  platform::win::Point DepthOffset(double v) const;

  void DrawAxis(platform::win::DeviceContext& dc) const;
  // A horizontal axis drawn with its line at y instead of at the plot edge.
  void DrawAxisAt(platform::win::DeviceContext& dc, int y) const;
  // index >= 0 and even moves a left axis title 20 pixels further out.
  void DrawTitle(platform::win::DeviceContext& dc, int index = -1) const;
  void DrawTitleAt(platform::win::DeviceContext& dc, int y) const;
  void DrawGrid(platform::win::DeviceContext& dc) const;
  void UpdateReadout(platform::win::DeviceContext& dc, int index, bool show, platform::win::Point mouse,
                     const TInvalidate& invalidate);

  void Zoom(double low, double high);

  void SetOffset(int offset) { m_offset = offset; }
  // The colour of the tick labels (-1: the tick font's own).
  void SetLabelColor(int color) { m_labelColor = color; }
  void SetLabelDepth(int depth) { m_labelDepth = depth; }
  int GetLabelDepth() const { return m_labelDepth; }
  static int LargestLabelDepth(const std::vector<const CGraphAxisPainter*>& painters);

  double GetMinimum() const { return m_min; }
  double GetMaximum() const { return m_max; }
  // The range on the scale: logarithms on a logarithmic axis.
  double GetScaleMinimum() const { return m_linear ? m_min : m_logMin; }
  double GetScaleMaximum() const { return m_linear ? m_max : m_logMax; }
  double GetFirstMajorTick() const { return m_firstMajor; }
  double GetMajorStep() const { return m_major; }
  double GetMinorStep() const { return m_minor; }
  bool GetExponentForm() const { return m_exponentForm; }
  bool GetMantissaFlag() const { return m_mantissa; }
  int GetTickLength() const { return m_tickLength; }
  int GetHalfExtent(int end) const { return m_halfExtent[end & 1]; }
  int GetTitleDepth() const { return m_titleDepth; }
  int GetTitleLines() const { return m_titleLines; }
  const SReadout& GetReadout(int index) const { return m_readouts[index & 1]; }
  // The labels of the major ticks, as drawn.
  std::vector<CStr> GetTickLabels() const;
  // The label of a major tick at v.
  void TickLabel(double v, CStr& label, CStr& exponent) const;

 private:
  void DrawAxisLine(platform::win::DeviceContext& dc, int edge) const;
  void DrawTitleLines(platform::win::DeviceContext& dc, platform::win::Point at) const;
  void DrawGridPass(platform::win::DeviceContext& dc, double step, const platform::win::Pen& pen) const;
  void DrawReadouts(platform::win::DeviceContext& dc) const;
  double FirstMinorTick() const;
  void ScaleEnds(double& a, double& b) const;
  // The pixel span: left to right, or bottom to top.
  void PixelSpan(double& p0, double& p1) const;

  SReportGraphAxis& m_axis;
  int m_kind;
  bool m_linear;
  double m_min = 0.0;
  double m_max = 1.0;
  double m_logMin = 0.0;
  double m_logMax = 0.0;
  double m_firstMajor = 0.0;
  double m_major = 0.0;
  double m_minor = 0.0;
  double m_labelStep = 0.0;  // the step whose digits the labels show
  bool m_exponentForm = false;
  bool m_mantissa = true;
  int m_left = 0;
  int m_bottom = 0;
  int m_right = 0;
  int m_top = 0;
  int m_offset = 0;
  int m_tickLength = 0;
  int m_labelDepth = 0;
  std::array<int, 2> m_halfExtent = {1, 1};
  int m_titleDepth = 0;
  int m_titleWidth = 0;
  int m_titleLines = 0;
  int m_depthX = 0;
  int m_depthY = 0;
  bool m_laidOut = false;
  int m_labelColor = -1;
  std::array<SReadout, 2> m_readouts;
};
