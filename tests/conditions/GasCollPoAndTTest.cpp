/*
 * Checks a record of saturation pressure (Po) and temperatures: stored versions, copies, imports
 * from older instrument records, the Po source made for each option, and the report. One set of
 * values runs through it: the Python script packs it, FillCurrent sets it in C++, and each table
 * has its own pressure, so a result such as 740 or 720 shows which table it came from. The source
 * tests put the record inside a fake collected-data owner, whose capability set, gas model and
 * reference flag change the answers. They therefore set the capabilities before the call they
 * check.
 */
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "conditions/ConditionsFixtures.h"
#include "conditions/FakeCollectedData.h"
#include "conditions/parts/GasCollPoAndT.h"
#include "conditions/PoAndTDC.h"
#include "conditions/PoSelection.h"
#include "conditions/RecordBytes.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/models/GasCompressibilityBase.h"
#include "gas/po/EnteredPo.h"
#include "gas/po/MeasuredPo.h"
#include "gas/po/PoFromPsat.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "sample/PythonFixture.h"

namespace {

using conditionstest::CFakeCollectedData;
using conditionstest::ReadFramed;
using conditionstest::WriteFramed;

// This is 295.15 rounded to float and widened to double; the exact comparisons need the rounded
// value.
constexpr double kDefaultAmbient = 295.1499938964844;

// A record of the version from the stored layout: entered Po 750, Po at time 745, tables A (751 at
// 1 min, 752 at 5), B (740 at 2), D (730 at 3, default 1.0 at 9), C (720 at 4), flag 1, minutes 12,
// ambient 300.5, Psat table of two points, table E (710 at 6).
constexpr char kRecordScript[] = R"(
def potable(points, default=(0.0, 0)):
    return struct.pack('<HHdH', len(points), 0, *default) + b''.join(struct.pack('<dH', p, m) for p, m in points)
def psat(points):
    return bytes([2]) + struct.pack('<I', len(points)) + b''.join(struct.pack('<dd', p, t) for p, t in points)
def record(v, po_option, temp_option, bath):
    b = bytes([v]) + struct.pack('<3d', 750.0, 745.0, bath)
    b += potable([(751.0, 1), (752.0, 5)]) + potable([(740.0, 2)]) + potable([(730.0, 3)], (1.0, 9))
    if v >= 3: b += potable([(720.0, 4)])
    b += struct.pack('<HH', po_option, 1)
    if v >= 2: b += struct.pack('<H', 12)
    b += struct.pack('<H', temp_option)
    if v >= 4: b += struct.pack('<d', 300.5)
    if v >= 6: b += psat([(700.0, 76.8), (760.0, 77.4)])
    if v >= 7: b += potable([(710.0, 6)])
    return b
)";

std::string StoredRecord(int version, int poOption = 2, int temperatureOption = 0, double bath = 87.3) {
  return sampletest::PythonBytes(std::string(kRecordScript) + "out += record(" + std::to_string(version) + ", " +
                                 std::to_string(poOption) + ", " + std::to_string(temperatureOption) + ", " +
                                 std::to_string(bath) + ")\n");
}

// The record the fixture of version 7 holds.
void FillCurrent(CGasCollPoAndT& record) {
  record.SetEnteredPo(750.0);
  // Sets the pressure and its minutes and also turns on the flag that the script writes as 1 after
  // the Po option.
  record.SetPoAtTime(745.0, 12);
  record.SetBathTemperature(87.3);
  record.GetTableA().SetPoint(0, 751.0, 1);
  record.GetTableA().SetPoint(1, 752.0, 5);
  record.GetTableB().SetPoint(0, 740.0, 2);
  // Table D has a default element other than (0.0, 0), so that a reader or writer that drops
  // defaults is noticed.
  record.GetTableD().SetDefault(CPoPoint(1.0, 9));
  record.GetTableD().SetPoint(0, 730.0, 3);
  record.GetTableC().SetPoint(0, 720.0, 4);
  record.SetPoOption(2);
  record.SetAmbientTemperature(300.5);
  record.GetPsatTable().Add(700.0, 76.8);
  record.GetPsatTable().Add(760.0, 77.4);
  record.GetTableE().SetPoint(0, 710.0, 6);
}

TEST(GasCollPoAndT, WritesTheStoredLayoutAndReadsItBack) {
  CGasCollPoAndT record;
  FillCurrent(record);
  const std::string expected = StoredRecord(7);
  ASSERT_FALSE(expected.empty());
  // The stored order of the tables is A, B, D, C, with E at the very end. Exact bytes are
  // compared, so a swap of C and D would show.
  EXPECT_EQ(WriteFramed(record), expected);

  CGasCollPoAndT read;
  ASSERT_TRUE(ReadFramed(read, expected));
  EXPECT_EQ(read, record);
  EXPECT_EQ(read.GetTableD().GetDefault(), CPoPoint(1.0, 9));
  // Writing what was read must give the same bytes, which also covers values that the comparison
  // of the two records might miss.
  EXPECT_EQ(WriteFramed(read), expected);
}

TEST(GasCollPoAndT, OlderVersionsReadWithTheirUpgrades) {
  struct SCase {
    int version;
    uint16_t minutes;
    uint16_t tableC;
    double ambient;
    uint16_t poOption;  // stored 2 with temperature option 0
    uint32_t psatPoints;
  };
  // Each version adds one item or rule: the minutes in 2, table C in 3, the ambient temperature in
  // 4, Po option 2 kept in 5, the Psat table in 6 and table E in 7. Before its version an item
  // reads as 0, empty or its default.
  const SCase cases[] = {
      {1, 0, 0, kDefaultAmbient, 7, 0}, {2, 12, 0, kDefaultAmbient, 7, 0}, {3, 12, 1, kDefaultAmbient, 7, 0},
      {4, 12, 1, 300.5, 7, 0},          {5, 12, 1, 300.5, 2, 0},           {6, 12, 1, 300.5, 2, 2},
      {7, 12, 1, 300.5, 2, 2},
  };
  for (const SCase& c : cases) {
    CGasCollPoAndT record;
    record.GetTableC().SetPoint(2, 1.0, 1);  // a record without table C leaves none
    ASSERT_TRUE(ReadFramed(record, StoredRecord(c.version))) << c.version;
    EXPECT_EQ(record.GetPoAtTimeMinutes(), c.minutes) << c.version;
    EXPECT_EQ(record.GetTableC().GetCount(), c.tableC) << c.version;
    EXPECT_EQ(record.GetStoredAmbientTemperature().GetValue(), c.ambient) << c.version;
    EXPECT_EQ(record.GetPoOption(), c.poOption) << c.version;
    EXPECT_EQ(record.GetPsatTable().Count(), c.psatPoints) << c.version;
    EXPECT_TRUE(record.HasPoAtTime());
    // Table A is present in each version, so its second point shows that the items before the
    // optional ones are read in step.
    EXPECT_EQ(record.GetTableA().GetAt(1), CPoPoint(752.0, 5));
    // Before version 7 table E is a copy of table D, default element included.
    if (c.version < 7) {
      EXPECT_EQ(record.GetTableE(), record.GetTableD()) << c.version;
    } else {
      EXPECT_EQ(record.GetTableE().GetAt(0), CPoPoint(710.0, 6));
    }
  }
  // Temperature option 1 keeps Po option 2 in every version; a bath below 0 K reads as 0 K.
  CGasCollPoAndT record;
  ASSERT_TRUE(ReadFramed(record, StoredRecord(3, 2, 1, -5.0)));
  // Version 3 with temperature option 0 would have given 7 here, so the upgrade depends on both
  // options.
  EXPECT_EQ(record.GetPoOption(), 2);
  EXPECT_EQ(record.GetBathTemperature().GetValue(), 0.0);
}

TEST(GasCollPoAndT, DamagedRecordsFail) {
  const std::string bytes = StoredRecord(7);
  ASSERT_FALSE(bytes.empty());
  // The value is the number of bytes taken off the end of 208. Taking 10 removes exactly the one
  // point of table E while its count still says 1; the last case leaves 25 bytes, the version and
  // three doubles, with no table at all.
  for (size_t cut : {size_t{1}, size_t{10}, bytes.size() / 2, bytes.size() - 25}) {
    CGasCollPoAndT record;
    EXPECT_FALSE(ReadFramed(record, bytes.substr(0, bytes.size() - cut))) << cut;
  }
  // A table count far beyond the bytes left allocates nothing and fails.
  std::string huge = bytes;
  // One version byte and three doubles make 25 bytes, so offsets 25 and 26 hold table A's count,
  // which becomes 65535.
  huge[25] = '\xFF';
  huge[26] = '\xFF';
  CGasCollPoAndT record;
  EXPECT_FALSE(ReadFramed(record, huge));
  EXPECT_FALSE(ReadFramed(record, std::string(1, '\x08')));  // a newer version
}

TEST(GasCollPoAndT, DefaultsCopiesAndPoAtTime) {
  CGasCollPoAndT record;
  FillCurrent(record);
  CGasCollPoAndT settings;
  // The settings are the options, entered Po and temperatures. The tables and the Po at time, flag
  // included, belong to the measurements and stay behind.
  settings.CopySettingsFrom(record);
  EXPECT_EQ(settings.GetPoOption(), 2);
  EXPECT_EQ(settings.GetEnteredPo().GetValue(), 750.0);
  EXPECT_EQ(settings.GetStoredAmbientTemperature().GetValue(), 300.5);
  EXPECT_TRUE(settings.GetTableA().IsEmpty());
  EXPECT_FALSE(settings.HasPoAtTime());

  CGasCollPoAndT measured;
  // The target is a new record, so its minutes and Po option show what the measurement copy does
  // not touch.
  measured.CopyMeasurementsFrom(record);
  EXPECT_EQ(measured.GetTableD(), record.GetTableD());
  EXPECT_EQ(measured.GetTableE(), record.GetTableE());
  EXPECT_TRUE(measured.HasPoAtTime());
  EXPECT_EQ(measured.GetPoAtTimeMinutes(), 0);  // the minutes stay as they were
  EXPECT_EQ(measured.GetPoOption(), 0);

  // Run on the filled record, so each default has a different value to replace.
  record.SetDefaults();
  EXPECT_EQ(record.GetEnteredPo().GetValue(), 760.0);
  EXPECT_EQ(record.GetBathTemperature().GetValue(), 77.3);
  EXPECT_EQ(record.GetStoredAmbientTemperature().GetValue(), kDefaultAmbient);
  EXPECT_TRUE(record.GetTableE().IsEmpty());
  EXPECT_TRUE(record.GetPsatTable().IsEmpty());
  EXPECT_FALSE(record.HasPoAtTime());
  EXPECT_EQ(record.GetPoAtTimeMinutes(), 12);  // kept by the defaults
}

// A zero-filled 3072-byte record of the older instruments.
class COlderRecord : public conditionstest::CRecordBytes {
 public:
  COlderRecord() : CRecordBytes(3072) {}
  // The count is followed by room for 20 floats and then by the minutes as 16-bit words, so the
  // minutes start at 2 + 20 * 4 = 0x52. With countAt 0xB86 the list ends exactly at byte 3072, the
  // end of the record. The count is signed and is written as given, whatever the number of values,
  // which lets a test store a wrong one.
  void PoList(size_t countAt, int16_t count, std::vector<std::pair<float, uint16_t>> values) {
    U16(countAt, static_cast<uint16_t>(count));
    for (size_t i = 0; i < values.size(); ++i) {
      F32(countAt + 2 + 4 * i, values[i].first);
      U16(countAt + 0x52 + 2 * i, values[i].second);
    }
  }
};

TEST(GasCollPoAndT, ImportsFromOlderRecords) {
  COlderRecord record;
  // Byte 0 is the kind of the record; 3 has a Po list, unlike the 4 used further down.
  record.Byte(0, 3);
  record.PoList(0xB86, 2, {{755.5f, 10}, {756.0f, 20}});
  CGasCollPoAndT part;
  // Leftovers in the flag and table B, which the import has to clear: otherwise old readings would
  // stand beside the new list.
  part.SetPoAtTime(700.0, 3);
  part.GetTableB().SetPoint(0, 1.0, 1);
  part.SetMeasuredPoFromRecord(record.Block(), false);
  EXPECT_EQ(part.GetPoOption(), 1);
  EXPECT_FALSE(part.HasPoAtTime());
  EXPECT_TRUE(part.GetTableB().IsEmpty());
  ASSERT_EQ(part.GetTableA().GetCount(), 2);
  EXPECT_EQ(part.GetTableA().GetAt(1), CPoPoint(756.0, 20));  // minutes as stored

  // The packed layout 9 bytes earlier; counts outside 0..20 are clamped to the list's room.
  COlderRecord packed;
  // 0xB7D is 0xB86 - 9. The value 750.25 is exact as a float, so it equals the double it is
  // compared with.
  packed.PoList(0xB7D, 1, {{750.25f, 7}});
  part.SetMeasuredPoFromRecord(packed.Block(), true);
  ASSERT_EQ(part.GetTableA().GetCount(), 1);
  EXPECT_EQ(part.GetTableA().GetAt(0), CPoPoint(750.25, 7));
  // Negative counts give 0 and counts above 20 give 20. Just two elements were filled in; the
  // others are zeros from the blank record and still count as points.
  const std::pair<int16_t, uint16_t> counts[] = {{-3, 0}, {0, 0}, {20, 20}, {21, 20}, {32767, 20}};
  for (const auto& [stored, kept] : counts) {
    record.U16(0xB86, static_cast<uint16_t>(stored));
    part.SetMeasuredPoFromRecord(record.Block(), false);
    EXPECT_EQ(part.GetTableA().GetCount(), kept) << stored;
  }

  // Entered data (kind 4) has no Po list.
  record.Byte(0, 4);
  // The count in the record is still 32767, so the empty table is due to the kind alone.
  part.SetMeasuredPoFromRecord(record.Block(), false);
  EXPECT_TRUE(part.GetTableA().IsEmpty());
  EXPECT_EQ(part.GetPoOption(), 0);

  // The averaged flag at 0x2B6 and a count above 0 take the list; otherwise Po option 0.
  record.U16(0xB86, 2);
  // A point in table D, to show that the import clears old tables even when it takes no list.
  part.GetTableD().SetPoint(0, 1.0, 1);
  part.SetMeasuredPoFromRecordIfMeasured(record.Block());
  EXPECT_EQ(part.GetPoOption(), 0);
  EXPECT_TRUE(part.GetTableD().IsEmpty());
  record.Byte(0x2B6, 1);
  part.SetMeasuredPoFromRecordIfMeasured(record.Block());
  EXPECT_EQ(part.GetPoOption(), 1);
  EXPECT_EQ(part.GetTableA().GetCount(), 2);
  // The flag is still set, but a negative count is not above 0, so there is no list to take.
  record.U16(0xB86, static_cast<uint16_t>(-1));
  part.SetMeasuredPoFromRecordIfMeasured(record.Block());
  EXPECT_EQ(part.GetPoOption(), 0);

  // A short block reads as zeros past its end.
  const std::vector<uint8_t> shortBytes(100, 3);
  part.SetMeasuredPoFromRecord(CRecordBlock(shortBytes), false);
  EXPECT_TRUE(part.GetTableA().IsEmpty());

  part.SetPoOption(5);
  part.GetTableA().SetPoint(0, 1.0, 1);
  part.SetPoAtTime(1.0, 1);
  // Puts the Po option back to 0, since an option that reads a table would have none left to read.
  part.ClearMeasuredPo();
  EXPECT_EQ(part.GetPoOption(), 0);
  EXPECT_TRUE(part.GetTableA().IsEmpty());
  EXPECT_FALSE(part.HasPoAtTime());

  // Set to 1 first, so that the 0 at the end comes from the import, which brings a plain bath
  // temperature with it.
  part.SetTemperatureOption(1);
  part.SetFromImportedTemperatures(299.0, 87.3, 755.0);
  EXPECT_EQ(part.GetStoredAmbientTemperature().GetValue(), 299.0);
  EXPECT_EQ(part.GetBathTemperature().GetValue(), 87.3);
  EXPECT_EQ(part.GetEnteredPo().GetValue(), 755.0);
  EXPECT_EQ(part.GetTemperatureOption(), 0);
}

// Saturation P = 10 T (vapour), 5 T (solid); Z = 1.
class CLinearGas : public CGasCompressibilityBase {
 public:
  double CalcCompressibility(double, double) override { return 1.0; }
  // Each branch is undone by the temperature function below for the same solid flag. The factors
  // differ, so a result shows which branch was used: 750 gives 75 as vapour and 150 as solid.
  bool CalcSaturationPressure(double& p, double t, bool solid) override {
    p = (solid ? 5 : 10) * t;
    return true;
  }
  bool CalcSaturationTemperature(double& t, double p, bool solid) override {
    t = p / (solid ? 5 : 10);
    return true;
  }
  double CalcLiquidMolarVolume(double) override { return 0; }
  int32_t GetNumberOfAtoms() override { return 2; }
  double GetMolarMass() override { return 28; }
  double GetCriticalTemperature() override { return 126; }
  double GetCriticalPressure() override { return 25000; }
  double GetTriplePointTemperature() override { return 63; }
};

class GasCollPoAndTSources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record asks its owner for capabilities, the gas model and the reference flag, so this
    // link comes before any question that depends on them.
    m_data.m_poAndT.SetOwner(&m_data, &m_adsorptive);
    m_data.m_model = &m_model;
    FillCurrent(Record());
  }
  CGasCollPoAndT& Record() { return m_data.m_poAndT; }

  CFakeCollectedData m_data;
  CLinearGas m_model;
  CGasAdsAdsorptiveData m_adsorptive{static_cast<CCoordSubset*>(nullptr), 337, CStr(u"N2")};
};

TEST_F(GasCollPoAndTSources, TimeSeriesFollowTheOption) {
  struct SCase {
    uint16_t option;
    std::vector<double> values;
    std::vector<uint32_t> times;
  };
  // The stored minutes come out in milliseconds: 1 and 5 become 60000 and 300000, and 12 becomes
  // 720000. Options 0, 7 and 9 have no series and give empty lists and a count of 0.
  const SCase cases[] = {
      {0, {}, {}},
      {1, {751.0, 752.0}, {60000, 300000}},
      {2, {730.0}, {180000}},
      {3, {740.0}, {120000}},
      {4, {745.0}, {720000}},
      {5, {720.0}, {240000}},
      {6, {720.0}, {240000}},
      {7, {}, {}},
      {8, {710.0}, {360000}},
      {9, {}, {}},
  };
  for (const SCase& c : cases) {
    Record().SetPoOption(c.option);
    std::vector<double> values;
    std::vector<uint32_t> times;
    EXPECT_EQ(Record().GetPoTimeSeries(values, times), c.values.size()) << c.option;
    EXPECT_EQ(values, c.values) << c.option;
    EXPECT_EQ(times, c.times) << c.option;
  }
  // Empty tables give the entered Po at 0 ms; option 5 without table C reads table A; option 4
  // without the flag gives the entered Po.
  Record().SetPoOption(1);
  Record().GetTableA().Clear();
  std::vector<double> values;
  std::vector<uint32_t> times;
  // The lists are filled from scratch by each call, so the same two vectors can be used again
  // below.
  EXPECT_EQ(Record().GetPoTimeSeries(values, times), 1u);
  EXPECT_EQ(values, std::vector<double>{750.0});
  EXPECT_EQ(times, std::vector<uint32_t>{0});
  Record().GetTableA().SetPoint(0, 751.0, 1);
  Record().GetTableC().Clear();
  Record().SetPoOption(5);
  Record().GetPoTimeSeries(values, times);
  EXPECT_EQ(values, std::vector<double>{751.0});
  CGasCollPoAndT fresh;
  // The flag is off in a new record, so option 4 falls back on its default entered Po of 760 at 0
  // ms.
  fresh.SetPoOption(4);
  fresh.GetPoTimeSeries(values, times);
  EXPECT_EQ(values, std::vector<double>{760.0});
  EXPECT_EQ(times, std::vector<uint32_t>{0});
}

TEST_F(GasCollPoAndTSources, SourceOfEachOptionAndMode) {
  auto is = [](const std::shared_ptr<CPoAndT>& source, const std::type_info& type) {
    // The null test comes first because typeid on a dereferenced null pointer throws
    // std::bad_typeid. Comparing with == asks for the exact type, so a class derived from it does
    // not pass.
    return source && typeid(*source) == type;
  };
  struct SCase {
    uint16_t option;
    const std::type_info& type;
    double po;
  };
  // Mode 0: the bath temperature 87.3; table sources on the readings; option 2 has no reference table
  // (Po 0) and option 7 reads the kept Psat table (its end value above 77.4 K).
  const SCase cases[] = {
      {0, typeid(CEnteredPo), 750.0},  {1, typeid(CMeasuredPo), 751.5}, {3, typeid(CMeasuredPo), 740.0},
      {4, typeid(CMeasuredPo), 745.0}, {5, typeid(CMeasuredPo), 720.0}, {6, typeid(CAdjustedPo), 745.0},
      {8, typeid(CMeasuredPo), 710.0}, {2, typeid(CPoFromPsat), 0.0},   {7, typeid(CPoFromT), 760.0},
  };
  for (const SCase& c : cases) {
    Record().SetPoOption(c.option);
    const auto source = Record().MakePoSource();
    ASSERT_TRUE(is(source, c.type)) << c.option;
    EXPECT_NEAR(source->GetPo(), c.po, 1e-9) << c.option;
    EXPECT_EQ(source->GetAnalysisTemperature(), 87.3) << c.option;
    // The record stores 300.5, but an owner without the ambient capability or a reference model
    // makes the source use 298.0.
    EXPECT_EQ(source->GetAmbientTemperature(), 298.0) << c.option;
  }
  // Option 6 without the flag is option 5; outside 0..8 there is none.
  CGasCollPoAndT unflagged;
  unflagged.SetPoOption(6);
  EXPECT_TRUE(is(unflagged.MakePoSource(), typeid(CMeasuredPo)));
  Record().SetPoOption(9);
  EXPECT_EQ(Record().MakePoSource(), nullptr);

  // Temperature option 1 with capability 8207: the compressibility source gives the temperature.
  m_data.m_caps = {0x200F};
  Record().SetTemperatureOption(1);
  EXPECT_EQ(Record().GetTemperatureMode(), 1);
  Record().SetPoOption(0);
  EXPECT_DOUBLE_EQ(Record().MakePoSource()->GetAnalysisTemperature(), 150.0);  // 750 / 5, solid branch
  Record().SetPoOption(7);
  // The model's vapour branch: 10 * 87.3.
  EXPECT_DOUBLE_EQ(Record().MakePoSource()->GetPo(), 873.0);  // the model at 87.3 K
  // Without the capability and a reference table, mode 0; with one attached, mode 2.
  m_data.m_caps.clear();
  EXPECT_EQ(Record().GetTemperatureMode(), 0);
  CPsatVsT reference;
  reference.Add(700.0, 80.0);
  reference.Add(800.0, 90.0);
  Record().SetReferencePsatTable(&reference);
  EXPECT_EQ(Record().GetTemperatureMode(), 2);
  Record().SetPoOption(0);
  // An entered Po of 750 lies halfway between 700 at 80 K and 800 at 90 K. The tolerance of 0.5
  // leaves room for an interpolation that is not a straight line.
  EXPECT_NEAR(Record().MakePoSource()->GetAnalysisTemperature(), 85.0, 0.5);
}

TEST_F(GasCollPoAndTSources, AmbientTemperatureNeedsCapabilityOrReferenceModel) {
  EXPECT_EQ(Record().GetAmbientTemperature(), 298.0);
  m_data.m_caps = {0x41A};
  EXPECT_EQ(Record().GetAmbientTemperature(), 300.5);
  m_data.m_caps.clear();
  // The capabilities are empty again, so the stored value comes back through the reference flag
  // alone.
  m_data.m_reference = true;
  EXPECT_EQ(Record().GetAmbientTemperature(), 300.5);
}

TEST_F(GasCollPoAndTSources, PoAtTimesUseTheSource) {
  Record().SetPoOption(6);  // adjusted so that the reading at 12 min is 745
  std::vector<double> values;
  std::vector<uint32_t> times;
  ASSERT_EQ(Record().GetPoAtTimes(values, times), 1u);
  // The adjusted source is asked at the times of table C, not at 12 min, so the result is tested
  // against the reading that the adjustment has to reproduce.
  EXPECT_DOUBLE_EQ(values[0], 745.0);
  Record().SetPoOption(0);
  ASSERT_EQ(Record().GetPoAtTimes(values, times), 1u);
  EXPECT_EQ(values[0], 750.0);
  EXPECT_EQ(times[0], 0u);
}

TEST_F(GasCollPoAndTSources, DataForEachSelection) {
  CGasCollPoAndT empty;
  for (uint16_t s = 0; s <= 11; ++s) {
    // These three selections need no measured points, so even a new record offers them. The loop
    // runs past 9 to show that an unknown selection has no data even in a full record.
    const bool always = s == 2 || s == 3 || s == 5;
    EXPECT_EQ(empty.HasDataForSelection(s), always) << s;
    EXPECT_EQ(Record().HasDataForSelection(s), s <= 9) << s;
  }
}

TEST_F(GasCollPoAndTSources, EditorTemplateByCapabilities) {
  // The combinations fix which capability wins: 0x400 beats 0x413, while 0x408 together with 0x400
  // has a template of its own.
  const std::pair<std::set<uint32_t>, int> cases[] = {
      {{}, 5216},      {{0x418}, 5217},        {{0x418, 0x41D}, 5219}, {{0x408, 0x400}, 5030},
      {{0x400}, 5222}, {{0x413, 0x400}, 5222}, {{0x413}, 5510},
  };
  for (const auto& [caps, id] : cases) {
    m_data.m_caps = caps;
    EXPECT_EQ(Record().GetEditorTemplateId(), id);
  }
}

TEST_F(GasCollPoAndTSources, InitFromConditions) {
  CGasAdsAdsorptiveData conditionsGas(static_cast<CCoordSubset*>(nullptr), 336, CStr(u"Ar"));
  conditionsGas.SetMolarMass(39.95);
  // The capability for the ambient temperature is on the conditions' own owner, not on the
  // record's, which has none at this point.
  conditionstest::CStubSubset owner({0x41A});
  CPoAndTDC conditions(&owner, nullptr);
  conditions.m_poOption = 2;
  conditions.m_temperatureOption = 1;
  conditions.m_temperatureCalculationPo = DPoPress(740.0);
  conditions.m_bathTemperature = DBathTemp(87.0);
  conditions.m_gasMnemonic = CStr(u"Ar");
  conditions.m_gasName = CStr(u"Argon");
  // An empty table is filled from the conditions; one with points would be kept, as the second
  // half shows.
  Record().GetPsatTable().Clear();
  Record().InitFromConditions(conditions);
  EXPECT_EQ(Record().GetPoOption(), 2);
  EXPECT_EQ(Record().GetTemperatureOption(), 1);
  EXPECT_EQ(Record().GetEnteredPo().GetValue(), 740.0);
  EXPECT_EQ(Record().GetBathTemperature().GetValue(), 87.0);
  // Table A moved to table D.
  EXPECT_TRUE(Record().GetTableA().IsEmpty());
  // Table D held one point, 730 at 3 min, before the call. A count of 2 shows that it was replaced
  // and not added to.
  ASSERT_EQ(Record().GetTableD().GetCount(), 2);
  EXPECT_EQ(Record().GetTableD().GetAt(1), CPoPoint(752.0, 5));
  // The record held 300.5, so this value was set by the call.
  EXPECT_EQ(Record().GetStoredAmbientTemperature().GetValue(), kDefaultAmbient);
  EXPECT_EQ(Record().GetPsatTable().Points(), conditions.m_psatTable.Points());
  EXPECT_EQ(m_adsorptive.GetGasName(), CStr(u"Ar"));
  EXPECT_EQ(m_adsorptive.GetFullName(), CStr(u"Argon"));

  // Capability 1029 turns measured Po into entered Po; a Psat table of its own is kept; with 8207
  // the names stay; the conditions' ambient temperature with their capability 1050, the default for
  // one that shows as 0.
  m_data.m_caps = {0x405, 0x200F};
  conditions.m_poOption = 1;
  conditions.m_ambientTemperature = DAmbientTemperature(300.0);
  Record().GetPsatTable().Clear();
  // One point that does not occur in the conditions, so a table that was overwritten would be
  // noticed.
  Record().GetPsatTable().Add(1.0, 2.0);
  m_adsorptive.SetMnemonic(CStr(u"Kr"));
  Record().InitFromConditions(conditions);
  EXPECT_EQ(Record().GetPoOption(), 0);
  EXPECT_EQ(Record().GetPsatTable().Count(), 1u);
  EXPECT_EQ(m_adsorptive.GetGasName(), CStr(u"Kr"));
  EXPECT_EQ(Record().GetStoredAmbientTemperature().GetValue(), 300.0);
  // Not exactly 0, so a comparison with 0 would let it through; what decides is the value as
  // shown.
  conditions.m_ambientTemperature = DAmbientTemperature(0.0001);
  Record().InitFromConditions(conditions);
  EXPECT_EQ(Record().GetStoredAmbientTemperature().GetValue(), kDefaultAmbient);
}

CReportTableData* TableAt(const CReportPageData& page, size_t i) {
  // The index is not checked here, so callers assert the item count first. An item of another kind
  // gives null.
  return dynamic_cast<CReportTableData*>(page.GetItems()[i].get());
}

TEST_F(GasCollPoAndTSources, ReportSummaryRowsAndTable) {
  struct SCase {
    uint16_t option;
    size_t rows;
    size_t items;
  };
  // Rows: option, Po, (adsorptive for 2), temperature option, analysis temperature.
  const SCase cases[] = {{0, 4, 1}, {1, 4, 1}, {2, 5, 2}, {3, 4, 2}, {7, 4, 1}, {8, 4, 2}, {9, 0, 0}};
  for (const SCase& c : cases) {
    CReportPageData page(u"po");
    Record().SetPoOption(c.option);
    Record().AddReportTable(&page, nullptr, true);
    ASSERT_EQ(page.GetItemCount(), c.items) << c.option;
    // There is no first item to look at in this case.
    if (c.items == 0) continue;
    auto* table = TableAt(page, 0);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetColumn(0)->GetData()->GetCount(), c.rows) << c.option;
  }
  // Capability 1050 adds the ambient row; 1032 lists option 1's table; the table lists its points.
  m_data.m_caps = {0x41A, 0x408};
  CReportPageData page(u"po");
  Record().SetPoOption(1);
  Record().AddReportTable(&page, nullptr, true);
  ASSERT_EQ(page.GetItemCount(), 2u);
  EXPECT_EQ(TableAt(page, 0)->GetColumn(0)->GetData()->GetCount(), 5u);
  auto* points = TableAt(page, 1);
  ASSERT_NE(points, nullptr);
  ASSERT_EQ(points->GetColumnCount(), 3u);
  EXPECT_EQ(points->GetColumn(1)->GetData()->GetCount(), 2u);
  // Column 1 holds the minutes; the second point of table A is 752 at 5 min.
  EXPECT_EQ(points->GetColumn(1)->GetData()->GetTexts()[1].templateText, CStr(u"5"));
}

}  // namespace
