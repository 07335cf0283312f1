/*
 * Makes drawing calls on a recording device context and reads them back from its call list. Each
 * entry carries the pen, brush, alignment and clip in force when the call was made, so the state
 * may change before the list is checked. Every test builds its own context; the tests go from text
 * placement through saved state to a small print job.
 */
#include <gtest/gtest.h>

#include "platform/picture/Image.h"
#include "platform/win/paint/RecordingDeviceContext.h"

namespace platform::win {
namespace {

using Op = RecordingDeviceContext::Op;

TEST(RecordingDeviceContextTest, TextBoxFollowsTheAlignmentAroundTheReferencePoint) {
  // The fixed metrics give the default font 6 px per character, 13 px height, ascent 11.
  struct Case {
    unsigned align;
    Rect box;
  };
  // "abc" is 3 * 6 = 18 px wide and 13 px high. From x = 100, centring gives a left edge of 100 -
  // 9 = 91 and right alignment 100 - 18 = 82; from y = 50, the baseline gives a top of 50 - 11 =
  // 39 and the bottom 50 - 13 = 37.
  const Case cases[] = {
      {TA_LEFT | TA_TOP, {100, 50, 118, 63}},     {TA_CENTER | TA_TOP, {91, 50, 109, 63}},
      {TA_RIGHT | TA_TOP, {82, 50, 100, 63}},     {TA_LEFT | TA_BASELINE, {100, 39, 118, 52}},
      {TA_CENTER | TA_BOTTOM, {91, 37, 109, 50}},
  };
  for (const Case& c : cases) {
    RecordingDeviceContext dc;
    dc.SetTextAlign(c.align);
    dc.TextOut({100, 50}, u"abc");
    ASSERT_EQ(dc.Calls().size(), 1u);
    EXPECT_EQ(dc.Calls()[0].rect, c.box) << c.align;
    EXPECT_EQ(dc.Calls()[0].origin, (Point{100, 50}));
    EXPECT_EQ(dc.Calls()[0].align, c.align);
  }
}

TEST(RecordingDeviceContextTest, PenBrushAlignmentAndClipAreStateThatSaveDcKeeps) {
  RecordingDeviceContext dc;
  EXPECT_EQ(dc.CurrentPen(), (Pen{PS_SOLID, 1, 0}));
  EXPECT_EQ(dc.CurrentBrush(), SolidBrush(0xFFFFFF));
  EXPECT_FALSE(dc.GetClipRect());
  dc.IntersectClipRect({10, 10, 100, 100});
  // Saved after the first clip is set, so the restore must bring back that clip and not the
  // unclipped start.
  const int saved = dc.SaveDC();
  dc.SelectPen(MakePen(PS_DASH, 1, Rgb(255, 0, 0)));
  dc.SelectBrush(HatchBrush(HS_CROSS, Rgb(0, 0, 255)));
  dc.SetTextAlign(TA_CENTER | TA_BASELINE);
  dc.IntersectClipRect({50, 0, 200, 60});
  // The overlap takes the larger left and top (50, 10) and the smaller right and bottom (100, 60).
  EXPECT_EQ(dc.GetClipRect(), (Rect{50, 10, 100, 60}));
  const Point tri[] = {{0, 0}, {10, 0}, {5, 8}};
  dc.Polygon(tri);
  ASSERT_TRUE(dc.RestoreDC(saved));
  dc.Rectangle({1, 2, 3, 4});

  ASSERT_EQ(dc.Calls().size(), 2u);
  // Read after RestoreDC: the entry must hold its own copy of the state, or it would show the
  // restored pen and clip.
  const auto& poly = dc.Calls()[0];
  EXPECT_EQ(poly.op, Op::Polygon);
  EXPECT_EQ(poly.points, std::vector<Point>(std::begin(tri), std::end(tri)));
  EXPECT_EQ(poly.pen.style, PS_DASH);
  EXPECT_EQ(poly.brush, HatchBrush(HS_CROSS, Rgb(0, 0, 255)));
  EXPECT_EQ(poly.clip, (Rect{50, 10, 100, 60}));
  const auto& rect = dc.Calls()[1];
  EXPECT_EQ(rect.op, Op::Rectangle);
  EXPECT_EQ(rect.pen, (Pen{PS_SOLID, 1, 0}));
  EXPECT_EQ(rect.align, TA_LEFT | TA_TOP);
  EXPECT_EQ(rect.clip, (Rect{10, 10, 100, 100}));

  dc.IntersectClipRect({200, 200, 300, 300});  // disjoint: nothing is left
  // An empty clip is still a clip: the optional holds a rectangle without area, whereas no value
  // means unclipped.
  EXPECT_TRUE(dc.GetClipRect()->IsEmpty());
  dc.SelectClipRect(std::nullopt);
  EXPECT_FALSE(dc.GetClipRect());
}

TEST(RecordingDeviceContextTest, DeviceCapsPicturesAndPagesAreRecorded) {
  RecordingDeviceContext dc(DeviceCaps{600, 300, true, {4960, 7016}});
  EXPECT_EQ(dc.GetDpiX(), 600);
  EXPECT_EQ(dc.GetDpiY(), 300);
  EXPECT_TRUE(dc.IsRasterPrinter());
  EXPECT_EQ(dc.GetDeviceSize(), (Size{4960, 7016}));

  dc.FailStartDoc(u"cannot open");
  EXPECT_FALSE(dc.StartDoc(u"Report"));
  EXPECT_EQ(dc.LastError(), u"cannot open");
  // A failed start leaves no entry, so index 0 below is the start that succeeded.
  EXPECT_TRUE(dc.Calls().empty());
  dc.FailStartDoc({});
  ASSERT_TRUE(dc.StartDoc(u"Report"));
  EXPECT_TRUE(dc.LastError().empty());
  dc.StartPage();
  dc.StretchPicture({0, 0, 40, 20}, picture::Image(4, 2));
  dc.EndPage();
  dc.EndDoc();
  std::vector<Op> ops;
  for (const auto& c : dc.Calls()) ops.push_back(c.op);
  EXPECT_EQ(ops, (std::vector<Op>{Op::StartDoc, Op::StartPage, Op::Picture, Op::EndPage, Op::EndDoc}));
  EXPECT_EQ(dc.Calls()[0].text, u"Report");
  EXPECT_EQ(dc.Calls()[2].imageSize, (Size{4, 2}));
  EXPECT_EQ(dc.Calls()[2].rect, (Rect{0, 0, 40, 20}));
}

}  // namespace
}  // namespace platform::win
