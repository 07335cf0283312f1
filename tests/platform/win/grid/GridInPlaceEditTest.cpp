/*
 * Follows an edit in a grid cell from opening to closing by Return, Escape, Tab or loss of focus.
 * While the editor is open, each accepted change is checked by the cell and then reported to the
 * grid. Closing passes the text to the grid, which either stores it and notifies the dialog or
 * refuses it and keeps the old one.
 */
#include "platform/win/grid/GridInPlaceEdit.h"
#include "platform/win/grid/GridTest.h"

namespace wintest {
namespace {

TEST_F(GridTest, InPlaceEditorFiltersValidatesEachChangeAndShowsTheMark) {
  ASSERT_TRUE(grid.EditCell(1, 1));
  Hwnd e = grid.GetInPlaceEdit();
  ASSERT_NE(e, kNoWindow);
  EXPECT_EQ(s.GetFocus(), e);
  EXPECT_EQ(log, (Log{"notify -1101 1,1"}));  // opening is no change of the text
  log.clear();
  s.TypeText(u"-x");  // replaces the selected text; the letter never arrives
  EXPECT_EQ(s.GetWindowText(e), u"-");
  // Only the minus reached the editor, so there is one check and one change; a lone minus is no
  // number, which sets the mark.
  EXPECT_EQ(log, (Log{"commit 1,1 -", "changed"}));
  EXPECT_TRUE(grid.GetCell(1, 1)->GetErrorMark());
  s.UpdateWindow(e);
  ASSERT_NE(s.LastPaint(e), nullptr);
  EXPECT_EQ(s.LastPaint(e)->Calls().front().color, kGridErrorColor);

  s.TypeText(u"7");
  EXPECT_FALSE(grid.GetCell(1, 1)->GetErrorMark());
  s.UpdateWindow(e);
  EXPECT_EQ(s.LastPaint(e)->Calls().front().color, kGridWhite);

  log.clear();
  s.PressKey(VK_RETURN);
  EXPECT_FALSE(s.IsWindow(e));
  EXPECT_EQ(s.GetFocus(), grid.GetGridWindow());
  EXPECT_EQ(grid.GetItemText(1, 1), u"-7");
  EXPECT_NE(grid.GetItemState(1, 1) & GVIS_MODIFIED, 0u);
  // The text was checked as it was typed, so Return adds no further commit line.
  EXPECT_EQ(log, (Log{"end -7", "notify -1102 1,1"}));
}

TEST_F(GridTest, RefusedEditKeepsTheOldTextAndEscapeRestoresTheFirstText) {
  grid.EditCell(1, 2);
  s.TypeText(u"-");
  log.clear();
  s.PressKey(VK_RETURN);
  EXPECT_EQ(log, (Log{"end -"}));  // refused: no end notification
  EXPECT_EQ(grid.GetItemText(1, 2), u"2");

  grid.EditCell(2, 1);
  s.TypeText(u"55");
  log.clear();
  s.PressKey(VK_ESCAPE);
  // Escape writes the first text, 3, back as an ordinary change before closing, which explains the
  // commit and changed lines.
  EXPECT_EQ(log, (Log{"commit 2,1 3", "changed", "end 3", "notify -1102 2,1"}));
  EXPECT_EQ(grid.GetItemText(2, 1), u"3");
}

TEST_F(GridTest, TypingOnTheFocusCellOpensTheEditorThroughTheFilter) {
  s.SetFocus(grid.GetGridWindow());
  grid.SetFocusCell(2, 2);
  s.TypeText(u"a");
  ASSERT_TRUE(grid.IsEditing());
  EXPECT_EQ(s.GetWindowText(grid.GetInPlaceEdit()), u"4");
  s.TypeText(u"9");
  // The old text was still selected after the refused letter, so 9 replaces 4 and does not make
  // 49.
  EXPECT_EQ(s.GetWindowText(grid.GetInPlaceEdit()), u"9");
}

TEST_F(GridTest, TabLeavesTheGridOnlyWhenAsked) {
  grid.EditCell(1, 1);
  s.PressKey(VK_TAB);
  EXPECT_FALSE(grid.IsEditing());
  EXPECT_EQ(grid.GetFocusCell(), (CellId{1, 2}));
  EXPECT_EQ(s.GetFocus(), grid.GetGridWindow());

  grid.SetTabLeavesGrid(true);
  grid.EditCell(1, 1);
  s.PressKey(VK_TAB, kShift);
  EXPECT_EQ(s.GetFocus(), before);
  s.SetFocus(grid.GetGridWindow());
  s.PressKey(VK_TAB);  // not editing: the dialog manager moves on
  EXPECT_EQ(s.GetFocus(), after);
}

TEST_F(GridTest, LosingTheFocusEndsTheEdit) {
  grid.EditCell(3, 1);
  Hwnd e = grid.GetInPlaceEdit();
  s.TypeText(u"12");
  log.clear();
  s.SetFocus(after);
  EXPECT_EQ(s.GetFocus(), after);
  EXPECT_FALSE(grid.IsEditing());
  EXPECT_EQ(grid.GetItemText(3, 1), u"12");
  EXPECT_EQ(log, (Log{"end 12", "notify -1102 3,1"}));
  s.DispatchPending();
  // The text is already stored; the editor window only has to be gone once the pending messages
  // have run.
  EXPECT_FALSE(s.IsWindow(e));
}

}  // namespace
}  // namespace wintest
