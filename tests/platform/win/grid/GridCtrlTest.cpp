/*
 * Exercises the grid's cells, geometry, mouse handling, scrolling and painting through the
 * GridTest fixture, mostly by changing the grid with one call and reading the result back through
 * another. Rows and columns count from 0 with the headings first, so data starts at (1,1). The
 * mouse test turns cells into points with Centre and compares the selection and the log, while the
 * painting test searches the recorded drawing calls.
 */
#include "platform/win/grid/GridCtrl.h"
#include "platform/win/grid/GridTest.h"

namespace wintest {
namespace {

TEST_F(GridTest, RowsColumnsAndCellsOutsideTheGrid) {
  EXPECT_EQ(s.GetClassName(grid.GetGridWindow()), kGridClass);
  EXPECT_EQ(grid.InsertRow(u"new", 1), 1);
  EXPECT_EQ(grid.GetItemText(1, 0), u"new");
  // Without a position the row goes to the end and the call returns its index; the refused
  // insertion at 9 leaves the count at six.
  EXPECT_EQ(grid.InsertRow(u"end"), 5);
  EXPECT_EQ(grid.InsertRow(u"x", 9), -1);
  EXPECT_EQ(grid.GetRowCount(), 6);
  EXPECT_EQ(grid.GetItemText(2, 1), u"1");  // the old first data row moved down

  EXPECT_EQ(grid.GetCell(6, 0), nullptr);
  EXPECT_EQ(grid.GetCell(0, -1), nullptr);
  EXPECT_FALSE(grid.SetItemText(9, 9, u"a"));
  EXPECT_EQ(grid.ReplaceCell(9, 0, std::make_unique<GridCell>()), nullptr);

  auto old = grid.ReplaceCell(2, 1, std::make_unique<GridCellCheck>());
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->GetText(), u"1");
  EXPECT_EQ(old->GetGrid(), nullptr);
  EXPECT_EQ(grid.GetCell(2, 1)->GetGrid(), &grid);

  grid.SetFocusCell(3, 2);
  EXPECT_TRUE(grid.DeleteRow(1));
  EXPECT_EQ(grid.GetFocusCell(), (CellId{2, 2}));  // followed the row up
  // This removes the focus cell's own row, so no focus cell is left; deleting a row above it only
  // moved it up.
  EXPECT_TRUE(grid.DeleteRow(2));
  EXPECT_FALSE(grid.GetFocusCell().IsValid());
  grid.DeleteNonFixedRows();
  EXPECT_EQ(grid.GetRowCount(), 1);
  EXPECT_FALSE(grid.GetTopleftNonFixedCell().IsValid());
}

// A refilled grid shows every text whole: each column widens to its widest text (a heading's lines each on
// their own), a heading row grows to its lines, and a column wider than its texts keeps its width. The cell
// rectangle message answers what GetCellRect does.
TEST_F(GridTest, ColumnsWidenToTheirTextsAndHeadingsToTheirLines) {
  // Too narrow for its texts, so column 1 has to grow, while 500 is more than column 2 needs and
  // has to stay.
  grid.SetColumnWidth(1, 4);
  grid.SetColumnWidth(2, 500);
  grid.SetItemText(0, 1, u"Start pressure\n(P/Po)");
  grid.SetItemText(1, 1, u"0.050000000");
  grid.SetItemText(2, 2, u"x");
  grid.AutoSizeColumns();
  const int margin = 2 * GridCtrl::kCellMargin;
  EXPECT_GE(grid.GetColumnWidth(1), grid.GetTextExtent(1, 1, u"0.050000000").cx + margin);
  EXPECT_GE(grid.GetColumnWidth(1), grid.GetTextExtent(0, 1, u"Start pressure").cx + margin);
  EXPECT_LT(grid.GetColumnWidth(1), grid.GetTextExtent(0, 1, u"Start pressure\n(P/Po)").cx);  // lines, not the whole
  EXPECT_EQ(grid.GetColumnWidth(2), 500);
  // Two lines of text plus the margin at top and bottom.
  EXPECT_GE(grid.GetRowHeight(0), 2 * grid.GetTextExtent(0, 1, u"X").cy + margin);
  EXPECT_EQ(grid.GetRowHeight(1), grid.GetDefaultRowHeight());

  const Rect r = grid.GetCellRect(1, 2);
  // The unsigned type keeps the shift by 48 free of copied sign bits. The four edges take 16 bits
  // each, from left in the lowest to bottom in the highest.
  const auto packed =
      static_cast<std::uint64_t>(s.SendMessage(grid.GetGridWindow(), GridCtrl::CellRectMessage(), 1, 2));
  EXPECT_EQ(static_cast<int>(packed & 0xFFFF), r.left);
  EXPECT_EQ(static_cast<int>((packed >> 16) & 0xFFFF), r.top);
  EXPECT_EQ(static_cast<int>((packed >> 32) & 0xFFFF), r.right);
  EXPECT_EQ(static_cast<int>(packed >> 48), r.bottom);
  // Row 99 does not exist, and such a cell is answered with 0.
  EXPECT_EQ(s.SendMessage(grid.GetGridWindow(), GridCtrl::CellRectMessage(), 99, 0), 0);
}

TEST_F(GridTest, FocusCellStaysOutOfFixedCells) {
  EXPECT_EQ(grid.SetFocusCell(2, 0), (CellId{2, 1}));
  EXPECT_EQ(grid.SetFocusCell(0, 2), (CellId{1, 2}));
  // A row past the end is not pulled back to the last one; the default CellId is returned.
  EXPECT_EQ(grid.SetFocusCell(7, 1), CellId{});
  EXPECT_EQ(grid.GetTopleftNonFixedCell(), (CellId{1, 1}));
  EXPECT_EQ(grid.GetItemState(1, 1) & GVIS_FOCUSED, 0u);
  grid.SetFocusCell(1, 1);
  EXPECT_NE(grid.GetItemState(1, 1) & GVIS_FOCUSED, 0u);
}

TEST_F(GridTest, MouseSelectsEditsTogglesChecksAndLetsRightPressesThrough) {
  Hwnd g = grid.GetGridWindow();
  s.Click(g, Centre(2, 2));
  EXPECT_EQ(grid.GetFocusCell(), (CellId{2, 2}));
  EXPECT_TRUE(grid.IsCellSelected(2, 2));
  EXPECT_EQ(log, (Log{"notify -1103 2,2"}));
  s.Click(g, Centre(3, 1));
  EXPECT_FALSE(grid.IsCellSelected(2, 2));
  // The first click on a cell only selects it; the second one opens the editor.
  EXPECT_FALSE(grid.IsEditing());
  s.Click(g, Centre(3, 1));  // the focus cell again: edit
  EXPECT_TRUE(grid.IsEditing());
  s.Click(g, Centre(0, 1));  // a heading ends the edit and selects nothing
  EXPECT_FALSE(grid.IsEditing());

  auto check = std::make_unique<GridCellCheck>();
  grid.ReplaceCell(1, 1, std::move(check));
  Rect box = GridCellCheck::CheckBoxRect(grid.GetCellRect(1, 1));
  s.Click(g, Point{box.left + 2, box.top + 2});
  EXPECT_TRUE(static_cast<GridCellCheck*>(grid.GetCell(1, 1))->GetCheck());

  log.clear();
  s.RightClick(g, Centre(1, 2));
  EXPECT_EQ(log, (Log{"rbutton"}));
}

TEST_F(GridTest, ScrollingKeepsCellsVisible) {
  grid.SetRowCount(41);  // 40 data rows, 19 px each, in a 100 px high grid
  EXPECT_FALSE(grid.IsCellVisible(40, 1));
  grid.ScrollToBottom();
  EXPECT_TRUE(grid.IsCellVisible(40, 1));
  EXPECT_FALSE(grid.IsCellVisible(1, 1));
  EXPECT_TRUE(grid.IsCellVisible(0, 1));  // headings stay
  EXPECT_GT(grid.GetTopleftNonFixedCell().row, 30);
  grid.EnsureVisible(1, 1);
  EXPECT_EQ(grid.GetTopleftNonFixedCell(), (CellId{1, 1}));
  // Centre and CellFromPoint must agree on the scroll position, which is now back at the first
  // data row.
  EXPECT_EQ(grid.CellFromPoint(Centre(1, 1)), (CellId{1, 1}));
}

TEST_F(GridTest, PaintShowsCellColoursAndRedrawCanBeStopped) {
  Hwnd g = grid.GetGridWindow();
  grid.SetItemBkColour(2, 1, kGridErrorColor);
  grid.SetItemText(0, 1, u"Head");
  s.UpdateWindow(g);
  const RecordingDeviceContext* dc = s.LastPaint(g);
  ASSERT_NE(dc, nullptr);
  bool red = false, head = false;
  for (const auto& c : dc->Calls()) {
    // Needs exactly the cell's rectangle, and the last such fill wins.
    if (c.op == RecordingDeviceContext::Op::FillRect && c.rect == grid.GetCellRect(2, 1))
      red = c.color == kGridErrorColor;
    if (c.op == RecordingDeviceContext::Op::Text && c.text == u"Head") head = true;
  }
  EXPECT_TRUE(red);
  EXPECT_TRUE(head);

  const int paints = s.PaintCount(g);
  grid.SetRedraw(false);
  // A change made while drawing is off leaves the paint count alone; SetRedraw(true, true) then
  // raises it by exactly one, with no UpdateWindow call.
  grid.SetItemText(1, 1, u"5");
  s.UpdateWindow(g);
  EXPECT_EQ(s.PaintCount(g), paints);
  grid.SetRedraw(true, true);
  EXPECT_EQ(s.PaintCount(g), paints + 1);
  EXPECT_EQ(grid.GetTextExtent(0, 0, u"X").cx, 6);
}

}  // namespace
}  // namespace wintest
