#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "gas/editors/PSatTableEditor.h"
#include "gas/po/PsatVsTDC.h"

namespace {

namespace win = platform::win;

class PSatTableEditorTest : public testsupport::MainWindowTest {
 protected:
  void TearDown() override {
    if (editor) s.DestroyWindow(editor->GetSafeHwnd());  // deletes the editor
    MainWindowTest::TearDown();
  }
  // The text of a value as the cell shows it, in the current display unit.
  template <typename N>
  static CStr Shown(double value) {
    N number(value);
    CStr text = number.FormatForField();
    return text.Trim();
  }

  CPsatVsTDC table;
  PSatTableEditor* editor = nullptr;
};

}  // namespace

TEST_F(PSatTableEditorTest, RowsStayBetweenTwoAndTenAndPressuresAscend) {
  table.Clear();
  table.Add(100, 70);
  editor = new PSatTableEditor(table, main, CStr(u"N2"), CFileSpec());
  EXPECT_EQ(s.GetWindowText(editor->GetSafeHwnd()), u"Saturation Pressure Table - N2");
  CPSatVTTable* grid = editor->GetTable();
  ASSERT_NE(grid, nullptr);
  // A table of one point is given a second one.
  ASSERT_EQ(table.Count(), 2u);
  EXPECT_DOUBLE_EQ(table.GetPressureAt(1), 100.1);
  EXPECT_EQ(grid->GetDataRowCount(), 2);
  while (table.Count() < 10) ASSERT_TRUE(grid->AppendRow());
  EXPECT_FALSE(grid->AppendRow());
  EXPECT_FALSE(grid->InsertRow(3));
  EXPECT_EQ(grid->GetDataRowCount(), 10);
  while (table.Count() > 2) ASSERT_TRUE(grid->DeleteRow(0));
  EXPECT_FALSE(grid->DeleteRow(0));

  table.SetPressureAt(0, 100);
  table.SetPressureAt(1, 700);
  const double before = table.GetPressureAt(0);
  EXPECT_FALSE(grid->CommitCellText(0, 0, Shown<DPoPress>(800)));  // not below the next pressure
  EXPECT_DOUBLE_EQ(table.GetPressureAt(0), before);
  EXPECT_FALSE(grid->CommitCellText(0, 0, CStr(u"abc")));
  EXPECT_TRUE(grid->CommitCellText(0, 0, Shown<DPoPress>(400)));
  EXPECT_NEAR(table.GetPressureAt(0), 400, 0.01);
  EXPECT_FALSE(grid->CommitCellText(1, 0, Shown<DPoPress>(300)));  // not above the previous one
}

TEST(PSatVTTableTest, NewRowsExtendOrSplitTheirNeighbours) {
  CPsatVsT table;
  EXPECT_EQ(CPSatVTTable::DefaultPoint(table, 0), (NPsatVsT::SElement{0.1, 0}));
  table.Add(100, 70);
  EXPECT_EQ(CPSatVTTable::DefaultPoint(table, 1), (NPsatVsT::SElement{100.1, 70}));
  table.Add(300, 80);
  struct SCase {
    uint32_t index;
    NPsatVsT::SElement point;
  } cases[] = {{0, {0.1, 60}}, {1, {200, 75}}, {2, {500, 90}}};
  for (const SCase& c : cases) EXPECT_EQ(CPSatVTTable::DefaultPoint(table, c.index), c.point) << c.index;
  table.SetTemperatureAt(0, 10);  // 2 T0 - T1 below the minimum: half the first temperature
  EXPECT_DOUBLE_EQ(CPSatVTTable::DefaultPoint(table, 0).temperature, 5);
  table.SetTemperatureAt(1, 990);  // beyond the maximum: the maximum
  EXPECT_DOUBLE_EQ(CPSatVTTable::DefaultPoint(table, 2).temperature, 999);
}
