/*
 * Drives CAutoReposition with windows of the platform's window system and a real settings file in
 * a temporary folder. A test stores a WinPos line or leaves it out, attaches a window, and then
 * compares both the window's placement and the line in the file. The window system is shared, so
 * the fixture resets it before and after each test.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/TempFolder.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/AutoReposition.h"

namespace win = platform::win;
using win::Hwnd;

namespace {

class PlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Reset();
    ini = CStr::FromUtf8((dir / "settings.ini").string());
  }
  void TearDown() override { s.Reset(); }
  Hwnd Window() {
    win::CreateParams p;
    p.className = win::kPlainWindowClass;
    p.style = win::WS_OVERLAPPEDWINDOW;
    p.rect = {50, 50, 250, 150};
    return s.CreateWindowEx(p);
  }
  // Recreates the file with this one key. The stream is a temporary, so the text is written and
  // the file closed when the statement ends.
  void Store(const std::string& line) { std::ofstream(dir / "settings.ini") << "[Unit 1]\nWinPos=" << line << "\n"; }
  std::string Stored() {
    CStr v;
    ini.GetProfileString(u"Unit 1", u"WinPos", v, 512, CStr());
    return v.ToUtf8();
  }
  win::WindowSystem& s = win::System();
  testsupport::TempFolder tmp{"placement-"};
  std::filesystem::path dir = tmp.Path();
  CFileSpec ini;
};

TEST_F(PlacementTest, RemembersAndRestoresAWindow) {
  // The first number is the open state, the third the show command (1 is SW_SHOWNORMAL), and the
  // last four are the edges of the normal rectangle, here 800 by 600.
  Store("1 0 1 -1 -1 -1 -1 10 20 810 620");
  CAutoReposition placement(ini, u"Unit 1", u"WinPos", false);
  EXPECT_TRUE(placement.IsRemembered());
  EXPECT_TRUE(placement.IsShown());
  EXPECT_EQ(placement.GetPlacementLength(), CAutoReposition::kPlacementLength);

  const Hwnd w = Window();
  placement.Attach(w, true);
  EXPECT_TRUE(s.IsWindowVisible(w));
  EXPECT_EQ(s.GetWindowRect(w), (win::Rect{10, 20, 810, 620}));
  EXPECT_EQ(Stored(), "1 0 1 -1 -1 -1 -1 10 20 810 620");  // written at once

  // The user moves it; the next detach remembers that, and keeps the window's open state.
  s.MoveWindow(w, {30, 40, 530, 440});
  placement.Detach(true);
  EXPECT_EQ(Stored(), "1 0 1 -1 -1 -1 -1 30 40 530 440");
  EXPECT_EQ(placement.GetWindow(), win::kNoWindow);

  // Next run: the window reopens where it was.
  CAutoReposition next;
  next.Configure(ini, u"Unit 1", u"WinPos", false);
  EXPECT_TRUE(next.IsShown());
  const Hwnd again = Window();
  next.Attach(again, true);
  EXPECT_EQ(s.GetWindowRect(again), (win::Rect{30, 40, 530, 440}));

  // A detach without the keep flag stores the window as closed.
  next.Detach(false);
  EXPECT_FALSE(next.IsShown());
  EXPECT_EQ(Stored().substr(0, 2), "0 ");
}

TEST_F(PlacementTest, AttachingHiddenAppliesThePlacementAndWritesNothing) {
  Store("1 0 3 -1 -1 -1 -1 10 20 810 620");
  CAutoReposition placement(ini, u"Unit 1", u"WinPos", true);
  const Hwnd w = Window();
  placement.Attach(w, false);
  EXPECT_FALSE(s.IsWindowVisible(w));
  // Read from the placement, because the stored show command 3 (SW_SHOWMAXIMIZED) is not the
  // normal state that the rectangle describes.
  EXPECT_EQ(s.GetWindowPlacement(w).rcNormalPosition, (win::Rect{10, 20, 810, 620}));
  EXPECT_EQ(Stored(), "1 0 3 -1 -1 -1 -1 10 20 810 620");
}

TEST_F(PlacementTest, WithoutAKeyTheWindowIsPlacedByDefault) {
  struct Centred : CAutoReposition {
    using CAutoReposition::CAutoReposition;
    // Called when no placement is stored; the rectangle set here is the one Attach then writes.
    void PlaceDefault(Hwnd window) override { win::System().MoveWindow(window, {100, 100, 300, 200}); }
  };
  Centred placement(ini, u"Unit 1", u"WinPos", false);
  EXPECT_FALSE(placement.IsRemembered());
  const Hwnd w = Window();
  placement.Attach(w, true);
  EXPECT_EQ(s.GetWindowPlacement(w).showCmd, static_cast<unsigned>(win::SW_SHOWNORMAL));
  EXPECT_EQ(Stored(), "1 0 1 -1 -1 -1 -1 100 100 300 200");
  EXPECT_TRUE(placement.IsRemembered());

  // The destructor writes the placement of a window still tracked.
  s.MoveWindow(w, {0, 0, 100, 100});
  {
    // The outer placement still tracks w as well, but its destructor runs only after the check
    // below.
    CAutoReposition tracked(ini, u"Unit 1", u"WinPos", false);
    tracked.Attach(w, false);
    s.MoveWindow(w, {5, 5, 105, 105});
  }
  // Attached hidden, the window is stored with open state 0 and show command 0, at the place it
  // was last moved to.
  EXPECT_EQ(Stored(), "0 0 0 -1 -1 -1 -1 5 5 105 105");
}

}  // namespace
