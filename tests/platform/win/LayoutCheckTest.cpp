#include "common/WindowTestSupport.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/EditControl.h"
#include "platform/win/controls/StaticControl.h"
#include "platform/win/dialogs/LayoutCheck.h"
#include "platform/win/mdi/MdiClient.h"

namespace wintest {
namespace {

DialogItemTemplate Planted(int id, const char16_t* cls, std::uint32_t style, std::u16string caption, DluRect r) {
  return DialogItemTemplate{id, cls, WS_VISIBLE | style, 0, r, std::move(caption)};
}

std::vector<std::string> Described(Hwnd dlg) {
  std::vector<std::string> out;
  for (const LayoutFinding& f : CheckLayout(dlg)) out.push_back(DescribeFinding("planted", f));
  return out;
}

// The fixed metrics: 6 px a character, 13 px a line; 4 x 8 dialog units make 6 x 13 pixels.
TEST_F(WindowTest, LayoutCheckNamesACutLabelAnOverlappingPairAndAControlOutsideItsWindow) {
  DialogTemplate t;
  t.caption = u"Planted";
  t.rect = DluRect{0, 0, 100, 60};
  t.items = {
      // 10 characters in 40 DLU = 60 px: fits exactly; 11 do not.
      Planted(10, kStaticClass, SS_LEFT, u"&abcdefghij", DluRect{4, 4, 40, 8}),
      Planted(11, kStaticClass, SS_LEFT, u"abcdefghijk", DluRect{50, 4, 40, 8}),
      // Two words wrap onto a second line that an 8-DLU static has no room for.
      Planted(12, kStaticClass, SS_CENTER, u"Quantity (mmol/g)", DluRect{4, 14, 40, 8}),
      // A check box's caption starts after the box.
      Planted(13, kButtonClass, BS_AUTOCHECKBOX, u"Show plot", DluRect{50, 14, 40, 10}),
      Planted(14, kButtonClass, BS_PUSHBUTTON, u"Options...", DluRect{4, 26, 50, 14}),
      Planted(15, kStaticClass, SS_LEFT, u"Label", DluRect{30, 30, 20, 8}),
      // A group box encloses its controls; a control across the window's edge is named.
      Planted(-1, kButtonClass, BS_GROUPBOX, u"Box", DluRect{55, 24, 40, 30}),
      Planted(16, kButtonClass, BS_AUTOCHECKBOX, u"On", DluRect{60, 36, 30, 10}),
      Planted(17, kEditClass, WS_BORDER, u"", DluRect{80, 48, 30, 10}),
  };
  const Hwnd dlg = CreateDialogIndirect(t, kNoWindow, nullptr);
  ASSERT_NE(dlg, kNoWindow);
  const std::vector<std::string> found = Described(dlg);
  const std::vector<std::string> want = {
      "planted: control 11 \"abcdefghijk\" (75,7 60x13) cuts its text, which needs 66x13",
      "planted: control 12 \"Quantity (mmol/g)\" (6,23 60x13) cuts its text, which needs 48x26",
      "planted: control 13 \"Show plot\" (75,23 60x16) cuts its text, which needs 54x13",
      "planted: control 14 \"Options...\" (6,42 75x23) overlaps control 15 \"Label\" (45,49 30x13)",
      "planted: control 17 \"Edit\" (120,78 45x16) lies outside the client area (0,0 150x98) of \"Planted\"",
  };
  EXPECT_EQ(found, want);
}

TEST_F(WindowTest, LayoutCheckPassesHiddenControlsAndMeasuresTheCaptionsTheControlsShow) {
  DialogTemplate t;
  t.rect = DluRect{0, 0, 60, 30};
  t.items = {
      Planted(10, kButtonClass, BS_PUSHBUTTON, u"OK", DluRect{4, 4, 20, 14}),
      // Hidden: neither its cut caption nor its overlap counts.
      DialogItemTemplate{11, kStaticClass, SS_LEFT, 0, DluRect{4, 4, 4, 8}, u"A long hidden text"},
      // "&&" shows one '&'; SS_NOPREFIX shows every '&'.
      Planted(12, kStaticClass, SS_LEFT, u"a&&b", DluRect{30, 4, 12, 8}),
      Planted(13, kStaticClass, SS_LEFT | SS_NOPREFIX, u"a&b", DluRect{30, 14, 12, 8}),
  };
  const Hwnd dlg = CreateDialogIndirect(t, kNoWindow, nullptr);
  ASSERT_NE(dlg, kNoWindow);
  EXPECT_EQ(Described(dlg), std::vector<std::string>{});
  SetDlgItemText(dlg, 12, u"a&&bc");
  EXPECT_EQ(Described(dlg),
            std::vector<std::string>{"planted: control 12 \"a&&bc\" (45,7 18x13) cuts its text, which needs 24x13"});
}

// The document windows of an MDI client overlap as the user arranges them; plain siblings may not.
TEST_F(WindowTest, LayoutCheckLetsDocumentWindowsOverlap) {
  const Hwnd frame = TopLevel(u"Frame");
  const Hwnd client = Child(frame, kMdiClientClass, 1, WS_VISIBLE, Rect{0, 0, 200, 150});
  Child(client, kPlainWindowClass, 2, WS_VISIBLE, Rect{0, 0, 120, 90}, u"First");
  Child(client, kPlainWindowClass, 3, WS_VISIBLE, Rect{20, 20, 140, 110}, u"Second");
  EXPECT_TRUE(CheckLayout(frame).empty());
  Child(frame, kPlainWindowClass, 4, WS_VISIBLE, Rect{150, 100, 190, 140}, u"Over");
  ASSERT_EQ(CheckLayout(frame).size(), 1u);
  EXPECT_EQ(CheckLayout(frame)[0].otherId, 4);
}

// The texts a view draws itself: a heading wider than its column, two texts on top of each other, one under a
// button of the view and one past its edge are named; a path that ends in an ellipsis fits its column.
TEST_F(WindowTest, DrawnTextsAreNamedWhenCutOverlappingOrOutsideTheirView) {
  const Hwnd view = Child(TopLevel(u"Frame"), kPlainWindowClass, 1, WS_VISIBLE, Rect{0, 0, 200, 60}, u"View");
  Child(view, kButtonClass, 7, WS_VISIBLE | BS_PUSHBUTTON, Rect{150, 10, 190, 30}, u"Hold");
  RecordingDeviceContext dc;
  auto draw = [&dc](const char16_t* text, Rect r, unsigned format) { dc.DrawText(text, r, format); };
  constexpr unsigned kLine = DT_SINGLELINE | DT_VCENTER;
  draw(u"Fits", Rect{0, 0, 30, 13}, kLine);
  draw(u"Quantity (mmol/g)", Rect{60, 0, 100, 13}, kLine | DT_CENTER);
  draw(u"Idle", Rect{0, 6, 30, 19}, kLine);
  draw(u"C:\\data\\samples\\alumina.smp", Rect{0, 40, 60, 53}, kLine | DT_END_ELLIPSIS);
  draw(u"Under the button", Rect{60, 15, 200, 28}, kLine | DT_RIGHT);
  draw(u"Past the edge", Rect{180, 45, 280, 58}, kLine);
  draw(u"", Rect{0, 0, 0, 0}, kLine);
  std::vector<std::string> found;
  for (const LayoutFinding& f : CheckDrawnTexts(view, dc.Calls())) found.push_back(DescribeFinding("view", f));
  const std::vector<std::string> want = {
      "view: text 2 \"Quantity (mmol/g)\" (60,0 40x13) cuts its text, which needs 102x13",
      "view: text 3 \"Idle\" (0,6 30x13) overlaps text 1 \"Fits\" (0,0 24x13)",
      "view: text 5 \"Under the button\" (60,15 140x13) overlaps control 7 \"Hold\" (150,10 40x20)",
      "view: text 6 \"Past the edge\" (180,45 100x13) lies outside the client area (0,0 200x60) of \"View\"",
  };
  EXPECT_EQ(found, want);
}

}  // namespace
}  // namespace wintest
