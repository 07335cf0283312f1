#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/ByteBuilder.h"
#include "conditions/pressure/PressureTable.h"
#include "conditions/RecordBytes.h"

namespace {

using conditionstest::CByteBuilder;
using conditionstest::CRecordBytes;

// A target record of a version: two points (the second without a step start), the table word 0, the
// dropped bytes of that version and, from version 4, the flag 1.
std::string TargetRecord(uint8_t version, size_t& dropped) {
  auto point = [version](double relative, double stepStart) {
    CPressureData p;
    p.SetValue(1, relative);
    p.SetStepStart(stepStart);
    p.SetAssignedId(105, true);
    std::ostringstream out;
    p.WritePoint(out);
    if (version == 3 || version == 4) out.put(1);
    return out.str();
  };
  std::string bytes = CByteBuilder().U16(2).U16(0).Bytes() + point(0, 0) + point(0.1, 0.05) + point(0.2, 0) +
                      CByteBuilder().U16(0).Bytes();
  dropped = 0;
  if (version >= 2 && version <= 5) dropped += 20;
  if (version >= 3 && version <= 5) dropped += 2;
  if (version >= 3 && version <= 6) dropped += 36;
  bytes.append(dropped, '\x55');
  if (version >= 4) bytes += CByteBuilder().U16(1).Bytes();
  return bytes;
}

TEST(PressureTable, ReadsTargetRecordsOfEveryVersion) {
  for (uint8_t version = 1; version <= 7; ++version) {
    SCOPED_TRACE(int{version});
    size_t dropped = 0;
    std::istringstream in(TargetRecord(version, dropped));
    CPressureTable table;
    table.SetReportTypes({103, 105});
    ASSERT_TRUE(table.ReadTargetRecord(in, version));
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof()) << "all bytes taken";
    ASSERT_EQ(table.GetCount(), 2u);
    EXPECT_EQ(table.GetTableWord(), 0);
    EXPECT_EQ(table.IsFlagSet(), version >= 4);
    EXPECT_EQ(table.GetPoint(1).GetStepStart(), 0.1) << "a zero step start takes the previous target";
    EXPECT_TRUE(table.GetPoint(0).IsFlagSet(1)) << "bits rebuilt from the ids";
  }
}

TEST(PressureTable, TargetRecordRoundTripAndShortRecords) {
  CPressureTable table;
  table.SetReportTypes({103, 105});
  table.SetCount(3);
  table.PointAt(2)->SetFlag(0, true);
  table.SetStoredSwitch(1);
  std::ostringstream out;
  ASSERT_TRUE(table.WriteTargetRecord(out));
  std::istringstream in(out.str());
  CPressureTable read;
  read.SetReportTypes({103, 105});
  ASSERT_TRUE(read.ReadTargetRecord(in, CPressureTable::kTargetVersion));
  EXPECT_EQ(read.GetPoint(2).GetAssignedIds(), std::vector<uint16_t>{103});
  EXPECT_TRUE(read.IsFlagSet());

  // A count far beyond the bytes fails at their end.
  std::string huge = out.str();
  huge[0] = '\xFF';
  huge[1] = '\xFF';
  std::istringstream hugeIn(huge);
  CPressureTable refused;
  EXPECT_FALSE(refused.ReadTargetRecord(hugeIn, CPressureTable::kTargetVersion));
  EXPECT_EQ(refused.GetCount(), 0u);
}

TEST(PressureTable, ResetKeepsTheCountAndUpgradeClearsTheWord) {
  CPressureTable table;
  table.SetCount(5);
  table.PointAt(3)->SetValue(1, 0.5);
  table.SetDefaults();
  ASSERT_EQ(table.GetCount(), 5u);
  for (const auto& point : table.Points()) {
    EXPECT_EQ(point.GetValue(1), 1e-9);
    EXPECT_EQ(point.GetValue(3), 1e-5);
  }
  EXPECT_EQ(table.GetTableWord(), 1);
  EXPECT_EQ(table.UpgradeFromVersion1(2), 0);
  EXPECT_EQ(table.GetTableWord(), 1);
  EXPECT_EQ(table.UpgradeFromVersion1(1), 1);
  EXPECT_EQ(table.GetTableWord(), 0);
}

TEST(PressureTable, MorePointsThanTheStoredCountHoldsAreNeverWrittenCut) {
  CPressureTable table;
  constexpr uint32_t kPoints = 70000;
  table.SetCount(kPoints);
  table.PointAt(kPoints - 1)->SetValue(1, 0.75);
  CPressureTableBase& base = table;
  EXPECT_EQ(base.GetCount(), kPoints);
  EXPECT_EQ(base.GetEntry(kPoints - 1).GetValue(1), 0.75);
  EXPECT_EQ(base.GetEntry(kPoints).GetValue(1), 0.0);
  base.SetTableWord(0);
  EXPECT_EQ(table.GetTableWord(), 0);
  EXPECT_TRUE(base.IsRelative());

  // The record's count is 16-bit: a table beyond it is refused, not stored short.
  std::ostringstream record;
  EXPECT_FALSE(table.Write(record));

  // The base form's 16-bit count: the points beyond it are left out, never written uncounted.
  std::ostringstream stored;
  ASSERT_TRUE(base.WriteMembers(stored));
  std::istringstream storedIn(stored.str());
  CPressureTableBase narrow;
  ASSERT_TRUE(narrow.ReadMembers(storedIn));
  EXPECT_EQ(narrow.GetCount(), 0xFFFFu);
  EXPECT_EQ(storedIn.peek(), std::char_traits<char>::eof());
}

TEST(PressureTable, OldFlagsAssignListedReportTypes) {
  CRecordBytes record(830);
  record.Byte(827, 0x01 | 0x02 | 0x10);
  record.Byte(828, 0x04 | 0x08);
  CPressureTable table;
  table.SetCount(5);  // the record holds flags for three points only
  table.SetReportTypes({103, 105, 106, 107, 100, 110});
  table.AssignFromOldFlagsPore(record.Block());
  EXPECT_EQ(table.GetPoint(0).GetAssignedIds(), (std::vector<uint16_t>{105, 100})) << "BET needs Langmuir too";
  EXPECT_EQ(table.GetPoint(1).GetAssignedIds(), (std::vector<uint16_t>{106, 107}));
  EXPECT_TRUE(table.GetPoint(4).GetAssignedIds().empty());

  table.SetReportTypes({103, 104, 105, 110});
  table.AssignFromOldFlags(record.Block());
  EXPECT_EQ(table.GetPoint(0).GetAssignedIds(), (std::vector<uint16_t>{103, 104, 105, 110}));
  EXPECT_EQ(table.GetPoint(0).GetFlags(), 0b1111u);
  EXPECT_TRUE(table.GetPoint(1).GetAssignedIds().empty());
}

TEST(PressureTable, ImportedIsothermAssignments) {
  // Four adsorption points below Po = 100 and a last one above it, no desorption branch.
  const float pressures[] = {10, 20, 40, 80, 120};
  CRecordBytes record(19604);
  record.F32(8524, 100.0f);
  record.Byte(8334, 1);
  for (size_t i = 0; i < 5; ++i) {
    record.F32(8604 + 4 * i, pressures[i]);
    record.Byte(18604 + i, 0x02);
  }
  CPressureTable table;
  table.SetCount(5);
  table.SetReportTypes({100, 105, 106, 107});
  table.AssignFromImportedIsotherm(record.Block());
  // The highest point is the last; backwards the first below Po is point 3; as the last m is not
  // below 1, the summary also takes the point two before it.
  const std::vector<std::vector<uint16_t>> expected = {{105, 106}, {105, 106, 100}, {105, 106}, {105, 106, 100}, {105}};
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(table.GetPoint(i).GetAssignedIds(), expected[i]) << i;

  // A short record: only the points it holds flags for, no read past it.
  CRecordBytes cut(18606);
  cut.F32(8524, 100.0f);
  for (size_t i = 0; i < 5; ++i) cut.F32(8604 + 4 * i, pressures[i]);
  cut.Byte(18604, 0x02);
  cut.Byte(18605, 0x02);
  table.AssignFromImportedIsotherm(cut.Block());
  EXPECT_EQ(table.GetPoint(1).GetAssignedIds(), (std::vector<uint16_t>{105, 106}));
  EXPECT_TRUE(table.GetPoint(2).GetAssignedIds().empty());
}

}  // namespace
