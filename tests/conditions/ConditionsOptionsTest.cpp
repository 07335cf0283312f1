/*
 * Checks how two option records read the layouts of their older versions and write the current
 * one, and checks the free-space formulas against worked numbers. PressureOptions and
 * OlderFreeSpace build the stored bytes with CByteBuilder, and ReadRecord feeds them to the
 * record. Fields that an old layout lacks must end up with fixed values, not with whatever the
 * object held before.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "conditions/ByteBuilder.h"
#include "conditions/FreeSpaceFormulas.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/pressure/GasAdsPressureOpt.h"

namespace {

using conditionstest::CByteBuilder;

// True only if the read succeeds and uses up every byte. A version that reads too few fields would
// otherwise pass unnoticed.
template <typename T>
bool ReadRecord(T& record, const CByteBuilder& bytes) {
  auto in = bytes.Stream();
  const bool ok = record.Read(in);
  return ok && in.peek() == std::char_traits<char>::eof();
}

// A pressure-options record of a version: items 1-4, then what the version holds, with recognisable values.
CByteBuilder PressureOptions(uint8_t version, double lowDose) {
  CByteBuilder b;
  b.U8(version).U16(1).F64(0.5).F64(10.0).F64(200.0);
  if (version >= 2) b.U16(1).F64(lowDose);
  if (version >= 3) b.U16(1).F64(30.0).F64(7.0).F64(2.5);
  // The field added in version 5 sits before the one added in version 4, so these two lines must
  // stay in this order.
  if (version >= 5) b.F64(3.0);
  if (version >= 4) b.F64(900.0);
  return b;
}

TEST(GasAdsPressureOpt, ReadsEveryVersion) {
  struct SCase {
    uint8_t version;
    double lowDose;
    uint16_t lowSwitch;
    // The dose stored as 0.0 in version 2 is expected back as 0.01, while 0.2 is kept. Decants
    // stay 6 until version 5 stores 3, and the delay stays 600 until version 4 stores 900.
    double expectedDose, increment, decants, delay;
  } cases[] = {
      {1, 0.0, 0, 0.01, 25.0, 6.0, 600.0}, {2, 0.0, 1, 0.01, 25.0, 6.0, 600.0}, {2, 0.2, 1, 0.2, 25.0, 6.0, 600.0},
      {3, 0.2, 1, 0.2, 30.0, 6.0, 600.0},  {4, 0.2, 1, 0.2, 30.0, 6.0, 900.0},  {5, 0.2, 1, 0.2, 30.0, 3.0, 900.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.version});
    CGasAdsPressureOpt options;
    options.m_maxVolumeIncrement = 99.0;  // older layouts reset what they lack
    ASSERT_TRUE(ReadRecord(options, PressureOptions(c.version, c.lowDose)));
    EXPECT_EQ(options.m_secondDoseSwitch, 1);
    EXPECT_EQ(options.m_rangeEnd, 200.0);
    EXPECT_EQ(options.m_lowPressureDoseSwitch, c.lowSwitch);
    EXPECT_EQ(options.m_lowPressureDose, c.expectedDose);
    EXPECT_EQ(options.m_maxVolumeIncrement, c.increment);
    EXPECT_EQ(options.m_maxDecants, c.decants);
    EXPECT_EQ(options.m_highPressureDelay, c.delay);
  }
}

TEST(GasAdsPressureOpt, WritesTheCurrentVersionAndReadsItBack) {
  CGasAdsPressureOpt options;
  options.m_relativeTolerance = 2.5;
  options.m_maxDecants = 4;
  std::ostringstream out;
  ASSERT_TRUE(options.Write(out));
  // The version byte, three 16-bit words and nine doubles make 79 bytes, as long as the version 5
  // record built by PressureOptions.
  EXPECT_EQ(out.str().size(), 1u + 3 * 2 + 9 * 8);
  std::istringstream in(out.str());
  CGasAdsPressureOpt read;
  ASSERT_TRUE(read.Read(in));
  EXPECT_EQ(read.m_relativeTolerance, 2.5);
  EXPECT_EQ(read.m_maxDecants, 4);

  CGasAdsPressureOpt cut;
  // In the version 5 layout above, 1 + 2 + 8 + 8 = 19 bytes end the second double, so 20 cuts into
  // the third.
  std::istringstream shortIn(out.str().substr(0, 20));
  EXPECT_FALSE(cut.Read(shortIn));
}

// Layout of versions 1 to 3, where the outgas duration is a 16-bit word although the record holds
// it as a double; version 3 has one more word at the end.
CByteBuilder OlderFreeSpace(uint8_t version, uint16_t type, double evacuation, uint16_t outgas) {
  CByteBuilder b;
  b.U8(version).U16(type).U16(0).F64(evacuation).F64(20.0).F64(50.0).U16(1).U16(outgas);
  if (version == 3) b.U16(0xFFFF);
  return b;
}

TEST(GasAdsFreespace, ReadsEveryVersion) {
  {
    CGasAdsFreespace fs;
    ASSERT_TRUE(ReadRecord(fs, OlderFreeSpace(3, 2, 1.5, 300)));
    EXPECT_EQ(fs.m_type, 3) << "older types shift by one";
    EXPECT_EQ(fs.m_outgasDuration, 300.0);
    EXPECT_EQ(fs.m_warm, 20.0);
    // Not among the stored values: the older layouts have no field for it.
    EXPECT_EQ(fs.m_secondWarm, 16.0);
  }
  {
    CGasAdsFreespace fs;
    ASSERT_TRUE(ReadRecord(fs, OlderFreeSpace(2, 0, 1.5, 30)));
    // Type 0 stays 0; only the types above it move, as 1 to 2 and 2 to 3.
    EXPECT_EQ(fs.m_type, 0);
    EXPECT_EQ(fs.m_outgasDuration, 30.0) << "only version 1 checks ranges";
  }
  {
    CGasAdsFreespace fs;
    ASSERT_TRUE(ReadRecord(fs, OlderFreeSpace(1, 1, 5000.0, 30)));
    EXPECT_EQ(fs.m_type, 2);
    // Version 1 replaces values out of range: 30 becomes 180 and the evacuation time of 5000
    // becomes 0.1, while the 50.0 below is kept.
    EXPECT_EQ(fs.m_outgasDuration, 180.0);
    EXPECT_EQ(fs.m_evacuationTime, 0.1);
    EXPECT_EQ(fs.m_cold, 50.0);
  }
  for (uint8_t version : {4, 5}) {
    CByteBuilder b;
    b.U8(version).U16(1).U16(1).F64(2.0).U16(1);
    for (double v : {200.0, 10.0, 30.0, 0.5, 11.0, 33.0}) b.F64(v);
    // Version 4 ends with a word that version 5 lacks; ReadRecord fails if it is left unread.
    if (version == 4) b.U16(0);
    CGasAdsFreespace fs;
    ASSERT_TRUE(ReadRecord(fs, b)) << int{version};
    EXPECT_EQ(fs.m_type, 1);
    // The volumes come from the last pair of doubles, 11 and 33, not from the 10 and 30 before
    // them. Type 1 is no longer shifted in these versions.
    EXPECT_EQ(fs.GetWarmVolume(), 11.0);
    EXPECT_EQ(fs.GetColdVolume(), 33.0);
  }
  CGasAdsFreespace fs;
  std::ostringstream out;
  ASSERT_TRUE(fs.Write(out));
  EXPECT_EQ(out.str().size(), 1u + 62);
}

TEST(FreeSpaceFormulas, GiveWarmAndCold) {
  using namespace NFreeSpaceFormulas;
  const auto cold = ColdFreeSpaceOnly(2.0, 4.0, kIcePoint, 10.0);
  EXPECT_DOUBLE_EQ(cold.first, 0.0);
  // With kIcePoint as the temperature the result is 10 - 2 / 4 = 9.5.
  EXPECT_DOUBLE_EQ(cold.second, 9.5);
  // A zero second argument would be a division by zero; the 10.0 passed last comes back unchanged.
  EXPECT_DOUBLE_EQ(ColdFreeSpaceOnly(2.0, 0.0, 77.0, 10.0).second, 10.0);

  const auto volumes = FreeSpaceFromVolumes(kAmbientReference, 77.0, 77.0, {});
  EXPECT_DOUBLE_EQ(volumes.second, 2 * kIcePoint);
  EXPECT_DOUBLE_EQ(volumes.first, kIcePoint * 77.0 / 298.0 + kIcePoint);
  // With a zero third argument the pair passed last is returned as it is, hence the exact
  // comparison.
  EXPECT_EQ(FreeSpaceFromVolumes(1.0, 2.0, 0.0, {3.0, 4.0}), std::make_pair(3.0, 4.0));

  const auto pressures = FreeSpaceFromPressures(0.0, 3.0, 1.0, 2.0, {});
  EXPECT_DOUBLE_EQ(pressures.first, 2 * kIcePoint / 298.0);
  EXPECT_DOUBLE_EQ(pressures.second, kIcePoint);
  // The first and third arguments are equal and the fourth is zero; here too the pair passed last
  // comes back.
  EXPECT_EQ(FreeSpaceFromPressures(1.0, 2.0, 1.0, 0.0, {3.0, 4.0}), std::make_pair(3.0, 4.0));
}

}  // namespace
