/*
 * Drives the window side of the log on top of the main-window fixture: message windows, boxes and
 * the log window with its list. Items go in through Add, which has them written to the database
 * and, depending on their kind, shown in a message window. Lines for the log window are kept back
 * until ShowLogWindow has made it, and go straight to its list from then on. The tests read the
 * windows back through the log object and the rows through a separate SQLite connection.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "platform/os/Clock.h"
#include "security/log/ErrorLogFrame.h"
#include "security/log/LogTestSupport.h"
#include "security/log/LogUI.h"
#include "security/log/MessagePost.h"

namespace win = platform::win;

namespace {

class LogWindowTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    std::ofstream(m_folder.Path() / "Aldrane.INI") << "[public]\n";
    log = std::make_unique<CLogUI>(CFileSpec(CStr::FromUtf8((m_folder.Path() / "Aldrane.INI").string())));
    ASSERT_TRUE(log->Init());
    ASSERT_TRUE(log->Open());
  }
  // Undoes SetUp in reverse: the log goes first, while the windows of the base fixture still
  // exist.
  void TearDown() override {
    log.reset();
    MainWindowTest::TearDown();
  }
  void Add(int32_t kind, const std::u16string& text, int32_t context = 0, int32_t severity = kSeverityInfo) {
    SMessageItem item(CStr(text), kind, severity);
    item.context = context;
    EXPECT_TRUE(log->Add(item));
  }
  std::vector<std::u16string> WindowTexts() const {
    std::vector<std::u16string> texts;
    for (const CMessagePost* w : log->GetMessageWindows()) texts.push_back(w->GetText().Text());
    return texts;
  }
  // The pattern becomes part of a quoted SQL literal, so it must hold no single quote.
  int64_t RowsLike(const std::string& pattern) {
    CClientDb client(m_folder.Path() / "Aldrane.DB3");
    return std::stoll(client.Value("SELECT COUNT(*) FROM HvlAppLog WHERE Message LIKE '" + pattern + "'"));
  }
  // Needs an earlier ShowLogWindow, since until then there is no log window to take the view from.
  CErrorLogView& View() { return *log->GetLogWindow()->GetView(); }

  // In memory where the system has such a folder: every row is a commit that syncs the file.
  testsupport::TempFolder m_folder{
      "logwindow", std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path()};
  // Declared after m_folder, so members destroyed in reverse order would close the log before its
  // folder goes.
  std::unique_ptr<CLogUI> log;
};

TEST_F(LogWindowTest, NoticesShareTheWindowOfTheirContextAndPopUpsAlwaysOpenOne) {
  Add(kMessageNotify, u"filling 1", 5);
  Add(kMessageNotify, u"filling 2", 5);
  EXPECT_EQ(WindowTexts(), (std::vector<std::u16string>{u"filling 2"}));

  Add(kMessageNotify, u"a");  // context 0: matched by equal text only
  Add(kMessageNotify, u"b");
  Add(kMessageNotify, u"a");
  // The second "a" finds the window of the first and opens none, and the list keeps the order in
  // which the windows were opened.
  EXPECT_EQ(WindowTexts(), (std::vector<std::u16string>{u"filling 2", u"a", u"b"}));

  Add(kMessageUpdate, u"nobody listens", 9);
  Add(kMessageUpdate, u"filling 3", 5);
  EXPECT_EQ(WindowTexts(), (std::vector<std::u16string>{u"filling 3", u"a", u"b"}));
  EXPECT_EQ(RowsLike("nobody listens"), 1);  // still written

  Add(kMessagePopup, u"same");
  Add(kMessagePopup, u"same");
  // Three windows were open already, and each of the two pop-ups adds one although their texts are
  // equal.
  EXPECT_EQ(log->GetMessageWindows().size(), 5u);
  EXPECT_EQ(RowsLike("filling %"), 3);
}

TEST_F(LogWindowTest, AMessageWindowUsesTheTemplateOfItsSeverityAndShowsItsText) {
  s.SetFocus(main);
  Add(kMessagePopup, u"severe", 0, kSeverityNormal);
  Add(kMessagePopup, u"plain", 0, kSeverityInfo);
  ASSERT_EQ(log->GetMessageWindows().size(), 2u);
  CMessagePost* severe = log->GetMessageWindows()[0];
  EXPECT_EQ(severe->GetTemplateId(), CMessagePost::kSevereTemplateId);
  EXPECT_EQ(log->GetMessageWindows()[1]->GetTemplateId(), CMessagePost::kTemplateId);
  const win::Hwnd text = s.GetDlgItem(severe->GetEditorWindow(), CMessagePost::kTextControlId);
  EXPECT_EQ(s.GetWindowText(text), u"severe");
  // On screen, not at the corner, and OK closes it: it leaves the list.
  for (CMessagePost* window : log->GetMessageWindows()) EXPECT_TRUE(s.IsWindowVisible(window->GetEditorWindow()));
  EXPECT_EQ(s.GetFocus(), main);  // the focus stays where the user was
  const win::Rect over = s.GetWindowRect(main);
  const win::Rect placed = s.GetWindowRect(severe->GetEditorWindow());
  // Equal gaps on the left and right mean that the window is centred across the main one; the
  // tolerance of 1 allows for an odd difference in width.
  EXPECT_NEAR(placed.left - over.left, over.right - placed.right, 1);
  s.Click(s.GetDlgItem(severe->GetEditorWindow(), win::IDOK));
  EXPECT_EQ(WindowTexts(), (std::vector<std::u16string>{u"plain"}));
}

TEST_F(LogWindowTest, TheNewestHundredWaitForTheLogWindowAndAreWrittenOnce) {
  for (int i = 1; i <= 150; ++i) Add(kMessageLogOnly, u"m " + CStr::FromUtf8(std::to_string(i)).Text());
  ASSERT_EQ(log->GetKeptMessages().size(), 100u);
  EXPECT_EQ(log->GetKeptMessages().front().text, CStr(u"m 51"));

  ShowLogWindow(true);
  ASSERT_NE(log->GetLogWindow(), nullptr);
  EXPECT_TRUE(s.IsWindowVisible(log->GetLogWindow()->GetSafeHwnd()));
  EXPECT_EQ(s.GetWindowText(log->GetLogWindow()->GetSafeHwnd()), CStr::CStrFromId(2560).Text());
  ASSERT_EQ(View().GetLineCount(), 100);
  EXPECT_TRUE(View().GetLine(0).Text().ends_with(u"  m 51"));
  EXPECT_TRUE(View().GetLine(99).Text().ends_with(u"  m 150"));
  EXPECT_TRUE(log->GetKeptMessages().empty());
  // The lines were written when they were added, so handing the last 100 to the window must leave
  // the count at 150.
  EXPECT_EQ(RowsLike("m %"), 150);
}

TEST_F(LogWindowTest, TheListGrowsToAHundredAndOneLinesAndIsCutBackToAHundred) {
  // With false the window is created but stays hidden. Its list takes lines all the same, so
  // nothing is kept back.
  ShowLogWindow(false);
  ASSERT_NE(log->GetLogWindow(), nullptr);
  EXPECT_FALSE(s.IsWindowVisible(log->GetLogWindow()->GetSafeHwnd()));
  for (int i = 0; i < 100; ++i) Add(kMessageLogOnly, u"line");
  EXPECT_TRUE(log->GetKeptMessages().empty());
  ASSERT_EQ(View().GetLineCount(), 100);
  Add(kMessageLogOnly, u"101st");
  EXPECT_EQ(View().GetLineCount(), 101);
  // Adding to a list of 101 lines drops the two oldest, which leaves 100 with the new one.
  Add(kMessageLogOnly, u"102nd");
  EXPECT_EQ(View().GetLineCount(), 100);
  EXPECT_TRUE(View().GetLine(99).Text().ends_with(u"  102nd"));
  EXPECT_TRUE(View().GetLine(98).Text().ends_with(u"  101st"));
}

TEST_F(LogWindowTest, ClosingTheVisibleLogWindowHidesItAndItsLinesStay) {
  Add(kMessageLogOnly, u"kept line");
  ShowLogWindow(true);
  const win::Hwnd frame = log->GetLogWindow()->GetSafeHwnd();
  s.SendMessage(frame, win::WM_CLOSE);
  ASSERT_TRUE(s.IsWindow(frame));
  EXPECT_FALSE(s.IsWindowVisible(frame));

  // The handle is the one from before the close: the same window comes back, with the line it
  // already had.
  ShowLogWindow(true);
  EXPECT_TRUE(s.IsWindowVisible(frame));
  ASSERT_EQ(View().GetLineCount(), 1);
  EXPECT_TRUE(View().GetLine(0).Text().ends_with(u"  kept line"));
}

TEST_F(LogWindowTest, ALineShowsTheLocalTimeThenTwoBlanksAndTheText) {
  SMessageItem item(CStr(u"text"), kMessageLogOnly, kSeverityInfo);
  std::tm fields{};
  // Years count from 1900 and months from 0, so these fields mean 3 February 2026. The negative
  // tm_isdst leaves it to the conversion to find out whether summer time applies.
  fields.tm_year = 126;
  fields.tm_mon = 1;
  fields.tm_mday = 3;
  fields.tm_hour = 4;
  fields.tm_min = 5;
  fields.tm_sec = 6;
  fields.tm_isdst = -1;
  item.time = platform::clock::MakeLocalTime(fields);
  EXPECT_EQ(CLogUI::FormatLogLine(item), CStr(u"02/03/2026 04:05:06  text"));
  // The lines of a text stand apart by one blank in the one line of the list.
  for (const char16_t* text : {u"first\r\nsecond", u"first\nsecond\n", u"first\r\n\r\nsecond"}) {
    // Line ends in a row count as one gap, and a line end after the last text adds no blank.
    item.text = CStr(text);
    EXPECT_EQ(CLogUI::FormatLogLine(item), CStr(u"02/03/2026 04:05:06  first second")) << CStr(text).ToUtf8();
  }
}

TEST_F(LogWindowTest, ABoxRestoresTheMinimisedMainWindow) {
  s.ShowWindow(main, win::SW_MINIMIZE);
  ASSERT_TRUE(s.IsIconic(main));
  SMessageItem item(CStr(u"question"), kMessageYesNo, kSeverityInfo);
  log->Ask(item, nullptr);
  EXPECT_FALSE(s.IsIconic(main));
}

}  // namespace
