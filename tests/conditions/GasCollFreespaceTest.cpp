/*
 * Checks a free-space record: which source of warm and cold free space each method code gives, the
 * quasi-equilibrium correction, the imports from older records, and reading and writing of the
 * stored versions. Expected numbers are either written out from the tube volumes and temperatures
 * or computed by Python, which hands its doubles back bit for bit. Volumes are scaled by kTs over
 * the temperature of the part they stand in, and the sample's own volume is mass over density, 4.0
 * / 2.0 = 2.0 in most calls. The stored-record tests link an owner and a tube first, because the
 * record reads the tube's data as part of its own bytes.
 */
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "conditions/FakeCollectedData.h"
#include "conditions/FakeSampleTube.h"
#include "conditions/parts/GasCollFreespace.h"
#include "conditions/RecordBytes.h"
#include "gas/po/PoAndT.h"
#include "reports/render/model/ReportPageData.h"
#include "sample/PythonFixture.h"

namespace {

// This is 273.15 rounded to float and widened to double. Writing 273.15 here would differ by about
// 6e-6 and break the exact comparisons.
constexpr double kTs = 273.1499938964844;

// Stands in for a Po model: the ambient temperature is fixed at 298.0 and each test picks the
// analysis temperature, with 0 for a model that failed.
class CFixedTemperatures : public CTemperatureInfo {
 public:
  explicit CFixedTemperatures(double analysis) : m_analysis(analysis) {}
  double GetAmbientTemperature() const override { return 298.0; }
  double GetAnalysisTemperature() const override { return m_analysis; }

 private:
  double m_analysis;
};

// Doubles written by Python's struct module as hex, read back exactly.
std::vector<double> PythonDoubles(const std::string& script) {
  // The script appends to out; the frame packs the list as little-endian doubles and prints hex,
  // so no digits are lost to decimal text.
  const std::string program =
      "import struct, sys\nout = []\n" + script + "\nsys.stdout.write(struct.pack('<%dd' % len(out), *out).hex())\n";
  const auto result = testsupport::RunProgram({testsupport::kSystemPython, "-c", program});
  std::vector<double> values;
  // A failed run gives an empty list, so callers assert the size before they index into it.
  if (result.exitCode != 0) return values;
  // One double is 16 hex digits; an incomplete group at the end is ignored.
  for (size_t i = 0; i + 16 <= result.output.size(); i += 16) {
    uint64_t bits = 0;
    // The bytes are little-endian, so they are taken from the last to the first. For 1.0 the text
    // is 000000000000f03f: 3f goes in first, then f0, which ends as 0x3FF0000000000000.
    for (int b = 7; b >= 0; --b) bits = bits << 8 | std::stoul(result.output.substr(i + 2 * b, 2), nullptr, 16);
    double value;
    // Copying the bits keeps the value exact and avoids reading an integer through a pointer to
    // double.
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
  }
  return values;
}

class GasCollFreespaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Method 2 with entered free spaces of 80.0 cold and 25.0 warm. The tests recognise a fallback
    // to the entered values by these two numbers.
    m_record.InitFromConditions(2, 80.0, 25.0, true, 6.2e-5, 0.0);
    m_record.SetPortVolume(0.5);
    m_record.SetCorrection(95.0);
  }
  CGasCollFreespace m_record;
  CFixedTemperatures m_cold{77.35};
};

TEST_F(GasCollFreespaceTest, SourceOfEachMethod) {
  const conditionstest::CFakeSampleTube tube(0, 10.0, 20.0);
  m_record.SetSampleTube(&tube);
  m_record.SetMeasuredColdFreeSpace(60.5, 0);  // the instrument's values include the port volume
  m_record.SetMeasuredWarmFreeSpace(15.5, 0);
  // Both tube volumes are at ambient temperature in the warm measurement, and the sample takes 2.0
  // out of the first one: 28.0 * 273.15 / 298.0, about 25.67.
  const double tubeWarm = (10.0 - 2.0) * kTs / 298.0 + 20.0 * kTs / 298.0;
  const struct {
    uint16_t method;
    const std::type_info& type;
    double warm;
    double cold;
  } cases[] = {
      {0, typeid(CMeasuredFreeSpace), 15.0, 60.0},
      {1, typeid(CMeasuredFreeSpace), 15.0, 60.0},
      {2, typeid(CEnteredFreeSpace), 25.0, 80.0},
      {3, typeid(CEnteredFreeSpace), 25.0, 80.0},  // the fallback method
      {4, typeid(CFreeSpace), tubeWarm, (10.0 - 2.0) * kTs / 77.35 + 20.0 * kTs / 298.0},
      {5, typeid(CFreeSpace), 0.0, 95.0 - 2.0 * kTs / 77.35},
      {6, typeid(CMeasuredFreeSpace), 15.0, 60.0},
      {7, typeid(CFreeSpace), 0.0, 0.0},
  };
  for (const auto& c : cases) {
    m_record.SetMethodCode(c.method);  // method 5 reads the record's method, not the argument
    const auto source = m_record.MakeFreeSpaceSource(c.method, 4.0, 2.0, 0.0075, m_cold);
    // typeid needs an lvalue of the polymorphic base to report the object's real type, hence the
    // reference.
    const CFreeSpace& space = *source;
    EXPECT_EQ(typeid(space), c.type) << c.method;
    EXPECT_DOUBLE_EQ(space.GetWarmFreeSpace(false), c.warm) << c.method;
    EXPECT_DOUBLE_EQ(space.GetColdFreeSpace(false), c.cold) << c.method;
    // True asks for the value with the port volume of 0.5 included, whatever the source.
    EXPECT_DOUBLE_EQ(space.GetColdFreeSpace(true), c.cold + 0.5) << c.method;
    EXPECT_EQ(space.GetFreeSpaceFactor(), 0.0075);
  }
  m_record.SetMethodCode(3);
  // The last argument 0 makes method 3 give the measured source, where the same call in the loop
  // without it gave the entered one.
  EXPECT_EQ(typeid(*m_record.MakeFreeSpaceSource(3, 4.0, 2.0, 0.0075, m_cold, 0)), typeid(CMeasuredFreeSpace));
}

TEST_F(GasCollFreespaceTest, CalculatedFreeSpaceCases) {
  const conditionstest::CFakeSampleTube volumes(0, 10.0, 20.0);
  // Kind 1 is a calibrated tube: its volumes are 0 because its free spaces do not come from them.
  const conditionstest::CFakeSampleTube calibrated(1, 0.0, 0.0);
  conditionstest::CFakeSampleTube own(0, 12.0, 18.0);
  m_record.SetMethodCode(4);
  m_record.SetOwnTubeData(&own);

  // Own tube data: only when asked for and switched on.
  auto space = m_record.MakeCalculatedFreeSpace(4.0, 2.0, 0.0, m_cold, true);
  // The call asks for the own tube, but the record's switch is still off.
  EXPECT_DOUBLE_EQ(space->GetWarmFreeSpace(false), 25.0);  // no sample tube: the entered free spaces
  m_record.SetUseOwnTubeData(true);
  space = m_record.MakeCalculatedFreeSpace(4.0, 2.0, 0.0, m_cold, true);
  // The own tube's volumes are used whole: 12.0 + 18.0 = 30.0, with no sample volume taken out.
  EXPECT_DOUBLE_EQ(space->GetWarmFreeSpace(false), 30.0 * kTs / 298.0);
  EXPECT_DOUBLE_EQ(space->GetColdFreeSpace(false), 12.0 * kTs / 77.35 + 18.0 * kTs / 298.0);

  // A density not above 0 counts as 1.0.
  m_record.SetSampleTube(&volumes);
  space = m_record.MakeCalculatedFreeSpace(4.0, 0.0, 0.0, m_cold, false);
  // Mass 4.0 over the substitute density 1.0 is a volume of 4.0, which leaves 10.0 - 4.0 = 6.0 in
  // the cold part.
  EXPECT_DOUBLE_EQ(space->GetColdFreeSpace(false), 6.0 * kTs / 77.35 + 20.0 * kTs / 298.0);

  m_record.SetSampleTube(&calibrated);
  space = m_record.MakeCalculatedFreeSpace(4.0, 2.0, 0.0, m_cold, false);
  EXPECT_EQ(typeid(*space), typeid(CCalculatedFreeSpace));
  // Here the sample volume is taken from whole free spaces, scaled by the temperature of each:
  // about 7.06 from the cold 90.0 and 1.83 from the warm 30.0.
  EXPECT_DOUBLE_EQ(space->GetColdFreeSpace(false), 90.0 - 2.0 * kTs / 77.35);
  EXPECT_DOUBLE_EQ(space->GetWarmFreeSpace(false), 30.0 - 2.0 * kTs / 298.0);
  // While a calibrated tube is attached, this getter gives 4.5e-5 and not the record's own 6.2e-5.
  EXPECT_EQ(m_record.GetNonIdeality(), 4.5e-5);

  // A failed Po model (analysis temperature 0) gives the entered free spaces where the tube's volumes
  // would be divided by it; the correction method subtracts no sample volume.
  const CFixedTemperatures failed(0.0);
  m_record.SetSampleTube(&volumes);
  // The own tube is switched on from above, so true and false take different branches, and both
  // must avoid the division by 0.
  for (bool ownTube : {true, false}) {
    space = m_record.MakeCalculatedFreeSpace(4.0, 2.0, 0.0, failed, ownTube);
    EXPECT_EQ(typeid(*space), typeid(CEnteredFreeSpace));
    EXPECT_DOUBLE_EQ(space->GetColdFreeSpace(false), 80.0);
  }
  m_record.SetMethodCode(5);
  EXPECT_DOUBLE_EQ(m_record.MakeCalculatedFreeSpace(4.0, 2.0, 0.0, failed, false)->GetColdFreeSpace(false), 95.0);
}

TEST_F(GasCollFreespaceTest, QuasiEquilibriumFollowsTheFormulas) {
  conditionstest::CFakeSampleTube own(0, 12.0, 18.0);
  m_record.SetOwnTubeData(&own);
  m_record.SetUseOwnTubeData(true);
  // Starts with a stale element, so that the empty list below shows that the call clears old
  // results even when it computes nothing.
  std::vector<double> results{1.0};
  const std::vector<double> quantities{5.0, 9.0, 14.0};
  const std::vector<double> pressures{100.0, 400.0, 700.0};
  // In whole minutes these are 0, 1 and 25: just below a minute, exactly on one, and beyond the
  // last table point at 20.
  const std::vector<uint32_t> times{59999, 60000, 1500000};
  const auto apply = [&](double mass) {
    m_record.ApplyQuasiEquilibrium(results, quantities, pressures, times, mass, 2.0, 0.0075, m_cold, 6.2e-5, 0.1);
  };
  m_record.SetMethodCode(3);
  apply(4.0);
  // Three conditions each leave the results empty: no table points, a mass of 0, and a method
  // other than 3.
  EXPECT_TRUE(results.empty());  // no table
  m_record.GetQuasiTable().Add({2.0, 300.0, 0});
  m_record.GetQuasiTable().Add({3.0, 500.0, 1});
  m_record.GetQuasiTable().Add({4.0, 650.0, 20});
  apply(0.0);
  EXPECT_TRUE(results.empty());
  m_record.SetMethodCode(2);
  apply(4.0);
  EXPECT_TRUE(results.empty());

  m_record.SetMethodCode(3);
  apply(4.0);
  // Q gives the gas left in the free space at pressure p. S1 is the sample's free space and S2
  // that of the own tube used for the table. For each point the script takes the first table row
  // at or after its minute, or the last row when there is none, so minute 25 uses the row of 20.
  // The table's adsorbed amount is scaled from its pressure B to P by k, Q at P is added, and the
  // rest of the dosed quantity is divided by the mass.
  const auto expected = PythonDoubles(R"(
Ts, Ta, T, a, F1, F2, mass, port = 273.1499938964844, 298.0, 77.35, 6.2e-5, 0.0075, 0.1, 4.0, 0.5
def Q(warm, cold, p):
    warm += port; cold += port
    e = max(0.0, min(cold, (cold - warm) / (1 - T / Ta)))
    return (e * p * a * (1 - F2) + (cold - e * F1)) * (p / Ts) * Ts / 760.0
S1 = (25.0, 80.0)  # no sample tube: the entered free spaces
S2 = ((12.0 + 18.0) * Ts / Ta, 12.0 * Ts / T + 18.0 * Ts / Ta)
table = [(0, 2.0, 300.0), (1, 3.0, 500.0), (20, 4.0, 650.0)]
for q, P, t in [(5.0, 100.0, 59999), (9.0, 400.0, 60000), (14.0, 700.0, 1500000)]:
    m = t // 60000
    A, B = next(((am, pr) for mi, am, pr in table if mi >= m), table[-1][1:])
    k = ((P * a + 1) * P) / ((B * a + 1) * B)
    out.append((q - ((A - Q(*S2, B)) * k + Q(*S1, P))) / mass)
)");
  ASSERT_EQ(expected.size(), 3u) << "Python could not evaluate the formulas";
  ASSERT_EQ(results.size(), 3u);
  // The tolerance is relative to each expected value, so large and small results are held to the
  // same number of digits.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(results[i], expected[i], 1e-12 * std::abs(expected[i])) << i;

  // Lists of different lengths give a result per complete point.
  m_record.ApplyQuasiEquilibrium(results, quantities, {100.0}, times, 4.0, 2.0, 0.0075, m_cold, 6.2e-5, 0.1);
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(GasCollFreespaceTest, MeasuredValuesAndTexts) {
  m_record.SetPortVolume(1.5);
  // With both words 0 and no measured value set, the tests below start from a record that has
  // neither free space.
  m_record.SetOptionWords(0, 0);
  m_record.SetMethodCode(0);
  EXPECT_TRUE(m_record.IsMeasurementMissing());
  EXPECT_EQ(m_record.GetTypeTextId(), 8267u);
  m_record.SetMeasuredColdFreeSpace(20.0, 7);
  // 20.0 as measured, less the port volume of 1.5.
  EXPECT_DOUBLE_EQ(m_record.GetColdFreeSpace(), 18.5);
  EXPECT_EQ(m_record.GetColdMeasurementWord(), 7);
  EXPECT_TRUE(m_record.IsColdMeasured());
  // One measured value is enough for this to turn false, while the type text needs both before it
  // leaves 8267.
  EXPECT_FALSE(m_record.IsMeasurementMissing());
  EXPECT_EQ(m_record.GetTypeTextId(), 8267u);  // one flag of two
  m_record.SetMeasuredWarmFreeSpace(31.5, 8);
  EXPECT_DOUBLE_EQ(m_record.GetWarmFreeSpace(), 30.0);

  const struct {
    uint16_t method;
    uint32_t text;
  } texts[] = {{0, 6934}, {1, 6934}, {6, 6934}, {2, 6935}, {3, 6690}, {4, 6936}, {5, 6936}, {7, 6701}, {8, 0}};
  // Codes 0, 1 and 6 share the measured text, and 4 and 5 share another. A code outside the known
  // ones gives 0.
  for (const auto& t : texts) {
    m_record.SetMethodCode(t.method);
    EXPECT_EQ(m_record.GetTypeTextId(), t.text) << t.method;
    EXPECT_FALSE(m_record.IsMeasurementMissing());
  }
  EXPECT_EQ(CGasCollFreespace::GetEditorTemplateId(true, true), 5462u);
  EXPECT_EQ(CGasCollFreespace::GetEditorTemplateId(false, true), 5461u);
  EXPECT_EQ(CGasCollFreespace::GetEditorTemplateId(false, false), 5455u);
}

TEST_F(GasCollFreespaceTest, ProductCapabilitiesOfTheOwner) {
  conditionstest::CFakeCollectedData data;
  m_record.SetOwner(&data);
  m_record.SetFromConditions(2, 1.0, 40.0, false, 6.2e-5, 3.0);
  // The owner has no capabilities yet, so the 3.0 in the last argument is ignored.
  EXPECT_EQ(m_record.GetPortVolume(), 0.5);  // other products keep theirs
  EXPECT_EQ(m_record.GetEditorTemplateId(), 5455u);
  data.m_caps = {0x2012};
  m_record.SetFromConditions(2, 1.0, 40.0, false, 6.2e-5, 3.0);
  // With capability 0x2012 the port volume is the given one less 2.77, here 0.23. A given -1.0
  // would come to -3.77 and is held at 0 below.
  EXPECT_DOUBLE_EQ(m_record.GetPortVolume(), 3.0 - 2.77);
  m_record.SetFromConditions(2, 1.0, 40.0, false, 6.2e-5, -1.0);
  EXPECT_EQ(m_record.GetPortVolume(), 0.0);
  EXPECT_EQ(m_record.GetEditorTemplateId(), 5461u);
  // Adding 0x407 to 0x2012 moves the template from 5461 to 5462, the same choice the two flags
  // make in the static call.
  data.m_caps.insert(0x407);
  EXPECT_EQ(m_record.GetEditorTemplateId(), 5462u);

  // The report: the quasi-equilibrium table, then the sample tube's section.
  const conditionstest::CFakeSampleTube tube;
  m_record.GetQuasiTable().Add({2.0, 300.0, 0});
  CReportPageData page{u"page"};
  EXPECT_NE(m_record.AddReportItems(&page, nullptr, true), nullptr);
  m_record.SetSampleTube(&tube);
  m_record.AddReportItems(&page, nullptr, true);
  // The fake tube counts its report calls; the first AddReportItems ran before it was attached, so
  // the count is 1.
  EXPECT_EQ(tube.reports, 1);
}

TEST(GasCollFreespaceRules, OlderRecordProductsInTheirPrecision) {
  conditionstest::CRecordBytes record(9000);
  record.Byte(260, 1);
  record.F32(8596, 0.1234567f);
  record.F32(197, 12.345678f);
  record.F32(1729, 3.3333333f);
  record.Byte(685, 1);
  // f rounds to float by packing and unpacking. The first product stays a double, while the other
  // two are rounded again after the multiplication; the comparisons below are exact, so a step
  // made in the wrong precision shows.
  const auto expected = PythonDoubles(R"(
f = lambda x: struct.unpack('<f', struct.pack('<f', x))[0]
out += [f(0.1234567) * 760.0, f(f(12.345678) * f(273.15)), f(f(3.3333333) * f(273.15))]
)");
  ASSERT_EQ(expected.size(), 3u) << "Python could not make the products";
  CGasCollFreespace part;
  // A point left from earlier use, to show that an import empties the table.
  part.GetQuasiTable().Add({1.0, 700.0, 3});
  part.FillFromKvxRecord(record.Block());
  EXPECT_EQ(part.GetMeasuredColdFreeSpace(), expected[0]);
  EXPECT_TRUE(part.GetQuasiTable().IsEmpty());
  part.FillFromK606Record(record.Block());
  EXPECT_EQ(part.GetColdFreeSpace(), expected[1]);
  part.FillFromK609Record(record.Block());
  EXPECT_EQ(part.GetColdFreeSpace(), expected[1]);
  EXPECT_EQ(part.GetWarmFreeSpace(), expected[2]);
}

// The stored record of a version: every item the version holds, with recognisable values. The stand-in
// tube record is version 1 with the word 77; the quasi table holds one point.
std::string StoredFreeSpace(int version, int method, double port, bool useEnteredWord) {
  // std::to_string writes six decimals, which is enough for the ports used here, such as 0.75. The
  // seven words are the method, two flags, the warm and cold measurement words 11 and 12, the
  // own-tube switch and the reserved word. The version tests in the script decide which items
  // exist, and they must match the reader, since one item too many shifts all that follow.
  return sampletest::PythonBytes("v, method, port, word = " + std::to_string(version) + ", " + std::to_string(method) +
                                 ", " + std::to_string(port) + ", " + (useEnteredWord ? "True" : "False") + R"(
out += bytes([v]) + struct.pack('<2d', 10.5, 40.0)
if v >= 3: out += struct.pack('<d', 7.5e-05)
out += struct.pack('<2d', 30.0, 20.0)
out += bytes([1]) + struct.pack('<H', 77)
out += bytes([1]) + struct.pack('<HH', 1, 0) + struct.pack('<ddH', 0.0, 760.0, 0) + struct.pack('<ddH', 0.5, 700.0, 3)
out += struct.pack('<7H', method, 1, 0, 11, 12, 1, 5)
if v >= 2: out += struct.pack('<d', 2.5)
if v >= 4: out += struct.pack('<d', port)
if v >= 6 or (v == 5 and word): out += struct.pack('<H', 0)
if v >= 8: out += struct.pack('<d', 0.125)
)");
}

class GasCollFreespaceRecord : public ::testing::Test {
 protected:
  // The own tube has to be linked before a read, as its record lies inside this one and needs a
  // place to go.
  void SetUp() override {
    m_record.SetOwner(&m_data);
    m_record.SetOwnTubeData(&m_tube);
    m_record.SetDefaults();
  }
  bool Read(const std::string& bytes) {
    std::istringstream in(bytes);
    // Success alone is not enough: the stream must also be at its end, so a reader that leaves an
    // item unread fails.
    return m_record.Read(in) && in.peek() == std::char_traits<char>::eof();
  }
  conditionstest::CFakeCollectedData m_data;
  conditionstest::CFakeSampleTube m_tube;
  // Declared last and so destroyed first, while the owner and tube it points to still exist.
  CGasCollFreespace m_record;
};

TEST_F(GasCollFreespaceRecord, CurrentVersionIsByteExact) {
  const std::string bytes = StoredFreeSpace(8, 3, 0.75, true);
  ASSERT_FALSE(bytes.empty()) << "python3 did not run";
  ASSERT_TRUE(Read(bytes));
  EXPECT_EQ(m_record.GetEnteredColdFreeSpace(), 10.5);
  EXPECT_EQ(m_record.GetMeasuredWarmFreeSpace(), 20.0);
  EXPECT_EQ(m_tube.record.m_word, 77);
  ASSERT_EQ(m_record.GetQuasiTable().GetCount(), 1);
  EXPECT_EQ(m_record.GetQuasiTable().GetAt(0).m_minutes, 3);
  EXPECT_EQ(m_record.GetWarmMeasurementWord(), 11);
  EXPECT_EQ(m_record.GetColdMeasurementWord(), 12);
  EXPECT_TRUE(m_record.GetUseOwnTubeData());
  EXPECT_EQ(m_record.GetReservedWord(), 5);
  EXPECT_EQ(m_record.GetAdditionalFreeSpace(), 0.125);
  std::ostringstream out;
  ASSERT_TRUE(m_record.Write(out));
  EXPECT_EQ(out.str(), bytes);
}

TEST_F(GasCollFreespaceRecord, OlderVersions) {
  // Before version 7 a stored method above 0 is raised by one (1 becomes 2, 2 becomes 3) and 0
  // stays. Items a version does not hold get their defaults: non-ideality 6.2e-05 before 3,
  // correction 0.0 in 1, port volume 0.0 before 4.
  const struct {
    int version;
    int storedMethod;
    bool word;
    uint16_t method;
    double nonIdeality;
    double correction;
    double port;
    bool useEntered;  // capability 0x2011 is present: where the word is not read it becomes 1
  } cases[] = {
      {1, 1, false, 2, 6.2e-05, 0.0, 0.0, true},  {2, 0, false, 0, 6.2e-05, 2.5, 0.0, true},
      {3, 2, false, 3, 7.5e-05, 2.5, 0.0, true},  {5, 1, false, 2, 7.5e-05, 2.5, 0.75, true},
      {5, 1, true, 2, 7.5e-05, 2.5, 0.75, false}, {6, 1, true, 2, 7.5e-05, 2.5, 0.75, false},
      {6, 0, true, 0, 7.5e-05, 2.5, 0.75, false}, {7, 1, true, 1, 7.5e-05, 2.5, 0.75, false},
  };
  m_data.m_caps = {0x2011};
  for (const auto& c : cases) {
    // Version 5 has two forms, and the owner's file model tells them apart: with K603 the extra
    // word is read, with K618 it is not. Choosing the wrong one would leave two bytes over or run
    // short.
    m_data.m_fileModel = c.word && c.version == 5 ? "K603" : "K618";
    // The record is shared by the cases, so values from the previous one have to go first.
    m_record.SetDefaults();
    ASSERT_TRUE(Read(StoredFreeSpace(c.version, c.storedMethod, 0.75, c.word))) << c.version;
    EXPECT_EQ(m_record.GetMethodCode(), c.method) << c.version;
    EXPECT_EQ(m_record.GetNonIdealityFactor(), c.nonIdeality) << c.version;
    EXPECT_EQ(m_record.GetCorrection(), c.correction) << c.version;
    EXPECT_EQ(m_record.GetPortVolume(), c.port) << c.version;
    EXPECT_EQ(m_record.GetTemperatureCorrectionSwitch(), c.useEntered) << c.version;
    EXPECT_EQ(m_record.GetAdditionalFreeSpace(), 0.0) << c.version;
    EXPECT_EQ(m_record.GetMeasuredColdFreeSpace(), 30.0) << c.version;
    EXPECT_EQ(m_tube.record.m_word, 77) << c.version;
  }
}

TEST_F(GasCollFreespaceRecord, VersionFourTakesThePortVolumeOut) {
  m_data.m_caps = {0x2012};
  const std::string bytes = sampletest::PythonBytes(R"(
out += bytes([4]) + struct.pack('<5d', 1.0, 40.0, 7.5e-05, 30.0, 20.0) + bytes([1]) + struct.pack('<H', 77)
out += bytes([1]) + struct.pack('<HH', 0, 0) + struct.pack('<ddH', 0.0, 760.0, 0)
out += struct.pack('<7H', 2, 1, 1, 0, 0, 0, 0) + struct.pack('<2d', 0.0, 3.0)
)");
  ASSERT_TRUE(Read(bytes));
  // The stored 3.0 less 2.77. This port volume of 0.23 is then taken from the warm entered and
  // both measured values, such as 40.0 - 0.23 = 39.77.
  EXPECT_DOUBLE_EQ(m_record.GetPortVolume(), 0.23);
  EXPECT_EQ(m_record.GetEnteredColdFreeSpace(), 1.0);  // still the default
  EXPECT_DOUBLE_EQ(m_record.GetEnteredWarmFreeSpace(), 39.77);
  EXPECT_DOUBLE_EQ(m_record.GetMeasuredColdFreeSpace(), 30.0 - 0.23);
  EXPECT_DOUBLE_EQ(m_record.GetMeasuredWarmFreeSpace(), 20.0 - 0.23);
}

TEST_F(GasCollFreespaceRecord, CutOrUnlinkedRecordsFail) {
  const std::string bytes = StoredFreeSpace(8, 2, 0.0, true);
  // The whole record is 125 bytes. The cuts fall inside the first double, after the first byte of
  // the quasi table, inside that table's point, and one byte before the end.
  for (size_t cut : {size_t{5}, size_t{45}, size_t{80}, bytes.size() - 1}) {
    m_record.SetDefaults();
    EXPECT_FALSE(Read(bytes.substr(0, cut))) << cut;
  }
  CGasCollFreespace unlinked;
  // The bytes are complete here, so the failure comes from the missing link alone.
  std::istringstream in(bytes);
  EXPECT_FALSE(unlinked.Read(in));  // no tube record to read into
}

}  // namespace

namespace {

// Setup and measurements copy apart: each takes its own members and leaves the other's.
TEST(GasCollFreespaceCopy, SetupAndMeasurementsCopyTheirOwnMembers) {
  CGasCollFreespace source;
  // The source values differ from those of a new record, so a member that was copied, or wrongly
  // left out, can be seen.
  source.InitFromConditions(0, 12.0, 30.0, true, 7e-5, 0.0);
  source.SetPortVolume(2.5);
  source.SetUseOwnTubeData(true);
  source.SetMeasuredColdFreeSpace(40.0, 3);
  source.SetMeasuredWarmFreeSpace(50.0, 4);
  source.SetCorrection(9.0);
  source.GetQuasiTable().Add({2.0, 300.0, 0});

  CGasCollFreespace setup;
  setup.CopySetup(source);
  EXPECT_EQ(setup.GetMethodCode(), source.GetMethodCode());
  EXPECT_EQ(setup.GetEnteredColdFreeSpace(), source.GetEnteredColdFreeSpace());
  EXPECT_EQ(setup.GetEnteredWarmFreeSpace(), source.GetEnteredWarmFreeSpace());
  EXPECT_EQ(setup.GetNonIdealityFactor(), 7e-5);
  EXPECT_EQ(setup.GetPortVolume(), 2.5);
  EXPECT_EQ(setup.GetMeasuredColdFreeSpace(), CGasCollFreespace().GetMeasuredColdFreeSpace());
  EXPECT_EQ(setup.GetColdMeasurementWord(), 0);
  EXPECT_EQ(setup.GetQuasiTable().GetCount(), 0u);
  EXPECT_EQ(setup.GetCorrection(), 0.0);

  CGasCollFreespace measured;
  measured.CopyMeasurements(source);
  EXPECT_EQ(measured.GetMeasuredColdFreeSpace(), source.GetMeasuredColdFreeSpace());
  EXPECT_EQ(measured.GetMeasuredWarmFreeSpace(), source.GetMeasuredWarmFreeSpace());
  EXPECT_EQ(measured.GetColdMeasurementWord(), 3);
  EXPECT_EQ(measured.GetWarmMeasurementWord(), 4);
  EXPECT_TRUE(measured.IsColdMeasured());
  EXPECT_EQ(measured.GetQuasiTable().GetCount(), 1u);
  EXPECT_EQ(measured.GetCorrection(), 9.0);
  EXPECT_EQ(measured.GetMethodCode(), CGasCollFreespace().GetMethodCode());
  EXPECT_EQ(measured.GetPortVolume(), 0.0);

  // Both together give the whole record.
  setup.CopyMeasurements(source);
  // The second copy goes into the record that already has the setup; the result is the whole only
  // because it leaves the setup members alone.
  EXPECT_TRUE(setup == source);
}

}  // namespace
