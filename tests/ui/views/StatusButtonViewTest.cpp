/*
 * Checks how views lay out a bar of buttons and how the status button view builds such a bar from
 * a table. Fields are added one at a time with a placement kind, and the resulting window
 * rectangles are compared with positions worked out from the widths and the 10-pixel margin. Each
 * test destroys its view's window when it is done.
 */
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/ButtonField.h"
#include "ui/views/StatusButtonView.h"

namespace win = platform::win;
using win::Hwnd;

namespace {

class BarTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NE(frame = OpenPlainFrame({0, 0, 800, 300}, false), nullptr);
  }
  Hwnd Add(CHVView* view, int id, int width, int kind) {
    auto f = CHVButtonField::CreateWithTooltip(view, {0, 0, width, 20}, win::WS_VISIBLE, id, u"B", 0);
    // The handle is read before the field is moved into the view, because the pointer is empty
    // afterwards.
    const Hwnd h = f->GetSafeHwnd();
    view->AddBarField(std::move(f), kind);
    return h;
  }
  int Left(Hwnd h) { return s.GetRectInParent(h).left; }
  int Right(Hwnd h) { return s.GetRectInParent(h).right; }
  CHVViewFrame* frame = nullptr;
};

TEST_F(BarTest, GapsOfTheBar) {
  struct Case {
    int lastKind;
    int gap;
  };
  // Three buttons of total width 200 in a bar 400 wide: gaps of 10, or spread to (400 - 200 - 20) / 2.
  for (const Case c : {Case{CHVView::kBarLeft, 10}, Case{CHVView::kBarSpread, 90}}) {
    auto* view = new CHVView(frame, {0, 0, 400, 40});
    const Hwnd a = Add(view, 1, 60, CHVView::kBarLeft);
    const Hwnd b = Add(view, 2, 70, CHVView::kBarLeft);
    const Hwnd d = Add(view, 3, 70, c.lastKind);
    EXPECT_EQ(Left(a), 10);
    // The first button ends at 10 + 60 = 70 and the second adds another 70. With the spread gap of
    // 90 the third starts at 320 and ends at 390, which leaves the margin of 10 on the right.
    EXPECT_EQ(Left(b), 70 + c.gap);
    EXPECT_EQ(Left(d), 140 + 2 * c.gap);
    EXPECT_EQ(s.GetRectInParent(a).top, 10);  // centred vertically
    s.DestroyWindow(view->GetSafeHwnd());
  }
}

TEST_F(BarTest, RightAndLeftPlacement) {
  auto* view = new CHVView(frame, {0, 0, 400, 40});
  const Hwnd a = Add(view, 1, 50, CHVView::kBarRight);
  const Hwnd b = Add(view, 2, 50, CHVView::kBarRight);
  const Hwnd c = Add(view, 3, 50, CHVView::kBarLeft);
  EXPECT_EQ(Right(b), 390);  // added second, stands at the right edge
  // The field added first is pushed inwards by the width of the second and one gap, to 330.
  EXPECT_EQ(Right(a), 390 - 50 - 10);
  EXPECT_EQ(Left(c), 10);
  // A field whose id is present is destroyed.
  EXPECT_EQ(view->AddBarField(std::make_unique<CHVButtonField>(3), CHVView::kBarLeft), nullptr);
  // The refused duplicate has not changed the bar.
  EXPECT_EQ(view->GetBar().size(), 3u);
  s.DestroyWindow(view->GetSafeHwnd());
}

TEST_F(BarTest, StatusButtonsIssueTheirCommands) {
  platform::resources::SetString(49001, u"Start");
  platform::resources::SetString(49002, u"Stop it");
  // The first entry has no command of its own and gets the base 500 plus 3; the second brings 700,
  // which is used unchanged. Field ids follow the table order from 600.
  const SStatusButtonEntry table[] = {{0, 49001, 3}, {700, 49002, 5}};
  auto* view = new CStatusButtonView(frame, 300, 500, table, 2, CHVView::kBarRight);
  EXPECT_EQ(s.GetRectInParent(view->GetSafeHwnd()), (win::Rect{0, 0, 300, 39}));  // three font heights
  EXPECT_EQ(view->GetPreferredHeight(), 39);
  EXPECT_EQ(view->GetMinimumWidth(), 115 * 6);
  ASSERT_EQ(view->GetBar().size(), 2u);
  auto* start = static_cast<CHVMenuButtonField*>(view->FindFieldById(600));
  auto* stop = static_cast<CHVMenuButtonField*>(view->FindFieldById(601));
  ASSERT_TRUE(start && stop);
  EXPECT_EQ(start->GetCommandId(), 503u);
  EXPECT_EQ(stop->GetCommandId(), 700u);
  // Caption extent plus 8 each way: "Start" 30 x 13.
  EXPECT_EQ(s.GetRectInParent(start->GetSafeHwnd()).Width(), 38);
  EXPECT_EQ(s.GetRectInParent(start->GetSafeHwnd()).Height(), 21);
  // Narrower than 115 characters: laid out as if it had that width.
  EXPECT_EQ(Right(stop->GetSafeHwnd()), 690 - 10);
  s.DestroyWindow(view->GetSafeHwnd());
  // The string table is shared by the process, so the added entries are taken out again.
  platform::resources::RemoveString(49001);
  platform::resources::RemoveString(49002);
}

}  // namespace
