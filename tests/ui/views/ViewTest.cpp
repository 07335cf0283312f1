#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/ButtonField.h"
#include "ui/views/View.h"

namespace win = platform::win;
using win::Hwnd;

namespace {

// Two plain views in one frame, each with two tab-stop buttons between its sentinels.
class ViewFocusTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NE(frame = OpenPlainFrame(), nullptr);
    upper = new CHVView(frame, {0, 0, 600, 100});
    lower = new CHVView(frame, {0, 100, 600, 200});
    frame->PutView(upper, -1);
    frame->PutView(lower, -1);
    a1 = Button(upper, 10, u"&Alpha");
    a2 = Button(upper, 11, u"A&nother");
    b1 = Button(lower, 20, u"&Beta");
    b2 = Button(lower, 21, u"&Dry", win::BS_AUTOCHECKBOX);
    upper->MakeTabSentinels();
    lower->MakeTabSentinels();
  }
  Hwnd Button(CHVView* view, int id, const char16_t* caption, uint32_t style = 0) {
    auto f = CHVButtonField::CreateWithTooltip(view, {id * 10, 5, id * 10 + 40, 25},
                                               win::WS_VISIBLE | win::WS_TABSTOP | style, id, caption, 0);
    const Hwnd h = f->GetSafeHwnd();
    view->AddField(std::move(f));
    return h;
  }
  CHVViewFrame* frame = nullptr;
  CHVView* upper = nullptr;
  CHVView* lower = nullptr;
  Hwnd a1{}, a2{}, b1{}, b2{};
};

TEST_F(ViewFocusTest, SentinelsStandFirstAndLastInTabOrder) {
  ASSERT_EQ(upper->GetFieldCount(), 4u);
  EXPECT_EQ(upper->GetField(0)->GetControlId(), kTopTabSentinelId);
  EXPECT_EQ(upper->GetField(3)->GetControlId(), kBottomTabSentinelId);
  const std::vector<Hwnd> kids = s.Children(upper->GetSafeHwnd());
  EXPECT_EQ(s.GetDlgCtrlID(kids.front()), kTopTabSentinelId);
  EXPECT_EQ(s.GetDlgCtrlID(kids.back()), kBottomTabSentinelId);
  EXPECT_EQ(s.GetWindowText(kids.front()), u"TAB");
  EXPECT_EQ(s.GetWindowRect(kids.front()).Width(), 0);
  upper->MakeTabSentinels();  // made once
  EXPECT_EQ(upper->GetFieldCount(), 4u);
  // A field added later goes before the bottom sentinel.
  Button(upper, 12, u"Third");
  EXPECT_EQ(upper->GetField(4)->GetControlId(), kBottomTabSentinelId);
}

TEST_F(ViewFocusTest, TabLeavesAViewThroughItsSentinels) {
  s.SetFocus(a2);
  s.PressKey(win::VK_TAB);  // past the last field of the upper view
  EXPECT_EQ(s.GetFocus(), b1);
  EXPECT_EQ(frame->GetCurrentView(), lower);
  s.PressKey(win::VK_TAB);
  EXPECT_EQ(s.GetFocus(), b2);
  s.PressKey(win::VK_TAB);  // wraps around to the first view
  EXPECT_EQ(s.GetFocus(), a1);
  EXPECT_EQ(frame->GetCurrentView(), upper);

  s.PressKey(win::VK_TAB, win::kShift);  // before the first field: into the previous view, at its last field
  EXPECT_EQ(s.GetFocus(), b2);
  EXPECT_EQ(frame->GetCurrentView(), lower);
  s.PressKey(win::VK_TAB, win::kShift);
  EXPECT_EQ(s.GetFocus(), b1);
  s.PressKey(win::VK_TAB, win::kShift);
  EXPECT_EQ(s.GetFocus(), a2);
}

TEST_F(ViewFocusTest, AltMnemonicReachesAFieldOfAnotherView) {
  s.SetFocus(a1);
  s.PressKey(u'D', win::kAlt);
  EXPECT_EQ(s.GetFocus(), b2);
  EXPECT_EQ(win::button::GetCheck(b2), win::BST_CHECKED);

  // Within the view the dialog manager takes it.
  s.SetFocus(b1);
  s.PressKey(u'D', win::kAlt);
  EXPECT_EQ(win::button::GetCheck(b2), win::BST_UNCHECKED);
  EXPECT_EQ(s.GetFocus(), b2);
  s.SetFocus(a1);
  s.PressKey(u'B', win::kAlt);
  EXPECT_EQ(frame->GetCurrentView(), lower);
}

TEST_F(ViewFocusTest, AViewWithOnlyItsSentinelsIsNotActivatable) {
  CHVView* empty = new CHVView(frame, {0, 300, 600, 400});
  frame->PutView(empty, 1);  // between the two others
  EXPECT_FALSE(empty->CanActivate());
  empty->MakeTabSentinels();
  EXPECT_TRUE(empty->CanActivate());  // a plain view counts any field
  EXPECT_FALSE(empty->HasVisibleError());
}

}  // namespace
