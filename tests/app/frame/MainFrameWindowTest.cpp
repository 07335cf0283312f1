// The main frame's window: the window menu, closing, the placement memory and the client background.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainFrame.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/messages/UserMessage.h"
#include "platform/picture/PainterDeviceContext.h"
#include "platform/win/mdi/MdiClient.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/paint/RecordingDeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/Menu.h"

namespace {

namespace win = platform::win;

// Drives a real main frame over the in-process window system: tests send it messages or call it
// directly, then look at the menu, the stored setting or the recorded drawing calls. The settings
// file lies in a folder of its own for each test.
class MainFrameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Reset();
    ResetUserMessagesForTest();
    // The section starts without a MainWinPos entry, so a frame's first RestorePosition has no
    // stored placement to use.
    std::ofstream(ini) << "[private]\n";
    ASSERT_TRUE(frame->Create(CStr(u"Main"), 128, &menu));
    CMainFrameBase::SetMainWindow(frame.get());
  }
  void TearDown() override {
    frame->ReleaseMainMenu();
    frame.reset();
    // The hooks are static and those set by the tests refer to their local variables, so an empty
    // set replaces them.
    CMainFrame::SetInstrumentHooks(SInstrumentHooks());
  }
  // An MDI child with the title, listed as an open container window.
  win::Hwnd AddChild(const std::u16string& title) {
    win::CreateParams p;
    p.className = win::kPlainWindowClass;
    p.text = title;
    p.style = win::WS_OVERLAPPEDWINDOW;
    p.rect = {0, 0, 200, 100};
    const win::Hwnd child = win::mdi::CreateChild(frame->GetMdiClient(), p);
    // This entry is separate from the window itself: a test that destroys a child removes it from
    // the list with RemoveModelessOwner first.
    frame->AddModelessOwner(child);
    return child;
  }
  // The window menu's items after the fixed ones: texts, with "*" before the checked one.
  std::vector<std::u16string> WindowMenuItems() {
    // The frame brings the window list up to date when its menu is about to open, so this message
    // has to come before the items are read.
    s.SendMessage(frame->GetSafeHwnd(), win::WM_INITMENU, static_cast<win::WParam>(frame->GetMenu()));
    const win::Hmenu windows = frame->FindWindowMenu();
    std::vector<std::u16string> items;
    // Counting starts one place after the fixed items, so the item directly behind them is not
    // part of the result.
    for (int i = CMainFrame::kWindowMenuFixedItems + 1; i < win::GetMenuItemCount(windows); ++i) {
      const unsigned state = win::GetMenuState(windows, static_cast<unsigned>(i), win::MF_BYPOSITION);
      items.push_back(((state & win::MF_CHECKED) ? u"*" : u"") +
                      win::GetMenuString(windows, static_cast<unsigned>(i), win::MF_BYPOSITION));
    }
    return items;
  }

  win::WindowSystem& s = win::System();
  testsupport::TempFolder folder{"frame"};
  std::filesystem::path ini = folder.Path() / "aldrane.ini";
  testsupport::CTestDefaults defaults{ini};
  CHVMenu menu;
  // Declared last, so it is destroyed before the menu and the defaults it works with.
  std::unique_ptr<CMainFrame> frame = std::make_unique<CMainFrame>();
};

TEST(MainFrameWindowMenuList, KeepsItsOrderAppendsNewWindowsAndDropsGoneOnes) {
  using H = win::Hwnd;
  std::vector<H> list;
  // The second argument is the z-order, front window first; the result is the place of that front
  // window in the kept list. An empty list takes over the z-order as it is, so window 3 is at 0.
  EXPECT_EQ(CMainFrame::UpdateWindowMenuList(list, {H(3), H(1), H(2)}), 0);
  EXPECT_EQ(list, (std::vector<H>{H(3), H(1), H(2)}));
  // A new window goes last whatever its z-order; a closed one drops out.
  EXPECT_EQ(CMainFrame::UpdateWindowMenuList(list, {H(4), H(2), H(3)}), 2);
  EXPECT_EQ(list, (std::vector<H>{H(3), H(2), H(4)}));
  // With no window there is no active one, which the result -1 says.
  EXPECT_EQ(CMainFrame::UpdateWindowMenuList(list, {}), -1);
  EXPECT_TRUE(list.empty());

  // The tenth window active: the first one moves to the end and "More Windows" is checked.
  std::vector<H> ten;
  for (int i = 1; i <= 10; ++i) ten.push_back(H(i));
  std::vector<H> visible = ten;
  // Gives the order 10, 1, 2, ... 9, as if the tenth window had just been activated.
  std::rotate(visible.begin(), visible.begin() + 9, visible.end());  // 10 on top
  list = ten;
  // The result 9 is the place of "More Windows", not of window 10. The list becomes 2, 3, ... 10,
  // 1, so window 10 itself stands at 8, the last of the nine numbered entries.
  EXPECT_EQ(CMainFrame::UpdateWindowMenuList(list, visible), 9);
  EXPECT_EQ(list.front(), H(2));
  EXPECT_EQ(list.back(), H(1));
}

TEST_F(MainFrameWindow, TenChildrenGiveNineEntriesAndMoreWindows) {
  frame->RestorePosition();
  auto title = [](int i) { return u"Doc " + std::u16string(CStr::FromUtf8(std::to_string(i)).c_str()); };
  std::vector<win::Hwnd> children;
  // children[i] is "Doc i+1", which the indexes further down depend on.
  for (int i = 1; i <= 9; ++i) children.push_back(AddChild(title(i)));
  // The first walk lists the windows in z-order, the active one first.
  std::vector<std::u16string> items = WindowMenuItems();
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items[0], u"*&1 Doc 9");
  EXPECT_EQ(items[8], u"&9 Doc 1");

  // A tenth window, active: the first listed one moves to the end and "More Windows" is checked.
  children.push_back(AddChild(title(10)));
  items = WindowMenuItems();
  // The list was 9, 8, ... 1; appending 10 and moving the first one to the end gives 8, 7, ... 1,
  // 10, 9. Nine entries are shown, so Doc 9 is reachable only through "More Windows".
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items[0], u"&1 Doc 8");
  EXPECT_EQ(items[8], u"&9 Doc 10");
  EXPECT_EQ(items[9], u"*&More Windows...");

  // Activating Doc 5 moves no entry: it was fourth in 8, 7, 6, 5 and stays there, now checked.
  win::mdi::Activate(frame->GetMdiClient(), children[4]);
  items = WindowMenuItems();
  EXPECT_EQ(items[3], u"*&4 Doc 5");

  // Choosing an entry activates its window.
  s.SendMessage(frame->GetSafeHwnd(), win::WM_COMMAND, win::MakeWParam(CMainFrame::kCmdFirstWindow + 1, 0));
  EXPECT_EQ(win::mdi::GetActive(frame->GetMdiClient()), children[6]);

  // A closed window drops out; a new one comes last.
  frame->RemoveModelessOwner(children[6]);
  s.DestroyWindow(children[6]);
  AddChild(u"New");
  items = WindowMenuItems();
  EXPECT_EQ(items[0], u"&1 Doc 6");
  EXPECT_EQ(items[8], u"&9 New");
  EXPECT_EQ(items[9], u"*&More Windows...");
}

TEST_F(MainFrameWindow, PlacementRoundTripsThroughMainWinPos) {
  frame->RestorePosition();
  EXPECT_TRUE(s.IsWindowVisible(frame->GetSafeHwnd()));
  s.MoveWindow(frame->GetSafeHwnd(), win::Rect{40, 30, 840, 630});
  ASSERT_TRUE(frame->Close());
  CFileSpec settings(CStr::FromUtf8(ini.string()));
  CStr stored;
  settings.GetProfileString(CStr(u"private"), CStr(u"MainWinPos"), stored, 512, CStr());
  // The last four numbers are the window's left, top, right and bottom edges as set by MoveWindow
  // above.
  EXPECT_EQ(stored, CStr(u"1 0 1 -1 -1 -1 -1 40 30 840 630"));

  // A second frame stands for the next start of the program: it can know the placement only from
  // the settings file.
  frame = std::make_unique<CMainFrame>();
  ASSERT_TRUE(frame->Create(CStr(u"Main"), 128, &menu));
  frame->RestorePosition();
  EXPECT_EQ(s.GetWindowRect(frame->GetSafeHwnd()), (win::Rect{40, 30, 840, 630}));
}

TEST_F(MainFrameWindow, RefusedCloseKeepsTrackingSoALaterCloseStoresTheNewestPlacement) {
  frame->RestorePosition();
  bool allow = false;
  SInstrumentHooks hooks;
  // The hook reads allow by reference, so changing the variable later lets the next close through
  // without installing the hooks again.
  hooks.canEndOperations = [&](int) { return allow; };
  int ended = 0;
  hooks.endInstrumentSystems = [&] { ++ended; };
  CMainFrame::SetInstrumentHooks(hooks);
  s.MoveWindow(frame->GetSafeHwnd(), win::Rect{10, 10, 510, 410});
  EXPECT_FALSE(frame->Close());
  EXPECT_FALSE(frame->IsClosing());
  // The instrument systems must not be ended by a close that was refused.
  EXPECT_EQ(ended, 0);
  // Moving the window after the refusal is the point of the test: the stored value must be this
  // rectangle, not the one from the first attempt.
  s.MoveWindow(frame->GetSafeHwnd(), win::Rect{20, 20, 620, 420});
  allow = true;
  EXPECT_TRUE(frame->Close());
  EXPECT_EQ(ended, 1);
  CStr stored;
  CFileSpec(CStr::FromUtf8(ini.string())).GetProfileString(CStr(u"private"), CStr(u"MainWinPos"), stored, 512, CStr());
  EXPECT_EQ(stored, CStr(u"1 0 1 -1 -1 -1 -1 20 20 620 420"));
}

TEST_F(MainFrameWindow, NoCommandReachesAHandlerOnceTheCloseGoesOn) {
  int runs = 0;
  menu.GetEventServer().AddBinding(&runs, kEventMenuCommand, 1105, 1105, [&](zEvent*) { return ++runs; });
  // The handle is kept because the window is gone by the time it is checked at the end.
  const win::Hwnd window = frame->GetSafeHwnd();
  // Shows that the binding works while the frame is open; otherwise an unchanged count at the end
  // would prove nothing.
  s.SendMessage(window, win::WM_COMMAND, win::MakeWParam(1105, 0));
  EXPECT_EQ(runs, 1);
  SInstrumentHooks hooks;
  hooks.canEndOperations = [](int) { return false; };  // a forced close goes on
  // Sends the same command from within the closing sequence, at a moment when the window still
  // exists, so the frame itself has to hold it back.
  hooks.endInstrumentSystems = [&] { s.SendMessage(window, win::WM_COMMAND, win::MakeWParam(1105, 0)); };
  CMainFrame::SetInstrumentHooks(hooks);
  frame->CloseWithMessage(0);  // forced, with no message
  // The forced close is finished through posted messages, so these are delivered before the state
  // is checked.
  s.DispatchPending();
  EXPECT_TRUE(frame->IsClosing());
  EXPECT_FALSE(s.IsWindow(window));
  EXPECT_EQ(runs, 1);
}

TEST_F(MainFrameWindow, ClientBackgroundIsTheDarkShadowWithoutAPicture) {
  win::RecordingDeviceContext dc;
  frame->PaintClientBackground(dc, win::Rect{0, 0, 300, 200});
  // Exactly one call: the fill, with no picture after it, because LoadPictures was not called.
  ASSERT_EQ(dc.Calls().size(), 1u);
  EXPECT_EQ(dc.Calls()[0].op, win::RecordingDeviceContext::Op::FillRect);
  EXPECT_EQ(dc.Calls()[0].rect, (win::Rect{0, 0, 300, 200}));
  EXPECT_EQ(dc.Calls()[0].color, win::Rgb(105, 105, 105));
}

TEST_F(MainFrameWindow, CentreIconIsBlendedAtItsOwnSizeInTheMiddleAfterAResize) {
  // A small image with two different side lengths, so exchanged width and height would show.
  auto painter = win::PainterDeviceContext::OverImage(10, 6, win::Rgb(255, 0, 0));
  ASSERT_TRUE(painter->SavePng((folder.Path() / "HvlCenterIcon.png").string()));
  frame->LoadPictures(CFileSpec(CStr::FromUtf8(folder.Path().string() + "/")));
  frame->RestorePosition();
  // The second size is odd, which brings in the rounding of the centre: a client 401 wide would
  // put the left edge at 401 / 2 - 5 = 195.
  for (const win::Rect bounds : {win::Rect{0, 0, 700, 500}, win::Rect{0, 0, 401, 301}}) {
    s.MoveWindow(frame->GetSafeHwnd(), bounds);
    const win::Rect client = s.GetClientRect(frame->GetMdiClient());
    EXPECT_TRUE(s.GetUpdateRect(frame->GetMdiClient(), nullptr));  // the whole client paints again
    win::RecordingDeviceContext dc;
    frame->PaintClientBackground(dc, client);
    // The fill comes first and the icon second; the other way round the fill would cover the icon.
    ASSERT_EQ(dc.Calls().size(), 2u);
    const int left = client.Width() / 2 - 5, top = client.Height() / 2 - 3;
    EXPECT_EQ(dc.Calls()[1].op, win::RecordingDeviceContext::Op::Picture);
    EXPECT_EQ(dc.Calls()[1].rect, (win::Rect{left, top, left + 10, top + 6}));
    EXPECT_EQ(dc.Calls()[1].alpha, 37);
  }
}

}  // namespace
