// The wizard's frame and views: the four buttons sized from "HHHHHHHH", the default button, clicks by
// control id, the pane choices and the header's selector.
#include <vector>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "instrument/wizard/WizardFrameBase.h"
#include "instrument/wizard/WizzardButtonView.h"
#include "platform/win/paint/DeviceContext.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"

namespace wizardviews_test {

namespace win = platform::win;

struct CRecordingWizard : CWizzardHandler {
  std::vector<int> pressed;
  void OnButton(int n) override { pressed.push_back(n); }
};

struct CTestWizardFrame : CWizardFrameBase {
  CTestWizardFrame() : CWizardFrameBase(nullptr, false) {}
  CWizzardView* CreatePane(uint32_t paneId) override {
    created.push_back(paneId);
    panes.push_back(std::make_unique<CWizzardView>(this, nullptr));
    return panes.back().get();
  }
  std::vector<uint32_t> created;
  std::vector<std::unique_ptr<CWizzardView>> panes;
};

class WizardViewsTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    frame = new CTestWizardFrame;
    ASSERT_TRUE(frame->CreateFrame({0, 0, 800, 500}));
    s.ShowWindow(frame->GetSafeHwnd(), win::SW_SHOW);
  }
  void TearDown() override {
    s.DestroyWindow(frame->GetSafeHwnd());
    MainWindowTest::TearDown();
  }
  CTestWizardFrame* frame = nullptr;
  CRecordingWizard wizard;
};

TEST_F(WizardViewsTest, ButtonsAreSizedFromEightHsAndTheDefaultFollowsTheActiveOnes) {
  auto* view = new CWizzardButtonView(frame, &wizard);
  auto dc = s.GetDC(main);
  dc->SelectFont(CreateDialogFont());
  const win::Size hs = dc->GetTextExtent(u"HHHHHHHH");
  for (int n = 0; n < 4; ++n) {
    const win::Hwnd button = s.GetDlgItem(view->GetViewWindow(), 500 + n);
    ASSERT_NE(win::kNoWindow, button);
    EXPECT_EQ(hs.cx + 8, s.GetWindowRect(button).Width());
    EXPECT_EQ(hs.cy + 8, s.GetWindowRect(button).Height());
    EXPECT_EQ(wizard.GetButtonCaption(n).Text(), s.GetWindowText(button));
  }
  const struct {
    std::vector<int> active;
    int expected;
  } cases[] = {{{0, 1, 2, 3}, 1}, {{0, 2, 3}, 0}, {{2, 3}, 2}, {{3}, 3}};
  for (const auto& c : cases) {
    for (int n = 0; n < 4; ++n)
      wizard.EnableButton(n, std::find(c.active.begin(), c.active.end(), n) != c.active.end() ? 1 : 0);
    view->UpdateDefaultButton();
    EXPECT_EQ(c.expected, view->GetDefaultButton());
    EXPECT_NE(nullptr, view->GetActiveButton(c.expected));
  }
  // None active: the default stays.
  for (int n = 0; n < 4; ++n) wizard.EnableButton(n, 0);
  view->UpdateDefaultButton();
  EXPECT_EQ(-1, view->GetDefaultButton());  // cleared when its button went inactive
  EXPECT_EQ(nullptr, view->GetActiveButton(3));
  // A hidden button is disabled.
  wizard.EnableButton(1, 1);
  wizard.ShowButton(1, 0);
  EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(view->GetViewWindow(), 501)));
  EXPECT_FALSE(s.IsWindowVisible(s.GetDlgItem(view->GetViewWindow(), 501)));
}

TEST_F(WizardViewsTest, ClicksReachTheWizardByControlId) {
  auto* view = new CWizzardButtonView(frame, &wizard);
  EXPECT_TRUE(view->OnButtonClicked(502));
  EXPECT_TRUE(view->OnButtonClicked(504));  // no such button: ignored, still handled
  EXPECT_TRUE(view->OnButtonClicked(499));
  s.Click(s.GetDlgItem(view->GetViewWindow(), 500));
  s.DispatchPending();
  EXPECT_EQ((std::vector<int>{2, 0}), wizard.pressed);
  // The wizard ends: the frame forgets the bar and closes.
  view->CloseFrame();
  EXPECT_EQ(nullptr, frame->GetButtonView());
}

TEST_F(WizardViewsTest, PaneChoicesAndTheSelector) {
  EXPECT_TRUE(frame->AddPaneChoice(CStr(u"Analysis"), 0, true));
  EXPECT_TRUE(frame->AddPaneChoice(CStr(u"Instrument log"), 1, false));
  EXPECT_FALSE(frame->AddPaneChoice(CStr(u"Again"), 1, false));
  EXPECT_EQ(2u, frame->GetPaneChoices().size());
  // Without a header nothing is shown.
  frame->SelectPane(1);
  EXPECT_TRUE(frame->created.empty());
  auto* header = new CWizardHeaderViewBase(frame);
  EXPECT_EQ(header, frame->GetHeaderView());
  frame->SelectPane(1);
  EXPECT_EQ(std::vector<uint32_t>{1}, frame->created);
  EXPECT_FALSE(frame->GetCurrentPane()->IsStepPane());
  EXPECT_EQ(1, header->GetSelectedIndex());
  // The same entry again does not make the pane again; another one does.
  header->OnSelectorChanged(1);
  EXPECT_EQ(1u, frame->created.size());
  header->OnSelectorChanged(0);
  EXPECT_EQ((std::vector<uint32_t>{1, 0}), frame->created);
  EXPECT_TRUE(frame->GetCurrentPane()->IsStepPane());
  // An id without an entry is the step pane.
  frame->SelectPane(7);
  EXPECT_EQ(7u, frame->GetCurrentPaneId());
  EXPECT_TRUE(frame->GetCurrentPane()->IsStepPane());
}

}  // namespace wizardviews_test
