/*
 * Byte records of several foreign layouts are built field by field and converted into analysis
 * conditions, whose parts are then checked one by one. The builders put each value at its fixed
 * offset, and Targets reads the resulting pressure table back as plain numbers. Refused records
 * must return false, leave a message and keep the table, which MarkTable makes recognisable
 * beforehand. Accepted ones also show how absolute pressures become relative and how an uneven
 * list is thinned.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "conditions/parts/GasAdsAnalysisPrep.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/PoAndTDC.h"
#include "conditions/pressure/GasAdsPressureOpt.h"
#include "conditions/pressure/PressureTable.h"
#include "conditions/RecordBytes.h"
#include "gas/models/NISTRefProp.h"

namespace {

using conditionstest::CRecordBytes;

// The target pressure of a point is its value 1, so this gives the targets in table order.
std::vector<double> Targets(const CGasAdsAnalysisCond& cond) {
  std::vector<double> values;
  for (const CPressureData& point : cond.GetPressureTable().Points()) values.push_back(point.GetValue(1));
  return values;
}

// A 16-bit count stands at `countAt` and the floats follow directly: with a count at 88, the
// second value lies at 88 + 2 + 4 = 94. The record must already be long enough, as nothing is
// grown here.
void Floats(CRecordBytes& record, size_t countAt, const std::vector<float>& values) {
  record.U16(countAt, static_cast<uint16_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) record.F32(countAt + 2 + 4 * i, values[i]);
}

// A distinct table that a refused conversion must leave.
void MarkTable(CGasAdsAnalysisCond& cond) { cond.GetPressureTable().PointAt(0)->SetValue(1, 0.42); }

// The counts are free but the stored values are always three rising and two falling pressures, so
// a test can claim more than was written. The casts keep the bit pattern, so -1 is stored as
// 0xFFFF. The first list starts at 278 and the second count stands at 4278, which leaves room for
// (4278 - 278) / 4 = 1000 floats.
CRecordBytes Kvx(int16_t adsorption, int16_t desorption) {
  CRecordBytes record(CGasAdsAnalysisCond::kKvxRecordSize);
  record.F32(256, 0.5f);
  record.U16(8282, 45);
  record.F32(8524, 760.0f);
  record.U16(274, static_cast<uint16_t>(adsorption));
  record.U16(4278, static_cast<uint16_t>(desorption));
  for (int i = 0; i < 3; ++i) record.F32(278 + 4 * i, 0.1f * static_cast<float>(i + 1));
  record.F32(4280, 0.3f);
  record.F32(4284, 0.15f);
  return record;
}

TEST(AnalysisCondImports, KvxRecordGivesValuesAndBothBranches) {
  CGasAdsAnalysisCond cond(nullptr);
  cond.SetDescription(CStr(u"before"));
  CStr message;
  ASSERT_TRUE(cond.SetFromKvxRecord(message, Kvx(3, 2).Block()));
  EXPECT_TRUE(message.IsEmpty());
  EXPECT_NE(cond.GetDescription(), CStr(u"before"));
  EXPECT_EQ(cond.GetPreparation().m_evacuationTime, 0.5);
  EXPECT_EQ(cond.GetEquilibration().GetInterval(0), 45);
  EXPECT_EQ(cond.GetPoAndT().GetPoPressure().GetValue(), 760.0);
  // Kvx writes no bath temperature, so this value does not come from a field set by the test.
  EXPECT_DOUBLE_EQ(cond.GetPoAndT().m_bathTemperature.GetValue(), 77.15);
  // The falling branch follows the rising one in a single table. The expected numbers are floats
  // widened to double, which is why an exact comparison holds.
  const std::vector<double> expected{0.1f, 0.2f, 0.3f, 0.15f};
  EXPECT_EQ(Targets(cond), expected);
  EXPECT_EQ(cond.GetPressureTable().GetTableWord(), 0);

  // With both counts zero the table does not end up empty but holds a single tiny target, and the
  // five pressures still present in the record are ignored.
  CGasAdsAnalysisCond none(nullptr);
  ASSERT_TRUE(none.SetFromKvxRecord(message, Kvx(0, 0).Block()));
  EXPECT_EQ(Targets(none), std::vector<double>{1e-9});
}

TEST(AnalysisCondImports, KvxCountsAndLengthTheRecordCannotHoldAreRefused) {
  // 1001 is one more than the 1000 floats that fit before the second count, -1 is a negative
  // count, and the last case has good counts in a record one byte too short.
  struct SCase {
    int16_t adsorption, desorption;
    size_t size;
  } cases[] = {{1001, 0, CGasAdsAnalysisCond::kKvxRecordSize},
               {3, -1, CGasAdsAnalysisCond::kKvxRecordSize},
               {3, 2, CGasAdsAnalysisCond::kKvxRecordSize - 1}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.adsorption);
    CRecordBytes full = Kvx(c.adsorption, c.desorption);
    std::vector<uint8_t> bytes(full.Bytes().begin(), full.Bytes().begin() + static_cast<long>(c.size));
    CGasAdsAnalysisCond cond(nullptr);
    // The mark goes in before the conversion; finding 0.42 alone afterwards proves that a refusal
    // did not touch the targets.
    MarkTable(cond);
    CStr message;
    EXPECT_FALSE(cond.SetFromKvxRecord(message, CRecordBlock(bytes)));
    EXPECT_FALSE(message.IsEmpty());
    EXPECT_EQ(Targets(cond), std::vector<double>{0.42});
  }
}

TEST(AnalysisCondImports, HishRecordMarksReferenceDataAndAbsolutePressures) {
  CGasAdsAnalysisCond cond(nullptr);
  // Set beforehand so that the check below shows the conversion clearing it.
  cond.SetExtraOption(true);
  // The four numbers are, in order, warm and cold free space, saturation pressure and bath
  // temperature.
  cond.SetFromHishRecord({12.5, 40.25, 101.3, 87.3});
  const std::string description = cond.GetDescription().ToUtf8();
  EXPECT_NE(description.find(CStr::CStrFromId(8621).ToUtf8()), std::string::npos);
  EXPECT_NE(description.find(GetFluidLibraryVersionText().ToUtf8()), std::string::npos);
  EXPECT_EQ(cond.GetFreeSpace().m_warm, 12.5);
  EXPECT_EQ(cond.GetFreeSpace().m_cold, 40.25);
  EXPECT_EQ(cond.GetPoAndT().GetPoPressure().GetValue(), 101.3);
  EXPECT_EQ(cond.GetPoAndT().m_bathTemperature.GetValue(), 87.3);
  EXPECT_TRUE(cond.IsAbsolutePressure());
  EXPECT_FALSE(cond.IsExtraOption());
  // The table word is 1 along with absolute pressures here, whereas the Kvx conversion leaves it
  // 0.
  EXPECT_EQ(cond.GetPressureTable().GetTableWord(), 1);
}

// An "OTH" record: pressure list at 88, flags handed from 63 (point i's flag at 63 + 827 + i).
CRecordBytes Oth(uint8_t poMeasured, float recordPo, const std::vector<float>& pressures) {
  CRecordBytes record(900);
  record.Text(0, "Gas data");
  record.Byte(25, 1);
  record.Byte(26, 1);
  record.U16(27, 300);
  record.U16(29, 20);
  record.F32(31, 2.0f);
  record.F32(35, 3.0f);
  record.Byte(39, poMeasured);
  record.U16(40, 15);
  record.F32(42, recordPo);
  record.Byte(62, 1);
  Floats(record, 88, pressures);
  // This is offset 891, the flag byte of point 1. Point 0 keeps a zero byte, so the two flag
  // checks in the test would catch a shift by one.
  record.Byte(63 + 827 + 1, 0x04);
  return record;
}

TEST(AnalysisCondImports, GasDataPoRuleAndPressureMode) {
  // The caller's Po counts when the record's byte 39 is set and that Po is not zero: 100 / 500 =
  // 0.2, with Po option 1. Otherwise the record's own 1000 divides, giving 0.1 and option 0. Mode
  // 1 takes the pressures as they are, though the option still becomes 1.
  struct SCase {
    uint8_t poMeasured;
    double callerPo;
    uint16_t mode;
    uint16_t option;
    std::vector<double> targets;
  } cases[] = {
      {1, 500.0, 0, 1, {100.0f / 500.0, 250.0f / 500.0}},
      {0, 500.0, 0, 0, {100.0f / 1000.0, 250.0f / 1000.0}},
      {1, 0.0, 0, 0, {100.0f / 1000.0, 250.0f / 1000.0}},
      {1, 500.0, 1, 1, {100.0f, 250.0f}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.callerPo);
    CGasAdsAnalysisCond cond(nullptr);
    cond.GetPressureTable().SetReportTypes({106, 107, 100});
    CStr message;
    ASSERT_TRUE(
        cond.SetFromOthRecord(message, c.mode, Oth(c.poMeasured, 1000.0f, {100.0f, 250.0f}).Block(), c.callerPo));
    EXPECT_EQ(cond.GetDescription(), CStr(u"Gas data"));
    EXPECT_EQ(cond.GetPoAndT().m_poOption, c.option);
    EXPECT_EQ(Targets(cond), c.targets);
    EXPECT_EQ(cond.GetEquilibration().GetInterval(0), 20);
    EXPECT_EQ(cond.GetPressureOptions().m_absoluteTolerance, 2.0);
    EXPECT_EQ(cond.GetPressureOptions().m_relativeTolerance, 3.0);
    EXPECT_EQ(cond.GetPreparation().m_timedTestDuration, 300);
    // The value 10.0 is not among those Oth writes into the record.
    EXPECT_EQ(cond.GetPreparation().m_evacuationPressure, 10.0);
    EXPECT_EQ(cond.GetFreeSpace().m_evacuateSwitch, 0);
    EXPECT_EQ(cond.GetFreeSpace().m_outgasDuration, 15.0);
    EXPECT_FALSE(cond.GetPressureTable().GetPoint(0).IsFlagSet(0));
    EXPECT_TRUE(cond.GetPressureTable().GetPoint(1).IsFlagSet(0));
  }
}

TEST(AnalysisCondImports, GasDataRecordsThatCannotGiveTargetsKeepTheTable) {
  // Four ways to fail: 300 values from offset 90 would end at 1290 in a record of 900 bytes;
  // 0xFFFF is -1 as a signed count; a Po of zero from both record and caller leaves nothing to
  // divide by; and 60 bytes end before the list at 88.
  CRecordBytes tooMany = Oth(0, 1000.0f, {0.1f});
  tooMany.U16(88, 300);
  CRecordBytes negative = Oth(0, 1000.0f, {0.1f});
  negative.U16(88, 0xFFFF);
  const CRecordBytes noPo = Oth(0, 0.0f, {100.0f});
  const std::vector<uint8_t> cut(noPo.Bytes().begin(), noPo.Bytes().begin() + 60);
  for (const CRecordBlock& record : {tooMany.Block(), negative.Block(), noPo.Block(), CRecordBlock(cut)}) {
    CGasAdsAnalysisCond cond(nullptr);
    MarkTable(cond);
    CStr message;
    EXPECT_FALSE(cond.SetFromOthRecord(message, 0, record, 0.0));
    EXPECT_FALSE(message.IsEmpty());
    EXPECT_EQ(Targets(cond), std::vector<double>{0.42});
  }
}

TEST(AnalysisCondImports, GasdatmRecordSetsDosingAndFreeSpace) {
  CRecordBytes record(1100);
  record.F32(25, 0.75f);
  record.Byte(29, 1);
  record.F32(30, 6.0f);
  record.Byte(34, 1);
  record.U16(37, 90);
  record.F32(39, 87.0f);
  record.F32(44, 0.02f);
  record.Byte(48, 0);
  // With a caller Po of 0 this pressure is the divisor, so the single listed 400 becomes the
  // target 400 / 800 = 0.5. The range end of 500 is kept as a pressure and is not divided.
  record.F32(51, 800.0f);
  record.U16(55, 30);
  record.F32(65, 10.0f);
  record.F32(69, 500.0f);
  record.F32(74, 15.0f);
  record.F32(82, 0.5f);
  Floats(record, 115, {400.0f});
  CGasAdsAnalysisCond cond(nullptr);
  CStr message;
  ASSERT_TRUE(cond.SetFromGasdatmRecord(message, 0, record.Block(), 0.0));
  EXPECT_EQ(cond.GetPreparation().m_evacuationTime, 0.75);
  EXPECT_EQ(cond.GetPreparation().m_evacuationPressure, 6.0);
  EXPECT_DOUBLE_EQ(cond.GetPoAndT().m_bathTemperature.GetValue(), 87.0);
  EXPECT_EQ(cond.GetPressureOptions().m_secondDoseSwitch, 1);
  EXPECT_DOUBLE_EQ(cond.GetPressureOptions().m_secondDose, 0.02f);
  EXPECT_EQ(cond.GetPressureOptions().m_rangeEnd, 500.0);
  EXPECT_EQ(cond.GetFreeSpace().m_type, 2);
  EXPECT_EQ(cond.GetFreeSpace().m_warm, 15.0);
  EXPECT_EQ(cond.GetFreeSpace().m_cold, CGasAdsFreespace::kDefaultCold);
  EXPECT_EQ(cond.GetFreeSpace().m_outgasSwitch, 1);
  EXPECT_EQ(cond.GetFreeSpace().m_outgasDuration, 90.0);
  EXPECT_EQ(Targets(cond), std::vector<double>{0.5});
}

// The second list loses its leading 0.4, which stands above the start of the rise. The third loses
// 0.2 on the way up and 0.45 on the way down, leaving one climb to 0.5 and one descent. The
// conversion still succeeds when values are dropped and tells of it in the message.
TEST(AnalysisCondImports, GasdatListKeepsOneRiseAndOneFall) {
  struct SCase {
    std::vector<float> list;
    std::vector<float> kept;
    bool warned;
  } cases[] = {
      {{0.1f, 0.3f, 0.5f, 0.4f, 0.2f}, {0.1f, 0.3f, 0.5f, 0.4f, 0.2f}, false},
      {{0.4f, 0.1f, 0.3f, 0.5f}, {0.1f, 0.3f, 0.5f}, true},
      {{0.1f, 0.3f, 0.2f, 0.5f, 0.4f, 0.45f, 0.2f}, {0.1f, 0.3f, 0.5f, 0.4f, 0.2f}, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.list.size());
    CRecordBytes record(900);
    record.Byte(39, 1);
    record.F32(46, 0.05f);
    Floats(record, 87, c.list);
    CGasAdsAnalysisCond cond(nullptr);
    // The message starts with text of the caller's, so the warning is searched for inside it and
    // emptiness is not tested.
    CStr message(u"Import: ");
    // Mode 1 keeps the listed values undivided in spite of the Po of 760, so the targets can be
    // compared with the list itself.
    ASSERT_TRUE(cond.SetFromGasdatRecord(message, 1, record.Block(), 760.0, 4, true));
    const std::vector<double> kept(c.kept.begin(), c.kept.end());
    EXPECT_EQ(Targets(cond), kept);
    EXPECT_EQ(message.ToUtf8().find(CStr::CStrFromId(1791).ToUtf8()) != std::string::npos, c.warned);
    EXPECT_EQ(cond.GetPoAndT().m_poOption, 2);
    EXPECT_EQ(cond.GetFreeSpace().m_evacuateSwitch, 1);
    EXPECT_EQ(cond.GetFreeSpace().m_evacuationTime, 0.25);
    EXPECT_EQ(cond.GetPressureOptions().m_lowPressureDoseSwitch, 1);
    EXPECT_DOUBLE_EQ(cond.GetPressureOptions().m_lowPressureDose, 0.05f);
  }
}

}  // namespace
