#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "conditions/FakeCollectedData.h"
#include "conditions/FakeSampleTube.h"
#include "conditions/GasCollFreespace.h"
#include "conditions/RecordBytes.h"
#include "gas/PoAndT.h"
#include "reports/render/model/ReportPageData.h"

namespace {

constexpr double kTs = 273.1499938964844;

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
  const std::string program =
      "import struct, sys\nout = []\n" + script + "\nsys.stdout.write(struct.pack('<%dd' % len(out), *out).hex())\n";
  const auto result = testsupport::RunProgram({testsupport::kSystemPython, "-c", program});
  std::vector<double> values;
  if (result.exitCode != 0) return values;
  for (size_t i = 0; i + 16 <= result.output.size(); i += 16) {
    uint64_t bits = 0;
    for (int b = 7; b >= 0; --b) bits = bits << 8 | std::stoul(result.output.substr(i + 2 * b, 2), nullptr, 16);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
  }
  return values;
}

class GasCollFreespaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
  const double tubeWarm = (10.0 - 2.0) * kTs / 298.0 + 20.0 * kTs / 298.0;
  const struct {
    uint16_t method;
    const std::type_info& type;
    double warm;
    double cold;
  } cases[] = {
      {0, typeid(CMeasuredFreeSpace), 25.0, 80.0},
      {1, typeid(CMeasuredFreeSpace), 25.0, 80.0},
      {2, typeid(CEnteredFreeSpace), 25.0, 80.0},
      {3, typeid(CEnteredFreeSpace), 25.0, 80.0},  // the fallback method
      {4, typeid(CFreeSpace), tubeWarm, (10.0 - 2.0) * kTs / 77.35 + 20.0 * kTs / 298.0},
      {5, typeid(CFreeSpace), 0.0, 95.0 - 2.0 * kTs / 77.35},
      {6, typeid(CMeasuredFreeSpace), 25.0, 80.0},
      {7, typeid(CFreeSpace), 0.0, 0.0},
  };
  for (const auto& c : cases) {
    m_record.SetMethodCode(c.method);  // method 5 reads the record's method, not the argument
    const auto source = m_record.MakeFreeSpaceSource(c.method, 4.0, 2.0, 0.0075, m_cold);
    const CFreeSpace& space = *source;
    EXPECT_EQ(typeid(space), c.type) << c.method;
    EXPECT_DOUBLE_EQ(space.GetWarmFreeSpace(false), c.warm) << c.method;
    EXPECT_DOUBLE_EQ(space.GetColdFreeSpace(false), c.cold) << c.method;
    EXPECT_DOUBLE_EQ(space.GetColdFreeSpace(true), c.cold + 0.5) << c.method;
    EXPECT_EQ(space.GetFreeSpaceFactor(), 0.0075);
  }
  m_record.SetMethodCode(3);
  EXPECT_EQ(typeid(*m_record.MakeFreeSpaceSource(3, 4.0, 2.0, 0.0075, m_cold, 0)), typeid(CMeasuredFreeSpace));
}

TEST_F(GasCollFreespaceTest, CalculatedFreeSpaceCases) {
  const conditionstest::CFakeSampleTube volumes(0, 10.0, 20.0);
  const conditionstest::CFakeSampleTube calibrated(1, 0.0, 0.0);
  const conditionstest::CFakeSampleTube own(0, 12.0, 18.0);
  m_record.SetMethodCode(4);
  m_record.SetOwnTubeData(&own);

  // Own tube data: only when asked for and switched on.
  auto space = m_record.MakeCalculatedFreeSpace(4.0, 2.0, 0.0, m_cold, true);
  EXPECT_DOUBLE_EQ(space->GetWarmFreeSpace(false), 25.0);  // no sample tube: the entered free spaces
  m_record.SetUseOwnTubeData(true);
  space = m_record.MakeCalculatedFreeSpace(4.0, 2.0, 0.0, m_cold, true);
  EXPECT_DOUBLE_EQ(space->GetWarmFreeSpace(false), 30.0 * kTs / 298.0);
  EXPECT_DOUBLE_EQ(space->GetColdFreeSpace(false), 12.0 * kTs / 77.35 + 18.0 * kTs / 298.0);

  // A density not above 0 counts as 1.0.
  m_record.SetSampleTube(&volumes);
  space = m_record.MakeCalculatedFreeSpace(4.0, 0.0, 0.0, m_cold, false);
  EXPECT_DOUBLE_EQ(space->GetColdFreeSpace(false), 6.0 * kTs / 77.35 + 20.0 * kTs / 298.0);

  m_record.SetSampleTube(&calibrated);
  space = m_record.MakeCalculatedFreeSpace(4.0, 2.0, 0.0, m_cold, false);
  EXPECT_EQ(typeid(*space), typeid(CCalculatedFreeSpace));
  EXPECT_DOUBLE_EQ(space->GetColdFreeSpace(false), 90.0 - 2.0 * kTs / 77.35);
  EXPECT_DOUBLE_EQ(space->GetWarmFreeSpace(false), 30.0 - 2.0 * kTs / 298.0);
  EXPECT_EQ(m_record.GetNonIdeality(), 4.5e-5);

  // A failed Po model (analysis temperature 0) gives the entered free spaces where the tube's volumes
  // would be divided by it; the correction method subtracts no sample volume.
  const CFixedTemperatures failed(0.0);
  m_record.SetSampleTube(&volumes);
  for (bool ownTube : {true, false}) {
    space = m_record.MakeCalculatedFreeSpace(4.0, 2.0, 0.0, failed, ownTube);
    EXPECT_EQ(typeid(*space), typeid(CEnteredFreeSpace));
    EXPECT_DOUBLE_EQ(space->GetColdFreeSpace(false), 80.0);
  }
  m_record.SetMethodCode(5);
  EXPECT_DOUBLE_EQ(m_record.MakeCalculatedFreeSpace(4.0, 2.0, 0.0, failed, false)->GetColdFreeSpace(false), 95.0);
}

TEST_F(GasCollFreespaceTest, QuasiEquilibriumFollowsTheFormulas) {
  const conditionstest::CFakeSampleTube own(0, 12.0, 18.0);
  m_record.SetOwnTubeData(&own);
  m_record.SetUseOwnTubeData(true);
  std::vector<double> results{1.0};
  const std::vector<double> quantities{5.0, 9.0, 14.0};
  const std::vector<double> pressures{100.0, 400.0, 700.0};
  const std::vector<uint32_t> times{59999, 60000, 1500000};
  const auto apply = [&](double mass) {
    m_record.ApplyQuasiEquilibrium(results, quantities, pressures, times, mass, 2.0, 0.0075, m_cold, 6.2e-5, 0.1);
  };
  m_record.SetMethodCode(3);
  apply(4.0);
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
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(results[i], expected[i], 1e-12 * std::abs(expected[i])) << i;

  // Lists of different lengths give a result per complete point.
  m_record.ApplyQuasiEquilibrium(results, quantities, {100.0}, times, 4.0, 2.0, 0.0075, m_cold, 6.2e-5, 0.1);
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(GasCollFreespaceTest, MeasuredValuesAndTexts) {
  m_record.SetPortVolume(1.5);
  m_record.SetOptionWords(0, 0);
  m_record.SetMethodCode(0);
  EXPECT_TRUE(m_record.IsMeasurementMissing());
  EXPECT_EQ(m_record.GetTypeTextId(), 8267u);
  m_record.SetMeasuredColdFreeSpace(20.0, 7);
  EXPECT_DOUBLE_EQ(m_record.GetColdFreeSpace(), 18.5);
  EXPECT_EQ(m_record.GetColdMeasurementWord(), 7);
  EXPECT_TRUE(m_record.IsColdMeasured());
  EXPECT_FALSE(m_record.IsMeasurementMissing());
  EXPECT_EQ(m_record.GetTypeTextId(), 8267u);  // one flag of two
  m_record.SetMeasuredWarmFreeSpace(31.5, 8);
  EXPECT_DOUBLE_EQ(m_record.GetWarmFreeSpace(), 30.0);

  const struct {
    uint16_t method;
    uint32_t text;
  } texts[] = {{0, 6934}, {1, 6934}, {6, 6934}, {2, 6935}, {3, 6690}, {4, 6936}, {5, 6936}, {7, 6701}, {8, 0}};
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
  EXPECT_EQ(m_record.GetPortVolume(), 0.5);  // other products keep theirs
  EXPECT_EQ(m_record.GetEditorTemplateId(), 5455u);
  data.m_caps = {0x2012};
  m_record.SetFromConditions(2, 1.0, 40.0, false, 6.2e-5, 3.0);
  EXPECT_DOUBLE_EQ(m_record.GetPortVolume(), 3.0 - 2.77);
  m_record.SetFromConditions(2, 1.0, 40.0, false, 6.2e-5, -1.0);
  EXPECT_EQ(m_record.GetPortVolume(), 0.0);
  EXPECT_EQ(m_record.GetEditorTemplateId(), 5461u);
  data.m_caps.insert(0x407);
  EXPECT_EQ(m_record.GetEditorTemplateId(), 5462u);

  // The report: the quasi-equilibrium table, then the sample tube's section.
  const conditionstest::CFakeSampleTube tube;
  m_record.GetQuasiTable().Add({2.0, 300.0, 0});
  CReportPageData page{u"page"};
  EXPECT_NE(m_record.AddReportItems(&page, nullptr, true), nullptr);
  m_record.SetSampleTube(&tube);
  m_record.AddReportItems(&page, nullptr, true);
  EXPECT_EQ(tube.reports, 1);
}

TEST(GasCollFreespaceRules, OlderRecordProductsInTheirPrecision) {
  conditionstest::CRecordBytes record(9000);
  record.Byte(260, 1);
  record.F32(8596, 0.1234567f);
  record.F32(197, 12.345678f);
  record.F32(1729, 3.3333333f);
  record.Byte(685, 1);
  const auto expected = PythonDoubles(R"(
f = lambda x: struct.unpack('<f', struct.pack('<f', x))[0]
out += [f(0.1234567) * 760.0, f(f(12.345678) * f(273.15)), f(f(3.3333333) * f(273.15))]
)");
  ASSERT_EQ(expected.size(), 3u) << "Python could not make the products";
  CGasCollFreespace part;
  part.GetQuasiTable().Add({1.0, 700.0, 3});
  part.FillFromKvxRecord(record.Block());
  EXPECT_EQ(part.GetColdFreeSpace(), expected[0]);
  EXPECT_TRUE(part.GetQuasiTable().IsEmpty());
  part.FillFromK606Record(record.Block());
  EXPECT_EQ(part.GetColdFreeSpace(), expected[1]);
  part.FillFromK609Record(record.Block());
  EXPECT_EQ(part.GetColdFreeSpace(), expected[1]);
  EXPECT_EQ(part.GetWarmFreeSpace(), expected[2]);
}

}  // namespace
