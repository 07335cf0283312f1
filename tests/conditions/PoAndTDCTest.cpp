/*
 * Checks the record of Po and temperature options: reading nine stored versions, writing the
 * current one, choosing which pressure field applies, and producing captions and report rows. The
 * stored bytes come from a Python script that spells out the layout apart from the C++ writer,
 * except for the embedded saturation table, which is that class's own output. Older versions lack
 * some fields, so the reader fills in defaults, and it also converts one combination of options.
 */
#include <string>

#include <gtest/gtest.h>

#include "conditions/ConditionsFixtures.h"
#include "conditions/PoAndTDC.h"
#include "foundation/text/Format.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "sample/PythonFixture.h"

namespace {

using conditionstest::CStubSubset;
using conditionstest::ReadFramed;
using conditionstest::WriteFramed;

// Lets binary data sit inside the Python source and makes byte mismatches readable. The unsigned
// type keeps c >> 4 within 0 to 15; a negative char would index before the digits.
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 15]);
  }
  return hex;
}

// The stored form of every version, built from the layout by Python; the saturation table is the
// default table's own form.
std::string StoredPoAndT(int version, int poOption, int tempOption, double manifold = 1050.0, double bath = 77.5) {
  // Version 1 has no gas name, 3 adds the manifold pressure, 4 the ambient temperature and 9 the
  // last Po. From 6 the two gas texts lose their fixed width, and from 7 the ambient temperature
  // moves into the block of five doubles. The interval is 45 in the older block and 90 in the
  // newer, which shows the branch that was read.
  CPsatVsTDC table;
  const std::string script = std::string(sampletest::kPythonHelpers) + "v = " + std::to_string(version) +
                             "\npo, temp, manifold, bath = " + std::to_string(poOption) + ", " +
                             std::to_string(tempOption) + ", " + std::to_string(manifold) + ", " +
                             std::to_string(bath) + "\npsat = bytes.fromhex('" + Hex(WriteFramed(table)) + "')\n" +
                             R"(
def narrow(s, n):
    return s.encode('ascii').ljust(n, b'\0')
out += bytes([v]) + struct.pack('<HH', po, temp)
if v >= 7:
    out += struct.pack('<5d', 90.0, 750.0, bath, 600.0, 300.0)
else:
    out += struct.pack('<Hdd', 45, 750.0, bath)
if v <= 4:
    out += narrow('Ar', 4)
elif v == 5:
    out += narrow('K603', 6)
else:
    out += cstr('Kr')
if v == 1:
    pass
elif v <= 5:
    out += narrow('Argon gas', 41)
else:
    out += cstr('Krypton')
out += psat
if v >= 3:
    out += struct.pack('<d', manifold)
if 4 <= v <= 6:
    out += struct.pack('<d', 299.0)
if v >= 9:
    out += struct.pack('<d', 700.0)
)";
  return sampletest::PythonBytes(script);
}

TEST(PoAndTDC, ReadsEveryStoredVersion) {
  struct SCase {
    int version;
    const char* mnemonic;
    const char* name;
    double interval, option4, ambient, manifold, tempCalcPo;
  };
  const double defAmbient = DAmbientTemperature::Definition().defaultValue;
  // A field the version does not store must show its default, such as 900 for the manifold
  // pressure before version 3. Versions 7 and 8 read alike here because options 1 and 1 avoid the
  // conversion in which they differ.
  const SCase cases[] = {
      {1, "Ar", "Old Sample File", 45, 760, defAmbient, 900, 760},
      {2, "Ar", "Argon gas", 45, 760, defAmbient, 900, 760},
      {3, "Ar", "Argon gas", 45, 760, defAmbient, 1050, 760},
      {4, "Ar", "Argon gas", 45, 760, 299, 1050, 760},
      {5, "K603", "Argon gas", 45, 760, 299, 1050, 760},
      {6, "Kr", "Krypton", 45, 760, 299, 1050, 760},
      {7, "Kr", "Krypton", 90, 600, 300, 1050, 760},
      {8, "Kr", "Krypton", 90, 600, 300, 1050, 760},
      {9, "Kr", "Krypton", 90, 600, 300, 1050, 700},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string bytes = StoredPoAndT(c.version, 1, 1);
    ASSERT_FALSE(bytes.empty());
    PoAndTDC record(nullptr, nullptr);
    ASSERT_TRUE(ReadFramed(record, bytes));
    EXPECT_EQ(record.m_poOption, 1);
    EXPECT_EQ(record.m_temperatureOption, 1);
    EXPECT_EQ(record.m_measurementInterval.GetValue(), c.interval);
    EXPECT_EQ(record.m_enteredPo.GetValue(), 750.0);
    EXPECT_EQ(record.m_bathTemperature.GetValue(), 77.5);
    EXPECT_EQ(record.m_option4Po.GetValue(), c.option4);
    EXPECT_EQ(record.m_ambientTemperature.GetValue(), c.ambient);
    EXPECT_EQ(record.m_gasMnemonic.ToUtf8(), c.mnemonic);
    EXPECT_EQ(record.m_gasName.ToUtf8(), c.name);
    EXPECT_EQ(record.m_maxManifoldPressure, c.manifold);
    EXPECT_EQ(record.m_temperatureCalculationPo.GetValue(), c.tempCalcPo);
  }
}

TEST(PoAndTDC, CurrentVersionIsWrittenByteExact) {
  // The reader leaves options 4 and 0 and these values unchanged, so the output can match the
  // input byte for byte.
  const std::string stored = StoredPoAndT(9, 4, 0);
  PoAndTDC record(nullptr, nullptr);
  ASSERT_TRUE(ReadFramed(record, stored));
  EXPECT_EQ(Hex(WriteFramed(record)), Hex(stored));
}

TEST(PoAndTDC, OlderVersionsTurnPsatGasWithEnteredTemperatureIntoOption7AndFloorValues) {
  struct SCase {
    int version, po, temp, expectedPo;
  };
  // Options 2 and 0 become 7 in versions 3 and 7 but stay in version 8; temperature option 1 also
  // prevents the change.
  for (const SCase c : {SCase{7, 2, 0, 7}, SCase{7, 2, 1, 2}, SCase{8, 2, 0, 2}, SCase{3, 2, 0, 7}}) {
    PoAndTDC record(nullptr, nullptr);
    ASSERT_TRUE(ReadFramed(record, StoredPoAndT(c.version, c.po, c.temp)));
    EXPECT_EQ(record.m_poOption, c.expectedPo) << c.version << " " << c.po << " " << c.temp;
  }
  PoAndTDC floored(nullptr, nullptr);
  // A manifold pressure of 0.5 is replaced by the 900 that versions without the field get, and a
  // bath temperature of 0 by 1.
  ASSERT_TRUE(ReadFramed(floored, StoredPoAndT(9, 0, 0, 0.5, 0.0)));
  EXPECT_EQ(floored.m_maxManifoldPressure, 900.0);
  EXPECT_EQ(floored.m_bathTemperature.GetValue(), 1.0);
}

TEST(PoAndTDC, ATruncatedRecordFailsAndFallsBackToDefaults) {
  std::string stored = StoredPoAndT(9, 4, 0);
  // The cut falls in the final double, after the options and gas. Po option 4 and Kr must still
  // give way to the defaults.
  stored.resize(stored.size() - 3);
  PoAndTDC record(nullptr, nullptr);
  EXPECT_FALSE(ReadFramed(record, stored));
  EXPECT_EQ(record.m_poOption, 0);
  EXPECT_EQ(record.m_gasMnemonic.ToUtf8(), "N2");
}

TEST(PoAndTDC, PoSelectionFollowsBothOptions) {
  PoAndTDC record(nullptr, nullptr);
  record.m_enteredPo = DPoPress(750.0);
  record.m_option4Po = DPoPress(600.0);
  record.m_temperatureCalculationPo = DPoPress(700.0);
  struct SCase {
    uint16_t temp, po;
    double expected;
  };
  // Three distinct pressures reveal the field chosen. With temperature option 1, Po options 3 and
  // 8 give the calculation value 700, 4 gives 600, and 0 and 7 give the entered 750.
  for (const SCase c : {SCase{1, 3, 700}, SCase{1, 0, 750}, SCase{1, 7, 750}, SCase{1, 4, 600}, SCase{0, 4, 600},
                        SCase{0, 1, 750}, SCase{1, 8, 700}}) {
    record.m_temperatureOption = c.temp;
    record.m_poOption = c.po;
    EXPECT_EQ(record.GetPoPressure().GetValue(), c.expected) << c.temp << " " << c.po;
  }
  record.m_temperatureOption = 1;
  record.m_poOption = 2;
  // With options 1 and 2 the setter writes the calculation Po and leaves the entered one alone.
  record.SetPoPressure(650.0);
  EXPECT_EQ(record.m_temperatureCalculationPo.GetValue(), 650.0);
  EXPECT_EQ(record.m_enteredPo.GetValue(), 750.0);
}

TEST(PoAndTDC, ChoiceIndexesAndCaptions) {
  struct SCase {
    uint16_t temp, po;
    int index;
  };
  // Index 5 is the fallback, reached by Po option 99 and by temperature option 2. The same Po
  // option maps differently by temperature option: 2 gives index 10 with 0, but index 0 with 1.
  const SCase cases[] = {{0, 1, 4}, {0, 2, 10}, {0, 3, 7}, {0, 4, 6}, {0, 5, 8}, {0, 6, 9}, {0, 7, 3}, {0, 0, 5},
                         {0, 8, 5}, {0, 99, 5}, {1, 0, 2}, {1, 1, 1}, {1, 2, 0}, {1, 3, 5}, {2, 0, 5}};
  for (const SCase& c : cases) EXPECT_EQ(PoAndTDC::GetPoChoiceIndex(c.temp, c.po), c.index) << c.temp << " " << c.po;

  const CStr unit = GetUT_GasPo().GetLabel();
  EXPECT_EQ(PoAndTDC::GetPoChoiceText(3, true), FormatId(6253, unit, unit, unit, unit));
  EXPECT_EQ(PoAndTDC::GetPoChoiceText(3, false), FormatId(6263, unit, unit, unit, unit));
  EXPECT_EQ(PoAndTDC::GetPoChoiceText(10, true), FormatId(6270, unit, unit, unit, unit));
  EXPECT_NE(PoAndTDC::GetPoChoiceText(10, false).ToUtf8().find(unit.ToUtf8()), std::string::npos);
}

TEST(PoAndTDC, AmbientTemperatureNeedsItsCapability) {
  {
    // Under these capabilities the stored 300.0 is ignored and 298.0 returned. The inner scope
    // destroys this stub before the next is made.
    CStubSubset k618(conditionstest::K618Capabilities());
    PoAndTDC record(&k618, nullptr);
    record.m_ambientTemperature = DAmbientTemperature(300.0);
    EXPECT_EQ(record.GetAmbientTemperature(), 298.0);
  }
  CStubSubset other({0x41A});
  PoAndTDC record(&other, nullptr);
  // A new record's own value comes back: 295.15 rounded to single precision, hence the digits in
  // this exact comparison.
  EXPECT_EQ(record.GetAmbientTemperature(), 295.1499938964844);
}

TEST(PoAndTDC, ReportRowsFollowOptionsAndCapabilities) {
  const CStr unit = GetUT_GasPo().GetLabel();
  const auto text = [](uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); };
  {
    CStubSubset k618(conditionstest::K618Capabilities());
    PoAndTDC record(&k618, nullptr);
    record.m_poOption = 1;
    CReportPageData page{u"page"};
    EXPECT_EQ(conditionstest::ReportCells(record.WriteReport(&page, nullptr, true), 0),
              (std::vector<std::string>{FormatId(6231, unit).ToUtf8(), text(6240), text(8263), text(6335)}));
  }
  CStubSubset other({0x408, 0x41A});
  PoAndTDC record(&other, nullptr);
  record.m_poOption = 1;
  record.m_temperatureOption = 1;
  CReportPageData page{u"page"};
  auto* item = dynamic_cast<CReportTableData*>(record.WriteReport(&page, nullptr, true));
  EXPECT_EQ(conditionstest::ReportCells(item, 0),
            (std::vector<std::string>{FormatId(6231, unit).ToUtf8(), text(8263), text(6252)}));
  ASSERT_NE(item, nullptr);
  // With both options at 1, the first row shows the wording 6334 as its value, not a pressure.
  EXPECT_EQ(item->GetColumn(1)->GetCellText(0).ToUtf8(), text(6334));
}

}  // namespace
