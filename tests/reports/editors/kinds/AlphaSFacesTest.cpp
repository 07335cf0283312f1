// The alpha-s option faces on template 5276, headless: the plot limits under both enable rules, the
// reference grid and its buttons, and the import of a reference file that changes everything only once a
// point is read.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "foundation/text/Format.h"
#include "foundation/text/TextEncoding.h"
#include "platform/resources/Resources.h"
#include "platform/win/controls/ButtonControl.h"
#include "reports/editors/kinds/AlphaSEditors.h"
#include "reports/editors/kinds/AlphaSTable.h"
#include "reports/editors/kinds/EditorFaces.h"

using namespace platform::win;

namespace alphas_faces_test {

// Drives the options page with clicks, focus changes and keystrokes, then checks the report type
// behind it and the grid in front of it. SetUp builds the page from type, so the points a test
// reads from type are the ones the grid edits. Show puts points into type and refills the grid,
// Type and the button clicks change them through the windows, and Shown reads the cell texts back.
// Message boxes land in record, and the files for import and export live in a temporary folder.
class AlphaSFacesTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ResetUserMessagesForTest();
    InstallApplicationLog(std::make_unique<CFakeLogUI>(record));
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    InstallReportEditorFaces();
    type.SetDefaults();
    // The cast gives null for any other editor class. ASSERT_TRUE then ends SetUp, googletest
    // skips the test body but still runs TearDown, and editor is kNoWindow there.
    page = dynamic_cast<CAlphaSEditor*>(type.MakeOptionsEditor(main));
    ASSERT_TRUE(page);
    editor = page->GetSafeHwnd();
  }
  void TearDown() override {
    if (editor != kNoWindow) s.DestroyWindow(editor);
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  Hwnd Item(int id) const { return s.GetDlgItem(editor, id); }
  bool Checked(int id) const { return s.SendMessage(Item(id), BM_GETCHECK, 0, 0) != 0; }
  // Clicks only when the state differs, because a click toggles. A click also notifies the page,
  // which BM_SETCHECK would not do, and the enable rules run on that notification.
  void Set(int id, bool on) {
    if (Checked(id) != on) s.Click(Item(id));
  }
  // Binary mode keeps "\r\n" and "\n" as the test wrote them. The unnamed stream closes at the end
  // of its statement, so the file is complete when the path is returned.
  std::filesystem::path Write(const char* name, const std::string& text) {
    const std::filesystem::path file = folder.Path() / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  // The grid showing the points.
  CAlphaSTable& Show(std::vector<CHVPoint> points) {
    // The points go straight into the type, behind the grid's back, so the grid shows them only
    // after FillGrid below.
    type.GetReferencePoints() = std::move(points);
    CAlphaSTable* table = FindAlphaSTable(*page);
    EXPECT_TRUE(table);
    table->FillGrid();
    return *table;
  }
  // Column 0 holds x and column 1 holds y. The values come from the cell texts, so they are only
  // as precise as the cells show them; ExpectNear allows for that.
  std::vector<CHVPoint> Shown(CAlphaSTable& table) const {
    std::vector<CHVPoint> rows;
    for (int r = 0; r < table.GetDataRowCount(); ++r) {
      double x = 0, y = 0;
      EXPECT_TRUE(ParseNumberC(CStr(table.GetCellText(r, 0)).ToUtf8().c_str(), x));
      EXPECT_TRUE(ParseNumberC(CStr(table.GetCellText(r, 1)).ToUtf8().c_str(), y));
      rows.emplace_back(x, y);
    }
    return rows;
  }
  // A different row count ends this helper before the loop could index past the shorter list,
  // while the calling test goes on.
  static void ExpectNear(const std::vector<CHVPoint>& shown, const std::vector<CHVPoint>& points, const char* what) {
    ASSERT_EQ(shown.size(), points.size()) << what;
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_NEAR(shown[i].GetX(), points[i].GetX(), 1e-9) << what << " row " << i;
      EXPECT_NEAR(shown[i].GetY(), points[i].GetY(), 1e-4) << what << " row " << i;
    }
  }
  // Row and column count data cells from 0; the grid counts its header row and column too, hence
  // the + 1. Row 1, column 0 is grid cell (2, 1). Return commits the text.
  void Type(CAlphaSTable& table, int row, int col, const std::u16string& text) {
    table.GetGrid()->EditCell(row + 1, col + 1);
    s.TypeText(text);
    s.PressKey(VK_RETURN);
  }

  // Shared with the fake log installed in SetUp, so a test can read the boxes the log has shown.
  std::shared_ptr<SFakeLogRecord> record = std::make_shared<SFakeLogRecord>();
  CAlphaSReportType type{nullptr};
  CAlphaSEditor* page = nullptr;
  Hwnd editor = kNoWindow;
  testsupport::TempFolder folder{"alphas-", "/tmp"};
};

// Field 11034 needs 11014 checked and 11032 unchecked. The steps pass through on/off, off/off and
// on/on, and only the first enables it.
TEST_F(AlphaSFacesTest, PlotLimitsNeedThePlotShownAndTheirAxisNotAutoscaled) {
  Set(11014, true);
  Set(11032, false);
  EXPECT_TRUE(s.IsWindowEnabled(Item(11034)));
  Set(11014, false);
  EXPECT_FALSE(s.IsWindowEnabled(Item(11034)));
  EXPECT_FALSE(s.IsWindowEnabled(Item(11032)));
  // 11032 is itself disabled while 11014 is off, so 11014 goes back on before 11032 is clicked.
  Set(11014, true);
  Set(11032, true);
  EXPECT_FALSE(s.IsWindowEnabled(Item(11034)));
}

// Each button's new point, and the grid showing exactly the reference afterwards.
TEST_F(AlphaSFacesTest, TheRowButtonsChangeTheReferenceAndTheGridShowsIt) {
  using P = std::vector<CHVPoint>;
  // focusRow counts data rows from 0. The append cases leave it at 0 to show that the new point
  // goes to the end whichever row has the focus.
  struct Case {
    const char* what;
    P before;
    int button;
    int focusRow;
    P after;
  };
  // An insert takes the middle of its neighbours, (0.1, 0.5) and (0.3, 0.9) giving (0.2, 0.7), and
  // before the first row half of that row. An append repeats the last step, 0.2 + 0.1 = 0.3 and
  // 0.7 + 0.2 = 0.9, or doubles a single point. The reference never becomes empty: a lone row
  // survives a delete, and clear leaves the smallest point.
  for (const Case& c :
       {Case{"insert before the first", {{0.2, 0.8}}, 2162, 0, {{0.1, 0.4}, {0.2, 0.8}}},
        Case{"insert between", {{0.1, 0.5}, {0.3, 0.9}}, 2162, 1, {{0.1, 0.5}, {0.2, 0.7}, {0.3, 0.9}}},
        Case{"append after two", {{0.1, 0.5}, {0.2, 0.7}}, 2160, 0, {{0.1, 0.5}, {0.2, 0.7}, {0.3, 0.9}}},
        Case{"append after one", {{0.4, 1.0}}, 2160, 0, {{0.4, 1.0}, {0.8, 2.0}}},
        Case{"delete", {{0.1, 0.5}, {0.2, 0.7}}, 2164, 0, {{0.2, 0.7}}},
        Case{"delete the last row left", {{0.1, 0.5}}, 2164, 0, {{0.1, 0.5}}},
        Case{"clear", {{0.1, 0.5}, {0.2, 0.7}}, 2163, 0, {{1e-9, 1e-4}}}}) {
    CAlphaSTable& table = Show(c.before);
    // One page serves all cases, so the modified flag and the recorded boxes are reset before each
    // click.
    page->SetModified(false);
    record->boxes.clear();
    // Insert and delete act on the row of the grid's focus cell, so focus and cell are set before
    // the click.
    s.SetFocus(table.GetGrid()->GetSafeHwnd());
    table.GetGrid()->SetFocusCell(c.focusRow + 1, 1);
    s.Click(Item(c.button));  // clear asks first: the fake log answers Yes
    const P& points = type.GetReferencePoints();
    ASSERT_EQ(points.size(), c.after.size()) << c.what;
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(points[i].GetX(), c.after[i].GetX(), 1e-12) << c.what << " row " << i;
      EXPECT_NEAR(points[i].GetY(), c.after[i].GetY(), 1e-12) << c.what << " row " << i;
    }
    ExpectNear(Shown(table), points, c.what);
    // Deleting the last row left changes nothing, so that case must leave the page unmodified.
    EXPECT_EQ(page->IsModified(), c.before != c.after) << c.what;
  }
  // Nothing goes before a row at the smallest point: a message, and the table stays.
  CAlphaSTable& table = Show({{1e-9, 1e-4}, {0.2, 0.7}});
  record->boxes.clear();
  s.SetFocus(table.GetGrid()->GetSafeHwnd());
  table.GetGrid()->SetFocusCell(1, 1);
  s.Click(Item(2162));
  ASSERT_EQ(record->boxes.size(), 1U);
  // The text is built from string 5053 with the two value formatters, so the test does not depend
  // on how they print 1e-9 and 1e-4.
  EXPECT_EQ(record->boxes[0].text, FormatId(5053, DPressureAlphaS(1e-9).FormatValue(), DAlphaS(1e-4).FormatValue()));
  EXPECT_EQ(type.GetReferencePoints(), (std::vector<CHVPoint>{{1e-9, 1e-4}, {0.2, 0.7}}));
}

// A typed value is stored as it stands; one that breaks the rising order marks its cell and the neighbour
// it no longer rises to, until a value in order clears both.
TEST_F(AlphaSFacesTest, ATypedValueIsStoredAndAnOrderBreakIsMarked) {
  CAlphaSTable& table = Show({{0.1, 0.5}, {0.4, 1.0}, {0.6, 1.4}});
  page->SetModified(false);
  Type(table, 1, 0, u"0.05");
  EXPECT_DOUBLE_EQ(type.GetReferencePoints()[1].GetX(), 0.05);
  EXPECT_TRUE(table.GetGrid()->HasError());
  EXPECT_TRUE(page->IsModified());
  EXPECT_FALSE(table.IsInOrder(0, 0, 0.1));  // row 0 no longer lies below row 1
  // 0.3 lies between the neighbours 0.1 and 0.4 again, so both marks go.
  Type(table, 1, 0, u"0.3");
  EXPECT_DOUBLE_EQ(type.GetReferencePoints()[1].GetX(), 0.3);
  EXPECT_FALSE(table.GetGrid()->HasError());
  // The first row only has to keep the floor, the last the maximum, each below or above its neighbour.
  struct Case {
    // value is only a candidate and is not written to the table. All cases are judged against x =
    // 0.1, 0.3, 0.6 and y = 0.5, 1.0, 1.4.
    int row, col;
    double value;
    bool inOrder;
  };
  // The order is strict: 0.3 in row 0 or row 2 equals row 1 and fails, as does y = 1.4 in row 1,
  // which equals row 2.
  for (const Case& c : {Case{0, 0, 1e-9, true}, Case{0, 0, 0.3, false}, Case{2, 0, 1.0, true}, Case{2, 0, 0.3, false},
                        Case{2, 1, 1000.0, true}, Case{0, 1, 1e-4, true}, Case{1, 1, 1.4, false}})
    EXPECT_EQ(table.IsInOrder(c.row, c.col, c.value), c.inOrder) << c.row << "," << c.col << " " << c.value;
}

// The dialog's grid edits the reference; Cancel gives the reference back as it was, OK keeps the edit.
TEST_F(AlphaSFacesTest, TheDialogsCancelGivesTheReferenceBack) {
  type.GetReferencePoints() = {{0.1, 0.5}, {0.2, 0.7}};
  // Cancel runs first: it gives back the two points from which the OK pass starts, while OK leaves
  // three.
  for (const int button : {IDCANCEL, IDOK}) {
    testsupport::InputScript steps;
    // EditOptionsModal returns only after the dialog has closed, so the clicks and checks are
    // queued beforehand and run while it is open.
    steps.Then([&](Hwnd dialog) {
      const Hwnd grid = s.GetDlgItem(dialog, CAlphaSTable::kGridId);
      ASSERT_NE(grid, kNoWindow);
      s.SetFocus(grid);
      s.Click(s.GetDlgItem(dialog, 2160));
      // The dialog edits the type's own points at once, so Cancel has something to undo.
      EXPECT_EQ(type.GetReferencePoints().size(), 3U);
      s.SendMessage(dialog, WM_COMMAND, button, 0);
    });
    steps.Install();
    EXPECT_EQ(type.EditOptionsModal(nullptr), button == IDOK);
    EXPECT_EQ(type.GetReferencePoints().size(), button == IDOK ? 3U : 2U);
  }
}

// A value typed out of order is stored but marked: OK cannot close the dialog, and Cancel gives the reference
// back.
TEST_F(AlphaSFacesTest, AnOrderBreakInTheDialogKeepsOkFromClosingIt) {
  type.GetReferencePoints() = {{0.1, 0.5}, {0.2, 0.7}};
  // Made directly instead of through EditOptionsModal, so the steps can reach the dialog's window
  // and grid.
  CAlphaSDlg dialog(nullptr, &type);
  CAlphaSTable* table = FindAlphaSTable(dialog);
  ASSERT_TRUE(table);
  testsupport::InputScript steps;
  steps.Then([&] {
    s.SetFocus(table->GetGrid()->GetSafeHwnd());
    table->GetGrid()->EditCell(2, 1);
    s.TypeText(u"0.05");
    s.PressKey(VK_RETURN);
  });
  steps.Then([&] {
    EXPECT_DOUBLE_EQ(type.GetReferencePoints()[1].GetX(), 0.05);
    EXPECT_TRUE(table->GetGrid()->HasError());
    EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(dialog.GetEditorWindow(), IDOK)));
    // Sent straight to the dialog because its OK button is disabled: the dialog itself has to
    // refuse the command, which the next step checks by finding it still visible.
    s.SendMessage(dialog.GetEditorWindow(), WM_COMMAND, IDOK, 0);
  });
  steps.Then([&] {
    EXPECT_TRUE(s.IsWindowVisible(dialog.GetEditorWindow()));
    s.SendMessage(dialog.GetEditorWindow(), WM_COMMAND, IDCANCEL, 0);
  });
  steps.Install();
  EXPECT_FALSE(dialog.RunModal());
  EXPECT_EQ(type.GetReferencePoints(), (std::vector<CHVPoint>{{0.1, 0.5}, {0.2, 0.7}}));
}

TEST_F(AlphaSFacesTest, AnImportReplacesTheReferenceOnlyOnceAPointIsRead) {
  type.GetReferencePoints() = {{0.3, 0.6}};
  type.SetReferenceArea(4.0);
  type.SetReferenceName(u"old");
  page->SetModified(false);
  struct Case {
    const char* file;
    std::string text;
    bool changes;
  };
  // blank.ALS has a readable area of 20 but stops at the blank line before any point, so the old
  // area of 4 has to stay. words.ALS has neither a number nor a point.
  for (const Case& c :
       {Case{"blank.ALS", "Area=20\r\n\r\n0.2\t0.8\r\n", false}, {"words.ALS", "Area=x\nno point\n", false}}) {
    EXPECT_FALSE(SAlphaSFaceKind::ImportReference(*page, type, CFileSpec(Write(c.file, c.text).u16string())));
    EXPECT_EQ(type.GetReferencePoints(), (std::vector<CHVPoint>{{0.3, 0.6}})) << c.file;
    EXPECT_EQ(type.GetReferenceAreaValue(), 4.0);
    EXPECT_EQ(type.GetReferenceName(), CStr(u"old"));
    EXPECT_FALSE(page->IsModified());
  }
  EXPECT_FALSE(SAlphaSFaceKind::ImportReference(*page, type, CFileSpec((folder.Path() / "none.ALS").u16string())));
  EXPECT_EQ(type.GetReferenceName(), CStr(u"old"));

  const std::filesystem::path good = Write("good.ALS", "Area=12.5\r\n0.1\t0.5\r\n0.4\t1\r\n");
  ASSERT_TRUE(SAlphaSFaceKind::ImportReference(*page, type, CFileSpec(good.u16string())));
  EXPECT_EQ(type.GetReferencePoints(), (std::vector<CHVPoint>{{0.1, 0.5}, {0.4, 1.0}}));
  EXPECT_EQ(type.GetReferenceAreaValue(), 12.5);
  // The reference is named by the full path of the file, and the page's name field shows the same
  // text.
  EXPECT_EQ(type.GetReferenceName(), CStr(good.u16string()));
  EXPECT_EQ(s.GetWindowText(Item(SAlphaSFaceKind::kReferenceName)), good.u16string());
  EXPECT_TRUE(page->IsModified());
  // Nothing here calls FillGrid, so the import itself must have refilled the grid.
  ExpectNear(Shown(*FindAlphaSTable(*page)), type.GetReferencePoints(), "imported");

  const std::filesystem::path out = folder.Path() / "out.ALS";
  // The export gives back the imported bytes, with 1.0 written as "1".
  ASSERT_TRUE(SAlphaSFaceKind::ExportReference(type, CFileSpec(out.u16string())));
  std::ifstream in(out, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            "Area=12.5\r\n0.1\t0.5\r\n0.4\t1\r\n");
}

}  // namespace alphas_faces_test
