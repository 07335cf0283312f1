#include <filesystem>

#include "common/WindowTestSupport.h"
#include "platform/desktop/DialogScreenshots.h"
#include "platform/desktop/Presenter.h"
#include "platform/resources/Icons.h"
#include "platform/resources/ResourceTemplates.h"
#include "platform/win/Clipboard.h"
#include "platform/win/commoncontrols/HeaderControl.h"
#include "platform/win/commoncontrols/ListViewControl.h"
#include "platform/win/commoncontrols/SpinControl.h"
#include "platform/win/commoncontrols/StatusBarControl.h"
#include "platform/win/commoncontrols/TabControl.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/EditControl.h"
#include "platform/win/controls/ListBoxControl.h"
#include "platform/win/controls/StaticControl.h"
#include "platform/win/grid/GridCtrl.h"
#include "platform/win/WindowIcon.h"

namespace wintest {
namespace {

using platform::desktop::Presenter;

class PresenterTest : public WindowTest {
 protected:
  // The canvas pixel of a top-level window's surface at a point of one of its windows.
  std::uint32_t At(const Presenter& presenter, Hwnd top, Hwnd h, int x, int y) {
    const Rect surface = Presenter::SurfaceRect(s, top);
    const Point p = s.ClientToScreen(h, Point{x, y});
    return presenter.CanvasPixel(top, Point{p.x - surface.left, p.y - surface.top});
  }
};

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
  auto at = [&](Hwnd h, int x, int y) { return At(presenter, dlg, h, x, y); };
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

// A control of a window lying behind an overlapping sibling (MDI children) that paints again stays under it.
TEST_F(PresenterTest, AControlOfAWindowBehindASiblingRepaintsUnderIt) {
  Presenter presenter(s);
  const Hwnd frame = TopLevel(u"Frame");
  const Hwnd back = Child(frame, u"Static", 1, WS_CLIPSIBLINGS, Rect{0, 0, 200, 150});
  const Hwnd front = Child(frame, u"Static", 2, WS_CLIPSIBLINGS, Rect{50, 50, 250, 200});
  const Hwnd edit = Child(back, u"Edit", 3, WS_BORDER, Rect{10, 60, 130, 80});
  s.SetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ASSERT_EQ(s.Children(frame).front(), front);
  presenter.PaintNow();
  const std::uint32_t covered = At(presenter, frame, edit, 100, 10);
  EXPECT_EQ(covered, 0xFFF0F0F0u) << "the front window's face over the edit";
  s.InvalidateRect(edit, nullptr, true);
  presenter.PaintNow();
  EXPECT_EQ(At(presenter, frame, edit, 100, 10), covered);
  EXPECT_EQ(At(presenter, frame, edit, 20, 10), 0xFFFFFFFFu) << "the uncovered part of the edit";
}

// A top-level window's icon of the resource module shows on its surface; without one the surface has none.
TEST_F(PresenterTest, AWindowsIconShowsOnItsSurface) {
  platform::resources::SetIcon(9201, platform::picture::Picture(platform::picture::Image(16, 16, 0xFF2060C0u), 0, 0));
  Presenter presenter(s);
  const Hwnd frame = TopLevel(u"Frame");
  EXPECT_FALSE(presenter.StateOf(frame)->hasIcon);
  SetWindowIcon(frame, 9201);
  EXPECT_TRUE(presenter.StateOf(frame)->hasIcon);
  SetWindowIcon(frame, 9999);  // no such icon
  EXPECT_FALSE(presenter.StateOf(frame)->hasIcon);
  platform::resources::ForgetIcons();
}

// A container page: tabs, a list view with a sorted header, a grid, a spin and a status bar, each painted.
TEST_F(PresenterTest, TheCommonControlsPaintTheirPartsAndStates) {
  Presenter presenter(s);
  const Hwnd dlg = TopLevel(u"Container");
  const Hwnd tabs = Child(dlg, kTabClass, 10, WS_TABSTOP, Rect{5, 5, 390, 230});
  for (const char16_t* t : {u"Conditions", u"Report"}) tab::InsertItem(tabs, -1, t);
  const Hwnd view = Child(dlg, kListViewClass, 11, LVS_REPORT | WS_BORDER, Rect{15, 40, 200, 140});
  listview::InsertColumn(view, 0, u"Name", 90);
  listview::InsertColumn(view, 1, u"Size", 60);
  for (const char16_t* t : {u"alpha", u"beta"}) listview::InsertItem(view, -1, t);
  listview::SetItemState(view, 1, listview::LVIS_SELECTED, listview::LVIS_SELECTED);
  header::SetItemFormat(listview::GetHeader(view), 0, header::HDF_SORTUP);
  GridCtrl grid;
  ASSERT_TRUE(grid.Create(Rect{210, 40, 380, 140}, dlg, 12));
  grid.SetColumnCount(3);
  grid.SetRowCount(4);
  grid.SetFixedRowCount(1);
  grid.SetItemText(1, 1, u"42");
  const Hwnd edit = Child(dlg, u"Edit", 13, WS_BORDER, Rect{15, 160, 80, 180}, u"12");
  const Hwnd spin = Child(dlg, kUpDownClass, 14, 0, Rect{80, 160, 96, 180});
  const Hwnd status = Child(dlg, kStatusBarClass, 15, CCS_NORESIZE, Rect{0, 240, 390, 263});
  statusbar::SetSimple(status, true);
  statusbar::SetText(status, statusbar::SB_SIMPLEID, u"Ready");
  s.SetFocus(view);
  presenter.PaintNow();
  auto at = [&](Hwnd h, int x, int y) { return At(presenter, dlg, h, x, y); };
  const int headerHeight = listview::GetHeaderHeight(view);
  const int row = listview::GetRowHeight(view);
  EXPECT_EQ(at(view, 3, headerHeight / 2), 0xFFF0F0F0u);              // the header's face
  EXPECT_EQ(at(view, 130, headerHeight + row / 2), 0xFFFFFFFFu);      // an unselected cell
  EXPECT_NE(at(view, 3, headerHeight + row + row / 2), 0xFFFFFFFFu);  // the selected row
  EXPECT_EQ(at(status, 200, 12), 0xFFF0F0F0u);                        // the status bar's face
  const ColorRef shadow = GetSysColor(COLOR_BTNSHADOW);
  EXPECT_EQ(at(status, 200, 0),  // its top line
            0xFF000000u | ((shadow & 0xFF) << 16) | (shadow & 0xFF00) | ((shadow >> 16) & 0xFF));
  EXPECT_NE(at(spin, 8, 5), 0xFFF0F0F0u);  // the spin's up arrow
  // The edit with the focus shows its caret after the text.
  s.SetFocus(edit);
  edit::SetSel(edit, 2, 2);
  presenter.PaintNow();
  const int caret = s.TextWidthIn(edit, u"12") + 1;
  EXPECT_EQ(at(edit, caret, 10) & 0xFFFFFF, 0u);
  EXPECT_EQ(at(edit, caret + 2, 10), 0xFFFFFFFFu);
  EXPECT_TRUE(presenter.SaveScreenshot(dlg, ShotFolder() + "/common-controls.png"));
}

// While the presenter lives, copy and paste go through the desktop's clipboard; the layer's own store is
// left as it was.
TEST_F(PresenterTest, CopyAndPasteUseTheDesktopsClipboardWhileThePresenterLives) {
  clipboard::SetText(u"layer's own");
  const Hwnd dlg = TopLevel(u"Clip");
  const Hwnd from = Child(dlg, u"Edit", 3, WS_TABSTOP, Rect{10, 10, 110, 30}, u"copied");
  const Hwnd to = Child(dlg, u"Edit", 4, WS_TABSTOP, Rect{10, 40, 110, 60});
  {
    Presenter presenter(s);
    edit::SetSel(from, 0, -1);
    s.SendMessage(from, WM_COPY);
    EXPECT_EQ(clipboard::GetText(), std::optional<std::u16string>(u"copied"));
    s.SendMessage(to, WM_PASTE);
    EXPECT_EQ(s.GetWindowText(to), u"copied");
  }
  EXPECT_EQ(clipboard::GetText(), std::optional<std::u16string>(u"layer's own"));
  clipboard::Clear();
}

// A picture put on the clipboard while the presenter lives is the desktop's, read back pixel for pixel; it
// replaces the text there and leaves the layer's own store alone.
TEST_F(PresenterTest, PicturesGoThroughTheDesktopsClipboardWhileThePresenterLives) {
  clipboard::SetText(u"layer's own");
  platform::picture::Image picture(40, 30, 0xFF2040C0u);
  picture.Fill(10, 10, 20, 10, 0xFFFFFF00u);
  {
    Presenter presenter(s);
    clipboard::SetText(u"desktop text");
    clipboard::SetImage(picture);
    EXPECT_FALSE(clipboard::HasText());
    const auto back = clipboard::GetImage();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 40);
    EXPECT_EQ(back->Height(), 30);
    EXPECT_EQ(back->Pixels(), picture.Pixels());
    clipboard::Clear();
  }
  EXPECT_FALSE(clipboard::HasImage());
  EXPECT_EQ(clipboard::GetText(), std::optional<std::u16string>(u"layer's own"));
  clipboard::Clear();
}

// With the real fonts, no static, button, check box or radio button of a template clips its caption.
TEST_F(PresenterTest, TheRealFontsCaptionsFitTheirControls) {
  Presenter presenter(s);
  for (std::uint32_t id : platform::resources::DialogTemplateIds()) {
    auto t = platform::resources::FindDialogTemplate(id);
    ASSERT_TRUE(t);
    t->style = (t->style & ~static_cast<std::uint32_t>(WS_CHILD)) | WS_POPUP;
    const Hwnd dlg = CreateDialogIndirect(*t, kNoWindow, nullptr);
    ASSERT_NE(dlg, kNoWindow) << id;
    for (Hwnd c : s.Children(dlg)) {
      const std::u16string cls = s.GetClassName(c);
      const unsigned kind = s.GetStyle(c) & BS_TYPEMASK;
      if ((cls != u"Static" && cls != u"Button") || (cls == u"Button" && kind == BS_GROUPBOX)) continue;
      const std::u16string text = StripFirstAmpersand(s.GetWindowText(c));
      // Check boxes and radio buttons give their box 13 pixels and a gap of 4; push buttons keep 2 each side.
      const bool boxed = cls == u"Button" && kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON;
      const int room = s.GetClientRect(c).Width() - (boxed ? 17 : cls == u"Button" ? 4 : 0);
      const int line = GetFontMetricsModel().Metrics(*s.GetFont(c)).height;
      const bool wraps = cls == u"Static" && s.GetClientRect(c).Height() >= 2 * line;
      if (wraps) continue;
      EXPECT_LE(s.TextWidthIn(c, text), room) << "dialog " << id << " control " << s.GetDlgCtrlID(c);
    }
    s.DestroyWindow(dlg);
  }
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
