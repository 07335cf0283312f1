// The records of the SPC report types (the tabular report and the chart sets with their control
// settings) against fixtures made from their layouts, and the collected data's orders and x values.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "persistence/files/FileManager.h"
#include "reports/spc/GasLibSPCVariable.h"
#include "reports/spc/SPCAllData.h"
#include "reports/spc/SPCRecordIO.h"
#include "reports/spc/SPCReports.h"

namespace {

using spctest::ReadFixture;
using spctest::ReadRecord;
using spctest::WriteRecord;

// Passes the records of the chart sets and the tabular report through memory and through a file,
// and checks how CSPCAllData orders collected records and derives values from them. The record
// tests first fill an object from a fixture and then feed it short or bad bytes, so that a return
// to the defaults is visible. The data tests insert records and call SortByTime before they ask
// for anything by date. U32 builds a count as the records store it, low byte first: 3 becomes 03
// 00 00 00.
std::string U32(uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

TEST(SPCRecordsTest, AChartSetReadsItsThreeControlSettingsAndWritesTheFixtureAgain) {
  const std::string fixture = ReadFixture("graphset.bin");
  CSPCGraphSet set(nullptr, 2, 590);
  ASSERT_TRUE(ReadRecord(set, fixture));
  EXPECT_TRUE(set.IsControlChart());
  EXPECT_EQ(set.GetXKind(), NSPC::kMinutesSinceFirst);
  EXPECT_EQ(set.GetXVariable(), 108);
  EXPECT_FALSE(set.GetXAxis().IsAutomatic());
  EXPECT_EQ(set.GetXAxis().GetMaximum().GetValue(), 9.5);
  EXPECT_EQ(set.GetYVariable(0), 108);
  // The middle slot has no variable, yet its axis and control settings are read all the same. The
  // slots are stored by position, so an empty one must not shift slot 2.
  EXPECT_EQ(set.GetYVariable(1), 0);
  EXPECT_EQ(set.GetYVariable(2), 135);
  EXPECT_EQ(set.GetYAxis(1).GetMinimum().GetValue(), 10.0);
  EXPECT_EQ(set.GetYAxis(1).GetScale(), 1);
  EXPECT_EQ(set.GetControlData(0).GetLimitKind(), CSPCControlData::kSigmaLimits);
  EXPECT_EQ(set.GetControlData(0).GetSigmaFactor(), 3.0);
  EXPECT_EQ(set.GetControlData(1).GetCenterKind(), CSPCControlData::kNoCenter);
  const CSPCControlData& stored = set.GetControlData(2);
  EXPECT_EQ(stored.GetCenterKind(), CSPCControlData::kStoredCenter);
  EXPECT_EQ(stored.GetLimitKind(), CSPCControlData::kStoredLimits);
  EXPECT_EQ(stored.GetCenter(), 11.0);
  EXPECT_EQ(stored.GetSigmaFactor(), 2.5);
  EXPECT_EQ(stored.GetUpperLimit(), 15.75);
  EXPECT_EQ(stored.GetLowerLimit(), 6.25);
  EXPECT_EQ(WriteRecord(set), fixture);

  // A cut record fails and leaves the defaults (x kind 1, no variables).
  for (size_t n : {size_t{3}, size_t{40}, fixture.size() - 1}) {
    SCOPED_TRACE(n);
    // A full read comes first in each round, so the failed read has real values to wipe.
    ASSERT_TRUE(ReadRecord(set, fixture));
    EXPECT_FALSE(ReadRecord(set, fixture.substr(0, n)));
    EXPECT_EQ(set.GetChartKind(), CSPCGraphSet::kRegression);
    EXPECT_EQ(set.GetXKind(), 1);
    EXPECT_FALSE(set.HasYVariable());
    EXPECT_EQ(set.GetControlData(2), CSPCControlData());
  }
}

TEST(SPCRecordsTest, TheTabularReportCollapsesRepeatedIdsAndChecksItsCount) {
  CSPCTabularReport report(nullptr, 2);
  ASSERT_TRUE(ReadRecord(report, ReadFixture("tabular.bin")));
  EXPECT_EQ(report.GetRowOrder(), 1);
  // The fixture repeats ids, and the set keeps one of each in rising order. Writing it back
  // therefore gives other bytes than were read, and the next check compares with bytes built by
  // hand.
  EXPECT_EQ(report.GetSelectedIds(), (std::set<uint16_t>{108, 110, 135}));
  const std::string written = WriteRecord(report);
  // After three leading bytes come the count 3 and two bytes for each id, low byte first: 108 is
  // 6c 00, 110 is 6e 00 and 135 is 87 00.
  EXPECT_EQ(written, std::string("\x01\x01\x00", 3) + U32(3) + std::string("\x6c\x00\x6e\x00\x87\x00", 6));

  // Counts above 10,000,000 and counts beyond the bytes left fail before anything is read.
  struct SCase {
    const char* name;
    uint32_t count;
    size_t ids;
  };
  // In the second case the count 3 needs 6 bytes of ids but 4 follow. The first is one above the
  // limit, and the last is the largest count that 32 bits hold.
  for (const SCase& c :
       {SCase{"above the limit", 10000001, 0}, SCase{"beyond the bytes", 3, 2}, SCase{"far beyond", 0xFFFFFFFF, 1}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ReadRecord(report, written));
    EXPECT_FALSE(ReadRecord(report, std::string("\x01\x01\x00", 3) + U32(c.count) + std::string(2 * c.ids, '\x01')));
    EXPECT_TRUE(report.GetSelectedIds().empty());
    EXPECT_EQ(report.GetRowOrder(), 0);
  }
}

TEST(SPCRecordsTest, ABodylessRecordInAFileReadsAsTheDefaults) {
  // A file whose chart set 583 and tabular report 582 are their version bytes alone.
  testsupport::TempFolder tmp{"spcrecords-", "/tmp"};
  const std::string path = (tmp.Path() / "old.SPC").string();
  // The file is built by the Python helper and not by the classes under test, which write a body.
  // The script gets the helper's folder as its first argument and the target path as its second;
  // the doubled backslashes leave the \x01 escapes for Python to resolve.
  const std::string script =
      "import sys\n"
      "sys.path.insert(0, sys.argv[1])\n"
      "from subset_file import write_container\n"
      "open(sys.argv[2], 'wb').write(write_container([(582, b'\\x01'), (583, b'\\x01')], [(0, 'Aldrane K618')]))\n";
  const auto made = testsupport::RunProgram(
      {testsupport::kSystemPython, "-c", script, ALDRANE_SOURCE_DIR "/tests/journeys/lib", path});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  // The file manager has to exist before the objects open the file, and the block below ends them
  // before it is destroyed.
  CreateFileManager(u"Aldrane K618");
  {
    CSPCGraphSet set(CFileSpec(CStr::FromUtf8(path)), kHVIReading, 2, 583);
    EXPECT_TRUE(set.IsLoaded());
    EXPECT_FALSE(set.IsDamaged());
    EXPECT_EQ(set.GetXKind(), 1);
    CSPCTabularReport table(CFileSpec(CStr::FromUtf8(path)), kHVIReading, 2);
    EXPECT_FALSE(table.IsDamaged());
    EXPECT_TRUE(table.GetSelectedIds().empty());
  }
  DestroyFileManager();
}

TEST(SPCRecordsTest, ABodylessVersionOneRecordReadsAsTheDefaults) {
  // The first releases wrote the report types' records as their version byte alone.
  CSPCGraphSet set(nullptr, 2, 583);
  // Filled from the fixture first, so that the one-byte record must reset the fields and not just
  // leave them alone.
  ASSERT_TRUE(ReadRecord(set, ReadFixture("graphset.bin")));
  EXPECT_TRUE(ReadRecord(set, std::string("\x01", 1)));
  EXPECT_EQ(set.GetXKind(), 1);
  EXPECT_FALSE(set.HasYVariable());
  CSPCTabularReport report(nullptr, 2);
  ASSERT_TRUE(ReadRecord(report, ReadFixture("tabular.bin")));
  EXPECT_TRUE(ReadRecord(report, std::string("\x01", 1)));
  EXPECT_TRUE(report.GetSelectedIds().empty());
  // Newer versions are refused.
  EXPECT_FALSE(ReadRecord(set, std::string("\x02", 1)));
}

std::shared_ptr<CSPCData> Record(const char16_t* path, int64_t time, std::map<uint16_t, double> values) {
  auto record = std::make_shared<CSPCData>(CFileSpec(CStr(path)));
  record->time = time;
  record->values = std::move(values);
  return record;
}

constexpr int64_t k2000 = 946684800;  // 2000-01-01 00:00:00 UTC

TEST(SPCRecordsTest, CollectedDataMapOrdersAndGiveTheXValuesOfEveryKind) {
  // The insertion order c, a, b matches neither the name order nor the date order, so both have to
  // be worked out.
  CSPCAllData data;
  data.Insert(Record(u"/d/c.SMP", k2000 + 90, {{108, 12.0}}));
  data.Insert(Record(u"/d/a.SMP", k2000 + 3 * 86400, {{108, 11.0}, {135, 1.0}}));
  data.Insert(Record(u"/d/b.SMP", k2000, {}));
  data.SortByTime();
  ASSERT_EQ(data.GetCount(), 3u);
  EXPECT_EQ(data.GetFirstTime(), k2000);
  EXPECT_EQ(data.GetLastTime(), k2000 + 3 * 86400);
  // By date: b, c, a; by name: a, b, c.
  EXPECT_EQ(data.GetSampleFile(0, CSPCAllData::kByDate).GetName(), CStr(u"b"));
  // MapIndex takes a position in one order and gives the same record's position in the other.
  // First by date is b, which is second by name, hence 1; first by name is a, which is last by
  // date, hence 2 below.
  EXPECT_EQ(data.MapIndex(0, CSPCAllData::kByDate, CSPCAllData::kByName), 1u);
  EXPECT_EQ(data.MapIndex(2, CSPCAllData::kByDate, CSPCAllData::kByName), 0u);
  EXPECT_EQ(data.MapIndex(0, CSPCAllData::kByName, CSPCAllData::kByDate), 2u);
  EXPECT_EQ(data.MapIndex(2, CSPCAllData::kByName, 4), 1u);  // any order but 1 is by date
  EXPECT_EQ(data.MapIndex(2, 3, CSPCAllData::kByDate), 2u);

  // Expected values from python datetime: (t - 1972-01-01) / 86400 / 365.25 + 1972.
  struct SCase {
    size_t index;
    int kind;
    double x;
  };
  // Numbers and elapsed times start at 1. Record c lies 90 seconds after the first: 90 / 60 + 1 =
  // 2.5 minutes; a lies 3 days after it: 3 + 1 = 4. The index counts in the order that the kind
  // names, so index 2 by name gives 3. A kind outside the known ones, here 5, gives 0.
  for (const SCase& c :
       {SCase{0, NSPC::kNumberByDate, 1.0}, SCase{2, NSPC::kNumberByName, 3.0}, SCase{0, NSPC::kDecimalYear, 2000.0},
        SCase{2, NSPC::kDecimalYear, 2000.0082135523614}, SCase{1, NSPC::kMinutesSinceFirst, 2.5},
        SCase{2, NSPC::kDaysSinceFirst, 4.0}, SCase{1, 5, 0.0}}) {
    SCOPED_TRACE(c.kind);
    // Near 2000 neighbouring doubles are about 2.3e-13 apart, so this tolerance allows a few
    // rounding steps and no more.
    EXPECT_NEAR(data.GetXValue(c.index, c.kind), c.x, 1e-12);
  }

  CGasLibSPCVariable area(108), external(135), none(0);
  EXPECT_EQ(data.CountValues(&area), 2u);
  EXPECT_EQ(data.CountValues(&external), 1u);
  EXPECT_EQ(data.CountValues(nullptr), 0u);
  // Position 0 is b by date, which has no values, but a by name, which has 108. The answer
  // therefore depends on the order passed.
  EXPECT_FALSE(data.HasValue(0, &area, CSPCAllData::kByDate));
  EXPECT_TRUE(data.HasValue(0, &area, CSPCAllData::kByName));
  EXPECT_FALSE(data.HasValue(0, nullptr, CSPCAllData::kByName));
  EXPECT_EQ(data.GetValue(1, &area, CSPCAllData::kByDate).GetValue(), 12.0);
  // The addresses are compared: the value must refer to the variable's own definition, not to an
  // equal one.
  EXPECT_EQ(&data.GetValue(1, &area, CSPCAllData::kByDate).GetDefinition(), &area.GetNumeric(0).GetDefinition());
  // A missing value reads as 0.0, the same as a stored zero; HasValue is what tells them apart.
  EXPECT_EQ(data.GetValue(0, &area, CSPCAllData::kByDate).GetValue(), 0.0);
  EXPECT_EQ(data.GetValue(0, nullptr, CSPCAllData::kByName).GetValue(), 0.0);
  EXPECT_TRUE(data.GetEntry(3, CSPCAllData::kByName).IsEmpty());
  EXPECT_EQ(data.GetTime(3, CSPCAllData::kByDate), 0);
}

TEST(SPCRecordsTest, ASingleRecordCountsFromItsOwnTime) {
  CSPCAllData data;
  data.Insert(Record(u"/d/a.SMP", k2000 + 600, {{108, 1.0}}));
  data.SortByTime();
  EXPECT_EQ(data.GetFirstTime(), k2000 + 600);
  EXPECT_EQ(data.GetLastTime(), k2000 + 600);
  // The time is 600 seconds after k2000, but the count starts from the record's own time: 0
  // minutes passed plus 1.
  EXPECT_EQ(data.GetXValue(0, NSPC::kMinutesSinceFirst), 1.0);
  EXPECT_EQ(data.GetXValue(0, NSPC::kDaysSinceFirst), 1.0);
  EXPECT_EQ(data.MapIndex(0, CSPCAllData::kByDate, CSPCAllData::kByName), 0u);
}

TEST(SPCRecordsTest, EqualTimesKeepTheirNameOrder) {
  CSPCAllData data;
  for (const char16_t* path : {u"/d/z.SMP", u"/d/m.SMP", u"/d/a.SMP"}) data.Insert(Record(path, k2000, {}));
  data.SortByTime();
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(&data.GetEntry(i, CSPCAllData::kByDate), &data.GetEntry(i, CSPCAllData::kByName));
}

TEST(SPCRecordsTest, ARecordOfAnEqualNameGoesBeforeTheEarlierOnes) {
  CSPCAllData data;
  for (const char16_t* path : {u"/1/m.SMP", u"/2/z.SMP", u"/3/m.SMP", u"/4/a.SMP", u"/5/m.SMP"})
    data.Insert(Record(path, k2000, {}));
  data.SortByTime();
  std::vector<std::string> byName;
  for (size_t i = 0; i < data.GetCount(); ++i)
    byName.push_back(data.GetSampleFile(i, CSPCAllData::kByName).GetFullPath().ToUtf8());
  // The names alone are compared, not the folders. The three m files went in as 1, 3, 5 and stand
  // as 5, 3, 1, since each was placed ahead of its equals, between a and z.
  EXPECT_EQ(byName, (std::vector<std::string>{"/4/a.SMP", "/5/m.SMP", "/3/m.SMP", "/1/m.SMP", "/2/z.SMP"}));
}

}  // namespace
