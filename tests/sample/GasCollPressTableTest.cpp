/*
 * Checks the table of collected points: its stored layouts, its counts, merging, the conversion of
 * point selections into report ranges, and the fillers that build it from imported records. The
 * points up to the adsorption count form the adsorption branch and the rest is desorption. Column
 * 0 holds the pressure and column 3 repeats it, column 1 is the relative pressure, column 2 the
 * quantity and column 4 the quantity per gram. A selection is a flag on a point, numbered by the
 * position of the report type in the table's list, so that list has to be set before flags are
 * used.
 */
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/RecordBytes.h"
#include "sample/collected/GasCollPressTable.h"
#include "sample/PythonFixture.h"

namespace {

using sampletest::kPythonHelpers;
using sampletest::PythonBytes;

// Returns the bytes that Write puts out, for comparison with a layout packed independently in
// Python. A failed write is reported, but the bytes written so far are still returned.
std::string Written(CDataContainer& record) {
  std::ostringstream out;
  EXPECT_TRUE(record.Write(out));
  return out.str();
}

TEST(GasCollPressTable, RecordsEqualTheLayoutOfEachVersion) {
  CGasCollPressTable table;
  table.SetPoint(0, 10.0, 1.5, 2, true);
  table.SetPoint(1, 20.0, 2.5, 4, true);
  table.SetEnteredType(1);
  // The layout is a version byte, the point table and then two 16-bit words: the adsorption count
  // 2 and the entered type 1.
  const std::string expected = PythonBytes(std::string(kPythonHelpers) + R"(
out += bytes([3]) + table([point([10.0, 0, 1.5, 10.0], 2), point([20.0, 0, 2.5, 20.0], 4)])
out += struct.pack('<HH', 2, 1)
)");
  ASSERT_FALSE(expected.empty()) << "python3 did not run";
  EXPECT_EQ(Written(table), expected);

  // Version 2 carries the range-selection switch; version 3 leaves it on.
  const std::string v2 = PythonBytes(std::string(kPythonHelpers) + R"(
out += bytes([2]) + table([point([5.0])]) + struct.pack('<HHH', 1, 0, 0)
)");
  // The closing words of the version 2 record are 1, 0, 0: one adsorption point, with entered type
  // and range selection both 0.
  CGasCollPressTable read;
  std::istringstream in2(v2);
  ASSERT_TRUE(read.Read(in2));
  EXPECT_FALSE(read.GetRangeSelection());
  EXPECT_EQ(read.GetAdsorptionCount(), 1);
  CGasCollPressTable current;
  std::istringstream in3(expected);
  ASSERT_TRUE(current.Read(in3));
  EXPECT_TRUE(current.GetRangeSelection());
  // Columns 0 to 2 and the minutes are stored; column 3 is the reduction's again.
  ASSERT_EQ(current.GetPointCount(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    const CPressureData& got = current.GetPointTable().GetPoint(i);
    const CPressureData& was = table.GetPointTable().GetPoint(i);
    for (int column : {0, 1, 2}) EXPECT_EQ(got.GetValue(column), was.GetValue(column)) << i;
    EXPECT_EQ(got.GetMinutes(), was.GetMinutes());
    EXPECT_EQ(got.GetValue(3), 0.0);
  }

  // A point table that fails stops the read; the record falls back to its defaults.
  std::istringstream bad(expected.substr(0, 40));
  // The table held two points from the read before, so a count of 0 shows that a failed read does
  // not leave the old points behind.
  EXPECT_FALSE(current.Read(bad));
  EXPECT_EQ(current.GetPointCount(), 0u);
}

TEST(GasCollPressTable, ReportAdsorptionCountAndSetPoint) {
  CGasCollPressTable table;
  EXPECT_EQ(table.GetReportAdsorptionCount(), 0);
  table.SetPoPointSwitch(true);
  EXPECT_EQ(table.GetReportAdsorptionCount(), 0);
  // With the switch on all five adsorption points count for reports; with it off the last one is
  // left out, which gives 4. The empty table above stays at 0 and does not go below it.
  for (uint32_t i = 0; i < 5; ++i) table.SetPoint(i, i, 0, 0, true);
  EXPECT_EQ(table.GetReportAdsorptionCount(), 5);
  table.SetPoPointSwitch(false);
  EXPECT_EQ(table.GetReportAdsorptionCount(), 4);

  // Setting point 7 in a table of five points fills the gap, so there are 7 + 1 = 8 points and as
  // many on the adsorption branch.
  EXPECT_EQ(table.SetPoint(7, 70.0, 7.0, 9, true), 8);
  EXPECT_EQ(table.GetPointCount(), 8u);
  EXPECT_EQ(table.GetAdsorptionCount(), 8);
  EXPECT_EQ(table.GetPointTable().GetPoint(7).GetValue(3), 70.0);
  // With false as the last argument the table ends at the point just set: index 2 leaves 3 points.
  // The result is still 8, the count before the cut.
  EXPECT_EQ(table.SetPoint(2, 1.0, 1.0, 0, false), 8);
  EXPECT_EQ(table.GetAdsorptionCount(), 3);
  EXPECT_EQ(table.GetPointCount(), 3u);
}

TEST(GasCollPressTable, PointsFromArraysNeedOneLengthAndASplitInside) {
  CGasCollPressTable table;
  // A count that fits none of the arrays, so that a refused call which touched it would show.
  table.SetAdsorptionCount(9);
  const std::vector<double> a = {1, 2, 3};
  // The last array has two values where the others have three, so nothing is taken over.
  table.SetPointsFromArrays(a, a, a, {1, 2}, 1);
  EXPECT_EQ(table.GetPointCount(), 0u);
  // The split is the index of the last adsorption point. With three points it may be at most 2, so
  // 3 is refused.
  table.SetPointsFromArrays(a, a, a, a, 3);
  EXPECT_EQ(table.GetPointCount(), 0u);
  EXPECT_EQ(table.GetAdsorptionCount(), 9);
  // The arrays go to columns 0 and 3, then 1, then 4, then 2. Split 1 puts points 0 and 1 on the
  // adsorption branch, a count of 2.
  table.SetPointsFromArrays(a, {0.1, 0.2, 0.3}, {4, 5, 6}, {7, 8, 9}, 1);
  ASSERT_EQ(table.GetPointCount(), 3u);
  EXPECT_EQ(table.GetAdsorptionCount(), 2);
  const CPressureData& p = table.GetPointTable().GetPoint(2);
  EXPECT_EQ(p.GetValue(0), 3.0);
  EXPECT_EQ(p.GetValue(3), 3.0);
  EXPECT_EQ(p.GetValue(1), 0.3);
  EXPECT_EQ(p.GetValue(4), 6.0);
  EXPECT_EQ(p.GetValue(2), 9.0);
}

TEST(GasCollPressTable, MergeStoredPointsAndFlags) {
  CGasCollPressTable stored;
  for (uint32_t i = 0; i < 4; ++i) stored.SetPoint(i, 10.0 * i, i, static_cast<uint16_t>(i), true);
  stored.GetPointTable().PointAt(1)->SetFlag(29, true);
  stored.GetPointTable().PointAt(1)->SetFlag(30, true);
  CGasCollPressTable mine;
  mine.SetPoint(0, 99.0, 99.0, 99, true);
  mine.SetPoint(1, 98.0, 98.0, 98, true);
  // The stored table has four points against two, so it is taken over, including the points both
  // tables have: point 1 changes from 98.0 to 10.0. A table with fewer points is refused below
  // with 0 and changes nothing.
  EXPECT_EQ(mine.MergeStoredPoints(stored), 1);
  EXPECT_EQ(mine.GetPointCount(), 4u);
  EXPECT_EQ(mine.GetAdsorptionCount(), 4);
  EXPECT_EQ(mine.GetPointTable().GetPoint(1).GetValue(0), 10.0);
  EXPECT_EQ(mine.GetPointTable().GetPoint(1).GetMinutes(), 1);

  // Of the two flags set on the stored point, 29 is carried over and 30 is not.
  mine.CopyPointFlags(stored);
  EXPECT_TRUE(mine.GetPointTable().GetPoint(1).IsFlagSet(29));
  EXPECT_FALSE(mine.GetPointTable().GetPoint(1).IsFlagSet(30));

  CGasCollPressTable shorter;
  shorter.SetPoint(0, 1, 1, 1, true);
  EXPECT_EQ(mine.MergeStoredPoints(shorter), 0);
  EXPECT_EQ(mine.GetPointCount(), 4u);
}

// A report type of a test that records what the conversion sets.
struct SRangeReport : CPointRangeReport {
  bool relative = true;
  // No conversion gives -5, so a limit that still has this value shows that SetRange was not
  // called.
  double lower = -5, upper = -5;
  std::map<int, double> values;
  bool IsRelative() const override { return relative; }
  void SetRange(double lo, double hi, bool) override {
    lower = lo;
    upper = hi;
  }
  void SetReportValue(int index, double value) override { values[index] = value; }
};

class ConvertPointSelections : public ::testing::Test {
 protected:
  // Ten rising relative pressures 0.05, 0.10, ... on the adsorption branch; report 103 on entry 0.
  void SetUp() override {
    // The order fixes the flag numbers: 103 is flag 0, 100 is flag 1 and 107 is flag 2. There is
    // no report object for 107, so the conversion also has to cope with a null report.
    table.GetPointTable().SetReportTypes({103, 100, 107});
    for (uint32_t i = 0; i < 10; ++i) {
      table.SetPoint(i, 40.0 * (i + 1), 0, 0, true);
      // SetPoint takes no relative pressure, so column 1 is filled separately.
      table.GetPointTable().PointAt(i)->SetValue(1, 0.05 * (i + 1));
    }
    table.SetPoPointSwitch(true);
  }
  void Select(int entry, std::initializer_list<uint32_t> points) {
    for (uint32_t i : points) table.GetPointTable().PointAt(i)->SetFlag(entry, true);
  }
  void Convert() {
    // count is asked first because operator[] on the map would create a report for 107. The final
    // true forces the conversion whatever version the table was stored in.
    table.ConvertPointSelections(
        [this](uint16_t type) -> CPointRangeReport* { return reports.count(type) ? &reports[type] : nullptr; }, true);
  }
  CGasCollPressTable table;
  std::map<uint16_t, SRangeReport> reports = {{103, {}}, {100, {}}};
};

TEST_F(ConvertPointSelections, SelectedRunBecomesARangeBetweenNeighbours) {
  Select(0, {3, 4, 5, 6});
  Convert();
  // Points 3 to 6 lie at 0.20 to 0.35 and their neighbours at 0.15 and 0.40, so the limits are
  // 0.175 and 0.375. The range now stands for the whole selection, and the flags are cleared.
  EXPECT_DOUBLE_EQ(reports[103].lower, (0.15 + 0.20) / 2);
  EXPECT_DOUBLE_EQ(reports[103].upper, (0.35 + 0.40) / 2);
  for (uint32_t i = 0; i < 10; ++i) EXPECT_FALSE(table.GetPointTable().GetPoint(i).IsFlagSet(0)) << i;
}

TEST_F(ConvertPointSelections, GapsInsideTheRangeAreMarkedAndNoSelectionCollapses) {
  Select(0, {0, 2});
  Convert();
  EXPECT_EQ(reports[103].lower, 0.0);  // the first candidate is selected
  EXPECT_DOUBLE_EQ(reports[103].upper, (0.15 + 0.20) / 2);
  // After the conversion a flag has the opposite meaning: point 1 lies inside the range but was
  // not selected, so it is marked as left out.
  EXPECT_TRUE(table.GetPointTable().GetPoint(1).IsFlagSet(0));
  EXPECT_FALSE(table.GetPointTable().GetPoint(0).IsFlagSet(0));

  // The flag left on point 1 would be read as a selection by the next conversion. With no flag at
  // all both limits become 1.0, or 1000.0 for a report in absolute pressure.
  for (uint32_t i = 0; i < 10; ++i) table.GetPointTable().PointAt(i)->SetFlag(0, false);
  Convert();
  EXPECT_EQ(reports[103].lower, 1.0);
  EXPECT_EQ(reports[103].upper, 1.0);

  reports[103].relative = false;
  Convert();
  EXPECT_EQ(reports[103].lower, 1000.0);
}

TEST_F(ConvertPointSelections, SummaryTakesTheLastSelectedPointsAndOffSwitchFollowsMarks) {
  // Points 0 to 7 are adsorption, 8 and 9 desorption. Of the selected 2 and 5 the later one gives
  // value 0 as 0.05 * 6 = 0.30, and point 8 gives value 1 as 0.05 * 9 = 0.45.
  table.SetAdsorptionCount(8);
  Select(1, {2, 5, 8});
  table.GetPointTable().PointAt(4)->SetMark(1);
  Convert();
  EXPECT_DOUBLE_EQ(reports[100].values[0], 0.30);
  EXPECT_DOUBLE_EQ(reports[100].values[1], 0.45);
  EXPECT_EQ(reports[100].upper, 1.0);
  EXPECT_FALSE(table.GetPointTable().GetPoint(5).IsFlagSet(1));

  // With range selection off the flags are rewritten from the marks, so the one marked point, 4,
  // ends up flagged.
  table.SetRangeSelection(false);
  Convert();
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(table.GetPointTable().GetPoint(i).IsFlagSet(1), i == 4) << i;

  // Without the force switch a table stored in version 2 or later stays as it is.
  table.SetStoredVersion(3);
  // Taking the mark away would clear the flag if the conversion ran, so the flag that remains
  // proves that it was skipped.
  table.GetPointTable().PointAt(4)->SetMark(0);
  table.ConvertPointSelections([this](uint16_t) { return &reports[100]; }, false);
  EXPECT_TRUE(table.GetPointTable().GetPoint(4).IsFlagSet(1));
}

using conditionstest::CRecordBytes;

TEST(GasCollPressTableFillers, OlderRecordsDivideByMassAndStayInsideTheirArrays) {
  CRecordBytes record(3072);
  record.Byte(0, 3);
  // The mass divides the quantity at 1754: 6.0 / 0.5 = 12.0 per gram. The pressures pass through
  // unchanged, as byte 0 says the data were measured.
  record.F32(193, 0.5f);
  record.U16(1746, 2);
  record.U16(1748, 1);
  record.F32(745, 10.0f);
  record.F32(749, 20.0f);
  record.F32(1750, 4.0f);
  record.F32(1754, 6.0f);
  record.U16(2552, 7);
  CGasCollPressTable table;
  table.FillFromK601K605Record(record.Block(), 760.0);
  ASSERT_EQ(table.GetPointCount(), 2u);
  EXPECT_EQ(table.GetAdsorptionCount(), 1);
  const CPressureData& p = table.GetPointTable().GetPoint(1);
  EXPECT_EQ(p.GetValue(0), 20.0);
  EXPECT_EQ(p.GetValue(3), 20.0);
  EXPECT_EQ(p.GetValue(4), 12.0);
  EXPECT_EQ(p.GetMinutes(), 7);

  // Entered data hold relative pressures; a mass not above 0 gives no quantity per gram.
  record.Byte(0, 4);
  record.F32(193, 0.0f);
  table.SetEnteredType(1);
  // The 10.0 at 745 now counts as a relative pressure and is multiplied by the second argument:
  // 10.0 * 750.0 = 7500.0. The mass of 0 gives a quantity of 0.0 without a division.
  table.FillFromK601K605Record(record.Block(), 750.0);
  EXPECT_EQ(table.GetPointTable().GetPoint(0).GetValue(0), 7500.0);
  EXPECT_EQ(table.GetPointTable().GetPoint(0).GetValue(4), 0.0);
  EXPECT_EQ(table.GetEnteredType(), 0);

  // Counts beyond the arrays are cut at their capacity.
  record.U16(1746, 65535);
  record.U16(1748, 65535);
  table.FillFromK606Record(record.Block());
  EXPECT_EQ(table.GetPointCount(), CGasCollPressTable::kOlderCapacity);
  EXPECT_EQ(table.GetAdsorptionCount(), CGasCollPressTable::kOlderCapacity);
  record.U16(1739, 300);
  table.FillFromK609Record(record.Block(), 1.0);
  EXPECT_EQ(table.GetAdsorptionCount(), CGasCollPressTable::kOlderCapacity);
}

TEST(GasCollPressTableFillers, KvxAdsorptionEndsWhereBothPressureAndQuantityFall) {
  CRecordBytes record(19604);
  // The mass of 2.0 turns the 20 of point 1 into 10 per gram. Point 3 is the first where both
  // values fall, 150 to 120 and 21 to 15, so three points belong to adsorption.
  record.F32(8520, 2.0f);
  record.U16(8600, 4);
  const float p[] = {100, 200, 150, 120};
  const float q[] = {10, 20, 21, 15};
  for (int i = 0; i < 4; ++i) {
    record.F32(8604 + 4 * i, p[i]);
    record.F32(12604 + 4 * i, q[i]);
  }
  record.U16(16606, 3);
  CGasCollPressTable table;
  table.FillFromKvxRecord(record.Block());
  ASSERT_EQ(table.GetPointCount(), 4u);
  EXPECT_EQ(table.GetAdsorptionCount(), 3);  // point 2 has a lower pressure but more gas
  EXPECT_EQ(table.GetPointTable().GetPoint(1).GetValue(4), 10.0);
  EXPECT_EQ(table.GetPointTable().GetPoint(1).GetMinutes(), 3);

  // The pressures start at 8604 and the quantities at 12604, which leaves room for 1000 floats, so
  // a count of 2000 has to be cut.
  record.U16(8600, 2000);
  table.FillFromKvxRecord(record.Block());
  EXPECT_EQ(table.GetPointCount(), CGasCollPressTable::kKvxCapacity);
}

// Po 100; pressures rise to 120, then fall: flag bits and the summary mode of the record decide the
// report flags (103, 104 / 105 / 106 adsorption below Po / 107 desorption below Po / 100 summary).
TEST(GasCollPressTableFillers, KvxSelectionsFollowTheRecordsRules) {
  struct SCase {
    uint8_t mode;
    std::vector<float> pressures;
    std::vector<uint8_t> bits;
    std::vector<std::string> flags;  // per point: one character per report type 103 104 105 106 107 100
  };
  // In the first case bit value 1 sets 103 and 104 and bit value 2 sets 105. Point 0 also lies
  // below Po on the rising side and gets 106, hence 110100. Point 2 with both bits lacks 106,
  // because 120 is above 100.
  const SCase cases[] = {
      {0, {10, 50, 120, 80}, {1, 2, 3, 0}, {"110100", "001100", "111000", "000010"}},
      // Mode 1: the point below Po met first going back from the highest pressure.
      {1, {10, 50, 120, 80}, {0, 0, 0, 0}, {"000100", "000101", "000000", "000010"}},
      // Mode 2: the first point below Po after the highest.
      {2, {10, 50, 120, 80}, {0, 0, 0, 0}, {"000100", "000100", "000000", "000011"}},
      // No desorption branch, last point below Po: the found point and the one before it.
      {1, {10, 50, 90}, {0, 0, 0}, {"000100", "000101", "000101"}},
      // No desorption branch, last point at Po: the found point and the one two before it.
      {1, {10, 30, 50, 100}, {0, 0, 0, 0}, {"000101", "000100", "000101", "000000"}},
  };
  const uint16_t types[] = {103, 104, 105, 106, 107, 100};
  for (const SCase& c : cases) {
    CRecordBytes record(19604);
    record.F32(8524, 100.0f);
    record.Byte(8334, c.mode);
    record.U16(8600, static_cast<uint16_t>(c.pressures.size()));
    for (size_t i = 0; i < c.pressures.size(); ++i) {
      record.F32(8604 + 4 * i, c.pressures[i]);
      // The quantities keep rising even where the pressure falls from 120 to 80, so the desorption
      // flag of that point follows the highest pressure and not a fall in quantity.
      record.F32(12604 + 4 * i, static_cast<float>(i + 1));
      record.Byte(18604 + i, c.bits[i]);
    }
    CGasCollPressTable table;
    // The types are set before the fill, because the filler places its flags by their entries in
    // this list.
    table.GetPointTable().SetReportTypes({103, 104, 105, 106, 107, 100});
    table.FillFromKvxRecord(record.Block());
    // An ASSERT, since the loop below reads as many points as the case has pressures.
    ASSERT_EQ(table.GetPointCount(), c.pressures.size());
    for (uint32_t i = 0; i < c.pressures.size(); ++i) {
      std::string flags;
      for (uint16_t type : types)
        flags += table.GetPointTable().GetPoint(i).IsFlagSet(table.GetPointTable().FindReportEntry(type)) ? '1' : '0';
      EXPECT_EQ(flags, c.flags[i]) << "mode " << int(c.mode) << " point " << i;
    }
  }
}

TEST(GasCollPressTableFillers, HighPressureData) {
  CGasCollPressTable table;
  // The 2 is the index of the highest pressure, so the adsorption branch has 3 points. The
  // quantities arrive in column 2.
  table.FillFromHighPressureData({100, 500, 500, 300}, {1, 2, 3, 4}, 2);
  EXPECT_EQ(table.GetAdsorptionCount(), 3);
  EXPECT_EQ(table.GetEnteredType(), 1);
  EXPECT_EQ(table.GetPointTable().GetStoredSwitch(), 1);
  EXPECT_EQ(table.GetPointTable().GetPoint(3).GetValue(2), 4.0);
}

}  // namespace
