/*
 * Checks the point table behind the thickness curve editor without any window: row operations, the
 * limits for an edited cell, and reading and writing of curve files. The table works on the
 * equation it was built with, so tests fill the equation and then call the table. It never ends up
 * without rows, since emptying it puts back a floor point. Refused operations and file errors go
 * to a fake log, where the tests look for their boxes.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/UserDefinedEquation.h"
#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "reports/editors/tcurve/TCurveTable.h"

namespace {

using TPoints = std::vector<STCurvePoint>;

class TCurveTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserMessagesForTest();
    InstallApplicationLog(std::make_unique<CFakeLogUI>(m_record));
  }
  void TearDown() override { ResetUserMessagesForTest(); }
  // Writes to the equation behind the table's back and does not refresh it. The table therefore
  // has to work from the equation's current points at its next call.
  void Fill(const TPoints& points) {
    m_equation.ClearPoints();
    for (const STCurvePoint& p : points) m_equation.AddPoint(p.p, p.t);
  }

  std::shared_ptr<SFakeLogRecord> m_record = std::make_shared<SFakeLogRecord>();
  UserDefinedEquation m_equation;
  // Built from m_equation, so it has to stay declared after it.
  CTCurveTable m_table{m_equation};
};

TEST_F(TCurveTableTest, RowOperations) {
  m_equation.ClearPoints();
  // The floor point is expected after Refresh, as ClearPoints acts on the equation alone.
  m_table.Refresh();
  EXPECT_EQ(m_table.Points(), (TPoints{CTCurveTable::kFloor})) << "an empty table keeps the floor point";

  Fill({{0.1, 3.0}});
  ASSERT_TRUE(m_table.AppendRow());
  // A single point has no step to continue, so both its values are doubled: (0.1, 3.0) gives (0.2,
  // 6.0).
  EXPECT_EQ(m_table.Points().back(), (STCurvePoint{0.2, 6.0}));
  Fill({{0.1, 3.0}, {0.2, 4.0}});
  ASSERT_TRUE(m_table.AppendRow());
  // From two rows on, the last step is repeated: 0.2 + 0.1 and 4.0 + 1.0. The pressure sum is not
  // exactly 0.3 in binary, which is why the values are compared with a tolerance.
  EXPECT_DOUBLE_EQ(m_table.Points().back().p, 0.3);
  EXPECT_DOUBLE_EQ(m_table.Points().back().t, 5.0);

  Fill({{0.1, 3.0}});
  ASSERT_TRUE(m_table.InsertRow(0));
  // A row inserted at the top lies halfway between the floor and the old first row: (0.1 + 1e-9) /
  // 2 for the pressure and (3.0 + 0.001) / 2 = 1.5005 for the thickness.
  EXPECT_DOUBLE_EQ(m_table.Points()[0].p, 0.05 + 5e-10);
  EXPECT_DOUBLE_EQ(m_table.Points()[0].t, 1.5005);

  Fill({CTCurveTable::kFloor, {0.1, 3}});
  // The first row already is the floor point, so there is no room below it. The refusal is
  // reported and names the lower limit.
  EXPECT_FALSE(m_table.InsertRow(0));
  ASSERT_EQ(m_record->boxes.size(), 1U);
  EXPECT_NE(m_record->boxes[0].text.FindText(u"1e-09"), -1) << m_record->boxes[0].text.ToUtf8();
  EXPECT_EQ(m_table.Points().size(), 2U);

  EXPECT_TRUE(m_table.DeleteRow(0));
  EXPECT_FALSE(m_table.DeleteRow(0)) << "the last row stays";
  EXPECT_TRUE(m_table.ClearRows());
  EXPECT_EQ(m_table.Points(), (TPoints{CTCurveTable::kFloor}));
}

TEST_F(TCurveTableTest, EditedCellsKeepTheColumnsOrder) {
  Fill({{0.1, 3.0}, {0.5, 6.0}});
  EXPECT_TRUE(m_table.ValidateCell(1, 0, 1.0)) << "relative pressure 1 in the last row";
  EXPECT_FALSE(m_table.ValidateCell(1, 1, 100.0)) << "thickness 100 is not";
  EXPECT_TRUE(m_table.ValidateCell(0, 0, 0.7)) << "row 0 may pass row 1";
  EXPECT_TRUE(m_table.ValidateCell(1, 1, 50));
  // Three rows are needed here, as only a middle row has a neighbour on both sides. In row 1 the
  // pressure has to lie between 0.1 and 0.5 and the thickness between 3.0 and 6.0.
  Fill({{0.1, 3.0}, {0.3, 5.0}, {0.5, 6.0}});
  EXPECT_FALSE(m_table.ValidateCell(1, 0, 0.05)) << "a middle row stays between its neighbours";
  EXPECT_FALSE(m_table.ValidateCell(1, 1, 6.5));
  EXPECT_TRUE(m_table.ValidateCell(1, 0, 0.2));
}

TEST(TCurveFileTest, LinesGiveTheirFirstTwoNumbersInRange) {
  const std::string file =
      "0.35,4.2\r\n"
      "0.35 4.2 words\n"
      "1.0\t5\n"  // P/Po of 1
      "0.5 0\n"   // thickness 0
      "heading\n"
      "0.6\n" +
      std::string(1200, ' ') +
      "\n"  // a line over 999 characters does not end the reading
      "0.7\t8.5";
  // Equal points are both kept, so reading neither sorts nor removes duplicates. The last line
  // counts although no line end follows it.
  EXPECT_EQ(ReadTCurvePoints(file), (TPoints{{0.35, 4.2}, {0.35, 4.2}, {0.7, 8.5}}));
}

TEST_F(TCurveTableTest, ExportReimportsToSixDigitsAndFailuresAreReported) {
  testsupport::TempFolder folder("tcurve-");
  Fill({{0.123456789, 3.14159265}, {0.5, 12.75}, {1.0, 20}});
  const CStr path = CStr::FromUtf8((folder.Path() / "curve.thk").string());
  ASSERT_EQ(m_table.ExportFile(path), 1);
  // Opened in binary so that the line ends are compared exactly as written.
  std::ifstream in((folder.Path() / "curve.thk").string(), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(bytes, "0.123457\t3.14159\r\n0.5\t12.75\r\n1\t20\r\n");

  // A second equation receives the import, so points left in the first one cannot make the check
  // pass.
  UserDefinedEquation other;
  CTCurveTable reread(other);
  ASSERT_TRUE(reread.ImportFile(path));
  EXPECT_EQ(reread.Points(), (TPoints{{0.123457, 3.14159}, {0.5, 12.75}})) << "P/Po 1 is skipped";

  // The folder "no" does not exist, so the same path fails for writing as well as for reading.
  // Each failure adds one box.
  const CStr missing = CStr::FromUtf8((folder.Path() / "no" / "curve.thk").string());
  EXPECT_EQ(m_table.ExportFile(missing), 0);
  EXPECT_FALSE(reread.ImportFile(missing));
  ASSERT_EQ(m_record->boxes.size(), 2U);
  EXPECT_NE(m_record->boxes[0].text.FindText(missing), -1);
  EXPECT_EQ(reread.Points().size(), 2U) << "a failed import leaves the table";

  // Text that was read but holds no point does replace the table, leaving the floor point. That
  // differs from a file that cannot be opened.
  reread.Import("nothing usable\n");
  EXPECT_EQ(reread.Points(), (TPoints{CTCurveTable::kFloor}));
}

}  // namespace
