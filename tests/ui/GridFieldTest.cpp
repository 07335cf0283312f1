/*
 * Tests a table editor that keeps a vector of short values in step with a one-column grid, inside
 * a dialog built in memory. The table fills the grid from the vector and copies committed cells
 * back, while error notices go to a recording editor that stands in for the form. The questions
 * the table asks reach a fake log, which answers them with replies set beforehand. Row 0 and
 * column 0 of the grid hold headings and row numbers, so data row r is grid row r + 1.
 */
#include <gtest/gtest.h>

#include "foundation/FakeLogUI.h"
#include "platform/Controls.h"
#include "platform/WindowDialog.h"
#include "ui/ButtonField.h"
#include "ui/GridField.h"

namespace {

using namespace platform::win;

enum { kGrid = 100, kInsert = 101, kDelete = 102, kClear = 103, kAppend = 104 };

// An editor that counts error notices the way a form dialog uses them for its OK button.
class CRecordingEditor : public CHVEditorBase {
 public:
  // Only the latest notice counts: a single cleared notice sets the flag again, however many
  // errors were reported before it.
  void OnFieldError(CHVField*) override { okEnabled = false; }
  void OnFieldErrorCleared(CHVField*) override { okEnabled = true; }
  bool okEnabled = true;
};

// A table editor over one column of 16-bit values in 0..100.
class CShortTable : public CHVGridSubEditor {
 public:
  // The vector is held by reference, so it has to outlive the table, and the tests see each change
  // in it directly.
  CShortTable(CHVEditorBase* owner, std::vector<short>& data) : CHVGridSubEditor(owner, kGrid), data(data) {
    def.minimum = 0;
    def.maximum = 100;
  }
  void FillGrid() override {
    GridAddNumericColumn<short>(0, CStr(u"Value"), CStr(u"From %min to %max"), &def, *GetGrid());
    // The insert helper takes data positions, without the headings, whereas GetCell further down
    // takes grid positions. The value at data position 2, 0 is found at grid cell 3, 1.
    for (size_t r = 0; r < data.size(); ++r) GridInsertNumericCell<short>(int(r), 0, *GetGrid(), data[r], false);
    RenumberRows();
  }
  bool CommitCellText(int row, int, const CStr& text) override {
    commits.push_back(text);
    auto* cell = dynamic_cast<CHVNumericGridCell<short>*>(GetGrid()->GetCell(row + 1, 1));
    // Takes the number the cell has already parsed instead of reading the text again. A row beyond
    // the end of the vector is left alone.
    if (cell && row < int(data.size())) data[size_t(row)] = cell->m_value;
    return true;
  }
  bool InsertRow(int row) override {
    // The base class goes first and may refuse; the vector is then left unchanged, so that grid
    // and data keep the same number of rows.
    if (!CHVGridSubEditor::InsertRow(row)) return false;
    data.insert(data.begin() + row, short(0));
    return GridInsertNumericCell<short>(row, 0, *GetGrid(), 0, false);
  }
  bool DeleteRow(int row) override {
    if (!CHVGridSubEditor::DeleteRow(row)) return false;
    data.erase(data.begin() + row);
    return true;
  }
  bool AppendRow() override {
    if (!CHVGridSubEditor::AppendRow()) return false;
    data.push_back(5);
    // The vector has already grown, so its last index is the row just added.
    return GridInsertNumericCell<short>(int(data.size()) - 1, 0, *GetGrid(), 5, false);
  }
  void ClearRows() override {
    CHVGridSubEditor::ClearRows();
    data.clear();
  }
  std::vector<short>& data;
  STypedNumberDef<short> def{CUnitList(), SNumberFormat(4, 0), SNumberFormat(0, 0)};
  std::vector<CStr> commits;
};

class GridFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Reset();
    record = std::make_shared<SFakeLogRecord>();
    auto log = std::make_unique<CFakeLogUI>(record);
    // The plain pointer is taken before ownership moves to the application log, since the tests
    // still need it to set the replies.
    fake = log.get();
    InstallApplicationLog(std::move(log));
    DialogTemplate t;
    t.style |= WS_VISIBLE;
    t.rect = DluRect{0, 0, 300, 200};
    t.items.push_back(DialogItemTemplate{kGrid, kGridClass, WS_VISIBLE | WS_TABSTOP, 0, DluRect{5, 5, 200, 150}, u""});
    for (int id : {kInsert, kDelete, kClear, kAppend})
      t.items.push_back(DialogItemTemplate{id, kButtonClass, WS_VISIBLE | WS_TABSTOP, 0, DluRect{210, 5 + (id - 100) * 20, 50, 14}, u"b"});
    dlg = CreateDialogIndirect(t, kNoWindow, nullptr);
    ASSERT_NE(dlg, kNoWindow);
    // The editor needs its window before the fields are attached, as they are looked up there by
    // control id.
    editor.SetEditorWindow(dlg);
    table = new CShortTable(&editor, data);
    table->AttachButtons(kInsert, kDelete, kClear, kAppend);
    ASSERT_TRUE(editor.AttachFields());
    grid = table->GetGrid();
  }
  void TearDown() override { s.Reset(); }
  // Leaves the cell in edit mode with the text pending. Moving the focus away or pressing Return
  // afterwards completes the entry.
  void Type(int dataRow, const std::u16string& text) {
    grid->EditCell(dataRow + 1, 1);
    s.TypeText(text);
  }
  void Press(int id) { s.Click(s.GetDlgItem(dlg, id)); }
  WindowSystem& s = System();
  std::shared_ptr<SFakeLogRecord> record;
  CFakeLogUI* fake = nullptr;
  std::vector<short> data{10, 20, 30};
  CRecordingEditor editor;
  CShortTable* table = nullptr;
  CHVGridField* grid = nullptr;
  Hwnd dlg = kNoWindow;
};

TEST_F(GridFieldTest, FillsHeadingsRowNumbersAndTypedCells) {
  // Three values and the heading row.
  EXPECT_EQ(grid->GetRowCount(), 4);
  EXPECT_EQ(grid->GetItemText(0, 1), u"Value");
  EXPECT_EQ(grid->GetItemText(1, 0), u"    1");
  EXPECT_EQ(grid->GetItemText(3, 1), u"30");
  EXPECT_EQ(grid->GetColumnInfo(1)->GetSubHeading(), CStr(u"From 0 to 100"));
  EXPECT_EQ(table->GetCharWidth(), 6);
  EXPECT_EQ(grid->GetCell(1, 1)->GetTextLimit(), 5);
}

TEST_F(GridFieldTest, ClearAsksFirstAndTellsTheEditorTheErrorsAreGone) {
  // A lone minus sign can be typed but is not a number, so completing the entry reports an error.
  Type(0, u"-");
  s.SetFocus(s.GetDlgItem(dlg, kInsert));
  ASSERT_FALSE(editor.okEnabled);

  fake->replies = {1};  // No
  table->OnClear(nullptr);
  EXPECT_EQ(data.size(), 3u);
  ASSERT_EQ(record->boxes.size(), 1u);
  EXPECT_EQ(record->boxes[0].text, CStr::CStrFromId(2568));

  fake->replies = {0};  // Yes
  table->OnClear(nullptr);
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(grid->GetRowCount(), 1);
  EXPECT_EQ(grid->GetItemText(0, 0), u"");
  // The faulty cell is gone and can no longer be mended by the user, so clearing the rows has to
  // withdraw its error, or OK would stay disabled.
  EXPECT_TRUE(editor.okEnabled);
}

TEST_F(GridFieldTest, ReadOnlyClearsMarksAndEditableRevalidates) {
  Type(2, u"-");
  s.PressKey(VK_RETURN);
  ASSERT_TRUE(grid->HasError());
  table->SetReadOnly(true);
  // A read-only table shows no error although the faulty entry is still there. Making it editable
  // again checks the cells afresh, and the mark returns without any typing.
  EXPECT_FALSE(grid->HasError());
  EXPECT_EQ(grid->GetCell(3, 1)->GetBackClr(), GetSysColor(COLOR_BTNFACE));
  EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(dlg, kClear)));
  s.Click(grid->GetSafeHwnd(), Point{50, 30});  // presses are ignored
  EXPECT_FALSE(grid->IsEditing());
  table->SetReadOnly(false);
  EXPECT_TRUE(grid->HasError());
  EXPECT_EQ(grid->GetCell(3, 1)->GetBackClr(), kGridErrorColor);
}

}  // namespace
