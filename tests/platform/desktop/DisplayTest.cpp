// Real windows under an X server of the test's own: the parent test starts Xvfb on a free display, runs
// the child tests of this file in a process of their own on it, and ends the server.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/WindowTestSupport.h"
#include "common/XDisplay.h"
#include "platform/desktop/Presenter.h"
#include "platform/picture/Picture.h"
#include "platform/resources/ResourceTemplates.h"
#include "platform/win/Clipboard.h"
#include "platform/win/commoncontrols/ListViewControl.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ListBoxControl.h"
#include "platform/win/controls/ScrollBarControl.h"
#include "platform/win/dialogs/LayoutCheck.h"
#include "platform/win/mdi/MdiChildFrame.h"
#include "platform/win/mdi/MdiClient.h"
#include "platform/win/menus/MenuTracking.h"

extern char** environ;

namespace wintest {
namespace {

using platform::desktop::Presenter;
using testsupport::OnPath;
using testsupport::Process;

// Adds the build folder to the shared helper, so callers name just the filter, the variables and
// the log.
void RunChildTests(const std::string& filter, std::vector<std::string> env, const std::string& logName) {
  testsupport::RunChildTests(filter, std::move(env), ALDRANE_BINARY_DIR, logName);
}

TEST(DisplayTest, RealDialogsTakeTheDesktopsInputUnderTheirOwnXServer) {
  if (OnPath("Xvfb").empty() || OnPath("xdotool").empty())
    GTEST_SKIP() << "Xvfb and xdotool are needed (tools/install-deps.sh installs them)";
  // The filter takes in neither this test, which would start itself again, nor the clipboard
  // reader, which the clipboard test starts on its own.
  RunChildTests("DisplayChild.*", {"ALDRANE_DISPLAY_CHILD=1"}, "display-child.log");
}

// The same desktop at twice the density: Qt scales every surface by 2.
TEST(DisplayTest, RealDialogsAtTwiceTheDensityUnderTheirOwnXServer) {
  // xdotool is not asked for, because the layout test chosen below sends no input.
  if (OnPath("Xvfb").empty()) GTEST_SKIP() << "Xvfb is needed (tools/install-deps.sh installs it)";
  // The value 2 gets the child past the check in SetUp and also tells the layout test which pixel
  // ratio to expect.
  RunChildTests("DisplayChild.*AtAnyDensity*", {"QT_SCALE_FACTOR=2", "ALDRANE_DISPLAY_CHILD=2"},
                "display-child-2x.log");
}

class DisplayChild : public WindowTest {
 protected:
  void SetUp() override {
    // Skipping returns before the base SetUp, so an ordinary run of the test program does not open
    // windows on the user's desktop.
    if (!std::getenv("ALDRANE_DISPLAY_CHILD")) GTEST_SKIP() << "run by DisplayTest on its own X server";
    WindowTest::SetUp();
  }
};

// What the dialog and its edit hear of the input, in order.
struct InputLog {
  std::vector<std::string> lines;
  Spy dialog{nullptr};
  Spy edit{nullptr};
  // The spies' handlers keep a pointer to this object, so it must stay where it is while they are
  // attached to windows.
  InputLog() {
    dialog.onMessage = [this](const MessageCall& c, LResult&) {
      if (c.msg.msg == WM_COMMAND)
        lines.push_back("command " + std::to_string(LoWord(c.msg.wParam)) + "/" + std::to_string(HiWord(c.msg.wParam)));
      // False leaves the message to its normal handling. The spy just listens, so the controls
      // behave as they would without it.
      return false;
    };
    edit.onMessage = [this](const MessageCall& c, LResult&) {
      const unsigned m = c.msg.msg;
      // Key and character messages are logged with their wParam, focus changes by number alone, so
      // both the order and the keys can be compared.
      if (m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP || m == WM_CHAR || m == WM_SYSCHAR)
        lines.push_back("edit " + std::to_string(m) + " " + std::to_string(c.msg.wParam));
      if (m == WM_SETFOCUS || m == WM_KILLFOCUS) lines.push_back("edit " + std::to_string(m));
      return false;
    };
  }
  // The lines up to the OK command (what follows depends on when the desktop's last key-up comes).
  std::vector<std::string> UpToOk() const {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
      out.push_back(l);
      // The OK line itself is kept. If it never came, the whole log is returned and the comparison
      // shows how far the input got.
      if (l == "command 1/0") break;
    }
    return out;
  }
};

constexpr char kTyped[] = "9600 n 8 1";

// The same input as the desktop's, fed headlessly: a click on the serial-port radio, an arrow away and
// back, Alt+A to the parameters, the text, Enter.
void FeedHeadless(WindowSystem& s, Hwnd dlg) {
  const Hwnd serial = s.GetDlgItem(dlg, 101);
  const Rect r = s.GetWindowRect(serial);
  // The middle of the radio button, in screen coordinates, the same spot the desktop's mouse is
  // sent to.
  const Point at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  s.MouseInput(WM_LBUTTONDOWN, at, MK_LBUTTON);
  s.MouseInput(WM_LBUTTONUP, at);
  auto key = [&](unsigned vk, char16_t typed) {
    s.KeyDown(vk, typed);
    s.KeyUp(vk);
  };
  // Up leaves the radio button and Down comes back, so it must be the checked one at the end.
  key(VK_UP, 0);
  key(VK_DOWN, 0);
  s.KeyDown(VK_MENU);  // xdotool lets Alt go before the letter
  s.KeyDown('A', u'a');
  s.KeyUp(VK_MENU);
  s.KeyUp('A');
  for (const char* c = kTyped; *c; ++c) {
    // The virtual key of a letter is its upper-case code: 'n' is 110 and gives 78, 'N'. Digits are
    // their own key codes. The typed character stays lower-case, as no Shift is held.
    const char up = (*c >= 'a' && *c <= 'z') ? static_cast<char>(*c - 32) : *c;
    key(*c == ' ' ? VK_SPACE : static_cast<unsigned>(up), static_cast<char16_t>(*c));
  }
  key(VK_RETURN, u'\r');
}

TEST_F(DisplayChild, ARealDialogTakesClicksAndKeysAsTheHeadlessLayerDoes) {
  auto t = platform::resources::FindDialogTemplate(1385);
  ASSERT_TRUE(t);
  std::vector<std::string> realLog;
  std::u16string realText;
  int realResult = 0;
  int ticksInModal = 0;
  // The threads on which the frame handled WM_APP, to show where a message posted by another
  // thread arrives.
  std::vector<std::thread::id> posted;
  const std::string shot = ALDRANE_BINARY_DIR "/screenshots/display-balance.png";
  std::filesystem::create_directories(ALDRANE_BINARY_DIR "/screenshots");
  {
    // The presenter lives in this block alone, so the headless half below runs without real
    // windows.
    Presenter presenter(s);
    presenter.DriveLoops(60000);
    // The modal dialog is opened from a modeless frame.
    Spy frameSpy(nullptr);
    frameSpy.onMessage = [&](const MessageCall& c, LResult&) {
      if (c.msg.msg == WM_APP) posted.push_back(std::this_thread::get_id());
      return false;
    };
    const Hwnd frame = TopLevel(u"Frame", &frameSpy);
    InputLog log;
    Hwnd dlg = kNoWindow;
    std::unique_ptr<Process> xdotool;
    std::thread worker;
    // Runs on each tick of the loops, the modal one included. It waits until the dialog is known,
    // in its modal loop and exposed, because input sent earlier could miss the window. Once
    // xdotool is set, later ticks just count.
    const int hook = s.AddTickHook([&] {
      if (dlg == kNoWindow || !s.IsInModalLoop(dlg)) return;
      ++ticksInModal;
      const auto state = presenter.StateOf(dlg);
      if (xdotool || !state || !state->exposed) return;
      // Drops what was logged while the dialog opened, such as the first focus, so that both logs
      // begin with the input.
      log.lines.clear();
      // Once the dialog shows: the desktop's input through xdotool, and a worker's post.
      presenter.PaintNow();
      const Hwnd serial = s.GetDlgItem(dlg, 101);
      const Rect surface = Presenter::SurfaceRect(s, dlg);
      const Rect r = s.GetWindowRect(serial);
      // xdotool takes positions relative to the window given with --window, so the origin of the
      // surface is taken off the screen position.
      const int x = (r.left + r.right) / 2 - surface.left;
      const int y = (r.top + r.bottom) / 2 - surface.top;
      const std::string id = std::to_string(presenter.NativeId(dlg));
      // One process sends the whole sequence, which keeps its order: focus, click on the radio
      // button, the two arrows, Alt+A, the text and Return. It runs beside the modal loop, which
      // must go on to receive the input.
      xdotool = std::make_unique<Process>(std::vector<std::string>{OnPath("xdotool"),
                                                                   "windowfocus",
                                                                   "--sync",
                                                                   id,
                                                                   "mousemove",
                                                                   "--window",
                                                                   id,
                                                                   std::to_string(x),
                                                                   std::to_string(y),
                                                                   "click",
                                                                   "1",
                                                                   "key",
                                                                   "--delay",
                                                                   "40",
                                                                   "Up",
                                                                   "Down",
                                                                   "alt+a",
                                                                   "9",
                                                                   "6",
                                                                   "0",
                                                                   "0",
                                                                   "space",
                                                                   "n",
                                                                   "space",
                                                                   "8",
                                                                   "space",
                                                                   "1",
                                                                   "Return"},
                                          std::vector<std::string>{}, ALDRANE_BINARY_DIR "/xdotool.log");
      // Posted from a second thread while this one is inside the modal loop.
      worker = std::thread([&s = s, frame] { s.PostMessage(frame, WM_APP); });
    });
    Spy init(nullptr);
    init.onMessage = [&](const MessageCall& c, LResult&) {
      if (c.msg.msg == WM_INITDIALOG) {
        // The handle must be taken here: DialogBoxIndirect returns only after the dialog has
        // closed, and until dlg is set the tick hook does nothing.
        dlg = c.msg.hwnd;
        s.Attach(dlg, &log.dialog);
        s.Attach(s.GetDlgItem(dlg, 103), &log.edit);
      }
      // The text and the picture are taken before EndDialog, while the dialog and its controls
      // still exist.
      if (c.msg.msg == WM_COMMAND && LoWord(c.msg.wParam) == IDOK) {
        realText = s.GetWindowText(s.GetDlgItem(dlg, 103));
        presenter.PaintNow();
        EXPECT_TRUE(presenter.SaveScreenshot(dlg, shot));
        EndDialog(dlg, IDOK);  // as the form framework's dialogs do
      }
      return false;
    };
    realResult = DialogBoxIndirect(*t, frame, &init);
    // The hook refers to locals of this block by reference, so it has to go before they do.
    s.RemoveTickHook(hook);
    // If the dialog never showed, the worker was not started and there is nothing to join.
    if (worker.joinable()) worker.join();
    // The posted WM_APP may still be in the queue when the dialog closes; dispatching it here lets
    // the frame log it before it is destroyed.
    s.DispatchPending();
    if (xdotool) {
      EXPECT_EQ(xdotool->Wait(10000), 0);
    }
    realLog = log.UpToOk();
    s.DestroyWindow(frame);
  }
  // Used only as the text of a failure, to show which messages did arrive.
  std::string joined;
  for (const std::string& l : realLog) joined += l + "; ";
  EXPECT_EQ(realResult, IDOK) << joined;
  EXPECT_EQ(realText, u"9600 n 8 1");
  EXPECT_GT(ticksInModal, 0);  // the tick ran inside the modal loop
  // One entry, and that of the main thread: the post was delivered once and not on the worker.
  EXPECT_EQ(posted, (std::vector<std::thread::id>{std::this_thread::get_id()}));
  EXPECT_TRUE(std::filesystem::exists(shot));

  // The same input fed to the headless layer gives the same messages in the same order.
  s.Reset();
  InputLog log;
  // DialogBoxIndirect shows its dialog by itself; a modeless one is shown only if its template
  // asks for it.
  t->style |= WS_VISIBLE;
  const Hwnd dlg = CreateDialogIndirect(*t, kNoWindow, nullptr);
  // Attached after creation, so the messages of opening are missed here just as they were cleared
  // from the log above.
  s.Attach(dlg, &log.dialog);
  s.Attach(s.GetDlgItem(dlg, 103), &log.edit);
  FeedHeadless(s, dlg);
  // Compared up to the OK command, because key-ups after it come at no fixed time.
  EXPECT_EQ(log.UpToOk(), realLog);
  EXPECT_EQ(s.GetWindowText(s.GetDlgItem(dlg, 103)), u"9600 n 8 1");
  EXPECT_EQ(button::GetCheck(s.GetDlgItem(dlg, 101)), BST_CHECKED);
}

// The mouse of the desktop: a double click and the wheel on a list box, a drag with the capture, a click on
// a list view's header; then a window that a click on its own button destroys goes without harm.
TEST_F(DisplayChild, TheDesktopsMouseClicksDragsScrollsAndClosesAWindowFromItsOwnButton) {
  Presenter presenter(s);
  presenter.DriveLoops(60000);
  std::vector<std::string> log;
  Spy spy(nullptr);
  Hwnd top = kNoWindow;
  // Logs the commands and column clicks that reach the top window, and ends the test when button 9
  // is clicked.
  spy.onMessage = [&](const MessageCall& c, LResult&) {
    const Message& m = c.msg;
    if (m.msg == WM_COMMAND)
      log.push_back("command " + std::to_string(LoWord(m.wParam)) + "/" + std::to_string(HiWord(m.wParam)));
    const auto* hdr = m.msg == WM_NOTIFY ? reinterpret_cast<const NmHdr*>(m.lParam) : nullptr;
    // The header's code is checked first, since only then does lParam point to the larger list
    // view structure.
    if (hdr && hdr->code == LVN_COLUMNCLICK)
      log.push_back("column " + std::to_string(reinterpret_cast<const listview::NmListView*>(hdr)->iSubItem));
    if (m.msg == WM_COMMAND && LoWord(m.wParam) == 9) {
      // Read before the window and its list box are destroyed. One wheel step scrolls three lines,
      // so the top index must be 3.
      log.push_back("top " + std::to_string(listbox::GetTopIndex(s.GetDlgItem(top, 5))));
      s.DestroyWindow(top);  // from inside the surface's own mouse event
      // The loop returns this 7, which shows that it ended through the button and not in some
      // other way.
      s.PostQuitMessage(7);
    }
    return false;
  };
  top = TopLevel(u"Mouse", &spy);
  const Hwnd list = Child(top, u"ListBox", 5, LBS_NOTIFY | WS_BORDER, Rect{10, 10, 150, 90});
  // Twenty items are more than the box can show, so the wheel has something to scroll.
  for (int i = 0; i < 20; ++i) listbox::AddString(list, u"item " + std::u16string(1, static_cast<char16_t>(u'a' + i)));
  std::vector<std::string> drag;
  Spy dragger(nullptr);
  dragger.onMessage = [&](const MessageCall& c, LResult&) {
    const Message& m = c.msg;
    // With the capture the pad goes on getting mouse messages after the pointer has left it;
    // without it the drag would end at the edge.
    if (m.msg == WM_LBUTTONDOWN) s.SetCapture(m.hwnd);
    if (m.msg == WM_LBUTTONUP) s.ReleaseCapture();
    if (m.msg == WM_LBUTTONUP || (m.msg == WM_MOUSEMOVE && (m.wParam & MK_LBUTTON)))
      drag.push_back(std::to_string(m.msg) + " " + std::to_string(static_cast<short>(LoWord(m.lParam))) + "," +
                     std::to_string(static_cast<short>(HiWord(m.lParam))));
    return false;
  };
  const Hwnd pad = Child(top, kPlainWindowClass, 6, 0, Rect{170, 10, 220, 60}, {}, &dragger);
  const Hwnd view = Child(top, kListViewClass, 7, LVS_REPORT, Rect{10, 110, 250, 200});
  listview::InsertColumn(view, 0, u"Name", 100);
  // The first column covers 0 to 100 and this one 100 to 180, so the click at 130 must report
  // column 1.
  listview::InsertColumn(view, 1, u"Size", 80);
  const Hwnd close = Child(top, u"Button", 9, BS_PUSHBUTTON, Rect{260, 220, 340, 245}, u"Close");
  std::unique_ptr<Process> xdotool;
  const int hook = s.AddTickHook([&] {
    const auto state = presenter.StateOf(top);
    // Starts xdotool once, as soon as the window is exposed.
    if (xdotool || !state || !state->exposed) return;
    const Rect surface = Presenter::SurfaceRect(s, top);
    // Turn a position inside a control into one relative to the surface, which is what xdotool
    // expects.
    auto x = [&](Hwnd h, int cx) { return std::to_string(s.ClientToScreen(h, Point{cx, 0}).x - surface.left); };
    auto y = [&](Hwnd h, int cy) { return std::to_string(s.ClientToScreen(h, Point{0, cy}).y - surface.top); };
    const std::string id = std::to_string(presenter.NativeId(top));
    const int row = listview::GetRowHeight(view) / 2;
    // Button 5 is the wheel turned down. The drag goes from 10,10 in the pad to 120,5, well beyond
    // its width of 50. The click on Close comes last, because it destroys the window the other
    // steps need.
    xdotool = std::make_unique<Process>(std::vector<std::string>{OnPath("xdotool"),
                                                                 "mousemove",
                                                                 "--window",
                                                                 id,
                                                                 x(list, 30),
                                                                 y(list, 5),
                                                                 "click",
                                                                 "--repeat",
                                                                 "2",
                                                                 "--delay",
                                                                 "60",
                                                                 "1",
                                                                 "click",
                                                                 "5",
                                                                 "mousemove",
                                                                 "--window",
                                                                 id,
                                                                 x(pad, 10),
                                                                 y(pad, 10),
                                                                 "mousedown",
                                                                 "1",
                                                                 "mousemove",
                                                                 "--window",
                                                                 id,
                                                                 x(pad, 120),
                                                                 y(pad, 5),
                                                                 "mouseup",
                                                                 "1",
                                                                 "mousemove",
                                                                 "--window",
                                                                 id,
                                                                 x(view, 130),
                                                                 y(view, row / 2),
                                                                 "click",
                                                                 "1",
                                                                 "mousemove",
                                                                 "--window",
                                                                 id,
                                                                 x(close, 20),
                                                                 y(close, 10),
                                                                 "click",
                                                                 "1"},
                                        std::vector<std::string>{}, ALDRANE_BINARY_DIR "/xdotool-mouse.log");
  });
  const int code = s.RunMessageLoop();
  s.RemoveTickHook(hook);
  EXPECT_EQ(code, 7);  // WM_QUIT ended the loop
  EXPECT_FALSE(s.IsWindow(top));
  // The surface must be gone with its window, though the window was destroyed inside that
  // surface's mouse event.
  EXPECT_EQ(presenter.SurfaceCount(), 0u);
  ASSERT_TRUE(xdotool);
  EXPECT_EQ(xdotool->Wait(10000), 0);
  // Notification 1 is the change of selection from the first click, 2 the double click. The top
  // index follows the button's command because it is read while that is handled.
  EXPECT_EQ(log, (std::vector<std::string>{"command 5/1", "command 5/2", "column 1", "command 9/0", "top 3"}));
  ASSERT_GE(drag.size(), 2u);  // the move outside the pad came to it through the capture
  // 512 is WM_MOUSEMOVE and 514 WM_LBUTTONUP; the position is counted from the pad's corner, so
  // 120 lies outside it.
  EXPECT_EQ(drag.front(), "512 120,5");
  EXPECT_EQ(drag.back(), "514 120,5");
  // Painting with no window left must do nothing.
  presenter.PaintNow();
}

// Every dialog template opened on the real display: the layout check passes with the desktop's fonts, and the
// surface's canvas holds its device pixels (twice as many each way when the desktop is scaled by 2).
TEST_F(DisplayChild, DialogCaptionsFitTheirControlsAtAnyDensity) {
  Presenter presenter(s);
  // The value is set by the parent test that started this process: 2 with doubled scaling, 1
  // otherwise.
  const double ratio = std::getenv("ALDRANE_DISPLAY_CHILD") == std::string("2") ? 2.0 : 1.0;
  std::vector<std::string> clipped;
  int opened = 0;
  const std::string folder = ALDRANE_BINARY_DIR "/screenshots";
  std::filesystem::create_directories(folder);
  for (std::uint32_t id : platform::resources::DialogTemplateIds()) {
    auto t = platform::resources::FindDialogTemplate(id);
    if (!t) continue;
    // A child dialog needs a parent window, and there is none here, so each template is turned
    // into a visible pop-up.
    t->style = (t->style & ~static_cast<std::uint32_t>(WS_CHILD)) | WS_POPUP | WS_VISIBLE;
    const Hwnd dlg = CreateDialogIndirect(*t, kNoWindow, nullptr);
    if (dlg == kNoWindow) continue;
    ++opened;
    presenter.PaintNow();
    EXPECT_EQ(presenter.CanvasPixelRatio(dlg), ratio) << id;
    // Findings are gathered over the whole run, so one failure lists the clipped captions of the
    // dialogs together instead of stopping at the first.
    for (const LayoutFinding& f : CheckLayout(dlg)) clipped.push_back(DescribeFinding(std::to_string(id), f));
    if (id == 1385) {
      // The ratio is part of the name, so the run at double density does not overwrite the picture
      // of the ordinary one.
      const std::string shot = folder + "/display-balance-" + std::to_string(static_cast<int>(ratio)) + "x.png";
      ASSERT_TRUE(presenter.SaveScreenshot(dlg, shot));
      const auto png = platform::picture::LoadPictureFile(shot);
      ASSERT_TRUE(png);
      const Rect surface = Presenter::SurfaceRect(s, dlg);
      // The saved picture holds device pixels: a surface 300 wide must give a picture 600 wide at
      // ratio 2.
      EXPECT_EQ(png->Width(), static_cast<int>(surface.Width() * ratio));
      EXPECT_EQ(png->Height(), static_cast<int>(surface.Height() * ratio));
    }
    s.DestroyWindow(dlg);
  }
  // Templates that are not found or not created are passed over above, so this makes sure that the
  // loop really tested something.
  EXPECT_GT(opened, 10);
  std::string joined;
  for (const std::string& c : clipped) joined += c + "\n";
  EXPECT_TRUE(clipped.empty()) << joined;
}

// Menus and the MDI client on the real display: the mouse opens the menu bar's File menu and chooses Open
// in its pop-up surface, a press on an inactive child's caption activates it and its close button closes
// it, and Alt+F, C chooses Close, which ends the loop.
TEST_F(DisplayChild, TheMenuBarAndMdiChildrenTakeTheDesktopsMouseAndKeys) {
  Presenter presenter(s);
  presenter.DriveLoops(60000);
  std::vector<std::string> log;
  Spy frameSpy(nullptr);
  frameSpy.onMessage = [&](const MessageCall& c, LResult&) {
    // A command from a menu has an lParam of 0, while one from a control carries its window
    // handle.
    if (c.msg.msg == WM_COMMAND && c.msg.lParam == 0) {
      log.push_back("command " + std::to_string(LoWord(c.msg.wParam)));
      // Item 11 is Close; its 3 is what the message loop returns.
      if (LoWord(c.msg.wParam) == 11) s.PostQuitMessage(3);
    }
    return false;
  };
  CreateParams fp;
  fp.className = kPlainWindowClass;
  fp.text = u"Frame";
  fp.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
  fp.rect = Rect{40, 40, 740, 540};
  fp.handler = &frameSpy;
  const Hwnd frame = s.CreateWindowEx(fp);
  const Hmenu bar = CreateMenu();
  const Hmenu file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 10, u"&Open");
  AppendMenu(file, MF_STRING, 11, u"&Close");
  AppendMenu(bar, MF_POPUP, PopupId(file), u"&File");
  s.SetMenu(frame, bar);
  const Hwnd client = mdi::CreateClient(frame);
  Spy childSpy(nullptr);
  childSpy.onMessage = [&](const MessageCall& c, LResult&) {
    // The low four bits of a system command are used by the system itself and must be masked off
    // before comparing.
    if (c.msg.msg == WM_SYSCOMMAND) log.push_back("syscommand " + std::to_string(c.msg.wParam & 0xFFF0));
    return false;
  };
  Hwnd kids[2] = {};
  // B is created last and is the active child. It starts lower down than the caption of A, so the
  // caption and close button of A can still be clicked.
  for (int i = 0; i < 2; ++i) {
    CreateParams cp;
    cp.className = kPlainWindowClass;
    cp.text = i == 0 ? u"Sample A" : u"Sample B";
    cp.style = WS_OVERLAPPEDWINDOW;
    cp.rect = i == 0 ? Rect{10, 10, 310, 210} : Rect{200, 120, 500, 320};
    cp.handler = &childSpy;
    kids[i] = mdi::CreateChild(client, cp);
  }
  const std::string shot = ALDRANE_BINARY_DIR "/screenshots/display-mdi-menu.png";
  std::filesystem::create_directories(ALDRANE_BINARY_DIR "/screenshots");
  std::unique_ptr<Process> first, second;
  bool shotTaken = false;
  // Works in two stages over many ticks. The first process clicks File on the menu bar. Later
  // ticks wait for the pop-up to be open and exposed, and then the second process sends the rest.
  // Sending it all at once could click before the pop-up exists.
  const int hook = s.AddTickHook([&] {
    const auto state = presenter.StateOf(frame);
    if (!state || !state->exposed) return;
    const Rect surface = Presenter::SurfaceRect(s, frame);
    const std::string id = std::to_string(presenter.NativeId(frame));
    if (!first) {
      // Bar items are given in screen coordinates, so taking off the surface's origin is enough.
      const Rect item = menu::MenuBarItemRects(frame).at(0);
      first = std::make_unique<Process>(
          std::vector<std::string>{OnPath("xdotool"), "mousemove", "--window", id,
                                   std::to_string((item.left + item.right) / 2 - surface.left),
                                   std::to_string((item.top + item.bottom) / 2 - surface.top), "click", "1"},
          std::vector<std::string>{}, ALDRANE_BINARY_DIR "/xdotool-menu-1.log");
      return;
    }
    const std::vector<Hwnd> open = menu::OpenPopups();
    if (second || open.empty()) return;
    // The pop-up has a surface of its own, which may be exposed later than the menu reports it as
    // open.
    const auto popup = presenter.StateOf(open.front());
    if (!popup || !popup->exposed) return;
    presenter.PaintNow();
    shotTaken = presenter.SaveScreenshot(frame, shot);
    // Open in the pop-up; then the inactive child's caption, its close button, and Alt+F, C.
    const Rect openItem = menu::PopupItemRects(file).at(0);
    // Positions for the click on Open are relative to this surface and not to the frame's, to
    // match the window id passed with them.
    const Rect popupSurface = Presenter::SurfaceRect(s, open.front());
    const Point itemAt = s.ClientToScreen(
        open.front(), Point{(openItem.left + openItem.right) / 2, (openItem.top + openItem.bottom) / 2});
    const Hwnd a = kids[0];
    const Rect aw = s.GetWindowRect(a);
    // Caption and button rectangles are counted from the corner of the child window, so its screen
    // position is added below.
    const Rect cap = mdi::CaptionRect(a);
    Rect close{};
    for (const auto& [kind, r] : mdi::CaptionButtons(a))
      if (kind == mdi::CaptionButton::Close) close = r;
    auto sx = [&](int screenX) { return std::to_string(screenX - surface.left); };
    auto sy = [&](int screenY) { return std::to_string(screenY - surface.top); };
    // The order matters: Open closes the pop-up, the caption activates A, its close button removes
    // it, and the keys come last because Close ends the loop. The frame is given the focus before
    // them, so that Alt+F reaches its menu.
    second = std::make_unique<Process>(std::vector<std::string>{OnPath("xdotool"),
                                                                "mousemove",
                                                                "--window",
                                                                std::to_string(presenter.NativeId(open.front())),
                                                                std::to_string(itemAt.x - popupSurface.left),
                                                                std::to_string(itemAt.y - popupSurface.top),
                                                                "click",
                                                                "1",
                                                                "mousemove",
                                                                "--window",
                                                                id,
                                                                sx(aw.left + 40),
                                                                sy(aw.top + (cap.top + cap.bottom) / 2),
                                                                "click",
                                                                "1",
                                                                "mousemove",
                                                                "--window",
                                                                id,
                                                                sx(aw.left + (close.left + close.right) / 2),
                                                                sy(aw.top + (close.top + close.bottom) / 2),
                                                                "click",
                                                                "1",
                                                                "windowfocus",
                                                                "--sync",
                                                                id,
                                                                "key",
                                                                "--delay",
                                                                "60",
                                                                "alt+f",
                                                                "c"},
                                       std::vector<std::string>{}, ALDRANE_BINARY_DIR "/xdotool-menu-2.log");
  });
  const int code = s.RunMessageLoop();
  s.RemoveTickHook(hook);
  EXPECT_EQ(code, 3);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Wait(10000), 0);
  EXPECT_EQ(second->Wait(10000), 0);
  EXPECT_TRUE(shotTaken);
  // The press on the caption adds no line. SC_CLOSE comes from A's close button, and the last
  // command from the keyboard.
  EXPECT_EQ(log, (std::vector<std::string>{"command 10", "syscommand " + std::to_string(SC_CLOSE), "command 11"}));
  EXPECT_FALSE(s.IsWindow(kids[0]));
  // With A gone, B is the active child again.
  EXPECT_EQ(mdi::GetActive(client), kids[1]);
  s.DestroyWindow(frame);
}

// A drag on an MDI child's caption moves the child; a drag of a window's own thumb scrolls it.
TEST_F(DisplayChild, TheDesktopsMouseMovesAnMdiChildByItsCaptionAndDragsAWindowsThumb) {
  Presenter presenter(s);
  presenter.DriveLoops(60000);
  CreateParams fp;
  fp.className = kPlainWindowClass;
  fp.text = u"Frame";
  fp.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
  fp.rect = Rect{40, 40, 740, 540};
  const Hwnd frame = s.CreateWindowEx(fp);
  const Hwnd client = mdi::CreateClient(frame);
  std::vector<std::string> log;
  // Stays -1 until the thumb is let go.
  int thumbPosition = -1;
  Spy childSpy(nullptr);
  childSpy.onMessage = [&](const MessageCall& c, LResult&) {
    if (c.msg.msg != WM_VSCROLL) return false;
    const unsigned code = LoWord(c.msg.wParam);
    log.push_back(std::to_string(code));
    // The window itself has to set the position it is told; without this the scroll position would
    // not follow the drag and the final comparison would fail.
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) s.SetScrollPos(c.Window(), SB_VERT, HiWord(c.msg.wParam));
    if (code == SB_THUMBPOSITION) thumbPosition = static_cast<int>(HiWord(c.msg.wParam));
    // The end of scrolling comes after the final position, so the loop stops once the drag is
    // complete.
    if (code == SB_ENDSCROLL && thumbPosition >= 0) s.PostQuitMessage(5);
    return false;
  };
  CreateParams cp;
  cp.className = kPlainWindowClass;
  cp.text = u"Sample A";
  cp.style = WS_OVERLAPPEDWINDOW;
  cp.rect = Rect{10, 10, 310, 260};
  cp.handler = &childSpy;
  const Hwnd child = mdi::CreateChild(client, cp);
  ScrollInfo si;
  si.min = 0;
  // With a range of 0 to 99 and a page of 20, the highest position is 80.
  si.max = 99;
  si.page = 20;
  si.pos = 0;
  s.SetScrollInfo(child, SB_VERT, si);
  // Taken before the drag, as the base for the expected position.
  const Rect before = s.GetRectInParent(child);
  const Point shift{60, 40};
  std::unique_ptr<Process> drags;
  const int hook = s.AddTickHook([&] {
    const auto state = presenter.StateOf(frame);
    if (drags || !state || !state->exposed) return;
    const Rect surface = Presenter::SurfaceRect(s, frame);
    const std::string id = std::to_string(presenter.NativeId(frame));
    const Rect cw = s.GetWindowRect(child);
    const Rect cap = mdi::CaptionRect(child);
    // A point on the caption 50 pixels from the left edge, at half its height.
    const Point grab{cw.left + 50, cw.top + (cap.top + cap.bottom) / 2};
    const Rect bar = scrollbar::WindowBarRect(child, SB_VERT);
    const scrollbar::Layout parts = scrollbar::Parts(bar, true, si);
    // Four pixels below the top of the thumb, so that the press takes hold of the thumb and not of
    // the track above it.
    const Point thumb = s.ClientToScreen(child, Point{(parts.thumb.left + parts.thumb.right) / 2, parts.thumb.top + 4});
    // Builds one mouse move to a screen point plus an offset, relative to the frame's surface.
    auto at = [&](Point p, int dx, int dy) {
      return std::vector<std::string>{"mousemove", "--window", id, std::to_string(p.x + dx - surface.left),
                                      std::to_string(p.y + dy - surface.top)};
    };
    std::vector<std::string> args{OnPath("xdotool")};
    auto add = [&](const std::vector<std::string>& more) { args.insert(args.end(), more.begin(), more.end()); };
    add(at(grab, 0, 0));
    add({"mousedown", "1"});
    // The move goes in two steps, first by 30,20 and then to 60,40, so the window sees a drag
    // under way and not a single jump.
    add(at(grab, shift.x / 2, shift.y / 2));
    add(at(grab, shift.x, shift.y));
    add({"mouseup", "1"});
    // The thumb was measured before the child moved, so the shift of the first drag is added here.
    // Without it the press would miss the thumb.
    add(at(thumb, shift.x, shift.y));
    add({"mousedown", "1"});
    add(at(thumb, shift.x, shift.y + 30));
    add(at(thumb, shift.x, shift.y + 60));
    add({"mouseup", "1"});
    drags = std::make_unique<Process>(args, std::vector<std::string>{}, ALDRANE_BINARY_DIR "/xdotool-drags.log");
  });
  const int code = s.RunMessageLoop();
  s.RemoveTickHook(hook);
  EXPECT_EQ(code, 5);
  ASSERT_TRUE(drags);
  EXPECT_EQ(drags->Wait(10000), 0);
  // Both edges moved by the shift, so the child kept its size.
  EXPECT_EQ(s.GetRectInParent(child),
            (Rect{before.left + shift.x, before.top + shift.y, before.right + shift.x, before.bottom + shift.y}));
  EXPECT_GT(thumbPosition, 0);
  EXPECT_EQ(s.GetScrollPos(child, SB_VERT), thumbPosition);
  // At least one tracking message, then the final position, then the end of scrolling. The number
  // of tracking messages depends on how the moves arrive.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), std::to_string(SB_THUMBTRACK));
  EXPECT_EQ(log[log.size() - 2], std::to_string(SB_THUMBPOSITION));
  EXPECT_EQ(log.back(), std::to_string(SB_ENDSCROLL));
  s.DestroyWindow(frame);
}

// The reading half of the clipboard round trip below, started by it in a process of its own on the same X
// server: writes the desktop clipboard's picture (width, height, then the pixels) to the named file.
TEST(DisplayClipboardReader, WritesTheDesktopClipboardsPicture) {
  // The variable names the output file; without it, as in an ordinary run, the test is skipped.
  const char* out = std::getenv("ALDRANE_CLIPBOARD_READER");
  if (!out) GTEST_SKIP() << "started by DisplayChild's clipboard test";
  // This process needs its own connection to the desktop, since the picture must come through the
  // X server and not from memory.
  Presenter presenter(System());
  const auto image = platform::win::clipboard::GetImage();
  ASSERT_TRUE(image);
  std::ofstream file(out, std::ios::binary);
  // The layout the other test reads back: two ints, then the pixels. Both sides are the same
  // program, so sizes and byte order agree.
  const int size[2] = {image->Width(), image->Height()};
  file.write(reinterpret_cast<const char*>(size), sizeof size);
  file.write(reinterpret_cast<const char*>(image->Pixels().data()),
             static_cast<std::streamsize>(image->Pixels().size() * sizeof(platform::picture::Argb)));
}

TEST_F(DisplayChild, APictureOnTheClipboardReachesAnotherProgram) {
  Presenter presenter(s);
  platform::picture::Image picture(40, 30, 0xFF2040C0u);
  picture.Fill(10, 10, 20, 10, 0xFFFFFF00u);
  platform::win::clipboard::SetImage(picture);
  const std::string out = ALDRANE_BINARY_DIR "/clipboard-picture.bin";
  const std::string log = ALDRANE_BINARY_DIR "/clipboard-reader.log";
  // A file left by an earlier run could otherwise be taken for the reader's answer.
  std::filesystem::remove(out);
  // Starts this same test program again, with a filter that picks the reading test alone.
  Process reader({"/proc/self/exe", "--gtest_filter=DisplayClipboardReader.*"}, {"ALDRANE_CLIPBOARD_READER=" + out},
                 log);
  ASSERT_TRUE(reader.Started());
  // This program owns the selection and answers the reader's request from its event loop.
  int code = Process::kStillRunning;
  for (int i = 0; i < 1500 && code == Process::kStillRunning; ++i) {
    // The picture is handed over on request, so events must be processed while the reader runs;
    // simply waiting for it would leave it without an answer. The number of rounds is limited, so
    // a stuck reader makes the test fail instead of hanging.
    Presenter::ProcessEvents();
    code = reader.Wait(20);
  }
  std::ifstream logIn(log);
  const std::string output((std::istreambuf_iterator<char>(logIn)), std::istreambuf_iterator<char>());
  ASSERT_EQ(code, 0) << output;
  // A skipped test also exits with 0, so the log must show that the reader really ran.
  EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
  std::ifstream in(out, std::ios::binary);
  int size[2] = {};
  in.read(reinterpret_cast<char*>(size), sizeof size);
  ASSERT_EQ(size[0], 40);
  ASSERT_EQ(size[1], 30);
  std::vector<platform::picture::Argb> pixels(40 * 30);
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size() * sizeof pixels[0]));
  // The stream is in a failed state if the file held fewer than the 1200 pixels.
  ASSERT_TRUE(in);
  EXPECT_EQ(pixels, picture.Pixels());
  // Leaves the clipboard empty for the tests that follow.
  platform::win::clipboard::Clear();
}

}  // namespace
}  // namespace wintest
