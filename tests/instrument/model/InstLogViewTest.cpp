/*
 * Drives the log view through its window controls on a simulated main window and compares the
 * list, the settings and the stored entries. The fixture opens a plain frame, and Open puts a view
 * into it with given settings and a callback that records what the view wants saved. Entries
 * written to the log reach an open view by themselves, so a test writes first to check the initial
 * fill and afterwards to check the updates. Factory settings such as an additional category have
 * to be made before the view is opened, as the tests do.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/messages/UserMessage.h"
#include "instrument/model/InstLogConfig.h"
#include "platform/os/Clock.h"
#include "security/instlog/InstLogView.h"
#include "ui/views/ViewFrame.h"

namespace win = platform::win;

namespace {

class InstLogViewTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    // The base class sets up the simulated desktop that OpenPlainFrame needs, so it goes first. A
    // failed ASSERT in SetUp keeps the test body from running with a null frame.
    MainWindowTest::SetUp();
    frame = OpenPlainFrame({0, 0, 900, 500});
    ASSERT_NE(frame, nullptr);
  }

  // The callback captures the fixture, which therefore has to outlive any click in the view. Each
  // call adds one element to saved, so its size counts the saves.
  CInstLogView* Open(const CInstLogViewSettings& stored) {
    return new CInstLogView(frame, config.GetViewFactory(), stored,
                            [this](const CInstLogViewSettings& settings) { saved.push_back(settings.boxes); });
  }
  win::Hwnd Item(CInstLogView* view, int id) const { return s.GetDlgItem(view->GetEditorWindow(), id); }
  void Write(int32_t category, const char16_t* text) { config.GetInstLog()->Write(category, CStr(text)); }

  platform::clock::FakeClock clock{0, 1773000000};
  testsupport::TempFolder folder{"instlogview"};
  testsupport::CTestDefaults defaults{folder.Path() / "aldrane.ini"};
  // Built from the folder's path, so it has to stay declared after folder.
  CInstLogConfig config{
      std::make_shared<CInstConfigBase>(2, CStr(u"4711"), CFileSpec(CStr::FromUtf8(folder.Path().string())))};
  CHVViewFrame* frame = nullptr;
  std::vector<std::array<uint16_t, 6>> saved;
};

TEST_F(InstLogViewTest, BoxesTheFactoryDoesNotOfferAreHiddenAndOff) {
  CInstLogViewSettings stored;  // all six flags 1
  CInstLogView* view = Open(stored);
  for (int box = 0; box < 6; ++box) {
    // The stored flags ask for all six boxes, but the factory offers three: the others are hidden
    // and their flags are also cleared in the settings, not just ignored.
    EXPECT_EQ(s.IsWindowVisible(Item(view, CInstLogView::kFirstBoxId + box)), box < 3) << box;
    EXPECT_EQ(view->GetSettings().boxes[box], box < 3 ? 1 : 0) << box;
  }
  EXPECT_FALSE(s.IsWindowVisible(Item(view, CInstLogView::kNumberTextId)));
  EXPECT_FALSE(s.IsWindowVisible(Item(view, CInstLogView::kExtraId)));
}

TEST_F(InstLogViewTest, TheListShowsTheBoxesCategoriesNewestFirstAndFollowsNewEntries) {
  Write(0, u"analysis");
  Write(1, u"calibration");
  Write(5, u"service");
  CInstLogViewSettings stored;
  stored.boxes = {1, 0, 0, 0, 0, 0};
  CInstLogView* view = Open(stored);
  ASSERT_EQ(view->GetLineCount(), 1);
  // The entry's text is the last tab-separated column; what stands before it is left unchecked.
  EXPECT_TRUE(view->GetLine(0).Text().ends_with(u"\tanalysis"));

  s.Click(Item(view, CInstLogView::kFirstBoxId + 2));  // box 2 also lists category 5
  EXPECT_EQ(view->GetSettings().boxes[2], 1);
  ASSERT_EQ(view->GetLineCount(), 2);
  EXPECT_TRUE(view->GetLine(0).Text().ends_with(u"\tservice"));
  // One save for one click: opening the view with stored settings must not trigger the callback.
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0], (std::array<uint16_t, 6>{1, 0, 1, 0, 0, 0}));

  // Box 1 is still off, so this entry adds no line, and the count goes from 2 to 3 with the next
  // one.
  Write(1, u"not shown");
  Write(0, u"newest");
  ASSERT_EQ(view->GetLineCount(), 3);
  EXPECT_TRUE(view->GetLine(0).Text().ends_with(u"\tnewest"));
}

TEST_F(InstLogViewTest, TheNumberFilterFollowsItsBoxAndABadPatternIsReported) {
  // Offers box 5, which makes the number field visible; without this the field stays hidden, as
  // the first test shows.
  config.GetViewFactory().SetCategoryShown(5, true);
  Write(1, u"one");
  Write(3, u"three");
  CInstLogViewSettings stored;
  stored.boxes = {0, 0, 0, 0, 0, 0};
  stored.numberText = CStr(u"regex:^[13]$");
  CInstLogView* view = Open(stored);
  EXPECT_TRUE(s.IsWindowVisible(Item(view, CInstLogView::kNumberTextId)));
  // With box 5 off the field is disabled and its pattern has no effect, so the list is empty
  // although both entries match.
  EXPECT_FALSE(s.IsWindowEnabled(Item(view, CInstLogView::kNumberTextId)));
  EXPECT_EQ(view->GetLineCount(), 0);
  s.Click(Item(view, CInstLogView::kFirstBoxId + 5));
  EXPECT_TRUE(s.IsWindowEnabled(Item(view, CInstLogView::kNumberTextId)));
  EXPECT_EQ(view->GetLineCount(), 2);

  const size_t queued = GetQueuedMessages().size();
  // Box 5 is on from the start, so the unclosed parenthesis is met while the view opens: one
  // message is queued and the list stays empty.
  stored.boxes = {0, 0, 0, 0, 0, 1};
  stored.numberText = CStr(u"regex:(");
  CInstLogView* bad = Open(stored);
  ASSERT_EQ(GetQueuedMessages().size(), queued + 1);
  EXPECT_TRUE(GetQueuedMessages().back().text.Text().starts_with(u"The event number filter is not valid: "));
  EXPECT_EQ(bad->GetLineCount(), 0);
}

TEST_F(InstLogViewTest, AFullListPushesItsOldestLineOutForANewOne) {
  CInstLogView* view = Open(CInstLogViewSettings());
  for (int i = 0; i < CInstLogView::kMaxLines; ++i) view->AddLine(CStr(u"old"), false);
  // The list is full, so a line meant for the end is dropped and the last line remains "old".
  view->AddLine(CStr(u"appended"), false);
  EXPECT_EQ(view->GetLineCount(), CInstLogView::kMaxLines);
  EXPECT_EQ(view->GetLine(CInstLogView::kMaxLines - 1), CStr(u"old"));
  // A new log entry goes in at the top instead, so here the bottom line gives way and the count
  // stays at kMaxLines.
  Write(0, u"new");
  EXPECT_EQ(view->GetLineCount(), CInstLogView::kMaxLines);
  EXPECT_TRUE(view->GetLine(0).Text().ends_with(u"\tnew"));
}

TEST_F(InstLogViewTest, ACommentNeedsTextAndBecomesACategoryTwoEntry) {
  CInstLogView* view = Open(CInstLogViewSettings());
  const win::Hwnd add = Item(view, CInstLogView::kAddId);
  EXPECT_FALSE(s.IsWindowEnabled(add));
  // Typed characters go to the window with the focus, so the comment field needs it before
  // TypeText.
  s.SetFocus(Item(view, CInstLogView::kCommentId));
  s.TypeText(u"x");
  EXPECT_TRUE(s.IsWindowEnabled(add));
  s.TypeText(u"y");
  s.Click(add);
  // Adding clears the field, and the empty field disables the button again, so a second click
  // cannot store the same comment twice.
  EXPECT_FALSE(s.IsWindowEnabled(add));
  EXPECT_TRUE(s.GetWindowText(Item(view, CInstLogView::kCommentId)).empty());
  ASSERT_GE(view->GetLineCount(), 1);
  EXPECT_TRUE(view->GetLine(0).Text().ends_with(u"\txy"));
  NInstLog::SInstLogFilter all;
  all.AdmitAllCategories();
  auto it = config.GetInstLog()->Iterate(1, all);
  ASSERT_FALSE(it->AtEnd());
  EXPECT_EQ(it->Current().GetCode(), 2);
  EXPECT_EQ(it->Current().text, CStr(u"xy"));
}

}  // namespace

namespace {

TEST_F(InstLogViewTest, AFactoryViewOfTheUnitsLogShowsItsEventsWhereAsked) {
  auto unit = std::make_shared<CInstConfigBase>(5, CStr(u"55"), CFileSpec(CStr::FromUtf8(folder.Path().string())));
  std::shared_ptr<CInstLog> log = CreateInstrumentLog(unit);
  // Index 1 names no factory, hence null; the call below uses -1 for the default one.
  EXPECT_EQ(CreateFactoryView(log, frame, 0, 0, 100, 100, 1), nullptr);
  CInstLogView* view = CreateFactoryView(log, frame, 10, 20, 600, 300, -1);
  ASSERT_NE(view, nullptr);
  const win::Rect rect = s.GetWindowRect(view->GetEditorWindow());
  // 600 and 300 are width and height, not the right and bottom edges: with those, a view at 10, 20
  // would measure 590 by 280.
  EXPECT_EQ(rect.Width(), 600);
  EXPECT_EQ(rect.Height(), 300);
  log->LogCalibrationEvent(CDateTime(), CStr(u"scale"), false);
  // Category 3 belongs to none of the offered boxes, so one line remains.
  log->LogEvent(3, CDateTime(), CStr(u"service, not shown"), false);
  ASSERT_EQ(view->GetLineCount(), 1);
  EXPECT_TRUE(view->GetLine(0).Text().ends_with(u"\tscale"));
}

}  // namespace
