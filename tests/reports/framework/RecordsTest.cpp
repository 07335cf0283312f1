// Stored records of the report framework against fixtures written by data/make_fixtures.py.
#include <sstream>

#include <gtest/gtest.h>

#include "foundation/files/FileSpec.h"
#include "reports/framework/options/ImportedPoreDataSetList.h"
#include "reports/framework/options/PlotData.h"
#include "reports/framework/options/PressureRange.h"
#include "reports/framework/run/BaseReport.h"
#include "reports/framework/run/OverlayList.h"
#include "reports/framework/StandInReportTypes.h"

namespace {

using frameworktest::ReadFixture;

// Parses a record from a byte string and passes on the result of Read. Bytes left over after the
// record are not noticed here, so tests that care compare the written bytes as well.
template <typename T>
bool ReadTestRecord(T& record, const std::string& bytes) {
  std::istringstream in(bytes);
  return record.Read(in);
}

// Uses EXPECT_TRUE because ASSERT_TRUE returns without a value and so cannot stand in a function
// that returns a string. A failed write is reported, and the bytes written so far are still
// returned.
template <typename T>
std::string WriteTestRecord(T& record) {
  std::ostringstream out;
  EXPECT_TRUE(record.Write(out));
  return out.str();
}

struct SRangeCase {
  const char* file;
  double start;
  double end;
  bool relative;
};

// Older and newer range records are read into the same class, and writing gives the version 2 form
// whatever was read: 19 bytes with the version number in the first. A record already in version 2
// must come back byte for byte.
TEST(RecordsTest, PressureRangesOfBothVersionsReadAndWriteVersionTwo) {
  for (const SRangeCase& c :
       {SRangeCase{"range_v1_absolute.bin", 10.0, 5.0, false}, SRangeCase{"range_v1_relative.bin", 0.05, 1.5, true},
        SRangeCase{"range_v2.bin", 0.3, 0.05, true}}) {
    SCOPED_TRACE(c.file);
    CPressureRange range;
    ASSERT_TRUE(ReadTestRecord(range, ReadFixture(c.file)));
    EXPECT_EQ(range.GetStart(), c.start);
    EXPECT_EQ(range.GetEnd(), c.end);
    EXPECT_EQ(range.IsRelative(), c.relative);
    const std::string written = WriteTestRecord(range);
    // An ASSERT, because the next line indexes into the string.
    ASSERT_EQ(written.size(), 19u);
    EXPECT_EQ(written[0], 2);
  }
  CPressureRange range;
  ASSERT_TRUE(ReadTestRecord(range, ReadFixture("range_v2.bin")));
  EXPECT_EQ(WriteTestRecord(range), ReadFixture("range_v2.bin"));
  // Bounds in either order, both included.
  EXPECT_TRUE(range.Contains(0.05));
  // This range runs downwards, from 0.3 to 0.05, so Contains has to order the bounds before it
  // compares.
  EXPECT_TRUE(range.Contains(0.3));
  EXPECT_TRUE(range.Contains(0.1));
  EXPECT_FALSE(range.Contains(0.31));
}

TEST(RecordsTest, PlotDataDefaultsAreTheFortySevenByteRecord) {
  CPlotData plot;
  EXPECT_EQ(WriteTestRecord(plot), ReadFixture("plotdata_default.bin"));
  // The arguments are x minimum, x maximum, y minimum and y maximum. The zero pair keeps x
  // automatic with its maximum at 1.0, while 2 to 400 switches automatic y off and is stored.
  plot.SetRangesFromOldBlock(0.0f, 0.0f, 2.0f, 400.0f);
  EXPECT_EQ(plot.GetFlag(kPlotAutoX), 1);
  EXPECT_EQ(plot.GetPoint(kPlotMaximum).x, 1.0);
  EXPECT_EQ(plot.GetFlag(kPlotAutoY), 0);
  EXPECT_EQ(plot.GetPoint(kPlotMaximum).y, 400.0);
  CPlotData back;
  ASSERT_TRUE(ReadTestRecord(back, WriteTestRecord(plot)));
  // The minimum is checked only after a write and a read, so this covers the stored form as well
  // as the setter.
  EXPECT_EQ(back.GetPoint(kPlotMinimum).y, 2.0);
}

// Reads fixtures of three older versions, then takes a list through the current form. Positions
// without a file give an empty name, not a failure.
TEST(RecordsTest, OverlayListsOfEveryVersion) {
  OverlayList v1;
  ASSERT_TRUE(ReadTestRecord(v1, ReadFixture("overlay_v1.bin")));
  EXPECT_EQ(v1.GetName(0), CStr(u"A.SMP"));
  EXPECT_EQ(v1.GetName(1), CStr(u"B.SMP"));
  // A path stored by the Windows program lands inside the folder its drive maps to.
  EXPECT_EQ(v1.GetName(2), ConvertStoredPath(u"C:\\Data\\C.SMP"));
  EXPECT_EQ(v1.GetName(2).FindChar(u'\\'), -1);
  EXPECT_TRUE(v1.GetName(3).IsEmpty());
  EXPECT_EQ(v1.GetChosenNames().size(), 3u);

  OverlayList v3;
  ASSERT_TRUE(ReadTestRecord(v3, ReadFixture("overlay_v3.bin")));
  EXPECT_EQ(v3.GetName(7), CStr(u"N7.SMP"));
  EXPECT_EQ(v3.GetCompanion(7), CStr(u"c7"));
  EXPECT_TRUE(v3.GetName(8).IsEmpty());

  OverlayList v4;
  ASSERT_TRUE(ReadTestRecord(v4, ReadFixture("overlay_v4.bin")));
  EXPECT_EQ(v4.GetName(7), CStr(u"W7.SMP"));

  OverlayList v5;
  std::vector<CStr> chosen;
  // One name more than the list holds: F0 to F24 fill positions 0 to 24, and F25 is dropped
  // without an error.
  for (int i = 0; i < 26; ++i) chosen.push_back(CStr::FromUtf8("/d/F" + std::to_string(i) + ".SMP"));
  v5.Assign(chosen);
  OverlayList back;
  ASSERT_TRUE(ReadTestRecord(back, WriteTestRecord(v5)));
  EXPECT_EQ(back.GetName(24), CStr(u"/d/F24.SMP"));
  EXPECT_TRUE(back.GetName(25).IsEmpty());
  // Reading and writing again must not change the bytes, which also compares what the name checks
  // above leave out.
  EXPECT_EQ(WriteTestRecord(back), WriteTestRecord(v5));

  // A record cut inside its names fails.
  OverlayList cut;
  EXPECT_FALSE(ReadTestRecord(cut, ReadFixture("overlay_v3.bin").substr(0, 200)));
}

// A mode selects a fixed sequence of column kinds, whose order counts in the comparison. Modes
// without columns, here 0 and 3, give an empty vector.
TEST(RecordsTest, OverlayColumnModes) {
  EXPECT_EQ(OverlayColumnKinds(2), (std::vector<int32_t>{1, 4, 5, 6, 7}));
  EXPECT_EQ(OverlayColumnKinds(7), (std::vector<int32_t>{1, 2, 4, 5, 6}));
  EXPECT_TRUE(OverlayColumnKinds(3).empty());
  EXPECT_TRUE(OverlayColumnKinds(0).empty());
}

TEST(RecordsTest, PartListMarksEmptyPositionsAndWritesBackTheSameBytes) {
  CBaseReportList list(0, true);
  // The list starts with no entries, so the count of 3 and the gap at position 1 come from the
  // record.
  ASSERT_TRUE(ReadTestRecord(list, ReadFixture("parts.bin")));
  ASSERT_EQ(list.GetCount(), 3);
  ASSERT_TRUE(list.GetAt(0));
  EXPECT_TRUE(list.GetAt(0)->IsEnabled());
  EXPECT_EQ(list.GetAt(1), nullptr);
  ASSERT_TRUE(list.GetAt(2));
  EXPECT_FALSE(list.GetAt(2)->IsEnabled());
  // An index past the end answers null just like an empty position, so null alone does not tell a
  // caller which of the two it met.
  EXPECT_EQ(list.GetAt(3), nullptr);
  EXPECT_EQ(WriteTestRecord(list), ReadFixture("parts.bin"));

  // A list that does not own its entries never reads; a count of 0 empties the list.
  CBaseReportList shallow(0, false);
  EXPECT_FALSE(ReadTestRecord(shallow, ReadFixture("parts.bin")));
  // The length is passed because the bytes contain zeros, at which a plain C string would end. The
  // count is the two bytes after the first.
  EXPECT_TRUE(ReadTestRecord(list, std::string("\x01\x00\x00", 3)));
  EXPECT_EQ(list.GetCount(), 0);
  // A count beyond the bytes left fails before anything is made.
  EXPECT_FALSE(ReadTestRecord(list, std::string("\x01\xff\xff\x00\x00", 5)));
}

TEST(RecordsTest, PartOptionsTableListsEveryPartWithYesOrNo) {
  // The second argument makes the list own its entries, so the parts created with new below are
  // not deleted here.
  CBaseReportList list(3, true);
  for (uint32_t i = 0; i < 3; ++i) {
    auto* part = new CBaseReport();
    part->SetName(CStr::FromUtf8("Part " + std::to_string(i + 1)));
    // Only the middle part is off, so a row shifted by one would show up in the table check.
    part->SetEnabled(i != 1);
    list.SetAt(i, part);
  }
  CReportPageData page(u"p");
  auto* table = dynamic_cast<CReportTableData*>(list.AddOptionsTable(page, true, nullptr));
  ASSERT_TRUE(table);
  ASSERT_EQ(table->GetColumnCount(), 2u);
  EXPECT_EQ(table->GetColumn(0)->GetCellText(1), CStr(u"Part 2:"));
  // Row 1 is the disabled part and shows text 10349; row 2 is enabled and shows 10348.
  EXPECT_EQ(table->GetColumn(1)->GetCellText(1), CStr::CStrFromId(10349));
  EXPECT_EQ(table->GetColumn(1)->GetCellText(2), CStr::CStrFromId(10348));
}

TEST(RecordsTest, ImportedPoreDataSetsBoundTheirCounts) {
  CImportedPoreDataSetList list;
  CImportedPoreDataSet set;
  set.m_name = u"Hg";
  set.SetArrays({1000.0, 500.0}, {0.1}, 0.0, 0.0);
  ASSERT_TRUE(list.Add(set));
  CImportedPoreDataSetList back;
  ASSERT_TRUE(ReadTestRecord(back, WriteTestRecord(list)));
  ASSERT_EQ(back.GetCount(), 1u);
  EXPECT_EQ(back.GetAt(0)->GetSizes(), set.GetSizes());
  EXPECT_TRUE(back.GetAt(0)->IsValid());

  // 26 data sets fail the list; a size count beyond the bytes left fails the data set.
  EXPECT_FALSE(ReadTestRecord(back, std::string("\x01\x1a\x00\x00\x00", 5)));
  EXPECT_EQ(back.GetCount(), 0u);
  std::string huge = WriteTestRecord(list);
  // The sum is 18. The first 1 + 4 are the list's leading byte and its four-byte count, and the
  // rest steps over the fields in front of the data set's size count. It must be adjusted when the
  // record layout or the length of the name "Hg" changes.
  const size_t countAt = 1 + 4 + 1 + 1 + 2 + 4 + 6;
  // The two low bytes become ff, which raises the count to at least 65535, far beyond the short
  // record.
  huge[countAt] = '\xff';
  huge[countAt + 1] = '\xff';
  EXPECT_FALSE(ReadTestRecord(back, huge));
}

}  // namespace
