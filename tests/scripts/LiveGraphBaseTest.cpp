/*
 * Drives a live graph inside a plain frame window and checks its curves, its child graph window
 * and its reaction to a new unit. Points go in through SetCurvePoints and are read back from the
 * curve's X column, while titles and names are looked for in the text calls of a recorded paint. A
 * subclass replaces the two overridable steps of a unit change with a log, so their order can be
 * compared.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "platform/win/paint/RecordingDeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/graphwin/ReportGraphWin.h"
#include "scripts/reports/LiveGraphBase.h"

namespace {

namespace win = platform::win;

class RecordingLiveGraph : public CLiveGraphBase {
 public:
  using CLiveGraphBase::CLiveGraphBase;
  // The section name goes into the log, which proves that the unit was already stored when the
  // settings were asked for.
  void LoadSettings() override { calls.push_back("load " + GetSettingsSection().ToUtf8()); }
  void RebuildCurves() override { calls.push_back("rebuild"); }
  std::vector<std::string> calls;
};

class LiveGraphBaseTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NE(frame = OpenPlainFrame(), nullptr);
    graph = new RecordingLiveGraph(frame, 2, {0, 0, 400, 300});
  }
  // A curve without an X column counts as empty, so a curve that never got points can be compared
  // like the others.
  std::vector<double> Xs(int curve) const {
    const auto column = graph->GetGraph().GetCurve(static_cast<size_t>(curve))->GetXColumn();
    return column ? column->GetNumbers() : std::vector<double>{};
  }
  CHVViewFrame* frame = nullptr;
  RecordingLiveGraph* graph = nullptr;
};

TEST_F(LiveGraphBaseTest, CurvesAreReplacedOrExtendedAndBadCallsChangeNothing) {
  const double x[] = {1, 2, 3, 4, 5};
  const double y[] = {10, 20, 30, 40, 50};
  graph->SetCurvePoints(0, 3, x, y, false);
  EXPECT_EQ(Xs(0), (std::vector<double>{1, 2, 3}));
  // Append adds only the points beyond those the curve has.
  graph->SetCurvePoints(0, 5, x, y, true);
  // The count of 5 is the total, not the number to add: the curve had 3 points, so only 4 and 5
  // are appended.
  EXPECT_EQ(Xs(0), (std::vector<double>{1, 2, 3, 4, 5}));
  graph->SetCurvePoints(0, 2, x + 3, y + 3, false);
  EXPECT_EQ(Xs(0), (std::vector<double>{4, 5}));
  // The graph has two curves, so 2 and -1 are out of range; the third call names a valid curve but
  // brings no points. None may touch curve 0 or create a curve.
  graph->SetCurvePoints(2, 3, x, y, false);
  graph->SetCurvePoints(-1, 3, x, y, false);
  graph->SetCurvePoints(1, 0, x, y, false);
  EXPECT_EQ(Xs(0), (std::vector<double>{4, 5}));
  EXPECT_TRUE(Xs(1).empty());
  EXPECT_EQ(graph->GetCurveCount(), 2);
}

TEST_F(LiveGraphBaseTest, TheGraphWindowFillsTheViewAndDrawsTheNamedCurves) {
  CReportGraphWin* window = graph->GetGraphWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(s.GetRectInParent(window->GetHwnd()), (win::Rect{0, 0, 400, 300}));
  graph->MoveTo({0, 0, 500, 200});
  EXPECT_EQ(s.GetRectInParent(window->GetHwnd()), (win::Rect{0, 0, 500, 200}));

  graph->SetXAxisTitle(CStr(u"Time"));
  graph->SetYAxisTitle(CStr(u"Pressure"));
  graph->SetXAxisLinear(false);
  EXPECT_EQ(graph->GetGraph().FindAxis(CLiveGraphBase::kXAxis)->linear, 0);
  graph->SetCurveName(1, CStr(u"Port 2"));
  graph->SetCurveName(5, CStr(u"none"));
  const double x[] = {1, 10, 100};
  const double y[] = {5, 6, 7};
  graph->SetCurvePoints(1, 3, x, y, false);
  // Forces the paint now, since LastPaint can only return what has already been drawn.
  s.UpdateWindow(window->GetHwnd());
  const win::RecordingDeviceContext* paint = s.LastPaint(window->GetHwnd());
  ASSERT_NE(paint, nullptr);
  std::u16string texts;
  for (const auto& call : paint->Calls())
    if (call.op == win::RecordingDeviceContext::Op::Text) texts += call.text + u"|";
  EXPECT_NE(texts.find(u"Port 2"), std::u16string::npos) << CStr(texts).ToUtf8();
  EXPECT_NE(texts.find(u"Time"), std::u16string::npos);
  EXPECT_NE(texts.find(u"Pressure"), std::u16string::npos);
}

// Each port's curve can be told from the others: its own colour and marker, lines with markers.
TEST_F(LiveGraphBaseTest, CurvesDifferInColourAndMarker) {
  const SReportCurve* first = graph->GetGraph().GetCurve(0);
  const SReportCurve* second = graph->GetGraph().GetCurve(1);
  EXPECT_NE(first->lineColor, second->lineColor);
  EXPECT_NE(first->markerShape, second->markerShape);
  EXPECT_EQ(second->drawStyle, SReportCurve::kLineAndMarkers);
}

TEST_F(LiveGraphBaseTest, SetUnitLoadsTheUnitsSettingsThenRebuilds) {
  graph->SetUnit(3);
  EXPECT_EQ(graph->GetUnit(), 3);
  EXPECT_EQ(graph->calls, (std::vector<std::string>{"load Unit 3", "rebuild"}));
}

}  // namespace
