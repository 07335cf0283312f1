#include "common/WindowTestSupport.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/StaticControl.h"
#include "platform/win/dialogs/LayoutCheck.h"
#include "platform/win/dialogs/PageHost.h"

namespace wintest {
namespace {

DialogItemTemplate Control(int id, const char16_t* cls, std::uint32_t style, std::u16string caption, DluRect r) {
  return DialogItemTemplate{id, cls, WS_VISIBLE | style, 0, r, std::move(caption)};
}

DialogTemplate Page(DluRect size, std::u16string label) {
  DialogTemplate t;
  t.style = WS_CHILD | DS_CONTROL;
  t.rect = size;
  t.items = {Control(200, kStaticClass, SS_LEFT, std::move(label), DluRect{4, 4, 40, 8})};
  return t;
}

// A dialog (100 x 60 DLU) whose editor window (100 x 40) holds a list label, OK below it; pages of the
// editor open beside its label.
TEST_F(WindowTest, APageStandsBesideItsHostsControlsAndTheWindowsAroundGrowToHoldIt) {
  DialogTemplate outer;
  outer.rect = DluRect{0, 0, 100, 60};
  outer.items = {Control(IDOK, kButtonClass, BS_DEFPUSHBUTTON, u"OK", DluRect{56, 44, 40, 14})};
  const Hwnd dialog = CreateDialogIndirect(outer, kNoWindow, nullptr);
  DialogTemplate editorTemplate;
  editorTemplate.style = WS_CHILD | WS_VISIBLE | DS_CONTROL;
  editorTemplate.rect = DluRect{0, 0, 100, 40};
  editorTemplate.items = {Control(100, kStaticClass, SS_LEFT, u"Reports", DluRect{4, 4, 60, 8})};
  const Hwnd editor = CreateDialogIndirect(editorTemplate, dialog, nullptr);
  const Hwnd first = CreateDialogIndirect(Page(DluRect{0, 0, 80, 50}, u"First"), editor, nullptr);
  const Hwnd second = CreateDialogIndirect(Page(DluRect{0, 0, 50, 20}, u"Second"), editor, nullptr);
  ASSERT_NE(second, kNoWindow);
  // Laid over the editor's label at its origin, the page overlaps it.
  s.ShowWindow(first, SW_SHOW);
  EXPECT_FALSE(CheckLayout(dialog).empty());

  ShowPageBeside(editor, first);
  // Beside the label (6 + 90 px), with the editor's 6 px margin after it: 96 + 120 + 6 wide, 81 high.
  EXPECT_EQ(s.GetRectInParent(first), (Rect{96, 0, 216, 81}));
  EXPECT_EQ(s.GetClientRect(editor), (Rect{0, 0, 222, 81}));
  // OK went down by the editor's growth (16 px) and right by it (72 px); the dialog kept its margins.
  EXPECT_EQ(s.GetRectInParent(s.GetDlgItem(dialog, IDOK)), (Rect{84 + 72, 72 + 16, 144 + 72, 94 + 16}));
  EXPECT_EQ(s.GetClientRect(dialog), (Rect{0, 0, 150 + 72, 98 + 16}));
  EXPECT_TRUE(CheckLayout(dialog).empty());

  // The next page takes the place of the first, which hides; nothing shrinks.
  ShowPageBeside(editor, second);
  EXPECT_FALSE(s.GetStyle(first) & WS_VISIBLE);
  EXPECT_TRUE(s.GetStyle(second) & WS_VISIBLE);
  EXPECT_EQ(s.GetRectInParent(second).left, 96);
  EXPECT_EQ(s.GetClientRect(dialog), (Rect{0, 0, 150 + 72, 98 + 16}));
  ShowPageBeside(editor, first);
  EXPECT_FALSE(s.GetStyle(second) & WS_VISIBLE);
  EXPECT_EQ(s.GetClientRect(dialog), (Rect{0, 0, 150 + 72, 98 + 16}));
}

}  // namespace
}  // namespace wintest
