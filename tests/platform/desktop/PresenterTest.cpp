#include <filesystem>

#include "common/WindowTestSupport.h"
#include "platform/desktop/DialogScreenshots.h"
#include "platform/desktop/Presenter.h"
#include "platform/resources/ResourceTemplates.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ListBoxControl.h"

namespace wintest {
namespace {

using platform::desktop::Presenter;

class PresenterTest : public WindowTest {};

TEST_F(PresenterTest, SurfacesFollowTheLayersWindowsThroughTheFeed) {
  const Hwnd before = TopLevel(u"Before");
  Presenter presenter(s);
  const Rect screen = s.GetScreenRect();
  EXPECT_GT(screen.Width(), 0);
  ASSERT_TRUE(presenter.StateOf(before));  // windows made before the backend get surfaces too

  const Hwnd dlg = TopLevel(u"Port settings");
  Child(dlg, u"Edit", 3, WS_TABSTOP);
  EXPECT_EQ(presenter.SurfaceCount(), 2u);  // no surface for a child
  auto st = presenter.StateOf(dlg);
  ASSERT_TRUE(st);
  EXPECT_EQ(st->title, u"Port settings");
  EXPECT_TRUE(st->visible);
  EXPECT_FALSE(st->frameless);
  // The desktop draws the frame and caption: the surface is the window less those.
  const Rect in = WindowSystem::NonClientInsets(s.GetStyle(dlg), s.GetExStyle(dlg));
  const Rect wr = s.GetWindowRect(dlg);
  EXPECT_EQ(st->rect, (Rect{wr.left + in.left, wr.top + in.top, wr.right - in.right, wr.bottom - in.bottom}));

  s.MoveWindow(dlg, Rect{50, 60, 450, 360});
  s.SetWindowText(dlg, u"Renamed");
  s.ShowWindow(dlg, SW_HIDE);
  st = presenter.StateOf(dlg);
  EXPECT_EQ(st->rect, Presenter::SurfaceRect(s, dlg));
  EXPECT_EQ(st->title, u"Renamed");
  EXPECT_FALSE(st->visible);

  // A pop-up without a caption is a frameless surface of the whole window.
  CreateParams p;
  p.className = kPlainWindowClass;
  p.style = WS_POPUP | WS_BORDER | WS_VISIBLE;
  p.exStyle = WS_EX_NOACTIVATE;
  p.rect = Rect{10, 20, 110, 70};
  const Hwnd popup = s.CreateWindowEx(p);
  st = presenter.StateOf(popup);
  ASSERT_TRUE(st);
  EXPECT_TRUE(st->frameless);
  EXPECT_EQ(st->rect, (Rect{10, 20, 110, 70}));
  // Message-only windows get none.
  p.parent = HWND_MESSAGE;
  p.style = 0;
  EXPECT_FALSE(presenter.StateOf(s.CreateWindowEx(p)));

  s.DestroyWindow(popup);
  EXPECT_FALSE(presenter.StateOf(popup));
  EXPECT_EQ(presenter.SurfaceCount(), 2u);
}

TEST_F(PresenterTest, TheDesktopsMovesAndClosesReachTheLayer) {
  Presenter presenter(s);
  CreateParams p;
  p.className = kPlainWindowClass;
  p.text = u"Frame";
  p.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
  p.rect = Rect{100, 100, 500, 400};
  const Hwnd dlg = s.CreateWindowEx(p);
  const Rect window = s.GetWindowRect(dlg);
  const Rect surface = Presenter::SurfaceRect(s, dlg);
  presenter.PlaceSurface(dlg, Rect{surface.left + 30, surface.top + 40, surface.right + 30 + 50, surface.bottom + 40});
  Presenter::ProcessEvents();
  EXPECT_EQ(s.GetWindowRect(dlg), (Rect{window.left + 30, window.top + 40, window.right + 80, window.bottom + 40}));
  EXPECT_EQ(presenter.StateOf(dlg)->rect, Presenter::SurfaceRect(s, dlg));

  presenter.SurfaceCloseRequested(dlg);  // what the desktop's close button does
  EXPECT_TRUE(s.IsWindow(dlg));          // posted, as Win32 posts SC_CLOSE
  s.DispatchPending();
  EXPECT_FALSE(s.IsWindow(dlg));
  EXPECT_EQ(presenter.SurfaceCount(), 0u);
}

// Screenshots go beside the build's other output, for a person to look at.
std::string ShotFolder() {
  const std::string folder = ALDRANE_BINARY_DIR "/screenshots";
  std::filesystem::create_directories(folder);
  return folder;
}

TEST_F(PresenterTest, TheLayersPaintsAndTheSystemsPartsComeOntoTheCanvas) {
  Presenter presenter(s);
  const Hwnd dlg = TopLevel(u"Controls");
  const Hwnd edit = Child(dlg, u"Edit", 3, WS_TABSTOP | WS_BORDER, Rect{10, 10, 110, 30}, u"Text");
  const Hwnd check = Child(dlg, u"Button", 4, BS_AUTOCHECKBOX | WS_TABSTOP, Rect{10, 40, 110, 60}, u"&Check");
  const Hwnd list = Child(dlg, u"ListBox", 5, LBS_NOTIFY | WS_BORDER, Rect{10, 70, 110, 130});
  for (const char16_t* t : {u"one", u"two"}) listbox::AddString(list, t);
  listbox::SetCurSel(list, 1);
  button::SetCheck(check, BST_CHECKED);
  s.SetFocus(edit);
  presenter.PaintNow();
  const Rect surface = Presenter::SurfaceRect(s, dlg);
  auto at = [&](Hwnd h, int x, int y) {
    const Point p = s.ClientToScreen(h, Point{x, y});
    return presenter.CanvasPixel(dlg, Point{p.x - surface.left, p.y - surface.top});
  };
  EXPECT_EQ(at(edit, -1, -1), 0xFF7A7A7Au);   // the border the system draws
  EXPECT_EQ(at(edit, 95, 2), 0xFFFFFFFFu);    // the edit's own white face
  EXPECT_EQ(at(dlg, 200, 200), 0xFFF0F0F0u);  // the dialog's face
  bool dark = false;                          // the text
  for (int x = 0; x < 40 && !dark; ++x)
    for (int y = 0; y < 18 && !dark; ++y) dark = (at(edit, x, y) & 0xFF) < 0x60;
  EXPECT_TRUE(dark);
  EXPECT_NE(at(list, 20, 13 + 3), at(list, 20, 3));  // the selected second item is highlighted
  const int box = (s.GetClientRect(check).Height() - 13) / 2;
  EXPECT_EQ(at(check, 0, box + 6), 0xFF333333u);  // the check box's edge
  EXPECT_EQ(at(check, 1, box + 1), 0xFFFFFFFFu);  // and its white inside
  // A repaint of the dialog brings its children back over it.
  s.InvalidateRect(dlg, nullptr, true);
  presenter.PaintNow();
  EXPECT_EQ(at(edit, 95, 2), 0xFFFFFFFFu);
  const std::string png = ShotFolder() + "/controls.png";
  EXPECT_TRUE(presenter.SaveScreenshot(dlg, png));
  EXPECT_GT(std::filesystem::file_size(png), 100u);
}

TEST_F(PresenterTest, EveryDialogTemplateGetsAScreenshot) {
  const std::vector<uint32_t> ids = platform::resources::DialogTemplateIds();
  ASSERT_FALSE(ids.empty());
  const auto results = platform::desktop::ScreenshotDialogs(ShotFolder());
  ASSERT_EQ(results.size(), ids.size());
  for (const auto& r : results) {
    EXPECT_EQ(r.problem, "") << r.id;
    EXPECT_TRUE(std::filesystem::exists(r.path)) << r.id;
  }
  EXPECT_TRUE(s.TopLevelWindows().empty());
  const auto missing = platform::desktop::ScreenshotDialogs(ShotFolder(), {0xFFFFFF});
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_TRUE(missing[0].path.empty());
  EXPECT_FALSE(missing[0].problem.empty());
}

}  // namespace
}  // namespace wintest
