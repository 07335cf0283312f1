/*
 * Checks the degas step grid on a small host editor: the row limits, the parsing and clamping of
 * cell text, and the columns shown for a kind of table. The fixture owns the table and the grid
 * edits it in place, so the tests change rows or cells through the grid and read the outcome from
 * the table. Where a test needs another table content or kind, it sets that before Open, because
 * the grid is built from the table there.
 */
#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "conditions/editors/tables/DegasTableEditor.h"
#include "conditions/parts/DegasTable.h"
#include "ui/editors/Editor.h"

namespace {

// The step grid on the heating-mantle preparation template, hosted as the preparation page hosts it.
class CStepsHost : public CHVEditor {
 public:
  static constexpr uint32_t kTemplateId = 5482;
  CStepsHost(CDegasTable& table, platform::win::Hwnd parent)
      : CHVEditor(kTemplateId, nullptr, &table, CFileSpec(), {}, parent),
        grid(new CDegasTableEditor(this, CDegasTableEditor::kGridId, table)) {
    grid->AttachButtons(2162, 2164, 2163, 2160);
    AttachFields();
    RefreshFields();
  }
  CDegasTableEditor* grid;  // owned as a sub-editor
};

class DegasTableEditorTest : public testsupport::MainWindowTest {
 protected:
  // The window goes first, while the table its grid edits is still a live member.
  void TearDown() override {
    if (host) s.DestroyWindow(host->GetSafeHwnd());
    MainWindowTest::TearDown();
  }
  void Open() { host = new CStepsHost(table, main); }

  CDegasTable table{3};
  CStepsHost* host = nullptr;
};

TEST_F(DegasTableEditorTest, AnEmptyTableShowsOneDefaultStepAndRowsStayBetweenOneAndFive) {
  table.Empty();
  Open();
  CDegasTableEditor* grid = host->grid;
  ASSERT_EQ(table.GetCount(), 1);
  EXPECT_EQ(grid->GetDataRowCount(), 1);
  EXPECT_EQ(table.GetEntry(0)->m_soakTemperature.GetValue(), 30.0);
  EXPECT_EQ(table.GetEntry(0)->m_mantleRate.GetValue(), 10.0);
  EXPECT_EQ(table.GetEntry(0)->m_soakTime.GetValue(), 10);
  EXPECT_EQ(grid->GetGrid()->GetColumnCount(), 4);
  EXPECT_FALSE(grid->DeleteRow(0));
  while (table.GetCount() < CDegasTable::kMaxSteps) ASSERT_TRUE(grid->AppendRow());
  EXPECT_FALSE(grid->AppendRow());
  EXPECT_FALSE(grid->InsertRow(1));
  EXPECT_EQ(grid->GetDataRowCount(), 5);
  // Clearing has the same floor as deleting: one step remains.
  grid->ClearRows();
  EXPECT_EQ(table.GetCount(), 1);
  grid->FillGrid();
  EXPECT_EQ(grid->GetGrid()->GetColumnCount(), 4);  // a repeated set-up adds no column
}

TEST_F(DegasTableEditorTest, EditsParseClampAndStoreIntoTheKindsRate) {
  Open();
  CDegasTableEditor* grid = host->grid;
  // Out of range is not an error: 5000 is taken and stored as 450, whereas text that is no number,
  // such as x, is refused.
  EXPECT_TRUE(grid->CommitCellText(0, 0, CStr(u"5000")));  // above the range in any unit
  EXPECT_EQ(table.GetEntry(0)->m_soakTemperature.GetValue(), 450.0);
  EXPECT_TRUE(grid->CommitCellText(0, 1, CStr(u"2.5")));
  EXPECT_EQ(table.GetEntry(0)->m_mantleRate.GetValue(), 2.5);
  // Only one of the two rates is written; this one keeps its 10.0.
  EXPECT_EQ(table.GetEntry(0)->m_preparationUnitRate.GetValue(), 10.0);
  EXPECT_TRUE(grid->CommitCellText(0, 2, CStr(u"90")));
  EXPECT_EQ(table.GetEntry(0)->m_soakTime.GetValue(), 90);
  EXPECT_FALSE(grid->CommitCellText(0, 2, CStr(u"x")));
  EXPECT_FALSE(grid->CommitCellText(3, 0, CStr(u"100")));  // no such step
}

TEST_F(DegasTableEditorTest, AKindWithoutRampRateShowsOnlyTheSoakTemperature) {
  table.SetKind(7);
  Open();
  EXPECT_EQ(host->grid->GetGrid()->GetColumnCount(), 2);
  // Two grid columns instead of four leave just data column 0, so column 1 takes no text.
  EXPECT_FALSE(host->grid->CommitCellText(0, 1, CStr(u"5")));
}

}  // namespace
