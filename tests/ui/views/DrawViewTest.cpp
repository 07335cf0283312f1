/*
 * Checks the drawing of views through a device context that records calls instead of painting. The
 * value box is drawn straight into such a context, while the text view is painted through its
 * window and the last recorded paint is read back. Other checks cover how a draw view behaves in
 * its frame: it takes no focus, and it leaves an empty slot when its window is destroyed.
 */
#include <vector>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "platform/win/paint/DeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/views/DrawView.h"

namespace win = platform::win;
using win::Hwnd;
using Op = win::RecordingDeviceContext::Op;

namespace {

class DrawViewTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NE(frame = OpenPlainFrame(), nullptr);
  }
  // Keeps the drawing order, so index 0 of the fills is the background and index 1 the coloured
  // part over it.
  static std::vector<win::RecordingDeviceContext::Call> Of(const win::RecordingDeviceContext& dc, Op op) {
    std::vector<win::RecordingDeviceContext::Call> out;
    for (const auto& c : dc.Calls())
      if (c.op == op) out.push_back(c);
    return out;
  }
  CHVViewFrame* frame = nullptr;
};

TEST_F(DrawViewTest, ValueBoxFillsItsShareOfTheWidthWithTheTextAndOutline) {
  const win::Rect box{10, 20, 110, 40};
  struct Case {
    double percent;
    int filledRight;  // 0: no coloured part
  };
  // The box is 100 pixels wide and starts at 10, so 50 % ends at 60. Shares above 100 stop at the
  // right edge, 110. Neither -5 % nor 0.5 %, half a pixel, yields a coloured part.
  const Case cases[] = {{50, 60}, {150, 110}, {-5, 0}, {100, 110}, {0.5, 0}};
  for (const Case& c : cases) {
    win::RecordingDeviceContext dc;
    // An unusual colour, so that the check at the end can tell a restored text colour from a
    // default one.
    dc.SetTextColor(0x123456);
    CHVDrawView::DrawValueBox(dc, box, 0x00FF00, CStr(u"42 %"), c.percent);
    const auto fills = Of(dc, Op::FillRect);
    ASSERT_EQ(fills.size(), c.filledRight ? 2u : 1u) << c.percent;
    EXPECT_EQ(fills[0].rect, box);
    EXPECT_EQ(fills[0].color, 0xFFFFFFu);
    if (c.filledRight) {
      EXPECT_EQ(fills[1].rect, (win::Rect{10, 20, c.filledRight, 40})) << c.percent;
      EXPECT_EQ(fills[1].color, 0x00FF00u);
    }
    const auto texts = Of(dc, Op::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"42 %");
    EXPECT_EQ(texts[0].color, CHVDrawView::kValueTextColor);
    EXPECT_EQ(texts[0].bkMode, win::TRANSPARENT);
    EXPECT_EQ(texts[0].format, win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
    const auto lines = Of(dc, Op::Line);
    ASSERT_EQ(lines.size(), 4u);  // top, right, bottom, left
    // The right and bottom edges of the box are exclusive, so the outline runs on 109 and 39, and
    // each line starts where the previous one ended.
    EXPECT_EQ(lines[0].rect, (win::Rect{10, 20, 109, 20}));
    EXPECT_EQ(lines[1].rect, (win::Rect{109, 20, 109, 39}));
    EXPECT_EQ(lines[2].rect, (win::Rect{109, 39, 10, 39}));
    EXPECT_EQ(lines[3].rect, (win::Rect{10, 39, 10, 20}));
    // The context is left as it was.
    EXPECT_EQ(dc.SavedDepth(), 0);
    EXPECT_EQ(dc.TextColor(), 0x123456u);
  }
}

TEST_F(DrawViewTest, TextViewDrawsItsTextCentredAboveTheMiddle) {
  auto* view = new CTextView(frame, {0, 0, 300, 200});
  const Hwnd h = view->GetSafeHwnd();
  EXPECT_FALSE(view->CanActivate());
  EXPECT_FALSE(view->HasFields());
  // Any update region left from creation is cleared here; the one found after SetText must then
  // come from SetText.
  s.UpdateWindow(h);
  s.ValidateRect(h);
  view->SetText(CStr(u"Waiting for the instrument"));
  EXPECT_TRUE(s.GetUpdateRect(h, nullptr));
  s.UpdateWindow(h);
  const win::RecordingDeviceContext* paint = s.LastPaint(h);
  ASSERT_NE(paint, nullptr);
  const auto texts = Of(*paint, Op::Text);
  ASSERT_EQ(texts.size(), 1u);
  // 13-pixel text: the middle (100) less four text heights.
  EXPECT_EQ(texts[0].rect.top, 48);
  EXPECT_EQ(texts[0].format, win::DT_CENTER);
  EXPECT_EQ(texts[0].bkMode, win::TRANSPARENT);
  EXPECT_EQ(texts[0].font, GetDialogFont());

  // Too little room above the middle: the text starts at the top.
  view->MoveTo({0, 0, 300, 60});
  // Half of 60 is 30, and four text heights are 52; the difference of -22 is raised to 0.
  s.UpdateWindow(h);
  const auto low = Of(*s.LastPaint(h), Op::Text);
  ASSERT_EQ(low.size(), 1u);
  EXPECT_EQ(low[0].rect.top, 0);
}

TEST_F(DrawViewTest, ADrawViewOfZeroHeightTakesTheFrameClientAndNeverTakesTheFocus) {
  // A height of zero also discards the given width of 50.
  auto* view = new CTextView(frame, {0, 0, 50, 0});
  EXPECT_EQ(s.GetRectInParent(view->GetSafeHwnd()), s.GetClientRect(frame->GetSafeHwnd()));
  frame->PutView(view, -1);
  // The frame refuses a view that cannot be activated, so there is still no current view.
  frame->SetCurrentView(view);
  EXPECT_EQ(frame->GetCurrentView(), nullptr);
  EXPECT_FALSE(view->HandleMnemonic(u'A'));
  s.DestroyWindow(view->GetSafeHwnd());  // the view goes with its window and leaves the frame
  ASSERT_EQ(frame->GetViews().size(), 1u);
  EXPECT_EQ(frame->GetViews()[0], nullptr);
}

}  // namespace
