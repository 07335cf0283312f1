/*
 * Tests how the method wizard frame steps between its pages, closes after the last one, sizes
 * itself to a page and refuses a bad path. Both fixtures use CWizard, which answers the frame's
 * check and finish questions from flags and counts them. MethodWizardTest fills the frame with
 * bare child windows and calls its move methods directly, leaving posted messages in the queue.
 * MethodViewTest builds real pages from dialog templates in a temporary folder and presses their
 * buttons, dispatching the queue after each click, so a posted close takes effect there. In both,
 * the wizard's window must exist before pages are made and put into it.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "platform/resources/Resources.h"
#include "platform/win/WindowSystem.h"
#include "ui/editors/MethodWizardFrame.h"
#include "ui/fields/ButtonField.h"

namespace {

namespace win = platform::win;
using win::Hwnd;

// A page: a child window of the wizard frame.
class CPage : public CHVFrameInterface {
 public:
  // The page window is a child of the frame's window, so the frame has to be created before any
  // page is constructed.
  CPage(CHVViewFrame* frame, bool active, win::Rect rect) : CHVFrameInterface(frame), canActivate(active) {
    win::CreateParams p;
    p.className = win::kPlainWindowClass;
    p.style = win::WS_CHILD | win::WS_VISIBLE;
    p.rect = rect;
    p.parent = frame->GetSafeHwnd();
    window = win::System().CreateWindowEx(p);
  }
  Hwnd GetViewWindow() const override { return window; }
  bool CanActivate() const override { return canActivate; }
  bool HandleMnemonic(char16_t) override { return false; }
  bool canActivate;
  Hwnd window;
};

// Separate counters and results for the two questions let a test tell a refused check, after which
// finish is not asked, from a refused finish.
class CWizard : public CMethodWizardFrame {
 public:
  bool BuildContents() override { return true; }
  bool CheckMethod() override {
    ++checks;
    return checkResult;
  }
  bool FinishMethod() override {
    ++finishes;
    return finishResult;
  }
  bool checkResult = true, finishResult = true;
  int checks = 0, finishes = 0;
};

class MethodWizardTest : public testsupport::MainWindowTest {
 protected:
  MethodWizardTest() : MainWindowTest(win::WS_POPUP | win::WS_VISIBLE) {}
  void SetUp() override {
    MainWindowTest::SetUp();
    // The wizard is a member of the fixture, so its lifetime belongs to the fixture and must not
    // end with its window.
    wizard.SetAutoDelete(false);
    ASSERT_TRUE(wizard.CreateDefault());
    s.ShowWindow(wizard.GetSafeHwnd(), win::SW_SHOW);
    // Pages 0 and 2 take part; page 1 cannot be activated and is passed over.
    for (bool active : {true, false, true}) {
      // The fixture owns the pages and the wizard gets plain pointers. The tests rely on index -1
      // keeping the order of this loop, so pages[0] comes first and pages[2] last.
      pages.push_back(std::make_unique<CPage>(&wizard, active, win::Rect{0, 0, 320, 240}));
      wizard.PutView(pages.back().get(), -1);
    }
    wizard.SetCurrentView(pages[0].get());
  }
  void TearDown() override {
    // The pages are released here, while the wizard whose pointer they were given still exists.
    pages.clear();
    MainWindowTest::TearDown();
  }
  bool Visible(size_t i) const { return s.IsWindowVisible(pages[i]->window); }
  // Looks at messages still waiting in the queue. Nothing here dispatches them, so the wizard's
  // window outlives a posted close and can still be examined.
  size_t ClosesPosted() const {
    size_t n = 0;
    for (const win::Message& m : s.PendingMessages())
      if (m.msg == win::WM_CLOSE && m.hwnd == wizard.GetSafeHwnd()) ++n;
    return n;
  }

  CWizard wizard;
  std::vector<std::unique_ptr<CPage>> pages;
};

TEST_F(MethodWizardTest, BackAndNextMoveBetweenThePagesThatTakePart) {
  wizard.MoveBack();  // first page: nothing
  EXPECT_EQ(wizard.GetCurrentView(), pages[0].get());
  EXPECT_TRUE(Visible(0));

  wizard.MoveNextOrFinish();
  EXPECT_EQ(wizard.GetCurrentView(), pages[2].get());
  EXPECT_FALSE(Visible(0));
  EXPECT_TRUE(Visible(2));
  // Moving on from a page that is not the last one does not ask the wizard to check the method.
  EXPECT_EQ(wizard.checks, 0);

  wizard.MoveBack();
  EXPECT_EQ(wizard.GetCurrentView(), pages[0].get());
  EXPECT_TRUE(Visible(0));
  EXPECT_FALSE(Visible(2));
}

TEST_F(MethodWizardTest, NextOnTheLastPageClosesOnlyWhenCheckAndFinishAgree) {
  struct Case {
    bool check, finish;
    int finishes;
    size_t closes;
  };
  // Finish is asked only after a successful check: a false check gives 0 finishes, a true check
  // with a false finish gives 1 finish and no close, and two true answers give 1 finish and 1
  // posted close.
  const Case cases[] = {{false, true, 0, 0}, {true, false, 1, 0}, {true, true, 1, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.check * 10 + k.finish);
    // Each row starts again from the last page that takes part, with both counters at zero, so the
    // counts belong to that row alone.
    wizard.SetCurrentView(pages[2].get());
    wizard.checks = wizard.finishes = 0;
    wizard.checkResult = k.check;
    wizard.finishResult = k.finish;
    wizard.MoveNextOrFinish();
    EXPECT_EQ(wizard.checks, 1);
    EXPECT_EQ(wizard.finishes, k.finishes);
    EXPECT_EQ(ClosesPosted(), k.closes);
    EXPECT_EQ(wizard.GetCurrentView(), pages[2].get());
  }
}

TEST_F(MethodWizardTest, FitToViewSizesTheFrameToThePage) {
  // Page 0 was created 320 by 240 in SetUp, and the client area must come out at exactly that
  // size.
  wizard.FitToView(pages[0].get());
  // The page fills the frame's client area; the frame's border and caption lie around it.
  const win::Rect client = s.GetClientRect(wizard.GetSafeHwnd());
  EXPECT_EQ(client.Width(), 320);
  EXPECT_EQ(client.Height(), 240);
  const win::Rect frame = s.GetRectInParent(wizard.GetSafeHwnd());
  EXPECT_GT(frame.Height(), 240);
  // The checked limits, largest width and smallest height, both equal the fitted frame, so
  // dragging can neither widen nor flatten it. The missing maximize box fits the same rule.
  win::MinMaxInfo info{};
  wizard.GetMinMaxInfo(info);
  EXPECT_EQ(info.ptMaxTrackSize.x, frame.Width());
  EXPECT_EQ(info.ptMinTrackSize.y, frame.Height());
  EXPECT_EQ(s.GetStyle(wizard.GetSafeHwnd()) & win::WS_MAXIMIZEBOX, 0u);
}

TEST_F(MethodWizardTest, MethodPathWithoutAFolderIsRefused) {
  auto record = std::make_shared<SFakeLogRecord>();
  // With the fake log installed, the refusal is recorded as a message box in the shared record,
  // which the test keeps a pointer to.
  InstallApplicationLog(std::make_unique<CFakeLogUI>(record));
  CFileSpec path;
  path.SetPath(CStr(u"/nowhere/new.MTH"));
  EXPECT_FALSE(wizard.PrepareMethodFileSpec(path));
  ASSERT_EQ(record->boxes.size(), 1u);
  EXPECT_EQ(record->boxes[0].text, CStr::CStrFromId(3083));
}

// Pages made from templates: 4400 without a Back button, 4401 with one.
class MethodViewTest : public testsupport::MainWindowTest {
 protected:
  MethodViewTest() : MainWindowTest(win::WS_POPUP | win::WS_VISIBLE) {}
  void SetUp() override {
    MainWindowTest::SetUp();
    std::filesystem::create_directories(dir / "dialogs");
    std::filesystem::create_directories(dir / "strings");
    // The rect is x, y, width, height. With x at 4, 60 and 120 and a width of 40, the three
    // buttons of page 4401 lie side by side without overlap.
    auto button = [](int id, int x) {
      return "<control id=\"" + std::to_string(id) + "\" class=\"Button\" style=\"WS_TABSTOP\" rect=\"" +
             std::to_string(x) + ",60,40,14\" caption=\"B\"/>";
    };
    // Ids 1 and 2 are IDOK and IDCANCEL, which the tests press as Next and Cancel; 2602 is looked
    // up as the Back button.
    auto page = [&](int id, bool back) {
      return "<dialog id=\"" + std::to_string(id) + "\" caption=\"\" rect=\"0,0,200,80\" style=\"WS_CHILD\">" +
             "<font face=\"MS Shell Dlg 2\" size=\"8\"/>" + (back ? button(2602, 4) : std::string()) + button(1, 60) +
             button(2, 120) + "</dialog>";
    };
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before LoadFolder reads it.
    std::ofstream(dir / "dialogs/pages.xml") << "<dialogs>" << page(4400, false) << page(4401, true) << "</dialogs>\n";
    platform::resources::LoadFolder(dir.string());
    wizard.SetAutoDelete(false);
    ASSERT_TRUE(wizard.CreateDefault());
    s.ShowWindow(wizard.GetSafeHwnd(), win::SW_SHOW);
    first = new CMethodView(&wizard, 4400);
    second = new CMethodView(&wizard, 4401);
    wizard.PutView(first, -1);
    wizard.PutView(second, -1);
    s.ShowWindow(second->GetSafeHwnd(), win::SW_HIDE);
    wizard.SetCurrentView(first);
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    // The loaded resource folder is shared by the whole process, so the regular one is loaded
    // again for the tests that follow.
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
  }
  // The click is followed by a dispatch of the queue, so page moves and closing are done when this
  // returns.
  void Press(CMethodView* page, int id) {
    s.Click(s.GetDlgItem(page->GetSafeHwnd(), id));
    s.DispatchPending();
  }
  testsupport::TempFolder tmp{"methodview-"};
  std::filesystem::path dir = tmp.Path();
  CWizard wizard;
  CMethodView* first = nullptr;
  CMethodView* second = nullptr;
};

TEST_F(MethodViewTest, ButtonsMoveThroughThePagesAndFinish) {
  EXPECT_EQ(first->FindFieldById(CMethodView::kBackButtonId), nullptr);
  EXPECT_NE(second->FindFieldById(CMethodView::kBackButtonId), nullptr);

  Press(first, win::IDOK);
  EXPECT_EQ(wizard.GetCurrentView(), second);
  EXPECT_TRUE(s.IsWindowVisible(second->GetSafeHwnd()));
  EXPECT_FALSE(s.IsWindowVisible(first->GetSafeHwnd()));

  Press(second, CMethodView::kBackButtonId);
  EXPECT_EQ(wizard.GetCurrentView(), first);
  EXPECT_TRUE(s.IsWindowVisible(first->GetSafeHwnd()));

  // Next on the last page asks the wizard, which closes when check and finish agree.
  Press(first, win::IDOK);
  wizard.checkResult = false;
  Press(second, win::IDOK);
  EXPECT_EQ(wizard.checks, 1);
  EXPECT_TRUE(s.IsWindow(wizard.GetSafeHwnd()));
  wizard.checkResult = true;
  // Both answers are now true, and since Press dispatches the posted close, the window is gone
  // afterwards and not merely asked to close.
  Press(second, win::IDOK);
  EXPECT_EQ(wizard.finishes, 1);
  EXPECT_FALSE(s.IsWindow(wizard.GetSafeHwnd()));
}

TEST_F(MethodViewTest, CancelClosesTheWizard) {
  Press(first, win::IDCANCEL);
  EXPECT_FALSE(s.IsWindow(wizard.GetSafeHwnd()));
  EXPECT_EQ(wizard.checks, 0);
}

}  // namespace
