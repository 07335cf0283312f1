/*
 * Checks the data behind a report graph: axes, curves with their chained twins, units, styles,
 * data ranges, polynomials and series. Curves and lines refer to axes by id, while twins hang on
 * their curve as a linked list that style changes, hiding and range updates walk along. Most tests
 * build a small graph and read its fields back; the palette is compared with matplotlib's when
 * that is installed.
 */
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/PressureUnitsTest.h"

namespace {

using platform::win::Rgb;

TEST(ReportGraphDataTest, AxesByIdAndTheUnitsContext) {
  CReportGraphData graph;
  graph.AddAxis(SReportGraphAxis::kBottom, 1, u"first");
  // The same id replaces the earlier axis, so a pointer to the first one must not be used after
  // this call.
  SReportGraphAxis* second = graph.AddAxis(SReportGraphAxis::kTop, 1, u"second");
  EXPECT_EQ(graph.GetAxes().size(), 1u);
  EXPECT_EQ(graph.FindAxis(1), second);
  EXPECT_EQ(graph.FindAxis(2), nullptr);
  EXPECT_FALSE(graph.HasAxis(2));

  SReportCurve* curve = graph.AddCurve(u"c", 1, 2, 3);
  curve->AddTwin(u"twin");
  ASSERT_TRUE(curve->GetSlot(SReportCurve::kSlotThird).present);
  const auto context = CUnitsContext::Create(u"graph");
  // Set once on the graph, the context has to reach the axes, the twins of its curves and the
  // title texts.
  graph.SetUnitsContext(context);
  EXPECT_EQ(second->context, context);
  EXPECT_EQ(curve->GetLinkedTwin()->context, context);
  EXPECT_EQ(graph.GetTitle().GetUnitsContext(), context);
  EXPECT_EQ(graph.GetTitle().GetFontId(), 5);
  EXPECT_EQ(graph.GetSubtitle().GetFontId(), 1);

  graph.SetInteractiveMark();
  graph.AddLine(2, 1, 1, 2);
  graph.SetSeriesData(1, 2, 3);
  graph.Clear();
  EXPECT_TRUE(graph.GetAxes().empty());
  EXPECT_TRUE(graph.GetCurves().empty());
  EXPECT_TRUE(graph.GetLines().empty());
  EXPECT_EQ(graph.GetSeriesData(), nullptr);
  EXPECT_EQ(graph.GetInteractiveMark(), 0);
}

class ReportGraphUnitsTest : public CPressureUnitsTest {};

// Axis titles keep their values and render in the units chosen when they are drawn.
TEST_F(ReportGraphUnitsTest, AxisTitleFollowsAChangeOfUnits) {
  CReportGraphData graph;
  SReportGraphAxis* axis = graph.AddAxis(SReportGraphAxis::kLeft, 1, u"pressure");
  // The placeholders stand for the value and the unit of added value 0 and are filled in when the
  // text is asked for, not when it is set.
  axis->title = SUnitAwareText(u"Pressure up to {%0-v%} {%0-u%}");
  axis->title.AddValue(DPressureAbs(760));
  EXPECT_EQ(axis->GetTitleText(false), CStr(u"Pressure up to 760.000000 mmHg"));
  GetUnitSelection_GasPressure()->Select(33);
  // The stored pressure is unchanged; only its display is converted, 760 * 1.333224 = 1013.25024.
  EXPECT_EQ(axis->GetTitleText(false), CStr(u"Pressure up to 1013.250240 mbar"));
}

TEST(ReportGraphDataTest, MirroredAxisSwapsTheRolesOfItsEnds) {
  SReportGraphAxis axis(SReportGraphAxis::kBottom, 1);
  axis.mirrorSelection = CUnitSelection::Create(u"mirror", {{1, 0}, {2, 0}});
  axis.mirrorSelection->Select(2);
  axis.mirrorChoice = 2;
  axis.mirrorBase = 1.0;
  axis.SetRange(0.1, 0.4);
  // Mirroring shows base minus value, so the ends trade places: 1 - 0.4 = 0.6 becomes the minimum
  // and 1 - 0.1 = 0.9 the maximum. Setting 0.5 to 0.8 from the display stores 0.2 to 0.5 in the
  // same way.
  EXPECT_DOUBLE_EQ(axis.GetDisplayMinimum(), 0.6);
  EXPECT_DOUBLE_EQ(axis.GetDisplayMaximum(), 0.9);
  axis.SetRangeFromDisplay(0.5, 0.8);
  EXPECT_DOUBLE_EQ(axis.minimum, 0.2);
  EXPECT_DOUBLE_EQ(axis.maximum, 0.5);
  // The choice no longer equals mirrorChoice, so the stored range is shown as it is.
  axis.mirrorSelection->Select(1);
  EXPECT_DOUBLE_EQ(axis.GetDisplayMinimum(), 0.2);

  // Must come before the scale is changed: the restore brings back the limits saved here together
  // with their automatic flags.
  axis.StoreOriginalRange();
  axis.SetScale(false, false, false, 3, 4);
  axis.RestoreOriginalRange();
  EXPECT_DOUBLE_EQ(axis.maximum, 0.5);
  EXPECT_EQ(axis.autoMinimum, 1);
  // Escapements count tenths of a degree, so the left title reads upward at 90 degrees and the
  // right one downward at 270.
  EXPECT_EQ(SReportGraphAxis(SReportGraphAxis::kLeft, 0).GetTitleEscapement(), 900);
  EXPECT_EQ(SReportGraphAxis(SReportGraphAxis::kRight, 0).GetTitleEscapement(), 2700);
}

TEST(ReportGraphDataTest, StyleSettersFollowOnlyTwinsThatKeptTheOldValue) {
  CReportGraphData graph;
  SReportCurve* curve = graph.AddCurve(u"c", 1, 2);
  SReportCurve* same = curve->AddTwin(u"same");
  SReportCurve* own = curve->AddTwin(u"own");
  own->lineColor = Rgb(0, 0, 255);
  SReportCurve* after = curve->AddTwin(u"after");
  ASSERT_EQ(same->GetLinkedTwin(), own) << "twins are appended";
  // The chain is same, own, after. The new colour passes to a twin that still has the old one and
  // stops at own, so after is not reached although its colour matched.
  curve->SetLineColor(Rgb(255, 0, 0));
  EXPECT_EQ(same->lineColor, Rgb(255, 0, 0));
  EXPECT_EQ(own->lineColor, Rgb(0, 0, 255));
  EXPECT_EQ(after->lineColor, 0u) << "the walk stops at the twin styled on its own";

  // With the flag off a new twin goes in directly behind the curve, ahead of those already
  // chained.
  curve->appendTwins = 0;
  SReportCurve* inserted = curve->AddTwin(u"first");
  EXPECT_EQ(curve->GetLinkedTwin(), inserted);
  EXPECT_EQ(inserted->GetLinkedTwin(), same);

  curve->SetFitLine(2, 1);
  curve->Hide();
  // Unlike a style change, hiding goes on past the twin with its own colour.
  EXPECT_EQ(after->shown, 0);
  EXPECT_EQ(curve->fitLine->shown, 0);
  // Slope 2 and intercept 1: 2 * 3 + 1 = 7.
  EXPECT_DOUBLE_EQ(curve->fitLine->function.ValueAt(3), 7);
}

TEST(ReportGraphDataTest, DefaultStylesByIndex) {
  EXPECT_EQ(GetCurveColor(10), GetCurveColor(0));
  EXPECT_EQ(GetCurveMarker(11), 0);
  // 65535 is 11 * 5957 + 8, so index -1 gives marker 8 and not a negative one.
  EXPECT_EQ(GetCurveMarker(-1), 65535 % 11) << "the index is taken as 16-bit unsigned";
  SReportCurve curve;
  curve.ApplyDefaultStyle(1, 3, 0);
  EXPECT_EQ(curve.markerShape, 3);
  EXPECT_EQ(curve.lineColor, Rgb(214, 39, 41));
  EXPECT_EQ(curve.fillColor, Rgb(214, 39, 41));
  // Shade 1: factor 0.4 toward the mean 98 of (214, 39, 41).
  curve.ApplyDefaultStyle(2, 3, 1);
  // Each channel keeps 0.4 of its distance from the mean: 98 + 0.4 * 116 = 144.4, 98 - 0.4 * 59 =
  // 74.4 and 98 - 0.4 * 57 = 75.2, cut to whole numbers.
  EXPECT_EQ(curve.lineColor, Rgb(144, 74, 75));
  EXPECT_EQ(curve.drawStyle, 2);
}

TEST(ReportGraphDataTest, CurveColoursAreTheTenCategoryPalette) {
  const std::string out = testsupport::RunProgram({"/usr/bin/python3", "-c",
                                                   "import matplotlib\nfor c in matplotlib.colormaps['tab10'].colors: "
                                                   "print(*[round(v * 255) for v in c])"})
                              .output;
  if (out.rfind("<", 0) == 0 || out.empty()) GTEST_SKIP() << "matplotlib is not installed for /usr/bin/python3";
  std::istringstream lines(out);
  for (int i = 0; i < 10; ++i) {
    int r = 0, g = 0, b = 0;
    lines >> r >> g >> b;
    // Entry 3 is the report's own red (214, 39, 41), one step of blue from the palette's.
    if (i == 3) b += 1;
    EXPECT_EQ(GetCurveColor(i), Rgb(r, g, b)) << i;
  }
}

TEST(ReportGraphDataTest, PointsAndDataRanges) {
  CReportGraphData graph;
  graph.AddAxis(SReportGraphAxis::kBottom, 1, u"x");
  SReportGraphAxis* y = graph.AddAxis(SReportGraphAxis::kLeft, 2, u"y");
  y->linear = 0;
  SReportCurve* curve = graph.AddCurve(u"c", 1, 2);
  curve->SetPoints(std::vector<double>{NAN, 2, 3, 4}, std::vector<double>{NAN, -1, 5});
  EXPECT_EQ(curve->GetXColumn()->GetCount(), 3u) << "cut to the shorter list";
  curve->AddTwin(u"t")->AddPoint(9, 0.5);
  graph.UpdateDataRanges();
  // The 2 counts for the x axis although its point has y = -1, which the logarithmic y axis leaves
  // out.
  EXPECT_DOUBLE_EQ(graph.FindAxis(1)->dataMinimum, 2) << "a NaN first entry is skipped";
  EXPECT_DOUBLE_EQ(graph.FindAxis(1)->dataMaximum, 9);
  EXPECT_DOUBLE_EQ(y->dataMinimum, 0.5) << "values not above 0 are left out on a log axis";
  EXPECT_DOUBLE_EQ(y->dataMaximum, 5);
  EXPECT_FALSE(curve->IsEmpty(true));
  curve->ClearPoints();
  EXPECT_TRUE(curve->IsEmpty(false));
  // With true the twins are looked at too, and the twin still has its point.
  EXPECT_FALSE(curve->IsEmpty(true));
}

TEST(ReportGraphDataTest, PolynomialsAndSeries) {
  SPolynomialFunction f({1, 0, 2});
  // A bound holds a flag, a limit and the slope and intercept of the line used from that limit
  // outward. For 1 + 2x^2 the value at -1 is therefore 10 * -1 + 0 = -10 instead of 3, and at 5 it
  // is -3 instead of 51.
  f.lower = {true, -1, 10, 0};
  f.upper = {true, 5, 0, -3};
  EXPECT_DOUBLE_EQ(f.ValueAt(2), 9);
  EXPECT_DOUBLE_EQ(f.ValueAt(-1), -10);
  EXPECT_DOUBLE_EQ(f.ValueAt(5), -3);
  EXPECT_DOUBLE_EQ(f.GetCoefficient(2), 2);
  EXPECT_DOUBLE_EQ(f.GetCoefficient(7), 0);
  EXPECT_EQ(f.GetHighestPower(), 2);

  SReportSeriesData series(1, 2, 3);
  // Seven values are too few for the series to count, eight are enough.
  series.AddSeries(1, std::vector<double>(7, 1.0));
  EXPECT_FALSE(series.HasSeries());
  series.AddSeries(2, std::vector<double>(8, 1.0));
  EXPECT_TRUE(series.HasSeries());
  series.ClearSeries();
  EXPECT_TRUE(series.seriesValues.empty());
}

}  // namespace
