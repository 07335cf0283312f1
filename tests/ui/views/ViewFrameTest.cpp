#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "platform/resources/Resources.h"
#include "platform/win/dialogs/Dialog.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/views/ViewFrame.h"

namespace win = platform::win;
using win::Hwnd;

namespace {

// A view that logs what the frame asks of it.
class FrameLogView : public CHVFrameInterface {
 public:
  FrameLogView(CHVViewFrame* frame, std::string viewName, bool active, std::vector<std::string>* calls,
               char16_t key = 0)
      : CHVFrameInterface(frame), name(std::move(viewName)), canActivate(active), log(calls), mnemonic(key) {}
  void Activate() override { log->push_back(name + " activate"); }
  void FocusFirst() override { log->push_back(name + " first"); }
  void FocusLast() override { log->push_back(name + " last"); }
  Hwnd GetViewWindow() const override { return win::kNoWindow; }
  bool CanActivate() const override { return canActivate; }
  // Logged before the comparison, so a view that declines the key shows up in the log as well.
  bool HandleMnemonic(char16_t c) override {
    log->push_back(name + " mnemonic");
    return c == mnemonic;
  }
  std::string name;
  bool canActivate;
  std::vector<std::string>* log;
  char16_t mnemonic;
};

// Its hooks answer from plain members that a test can change at any time. The destructor reports
// through a flag owned by the test, because the frame itself can no longer be read after it has
// deleted itself.
class TestFrame : public CHVViewFrame {
 public:
  explicit TestFrame(bool builds = true, bool* goneFlag = nullptr) : build(builds), gone(goneFlag) {}
  ~TestFrame() override {
    if (gone) *gone = true;
  }
  bool BuildContents() override { return build; }
  bool CanClose() override { return allowClose; }
  void OnClosing() override { closing = true; }
  bool build;
  bool* gone;
  bool allowClose = true;
  bool closing = false;
};

class ViewFrameTest : public testsupport::MainWindowTest {
 protected:
  std::vector<std::string> log;
};

TEST_F(ViewFrameTest, FocusCyclesThroughTheViewsThatCanActivate) {
  auto* frame = new TestFrame;
  ASSERT_TRUE(frame->CreateDefault());
  FrameLogView a(frame, "A", true, &log), b(frame, "B", false, &log), c(frame, "C", true, &log);
  // Index -1 appends, so the views stand in the order A, B, C.
  for (FrameLogView* v : {&a, &b, &c}) frame->PutView(v, -1);
  frame->SetCurrentView(&b);  // cannot be activated: refused
  EXPECT_EQ(frame->GetCurrentView(), nullptr);
  // Making a view current by this call logs nothing; the first log entry below comes from
  // NextView.
  frame->SetCurrentView(&c);
  ASSERT_EQ(frame->GetCurrentView(), &c);

  EXPECT_TRUE(frame->NextView());  // wraps around past C
  EXPECT_EQ(frame->GetCurrentView(), &a);
  EXPECT_TRUE(frame->PreviousView());  // wraps back, skipping nothing but B
  EXPECT_EQ(frame->GetCurrentView(), &c);
  EXPECT_TRUE(frame->PreviousView());  // B is skipped
  EXPECT_EQ(frame->GetCurrentView(), &a);
  // Moving forward enters a view at its first field and moving back at its last, and the focus
  // call comes before the activation.
  EXPECT_EQ(log, (std::vector<std::string>{"A first", "A activate", "C last", "C activate", "A last", "A activate"}));
  s.DestroyWindow(frame->GetSafeHwnd());
}

TEST_F(ViewFrameTest, ARemovedViewLeavesItsSlotAndNoCurrentView) {
  auto* frame = new TestFrame;
  ASSERT_TRUE(frame->CreateDefault());
  FrameLogView a(frame, "A", true, &log);
  {
    // The inner block ends b's life while the frame still lists it as the current view.
    FrameLogView b(frame, "B", true, &log);
    frame->PutView(&a, -1);
    frame->PutView(&b, -1);
    frame->SetCurrentView(&b);
  }  // b's destructor tells the frame
  EXPECT_EQ(frame->GetCurrentView(), nullptr);
  ASSERT_EQ(frame->GetViews().size(), 2u);
  EXPECT_EQ(frame->GetViews()[1], nullptr);
  // With no current view the call reports success but asks nothing of A, so the log stays empty.
  EXPECT_TRUE(frame->NextView());
  EXPECT_TRUE(log.empty());

  // Putting a view again moves it: it is never listed twice.
  frame->PutView(&a, 3);
  // The list has grown to reach index 3, and the old slot stays behind as null.
  EXPECT_EQ(frame->GetViews()[0], nullptr);
  EXPECT_EQ(frame->GetViews()[3], &a);
  // Setting the modeless owner also moves the view, here from slot 3 to slot 1.
  frame->SetModelessOwner(&a, 1);
  EXPECT_EQ(std::count(frame->GetViews().begin(), frame->GetViews().end(), &a), 1);
  EXPECT_EQ(frame->GetViews()[1], &a);

  // Without a view that can activate, NextView fails.
  a.canActivate = false;
  frame->SetCurrentView(nullptr);
  FrameLogView only(frame, "O", true, &log);
  frame->PutView(&only, -1);
  // The view has to be able to activate to become current, so the ability is taken away only
  // afterwards. The frame then finds no candidate, as A was switched off above.
  frame->SetCurrentView(&only);
  only.canActivate = false;
  EXPECT_FALSE(frame->NextView());
  s.DestroyWindow(frame->GetSafeHwnd());
}

TEST_F(ViewFrameTest, ViewsOutliveTheirFrameSafely) {
  auto* frame = new TestFrame;
  ASSERT_TRUE(frame->CreateDefault());
  FrameLogView a(frame, "A", true, &log);
  frame->PutView(&a, -1);
  s.DestroyWindow(frame->GetSafeHwnd());  // the frame deletes itself
  // The frame clears the back pointer as it goes, so the destructor of a, which runs later, finds
  // no frame to report to.
  EXPECT_EQ(a.GetFrame(), nullptr);
}

TEST_F(ViewFrameTest, CreationStylesAndFailedBuild) {
  auto* frame = new TestFrame;
  ASSERT_TRUE(frame->CreateFrame(win::Rect{10, 10, 410, 310}));
  const Hwnd h = frame->GetSafeHwnd();
  EXPECT_EQ(s.GetParent(h), main);
  EXPECT_EQ(s.GetStyle(h) & CHVViewFrame::kFrameStyle, CHVViewFrame::kFrameStyle);
  EXPECT_FALSE(s.IsWindowVisible(h));
  EXPECT_EQ(s.GetExStyle(h) & win::WS_EX_CLIENTEDGE, 0u);
  EXPECT_EQ(s.GetRectInParent(h), (win::Rect{10, 10, 410, 310}));
  s.DestroyWindow(h);

  // The failed build deletes the frame before CreateDefault returns, so nothing may be read
  // through the pointer after that; the flag lives outside it.
  bool gone = false;
  auto* failing = new TestFrame(false, &gone);
  EXPECT_FALSE(failing->CreateDefault());
  EXPECT_TRUE(gone);
  // The half-made window is gone too, not just the object.
  EXPECT_TRUE(s.Children(main).empty());
}

TEST_F(ViewFrameTest, MaximumTrackRectRemovesTheMaximizeBoxOnlyOnce) {
  auto* frame = new TestFrame;
  ASSERT_TRUE(frame->CreateDefault());
  const Hwnd h = frame->GetSafeHwnd();
  frame->SetMinTrackRect({0, 0, 200, 100});
  frame->SetMaxTrackRect({0, 0, 600, 0});
  EXPECT_EQ(s.GetStyle(h) & win::WS_MAXIMIZEBOX, 0u);
  // The box is put back by hand, which makes it visible whether the second call would remove it
  // again.
  s.ModifyStyle(h, 0, win::WS_MAXIMIZEBOX);
  frame->SetMaxTrackRect({0, 0, 700, 0});
  EXPECT_NE(s.GetStyle(h) & win::WS_MAXIMIZEBOX, 0u);

  win::MinMaxInfo info;
  // Values no limit in this test uses, so a member the frame leaves alone can be recognised.
  info.ptMaxTrackSize = {5000, 4000};
  s.SendMessage(h, win::WM_GETMINMAXINFO, 0, reinterpret_cast<win::LParam>(&info));
  EXPECT_EQ(info.ptMinTrackSize, (win::Point{200, 100}));
  EXPECT_EQ(info.ptMaxTrackSize.x, 700);
  EXPECT_EQ(info.ptMaxTrackSize.y, 4000);  // a zero height sets nothing
  s.DestroyWindow(h);
}

TEST_F(ViewFrameTest, AltKeyIsOfferedToActivatableViewsInOrder) {
  auto* frame = new TestFrame;
  ASSERT_TRUE(frame->CreateDefault());
  FrameLogView a(frame, "A", true, &log, u'X'), b(frame, "B", false, &log, u'K'), c(frame, "C", true, &log, u'K'),
      d(frame, "D", true, &log, u'K');
  for (FrameLogView* v : {&a, &b, &c, &d}) frame->PutView(v, -1);
  s.SendMessage(frame->GetSafeHwnd(), win::WM_SYSCOMMAND, win::SC_KEYMENU, u'K');
  // B has the right key but cannot activate and is not asked. A is asked and declines, C accepts,
  // and the search stops there, so D never hears of it.
  EXPECT_EQ(log, (std::vector<std::string>{"A mnemonic", "C mnemonic"}));
  s.DestroyWindow(frame->GetSafeHwnd());
}

TEST_F(ViewFrameTest, CloseIsHonouredOnlyWhenAllowed) {
  bool gone = false;
  auto* frame = new TestFrame(true, &gone);
  ASSERT_TRUE(frame->CreateDefault());
  const Hwnd h = frame->GetSafeHwnd();
  frame->allowClose = false;
  s.SendMessage(h, win::WM_CLOSE);
  EXPECT_TRUE(s.IsWindow(h));
  // A refused close ends before the OnClosing hook.
  EXPECT_FALSE(frame->closing);
  frame->allowClose = true;
  s.SendMessage(h, win::WM_CLOSE);
  EXPECT_FALSE(s.IsWindow(h));
  // The frame has been deleted by now, so the outer flag is read and not a member of the frame.
  EXPECT_TRUE(gone);
}

TEST_F(ViewFrameTest, BringUpRestoresOrActivatesThroughTheClient) {
  std::vector<unsigned> seen;
  struct ClientSpy : win::WindowHandler {
    std::vector<unsigned>* seen;
    // The two messages are noted and then passed on, so the main window still acts on them and the
    // frame's state really changes.
    win::LResult OnMessage(const win::MessageCall& call) override {
      if (call.Msg() == win::WM_MDIRESTORE || call.Msg() == win::WM_MDIACTIVATE) seen->push_back(call.Msg());
      return call.Default();
    }
  } spy;
  spy.seen = &seen;
  s.Attach(main, &spy);
  auto* frame = new TestFrame;
  ASSERT_TRUE(frame->CreateDefault());
  FrameLogView a(frame, "A", true, &log);
  frame->PutView(&a, -1);
  frame->SetCurrentView(&a);
  frame->BringUp();
  // The same call takes another route for a minimized frame: it asks for a restore where it asked
  // for activation before. The current view is activated both times.
  s.ShowWindow(frame->GetSafeHwnd(), win::SW_MINIMIZE);
  frame->BringUp();
  EXPECT_EQ(seen, (std::vector<unsigned>{win::WM_MDIACTIVATE, win::WM_MDIRESTORE}));
  EXPECT_EQ(log, (std::vector<std::string>{"A activate", "A activate"}));
  s.DestroyWindow(frame->GetSafeHwnd());
  // The spy is a local object and must be detached before it goes out of scope, since the main
  // window lives on until the fixture is torn down.
  s.Detach(main, &spy);
}

// The shared dialog fonts with the fixed test metrics (every character 6 px wide at 8 points, 96 DPI).
TEST_F(ViewFrameTest, DialogFontsAndTheirDpiCache) {
  EXPECT_EQ(GetScreenDpi(), 96);
  const win::TextMetrics& m = GetDialogTextMetrics();
  EXPECT_EQ(m.height, 13);
  EXPECT_EQ(m.aveCharWidth, 6);
  EXPECT_EQ(CreateDialogFont()->desc.face, u"MS Shell Dlg 2");
  // The pointers are compared, so this proves that one font object is shared and not merely that
  // two are alike.
  EXPECT_EQ(CreateDialogFont(), CreateDialogFont());  // made once

  EXPECT_EQ(GetDialogFontHeightForDpi(96), -11);
  EXPECT_EQ(GetDialogFontForDpi(96)->desc.weight, 900);
  EXPECT_EQ(GetDialogFontHeightForDpi(120), -7);  // (-11 * 96) / 120 = -8; -8 + 0.5 truncated
  EXPECT_EQ(GetDialogFontForDpi(120)->PixelHeight(), 7);
  EXPECT_EQ(GetDialogTextMetricsForDpi(120).height, 9);
  // -11 * 96 / 72 is about -14.7; the cut towards zero happens twice, before and after adding 0.5.
  EXPECT_EQ(GetDialogFontHeightForDpi(72), -13);  // -14 (truncated), -13.5 truncated
}

TEST_F(ViewFrameTest, ScreenDpiComesFromTheMainWindow) {
  s.SetDcFactory([](Hwnd) { return std::make_unique<win::RecordingDeviceContext>(120); });
  EXPECT_EQ(GetScreenDpi(), 120);
  EXPECT_EQ(GetDialogFont(), GetDialogFontForDpi(120));
  // The screen's font is the 8-point font of its density, as large as the window texts beside it.
  win::FontDesc points;
  points.pointSize = 8;
  EXPECT_EQ(GetDialogFont()->PixelHeight(), win::CreateFont(points, 120)->PixelHeight());
  // Without a main window the density falls back to 96, although the factory set above reports
  // 120.
  s.SetMainWindow(win::kNoWindow);
  EXPECT_EQ(GetScreenDpi(), 96);
}

// Replaces the loaded resources with a small folder written for the test: one string for the
// failure message and one dialog to measure.
class TemplateSizeTest : public ViewFrameTest {
 protected:
  void SetUp() override {
    ViewFrameTest::SetUp();
    std::filesystem::create_directories(dir / "strings");
    std::filesystem::create_directories(dir / "dialogs");
    std::ofstream(dir / "strings/t.tsv") << "1771\tThe dialog cannot be measured.\n";
    std::ofstream(dir / "dialogs/t.xml")
        << "<dialogs><dialog id=\"4100\" caption=\"\" rect=\"0,0,100,40\" style=\"WS_CHILD\">"
           "<font face=\"MS Shell Dlg 2\" size=\"8\"/>"
           "<control id=\"100\" class=\"Button\" rect=\"4,4,40,14\" caption=\"&amp;Go\"/></dialog></dialogs>\n";
    // Each stream above is a temporary that closes at the end of its statement, so both files are
    // complete before they are loaded.
    platform::resources::LoadFolder(dir.string());
  }
  void TearDown() override {
    // Resources are shared by the process; the project's own folder is loaded again so that later
    // tests find it.
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    ViewFrameTest::TearDown();
  }
  testsupport::TempFolder tmp{"views-"};
  // Initialised from tmp, so it has to be declared after it.
  std::filesystem::path dir = tmp.Path();
};

TEST_F(TemplateSizeTest, MeasuresATemplateByCreatingItHidden) {
  // Counted beforehand, because the measuring creates a real child window and must leave none
  // behind.
  const size_t windows = s.Children(main).size();
  SDialogExtent e = GetDialogTemplateSize(4100);
  ASSERT_TRUE(e.IsValid());
  // Dialog units of the 8-point font: x by 6/4, y by 13/8.
  EXPECT_EQ(e.width, 150);
  EXPECT_EQ(e.height, 65);
  EXPECT_EQ(s.Children(main).size(), windows);  // destroyed again
  EXPECT_TRUE(GetQueuedMessages().empty());

  // The id is not in the written file. The result is an invalid extent of zero size, and exactly
  // one message is queued for the user.
  SDialogExtent missing = MeasureDialogTemplate(4101);
  EXPECT_FALSE(missing.IsValid());
  EXPECT_EQ(missing.width, 0);
  EXPECT_EQ(missing.height, 0);
  ASSERT_EQ(GetQueuedMessages().size(), 1u);
  EXPECT_EQ(GetQueuedMessages()[0].text, CStr(u"The dialog cannot be measured."));
  EXPECT_EQ(GetQueuedMessages()[0].kind, kMessageNotify);
}

}  // namespace
