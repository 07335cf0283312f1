/*
 * Tests the conversions between dosed and adsorbed quantities, between absolute and relative
 * pressures, and the thermal transpiration correction. CVirialGas and CSource stand in for the gas
 * model and for the source of temperatures and saturation pressures, with values simple enough to
 * work out by hand. Most conversions are run forwards and back, and the quantities must return.
 * The others are compared with a formula written out in the test.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "calc/GasConversions.h"
#include "gas/models/FreeSpace.h"
#include "gas/models/GasCompressibilityBase.h"
#include "gas/po/PoAndT.h"

namespace {

// Z = 1 + B·P/T, invalid at the ambient temperature above a pressure when asked.
class CVirialGas : public CGasCompressibilityBase {
 public:
  double CalcCompressibility(double p, double t) override {
    // The limit of 200 separates the two temperatures of CSource: 298.15 can be made invalid,
    // 77.35 cannot. The result −1 marks an invalid Z.
    if (t > 200 && p > m_invalidAbove) return -1;
    return 1 - 0.05 * p / t;
  }
  bool CalcSaturationPressure(double&, double, bool) override { return false; }
  bool CalcSaturationTemperature(double&, double, bool) override { return false; }
  double CalcLiquidMolarVolume(double) override { return 34.7; }
  int32_t GetNumberOfAtoms() override { return 2; }
  double GetMolarMass() override { return 28; }
  double GetCriticalTemperature() override { return 126; }
  double GetCriticalPressure() override { return 25000; }
  double GetTriplePointTemperature() override { return 63; }
  double m_invalidAbove = 1e300;
};

class CSource : public CPoAndT {
 public:
  // Point 3 has no saturation pressure, which makes the division fail there. Other points get 760
  // plus their number, so point 40 has 800.
  double GetPoAt(const uint32_t& ms) const override { return ms == 3 ? 0 : 760 + ms; }
  double GetPo() const override { return 760; }
  double GetAmbientTemperature() const override { return 298.15; }
  double GetAnalysisTemperature() const override { return 77.35; }
};

const std::vector<double> kPressures{1, 50, 200, 500, 750};
const std::vector<double> kQuantities{20, 40, 65, 90, 120};

TEST(GasConversionsTest, SaturationPressure) {
  const CSource source;
  std::vector<double> out;
  // Empty input is a success with empty output.
  EXPECT_TRUE(DivideBySaturationPressure(out, {}, {}, source));
  EXPECT_TRUE(out.empty());
  // 0.5 · 760 = 380 for point 0 and 0.25 · 800 = 200 for point 40.
  EXPECT_TRUE(MultiplyBySaturationPressure(out, {0.5, 0.25}, {0, 40}, source));
  EXPECT_EQ(out, (std::vector<double>{380, 200}));
  // The first two quotients are 760/760 and 761/761. The third point has a zero divisor, so the
  // call returns false and the fourth keeps its 0.
  EXPECT_FALSE(DivideBySaturationPressure(out, {760, 761, 9, 9}, {0, 1, 3, 4}, source));
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(out[3], 0) << "nothing after the failing point is written";
}

// Each conversion and its reverse give the quantities back.
TEST(GasConversionsTest, DosedAndAdsorbedInvert) {
  const CFreeSpace freeSpace(20, 50, 0.3, 0.5);
  const CSource temperatures;
  CVirialGas gas;
  std::vector<double> dosed;
  std::vector<double> back;
  DosedFromAdsorbed(dosed, kQuantities, kPressures, 0.2, freeSpace, 4.5e-5);
  // The return value is the number of points converted, here all five.
  EXPECT_EQ(AdsorbedFromDosed(back, dosed, kPressures, 0.2, freeSpace, 4.5e-5), kQuantities.size());
  for (size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], kQuantities[i], 1e-9) << i;

  // Both directions must use the same gas, temperatures and free space, otherwise the corrections
  // do not cancel.
  DosedFromAdsorbedNonIdeal(dosed, kQuantities, kPressures, 0.2, freeSpace, temperatures, gas);
  AdsorbedFromDosedNonIdeal(back, dosed, kPressures, 0.2, freeSpace, temperatures, gas, 0);
  for (size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], kQuantities[i], 1e-9) << i;

  DosedFromAdsorbedTwoZone(dosed, kQuantities, kPressures, 0.2, freeSpace, temperatures, 4.5e-5, 0.1);
  AdsorbedFromDosedTwoZone(back, dosed, kPressures, 0.2, freeSpace, temperatures, 4.5e-5, 0.1);
  for (size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], kQuantities[i], 1e-9) << i;
}

TEST(GasConversionsTest, InvalidZSwitchesToTheAnalysisTemperatureForGood) {
  const CFreeSpace freeSpace(20, 50, 0.3, 0);
  const CSource temperatures;
  CVirialGas gas;
  // With this limit the points at 1 and 50 have a valid ambient Z, and the one at 200 is the first
  // without.
  gas.m_invalidAbove = 100;
  std::vector<double> switched;
  AdsorbedFromDosedNonIdeal(switched, kQuantities, kPressures, 1, freeSpace, temperatures, gas, 0);
  std::vector<double> p(kPressures);
  // From the third point on both temperatures are the analysis temperature: the free space is all cold.
  for (size_t i = 2; i < p.size(); ++i) {
    // For the point at 200, Z = 1 − 10/77.35 ≈ 0.871, so about 200 · 50 / 0.871 / 760 ≈ 15.1 is
    // taken from the quantity 65.
    const double z = 1 - 0.05 * p[i] / 77.35;
    EXPECT_NEAR(switched[i], kQuantities[i] - p[i] * 50 / z / 760, 1e-9) << i;
  }
  // The point before the switch must not follow the all-cold formula, which shows that the change
  // does not reach back.
  EXPECT_NE(switched[1], kQuantities[1] - p[1] * 50 / (1 - 0.05 * p[1] / 77.35) / 760);
}

TEST(GasConversionsTest, TranspirationFactorAndThreshold) {
  const CSource temperatures;
  std::vector<double> out;
  // A threshold of 2 lies above the factors here, which run from about 0.51 at low pressure
  // towards 1, so the correction stays on.
  TranspirationCorrected(out, {1e-6, 1e-5}, 4, 3.6, temperatures, 2);
  EXPECT_NEAR(out[0] / 1e-6, std::sqrt(77.35 / 298.15), 1e-4) << "√(T1/T2) as P → 0";
  std::vector<double> high;
  // The first point is corrected, but the factor has reached 0.999 by the pressure of 10, so 10
  // and 700 come out exactly as they went in.
  TranspirationCorrected(high, {1e-3, 0.1, 10, 700}, 4, 3.6, temperatures, 0.999);
  EXPECT_LT(high[0], 1e-3);
  EXPECT_EQ(high[3], 700) << "from the point whose factor reached the threshold on, pressures unchanged";
  EXPECT_EQ(high[2], 10);
  TranspirationCorrected(high, {700}, 4, 3.6, temperatures, 2);
  EXPECT_NEAR(high[0] / 700, 1, 1e-3) << "→ 1 at high pressure";
  // A threshold of 0 is met by the first point already, so nothing is corrected.
  TranspirationCorrected(out, {1e-4, 1e-3}, 4, 3.6, temperatures, 0);
  EXPECT_EQ(out, (std::vector<double>{1e-4, 1e-3}));
}

}  // namespace
