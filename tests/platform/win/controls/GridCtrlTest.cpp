/*
 * Checks a grid control from the outside: a fixture builds a dialog with an edit control on either
 * side of a grid of four rows and three columns, and the tests send it keys, clicks and calls. The
 * data cells are DigitCell objects, which filter and judge the typed text, while TestGrid
 * overrides some of the grid's hooks. Both write to the same log as the dialog's spy, so one list
 * shows the order of cell checks, grid hooks and parent notifications.
 */
#include "platform/win/controls/GridCtrl.h"

#include "common/WindowTestSupport.h"

namespace wintest {
namespace {

using Log = std::vector<std::string>;
// Narrows each UTF-16 unit to one char, so only ASCII text comes out unchanged.
std::string Utf8(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// A cell that takes digits and '-' only and is in error while its text does not parse as an integer.
class DigitCell : public GridCell {
 public:
  explicit DigitCell(Log* log) : log_(log) {}
  // Judges one character without its place in the text, so 1-2 passes here and it is Parses that
  // turns it down.
  bool IsCharAllowed(char16_t c) override { return (c >= u'0' && c <= u'9') || c == u'-'; }
  // Leaves the cell's text alone: it sets or clears the error mark, logs the attempt and returns
  // true only for a number.
  bool ValidateAndCommit(int row, int col, const std::u16string& text) override {
    SetErrorMark(!Parses(text));
    log_->push_back("commit " + std::to_string(row) + "," + std::to_string(col) + " " + Utf8(text));
    return !GetErrorMark();
  }
  // Has no side effects, unlike ValidateAndCommit, so a call leaves neither a log line nor a
  // changed mark.
  bool ValidateEdit(const std::u16string& text) override { return Parses(text); }
  // Accepts an optional leading minus and at least one digit: -7 passes, while an empty text, a
  // lone minus and 1-2 fail. It neither limits the length nor converts the value.
  static bool Parses(const std::u16string& t) {
    if (t.empty() || t == u"-") return false;
    return std::all_of(t.begin() + (t[0] == u'-' ? 1 : 0), t.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
  }

 private:
  Log* log_;
};

class TestGrid : public GridCtrl {
 public:
  // Must be set before the hooks below can run, since they use it directly; SetUp does so before
  // Create.
  Log* log = nullptr;
  using GridCtrl::NotifyParent;

 protected:
  void OnInPlaceTextChanged() override { log->push_back("changed"); }
  // Logs before the base class decides, so an end line appears for a refused text too.
  void OnEndEditCell(int row, int col, const std::u16string& text) override {
    log->push_back("end " + Utf8(text));
    GridCtrl::OnEndEditCell(row, col, text);
  }
  LResult OnRButtonDownProcess(const MessageCall& call) override {
    log->push_back("rbutton");
    return GridCtrl::OnRButtonDownProcess(call);
  }
};

class GridTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    spy.onMessage = [this](const MessageCall& call, LResult&) {
      if (call.Msg() == WM_NOTIFY) {
        auto* nm = reinterpret_cast<const NmGridView*>(call.msg.lParam);
        log.push_back("notify " + std::to_string(nm->hdr.code) + " " + std::to_string(nm->iRow) + "," +
                      std::to_string(nm->iColumn));
        return true;
      }
      return false;
    };
    dlg = TopLevel(u"Main", &spy);
    // The creation order before, grid, after gives the Tab order that
    // TabLeavesTheGridOnlyWhenAsked relies on.
    before = Child(dlg, kEditClass, 10, WS_TABSTOP);
    grid.log = &log;
    ASSERT_TRUE(grid.Create(Rect{0, 30, 300, 130}, dlg, 20));
    after = Child(dlg, kEditClass, 30, WS_TABSTOP, Rect{0, 140, 80, 160});
    grid.SetColumnCount(3);
    grid.SetRowCount(4);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int r = 1; r < 4; ++r)
      for (int c = 1; c < 3; ++c) {
        auto cell = std::make_unique<DigitCell>(&log);
        cell->CopyFrom(*grid.GetCell(r, c));
        // Numbers the data cells row by row: row 1 holds 1 and 2, row 2 holds 3 and 4, row 3 holds
        // 5 and 6. Cell (2,1), for example, is (2 - 1) * 2 + 1 = 3.
        cell->SetText(std::u16string(1, char16_t(u'0' + (r - 1) * 2 + c)));
        grid.ReplaceCell(r, c, std::move(cell));
      }
    log.clear();
  }
  Point Centre(int row, int col) const {
    Rect r = grid.GetCellRect(row, col);
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Declared before grid, so it is destroyed after it and the pointer in grid.log stays valid for
  // the grid's whole life.
  Log log;
  Spy spy{nullptr, "dlg"};
  Hwnd dlg = kNoWindow, before = kNoWindow, after = kNoWindow;
  TestGrid grid;
};

TEST_F(GridTest, RowsColumnsAndCellsOutsideTheGrid) {
  EXPECT_EQ(s.GetClassName(grid.GetGridWindow()), kGridClass);
  EXPECT_EQ(grid.InsertRow(u"new", 1), 1);
  EXPECT_EQ(grid.GetItemText(1, 0), u"new");
  EXPECT_EQ(grid.InsertRow(u"end"), 5);
  EXPECT_EQ(grid.InsertRow(u"x", 9), -1);
  EXPECT_EQ(grid.GetRowCount(), 6);
  EXPECT_EQ(grid.GetItemText(2, 1), u"1");  // the old first data row moved down

  EXPECT_EQ(grid.GetCell(6, 0), nullptr);
  EXPECT_EQ(grid.GetCell(0, -1), nullptr);
  EXPECT_FALSE(grid.SetItemText(9, 9, u"a"));
  EXPECT_EQ(grid.ReplaceCell(9, 0, std::make_unique<GridCell>()), nullptr);

  // ReplaceCell hands the old cell back to the caller, detached from the grid, and ties the new
  // one to the grid.
  auto old = grid.ReplaceCell(2, 1, std::make_unique<GridCellCheck>());
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->GetText(), u"1");
  EXPECT_EQ(old->GetGrid(), nullptr);
  EXPECT_EQ(grid.GetCell(2, 1)->GetGrid(), &grid);

  grid.SetFocusCell(3, 2);
  EXPECT_TRUE(grid.DeleteRow(1));
  EXPECT_EQ(grid.GetFocusCell(), (CellId{2, 2}));  // followed the row up
  EXPECT_TRUE(grid.DeleteRow(2));
  EXPECT_FALSE(grid.GetFocusCell().IsValid());
  grid.DeleteNonFixedRows();
  EXPECT_EQ(grid.GetRowCount(), 1);
  EXPECT_FALSE(grid.GetTopleftNonFixedCell().IsValid());
}

TEST_F(GridTest, FocusCellStaysOutOfFixedCells) {
  // A fixed column or row is moved to the first data one, while a row past the end gives the
  // default CellId.
  EXPECT_EQ(grid.SetFocusCell(2, 0), (CellId{2, 1}));
  EXPECT_EQ(grid.SetFocusCell(0, 2), (CellId{1, 2}));
  EXPECT_EQ(grid.SetFocusCell(7, 1), CellId{});
  EXPECT_EQ(grid.GetTopleftNonFixedCell(), (CellId{1, 1}));
  EXPECT_EQ(grid.GetItemState(1, 1) & GVIS_FOCUSED, 0u);
  grid.SetFocusCell(1, 1);
  EXPECT_NE(grid.GetItemState(1, 1) & GVIS_FOCUSED, 0u);
}

TEST_F(GridTest, InPlaceEditorFiltersValidatesEachChangeAndShowsTheMark) {
  ASSERT_TRUE(grid.EditCell(1, 1));
  Hwnd e = grid.GetInPlaceEdit();
  ASSERT_NE(e, kNoWindow);
  EXPECT_EQ(s.GetFocus(), e);
  EXPECT_EQ(log, (Log{"notify -1101 1,1"}));  // opening is no change of the text
  log.clear();
  s.TypeText(u"-x");  // replaces the selected text; the letter never arrives
  EXPECT_EQ(s.GetWindowText(e), u"-");
  EXPECT_EQ(log, (Log{"commit 1,1 -", "changed"}));
  EXPECT_TRUE(grid.GetCell(1, 1)->GetErrorMark());
  s.UpdateWindow(e);
  ASSERT_NE(s.LastPaint(e), nullptr);
  // The error mark decides the first colour painted in the editor, and the colour changes back as
  // soon as -7 parses.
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
  // Escape puts 3 back as a change like any other, so it is checked and logged first, and then the
  // edit ends as an accepted one.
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
  // The result is 9 and not 49: the refused letter left the old text selected, so the digit
  // replaces it.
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
  // The edit has already ended, but the window is required to be gone only after pending messages
  // have run.
  s.DispatchPending();
  EXPECT_FALSE(s.IsWindow(e));
}

TEST_F(GridTest, MouseSelectsEditsTogglesChecksAndLetsRightPressesThrough) {
  Hwnd g = grid.GetGridWindow();
  s.Click(g, Centre(2, 2));
  EXPECT_EQ(grid.GetFocusCell(), (CellId{2, 2}));
  EXPECT_TRUE(grid.IsCellSelected(2, 2));
  EXPECT_EQ(log, (Log{"notify -1103 2,2"}));
  s.Click(g, Centre(3, 1));
  EXPECT_FALSE(grid.IsCellSelected(2, 2));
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
  // About five rows of 19 px fit in 100 px, so with row 40 in view the first one shown lies well
  // past 30.
  EXPECT_GT(grid.GetTopleftNonFixedCell().row, 30);
  grid.EnsureVisible(1, 1);
  EXPECT_EQ(grid.GetTopleftNonFixedCell(), (CellId{1, 1}));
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
    // The last fill of exactly this rectangle decides, so a later fill in another colour would
    // clear red.
    if (c.op == RecordingDeviceContext::Op::FillRect && c.rect == grid.GetCellRect(2, 1)) red = c.color == kGridErrorColor;
    if (c.op == RecordingDeviceContext::Op::Text && c.text == u"Head") head = true;
  }
  EXPECT_TRUE(red);
  EXPECT_TRUE(head);

  const int paints = s.PaintCount(g);
  grid.SetRedraw(false);
  grid.SetItemText(1, 1, u"5");
  s.UpdateWindow(g);
  EXPECT_EQ(s.PaintCount(g), paints);
  grid.SetRedraw(true, true);
  // Repaints without a call to UpdateWindow, and just once for the change held back.
  EXPECT_EQ(s.PaintCount(g), paints + 1);
  EXPECT_EQ(grid.GetTextExtent(0, 0, u"X").cx, 6);
}

}  // namespace
}  // namespace wintest
