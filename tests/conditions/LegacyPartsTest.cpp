/*
 * Checks how older fixed-offset records fill the current condition parts, and how the pressure
 * table and scan data are stored. Legacy records are built field by field and handed over as a
 * block; the stored classes are written to a stream and read back. Offsets, field sizes and flag
 * positions are part of what is expected, so a layout change shows up here.
 */
#include <cstring>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/parts/GasCollFreespace.h"
#include "conditions/pressure/PressureData.h"
#include "conditions/pressure/ScanData.h"
#include "conditions/RecordBytes.h"

namespace {

// A zero-filled 3072-byte older record.
class COlderLegacyRecord : public conditionstest::CRecordBytes {
 public:
  COlderLegacyRecord() : CRecordBytes(3072) {}
};

TEST(RecordBlock, FieldsPastTheEndReadAsZero) {
  // A number must fit whole: U16(4) would need a sixth byte, so it gives 0 and not 'b'. Text is
  // cut at the end instead, and Capacity(1, 2) counts the two-byte items in the remaining four
  // bytes.
  const std::vector<uint8_t> bytes = {1, 2, 3, 'a', 'b'};
  CRecordBlock block(bytes);
  EXPECT_EQ(block.U16(0), 0x0201);
  EXPECT_EQ(block.U16(4), 0);
  EXPECT_EQ(block.U32(2), 0u);
  EXPECT_EQ(block.Text(3, 10), "ab");
  EXPECT_EQ(block.Text(9, 10), "");
  EXPECT_EQ(block.Capacity(1, 2), 2u);
}

TEST(GasCollFreespace, OlderRecordsTakeVolumesInSinglePrecision) {
  COlderLegacyRecord record;
  record.Byte(0, 3);
  record.F32(197, 12.5f);
  record.F32(1729, 3.25f);
  CGasCollFreespace part;
  // A non-zero start value makes the reset to 0 by the fill visible.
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
  // The product is formed in float and then widened: about 887.737488, where double arithmetic
  // would give 887.7375, a gap far beyond what EXPECT_DOUBLE_EQ tolerates.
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

TEST(PressureTable, RecordIsTheTargetFormWhereverItIsStored) {
  CPressureTable table;
  table.SetReportTypes({103, 105});
  table.SetCount(2);
  table.PointAt(0)->SetValue(0, 10.0);
  table.PointAt(1)->SetValue(2, 2.5);
  table.PointAt(1)->SetValue(4, 7.0);  // not stored
  table.PointAt(1)->SetMinutes(9);
  // Bit 1 stands for the second report type, 105, and adds one two-byte id to the stored point.
  // The reader is given the same type list before Read.
  table.PointAt(1)->SetFlag(1, true);
  table.SetStoredSwitch(1);
  std::stringstream bytes;
  ASSERT_TRUE(table.Write(bytes));
  // Version, count, word, the default point and two points of 66 bytes (the second with one id), the
  // table word and the flag.
  EXPECT_EQ(bytes.str().size(), 1u + 4 + 66 + 66 + 68 + 4);
  EXPECT_EQ(bytes.str()[0], 7);
  CPressureTable read;
  read.SetReportTypes({103, 105});
  ASSERT_TRUE(read.Read(bytes));
  ASSERT_EQ(read.GetCount(), 2u);
  EXPECT_EQ(read.GetPoint(0).GetValue(0), 10.0);
  EXPECT_EQ(read.GetPoint(1).GetValue(2), 2.5);
  EXPECT_EQ(read.GetPoint(1).GetValue(4), 0.0);
  EXPECT_EQ(read.GetPoint(1).GetMinutes(), 9);
  EXPECT_EQ(read.GetPoint(1).GetFlags(), 1u << 1);
  EXPECT_TRUE(read.IsFlagSet());

  // A count beyond the bytes fails at the stream's end.
  std::string huge = bytes.str();
  // Bytes 1 and 2 hold the count, which now claims 65535 points.
  huge[1] = '\xff';
  huge[2] = '\xff';
  std::istringstream in(huge);
  EXPECT_FALSE(read.Read(in));
}

TEST(PressureTable, LegacySelectionBitsBecomeReportFlags) {
  CPressureTable table;
  table.SetReportTypes({102, 103, 104, 105, 108, 106});
  table.SetCount(3);
  // Bit n of the flags is entry n of the type list. Selection 4 sets bit 4 (108) here but bit 5
  // (106) in the K601K605 layout, and the second call replaces the flags left by the first.
  MapLegacyPointSelections(table, ELegacySelectionLayout::K609, {1, 4, 2});
  EXPECT_EQ(table.GetPoint(0).GetFlags(), 0b000110u);  // 103 and 104
  EXPECT_EQ(table.GetPoint(1).GetFlags(), 0b010000u);  // 108 in the K609 layout
  EXPECT_EQ(table.GetPoint(2).GetFlags(), 0b001000u);
  MapLegacyPointSelections(table, ELegacySelectionLayout::K601K605, {4});
  EXPECT_EQ(table.GetPoint(0).GetFlags(), 0b100000u);  // 106
}

TEST(ScanData, RecordIsTheSubsetTypeAlone) {
  CScanData scan;
  // 361 is 0x0169, stored low byte first after the version byte.
  scan.SetSubsetType(361);
  std::stringstream bytes;
  ASSERT_TRUE(scan.Write(bytes));
  EXPECT_EQ(bytes.str(), std::string("\x01\x69\x01", 3));
  CScanData read;
  ASSERT_TRUE(read.Read(bytes));
  EXPECT_EQ(read, scan);
}

}  // namespace
