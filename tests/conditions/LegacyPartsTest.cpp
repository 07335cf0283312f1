#include <cstring>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/GasCollFreespace.h"
#include "conditions/GasCollPoAndT.h"
#include "conditions/PressureData.h"
#include "conditions/ScanData.h"

namespace {

// A zero-filled 3072-byte older record with fields put at byte offsets.
class COlderRecord {
 public:
  COlderRecord() : m_bytes(3072, 0) {}
  void Byte(size_t at, uint8_t v) { m_bytes[at] = v; }
  void U16(size_t at, uint16_t v) { std::memcpy(&m_bytes[at], &v, 2); }
  void F32(size_t at, float v) { std::memcpy(&m_bytes[at], &v, 4); }
  CRecordBlock Block() const { return CRecordBlock(m_bytes); }

 private:
  std::vector<uint8_t> m_bytes;
};

TEST(RecordBlock, FieldsPastTheEndReadAsZero) {
  const std::vector<uint8_t> bytes = {1, 2, 3, 'a', 'b'};
  CRecordBlock block(bytes);
  EXPECT_EQ(block.U16(0), 0x0201);
  EXPECT_EQ(block.U16(4), 0);
  EXPECT_EQ(block.U32(2), 0u);
  EXPECT_EQ(block.Text(3, 10), "ab");
  EXPECT_EQ(block.Text(9, 10), "");
  EXPECT_EQ(block.Capacity(1, 2), 2u);
}

TEST(GasCollPoAndT, OlderRecordsFillThePoTableWithinTheirBlock) {
  COlderRecord record;
  record.Byte(0, 3);
  record.U16(2950, 2);
  record.F32(2952, 755.5f);
  record.F32(2956, 756.0f);
  record.U16(3032, 10);
  record.U16(3034, 20);
  CGasCollPoAndT part;
  part.SetPoPointWord(5);
  part.FillFromK601K605Record(record.Block());
  EXPECT_EQ(part.GetPoSourceCode(), 1);
  EXPECT_EQ(part.GetPoPointWord(), 0);
  ASSERT_EQ(part.GetPoTable().size(), 2u);
  EXPECT_EQ(part.GetPoTable()[1], (SPoEntry{756.0, 20}));

  // A count that would run the values into the times is cut at 20.
  record.U16(2950, 2950);
  part.FillFromK601K605Record(record.Block());
  EXPECT_EQ(part.GetPoTable().size(), CGasCollPoAndT::kMaxLegacyPoCount);
  record.U16(2941, 60000);
  part.FillFromK609Record(record.Block());
  EXPECT_EQ(part.GetPoTable().size(), CGasCollPoAndT::kMaxLegacyPoCount);

  // Entered data and an SK record without averaging have no Po table.
  record.Byte(0, 4);
  part.FillFromK609Record(record.Block());
  EXPECT_TRUE(part.GetPoTable().empty());
  EXPECT_EQ(part.GetPoSourceCode(), 0);
  part.FillFromK606Record(record.Block());
  EXPECT_EQ(part.GetPoSourceCode(), 0);
  record.Byte(694, 1);
  part.FillFromK606Record(record.Block());
  EXPECT_EQ(part.GetPoSourceCode(), 1);
}

TEST(GasCollPoAndT, RecordRoundTripAndMergeCount) {
  CGasCollPoAndT part;
  part.SetPoTable({{760.0, 0}, {759.0, 60000}});
  part.SetPoValue(758.0);
  std::stringstream bytes;
  ASSERT_TRUE(part.Write(bytes));
  CGasCollPoAndT read;
  ASSERT_TRUE(read.Read(bytes));
  EXPECT_EQ(read, part);

  CGasCollPoAndT other;
  EXPECT_EQ(other.MergeStored(part), 2);
  EXPECT_EQ(other, part);
  EXPECT_EQ(other.MergeStored(part), 0);
}

TEST(GasCollFreespace, OlderRecordsTakeVolumesInSinglePrecision) {
  COlderRecord record;
  record.Byte(0, 3);
  record.F32(197, 12.5f);
  record.F32(1729, 3.25f);
  CGasCollFreespace part;
  part.SetPortVolume(4.0);
  part.FillFromK601K605Record(record.Block());
  EXPECT_EQ(part.GetOptionWord(0), 1);
  EXPECT_DOUBLE_EQ(part.GetVolume(0), static_cast<double>(12.5f * 273.15f));
  EXPECT_EQ(part.GetPortVolume(), 0.0);

  part.FillFromK609Record(record.Block());  // byte 685 zero: free space measured afterwards
  EXPECT_EQ(part.GetMethodCode(), 2);
  EXPECT_EQ(part.GetOptionWord(1), 0);
  record.Byte(685, 1);
  part.FillFromK609Record(record.Block());
  EXPECT_EQ(part.GetMethodCode(), 0);
  EXPECT_DOUBLE_EQ(part.GetVolume(1), static_cast<double>(3.25f * 273.15f));

  part.FillFromHighPressure(0.0, 2.5, 3.5);
  EXPECT_EQ(part.GetVolume(0), 2.5);
  EXPECT_EQ(part.GetOptionWord(0), 0);  // the first helium volume shows as 0
  EXPECT_EQ(part.GetOptionWord(1), 1);
  EXPECT_EQ(part.GetMethodCode(), 0);
  part.FillFromHighPressure(0.0, 0.0, 3.5);
  EXPECT_EQ(part.GetMethodCode(), 2);
  EXPECT_EQ(part.GetReferenceVolume(), 3.5);
}

TEST(PressureTable, StoredCountIsBoundByTheBytesLeft) {
  CPressureTable table;
  table.SetCount(3);
  table.PointAt(1)->SetValue(4, 2.5);
  table.PointAt(2)->SetFlag(30, true);
  table.PointAt(2)->SetFlag(31, true);  // ignored
  std::stringstream bytes;
  ASSERT_TRUE(table.Write(bytes));
  EXPECT_EQ(bytes.str().size(), 1 + 4 + 3 * CPressureTable::kStoredPointSize + 2);
  CPressureTable read;
  ASSERT_TRUE(read.Read(bytes));
  EXPECT_EQ(read.Points(), table.Points());
  EXPECT_EQ(read.GetPoint(2).GetFlags(), 1u << 30);
  EXPECT_EQ(read.GetPoint(7).GetValue(4), 0.0);  // the default point

  std::string huge = bytes.str();
  huge[1] = '\xff';
  huge[2] = '\xff';
  huge[3] = '\xff';
  std::istringstream in(huge);
  EXPECT_FALSE(read.Read(in));
  EXPECT_EQ(read.GetCount(), 0u);
}

TEST(PressureTable, LegacySelectionBitsBecomeReportFlags) {
  CPressureTable table;
  table.SetReportTypes({102, 103, 104, 105, 108, 106});
  table.SetCount(3);
  MapLegacyPointSelections(table, ELegacySelectionLayout::kK609, {1, 4, 2});
  EXPECT_EQ(table.GetPoint(0).GetFlags(), 0b000110u);  // 103 and 104
  EXPECT_EQ(table.GetPoint(1).GetFlags(), 0b010000u);  // 108 in the K609 layout
  EXPECT_EQ(table.GetPoint(2).GetFlags(), 0b001000u);
  MapLegacyPointSelections(table, ELegacySelectionLayout::kK601K605, {4});
  EXPECT_EQ(table.GetPoint(0).GetFlags(), 0b100000u);  // 106
}

TEST(ScanData, RoundTrip) {
  CScanData scan;
  scan.Pressures().Add(1.5);
  scan.Times().Add(60.0);
  std::stringstream bytes;
  ASSERT_TRUE(scan.Write(bytes));
  CScanData read;
  ASSERT_TRUE(read.Read(bytes));
  EXPECT_EQ(read, scan);
}

}  // namespace
