/*
 * Checks the pressure table grid against the table it edits: cell text and input, row commands,
 * column fills and the read-only state. Tests set up the conditions' own pressure table, open an
 * editor on it and drive the grid by row and column, then read the points back from the same
 * table. Stored targets are relative, so the absolute form converts both when showing and when
 * committing a cell. The last test takes the lock from a hub that has a status holder joined under
 * the editor's file.
 */
#include <vector>

#include <gtest/gtest.h>

#include "../ConditionsFixtures.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/editors/tables/GasAdsPressTableEditor.h"
#include "conditions/editors/tables/PTable.h"
#include "conditions/editors/tables/PTableColumnEditor.h"
#include "conditions/pressure/PressureTable.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "persistence/files/HVIHub.h"

namespace win = platform::win;

namespace {

class GasAdsPressTableEditorTest : public testsupport::MainWindowTest {
 protected:
  void TearDown() override {
    if (editor) s.DestroyWindow(editor->GetSafeHwnd());
    MainWindowTest::TearDown();
  }
  void Open(const CFileSpec& file = CFileSpec()) {
    editor = new CGasAdsPressTableEditor(CGasAdsPressTableEditor::kTemplateId, &conditions.GetPressureTable(), main,
                                         file, &conditions);
  }
  CPressureTable& Table() { return conditions.GetPressureTable(); }
  // Value 1 of a point is its target, the quantity that the grid shows in column 4.
  void SetTargets(const std::vector<double>& targets) {
    Table().RemoveAll();
    for (double t : targets) {
      CPressureData point;
      point.SetValue(1, t);
      Table().Add(point);
    }
  }
  template <typename N>
  static CStr Shown(double value) {
    CStr text = N(value).FormatForField();
    return text.Trim();
  }

  conditionstest::CStubSubset subset{{1028, 1046}};
  CGasAdsAnalysisCond conditions{&subset};
  CGasAdsPressTableEditor* editor = nullptr;  // deleted with its window
};

TEST_F(GasAdsPressTableEditorTest, TheGridShowsTheTargetsInTheOwnersPressureForm) {
  SetTargets({0.05, 0.3});
  Table().PointAt(1)->SetStepStart(0.1);
  Open();
  CPTable* grid = editor->GetGrid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetGridMode(), CPTable::kOwnerGridMode);
  ASSERT_TRUE(grid->HasPerPointDosing());
  ASSERT_EQ(grid->GetDataRowCount(), 2);
  ASSERT_EQ(grid->GetDataColumnCount(), 5);  // start, increment, dose, interval, target
  EXPECT_EQ(grid->GetCellText(1, 4), Shown<DPressureRel>(0.3));
  EXPECT_EQ(grid->GetCellText(1, 0), Shown<DPressureRel>(0.1));

  // Absolute pressures are shown and taken in mmHg and stored as a thousandth.
  conditions.SetAbsolutePressure(true);
  // Changing the conditions does not by itself go through the editor, so it is told here before
  // the cells are read. The stored 0.3 then shows as 300 mmHg, and a typed 500 is stored as 0.5.
  editor->UpdateButtons(true);
  EXPECT_EQ(grid->GetCellText(1, 4), Shown<DPressureAbs>(300.0));
  EXPECT_TRUE(grid->CommitCellText(0, 4, Shown<DPressureAbs>(500.0)));
  EXPECT_DOUBLE_EQ(Table().GetPoint(0).GetValue(1), 0.5);
  // A refused commit must leave the point alone: after 2000 and after the letter the stored target
  // is still 0.5.
  EXPECT_FALSE(grid->CommitCellText(0, 4, Shown<DPressureAbs>(2000.0)));  // above the range
  EXPECT_FALSE(grid->CommitCellText(0, 4, CStr(u"x")));
  EXPECT_DOUBLE_EQ(Table().GetPoint(0).GetValue(1), 0.5);
  EXPECT_TRUE(grid->CommitCellText(0, 3, CStr(u"45")));
  EXPECT_EQ(Table().GetPoint(0).GetEquilibrationInterval(), 45);
  EXPECT_FALSE(grid->CommitCellText(0, 3, CStr(u"0")));
}

TEST_F(GasAdsPressTableEditorTest, RowsKeepOneTargetAndNewRowsTakeTheirNeighbour) {
  SetTargets({0.2});
  Open();
  CPTable* grid = editor->GetGrid();
  EXPECT_FALSE(grid->DeleteRow(0));
  ASSERT_TRUE(grid->AppendRow());
  // The append copied the neighbour, giving {0.2, 0.2}. Inserting at row 0 has no earlier row to
  // copy, so the new first target is 1e-9 and the table becomes {1e-9, 0.2, 0.2}.
  ASSERT_TRUE(grid->InsertRow(0));
  ASSERT_EQ(Table().GetCount(), 3u);
  EXPECT_EQ(Table().GetPoint(0).GetValue(1), 1e-9);  // nothing before the first
  EXPECT_EQ(Table().GetPoint(2).GetValue(1), 0.2);
  EXPECT_EQ(Table().GetPoint(2).GetEquilibrationInterval(), CPressureData::kDefaultInterval);
  EXPECT_TRUE(grid->DeleteRow(0));
  EXPECT_EQ(grid->GetDataRowCount(), 2);
  // Clearing follows the same rule as the refused delete above: one row stays, reset to the
  // starting values.
  grid->ClearRows();
  ASSERT_EQ(Table().GetCount(), 1u);
  EXPECT_EQ(Table().GetPoint(0).GetValue(1), 1e-9);
  EXPECT_EQ(Table().GetPoint(0).GetValue(3), 1e-5);
}

TEST_F(GasAdsPressTableEditorTest, AColumnTakesOneValueInItsSelectedCellsOrEveryRow) {
  SetTargets({0.1, 0.2, 0.3});
  for (uint32_t i = 0; i < 3; ++i) Table().PointAt(i)->SetDoseIncrement(2.0);
  Open();
  CPTable* grid = editor->GetGrid();
  ASSERT_EQ(grid->ColumnKind(2), CPTable::kDose);
  // No cell selected: the clicked one is cleared; then the whole column.
  EXPECT_TRUE(grid->RunFillCommand(CPTable::kClearSelected, 1, 2));
  // The fallback touches just the clicked row 1; row 0 keeps its 2.0 until the whole column is
  // cleared.
  EXPECT_EQ(Table().GetPoint(1).GetDoseIncrement(), 0.0);
  EXPECT_EQ(Table().GetPoint(0).GetDoseIncrement(), 2.0);
  EXPECT_TRUE(grid->RunFillCommand(CPTable::kClearAll, 0, 2));
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Table().GetPoint(i).GetDoseIncrement(), 0.0);
  EXPECT_TRUE(grid->GetCellText(0, 2).IsEmpty());  // a zero dose shows blank
  // A value asked in the column editor (template 1370) goes into every row.
  std::u16string prompt;
  testsupport::InputScript script;
  // Runs while RunFillCommand has the column editor open, so it is queued and installed before
  // that call. The prompt is copied out here because the dialog is gone by the time it is
  // compared.
  script.Then([&](win::Hwnd d) {
    prompt = s.GetWindowText(s.GetDlgItem(d, CPTableColumnEditor::kPromptId));
    s.SetWindowText(s.GetDlgItem(d, CPTableColumnEditor::kValueId), u"30");
    s.SendMessage(d, win::WM_COMMAND, win::IDOK, 0);
  });
  script.Install();
  EXPECT_TRUE(grid->RunFillCommand(CPTable::kFillAll, 0, 3));
  // The script is a local of this test, so the input driver is cleared before it goes out of
  // scope.
  s.SetInputDriver(nullptr);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Table().GetPoint(i).GetEquilibrationInterval(), 30);
  EXPECT_EQ(prompt, CStr::CStrFromId(8246).Text());
  // The target column has no fill.
  EXPECT_FALSE(grid->RunFillCommand(CPTable::kClearAll, 0, 4));
}

TEST_F(GasAdsPressTableEditorTest, TheHubStateMakesTheTableReadOnly) {
  const CFileSpec file(CStr(u"/data/t.ANC"));
  struct SCase {
    uint16_t status;
    bool readOnly;
  } cases[] = {{1, true}, {2, false}, {4, true}, {3, false}};  // an answer of 2 counts as 8
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.status);
    // Each case gets its own hub and holder, so one status cannot affect the next. They are joined
    // before Open because the lock is expected as soon as the editor exists, and the window is
    // destroyed before they go out of scope.
    CHVIHub hub;
    conditionstest::CStatusHolder holder;
    holder.status = c.status;
    hub.JoinSubset(&holder, 0, file, kHVIReading);
    Open(file);
    EXPECT_EQ(editor->GetGrid()->IsLocked(), c.readOnly);
    // An explicit call overrides the hub: the grid unlocks although the holder's status has not
    // changed.
    editor->SetReadOnly(false);
    EXPECT_FALSE(editor->GetGrid()->IsLocked());
    s.DestroyWindow(editor->GetSafeHwnd());
    editor = nullptr;
  }
}

}  // namespace
