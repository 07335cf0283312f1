/*
 * Checks how collected gas adsorption points are reduced to relative pressures, corrected
 * pressures and quantities adsorbed per gram, and how free spaces, gas composition and a gas model
 * are derived for them. The fixture wires a mass source, report options and an adsorptive into one
 * data object; a test then stores points, calls RecomputePoints and reads the results back from
 * the point table by column number. Expected values come from hand formulas, from Python scripts
 * run as a separate process, or from calling the smoothing class directly. The product
 * capabilities and the isotherm smoother are set through global or static functions, so the tests
 * put them back when they are done. The last two tests build their own data object over a
 * temporary folder, because they depend on when the fluid file appears there.
 */
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "conditions/IsothermSmooth.h"
#include "gas/models/GasLaw.h"
#include "gas/models/NISTRefProp.h"
#include "persistence/subsets/ProductCaps.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/tube/SampleTube.h"

namespace {

// The data object is given the address of this source, so a test can change mass after SetUp and
// the next RecomputePoints sees it.
struct SMass : CSampleMassSource {
  double mass = 0.5;
  double GetSampleMass() const override { return mass; }
  double GetSampleDensity() const override { return 0.0; }
};

// Transpiration is on and smoothing off by default. Tests that compare pressures with the ones
// they entered switch transpiration off first, since it would scale the low pressures.
struct SOptions : CReductionOptions {
  bool transpiration = true;
  bool smoothing = false;
  bool GetThermalTranspiration() const override { return transpiration; }
  double GetTranspirationDiameter() const override { return 0.01; }
  bool GetSmoothing() const override { return smoothing; }
};

// Writes the values as a Python list literal, such as [1,10,]; Python accepts the trailing comma.
std::string List(const std::vector<double>& values) {
  std::ostringstream out;
  // Seventeen significant digits are enough for a double to be read back as the same value, so the
  // script computes on the same inputs as the code under test.
  out.precision(17);
  out << "[";
  for (double v : values) out << v << ",";
  return out.str() + "]";
}

// Reading stops at the first token that is not a number, so a failed script gives a short or empty
// vector rather than an error. Callers must check the size before they index the result.
std::vector<double> PythonValues(const std::string& script) {
  const auto result = testsupport::RunProgram({testsupport::kSystemPython, "-c", script});
  std::istringstream in(result.output);
  std::vector<double> values;
  for (double v; in >> v;) values.push_back(v);
  return values;
}

// Collected data under a product with the given capability: Po 750 mmHg at 77.35 K, cold free space 15
// and warm 25 cm³, nitrogen with a non-ideality factor and a hard-sphere diameter.
class CollectedDataReduction : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProductCaps();
    UseCapability(0x407);
    data.SetSampleInfo(&mass);
    data.SetReportOptions(&options);
    adsorptive.GetProperties().nonIdeality.SetValue(6.6e-5);
    adsorptive.GetProperties().hardSphereDiameter = 3.54;
    adsorptive.SetMnemonic(CStr(u"N2"));  // no adsorptive library here to give the default gas
    data.SetAdsorptive(&adsorptive);
    data.GetPoAndT().SetEnteredPo(750.0);
    data.GetPoAndT().SetBathTemperature(77.35);
    // The cold volume comes first here, whereas GetFreeSpaceValues hands back the warm one first.
    data.GetFreeSpace().SetVolumes(15.0, 25.0);
  }
  void TearDown() override { ClearProductCaps(); }
  // Registers a capability set holding just this flag and makes it current. The name is built from
  // the decimal id, so 0x407 becomes Test1031, and the selection must use the same name as the
  // registration.
  static void UseCapability(uint32_t id) {
    auto caps = std::make_shared<CSubsetOptions>();
    caps->SetFlag(id, 1);
    RegisterProductCaps(CStr(u"Test") + CStr::FromUtf8(std::to_string(id)), caps);
    SelectCurrentProductCaps(CStr(u"Test") + CStr::FromUtf8(std::to_string(id)));
  }
  // Point i takes p[i] and q[i], so q must be at least as long as p. Only the stored input is
  // written; the reduced columns need a RecomputePoints afterwards.
  void SetPoints(const std::vector<double>& p, const std::vector<double>& q) {
    for (uint32_t i = 0; i < p.size(); ++i) data.SetPoint(i, p[i], q[i], static_cast<uint16_t>(i), true);
  }
  // As the tests use them, column 1 is the relative pressure, 2 the dosed quantity, 3 the pressure
  // after correction or smoothing, 4 the quantity adsorbed per gram, and 5 onwards the
  // composition.
  double Column(uint32_t point, int column) const {
    return data.GetPressureTable().GetPointTable().GetPoint(point).GetValue(column);
  }

  CGasAdsCollectedData data{static_cast<CCoordSubset*>(nullptr)};
  CAdsorptiveDataSubset adsorptive{static_cast<CCoordSubset*>(nullptr), 320, CStr(u"N2")};
  SMass mass;
  SOptions options;
};

// The tube method takes the sample tube's zone volumes less the sample's volume (mass 0.5, density
// taken as 1), at the analysis temperature of the Po source; the run's own tube record answers the
// own-tube calculation.
TEST_F(CollectedDataReduction, FreeSpaceFromTheSampleTube) {
  CSampleTube tube(nullptr);
  CSampleTubeData& d = tube.GetData();
  d.tubeType = CSampleTubeData::kTypeK610;
  // Selects entry 1 of both stem volume tables, which is why only that entry is filled below. The
  // cold zone is then 3 + 6 = 9 cm³ and the ambient zone 10 + 4 = 14 cm³.
  d.stemSize = 1;
  d.optionFlag2 = 1;  // no extra volumes
  d.tubeVolume = DSampleTubeVolume(3.0);
  d.systemData.ambientVolume = DSampleTubeVolume(10.0);
  d.systemData.ambientStemVolume[1] = DSampleTubeVolume(4.0);
  d.systemData.coldStemVolume[1] = DSampleTubeVolume(6.0);
  data.SetSampleTube(&tube);
  data.GetFreeSpace().SetMethodCode(4);
  const double t = data.GetAnalysisTemperature();
  ASSERT_GT(t, 0.0);
  // This is 273.15 rounded to single precision and widened again. EXPECT_DOUBLE_EQ allows only a
  // few units in the last place, so a plain 273.15 would not match.
  const double ts = 273.1499938964844;
  double warm = 0.0;
  double cold = 0.0;
  data.GetFreeSpaceValues(false, warm, cold);
  // The sample takes 0.5 cm³ from the cold zone only. Warm is (8.5 + 14) × 273.15 / 298, about
  // 20.62; for the cold value only the 8.5 is taken at the analysis temperature, which at 77.35 K
  // gives about 30.02 + 12.83 = 42.85.
  EXPECT_DOUBLE_EQ(warm, (9.0 - 0.5) * ts / 298.0 + 14.0 * ts / 298.0);
  EXPECT_DOUBLE_EQ(cold, (9.0 - 0.5) * ts / t + 14.0 * ts / 298.0);

  data.SetSampleTube(nullptr);  // without a tube: the entered free spaces
  data.GetFreeSpaceValues(false, warm, cold);
  EXPECT_EQ(warm, 25.0);
  EXPECT_EQ(cold, 15.0);

  CSampleTubeData& own = data.GetOwnTube().GetData();
  own.CopyValues(d);
  own.optionFlag2 = 1;
  data.GetFreeSpace().SetUseOwnTubeData(true);
  const auto po = data.GetPoSource();
  const auto space = data.GetFreeSpace().MakeCalculatedFreeSpace(0.5, 0.0, 0.0075, *po, true);
  // Here the cold zone counts in full, with no sample volume taken off: 9 + 14 = 23, so warm is
  // about 21.08 instead of the 20.62 found with the attached tube.
  EXPECT_DOUBLE_EQ(space->GetWarmFreeSpace(false), 23.0 * ts / 298.0);
  EXPECT_DOUBLE_EQ(space->GetColdFreeSpace(false), 9.0 * ts / t + 14.0 * ts / 298.0);
}

TEST_F(CollectedDataReduction, SimpleModelColumnsEqualTheFormulas) {
  const std::vector<double> p = {1.0, 10.0, 100.0, 700.0};
  const std::vector<double> q = {5.0, 20.0, 60.0, 120.0};
  SetPoints(p, q);
  ASSERT_EQ(data.RecomputePoints(), kReduced);
  // The script repeats the reduction independently. At 100 mmHg x is about 28.66 and the factor f
  // about 0.986, so the corrected pressure is about 98.61 and the relative pressure 0.1315. Once a
  // factor reaches 0.99, that point and the later ones keep their measured pressure. The free
  // space term uses the measured pressure, not the corrected one: (60 - 15 × 100 × 1.0066 / 760) /
  // 0.5, about 116.03.
  const std::vector<double> expected = PythonValues("import math\nP = " + List(p) + "\nQ = " + List(q) + R"(
d, s, ta, tb, po, vc, a, m = 0.01, 3.54, 77.35, 298.0, 750.0, 15.0, 6.6e-5, 0.5
X, done = [], False
for p in P:
    x = s * s * (p * d) * 1000 / ((ta + tb) / 2 * 2.33)
    f = 1 - (1 - math.sqrt(ta / tb)) / ((2.5 * x + 1) / (2 * x + 1) + 0.033 * x * x + 0.245 * x)
    done = done or f >= 0.99
    X.append(p if done else f * p)
for i in range(len(P)):
    print('%.17g %.17g %.17g' % (X[i] / po, X[i], (Q[i] - vc * P[i] * (1 + a * P[i]) / 760) / m))
)");
  // Three numbers for each of the four points; the loop below indexes on that basis.
  ASSERT_EQ(expected.size(), 12u) << "python3 did not run";
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(Column(i, 1), expected[3 * i], 1e-12 * expected[3 * i]) << i;
    EXPECT_NEAR(Column(i, 3), expected[3 * i + 1], 1e-12 * expected[3 * i + 1]) << i;
    // The tolerance is relative, and an adsorbed quantity can be negative when the free space term
    // exceeds the dose, so its size is taken without the sign.
    EXPECT_NEAR(Column(i, 4), expected[3 * i + 2], 1e-12 * std::fabs(expected[3 * i + 2])) << i;
  }
  EXPECT_LT(Column(2, 3), 100.0);  // corrected
  EXPECT_EQ(Column(3, 3), 700.0);  // its factor reached 0.99
}

TEST_F(CollectedDataReduction, StatusesAndAMassNotAboveZero) {
  EXPECT_EQ(data.RecomputePoints(), kReduced);  // an empty table
  SetPoints({10.0, 20.0}, {1.0, 2.0});
  mass.mass = 0.0;
  // A marker value: with a mass of zero the reduction still reports success but must leave this
  // column as it stands.
  data.GetPressureTable().GetPointTable().PointAt(0)->SetValue(4, 9.0);
  EXPECT_EQ(data.RecomputePoints(), kReduced);
  EXPECT_EQ(Column(0, 4), 9.0);  // not divided by 0
  data.GetPoAndT().SetEnteredPo(0.0);
  // Another marker. With Po at zero no relative pressure can be formed, so the old value has to
  // survive and the table must report that it has no valid ones.
  data.GetPressureTable().GetPointTable().PointAt(0)->SetValue(1, -1.0);
  EXPECT_EQ(data.RecomputePoints(), kPoNotPositive);
  EXPECT_EQ(Column(0, 1), -1.0);
  EXPECT_FALSE(data.GetPressureTable().GetPointTable().HasValidRelativePressures());
}

TEST_F(CollectedDataReduction, SmoothingChangesTheReducedPressuresOnly) {
  options.transpiration = false;
  options.smoothing = true;
  SetPoints({10.0, 20.0, 30.0}, {1.0, 2.0, 3.0});
  // The failure status concerns the smoothing alone; the pressures and relative pressures checked
  // next are still reduced.
  EXPECT_EQ(data.RecomputePoints(), kSmoothingFailed);  // too few points for the isotherm smoothing
  EXPECT_EQ(Column(1, 3), 20.0);
  EXPECT_DOUBLE_EQ(Column(1, 1), 20.0 / 750.0);

  double seenPo = 0.0;
  std::vector<std::pair<double, double>> seen;
  // Stands in for the real smoothing: it records what it is given and raises each pressure by 1,
  // so 20 must come back as 21 in column 3.
  CGasAdsCollectedData::SetIsothermSmoother([&](double po, std::vector<std::pair<double, double>>& points) {
    seenPo = po;
    seen = points;
    for (auto& point : points) point.first += 1.0;
    return true;
  });
  EXPECT_EQ(data.RecomputePoints(), kReduced);
  EXPECT_EQ(seenPo, 750.0);
  ASSERT_EQ(seen.size(), 3u);
  // Column 4 is read after the run and still equals what the smoother received, so smoothing
  // leaves the quantities alone.
  EXPECT_DOUBLE_EQ(seen[2].second, Column(2, 4));  // the quantities adsorbed per gram
  EXPECT_EQ(Column(1, 3), 21.0);
  EXPECT_DOUBLE_EQ(Column(1, 1), 20.0 / 750.0);  // from the unsmoothed pressures

  // A smoothing that declines leaves the pressures; an earlier status stands.
  CGasAdsCollectedData::SetIsothermSmoother([](double, std::vector<std::pair<double, double>>& points) {
    // The points are spoiled before false is returned, which shows that a declined result is
    // thrown away. Column 3 returns to 20, not the 21 of the previous run, because each reduction
    // starts from the measured pressure.
    for (auto& point : points) point.first = -1.0;
    return false;
  });
  EXPECT_EQ(data.RecomputePoints(), kSmoothingFailed);
  EXPECT_EQ(Column(1, 3), 20.0);
  data.GetPoAndT().SetEnteredPo(0.0);
  EXPECT_EQ(data.RecomputePoints(), kPoNotPositive);
  // The smoother is set for the class, not for one object, so it would outlast this test. The next
  // test needs the regular smoothing back.
  CGasAdsCollectedData::SetIsothermSmoother(nullptr);
}

// The installed smoothing is the isotherm smoothing of the conditions: the reduced pressures are the
// ones it gives for the reduced points.
TEST_F(CollectedDataReduction, SmoothingRunsTheIsothermSmoothing) {
  options.transpiration = false;
  std::vector<double> p;
  std::vector<double> q;
  for (int i = 0; i < 14; ++i) {
    // The factor cycles through 0.97, 1 and 1.03, giving 5.0925, 10.5, 16.2225, 20.37 and so on.
    // The ripple gives the smoothing something to even out while the pressures still rise.
    p.push_back(750.0 * 0.007 * (i + 1) * (1.0 + 0.03 * ((i % 3) - 1)));
    q.push_back(40.0 + 12.0 * i + 0.5 * i * i);
  }
  SetPoints(p, q);
  // Reduced once without smoothing, so that columns 3 and 4 hold the input the smoothing would
  // receive. The list built from them is smoothed in place.
  ASSERT_EQ(data.RecomputePoints(), kReduced);
  CHVPointList expected;
  for (uint32_t i = 0; i < p.size(); ++i) expected.Add(CHVPoint(Column(i, 3), Column(i, 4)));
  CIsothermSmooth smooth;
  ASSERT_EQ(smooth.Smooth(750.0, expected), 1);

  options.smoothing = true;
  ASSERT_EQ(data.RecomputePoints(), kReduced);
  bool changed = false;
  for (uint16_t i = 0; i < p.size(); ++i) {
    EXPECT_DOUBLE_EQ(Column(i, 3), expected.GetAt(i).GetCoordinate(0)) << i;
    EXPECT_DOUBLE_EQ(Column(i, 1), p[i] / 750.0) << i;
    changed = changed || Column(i, 3) != p[i];
  }
  // Without this, a smoothing that did nothing on either side would pass the comparison.
  EXPECT_TRUE(changed);
}

TEST_F(CollectedDataReduction, UpgradeBelowVersion5KeepsTheOldQuantities) {
  options.transpiration = false;
  SetPoints({50.0, 300.0, 600.0}, {10.0, 30.0, 55.0});
  double warm = 0, cold = 0;
  data.GetFreeSpaceValues(true, warm, cold);
  // Worked out from the columns as they stand before the upgrade, and divided by the mass to be
  // per gram. The upgrade followed by a fresh reduction must give the same quantities, so this has
  // to come first.
  std::vector<double> old;
  for (uint32_t i = 0; i < 3; ++i)
    old.push_back(AdsorbedFromDosedFactor(Column(i, 2), warm, cold, Column(i, 3), 77.35, 6.6e-5, 0.0,
                                          data.GetEffectiveFreeSpaceFactor()) /
                  mass.mass);
  data.UpgradeBelowVersion5();
  data.RecomputePoints();
  for (uint32_t i = 0; i < 3; ++i) EXPECT_NEAR(Column(i, 4), old[i], 1e-9) << i;
}

TEST_F(CollectedDataReduction, IsothermRecordKeepsThePointsUpToTheValley) {
  options.transpiration = false;
  const std::vector<double> relative = {0.1, 0.5, 0.95, 0.94, 0.6, 0.2, 0.3};
  std::vector<double> p;
  for (double r : relative) p.push_back(r * 750.0);
  for (uint16_t count : {3, 4}) {
    SetPoints(p, std::vector<double>(7, 1.0));
    data.GetPressureTable().SetAdsorptionCount(count);
    SIsothermRecord record;
    const SFillResult result = data.FillIsothermRecord(record);
    // With three adsorption points the desorption branch falls to 0.2, and the rise to 0.3 after
    // it is dropped, leaving six. With four, the branch starts at 0.94, past the maximum, and all
    // seven stay.
    EXPECT_EQ(result.m_pointCount, count == 3 ? 6u : 7u);
    EXPECT_EQ(record.m_adsorptionCount, count);
    // The last adsorption point also opens the desorption branch, hence the extra one: 6 - 3 + 1 =
    // 4 for 0.95, 0.94, 0.6 and 0.2.
    EXPECT_EQ(record.m_desorptionCount, result.m_pointCount - count + 1);  // Po point word 0
    EXPECT_EQ(record.m_gasName, CStr(u"N2"));
    EXPECT_DOUBLE_EQ(record.m_analysisTemperature, 77.35);
    EXPECT_DOUBLE_EQ(record.m_hardSphereDiameter, 3.54);
  }
}

TEST_F(CollectedDataReduction, CompositionEqualsScipyNnls) {
  const std::string missing = testsupport::MissingPythonModules({"scipy"});
  if (!missing.empty()) GTEST_SKIP() << missing;
  options.transpiration = false;
  // Components by their peaks (mass, intensity); six of them, so the sixth lands in column 10.
  const std::vector<std::vector<std::pair<double, double>>> peaks = {
      {{28, 80}, {14, 20}},           {{32, 90}, {16, 10}}, {{40, 100}},
      {{44, 70}, {28, 20}, {16, 10}}, {{2, 100}},           {{18, 75}, {17, 25}}};
  CMassSpecList list;
  for (size_t c = 0; c < peaks.size(); ++c) {
    SMassSpecTableEntry entry;
    entry.name = CStr::FromUtf8("C" + std::to_string(c));
    for (uint32_t k = 0; k < peaks[c].size(); ++k) {
      entry.masses.SetAt(k, peaks[c][k].first);
      entry.intensities.SetAt(k, peaks[c][k].second);
    }
    list.Append(entry);
  }
  adsorptive.GetMassSpecList().CopyFrom(list);
  const std::vector<double> masses = {2, 14, 16, 17, 18, 28, 32, 40, 44};
  data.GetMassList() = CDoubleArray(masses);
  const std::vector<std::vector<double>> spectra = {{5, 10, 8, 3, 9, 60, 40, 12, 7}, {1, 2, 30, 1, 2, 10, 70, 3, 1}};
  // One row for each point and one column for each entry of the mass list.
  data.GetMassSpectra().Resize(2, static_cast<uint32_t>(masses.size()));
  for (uint32_t i = 0; i < 2; ++i)
    for (uint32_t j = 0; j < masses.size(); ++j) data.GetMassSpectra().SetAt(i, j, spectra[i][j]);
  SetPoints({10.0, 20.0}, {1.0, 2.0});
  data.RecomputePoints();

  std::string peakList = "[";
  for (const auto& component : peaks) {
    peakList += "[";
    // std::to_string writes 28.000000 where List writes 28. Python treats equal numbers as the
    // same dictionary key, so the lookup by mass still works.
    for (const auto& [m, v] : component) peakList += "(" + std::to_string(m) + "," + std::to_string(v) + "),";
    peakList += "],";
  }
  peakList += "]";
  std::string rows = "[";
  for (const auto& row : spectra) rows += List(row) + ",";
  rows += "]";
  // Each component's intensities are divided by their sum, so the first gives 0.8 at mass 28 and
  // 0.2 at 14. The non-negative fit is scaled to 100 percent only after chi has been summed from
  // the unscaled fit. Chi divides by the measured values, so the spectra must not contain zeros.
  const std::vector<double> expected = PythonValues("import numpy, scipy.optimize\npeaks = " + peakList +
                                                    "\nmasses = " + List(masses) + "\nrows = " + rows + R"(
M = numpy.array([[dict(c).get(m, 0) / sum(v for _, v in c) for c in peaks] for m in masses])
for s in rows:
    x, _ = scipy.optimize.nnls(M, numpy.array(s, dtype=float))
    chi = sum((f - v) ** 2 / v for f, v in zip(M @ x, s))
    x = x * 100 / x.sum()
    print(*['%.17g' % v for v in x[:5]], '%.17g' % chi)
)");
  ASSERT_EQ(expected.size(), 12u);
  // Columns 5 to 9 are compared with the percentages of the first five components and column 10
  // with chi.
  for (uint32_t i = 0; i < 2; ++i)
    for (int c = 0; c < 6; ++c) EXPECT_NEAR(Column(i, 5 + c), expected[6 * i + c], 1e-8) << i << " " << c;

  // A matrix with one row fewer than the points: no composition.
  data.GetMassSpectra().Resize(1, static_cast<uint32_t>(masses.size()));
  data.GetPressureTable().GetPointTable().PointAt(0)->SetValue(10, -7.0);
  data.RecomputePoints();
  EXPECT_EQ(Column(0, 10), -7.0);
}

}  // namespace

namespace {

TEST(CollectedDataLinkedModel, FluidLibraryModelOfTheAdsorptivesGas) {
  namespace fs = std::filesystem;
  testsupport::TempFolder tmp{"linked-"};
  testsupport::CTestDefaults defaults{tmp.Path() / "aldrane.ini"};
  ResetFreeSpaceProfile();
  CGasAdsCollectedData data{static_cast<CCoordSubset*>(nullptr)};
  CAdsorptiveDataSubset adsorptive{static_cast<CCoordSubset*>(nullptr), 320, CStr(u"N2")};
  adsorptive.SetMnemonic(CStr(u"N2"));
  EXPECT_FALSE(data.MakeLinkedCompressibility());  // no adsorptive
  data.SetAdsorptive(&adsorptive);
  data.GetPoAndT().SetBathTemperature(87.3);
  EXPECT_FALSE(data.MakeLinkedCompressibility());  // no fluid library
  EXPECT_EQ(data.GetLinkedCompressibility(), nullptr);
  EXPECT_EQ(data.GetCompressibilitySourceText(), CStr::CStrFromId(6637));

  // The fluid file is put in place only now, because the checks above need a folder without one.
  fs::create_directory(tmp.Path() / "fluids");
  fs::copy_file(fs::path(ALDRANE_SOURCE_DIR) / "resources/fluids/N2.fld", tmp.Path() / "fluids/N2.fld");
  CNISTRefProp binding;
  ASSERT_TRUE(data.MakeLinkedCompressibility(binding));
  ASSERT_NE(data.GetLinkedCompressibility(), nullptr);
  // The data object and the adsorptive share one model, and the adsorptive also keeps the
  // temperature it was made for, here the bath temperature.
  EXPECT_EQ(adsorptive.GetLinkedCompressibility(), data.GetLinkedCompressibility());
  EXPECT_EQ(adsorptive.GetLinkedTemperature(), 87.3);
  EXPECT_EQ(data.GetCompressibilitySourceText().ToUtf8(), "N2  (NIST REFPROP 8.0)");
  EXPECT_GT(data.GetLinkedCompressibility()->CalcCompressibility(760.0, 298.0), 0.99);
  // Reference data use the linked model.
  EXPECT_NE(data.GetCompressibilitySource(), data.GetLinkedCompressibility());
  // Having a linked model is not enough: it becomes the compressibility source only once this
  // model id is chosen.
  data.SetModelId(CStr::CStrFromId(8621));
  EXPECT_EQ(data.GetCompressibilitySource(), data.GetLinkedCompressibility());
  // A model that goes away is no longer the adsorptive's.
  data.SetLinkedCompressibility(nullptr);
  EXPECT_EQ(adsorptive.GetLinkedCompressibility(), nullptr);
}

// Compressibility data without liquid molar volumes: the density conversion factor comes from the fluid
// file of the gas, the liquid molar volume at the temperature over 22414 cm3 STP per mole.
TEST(CollectedDataLinkedModel, DensityFactorWithoutTabulatedLiquidVolumeFromTheFluidFile) {
  namespace fs = std::filesystem;
  testsupport::TempFolder tmp{"density-"};
  testsupport::CTestDefaults defaults{tmp.Path() / "aldrane.ini"};
  ResetFreeSpaceProfile();
  CGasAdsCollectedData data{static_cast<CCoordSubset*>(nullptr)};
  CAdsorptiveDataSubset adsorptive{static_cast<CCoordSubset*>(nullptr), 320, CStr(u"N2")};
  adsorptive.SetMnemonic(CStr(u"N2"));
  // With the correction off, the factor has to come from liquid volume data or the fluid file; the
  // end of the test turns it on again to reach the record's own factor.
  adsorptive.SetCompressibilityCorrection(false);
  EXPECT_EQ(data.GetDensityConversionFactor(77.35), 0.0);  // no adsorptive
  data.SetAdsorptive(&adsorptive);
  EXPECT_EQ(data.GetDensityConversionFactor(77.35), 0.0);  // no liquid volume and no fluid files

  fs::create_directory(tmp.Path() / "fluids");
  fs::copy_file(fs::path(ALDRANE_SOURCE_DIR) / "resources/fluids/N2.fld", tmp.Path() / "fluids/N2.fld");
  CNISTRefProp binding;
  // The expected factor corresponds to about 34.67 cm³ of liquid per mole, 34.67 / 22414. Half a
  // percent is allowed because the fluid file's value need not equal the rounded constant.
  EXPECT_NEAR(data.GetDensityConversionFactor(77.35, &binding), 0.0015468, 0.005 * 0.0015468);
  // A gas the fluid files do not know has none.
  adsorptive.SetMnemonic(CStr(u"Xe"));
  EXPECT_EQ(data.GetDensityConversionFactor(77.35, &binding), 0.0);
  // The record's own factor where the correction is the non-ideality factor.
  adsorptive.SetCompressibilityCorrection(true);
  // The match is exact although the mnemonic is still Xe, so this factor does not depend on
  // finding a fluid file.
  EXPECT_EQ(data.GetDensityConversionFactor(77.35, &binding), 0.0015468);
}

}  // namespace
