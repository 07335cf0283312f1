#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FormViewTestSupport.h"
#include "ui/fields/ButtonField.h"
#include "ui/views/FormView.h"

namespace fvtest {
namespace {

// A form view over a template whose buttons become fields; it logs its hooks.
class LoggingView : public CHVFormView {
 public:
  LoggingView(CHVViewFrame* frame, uint32_t templateId, const win::Rect& rect, std::vector<std::string>* calls,
              bool noScroll = false)
      : CHVFormView(frame, templateId, rect, noScroll), log(calls) {}
  ~LoggingView() override { log->push_back("deleted"); }
  void OnSizeChanged(int, int cx, int cy) override {
    log->push_back("size " + std::to_string(cx) + "x" + std::to_string(cy));
  }
  void OnLeftButtonDown(unsigned, int x, int y) override {
    log->push_back("down " + std::to_string(x) + "," + std::to_string(y));
  }
  void OnLeftButtonUp(unsigned, int, int) override { log->push_back("up"); }
  void OnDestroying() override { log->push_back("destroying"); }
  std::vector<std::string>* log;
};

CHVFormView* ViewWithButtons(CHVViewFrame* frame, uint32_t templateId, int firstId, const win::Rect& rect) {
  auto* view = new CHVFormView(frame, templateId, rect);
  view->AddButtonField(firstId);
  view->AddButtonField(firstId + 1);
  view->AttachFields();
  view->MakeTabSentinels();
  frame->PutView(view, -1);
  return view;
}

TEST_F(FormViewTest, IsMadeFromItsTemplateAsAChildOfTheFrame) {
  std::vector<std::string> log;
  auto* view = new LoggingView(frame, 4200, {}, &log);
  const Hwnd h = view->GetSafeHwnd();
  ASSERT_NE(h, win::kNoWindow);
  EXPECT_EQ(s.GetParent(h), frame->GetSafeHwnd());
  EXPECT_EQ(s.GetDlgCtrlID(h), 4200);
  // The measured template: 100 x 40 dialog units of the 8-point font.
  EXPECT_EQ(s.GetRectInParent(h), (win::Rect{0, 0, 150, 65}));
  EXPECT_EQ(view->GetTemplateSize(), (win::Size{150, 65}));
  EXPECT_NE(s.GetDlgItem(h, 100), win::kNoWindow);
  EXPECT_TRUE(s.GetExStyle(h) & win::WS_EX_CLIENTEDGE);
  EXPECT_EQ(s.GetStyle(h) & (win::WS_CHILD | win::WS_VISIBLE | win::WS_CLIPSIBLINGS),
            static_cast<uint32_t>(win::WS_CHILD | win::WS_VISIBLE | win::WS_CLIPSIBLINGS));
  EXPECT_EQ(s.GetFont(h), CreateDialogFont());
  EXPECT_TRUE(view->IsScrolling());
  EXPECT_EQ(view->GetTotalSize(), (win::Size{10, 10}));

  // A given rectangle is kept; the no-scroll flag leaves the scroll sizes alone.
  auto* fixed = new LoggingView(frame, 4201, {10, 20, 310, 220}, &log, true);
  EXPECT_EQ(s.GetRectInParent(fixed->GetSafeHwnd()), (win::Rect{10, 20, 310, 220}));
  EXPECT_FALSE(fixed->IsScrolling());
  EXPECT_TRUE(GetQueuedMessages().empty());
  s.DestroyWindow(frame->GetSafeHwnd());  // the views log their end while the log still exists
}

TEST_F(FormViewTest, AMissingTemplateIsReportedAndGivesNoWindow) {
  CHVFormView view(frame, 4999);
  EXPECT_EQ(view.GetSafeHwnd(), win::kNoWindow);
  EXPECT_EQ(view.GetTemplateSize(), (win::Size{0, 0}));
  ASSERT_EQ(GetQueuedMessages().size(), 1u);
  EXPECT_EQ(GetQueuedMessages()[0].text, CStr(u"Not measured."));
  EXPECT_FALSE(view.CanActivate());
}

TEST_F(FormViewTest, HooksFollowSizeMouseAndDestruction) {
  std::vector<std::string> log;
  auto* view = new LoggingView(frame, 4200, {}, &log);
  const Hwnd h = view->GetSafeHwnd();
  auto* button = view->AddButtonField(100);
  view->AttachFields();
  ASSERT_TRUE(button->GetWindow()->HasWindow());
  log.clear();
  s.MoveWindow(h, {0, 0, 200, 120});  // the client size: inside the 2-pixel client edge
  s.Click(h, {7, 9});
  EXPECT_EQ(log, (std::vector<std::string>{"size 196x116", "down 7,9", "up"}));
  log.clear();
  s.DestroyWindow(h);  // the view goes with its window
  EXPECT_EQ(log, (std::vector<std::string>{"destroying", "deleted"}));
}

TEST_F(FormViewTest, OnlySentinelsCannotBeActivatedAndTabCrossesViews) {
  CHVFormView* upper = ViewWithButtons(frame, 4200, 100, {0, 0, 600, 100});
  auto* empty = new CHVFormView(frame, 4202, {0, 100, 600, 150});
  empty->MakeTabSentinels();
  frame->PutView(empty, -1);
  CHVFormView* lower = ViewWithButtons(frame, 4201, 110, {0, 150, 600, 300});

  EXPECT_EQ(empty->GetFieldCount(), 2u);
  EXPECT_FALSE(empty->CanActivate());
  EXPECT_FALSE(empty->HasFields());
  EXPECT_TRUE(upper->CanActivate());

  const Hwnd a2 = s.GetDlgItem(upper->GetSafeHwnd(), 101);
  const Hwnd b1 = s.GetDlgItem(lower->GetSafeHwnd(), 110);
  s.SetFocus(a2);
  s.PressKey(win::VK_TAB);  // past the last field: the empty view is skipped
  EXPECT_EQ(s.GetFocus(), b1);
  EXPECT_EQ(frame->GetCurrentView(), lower);
  s.PressKey(win::VK_TAB, win::kShift);  // before the first field: back to the last field of the upper view
  EXPECT_EQ(s.GetFocus(), a2);
  EXPECT_EQ(frame->GetCurrentView(), upper);
}

}  // namespace
}  // namespace fvtest
