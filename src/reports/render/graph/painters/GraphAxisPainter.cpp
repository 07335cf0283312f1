/*
 * Chooses the tick steps of one graph axis, maps between values and pixels, and draws the axis
 * line, ticks, labels, title, grid and mouse readouts. Measure finds the room labels and title
 * need, Layout stores the plot edges and picks steps that fit, and the drawing methods then use
 * the stored result. SetTicks is where range and steps are written, and ForEachTick walks them for
 * counting, measuring and drawing alike, so these agree on the ticks. Logarithmic axes keep their
 * ends as logarithms for the mapping, while ticks are walked as plain values.
 */
#include "reports/render/graph/painters/GraphAxisPainter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "reports/render/graph/GraphScale.h"
#include "reports/render/graph/painters/TickLabel.h"
#include "reports/render/style/ReportFont.h"
#include "reports/render/style/ReportStyle.h"

using platform::win::DeviceContext;
using platform::win::Pen;
using platform::win::Point;
using platform::win::Rect;
using platform::win::Rgb;
using platform::win::Size;
using namespace NGraphScale;

namespace {

// Logarithmic ends are raised to this before log10, which has no finite result at 0.
constexpr double kLogFloor = 1e-30;
constexpr double kAbove = 1.00000001;
constexpr int kMaxRefinements = 400;
constexpr double kSteps[3] = {1.0, 2.0, 5.0};
constexpr platform::win::ColorRef kLightGrey = Rgb(192, 192, 192);
constexpr platform::win::ColorRef kReadoutFill = Rgb(255, 255, 128);

// A tick step S[g] * 10^e.
struct SStep {
  int g;
  int e;
  double Value() const { return kSteps[g] * std::pow(10.0, e); }
};

// Linear steps go 10, 5, 2, 1, 0.5 and so on. On a logarithmic axis a step of 10 or more counts
// whole decades, so 1000 goes to 100 and then 10 before the 5, 2, 1 pattern begins.
SStep Refine(SStep s, bool linear) {
  if (!linear && s.e > 1) return {0, s.e - 1};
  if (s.g > 0) return {s.g - 1, s.e};
  return {2, s.e - 1};
}

// Two refinements down: major 10 gets minor 2, major 5 gets 1 and major 2 gets 0.5, so a whole
// number of minor steps fits in each.
SStep MinorOf(SStep s, bool linear) { return Refine(Refine(s, linear), linear); }

// The end of a walk, a little beyond end whatever its sign.
double WalkEnd(double end) { return end + std::fabs(end) * (kAbove - 1.0); }

// Converting NaN or a value beyond the range of int is undefined, so both are dealt with before
// the cast.
int ClampPixel(double p) {
  constexpr double kLimit = 1e9;
  if (std::isnan(p)) return 0;
  return static_cast<int>(std::clamp(p, -kLimit, kLimit));
}

}  // namespace

CGraphAxisPainter::CGraphAxisPainter(SReportGraphAxis& axis)
    : m_axis(axis), m_kind(axis.kind), m_linear(axis.linear != 0) {}

// Each end is picked on its own: the data range where it is automatic, the set range otherwise.
// The result is finite, has high above low, and lies above 0 on a logarithmic axis.
void CGraphAxisPainter::GetEffectiveRange(double& low, double& high) const {
  low = m_axis.autoMinimum ? m_axis.GetDisplayDataMinimum() : m_axis.GetDisplayMinimum();
  high = m_axis.autoMaximum ? m_axis.GetDisplayDataMaximum() : m_axis.GetDisplayMaximum();
  // A range that is not finite has nothing to show: it is taken as empty.
  if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(high - low)) low = high = 0.0;
  if (!m_linear) {
    // Nothing above 0 to show: one decade below 1 rather than a sliver at the floor.
    if (!(high > 0.0)) {
      low = 0.1;
      high = 1.0;
    }
    low = std::max(low, kLogFloor);
    high = std::max(high, kLogFloor);
  }
  // A range given the wrong way round shrinks to its low end and is widened below.
  high = std::max(low, high);
  if (low == 0.0 && high == 0.0) high = 1.0;
  // A span under about a millionth of the size of the ends is opened up, since ChooseTickSteps
  // takes the logarithm of high - low. A range of 100 to 100 becomes 99.99995 to 100.00005.
  const double f = (std::fabs(high) + std::fabs(low)) * 1e-6 * 0.5;
  if (high - low < f) {
    low -= f / 2;
    high += f / 2;
  }
}

// Returns the number of ticks walked; an empty callback just counts them. A step that is not
// positive or an end that is not finite gives 0.
int CGraphAxisPainter::ForEachTick(double start, double end, double step, const TTickCallback& callback) const {
  if (!(step > 0.0) || !std::isfinite(start) || !std::isfinite(end)) return 0;
  const double last = WalkEnd(end);
  int count = 0;
  if (m_linear) {
    // The first major tick is taken as it stands, because an automatic minimum may be a multiple
    // of the minor step but not of the major one.
    const double first = start == m_firstMajor ? start : CeilToMultiple(start, step);
    // Multiplying by the count instead of adding the step repeatedly keeps rounding errors from
    // piling up.
    for (double v = first; v < last && count < kMaxWalkedTicks; v = first + count * step) {
      if (callback) callback(v);
      ++count;
    }
    return count;
  }
  if (!(start > 0.0)) return 0;
  if (start != m_firstMajor) start = RoundUpToStep(start, step);
  const double l = std::log10(start);
  double e = std::floor(l);
  // The walk keeps the mantissa and the decade apart, so v is m * 10^e.
  double m = std::pow(10.0, l - e);
  const double q = std::floor(std::log10(step));
  for (double v = start; v < last && count < kMaxWalkedTicks; v = m * std::pow(10.0, e)) {
    if (callback) callback(v);
    ++count;
    // A step of 10 or more jumps whole decades: 100 moves the exponent by 2 and leaves the
    // mantissa.
    if (q > 0) {
      e += q;
      continue;
    }
    // After the 1 of a decade the count restarts from 0, so step 2 gives 1, 2, 4, 6, 8, 10 and
    // step 5 gives 1, 5, 10, 50 instead of 1, 3, 5 or 1, 6.
    if (m < step / 2 + 1 && step > 1.1) m = 0.0;
    m += step;
    if (m > 10.0 - step / 2) {
      e += 1.0;
      m = 1.0;
    }
  }
  return count;
}

// Stores the steps and the range they lead to, then returns the number of major ticks.
// ChooseTickSteps calls it for trial steps too, so the members hold whatever was passed last.
int CGraphAxisPainter::SetTicks(double major, double minor, double low, double high) {
  m_minor = minor;
  // A step that has shrunk to 0 cannot be walked; the range is kept as given and the major step of
  // the call before stays.
  if (!(major > 0.0)) {
    m_min = low;
    m_max = high;
    if (!m_linear) {
      m_logMin = std::log10(std::max(low, kLogFloor));
      m_logMax = std::log10(std::max(high, kLogFloor));
    }
    return kTooManyTicks;
  }
  const bool autoMin = m_axis.autoMinimum != 0;
  const bool autoMax = m_axis.autoMaximum != 0;
  if (m_linear) {
    // Automatic ends move outwards to a minor step, while a fixed end stays exactly where it was
    // set.
    m_min = autoMin ? FloorToMultiple(low, minor) : low;
    m_max = autoMax ? CeilToMultiple(high, minor) : high;
    // With a fixed minimum of 3 and step 5 the first major tick is 5; an automatic minimum is
    // itself the first one.
    m_firstMajor = autoMin ? m_min : CeilToMultiple(m_min, major);
  } else {
    m_min = autoMin ? RoundDownToStep(low, minor) : low;
    m_max = autoMax ? RoundUpToStep(high, minor) : high;
    m_logMin = std::log10(m_min);
    m_logMax = std::log10(m_max);
    m_firstMajor = major <= 10.0 || !autoMin ? RoundUpToStep(m_min, major) : m_min;
  }
  m_major = major;
  m_exponentForm = NeedsExponentForm(m_min, m_max, major);
  // Labels carry the digits the first tick needs beyond the step's (a minimum snapped to the minor step).
  m_labelStep = major;
  if (m_linear) {
    const int k = TickResolution(m_firstMajor, major);
    if (k < static_cast<int>(std::floor(std::log10(major) + 1e-9))) m_labelStep = std::pow(10.0, k);
  }
  // Decade labels ("10" raised) only when every major tick is a power of ten.
  const double firstMantissa = m_firstMajor / std::pow(10.0, std::floor(std::log10(m_firstMajor) + 1e-9));
  // The linear test comes first because a linear axis may start at 0 or below, where the mantissa
  // means nothing. On a logarithmic axis, a first tick of 20 has mantissa 2, so plain decade
  // labels are ruled out.
  m_mantissa = m_linear || major < 10.0 || std::fabs(firstMantissa - 1.0) > 1e-6;
  return ForEachTick(m_firstMajor, m_max, major, nullptr);
}

// Starts with a coarse step and refines it until the next one would give more ticks than wanted.
// For 0 to 30 with 10 wanted, step 20 gives 2 ticks, 10 gives 4, 5 gives 7 and 2 gives 16, so 5 is
// kept.
int CGraphAxisPainter::ChooseTickSteps(int wanted) {
  const int limit = std::min(wanted, kMaxTicks);
  double low = 0.0;
  double high = 0.0;
  GetEffectiveRange(low, high);
  const double l = std::log10(high - low);
  SStep step{0, static_cast<int>(std::floor(l))};
  if (m_linear) {
    const double m = std::pow(10.0, l - step.e);
    step.g = m < 2.0 ? 0 : (m < 5.0 ? 1 : 2);
  } else {
    // The first logarithmic step spans all decades touched: 0.1 to 1000 gives 10^4.
    step = {0, static_cast<int>(std::ceil(std::log10(high)) - std::floor(std::log10(low)))};
  }
  int count = SetTicks(step.Value(), MinorOf(step, m_linear).Value(), low, high);
  for (int i = 0; i < kMaxRefinements; ++i) {
    const SStep finer = Refine(step, m_linear);
    const int finerCount = SetTicks(finer.Value(), MinorOf(finer, m_linear).Value(), low, high);
    // The limit does not count while there are fewer than two ticks, so even a tiny axis is
    // refined further.
    if (count >= 2 && finerCount > limit) {
      // The trial overwrote the range and steps, so those of the accepted step must be set again.
      SetTicks(step.Value(), MinorOf(step, m_linear).Value(), low, high);
      break;
    }
    step = finer;
    count = finerCount;
  }
  return count;
}

void CGraphAxisPainter::PixelSpan(double& p0, double& p1) const {
  if (IsHorizontal()) {
    p0 = m_left;
    p1 = m_right;
  } else {
    p0 = m_bottom;
    p1 = m_top;
  }
}

void CGraphAxisPainter::ScaleEnds(double& a, double& b) const {
  a = GetScaleMinimum();
  b = GetScaleMaximum();
  // Swapping the ends here is all that reversal takes; the mapping and the depth offsets follow
  // from it.
  if (m_axis.reversed) std::swap(a, b);
}

CGraphAxisPainter::SMapping CGraphAxisPainter::Mapping() const {
  SMapping m;
  PixelSpan(m.p0, m.p1);
  ScaleEnds(m.a, m.b);
  return m;
}

double CGraphAxisPainter::ScaleToPixel(double v) const { return Mapping()(v); }

// Expects a scale value, so on a logarithmic axis the caller passes log10 of the value.
// PixelToValue, in contrast, returns the plain value.
int CGraphAxisPainter::ValueToPixel(double v) const { return ClampPixel(std::floor(ScaleToPixel(v) + kPixelRounding)); }

double CGraphAxisPainter::PixelToValue(int p) const {
  const SMapping m = Mapping();
  // An axis without length gives its start value instead of dividing by 0. With pixels 100 to 300
  // and scale 0 to 10, pixel 150 gives 2.5.
  const double v = m.p1 == m.p0 ? m.a : (p - m.p0) * (m.b - m.a) / (m.p1 - m.p0) + m.a;
  return m_linear ? v : std::pow(10.0, v);
}

double CGraphAxisPainter::ToScale(double v) const {
  if (m_linear) return v;
  // NaN marks a value that has no place on a logarithmic axis; VisiblePixel and DepthOffset both
  // test for it.
  return v > 0.0 ? std::log10(v) : std::numeric_limits<double>::quiet_NaN();
}

bool CGraphAxisPainter::VisiblePixel(double v, int& pixel) const {
  const double s = ToScale(v);
  const double a = std::min(GetScaleMinimum(), GetScaleMaximum());
  const double b = std::max(GetScaleMinimum(), GetScaleMaximum());
  // Written as a negated test so that NaN, which fails both comparisons, counts as not visible.
  if (!(s >= a && s <= b)) return false;
  pixel = ValueToPixel(s);
  return true;
}

Point CGraphAxisPainter::DepthOffset(double v) const {
  double a = 0.0;
  double b = 0.0;
  ScaleEnds(a, b);
  const double s = ToScale(v);
  if (a == b || std::isnan(s)) return {};
  // The share of the way from a to b, applied to both depth extents; y is negated because pixels
  // grow downwards. Halfway along with depths 40 and 20 gives (20, -10).
  return {ClampPixel((a - s) * m_depthX / (a - b)), ClampPixel(-(a - s) * m_depthY / (a - b))};
}

// Returns whether the label or title extents changed, which tells the caller that a layout based
// on the old ones no longer fits.
bool CGraphAxisPainter::Measure(DeviceContext& dc, int plotWidth, int plotHeight, int titleLength) {
  // Before the first Layout no steps have been chosen, so a provisional set supplies labels to
  // measure.
  if (!m_laidOut) ChooseTickSteps(25);
  const int oldDepth = m_labelDepth;
  const std::array<int, 2> oldHalf = m_halfExtent;
  const int oldTitleDepth = m_titleDepth;
  const int oldTitleWidth = m_titleWidth;
  if (IsDepth()) {
    m_depthX = plotWidth / 4;
    m_depthY = plotHeight / 4;
    // The title of a depth axis has to wrap within the slanted axis, not within the length passed
    // in.
    titleLength = m_depthX;
  }
  {
    CReportFontScope font(kTickFontId, dc);
    int widest = 0;
    int tallest = 0;
    ForEachTick(m_firstMajor, m_max, m_major, [&](double v) {
      CStr label;
      CStr exponent;
      TickLabel(v, label, exponent);
      const Size size = NTickLabel::MeasureTickLabel(dc, label, exponent);
      widest = std::max(widest, size.cx);
      tallest = std::max(tallest, size.cy);
    });
    const bool vertical = !IsHorizontal();
    // Depth is measured away from the axis and the half extent along it, so width and height
    // change roles between vertical and horizontal axes.
    m_labelDepth = vertical ? widest : tallest;
    const int half = (vertical ? tallest : widest) / 2 + 1;
    m_halfExtent = {half, half};
    m_tickLength = dc.GetTextExtent(u"A").cx;
  }
  {
    CReportFontScope font(kTitleFontId, static_cast<platform::win::ColorRef>(m_axis.titleColor),
                          m_axis.GetTitleEscapement(), dc);
    const CStr title = m_axis.GetTitleText(true);
    if (title.IsEmpty()) {
      m_titleLines = 0;
      m_titleWidth = 0;
    } else {
      const auto lines = platform::win::WrapText(*dc.CurrentFont(), title.View(), std::max(titleLength, 1),
                                                 platform::win::DT_WORDBREAK | platform::win::DT_NOPREFIX);
      m_titleLines = static_cast<int>(lines.size());
      m_titleWidth = 0;
      for (const auto& line : lines) m_titleWidth = std::max(m_titleWidth, dc.GetTextExtent(line).cx);
    }
    m_titleDepth = m_titleLines * dc.GetTextMetrics().height;
  }
  return oldDepth != m_labelDepth || oldHalf != m_halfExtent || oldTitleDepth != m_titleDepth ||
         oldTitleWidth != m_titleWidth;
}

// Stores the plot edges and returns the number of ticks there is room for. With measureOnly the
// steps stay as they are, yet the axis counts as laid out, so Measure no longer picks provisional
// ones.
int CGraphAxisPainter::Layout(int left, int bottom, int right, int top, bool measureOnly) {
  m_left = left;
  m_bottom = bottom;
  m_right = right;
  m_top = top;
  m_laidOut = true;
  // At least 1, as the extents may still be 0 and are divided by below.
  const int larger = std::max(1, std::max(m_halfExtent[0], m_halfExtent[1]));
  const int sum = std::max(1, m_halfExtent[0] + m_halfExtent[1]);
  int n = 0;
  if (IsDepth())
    n = m_depthY / sum / 3;
  else if (IsHorizontal())
    n = (right - left) / (4 * larger) / (m_linear ? 1 : 2);
  else
    n = (bottom - top) / sum / 3;
  if (!measureOnly) ChooseTickSteps(n);
  return n;
}

void CGraphAxisPainter::TickLabel(double v, CStr& label, CStr& exponent) const {
  FormatTickLabel(v, m_labelStep, label, exponent, m_linear, m_exponentForm, m_mantissa);
}

std::vector<CStr> CGraphAxisPainter::GetTickLabels() const {
  std::vector<CStr> labels;
  ForEachTick(m_firstMajor, m_max, m_major, [&](double v) {
    CStr label;
    CStr exponent;
    TickLabel(v, label, exponent);
    labels.push_back(exponent.IsEmpty() ? label : label + CStr(u"^") + exponent);
  });
  return labels;
}

// The first minor step at or above the minimum, which matters when a fixed minimum lies between
// two steps.
double CGraphAxisPainter::FirstMinorTick() const {
  return m_linear ? CeilToMultiple(m_min, m_minor) : RoundUpToStep(m_min, m_minor);
}

void CGraphAxisPainter::DrawAxis(DeviceContext& dc) const {
  int edge = 0;
  switch (m_kind) {
    case SReportGraphAxis::kBottom: edge = m_bottom + m_offset; break;
    case SReportGraphAxis::kTop: edge = m_top - m_offset; break;
    case SReportGraphAxis::kLeft: edge = m_left - m_offset; break;
    case SReportGraphAxis::kRight: edge = m_right + m_offset; break;
    default: edge = m_bottom; break;
  }
  DrawAxisLine(dc, edge);
}

void CGraphAxisPainter::DrawAxisAt(DeviceContext& dc, int y) const { DrawAxisLine(dc, y); }

void CGraphAxisPainter::DrawAxisLine(DeviceContext& dc, int edge) const {
  if (!m_axis.shown) return;
  const Pen oldPen = dc.SelectPen(platform::win::MakePen(platform::win::PS_SOLID, 1, 0));
  // Outward direction and the ends of the line.
  const bool horizontal = IsHorizontal();
  // Ticks and labels point away from the plot, which is towards smaller pixels for top and left
  // axes.
  const int out = (m_kind == SReportGraphAxis::kTop || m_kind == SReportGraphAxis::kLeft) ? -1 : 1;
  const auto line = [&](int along, int from, int to) {
    if (horizontal) {
      dc.MoveTo({along, from});
      dc.LineTo({along, to});
    } else {
      dc.MoveTo({from, along});
      dc.LineTo({to, along});
    }
  };
  // A depth axis is just a slanted line from a lower corner, without ticks, labels or readouts.
  if (IsDepth()) {
    const Point corner{m_kind == SReportGraphAxis::kDepth ? m_left : m_right, m_bottom};
    dc.MoveTo(corner);
    dc.LineTo({corner.x + m_depthX, corner.y - m_depthY});
    dc.SelectPen(oldPen);
    return;
  }
  if (horizontal) {
    dc.MoveTo({m_left, edge});
    dc.LineTo({m_right, edge});
  } else {
    dc.MoveTo({edge, m_bottom});
    dc.LineTo({edge, m_top});
  }
  const auto pixelOf = [&](double v) { return ValueToPixel(m_linear ? v : std::log10(v)); };
  ForEachTick(FirstMinorTick(), m_max, m_minor,
              [&](double v) { line(pixelOf(v), edge + out * (m_tickLength / 2), edge); });
  {
    // The optional lets either form of the font scope be built in place and live through the whole
    // label loop. A negative label colour means none is passed on.
    std::optional<CReportFontScope> font;
    if (m_labelColor < 0)
      font.emplace(kTickFontId, dc);
    else
      font.emplace(kTickFontId, static_cast<platform::win::ColorRef>(m_labelColor), 0, dc);
    ForEachTick(m_firstMajor, m_max, m_major, [&](double v) {
      const int p = pixelOf(v);
      const int end = edge + out * m_tickLength;
      line(p, edge, end);
      CStr label;
      CStr exponent;
      TickLabel(v, label, exponent);
      if (horizontal)
        NTickLabel::DrawTickLabel(dc, label, exponent, p, end, m_kind);
      else
        NTickLabel::DrawTickLabel(dc, label, exponent, end, p, m_kind);
    });
  }
  dc.SelectPen(oldPen);
  // Drawn last so that the filled boxes cover the ticks and labels beneath them.
  DrawReadouts(dc);
}

void CGraphAxisPainter::DrawTitle(DeviceContext& dc, int index) const {
  // The same distances Measure found, so the title starts just beyond the labels.
  const int band = m_offset + m_tickLength + m_labelDepth;
  const int centreY = (m_top + m_bottom) / 2;
  const int wide = static_cast<int>(1.5 * m_titleDepth);
  switch (m_kind) {
    case SReportGraphAxis::kBottom: DrawTitleAt(dc, m_bottom + band); return;
    case SReportGraphAxis::kTop: DrawTitleAt(dc, m_top - band - m_titleDepth); return;
    case SReportGraphAxis::kLeft: {
      int x = m_left - wide - band + 1;
      // Even indexes move 20 pixels further out; a negative index leaves the title in place.
      if (index >= 0 && index % 2 == 0) x -= 20;
      DrawTitleLines(dc, {x, centreY});
      return;
    }
    case SReportGraphAxis::kRight: DrawTitleLines(dc, {m_right + band + wide - 1, centreY}); return;
    default: return;
  }
}

void CGraphAxisPainter::DrawTitleAt(DeviceContext& dc, int y) const {
  DrawTitleLines(dc, {(m_left + m_right) / 2 + (m_halfExtent[1] - m_halfExtent[0]) / 2, y});
}

void CGraphAxisPainter::DrawTitleLines(DeviceContext& dc, Point at) const {
  if (!m_axis.shown) return;
  const CStr title = m_axis.GetTitleText(true);
  if (title.IsEmpty()) return;
  CReportFontScope font(kTitleFontId, static_cast<platform::win::ColorRef>(m_axis.titleColor),
                        m_axis.GetTitleEscapement(), dc);
  const unsigned oldAlign = dc.SetTextAlign(platform::win::TA_CENTER | platform::win::TA_TOP);
  const int lineHeight = dc.GetTextMetrics().height;
  const int lines = std::max(1, m_titleLines);
  std::vector<std::u16string> parts;
  if (lines == 1) {
    parts.push_back(title.Text());
  } else {
    const std::u16string& text = title.Text();
    // The line count comes from Measure, and the text is shared out by characters: "Total mass
    // flow rate" on 2 lines allows 10 each and splits into "Total mass" and "flow rate".
    const size_t perLine = std::max<size_t>(1, text.size() / static_cast<size_t>(lines));
    std::vector<std::u16string> words;
    size_t longest = 0;
    for (size_t i = 0; i < text.size();) {
      const size_t blank = text.find(u' ', i);
      const size_t end = blank == std::u16string::npos ? text.size() : blank;
      // Blanks in a row give an empty piece, which is not a word.
      if (end > i) words.push_back(text.substr(i, end - i));
      longest = std::max(longest, end - i);
      i = end + 1;
    }
    // A word too long for its share makes the text be cut by length alone, the last piece taking
    // the remainder.
    if (longest > perLine) {
      for (int i = 0; i < lines; ++i)
        parts.push_back(i + 1 == lines ? text.substr(std::min(text.size(), i * perLine))
                                       : text.substr(std::min(text.size(), i * perLine), perLine));
    } else {
      std::u16string line;
      for (const auto& word : words) {
        if (!line.empty() && line.size() + 1 + word.size() > perLine) {
          parts.push_back(CStr(line).Trim().Text());
          line.clear();
        }
        line += (line.empty() ? u"" : u" ") + word;
      }
      if (!line.empty()) parts.push_back(CStr(line).Trim().Text());
    }
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    const int step = static_cast<int>(i) * lineHeight;
    Point p = at;
    if (m_kind == SReportGraphAxis::kLeft)
      p.x -= step;
    else if (m_kind == SReportGraphAxis::kRight)
      p.x += step;
    else
      p.y += step;
    dc.TextOut(p, parts[i]);
  }
  dc.SetTextAlign(oldAlign);
}

void CGraphAxisPainter::DrawGrid(DeviceContext& dc) const {
  // Top and right axes draw no grid, so opposite axes do not lay two grids over one plot.
  if (m_kind != SReportGraphAxis::kBottom && m_kind != SReportGraphAxis::kLeft) return;
  if (!m_axis.shown || !m_axis.gridWanted) return;
  const bool yAxis = m_kind == SReportGraphAxis::kLeft;
  using platform::win::MakePen;
  const int minor = GetMinorGridKind(yAxis, m_linear);
  const int major = GetMajorGridKind(yAxis, m_linear);
  // Minor lines go first so that the major ones lie on top of them.
  if (minor == NRSDefaults::kGridSolid) DrawGridPass(dc, m_minor, MakePen(platform::win::PS_SOLID, 1, kLightGrey));
  if (minor == NRSDefaults::kGridDotted) DrawGridPass(dc, m_minor, MakePen(platform::win::PS_DOT, 1, kLightGrey));
  if (major == NRSDefaults::kGridSolid) DrawGridPass(dc, m_major, MakePen(platform::win::PS_SOLID, 2, kLightGrey));
  if (major == NRSDefaults::kGridDotted) DrawGridPass(dc, m_major, MakePen(platform::win::PS_DOT, 1, 0));
}

void CGraphAxisPainter::DrawGridPass(DeviceContext& dc, double step, const Pen& pen) const {
  const int saved = dc.SaveDC();
  // With an opaque background the gaps of a dotted pen are filled too. RestoreDC brings back this
  // mode and the pen together.
  dc.SetBkMode(platform::win::OPAQUE);
  dc.SelectPen(pen);
  const bool vertical = m_kind == SReportGraphAxis::kBottom;
  const double start = step == m_major ? m_firstMajor : FirstMinorTick();
  ForEachTick(start, m_max, step, [&](double v) {
    const int p = ValueToPixel(m_linear ? v : std::log10(v));
    if (vertical) {
      // Lines falling on the plot's own edges are left out.
      if (p == m_left || p == m_right) return;
      dc.MoveTo({p, m_bottom});
      dc.LineTo({p, m_top});
    } else {
      if (p == m_bottom || p == m_top) return;
      dc.MoveTo({m_left, p});
      dc.LineTo({m_right, p});
    }
  });
  dc.RestoreDC(saved);
}

void CGraphAxisPainter::UpdateReadout(DeviceContext& dc, int index, bool show, Point mouse,
                                      const TInvalidate& invalidate) {
  if (m_kind > SReportGraphAxis::kRight) return;
  SReadout& box = m_readouts[index & 1];
  const auto invalidateBox = [&] {
    if (invalidate && box.rect.right > box.rect.left) invalidate(box.rect);
  };
  // The old place is invalidated before the box changes and the new one at the end, so a moving
  // readout leaves no trace.
  invalidateBox();
  if (!show) {
    box = SReadout{};
    return;
  }
  const bool horizontal = IsHorizontal();
  const int along = horizontal ? mouse.x : mouse.y;
  const double value = PixelToValue(along);
  // A tenth of the minor step gives the readout finer digits than the tick labels, and the
  // mantissa is asked for because the mouse seldom sits on a power of ten.
  FormatTickLabel(value, m_minor / 10.0, box.label, box.exponentText, m_linear, m_exponentForm, true);
  Size size;
  {
    CReportFontScope font(kTickFontId, dc);
    size = NTickLabel::MeasureTickLabel(dc, box.label, box.exponentText);
  }
  // One pixel on each side for the frame, matching the offset of 1 in DrawReadouts.
  size.cx += 2;
  size.cy += 2;
  const int band = m_offset + m_tickLength;
  Rect r;
  switch (m_kind) {
    case SReportGraphAxis::kBottom: r = {along - size.cx / 2, m_bottom + band, 0, 0}; break;
    case SReportGraphAxis::kTop: r = {along - size.cx / 2, m_top - band - size.cy, 0, 0}; break;
    case SReportGraphAxis::kLeft: r = {m_left - band - size.cx, along - size.cy / 2, 0, 0}; break;
    default: r = {m_right + band, along - size.cy / 2, 0, 0}; break;
  }
  r.right = r.left + size.cx;
  r.bottom = r.top + size.cy;
  box.rect = r;
  box.shown = true;
  box.redrawPending = true;
  invalidateBox();
}

void CGraphAxisPainter::DrawReadouts(DeviceContext& dc) const {
  for (const SReadout& box : m_readouts) {
    if (!box.shown) continue;
    dc.FillRect(box.rect, kReadoutFill);
    dc.FrameRect(box.rect, 0);
    CReportFontScope font(kTickFontId, 0, 0, dc);
    // Placed as a right axis label whatever the axis kind, so the text starts at the box's left
    // edge.
    NTickLabel::DrawTickLabel(dc, box.label, box.exponentText, box.rect.left + 1, box.rect.top + box.rect.Height() / 2,
                              SReportGraphAxis::kRight);
  }
}

// Writes the data range, not the set one, so the zoom shows at ends that are automatic. A range
// narrower than the smallest span is widened around its centre: 4 to 6 with span 10 and minimum 0
// becomes 0 to 10.
void CGraphAxisPainter::Zoom(double low, double high) {
  const double w = m_axis.smallestSpan;
  const double c = (low + high) / 2;
  const double fixedMin = m_axis.GetDisplayMinimum();
  if (low > c - w / 2 && c - w / 2 >= fixedMin) low = c - w / 2;
  high = std::max(high, c + w / 2);
  // What would fall below the set minimum is added at the top instead: 1 to 3 with the same span
  // and minimum becomes 1 to 10.
  if (high - low < w && c - w / 2 < fixedMin) high += fixedMin - (c - w / 2);
  const double a = m_axis.FromDisplay(low);
  const double b = m_axis.FromDisplay(high);
  // A mirrored axis can turn the order of the ends round on conversion, so they are sorted again.
  m_axis.SetDataRange(std::min(a, b), std::max(a, b));
}

// Null painters are skipped, and an empty list gives 0.
int CGraphAxisPainter::LargestLabelDepth(const std::vector<const CGraphAxisPainter*>& painters) {
  int largest = 0;
  for (const CGraphAxisPainter* painter : painters)
    if (painter) largest = std::max(largest, painter->GetLabelDepth());
  return largest;
}
