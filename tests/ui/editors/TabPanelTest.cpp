/*
 * Tests the tab panel, an owner-drawn tab control that acts as one view of a container frame. The
 * tests cover splitting titles into lines, sizing and drawing tabs, choosing a tab, and passing
 * keys on to neighbouring views or the frame. TestContainer records page choices, LogView logs
 * what the frame asks of a view, and TestPage supplies a title and an error state. A panel has to
 * be put into the container as a view before clicks or keys can make it the current one, and it
 * must be shown explicitly because it is created hidden.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "platform/win/commoncontrols/TabControl.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/editors/EditorBase.h"
#include "ui/editors/TabPanel.h"

namespace win = platform::win;
using win::Hwnd;

namespace {

// A view of the frame that logs what the frame asks of it.
class LogView : public CHVFrameInterface {
 public:
  // The log belongs to the test and is shared by several views; the name in front of each entry
  // tells which view was asked, and the order of entries is the order of the calls.
  LogView(CHVViewFrame* frame, std::string name, std::vector<std::string>* log)
      : CHVFrameInterface(frame), m_name(std::move(name)), m_log(log) {}
  void Activate() override { m_log->push_back(m_name + " activate"); }
  void FocusFirst() override { m_log->push_back(m_name + " first"); }
  void FocusLast() override { m_log->push_back(m_name + " last"); }
  Hwnd GetViewWindow() const override { return win::kNoWindow; }
  bool CanActivate() const override { return true; }
  bool HandleMnemonic(char16_t) override { return false; }

 private:
  std::string m_name;
  std::vector<std::string>* m_log;
};

// A container: a frame whose pages are only recorded.
class TestContainer : public CHVViewFrame {
 public:
  bool BuildContents() override { return true; }
  // The choice is recorded but no page is shown, so after a click the current view is still the
  // panel.
  void SelectPage(int index, bool focus) { selected.emplace_back(index, focus); }
  std::vector<std::pair<int, bool>> selected;
};

// A page editor over a window with a title.
class TestPage : public CHVEditorBase {
 public:
  // The window text is the title that AddTab reads from the page, and m_error is the state it
  // copies to the tab.
  TestPage(Hwnd parent, const char16_t* title, bool error) : m_error(error) {
    win::CreateParams p;
    p.className = win::kPlainWindowClass;
    p.style = win::WS_CHILD;
    p.text = title;
    p.parent = parent;
    SetEditorWindow(win::System().CreateWindowEx(p));
  }
  bool HasVisibleError() const override { return m_error; }

 private:
  bool m_error;
};

class TabPanelTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    container.SetAutoDelete(false);
    ASSERT_TRUE(container.CreateFrame(win::Rect{0, 0, 600, 400}));
    s.ShowWindow(container.GetSafeHwnd(), win::SW_SHOW);
  }

  std::vector<std::string> log;
  TestContainer container;
};

// Blanks in the first part of a title stay. In the 31-character title with blanks at 8, 19 and 26,
// the one at 8 is kept and the other two become line feeds. A title that starts with a blank or
// already holds a line feed is left whole: " Leading blank here" keeps even its blank at 14 of 19
// characters.
TEST(TabPanelTitle, BlanksAfterTheMiddleBecomeLineFeeds) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"Sample Tube", u"Sample\nTube"},
      {u"Analysis Conditions Dosing Free", u"Analysis Conditions\nDosing\nFree"},  // blanks at 8, 19, 26
      {u"a b c", u"a b\nc"},
      {u"Isotherm", u"Isotherm"},
      {u" Leading", u" Leading"},
      {u" Leading blank here", u" Leading blank here"},
      {u"Already\nsplit here", u"Already\nsplit here"},
      {u"Ab cd efghijklmnop", u"Ab cd efghijklmnop"},  // no blank from the middle on
      {u"", u""},
  };
  for (const auto& [title, expected] : cases) {
    CStr text(title);
    CTabPanel::SplitTitle(text);
    EXPECT_EQ(text.Text(), expected) << CStr(title).ToUtf8();
  }
}

TEST_F(TabPanelTest, CreatedAsOwnerDrawnChildOfTheContainer) {
  CTabPanel panel(&container, win::Rect{0, 0, 300, 60});
  const Hwnd h = panel.GetSafeHwnd();
  ASSERT_NE(h, win::kNoWindow);
  EXPECT_EQ(s.GetParent(h), container.GetSafeHwnd());
  EXPECT_EQ(s.GetDlgCtrlID(h), CTabPanel::kControlId);
  const uint32_t style = s.GetStyle(h);
  EXPECT_EQ(style & (win::WS_CHILD | win::WS_CLIPSIBLINGS | win::TCS_OWNERDRAWFIXED | win::TCS_FIXEDWIDTH),
            uint32_t{win::WS_CHILD | win::WS_CLIPSIBLINGS | win::TCS_OWNERDRAWFIXED | win::TCS_FIXEDWIDTH});
  // The panel starts hidden, so tests that need painting or input call ShowWindow first.
  EXPECT_EQ(style & win::WS_VISIBLE, 0u);
  EXPECT_NE(s.GetExStyle(h) & win::WS_EX_CLIENTEDGE, 0u);
  // Two font handles are compared, which holds as long as CreateDialogFont hands out the same font
  // on each call.
  EXPECT_EQ(s.GetFont(h), CreateDialogFont());
  EXPECT_EQ(panel.GetViewWindow(), h);
  EXPECT_TRUE(panel.CanActivate());
}

TEST_F(TabPanelTest, TabSizeGrowsToTheWidestLineAndIsThreeLinesHigh) {
  CTabPanel panel(&container, win::Rect{0, 0, 300, 60});
  const Hwnd h = panel.GetSafeHwnd();
  // The dialog font of the fixed metric model: 6 px per character, 13 px per line.
  const TestPage first(container.GetSafeHwnd(), u"Isotherm", false);  // no blank: one line
  panel.AddTab(&first);
  EXPECT_EQ(win::tab::GetItemText(h, 0), u"Isotherm");
  // Eight characters at 6 px give 48, and three lines at 13 px give 39, although this title has a
  // single line.
  EXPECT_EQ(panel.GetTabWidth(), 48);
  EXPECT_EQ(panel.GetTabHeight(), 39);
  // The two 13s cancel, so the offset is half of kTabItemExtraHeight; the new height of 39 does
  // not enter into it.
  EXPECT_EQ(panel.GetTextOffset(), (13 + win::kTabItemExtraHeight - 13) / 2);  // from the tab before sizing
  EXPECT_EQ(win::tab::GetItemRect(h, 0).Width(), 48);
  EXPECT_EQ(win::tab::GetItemRect(h, 0).Height(), 39);

  const TestPage wide(container.GetSafeHwnd(), u"Analysis Conditions", true);
  panel.AddTab(&wide);
  // The split leaves lines of 8 and 10 characters, and the longer one sets the width: 10 * 6 = 60.
  // Measured unsplit, the 19 characters would need 114.
  EXPECT_EQ(win::tab::GetItemText(h, 1), u"Analysis\nConditions");
  EXPECT_EQ(panel.GetTabWidth(), 60);
  EXPECT_EQ(win::tab::GetItemRect(h, 1).Width(), 60);
  EXPECT_EQ(win::tab::GetItemData(h, 0), 0);
  // The item data holds the error state, 1 for a tab in error and 0 otherwise; here it comes from
  // the page's HasVisibleError.
  EXPECT_EQ(win::tab::GetItemData(h, 1), 1);

  panel.AddTab(CStr(u"Tube"), false);  // narrower: no shrinking
  EXPECT_EQ(panel.GetTabWidth(), 60);
  EXPECT_EQ(panel.GetTabHeight(), 39);

  // Index -1 names no tab. The next two calls set the error of tab 2 and clear that of tab 1, and
  // both item data values are checked afterwards.
  panel.SetTabError(-1, true);
  panel.SetTabError(2, true);
  panel.SetTabError(1, false);
  EXPECT_EQ(win::tab::GetItemData(h, 1), 0);
  EXPECT_EQ(win::tab::GetItemData(h, 2), 1);
}

TEST_F(TabPanelTest, FitTabsSharesTheClientWidth) {
  CTabPanel panel(&container, win::Rect{0, 0, 300, 60});
  const Hwnd h = panel.GetSafeHwnd();
  // The client edge takes part of the window width. Adding that part back makes the client area
  // exactly 300 px, so the shares below are whole numbers.
  const int frame = 300 - s.GetClientRect(h).Width();
  s.MoveWindow(h, win::Rect{0, 0, 300 + frame, 60});
  ASSERT_EQ(s.GetClientRect(h).Width(), 300);
  for (const char16_t* title : {u"One", u"Two", u"Three"}) panel.AddTab(CStr(title), false);
  // Each of the three tabs gets 300 / 3 = 100 less one pixel, 99, well above the 30 px its longest
  // title needs. The result is 1 when the tabs were resized and 0 when they were left alone.
  EXPECT_EQ(panel.FitTabs(), 1);
  EXPECT_EQ(panel.GetTabWidth(), 99);
  EXPECT_EQ(win::tab::GetItemRect(h, 2).Width(), 99);
  EXPECT_EQ(win::tab::GetItemRect(h, 2).Height(), 39);

  // Not fewer pixels than tabs: nothing changes.
  s.MoveWindow(h, win::Rect{0, 0, 2 + frame, 60});
  // A client width of 2 px is less than one pixel for each of the three tabs, so the earlier width
  // of 99 stays.
  EXPECT_EQ(panel.FitTabs(), 0);
  EXPECT_EQ(panel.GetTabWidth(), 99);
}

TEST_F(TabPanelTest, DrawsSelectedDarkerAndErrorsRedUnderTheText) {
  CTabPanel panel(&container, win::Rect{0, 0, 300, 60});
  const Hwnd h = panel.GetSafeHwnd();
  panel.AddTab(CStr(u"Sample"), false);
  panel.AddTab(CStr(u"Degas"), true);
  struct Case {
    int item;
    unsigned state;
    win::ColorRef fill;
    int bkMode;
  };
  const win::ColorRef face = win::GetSysColor(win::COLOR_BTNFACE);
  const win::ColorRef shadow = win::GetSysColor(win::COLOR_BTNSHADOW);
  const Case cases[] = {
      {0, 0, face, win::OPAQUE},
      {0, win::ODS_SELECTED, shadow, win::OPAQUE},
      {0, win::ODS_SELECTED | win::ODS_FOCUS, face, win::OPAQUE},  // only exactly "selected" is darker
      {1, 0, CTabPanel::kErrorColour, win::TRANSPARENT},
      {1, win::ODS_SELECTED, CTabPanel::kErrorColour, win::TRANSPARENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item * 100 + static_cast<int>(c.state));
    win::RecordingDeviceContext dc;
    win::DrawItemStruct item;
    item.ctlType = win::ODT_TAB;
    item.itemId = c.item;
    item.itemState = c.state;
    item.hwndItem = h;
    item.dc = &dc;
    // The rectangle starts at 10, 2 and not at the origin, so the test notices text placed
    // relative to the window instead of the tab.
    item.rcItem = win::Rect{10, 2, 70, 41};
    panel.DrawItem(item);
    // The fill has to come before the text, or it would cover it.
    ASSERT_EQ(dc.Calls().size(), 2u);
    EXPECT_EQ(dc.Calls()[0].op, win::RecordingDeviceContext::Op::FillRect);
    EXPECT_EQ(dc.Calls()[0].rect, item.rcItem);
    EXPECT_EQ(dc.Calls()[0].color, c.fill);
    const auto& text = dc.Calls()[1];
    EXPECT_EQ(text.op, win::RecordingDeviceContext::Op::Text);
    EXPECT_EQ(text.text, win::tab::GetItemText(h, c.item));
    // Transparent text lets the red fill show between the letters; opaque text paints its own
    // background box behind them.
    EXPECT_EQ(text.bkMode, c.bkMode);
    EXPECT_EQ(text.rect.top, 2 + panel.GetTextOffset());
    EXPECT_EQ(text.format, unsigned{win::DT_CENTER | win::DT_WORDBREAK});
    // A depth of zero means that every saved state of the device context was restored.
    EXPECT_EQ(dc.SavedDepth(), 0);
  }

  // Nothing for a negative or unknown item.
  for (int bad : {-1, 2}) {
    win::RecordingDeviceContext dc;
    win::DrawItemStruct item;
    // Two tabs were added, so 2 is the first index past the end.
    item.itemId = bad;
    item.dc = &dc;
    panel.DrawItem(item);
    EXPECT_TRUE(dc.Calls().empty());
  }

  // The control's own paint reaches the panel, and its parent does not see the request.
  s.ShowWindow(h, win::SW_SHOW);
  s.UpdateWindow(h);
  const win::RecordingDeviceContext* paint = s.LastPaint(h);
  ASSERT_NE(paint, nullptr);
  int redFills = 0;
  for (const auto& call : paint->Calls())
    if (call.op == win::RecordingDeviceContext::Op::FillRect && call.color == CTabPanel::kErrorColour) ++redFills;
  // Only "Degas" was added with an error, so painting both tabs gives one red fill.
  EXPECT_EQ(redFills, 1);
}

TEST_F(TabPanelTest, ChoosingATabShowsItsPageAndActivatesThePanel) {
  CTabPanel panel(&container, win::Rect{0, 0, 300, 60});
  const Hwnd h = panel.GetSafeHwnd();
  LogView page(&container, "page", &log);
  // The panel is itself a view of the container, which is why choosing a tab can make it the
  // current view.
  container.PutView(&panel, 0);
  container.PutView(&page, 1);
  panel.AddTab(CStr(u"One"), false);
  panel.AddTab(CStr(u"Two"), false);
  s.ShowWindow(h, win::SW_SHOW);
  const win::Rect second = win::tab::GetItemRect(h, 1);
  // The point lies 2 px inside the second tab, so the click hits tab 1 and not the border shared
  // with tab 0.
  s.Click(h, win::Point{second.left + 2, second.top + 2});
  s.DispatchPending();
  ASSERT_EQ(container.selected.size(), 1u);
  EXPECT_EQ(container.selected[0], std::make_pair(1, true));
  EXPECT_EQ(panel.GetSelectedIndex(), 1);
  EXPECT_EQ(s.GetFocus(), h);
  EXPECT_EQ(win::tab::GetCurSel(h), 1);
  EXPECT_EQ(win::tab::GetCurFocus(h), 1);
  EXPECT_EQ(container.GetCurrentView(), &panel);

  // Activation later brings the remembered tab back.
  win::tab::SetCurSel(h, 0);
  s.SetFocus(container.GetSafeHwnd());
  panel.Activate();
  EXPECT_EQ(win::tab::GetCurSel(h), 1);
  EXPECT_EQ(s.GetFocus(), h);
}

TEST_F(TabPanelTest, KeyboardMovesBetweenViewsAndMenuKeysReachTheFrame) {
  CTabPanel panel(&container, win::Rect{0, 0, 300, 60});
  const Hwnd h = panel.GetSafeHwnd();
  LogView page(&container, "page", &log);
  LogView bar(&container, "bar", &log);
  container.PutView(&panel, 0);
  container.PutView(&page, 1);
  container.PutView(&bar, 2);
  panel.AddTab(CStr(u"One"), false);
  s.ShowWindow(h, win::SW_SHOW);

  s.SetFocus(h);
  ASSERT_EQ(container.GetCurrentView(), &panel);
  // Tab leads from view 0 to view 1, which is asked to focus its first field before it is
  // activated.
  s.PressKey(win::VK_TAB);
  s.DispatchPending();
  EXPECT_EQ(log, (std::vector<std::string>{"page first", "page activate"}));
  EXPECT_EQ(container.GetCurrentView(), &page);

  log.clear();
  panel.Activate();
  // Shift+Tab from the first view wraps round to the last, view 2, which is entered at its last
  // field. Activate was called before this because the previous step had left the panel.
  s.PressKey(win::VK_TAB, win::kShift);
  s.DispatchPending();
  EXPECT_EQ(log, (std::vector<std::string>{"bar last", "bar activate"}));

  // Other characters get the control's default handling.
  log.clear();
  panel.Activate();
  // Only the focus keys leave the panel: an ordinary character must not reach another view.
  s.SendMessage(h, win::WM_CHAR, u'x');
  EXPECT_TRUE(log.empty());

  // Alt+key: the keyboard-menu command is posted on to the frame with its low bits cleared.
  ASSERT_EQ(s.PendingCount(), 0u);
  // The system uses the low four bits of a WM_SYSCOMMAND parameter itself, so 0x3 stands for such
  // bits and must be gone from the posted command. The key in lParam passes unchanged. SC_MOVE,
  // sent next, must not be forwarded, which leaves one posted message.
  s.SendMessage(h, win::WM_SYSCOMMAND, win::SC_KEYMENU | 0x3, u'f');
  s.SendMessage(h, win::WM_SYSCOMMAND, win::SC_MOVE, 0);
  const std::vector<win::Message> posted = s.PendingMessages();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].hwnd, container.GetSafeHwnd());
  EXPECT_EQ(posted[0].msg, unsigned{win::WM_SYSCOMMAND});
  EXPECT_EQ(posted[0].wParam, win::WParam{win::SC_KEYMENU});
  EXPECT_EQ(posted[0].lParam, win::LParam{u'f'});
}

}  // namespace
