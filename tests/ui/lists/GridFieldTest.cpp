/*
 * Tests a grid table of short values at two levels: GridFieldTest hosts it on a plain dialog and
 * calls grid and table directly, while GridFormDialogTest runs a form dialog's modal loop and
 * feeds it scripted input. Both use CShortTable, which carries cell edits and row operations over
 * into a vector held by the fixture, so a test can compare that vector with what the grid shows.
 * Both fixtures work on the window system returned by System() and reset it around each test. Grid
 * indices are one above data indices, because grid row 0 holds the headings and grid column 0 the
 * row numbers.
 */
#include <deque>
#include <functional>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/dialogs/Dialog.h"
#include "ui/dialogs/FormDialog.h"
#include "ui/fields/ButtonField.h"
#include "ui/lists/GridField.h"

namespace {

using namespace platform::win;

// The button ids must stay consecutive: positions are computed from them, and CGridDialog also
// indexes its captions with id - 101.
enum { kGrid = 100, kInsert = 101, kDelete = 102, kClear = 103, kAppend = 104 };

// An editor that counts error notices the way a form dialog uses them for its OK button.
class CRecordingEditor : public CHVEditorBase {
 public:
  // A flag, not a tally: the latest notice decides, so one cleared notice sets it back to true
  // however many errors came before.
  void OnFieldError(CHVField*) override { okEnabled = false; }
  void OnFieldErrorCleared(CHVField*) override { okEnabled = true; }
  bool okEnabled = true;
};

// A table editor over one column of 16-bit values in 0..100.
class CShortTable : public CHVGridSubEditor {
 public:
  CShortTable(CHVEditorBase* owner, std::vector<short>& rows) : CHVGridSubEditor(owner, kGrid), data(rows) {
    def.minimum = 0;
    def.maximum = 100;
  }
  // The column has to exist before its cells are inserted. The helpers count data rows and columns
  // from 0, so value 0 goes in at (0, 0) and is read back with GetCell(1, 1).
  void FillGrid() override {
    GridAddNumericColumn<short>(0, CStr(u"Value"), CStr(u"From %min to %max"), &def, *GetGrid());
    for (size_t r = 0; r < data.size(); ++r) GridInsertNumericCell<short>(int(r), 0, *GetGrid(), data[r], false);
    RenumberRows();
  }
  // The text is only logged; the number stored is the one the cell has already parsed. The column
  // argument is ignored and grid column 1 is read, so a commit in a second column just writes the
  // first column's value back. Data row 1 is read from grid row 2.
  bool CommitCellText(int row, int, const CStr& text) override {
    commits.push_back(text);
    auto* cell = dynamic_cast<CHVNumericGridCell<short>*>(GetGrid()->GetCell(row + 1, 1));
    if (cell && row < int(data.size())) data[size_t(row)] = cell->m_value;
    return true;
  }
  // The base class goes first because it can refuse; data is then untouched and still matches the
  // grid row for row. The new value is in data before its cell is made, so an out-of-range value
  // is stored as well.
  bool InsertRow(int row) override {
    if (!CHVGridSubEditor::InsertRow(row)) return false;
    data.insert(data.begin() + row, inserted);
    return GridInsertNumericCell<short>(row, 0, *GetGrid(), inserted, false);
  }
  // Erases only after the base class has agreed, so row must be a valid data index by then.
  bool DeleteRow(int row) override {
    if (!CHVGridSubEditor::DeleteRow(row)) return false;
    data.erase(data.begin() + row);
    return true;
  }
  // The value is pushed before the cell is made, so size() - 1 is the new row: with three values
  // the size becomes 4 and the cell goes into data row 3. Appended rows hold 5, which tells them
  // apart from inserted ones.
  bool AppendRow() override {
    if (!CHVGridSubEditor::AppendRow()) return false;
    data.push_back(5);
    return GridInsertNumericCell<short>(int(data.size()) - 1, 0, *GetGrid(), 5, false);
  }
  void ClearRows() override {
    CHVGridSubEditor::ClearRows();
    data.clear();
  }
  // A reference to the caller's vector, which therefore has to outlive the table.
  std::vector<short>& data;
  // The width of 4 in the first format goes with the text limit of 5 that the first test expects.
  STypedNumberDef<short> def{CUnitList(), SNumberFormat(4, 0), SNumberFormat(0, 0)};
  // Every committed text in order of arrival, repeats included.
  std::vector<CStr> commits;
  short inserted = 0;  // the value of an inserted row
};

class GridFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Reset();
    // The record is shared with the log, so the tests can still read the message boxes after the
    // log itself has been handed over.
    record = std::make_shared<SFakeLogRecord>();
    auto log = std::make_unique<CFakeLogUI>(record);
    // Taken before the move, which leaves log empty. The pointer does not own the object; tests
    // use it to queue replies.
    fake = log.get();
    InstallApplicationLog(std::move(log));
    DialogTemplate t;
    t.style |= WS_VISIBLE;
    t.rect = DluRect{0, 0, 300, 200};
    t.items.push_back(DialogItemTemplate{kGrid, kGridClass, WS_VISIBLE | WS_TABSTOP, 0, DluRect{5, 5, 200, 150}, u""});
    // The ids set the vertical positions: kInsert (101) lands at 25 and kAppend (104) at 85.
    for (int id : {kInsert, kDelete, kClear, kAppend})
      t.items.push_back(DialogItemTemplate{id, kButtonClass, WS_VISIBLE | WS_TABSTOP, 0,
                                           DluRect{210, 5 + (id - 100) * 20, 50, 14}, u"b"});
    dlg = CreateDialogIndirect(t, kNoWindow, nullptr);
    ASSERT_NE(dlg, kNoWindow);
    editor.SetEditorWindow(dlg);
    table = new CShortTable(&editor, data);
    table->AttachButtons(kInsert, kDelete, kClear, kAppend);
    ASSERT_TRUE(editor.AttachFields());
    // Fetched only after AttachFields has connected the fields to the dialog's controls.
    grid = table->GetGrid();
  }
  void TearDown() override { s.Reset(); }
  // Leaves the in-place editor open; the test ends the edit itself, with Return or by moving the
  // focus.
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

// Four grid rows are the heading plus three values. Row numbers are padded to five characters, and
// the subheading's %min and %max are filled from the table's definition.
TEST_F(GridFieldTest, FillsHeadingsRowNumbersAndTypedCells) {
  EXPECT_EQ(grid->GetRowCount(), 4);
  EXPECT_EQ(grid->GetItemText(0, 1), u"Value");
  EXPECT_EQ(grid->GetItemText(1, 0), u"    1");
  EXPECT_EQ(grid->GetItemText(3, 1), u"30");
  EXPECT_EQ(grid->GetColumnInfo(1)->GetSubHeading(), CStr(u"From 0 to 100"));
  EXPECT_EQ(table->GetCharWidth(), 6);
  EXPECT_EQ(grid->GetCell(1, 1)->GetTextLimit(), 5);
}

// A field format without a width limits nothing: the whole typed number reaches the cell's editor.
TEST_F(GridFieldTest, ATypedColumnWithoutAFieldWidthTakesLongNumbers) {
  STypedNumberDef<double> wide{CUnitList(), SNumberFormat(0, 2), SNumberFormat(0, 2)};
  wide.minimum = 0;
  wide.maximum = 1e6;
  // Data column 1 is grid column 2, next to the table's own column. Only the first row gets a cell
  // in it.
  ASSERT_NE(GridAddNumericColumn<double>(1, CStr(u"Wide"), CStr(), &wide, *grid), nullptr);
  ASSERT_TRUE(GridInsertNumericCell<double>(0, 1, *grid, 1.5, false));
  EXPECT_EQ(grid->GetCell(1, 2)->GetTextLimit(), 0);
  s.SetFocus(grid->GetSafeHwnd());
  grid->EditCell(1, 2);
  s.TypeText(u"123456.75");
  EXPECT_EQ(s.GetWindowText(grid->GetInPlaceEdit()), u"123456.75");
  s.PressKey(VK_RETURN);
  // 123456.75 has an exact binary form, so comparing the doubles with == is sound here.
  EXPECT_EQ(dynamic_cast<CHVNumericGridCell<double>*>(grid->GetCell(1, 2))->m_value, 123456.75);
  EXPECT_FALSE(grid->HasError());
}

TEST_F(GridFieldTest, TypedHeadingsAndCellsFollowTheUnitSelection) {
  // Static, so the address given to the column stays valid after the test body returns, while the
  // dialog exists until TearDown.
  static STypedNumberDef<double> pressure{GetUT_GasPressure(), SNumberFormat(8, 3), SNumberFormat(8, 3)};
  pressure.minimum = 0;
  pressure.maximum = 1000;
  auto selection = GetUnitSelection_GasPressure();
  // The unit selection is shared beyond this test, so its id is kept here and selected again at
  // the end.
  const int32_t saved = selection->GetSelectedId();
  const auto& choices = selection->GetChoices();
  ASSERT_GE(choices.size(), 3u);
  selection->Select(choices[0].unitId);
  auto* info = GridAddNumericColumn<double>(1, CStr(u"P (%Unit)"), CStr(u"%min to %max %Unit"), &pressure, *grid);
  ASSERT_NE(info, nullptr);
  GridInsertNumericCell<double>(0, 1, *grid, 760, false);
  const CStr first = GetUT_GasPressure().GetLabel();
  EXPECT_EQ(grid->GetItemText(0, 2), (CStr(u"P (") + first + CStr(u")")).Text());

  // The stored number stays 760 and only its text changes with the unit, so the expected texts
  // below are computed after the switch.
  selection->Select(choices[2].unitId);
  NotifyUnitSelectionChanged();
  const CStr label = GetUT_GasPressure().GetLabel();
  ASSERT_NE(label, first);
  EXPECT_EQ(grid->GetItemText(0, 2), (CStr(u"P (") + label + CStr(u")")).Text());
  CStr value = pressure.FormatNumberForField(760);
  // The field format has a width of 8 and may pad the number, while the cell shows it without
  // padding.
  value.Trim();
  EXPECT_EQ(grid->GetItemText(1, 2), value.Text());
  EXPECT_EQ(info->GetSubHeading(),
            pressure.FormatDoubleText(0) + CStr(u" to ") + pressure.FormatDoubleText(1000) + CStr(u" ") + label);
  selection->Select(saved);
  NotifyUnitSelectionChanged();
}

TEST_F(GridFieldTest, ClearAsksFirstAndTellsTheEditorTheErrorsAreGone) {
  // A lone minus is no number, so the cell is in error; moving the focus to a button then ends the
  // edit with the error still standing.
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
  // The corner cell shows X while a cell is in error, so empty text means the mark is gone too.
  EXPECT_EQ(grid->GetItemText(0, 0), u"");
  EXPECT_TRUE(editor.okEnabled);
}

// Read-only mode removes the error mark but not the refused text. The minus is still in the cell
// when editing is allowed again, so validation fails a second time and the red background returns.
TEST_F(GridFieldTest, ReadOnlyClearsMarksAndEditableRevalidates) {
  Type(2, u"-");
  s.PressKey(VK_RETURN);
  ASSERT_TRUE(grid->HasError());
  table->SetReadOnly(true);
  EXPECT_FALSE(grid->HasError());
  EXPECT_EQ(grid->GetCell(3, 1)->GetBackClr(), GetSysColor(COLOR_BTNFACE));
  EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(dlg, kClear)));
  s.Click(grid->GetSafeHwnd(), Point{50, 30});  // presses are ignored
  EXPECT_FALSE(grid->IsEditing());
  table->SetReadOnly(false);
  EXPECT_TRUE(grid->HasError());
  EXPECT_EQ(grid->GetCell(3, 1)->GetBackClr(), kGridErrorColor);
}

// Row buttons at the row limits: while the grid has the focus, the limits disable the buttons, and a
// handler called anyway changes nothing.
TEST_F(GridFieldTest, RowButtonsFollowTheRowLimits) {
  // A maxRows of 0 means no upper limit. The grid holds three rows in every case, so a minimum of
  // 3 blocks Delete and a maximum of 3 blocks Insert and Append.
  struct Case {
    int minRows, maxRows;
    bool insert, del, append;
  };
  const Case cases[] = {
      {3, 0, true, false, true},   // at the minimum: no delete
      {0, 3, false, true, false},  // at the maximum: no insert, no append
      {0, 4, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "min " << c.minRows << " max " << c.maxRows);
    table->m_minRows = c.minRows;
    table->m_maxRows = c.maxRows;
    // Assigning the limits touches no button. The focus leaves the grid and comes back so that the
    // button states are worked out again.
    s.SetFocus(s.GetDlgItem(dlg, kInsert));
    s.SetFocus(grid->GetSafeHwnd());
    EXPECT_EQ(s.IsWindowEnabled(s.GetDlgItem(dlg, kInsert)), c.insert);
    EXPECT_EQ(s.IsWindowEnabled(s.GetDlgItem(dlg, kDelete)), c.del);
    EXPECT_EQ(s.IsWindowEnabled(s.GetDlgItem(dlg, kAppend)), c.append);
    EXPECT_TRUE(s.IsWindowEnabled(s.GetDlgItem(dlg, kClear)));
  }
  // With both limits at three rows, neither adding nor deleting is possible.
  table->m_minRows = 3;
  table->m_maxRows = 3;
  table->OnDelete(nullptr);
  table->OnInsert(nullptr);
  table->OnAppend(nullptr);
  EXPECT_EQ(data, (std::vector<short>{10, 20, 30}));
  EXPECT_EQ(grid->GetRowCount(), 4);
}

// Reaching a limit by a row operation updates the buttons at once.
TEST_F(GridFieldTest, RowOperationsMoveTheFocusAndReachTheLimits) {
  table->m_minRows = 2;
  table->m_maxRows = 4;
  s.SetFocus(grid->GetSafeHwnd());
  // Grid row 2 is data row 1, the value 20.
  grid->SetFocusCell(2, 1);
  Press(kDelete);  // a middle row: the focus stays on the same grid row
  EXPECT_EQ(data, (std::vector<short>{10, 30}));
  EXPECT_EQ(grid->GetFocusCell(), (CellId{2, 1}));
  EXPECT_EQ(s.GetFocus(), grid->GetSafeHwnd());
  EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(dlg, kDelete)));
  // Two rows are left, which is the minimum, so the button is disabled and this click does
  // nothing.
  Press(kDelete);
  EXPECT_EQ(data.size(), 2u);

  grid->SetFocusCell(1, 1);
  Press(kInsert);  // before the first data row
  EXPECT_EQ(data, (std::vector<short>{0, 10, 30}));
  EXPECT_EQ(grid->GetItemText(3, 0), u"    3");
  // The fourth row reaches the maximum of 4: Insert and Append go off, Delete stays on, and the
  // focus moves to the new row.
  Press(kAppend);
  EXPECT_EQ(data, (std::vector<short>{0, 10, 30, 5}));
  EXPECT_EQ(grid->GetFocusCell(), (CellId{4, 1}));
  EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(dlg, kInsert)));
  EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(dlg, kAppend)));
  EXPECT_TRUE(s.IsWindowEnabled(s.GetDlgItem(dlg, kDelete)));

  Press(kDelete);  // the last row: the focus goes to the new last row
  EXPECT_EQ(data, (std::vector<short>{0, 10, 30}));
  EXPECT_EQ(grid->GetFocusCell(), (CellId{3, 1}));
  EXPECT_TRUE(s.IsWindowEnabled(s.GetDlgItem(dlg, kAppend)));

  // Lowered while Delete is still enabled, as three rows are above the old minimum of 2. Each
  // press removes the last row and the focus moves up to the next one, until no row is left to
  // delete or clear.
  table->m_minRows = 0;
  for (int i = 0; i < 3; ++i) Press(kDelete);
  EXPECT_TRUE(data.empty());
  EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(dlg, kDelete)));
  EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(dlg, kClear)));
}

// A grid table inside a form dialog, driven by input the way a user drives it.
class CGridDialog : public CHVFormDialog {
 public:
  explicit CGridDialog(std::vector<short>& data) : CHVFormDialog(kNoWindow, 5100) {
    DialogTemplate t;
    t.caption = u"Table";
    t.rect = DluRect{0, 0, 300, 200};
    t.items.push_back(
        DialogItemTemplate{kGrid, kGridClass, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, DluRect{5, 5, 200, 150}, u""});
    t.items.push_back(DialogItemTemplate{IDOK, kButtonClass, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0,
                                         DluRect{210, 160, 40, 14}, u"OK"});
    t.items.push_back(
        DialogItemTemplate{IDCANCEL, kButtonClass, WS_VISIBLE | WS_TABSTOP, 0, DluRect{255, 160, 40, 14}, u"Cancel"});
    const char16_t* captions[] = {u"&Insert", u"&Delete", u"C&lear", u"&Append"};
    for (int id : {kInsert, kDelete, kClear, kAppend})
      t.items.push_back(DialogItemTemplate{id, kButtonClass, WS_VISIBLE | WS_TABSTOP, 0,
                                           DluRect{210, 5 + (id - 101) * 20, 50, 14}, captions[id - 101]});
    SetDialogTemplate(t);
    table = new CShortTable(this, data);
    table->AttachButtons(kInsert, kDelete, kClear, kAppend);
  }
  CShortTable* table;
};

// Feeds the dialog's modal loop one step each time it runs out of messages.
class GridFormDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { steps.Install(); }
  void TearDown() override { s.Reset(); }
  bool Enabled(int id) const { return s.IsWindowEnabled(s.GetDlgItem(d.GetEditorWindow(), id)); }
  // Members are initialized in order of declaration, so this reset runs before the dialog and the
  // script are built. SetUp would be too late, as it runs after the whole fixture exists.
  struct SResetFirst {
    SResetFirst() { System().Reset(); }
  } resetFirst;
  WindowSystem& s = System();
  // Declared before d, which keeps a reference to it.
  std::vector<short> data{10, 20, 30};
  CGridDialog d{data};
  testsupport::InputScript steps;
};

TEST_F(GridFormDialogTest, TypedCellsValidateAtEachKeyAndARefusedCellBlocksOk) {
  CHVGridField* grid = nullptr;
  Hwnd ok = kNoWindow;
  // The controls exist only once RunModal is running, so the first step looks them up for the
  // later ones.
  steps.Then([&] {
    grid = d.table->GetGrid();
    ok = s.GetDlgItem(d.GetEditorWindow(), IDOK);
    s.SetFocus(grid->GetSafeHwnd());
    grid->SetFocusCell(2, 1);
    s.TypeText(u"x-");  // the letter is filtered out, the lone minus opens the editor and fails
  });
  steps.Then([&] {
    Hwnd e = grid->GetInPlaceEdit();
    ASSERT_NE(e, kNoWindow);
    EXPECT_EQ(s.GetWindowText(e), u"-");
    EXPECT_EQ(grid->GetCell(2, 1)->GetBackClr(), kGridErrorColor);
    EXPECT_EQ(grid->GetItemText(0, 0), u"X");
    EXPECT_FALSE(s.IsWindowEnabled(ok));
    s.PressKey(VK_RETURN);  // ends the edit; the refused text stays on red
  });
  steps.Then([&] {
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->GetItemText(2, 1), u"-");
    EXPECT_TRUE(grid->HasError());
    // Refused text is never committed, so the vector keeps its old value.
    EXPECT_EQ(data[1], 20);
    s.PressKey(VK_RETURN);  // OK is refused
  });
  steps.Then([&] {
    EXPECT_TRUE(s.IsWindowVisible(d.GetEditorWindow()));
    // Drops earlier commits, so that the list below holds only those caused by typing 42.
    d.table->commits.clear();
    s.TypeText(u"42");
  });
  steps.Then([&] {
    EXPECT_EQ(s.GetWindowText(grid->GetInPlaceEdit()), u"42");
    EXPECT_EQ(d.table->commits, (std::vector<CStr>{CStr(u"4"), CStr(u"42")}));  // each valid text as typed
    EXPECT_FALSE(grid->HasError());
    EXPECT_TRUE(s.IsWindowEnabled(ok));
    s.PressKey(VK_RETURN);
  });
  // The previous Return only ended the edit; this one reaches the default button and closes the
  // dialog.
  steps.Then([&] { s.PressKey(VK_RETURN); });
  EXPECT_TRUE(d.RunModal());
  EXPECT_EQ(data, (std::vector<short>{10, 42, 30}));
  EXPECT_EQ(d.table->commits, (std::vector<CStr>{CStr(u"4"), CStr(u"42"), CStr(u"42")}));  // once more at the end
}

// Buttons pressed by their mnemonics leave the focus in the grid, and a new row that fails validation
// keeps the focus cell where it was: the limits still apply at once.
TEST_F(GridFormDialogTest, RowButtonsPressedByMnemonicFollowTheLimits) {
  d.table->inserted = 200;  // out of range
  d.table->m_maxRows = 4;
  steps.Then([&] {
    CHVGridField* grid = d.table->GetGrid();
    ASSERT_EQ(s.GetFocus(), grid->GetSafeHwnd());
    // Grid row 3 is data row 2, so 200 goes in before 30. That makes four rows, the maximum.
    grid->SetFocusCell(3, 1);
    s.PressKey('I', kAlt);
    EXPECT_EQ(data, (std::vector<short>{10, 20, 200, 30}));
    EXPECT_TRUE(grid->HasError());
    EXPECT_FALSE(Enabled(kInsert));
    EXPECT_FALSE(Enabled(kAppend));
    EXPECT_TRUE(Enabled(kDelete));

    // Now without a maximum and with a minimum of 3: deleting one of the four rows reaches the
    // minimum, so Delete goes off while Insert and Append come back.
    d.table->m_maxRows = 0;
    d.table->m_minRows = 3;
    grid->SetFocusCell(4, 1);
    s.PressKey('D', kAlt);  // the last row, while another row is in error
    EXPECT_EQ(data, (std::vector<short>{10, 20, 200}));
    EXPECT_FALSE(Enabled(kDelete));
    EXPECT_TRUE(Enabled(kInsert));
    EXPECT_TRUE(Enabled(kAppend));
    s.PressKey(VK_ESCAPE);
  });
  EXPECT_FALSE(d.RunModal());
}

}  // namespace
