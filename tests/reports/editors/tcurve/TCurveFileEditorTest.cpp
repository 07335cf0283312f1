/*
 * Runs the editor of a user-defined thickness table in a real window and checks three places
 * together: the grid, the equation's pressure and thickness arrays, and the opener's change count.
 * Cell texts are committed through the grid, and the results are read back from the equation. The
 * fixture owns the equation and a fake message log, so an import that fails can be recognised by
 * its recorded box. Open must be called before a test uses the editor.
 */
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "calc/UserDefinedEquation.h"
#include "common/FakeLogUI.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "reports/editors/tcurve/TCurveFileEditor.h"

namespace {

// An opening editor that counts the changes it is told of.
class COpener : public CHVEditor {
 public:
  explicit COpener(platform::win::Hwnd parent)
      : CHVEditor(CTCurveFileEditor::kTemplateId, nullptr, nullptr, CFileSpec(), {}, parent) {}
  void OnHostedEditorChanged() override { ++changes; }
  int changes = 0;
};

class TCurveFileEditorTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Messages are reset before the fake log is installed, so each test starts with an empty
    // record and finds only its own boxes in it.
    ResetUserMessagesForTest();
    InstallApplicationLog(std::make_unique<CFakeLogUI>(m_record));
    m_equation.ClearPoints();
    m_opener = new COpener(main);
  }
  // The equation is a member of the fixture and so outlives both windows, which are destroyed
  // here, the editor before its opener.
  void TearDown() override {
    if (m_editor) s.DestroyWindow(m_editor->GetSafeHwnd());
    s.DestroyWindow(m_opener->GetSafeHwnd());
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  CTCurveFileEditor& Open() {
    m_editor = new CTCurveFileEditor(m_equation, main, CStr(u"opener's"), CFileSpec(), m_opener);
    return *m_editor;
  }
  // Builds cell text as a field would show it, by way of the typed number N, and trims the
  // padding. The tests thus need not assume in which unit or with how many decimals the grid
  // expects its input.
  template <typename N>
  static CStr Shown(double value) {
    N number(value);
    CStr text = number.FormatForField();
    return text.Trim();
  }
  // P and T read the equation itself, so a change that only reached the grid would be noticed.
  double P(int row) const { return m_equation.GetTablePressures()[static_cast<uint32_t>(row)]; }
  double T(int row) const { return m_equation.GetTableThicknesses()[static_cast<uint32_t>(row)]; }

  testsupport::TempFolder m_folder{"tcurve-editor-"};
  std::shared_ptr<SFakeLogRecord> m_record = std::make_shared<SFakeLogRecord>();
  UserDefinedEquation m_equation;
  COpener* m_opener = nullptr;
  CTCurveFileEditor* m_editor = nullptr;
};

TEST_F(TCurveFileEditorTest, AnEmptyTableShowsTheFloorPointAndEachEditTellsTheOpener) {
  CTCurveFileEditor& editor = Open();
  CTCurveGrid& grid = *editor.GetGrid();
  ASSERT_EQ(grid.GetDataRowCount(), 1);
  EXPECT_DOUBLE_EQ(P(0), 1e-9);
  EXPECT_DOUBLE_EQ(T(0), 0.001);
  const int before = m_opener->changes;

  // The single floor row is overwritten with 0.1 and 3.0, which gives the append below something
  // to work from.
  ASSERT_TRUE(grid.CommitCellText(0, 0, Shown<DPressureRel>(0.1)));
  ASSERT_TRUE(grid.CommitCellText(0, 1, Shown<DThickness>(3.0)));
  ASSERT_TRUE(grid.AppendRow());
  EXPECT_EQ(grid.GetDataRowCount(), 2);
  // With one row only, the appended row doubles it: 0.1 becomes 0.2 and 3.0 becomes 6.0. The
  // tolerance allows for the rounding of values that were passed as text.
  EXPECT_NEAR(P(1), 0.2, 1e-6);
  EXPECT_NEAR(T(1), 6.0, 1e-6);
  // The order of a column holds: a thickness in row 1 below that of row 0 is refused.
  EXPECT_FALSE(grid.CommitCellText(1, 1, Shown<DThickness>(2.0)));
  EXPECT_FALSE(grid.CommitCellText(1, 0, CStr(u"abc")));
  ASSERT_TRUE(grid.DeleteRow(0));
  // One row is left after the first deletion, and a table does not give up its last row.
  EXPECT_FALSE(grid.DeleteRow(0));
  // Two committed cells, one appended row and one deleted row make four. The two refused texts and
  // the refused deletion are not reported.
  EXPECT_EQ(m_opener->changes - before, 4);
  EXPECT_TRUE(editor.IsModified());
  EXPECT_EQ(editor.GetOpenerText(), CStr(u"opener's"));
}

TEST_F(TCurveFileEditorTest, AnImportReplacesTheTableAndNamesItAfterTheFile) {
  const std::filesystem::path path = m_folder.Path() / "curve.thk";
  std::ofstream(path) << "0.35,4.2\n0.5 5 words\n1.0 6\n";
  CTCurveFileEditor& editor = Open();
  ASSERT_TRUE(editor.ImportFrom(CFileSpec(CStr::FromUtf8(path.string()))));
  // The third line has a pressure of 1.0 and is left out, so three lines give two rows. A comma
  // and a space both separate the numbers, and words after them are ignored.
  EXPECT_EQ(editor.GetGrid()->GetDataRowCount(), 2);
  EXPECT_DOUBLE_EQ(P(1), 0.5);
  EXPECT_EQ(m_equation.GetName(), CFileSpec(CStr::FromUtf8(path.string())).GetCompactPath(54));
  EXPECT_EQ(s.GetWindowText(s.GetDlgItem(editor.GetSafeHwnd(), CTCurveFileEditor::kName)), m_equation.GetName().Text());

  EXPECT_FALSE(editor.ImportFrom(CFileSpec(CStr::FromUtf8((m_folder.Path() / "missing.thk").string()))));
  // Exactly one box also shows that the successful import before it reported nothing.
  EXPECT_EQ(m_record->boxes.size(), 1U);
  EXPECT_EQ(editor.GetGrid()->GetDataRowCount(), 2);
}

}  // namespace
