// Stored conditions records of every version, framed by hand around part records of their writers.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/ByteBuilder.h"
#include "conditions/parts/GasAdsAnalysisBackf.h"
#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "conditions/parts/GasAdsAnalysisPrep.h"
#include "conditions/parts/GasAdsDoseOpt.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/PoAndTDC.h"
#include "conditions/pressure/GasAdsPressureOpt.h"
#include "conditions/pressure/PressureTable.h"

namespace {

using conditionstest::CByteBuilder;

// A failed write is reported but does not stop the test; the bytes written so far are still
// returned.
std::string Bytes(CDataContainer& record) {
  std::ostringstream out;
  EXPECT_TRUE(record.Write(out));
  return out.str();
}

// The length counts bytes and includes the two-byte terminator: "Run" gives 2 * 3 + 2 = 8. The
// terminator itself is added at the end.
std::string Wide(const std::u16string& text) {
  CByteBuilder b;
  b.U8(0xE0).U16(1).U32(static_cast<uint32_t>(2 * text.size() + 2));
  for (char16_t c : text) b.U16(c);
  return b.U16(0).Bytes();
}

// The field always has exactly `width` bytes. Shorter text is filled up with zeros, and longer
// text would be cut without a closing zero.
std::string Narrow(const std::string& text, size_t width) {
  std::string field = text;
  field.resize(width, '\0');
  return field;
}

// Distinct part records whose values the tests find again.
struct SParts {
  // Defaults come first, since setting them later would wipe out the marks. The marks differ from
  // what the tests expect of a reset or a fixed value, for example method 3 with value 7 against 0
  // and 10, so a check can tell where a value came from.
  SParts() {
    for (CDataContainer* part :
         std::initializer_list<CDataContainer*>{&prep, &freeSpace, &equil, &backfill, &pressure, &dose, &poAndT})
      part->SetDefaults();
    prep.m_evacuationRatePerMinute = 123.0;
    freeSpace.m_type = 2;
    equil.SetMethod(3);
    equil.SetMethodValue(7);
    backfill.m_backfillGasName = CStr(u"Ar");
    pressure.m_relativeTolerance = 7.5;
    poAndT.m_poOption = 1;
    CPressureData point;
    point.SetValue(1, 0.05);
    table.Add(point);
    point.SetValue(1, 0.2);
    point.SetStepStart(0.05);
    table.Add(point);
    // The reader always leaves the target table relative.
    table.SetTableWord(0);
  }
  // The target table in its own framing, of version 7 or (without the stored switch) version 1.
  std::string Table(uint8_t version) {
    std::ostringstream out;
    EXPECT_TRUE(table.WriteTargetRecord(out));
    std::string body = out.str();
    // The switch is the last 16-bit word of the body, so dropping two bytes removes it and nothing
    // else.
    if (version == 1) body.resize(body.size() - 2);
    return std::string(1, static_cast<char>(version)) + body;
  }
  // This is the order in which the parts lie in a record from version 5 on. The parts are joined
  // without separators, so a changed order would make the reader take one part's bytes for
  // another's.
  std::string Current() {
    return Bytes(prep) + Bytes(freeSpace) + Bytes(equil) + Bytes(backfill) + Table(7) + Bytes(pressure) + Bytes(dose) +
           Bytes(poAndT);
  }

  CGasAdsAnalysisPrep prep{nullptr, nullptr};
  CGasAdsFreespace freeSpace;
  CGasAdsAnalysisEquil equil;
  CGasAdsAnalysisBackf backfill{nullptr, nullptr};
  CGasAdsPressureOpt pressure;
  CGasAdsDoseOpt dose;
  CPoAndTDC poAndT{nullptr, nullptr};
  CPressureTable table;
};

bool Read(CGasAdsAnalysisCond& cond, const std::string& bytes) {
  std::istringstream in(bytes);
  return cond.Read(in);
}

TEST(AnalysisCondVersions, CurrentRecordReadsAndWritesTheSameBytes) {
  SParts parts;
  // Around the parts stand the version byte, the wide description and the collect type; the two
  // words at the end are the absolute pressure and the extra option. All three words are 1, so a
  // skipped one would show as false or 0.
  const std::string record = CByteBuilder().U8(11).Bytes() + Wide(u"Run") + CByteBuilder().U16(1).Bytes() +
                             parts.Current() + CByteBuilder().U16(1).U16(1).Bytes();
  CGasAdsAnalysisCond cond(nullptr);
  ASSERT_TRUE(Read(cond, record));
  EXPECT_EQ(cond.GetDescription(), CStr(u"Run"));
  EXPECT_EQ(cond.GetCollectType(), 1);
  EXPECT_TRUE(cond.IsAbsolutePressure());
  EXPECT_TRUE(cond.IsExtraOption());
  EXPECT_EQ(cond.GetFreeSpace().m_type, 2);
  EXPECT_EQ(cond.GetPoAndT().m_poOption, 1);
  EXPECT_EQ(cond.GetPressureTable().GetCount(), 2u);
  // Equal bytes hold because the record already has the current layout; the older versions below
  // are checked by value alone.
  EXPECT_EQ(Bytes(cond), record);
}

TEST(AnalysisCondVersions, PartRecordLayoutsFiveToTen) {
  struct SCase {
    uint8_t version;
    uint16_t method, methodValue;
    double ratePerMinute;
    bool absolute;
  };
  // Version 6 appends four values (the last dropped); 5 takes fixed values; 7 on keeps the parts' own.
  const SCase cases[] = {{5, 0, 10, 300.0, false}, {6, 4, 9, 55.0, false}, {7, 3, 7, 123.0, false},
                         {8, 3, 7, 123.0, true},   {9, 3, 7, 123.0, true}, {10, 3, 7, 123.0, true}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.version));
    SParts parts;
    CByteBuilder record;
    record.U8(c.version);
    // The description is a fixed field of 41 bytes up to version 8 and length-prefixed from 9 on.
    // The zero word after it is the collect type.
    std::string bytes = record.Bytes() + (c.version >= 9 ? Wide(u"Nine") : Narrow("Narrow", 41)) +
                        CByteBuilder().U16(0).Bytes() + parts.Current();
    // Version 8 adds the absolute pressure word, so the two versions before it must read as not
    // absolute.
    if (c.version >= 8) bytes += CByteBuilder().U16(1).Bytes();
    // The order is method, rate per minute, method value and a word to be dropped. These win over
    // what the parts hold: method 4 instead of 3, and 55.0 instead of 123.0.
    if (c.version == 6) bytes += CByteBuilder().U16(4).F64(55.0).U16(9).U16(0xFFFF).Bytes();
    CGasAdsAnalysisCond cond(nullptr);
    // None of these versions stores the extra option. Setting it first makes sure that reading
    // turns it off instead of leaving the old state.
    cond.SetExtraOption(true);
    ASSERT_TRUE(Read(cond, bytes));
    EXPECT_EQ(cond.GetDescription(), CStr(c.version >= 9 ? u"Nine" : u"Narrow"));
    EXPECT_EQ(cond.GetEquilibration().GetMethod(), c.method);
    EXPECT_EQ(cond.GetEquilibration().GetMethodValue(), c.methodValue);
    EXPECT_EQ(cond.GetPreparation().m_evacuationRatePerMinute, c.ratePerMinute);
    EXPECT_EQ(cond.IsAbsolutePressure(), c.absolute);
    EXPECT_FALSE(cond.IsExtraOption());
    EXPECT_EQ(cond.GetBackfill().m_backfillGasName, CStr(u"Ar"));
    EXPECT_EQ(cond.GetPressureOptions().m_relativeTolerance, 7.5);
    EXPECT_EQ(cond.GetPressureTable().GetCount(), 2u);
    EXPECT_EQ(cond.GetPressureTable().GetTableWord(), 0);
  }
}

// The first layout: u16 A, u16 B, C, D, E, u16 F, u16 G, H, u16 I, u16 J, K, then (v3 on) a skipped
// byte, L, M, N or (v1, v2) L alone; then target table, free space, pressure options, Po and T.
std::string InlineRecord(uint8_t version, SParts& parts, uint16_t gasWord) {
  // Each number can be found again in one part: 30 is the interval, 12.5 the largest volume
  // increment, 900 the high pressure delay, 240 the timed test's duration. The relative tolerance,
  // 4.0, comes before the absolute one, 3.0, and differing values would reveal a swap.
  CByteBuilder values;
  values.U16(30).U16(1).F64(12.5).F64(4.0).F64(3.0).U16(900).U16(1).F64(8.0).U16(1).U16(240).F64(0.25);
  if (version >= 3)
    values.U8(0x55).U16(gasWord).U16(0).U16(1);
  else
    values.U16(gasWord);
  // Version 1 has a description field of 60 bytes, the later ones 41. A wrong width would shift
  // all values behind it.
  const std::string description = Narrow("Old", version == 1 ? 60 : 41);
  return std::string(1, static_cast<char>(version)) + description + values.Bytes() + parts.Table(1) +
         Bytes(parts.freeSpace) + Bytes(parts.pressure) + Bytes(parts.poAndT);
}

TEST(AnalysisCondVersions, InlineValuesOfTheFirstLayoutArePlaced) {
  for (uint8_t version : {1, 2, 3, 4}) {
    SCOPED_TRACE(static_cast<int>(version));
    SParts parts;
    CGasAdsAnalysisCond cond(nullptr);
    cond.SetCollectType(1);
    // Version 2 alone gets gas word 0, which must turn into "He"; the others get 1 for "N2".
    ASSERT_TRUE(Read(cond, InlineRecord(version, parts, version == 2 ? 0 : 1)));
    EXPECT_EQ(cond.GetDescription(), CStr(u"Old"));
    // This layout has no collect type, so the 1 set before reading must have gone back to 0.
    EXPECT_EQ(cond.GetCollectType(), 0);
    const CGasAdsAnalysisEquil& equil = cond.GetEquilibration();
    EXPECT_EQ(equil.GetInterval(0), 30);
    EXPECT_EQ(equil.GetHighPressureDelay(), 900);
    // Method 0, value 10 and the rate of 300.0 are not in the record; they are the same fixed
    // values that version 5 gives.
    EXPECT_EQ(equil.GetMethod(), 0);
    EXPECT_EQ(equil.GetMethodValue(), 10);
    const CGasAdsPressureOpt& pressure = cond.GetPressureOptions();
    EXPECT_EQ(pressure.m_volumeIncrementSwitch, 1);
    EXPECT_EQ(pressure.m_maxVolumeIncrement, 12.5);
    EXPECT_EQ(pressure.m_relativeTolerance, 4.0);
    EXPECT_EQ(pressure.m_absoluteTolerance, 3.0);
    const CGasAdsAnalysisPrep& prep = cond.GetPreparation();
    EXPECT_EQ(prep.m_fastEvacuation, 1);
    EXPECT_EQ(prep.m_evacuationPressure, 8.0);
    EXPECT_EQ(prep.m_timedTestEnabled, 1);
    EXPECT_EQ(prep.m_timedTestDuration, 240);
    EXPECT_EQ(prep.m_evacuationTime, 0.25);
    EXPECT_EQ(prep.m_evacuationRatePerMinute, 300.0);
    const CGasAdsAnalysisBackf& backfill = cond.GetBackfill();
    EXPECT_EQ(backfill.m_backfillGasName, CStr(version == 2 ? u"He" : u"N2"));
    // Versions 1 and 2 store the gas word alone, so the two flags are left unchecked for them.
    if (version >= 3) {
      EXPECT_EQ(backfill.m_backfillSample, 0);
      EXPECT_EQ(backfill.m_terminationBackfill, 1);
    }
    EXPECT_EQ(cond.GetFreeSpace().m_type, 2);
    EXPECT_EQ(cond.GetPoAndT().m_poOption, 1);
    EXPECT_EQ(cond.GetPressureTable().GetCount(), 2u);
  }
}

TEST(AnalysisCondVersions, CutRecordsFailAndTakeTheDefaults) {
  SParts parts;
  const std::string whole = InlineRecord(2, parts, 1);
  // 20 bytes end inside the description, as 1 + 41 = 42 would be needed. The other cut falls at
  // the very end, when the target table and free space have already gone by. Even then one point
  // and type 0 are expected, not the record's two points and type 2, so a late failure must leave
  // nothing half read.
  for (size_t cut : {size_t{20}, whole.size() - 3}) {
    SCOPED_TRACE(cut);
    CGasAdsAnalysisCond cond(nullptr);
    EXPECT_FALSE(Read(cond, whole.substr(0, cut)));
    EXPECT_EQ(cond.GetPressureTable().GetCount(), 1u);
    EXPECT_EQ(cond.GetFreeSpace().m_type, 0);
  }
  CGasAdsAnalysisCond newer(nullptr);
  // 0x0C is 12, one above the version of the current record, and is expected to be refused.
  EXPECT_FALSE(Read(newer, std::string(1, '\x0C') + Wide(u"x")));
}

}  // namespace
