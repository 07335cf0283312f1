// Plot records and adsorption parameters against fixtures written by data/make_option_fixtures.py.
#include <array>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "reports/framework/options/AdsParameters.h"
#include "reports/framework/options/PlotDataVariants.h"
#include "reports/framework/StandInReportTypes.h"

namespace {

// Moves plot and adsorption parameter records between objects and bytes: ReadRecord fills an
// object, getters check it, and WriteRecord must give back the fixture's bytes. The first byte of
// a plot record is its version. Older records load and are written in the current layout, while
// newer or shortened ones are refused. The remaining tests cover the conversion of old option
// blocks, copying, and how the eight-row adsorption table finds, reuses and runs out of rows.
std::string RecordFixture(const std::string& name) { return frameworktest::ReadFixture("options/" + name); }

using frameworktest::ReadRecord;
using frameworktest::WriteRecord;

// The non-default base written by the fixtures: flags 0 1 0 1 1, points (2, 0.5) and (300, 80).
void ExpectCustomBase(const CPlotData& plot) {
  // These differ from a fresh record's flags and points, so a read that skipped the base would be
  // noticed. Each number is exact in binary, which allows plain equality.
  EXPECT_EQ(plot.GetFlags(), (std::array<uint16_t, 5>{0, 1, 0, 1, 1}));
  EXPECT_EQ(plot.GetPoint(kPlotMinimum).x, 2.0);
  EXPECT_EQ(plot.GetPoint(kPlotMinimum).y, 0.5);
  EXPECT_EQ(plot.GetPoint(kPlotMaximum).x, 300.0);
  EXPECT_EQ(plot.GetPoint(kPlotMaximum).y, 80.0);
}

// The base record takes 47 bytes. The overlay adds 2, giving 49, and the BJH, HK and MP records
// add 4 more, giving 53.
TEST(PlotRecords, DefaultsOfEveryVariantHaveTheirSizes) {
  CPlotData plot;
  EXPECT_EQ(WriteRecord(plot), RecordFixture("plot_default.bin"));
  OverlayPlotData<BJHPlotDataEnum> overlay;
  CBJHPlotData bjh;
  HKPlotData hk;
  MPPlotData mp;
  CDubXIsoPlotData dubinin;
  EXPECT_EQ(WriteRecord(overlay).size(), 49u);
  EXPECT_EQ(WriteRecord(bjh).size(), 53u);
  EXPECT_EQ(WriteRecord(hk).size(), 53u);
  EXPECT_EQ(WriteRecord(mp).size(), 53u);
  const std::string dub = WriteRecord(dubinin);
  EXPECT_EQ(dub.size(), 47u);
  EXPECT_EQ(dub[0], 2);
  // Past its version byte a default Dubinin record equals the base record, so it has no room for
  // the old point that version 1 carried.
  EXPECT_EQ(dub.substr(1), RecordFixture("plot_default.bin").substr(1));
  // These fresh quantities matter for version 1 records, which store none and leave them in place.
  EXPECT_EQ(bjh.GetYQuantity(), kBJHPlotCumulativeVolume);
  EXPECT_EQ(hk.GetYQuantity(), 2);
}

TEST(PlotRecords, CurrentVersionsReadAndWriteBackTheSameBytes) {
  OverlayPlotData<HKOverlayEnum> overlay;
  ASSERT_TRUE(ReadRecord(overlay, RecordFixture("plot_overlay.bin")));
  ExpectCustomBase(overlay);
  EXPECT_EQ(overlay.GetOverlay(), 3);
  EXPECT_EQ(WriteRecord(overlay), RecordFixture("plot_overlay.bin"));

  CBJHPlotData bjh;
  ASSERT_TRUE(ReadRecord(bjh, RecordFixture("plot_bjh_v2.bin")));
  ExpectCustomBase(bjh);
  EXPECT_EQ(bjh.GetOverlay(), 8);
  EXPECT_EQ(bjh.GetXAxis(), kPlotXLinear);
  EXPECT_EQ(bjh.GetYQuantity(), 5);
  EXPECT_EQ(WriteRecord(bjh), RecordFixture("plot_bjh_v2.bin"));

  for (bool isHK : {true, false}) {
    SCOPED_TRACE(isHK ? "HK" : "MP");
    HKPlotData hk;
    MPPlotData mp;
    // Reading goes through the template base and writing through the derived object, so both
    // routes have to agree on one layout. HK and MP also share the same fixture.
    TXYPlotData<HKOverlayEnum>* hkRecord = &hk;
    TXYPlotData<MPOverlayEnum>* mpRecord = &mp;
    const std::string bytes = RecordFixture("plot_hk_v2.bin");
    ASSERT_TRUE(isHK ? ReadRecord(*hkRecord, bytes) : ReadRecord(*mpRecord, bytes));
    EXPECT_EQ(isHK ? hk.GetYQuantity() : mp.GetYQuantity(), 4);
    // The casts give both branches of the conditional one common type.
    EXPECT_EQ(isHK ? static_cast<int>(hk.GetXQuantity()) : static_cast<int>(mp.GetXQuantity()), 1);
    EXPECT_EQ(isHK ? WriteRecord(hk) : WriteRecord(mp), bytes);
  }
}

TEST(PlotRecords, VersionOneRecordsKeepTheFreshYQuantityAndWriteTheCurrentLayout) {
  CBJHPlotData bjh;
  ASSERT_TRUE(ReadRecord(bjh, RecordFixture("plot_bjh_v1.bin")));
  EXPECT_EQ(bjh.GetYQuantity(), 2);
  EXPECT_EQ(bjh.GetXAxis(), kPlotXLinear);
  // The expected bytes are the old record with its version raised to 2 and the fresh Y quantity,
  // 2, appended as a little-endian 16-bit number.
  std::string expected = RecordFixture("plot_bjh_v1.bin");
  expected[0] = 2;
  // The length is passed explicitly because the text would otherwise end at its zero byte.
  expected += std::string("\x02\x00", 2);
  EXPECT_EQ(WriteRecord(bjh), expected);

  HKPlotData hk;
  MPPlotData mp;
  ASSERT_TRUE(ReadRecord(hk, RecordFixture("plot_hk_v1.bin")));
  ASSERT_TRUE(ReadRecord(mp, RecordFixture("plot_hk_v1.bin")));
  EXPECT_EQ(hk.GetYQuantity(), 2);
  EXPECT_EQ(mp.GetYQuantity(), 2);
  const std::string written = WriteRecord(hk);
  ASSERT_EQ(written.size(), RecordFixture("plot_hk_v1.bin").size() + 4);
  // The first 49 bytes hold everything before the Y quantity, which HK and MP store in four bytes
  // where BJH uses two.
  EXPECT_EQ(written, RecordFixture("plot_hk_v2.bin").substr(0, 49) + std::string("\x02\x00\x00\x00", 4));

  CDubXIsoPlotData dubinin;
  ASSERT_TRUE(ReadRecord(dubinin, RecordFixture("plot_dub_v1.bin")));
  ExpectCustomBase(dubinin);
  // The old point is still read into the object, although the current layout does not write it.
  EXPECT_EQ(dubinin.GetOldPoint().x, 0.25);
  EXPECT_EQ(dubinin.GetOldPoint().y, 7.5);
  EXPECT_EQ(WriteRecord(dubinin), RecordFixture("plot_dub_v2.bin"));
}

TEST(PlotRecords, NewerVersionsAndCutRecordsFail) {
  CPlotData plot;
  // The default of this flag is 1, so a 0 afterwards shows that the refused read did not reset it.
  plot.SetFlag(kPlotCurve0, 0);
  EXPECT_FALSE(ReadRecord(plot, RecordFixture("plot_v2.bin")));
  EXPECT_EQ(plot.GetFlag(kPlotCurve0), 0);  // a refused record is left as it was
  CBJHPlotData bjh;
  std::string bytes = RecordFixture("plot_bjh_v2.bin");
  // Version 3 is one above the current version of BJH records.
  bytes[0] = 3;
  EXPECT_FALSE(ReadRecord(bjh, bytes));
  EXPECT_FALSE(ReadRecord(bjh, RecordFixture("plot_bjh_v2.bin").substr(0, 30)));
}

TEST(PlotRecords, OldOptionBlocksSetCurvesRangesAndTheBJHAxis) {
  struct SCase {
    uint8_t curves;
    uint16_t curve0;
    uint16_t curve1;
  };
  // Choice 0 turns both curves on, 1 turns off curve 0, and 2 turns off curve 1.
  for (const SCase& c : {SCase{0, 1, 1}, SCase{1, 0, 1}, SCase{2, 1, 0}}) {
    SCOPED_TRACE(c.curves);
    // byte 0, byte 1 = 1, x range 0..0 (automatic), y range 5..50, curve choice.
    uint8_t packed[SOldPlotBlock::kSize] = {0, 1};
    const float floats[4] = {0.0f, 0.0f, 5.0f, 50.0f};
    // Four floats of 4 bytes start at offset 2 and end at 18, where the curve choice follows.
    // Copying bytes avoids writing floats to an unaligned address.
    std::memcpy(packed + 2, floats, sizeof floats);
    packed[18] = c.curves;
    const SOldPlotBlock block = SOldPlotBlock::FromBytes(packed, sizeof packed);
    CBJHPlotData bjh;
    // Both starting values differ from the block's, so the kept x of 123 can be told from the y
    // that becomes 50.
    bjh.SetPoint(kPlotMaximum, SPlotPoint{123.0, 1000.0});
    bjh.ConvertOldOptions(block);
    EXPECT_EQ(bjh.GetFlag(kPlotCurve0), c.curve0);
    EXPECT_EQ(bjh.GetFlag(kPlotCurve1), c.curve1);
    EXPECT_EQ(bjh.GetFlag(kPlotAutoX), 1);
    EXPECT_EQ(bjh.GetPoint(kPlotMaximum).x, 123.0);  // an automatic axis keeps its range
    EXPECT_EQ(bjh.GetFlag(kPlotAutoY), 0);
    EXPECT_EQ(bjh.GetPoint(kPlotMinimum).y, 5.0);
    EXPECT_EQ(bjh.GetPoint(kPlotMaximum).y, 50.0);
    EXPECT_EQ(bjh.GetXAxis(), kPlotXLinear);
    // The plain base record takes the curve choice as well, without a BJH axis.
    CPlotData plain;
    plain.ConvertOldOptions(block);
    EXPECT_EQ(plain.GetFlag(kPlotCurve1), c.curve1);
  }
  CBJHPlotData bjh;
  // The axis starts as linear so that the change to logarithmic by an empty block is visible.
  bjh.SetXAxis(kPlotXLinear);
  bjh.ConvertOldOptions(SOldPlotBlock::FromBytes(nullptr, 0));
  EXPECT_EQ(bjh.GetXAxis(), kPlotXLog);
}

TEST(PlotRecords, CopyTakesFlagsAndPoints) {
  CPlotData source;
  // The first 47 bytes of an overlay record form a complete base record.
  ASSERT_TRUE(ReadRecord(source, RecordFixture("plot_overlay.bin").substr(0, 47)));
  CPlotData copy;
  copy.CopyFrom(source);
  ExpectCustomBase(copy);
}

TEST(AdsParametersRecord, EmptyAndDefaultTablesMatchTheirLayouts) {
  AdsParameters table;
  EXPECT_EQ(WriteRecord(table), RecordFixture("ads_empty.bin"));
  table.Set(u"N2", 9.53, 0.0);
  table.Set(u"Ar", 10.44, 0.0);
  EXPECT_EQ(WriteRecord(table), RecordFixture("ads_bjh.bin"));
  AdsParameters back;
  ASSERT_TRUE(ReadRecord(back, RecordFixture("ads_three.bin")));
  // Lookup ignores case: "co2" finds the entry stored as "CO2".
  EXPECT_EQ(back.Find(u"co2").Value(0), 0.461);
  EXPECT_EQ(back.Find(u"CO2").Value(1), 1.0);
  EXPECT_EQ(back.Find(u"CO2").Value(3), 1.0);  // the lowest bit picks the value
  EXPECT_EQ(WriteRecord(back), RecordFixture("ads_three.bin"));
}

TEST(AdsParametersRecord, TheOldestEntryLayoutReadsAndIsWrittenCurrent) {
  AdsParameters table;
  ASSERT_TRUE(ReadRecord(table, RecordFixture("ads_oldest.bin")));
  EXPECT_EQ(table.GetAt(0).GetName(), CStr(u"N2"));
  EXPECT_EQ(table.GetAt(0).Value(1), 0.5);
  // The result is compared with a separate fixture, since the old entry layout is not written
  // back.
  EXPECT_EQ(WriteRecord(table), RecordFixture("ads_oldest_written.bin"));
}

TEST(AdsParametersRecord, NewerVersionsAndACutFourthEntryFail) {
  AdsParameters table;
  // Kr marks the earlier contents. It survives the refused version, but the cut record has already
  // begun to replace the table, so there it is gone.
  table.Set(u"Kr", 1.0, 0.0);
  EXPECT_FALSE(ReadRecord(table, RecordFixture("ads_v2.bin")));
  EXPECT_EQ(table.IndexOf(u"Kr"), 0u);
  EXPECT_FALSE(ReadRecord(table, RecordFixture("ads_cut_fourth.bin")));
  // A failed read leaves no entry of the cut record half-read.
  EXPECT_EQ(table.IndexOf(u"Kr"), AdsParameters::kNotFound);
}

TEST(AdsParametersRecord, SetFindAndIndexOf) {
  AdsParameters table;
  table.Set(u"N2", 9.53, 0.0);
  // A name differing in case updates its entry, which takes the name as given.
  EXPECT_EQ(&table.Set(u"n2", 5.0, 1.0), &table.GetAt(0));
  EXPECT_EQ(table.GetAt(0).GetName(), CStr(u"n2"));
  EXPECT_EQ(table.Find(u"N2").Value(0), 5.0);
  EXPECT_EQ(table.IndexOf(u"N2"), 0u);
  // With rows 0 to 7 in the table, 9 is the answer for a name that is not there.
  EXPECT_EQ(table.IndexOf(u"Ar"), 9u);

  // An empty name with a value is not empty: the next name goes past it, and no name finds it.
  AdsParameters gaps;
  gaps.Set(u"", 7.0, 0.0);
  EXPECT_FALSE(gaps.GetAt(0).IsEmpty());
  EXPECT_EQ(&gaps.Set(u"Kr", 1.0, 0.0), &gaps.GetAt(1));
  // A failed lookup gives an entry with zero values, so callers can read it without checking
  // first.
  EXPECT_EQ(gaps.Find(u"Xe").Value(0), 0.0);
  // Emptied again, row 0 still does not take precedence over the matching row 1.
  gaps.Set(u"", 0.0, 0.0);
  EXPECT_TRUE(gaps.GetAt(0).IsEmpty());
  EXPECT_EQ(&gaps.Set(u"KR", 2.0, 0.0), &gaps.GetAt(1));
  // Xe matches no row and so takes the first empty one, row 0.
  EXPECT_EQ(&gaps.Set(u"Xe", 3.0, 0.0), &gaps.GetAt(0));

  AdsParameters full;
  // The eight rows are filled with values 1 to 8, so G7 holds 8.
  for (int i = 0; i < 8; ++i) full.Set(CStr::FromUtf8("G" + std::to_string(i)), i + 1.0, 0.0);
  // A full table takes no new name and answers with the shared empty entry. That entry has to stay
  // empty, so the values 9 must not be stored in it.
  const AdsData& answer = full.Set(u"New", 9.0, 9.0);
  EXPECT_EQ(&answer, &AdsData::EmptyEntry());
  EXPECT_TRUE(answer.IsEmpty());
  EXPECT_EQ(full.IndexOf(u"New"), 9u);
  EXPECT_TRUE(full.Find(u"New").GetName().IsEmpty());
  EXPECT_EQ(full.Find(u"g7").Value(0), 8.0);
  AdsData copy;
  copy.CopyFrom(full.GetAt(3));
  // IsSame ignores case in the name but compares both values, so a second value of 1 instead of 0
  // makes the entries differ.
  EXPECT_TRUE(copy.IsSame(AdsData(u"g3", 4.0, 0.0)));
  EXPECT_FALSE(copy.IsSame(AdsData(u"G3", 4.0, 1.0)));
}

}  // namespace
