/*
 * Tests how an axis painter picks tick steps, labels the ticks, maps values to pixels and draws. A
 * test sets up an axis, builds a painter on it and then either asks for steps directly with
 * ChooseTickSteps or lays the axis out on a rectangle, with a recording device context standing in
 * for the screen. CheckLabels joins the painter's two outputs, walking the ticks with ForEachTick
 * and reading the label texts back as numbers, so a label that strays from its tick is caught
 * without a list of expected texts. The painter works on the axis it was given, so the axis has to
 * outlive it.
 */
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win/paint/RecordingDeviceContext.h"
#include "reports/render/graph/painters/GraphAxisPainter.h"

namespace {

using platform::win::RecordingDeviceContext;
using Op = RecordingDeviceContext::Op;

// Sets the data range alone and leaves both ends automatic, so the painter may move them to suit
// its steps. Tests that need exact ends call SetScale with both automatic arguments false.
SReportGraphAxis MakeAxis(int kind, bool linear, double dataMin, double dataMax) {
  SReportGraphAxis axis(kind, 1);
  axis.linear = linear ? 1 : 0;
  axis.SetDataRange(dataMin, dataMax);
  return axis;
}

std::vector<std::string> Labels(const CGraphAxisPainter& painter) {
  std::vector<std::string> out;
  for (const CStr& label : painter.GetTickLabels()) out.push_back(label.ToUtf8());
  return out;
}

TEST(GraphAxisPainterTest, LinearTicksStartAtTheSnappedMinimum) {
  SReportGraphAxis axis = MakeAxis(SReportGraphAxis::kBottom, true, 0.13, 0.87);
  CGraphAxisPainter painter(axis);
  // The span 0.74 holds 14 whole steps of 0.05, which with the first tick makes 15, the last at
  // 0.13 + 14 x 0.05 = 0.83. The minimum stays at 0.13 because that is a multiple of the minor
  // step 0.01.
  EXPECT_EQ(painter.ChooseTickSteps(15), 15);
  EXPECT_NEAR(painter.GetMajorStep(), 0.05, 1e-12);
  EXPECT_NEAR(painter.GetMinorStep(), 0.01, 1e-12);
  EXPECT_NEAR(painter.GetMinimum(), 0.13, 1e-12);
  EXPECT_NEAR(painter.GetMaximum(), 0.87, 1e-12);
  const std::vector<std::string> labels = Labels(painter);
  ASSERT_EQ(labels.size(), 15u);
  EXPECT_EQ(labels.front(), "0.13");
  EXPECT_EQ(labels[1], "0.18");
  EXPECT_EQ(labels.back(), "0.83");
  // Fewer ticks fit: a coarser step; the walk of a step that is not the first major starts on a multiple.
  EXPECT_EQ(painter.ChooseTickSteps(8), 8);
  EXPECT_NEAR(painter.GetMajorStep(), 0.1, 1e-12);
  // The major step is now 0.1, so a walk by 0.05 starts on a multiple of 0.05: 0.15 to 0.85 is 15
  // ticks. Starting at 0.13 itself would also give 15, so the next call is the one that tells the
  // two apart: from 0.11 itself there would be 16, up to 0.86.
  EXPECT_EQ(painter.ForEachTick(0.13, 0.87, 0.05, nullptr), 15);
  EXPECT_EQ(painter.ForEachTick(0.11, 0.87, 0.05, nullptr), 15) << "0.15 to 0.85";
  EXPECT_EQ(painter.ForEachTick(-1.0, -0.5, 0.5, nullptr), 2) << "a negative end tick is kept";
}

// A label read back: its value and the place of its last digit.
struct SParsedLabel {
  double value = 0.0;
  double lastDigit = 1.0;
  bool wholeNumber = false;  // plain digits without decimals
};

// Reads three label forms: plain digits such as "1,000,000", a mantissa form such as "1.2 x
// 10^-7", and a bare decade such as "10^-7". For "1.2 x 10^-7" the exponent is cut off first, then
// " x 10", leaving "1.2": the value is 1.2e-7 and the last digit is worth 0.1 x 1e-7 = 1e-8.
SParsedLabel ParseLabel(std::string label) {
  std::string exponent;
  const size_t raised = label.find('^');
  if (raised != std::string::npos) {
    exponent = label.substr(raised + 1);
    label.erase(raised);
  }
  const size_t times = label.find(" x 10");
  const bool decadeOnly = exponent.size() && times == std::string::npos;
  if (times != std::string::npos) label.erase(times);
  std::string digits;
  // Grouping commas have to go before std::stod, which would stop at the first one and read
  // "1,000,000" as 1.
  for (char c : label)
    if (c != ',') digits += c;
  SParsedLabel out;
  const size_t point = digits.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(digits.size() - point - 1);
  const double scale = exponent.empty() ? 1.0 : std::pow(10.0, std::stoi(exponent));
  // A bare decade returns here because its remaining digits are the base "10": multiplied by the
  // scale, "10^-7" would come out as 1e-6.
  if (decadeOnly) return {scale, scale};
  out.value = std::stod(digits) * scale;
  out.lastDigit = std::pow(10.0, -decimals) * scale;
  // Whole numbers are marked because their last digit is worth 1 whatever the step: "1,200" on a
  // minor step of 100 is exact and must not count as too fine.
  out.wholeNumber = exponent.empty() && decimals == 0;
  return out;
}

struct SLabelCheck {
  int ticks = 0;
  std::string failure;
};

// Every major tick's label read back is its tick's value (to a millionth of its last digit, so well within
// half of it), and a linear label shows no digit finer than the minor step's.
SLabelCheck CheckLabels(const CGraphAxisPainter& painter) {
  SLabelCheck check;
  std::vector<double> ticks;
  // Walks the major ticks from the painter's own first tick, maximum and step, so ticks[i] and
  // labels[i] belong together.
  painter.ForEachTick(painter.GetFirstMajorTick(), painter.GetMaximum(), painter.GetMajorStep(),
                      [&](double v) { ticks.push_back(v); });
  const std::vector<CStr> labels = painter.GetTickLabels();
  check.ticks = static_cast<int>(ticks.size());
  // A differing count is recorded first, and the loop below then does not start, which keeps
  // labels[i] in range. The loop also stops at the first failure, so the text names the first bad
  // tick.
  if (labels.size() != ticks.size()) check.failure = "label count";
  for (size_t i = 0; i < ticks.size() && check.failure.empty(); ++i) {
    const std::string text = labels[i].ToUtf8();
    const SParsedLabel parsed = ParseLabel(text);
    // The power of ten at or below the minor step: 0.02 gives 0.01. The 1e-9 keeps an exact power
    // such as 0.001 in its own decade if its logarithm comes out a hair under -3.
    const double finest = std::pow(10.0, std::floor(std::log10(painter.GetMinorStep()) + 1e-9));
    // Written as a negated "within" test, so a NaN on either side counts as a failure instead of
    // slipping through.
    if (!(std::fabs(parsed.value - ticks[i]) <= 1e-6 * parsed.lastDigit))
      check.failure = "tick " + std::to_string(ticks[i]) + " labelled " + text;
    else if (painter.IsLinear() && !parsed.wholeNumber && parsed.lastDigit < finest * 0.999)
      check.failure = "label " + text + " finer than the minor step";
  }
  return check;
}

// The review's cases: a minimum snapped to the minor step labels each tick with its own value.
TEST(GraphAxisPainterTest, LabelsAreTheirTicksValues) {
  struct SCase {
    const char* name;
    double low, high;
    int room;
    std::vector<std::string> labels;
  };
  // With room for 8 ticks, 0.13 is snapped down and the labels run from 0.12, each carrying the
  // offset; rounding them to 0.1, 0.2 and so on would misplace the ticks. The last case crosses
  // zero, where rounding left over from the steps must show neither a minus sign nor a tiny value.
  const std::vector<SCase> cases = {
      {"0.13 to 0.87, 8 ticks", 0.13, 0.87, 8, {"0.12", "0.22", "0.32", "0.42", "0.52", "0.62", "0.72", "0.82"}},
      {"0.6 to 9.3", 0.6, 9.3, 15, {"0.6", "1.6", "2.6", "3.6", "4.6", "5.6", "6.6", "7.6", "8.6"}},
      {"13 to 87 by 10", 13, 87, 8, {"12", "22", "32", "42", "52", "62", "72", "82"}},
      {"1.3e-7 to 8.7e-7",
       1.3e-7,
       8.7e-7,
       8,
       {"1.2 x 10^-7", "2.2 x 10^-7", "3.2 x 10^-7", "4.2 x 10^-7", "5.2 x 10^-7", "6.2 x 10^-7", "7.2 x 10^-7",
        "8.2 x 10^-7"}},
      {"-0.5 to 0.5: zero reads 0",
       -0.5,
       0.5,
       12,
       {"-0.5", "-0.4", "-0.3", "-0.2", "-0.1", "0.0", "0.1", "0.2", "0.3", "0.4", "0.5"}},
  };
  for (const SCase& c : cases) {
    SReportGraphAxis axis = MakeAxis(SReportGraphAxis::kBottom, true, c.low, c.high);
    CGraphAxisPainter painter(axis);
    painter.ChooseTickSteps(c.room);
    EXPECT_EQ(Labels(painter), c.labels) << c.name;
    EXPECT_EQ(CheckLabels(painter).failure, "") << c.name;
  }
  // A log axis whose automatic minimum is not a decade labels that tick by its mantissa.
  SReportGraphAxis log = MakeAxis(SReportGraphAxis::kBottom, false, 7e-9, 3e-3);
  CGraphAxisPainter logPainter(log);
  logPainter.ChooseTickSteps(4);
  EXPECT_EQ(CheckLabels(logPainter).failure, "");
}

// 10,000 random ranges, linear and logarithmic, automatic, fixed and zoomed, with room for 2 to 12 ticks.
TEST(GraphAxisPainterTest, RandomRangesLabelTheirTicks) {
  // A fixed seed, so a failing range comes up again on the next run with the same library.
  std::mt19937 random(209);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int failures = 0;
  for (int i = 0; i < 10000; ++i) {
    const bool linear = i % 2 == 0;
    // Dividing by 2 first gives a linear and a logarithmic range in turn to each mode: i = 0 and 1
    // are automatic, 2 and 3 fixed, 4 and 5 zoomed.
    const int mode = (i / 2) % 3;  // 0 automatic, 1 fixed, 2 zoomed
    const int room = 2 + static_cast<int>(unit(random) * 11);
    double low = 0.0;
    double high = 0.0;
    if (linear) {
      const double decade = std::pow(10.0, std::floor(-9 + unit(random) * 20));
      low = (unit(random) * 2 - 1) * decade;
      // The width runs from one decade down to a ten-thousandth of it, so some ranges are narrow
      // and far from zero and need many digits to tell their ticks apart.
      high = low + decade * std::pow(10.0, -unit(random) * 4);
    } else {
      low = std::pow(10.0, -12 + unit(random) * 22);
      high = low * std::pow(10.0, unit(random) * 12);
    }
    SReportGraphAxis axis = MakeAxis(SReportGraphAxis::kBottom, linear, low, high);
    if (mode == 1) axis.SetScale(linear, false, false, low, high);
    CGraphAxisPainter painter(axis);
    if (mode == 2) {
      // Each end moves in by less than a quarter, so at least half the span is left. A smallest
      // span of a thousandth therefore does not widen the zoomed range.
      axis.smallestSpan = (high - low) * 1e-3;
      painter.Zoom(low + (high - low) * 0.25 * unit(random), high - (high - low) * 0.25 * unit(random));
    }
    painter.ChooseTickSteps(room);
    const SLabelCheck check = CheckLabels(painter);
    // The increment is part of the condition, so each failure is counted while the log shows the
    // first ten.
    if (!check.failure.empty() && ++failures <= 10)
      ADD_FAILURE() << check.failure << " (" << (linear ? "linear" : "log") << " mode " << mode << " " << low << " to "
                    << high << ", room " << room << ")";
  }
  EXPECT_EQ(failures, 0);
}

// With nothing above 0, a log axis shows one decade below 1.
TEST(GraphAxisPainterTest, LogAxisWithoutPositiveValues) {
  for (const auto& [low, high] : {std::pair{0.0, 0.0}, std::pair{-5.0, -1.0}}) {
    SReportGraphAxis axis = MakeAxis(SReportGraphAxis::kBottom, false, low, high);
    CGraphAxisPainter painter(axis);
    painter.ChooseTickSteps(12);
    EXPECT_NEAR(painter.GetMinimum(), 0.1, 1e-12) << low;
    EXPECT_NEAR(painter.GetMaximum(), 1.0, 1e-12) << low;
    EXPECT_EQ(CheckLabels(painter).failure, "");
  }
}

TEST(GraphAxisPainterTest, LogarithmicTicksByDecades) {
  SReportGraphAxis axis = MakeAxis(SReportGraphAxis::kBottom, false, 1, 1e6);
  CGraphAxisPainter painter(axis);
  // 1 to 1e6 has seven decade ticks. The next finer choice adds a 5 inside each of the six
  // decades, 7 + 6 = 13, so room for 8 to 12 still yields 7.
  for (int room = 7; room <= 12; ++room) EXPECT_EQ(painter.ChooseTickSteps(room), 7) << room;
  EXPECT_EQ(Labels(painter).front(), "1");
  EXPECT_EQ(Labels(painter).back(), "1,000,000");
  for (int room = 13; room <= 16; ++room) EXPECT_EQ(painter.ChooseTickSteps(room), 13) << room;
  EXPECT_EQ(Labels(painter)[1], "5");
  EXPECT_EQ(Labels(painter)[2], "10");
  std::vector<double> ticks;
  // Inside a decade the ticks are multiples of the step times that decade, and the decade itself
  // is kept although 1 is no multiple of 2.
  painter.ForEachTick(1, 10, 2, [&](double v) { ticks.push_back(v); });
  EXPECT_EQ(ticks, (std::vector<double>{1, 2, 4, 6, 8, 10}));
  // Nine ticks from 1 to 9, nine from 10 to 90, and the closing 100.
  EXPECT_EQ(painter.ForEachTick(1, 100, 1, nullptr), 19);
}

TEST(GraphAxisPainterTest, SmallValuesSwitchToTheMantissaForm) {
  SReportGraphAxis axis = MakeAxis(SReportGraphAxis::kLeft, true, 1e-7, 5e-7);
  CGraphAxisPainter painter(axis);
  painter.ChooseTickSteps(15);
  EXPECT_TRUE(painter.GetExponentForm());
  for (const std::string& label : Labels(painter)) EXPECT_NE(label.find(" x 10^-"), std::string::npos) << label;
}

TEST(GraphAxisPainterTest, DegenerateRangesStillGiveARange) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Covers a NaN at either end, infinite ends, ranges of zero width and, with -1e308 to 1e308,
  // finite ends whose difference overflows a double. The painter must still come up with a finite,
  // non-empty range and at least one tick.
  for (bool linear : {true, false})
    for (const auto& [low, high] :
         {std::pair{kNan, 1.0}, std::pair{1.0, kNan}, std::pair{-kInf, kInf}, std::pair{kInf, kInf},
          std::pair{5.0, 5.0}, std::pair{0.0, 0.0}, std::pair{-1e308, 1e308}}) {
      SReportGraphAxis axis = MakeAxis(SReportGraphAxis::kBottom, linear, low, high);
      CGraphAxisPainter painter(axis);
      const int count = painter.ChooseTickSteps(15);
      EXPECT_GE(count, 1) << low << " " << high;
      EXPECT_LE(count, 15);
      EXPECT_TRUE(std::isfinite(painter.GetScaleMinimum()) && std::isfinite(painter.GetScaleMaximum()));
      EXPECT_LT(painter.GetMinimum(), painter.GetMaximum()) << low << " " << high << " " << linear;
    }
}

TEST(GraphAxisPainterTest, PixelsRoundWithTheAxisConstant) {
  SReportGraphAxis axis = MakeAxis(SReportGraphAxis::kBottom, true, 0, 3);
  axis.SetScale(true, false, false, 0, 3);
  CGraphAxisPainter painter(axis);
  // The rectangle is given as left, bottom, right, top. Here 1000 pixels cover 0 to 3, so a pixel
  // is 0.003.
  painter.Layout(0, 100, 1000, 0, false);
  // 0.4995 of a pixel rounds up by 0.50112341232, where 0.5 would round it down.
  EXPECT_EQ(painter.ValueToPixel(0.0014985), 1);
  // 0.00149 is 0.4967 of a pixel, and adding 0.5011 stays just under 1.
  EXPECT_EQ(painter.ValueToPixel(0.00149), 0);
  EXPECT_EQ(painter.ValueToPixel(3), 1000);
  // A NaN needs a defined answer, since converting one to int is undefined behaviour in C++.
  EXPECT_EQ(painter.ValueToPixel(std::nan("")), 0);
  EXPECT_DOUBLE_EQ(painter.PixelToValue(500), 1.5);
  int pixel = -1;
  EXPECT_FALSE(painter.VisiblePixel(3.5, pixel));
  EXPECT_TRUE(painter.VisiblePixel(1.5, pixel));
  EXPECT_EQ(pixel, 500);

  SReportGraphAxis left = MakeAxis(SReportGraphAxis::kLeft, false, 1, 100);
  left.SetScale(false, false, false, 1, 100);
  left.reversed = 1;
  CGraphAxisPainter vertical(left);
  vertical.Layout(0, 200, 100, 0, false);
  // On a logarithmic axis ValueToPixel takes the logarithm, while PixelToValue hands back the
  // plain value: pixel 100 is logarithm 1 and reads as 10.
  EXPECT_EQ(vertical.ValueToPixel(std::log10(100.0)), 200) << "reversed: the maximum at the bottom";
  EXPECT_EQ(vertical.ValueToPixel(std::log10(10.0)), 100);
  EXPECT_FALSE(vertical.VisiblePixel(-1, pixel));
  EXPECT_NEAR(vertical.PixelToValue(100), 10, 1e-9);
}

TEST(GraphAxisPainterTest, DrawnTicksLabelsAndTitle) {
  SReportGraphAxis axis = MakeAxis(SReportGraphAxis::kBottom, true, 0, 1);
  axis.title = u"Pressure";
  CGraphAxisPainter painter(axis);
  RecordingDeviceContext dc;
  painter.Measure(dc, 400, 200, 400);
  const int room = painter.Layout(50, 250, 450, 50, false);
  EXPECT_GT(room, 1);
  // Drops whatever was recorded while measuring, so the loop below sees the calls of DrawAxis
  // alone.
  dc.Clear();
  painter.DrawAxis(dc);
  std::vector<int> majorTicks;
  std::vector<std::string> texts;
  for (const auto& call : dc.Calls()) {
    // A major tick is known by its shape: a vertical line ending a full tick length below the axis
    // at 250. Other lines are passed over.
    if (call.op == Op::Line && call.rect.left == call.rect.right && call.rect.bottom == 250 + painter.GetTickLength())
      majorTicks.push_back(call.rect.left);
    if (call.op == Op::Text) texts.push_back(CStr(call.text).ToUtf8());
  }
  std::vector<int> expectedTicks;
  painter.ForEachTick(painter.GetFirstMajorTick(), painter.GetMaximum(), painter.GetMajorStep(),
                      [&](double v) { expectedTicks.push_back(painter.ValueToPixel(v)); });
  EXPECT_EQ(majorTicks, expectedTicks);
  EXPECT_EQ(majorTicks.front(), 50);
  EXPECT_EQ(majorTicks.back(), 450);
  EXPECT_EQ(texts, Labels(painter));

  dc.Clear();
  painter.DrawTitle(dc);
  ASSERT_EQ(dc.Calls().size(), 1u);
  // The title hangs below the ticks and the labels, and its x is the middle of 50 to 450.
  EXPECT_EQ(dc.Calls()[0].origin.y, 250 + painter.GetTickLength() + painter.GetLabelDepth());
  EXPECT_EQ(dc.Calls()[0].origin.x, 250);
}

TEST(GraphAxisPainterTest, LeftTitleAndGrid) {
  SReportGraphAxis axis = MakeAxis(SReportGraphAxis::kLeft, true, 0, 1);
  axis.title = u"Quantity adsorbed";
  CGraphAxisPainter painter(axis);
  RecordingDeviceContext dc;
  painter.Measure(dc, 400, 200, 400);
  painter.Layout(50, 250, 450, 50, false);
  EXPECT_EQ(painter.GetTitleLines(), 1);
  dc.Clear();
  painter.DrawTitle(dc, 0);
  ASSERT_EQ(dc.Calls().size(), 1u);
  const int band = painter.GetTickLength() + painter.GetLabelDepth();
  // The cast cuts one and a half title depths to whole pixels before the rest is subtracted; a
  // depth of 13 takes off 19. Rounding the whole sum instead could shift the title by a pixel.
  EXPECT_EQ(dc.Calls()[0].origin.x, 50 - static_cast<int>(1.5 * painter.GetTitleDepth()) - band + 1 - 20);
  // Escapement counts in tenths of a degree, so 900 turns the text to run upwards.
  EXPECT_EQ(dc.Calls()[0].font->desc.escapement, 900);

  dc.Clear();
  painter.DrawGrid(dc);
  for (const auto& call : dc.Calls()) {
    ASSERT_EQ(call.op, Op::Line);
    // The ticks at 0 and 1 fall on rows 250 and 50, where the frame already runs, so the grid
    // leaves them out.
    EXPECT_NE(call.rect.top, 250) << "no grid line on the frame";
    EXPECT_NE(call.rect.top, 50);
    EXPECT_EQ(call.bkMode, platform::win::OPAQUE);
  }
  EXPECT_FALSE(dc.Calls().empty());
  EXPECT_EQ(dc.SavedDepth(), 0);
}

TEST(GraphAxisPainterTest, ReadoutAndZoom) {
  SReportGraphAxis axis = MakeAxis(SReportGraphAxis::kBottom, true, 0, 10);
  axis.smallestSpan = 2;
  CGraphAxisPainter painter(axis);
  RecordingDeviceContext dc;
  painter.Measure(dc, 400, 200, 400);
  painter.Layout(0, 100, 100, 0, false);
  std::vector<platform::win::Rect> invalid;
  // 100 pixels cover 0 to 10, so x = 50 reads as 5.
  painter.UpdateReadout(dc, 0, true, {50, 60}, [&](const platform::win::Rect& r) { invalid.push_back(r); });
  EXPECT_EQ(painter.GetReadout(0).label.ToUtf8().substr(0, 2), "5.") << "a tenth of the minor step";
  EXPECT_EQ(painter.GetReadout(0).rect.top, 100 + painter.GetTickLength());
  painter.UpdateReadout(dc, 0, false, {}, [&](const platform::win::Rect& r) { invalid.push_back(r); });
  // One rectangle is reported for showing the readout and one for hiding it, so the caller can
  // repaint both times.
  EXPECT_EQ(invalid.size(), 2u);
  EXPECT_FALSE(painter.GetReadout(0).shown);

  axis.SetScale(true, true, true, 0, 10);
  // The requested width 0.2 is below the smallest span 2, so the range is widened about its middle
  // 5 to 4 and 6. The result is written to the axis's own data range.
  painter.Zoom(4.9, 5.1);
  EXPECT_DOUBLE_EQ(axis.dataMinimum, 4);
  EXPECT_DOUBLE_EQ(axis.dataMaximum, 6);
}

}  // namespace
