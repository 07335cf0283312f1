/*
 * Checks the gas law functions that turn dosed into adsorbed quantities and back, by way of the
 * gas held in the free space. That gas is split into a cold share and a share at ambient
 * temperature, and its amount is corrected either by a compressibility Z or by linear factors.
 * CFixedZ supplies a constant Z, so the expected values can be written out by hand. Further cases
 * cover the pressure ratio between the zones, the calculated free space and the round trip through
 * both directions.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "gas/models/FreeSpace.h"
#include "gas/models/GasCompressibilityBase.h"
#include "gas/models/GasLaw.h"
#include "gas/po/EnteredPo.h"

namespace {

// Answers the same Z at any pressure and temperature. Its saturation calls fail, so no result here
// can depend on a saturation curve.
class CFixedZ : public CGasCompressibilityBase {
 public:
  explicit CFixedZ(double z) : m_z(z) {}
  double CalcCompressibility(double, double) override { return m_z; }
  bool CalcSaturationPressure(double&, double, bool) override { return false; }
  bool CalcSaturationTemperature(double&, double, bool) override { return false; }
  double CalcLiquidMolarVolume(double) override { return 0; }
  int32_t GetNumberOfAtoms() override { return 1; }
  double GetMolarMass() override { return 4; }
  double GetCriticalTemperature() override { return 5; }
  double GetCriticalPressure() override { return 1700; }
  double GetTriplePointTemperature() override { return 2; }

 private:
  double m_z;
};

// This is 273.15 as a single-precision float holds it, so it does not cancel exactly against a
// 273.15 written as a double.
constexpr double kTs = 273.1499938964844;

}  // namespace

TEST(GasLawTest, ColdZoneShareAndInvalidZ) {
  // The share is (50 - 20) / (1 - 77.35 / 298) = 40.5167; the remaining 9.4833 is at ambient
  // temperature.
  double e = ColdZoneShare(20, 50, 298, 77.35);
  EXPECT_NEAR(e, 40.5167, 1e-4);
  EXPECT_NEAR(50 - e, 9.4833, 1e-4);
  // Nearly equal temperatures would divide by almost zero, so the whole free space counts as cold.
  EXPECT_EQ(ColdZoneShare(20, 50, 77.35, 77.35 + 1e-7), 50);
  // A warm free space larger than the cold one would give a negative share, which is cut to 0.
  EXPECT_EQ(ColdZoneShare(60, 50, 298, 77.35), 0);

  CFixedZ invalid(-1);
  // An invalid Z of -1 is replaced by 1, the ideal gas, and does not turn the volume negative.
  EXPECT_DOUBLE_EQ(GasVolumeAtSTP(760, 10, 273.15, invalid), 760 * 10 / 273.15 * kTs / 760);
  CFixedZ z(0.5);
  EXPECT_DOUBLE_EQ(FreeSpaceGasZ(20, 50, 760, 298, 298, z), 760 / kTs * (50 / 0.5) * kTs / 760);
  double h = FreeSpaceGasZ(20, 50, 100, 298, 77.35, z);
  // With 0 as its last argument the function subtracts only the free-space gas. An invalid Z
  // switches that argument off as well, even at 1e6.
  EXPECT_EQ(AdsorbedFromDosedZ(10, 20, 50, 100, 298, 77.35, z, 0), 10 - h);
  EXPECT_EQ(AdsorbedFromDosedZ(10, 20, 50, 100, 298, 77.35, invalid, 1e6),
            10 - FreeSpaceGasZ(20, 50, 100, 298, 77.35, invalid));
  EXPECT_DOUBLE_EQ(
      DosedFromAdsorbedZ(AdsorbedFromDosedZ(10, 20, 50, 100, 298, 77.35, z, 0), 20, 50, 100, 298, 77.35, z), 10);
}

TEST(GasLawTest, FactorFormsAndTheirThreshold) {
  double at170 = FreeSpaceGasFactor(20, 50, 100, 170.0, 1e-4, 0.2, 0.3);
  double e = ColdZoneShare(20, 50, 298, 170.0);
  // Up to and including 170 the last two factors apply, 0.8 being 1 - 0.2. Above 170 they drop
  // out, so the result jumps from about 3.90 to 6.67. The ambient temperature is not a parameter;
  // the share is taken at 298.
  EXPECT_DOUBLE_EQ(at170, (e * 100 * 1e-4 * 0.8 + (50 - e * 0.3)) * 100 / 760);
  double above = FreeSpaceGasFactor(20, 50, 100, 170.1, 1e-4, 0.2, 0.3);
  double e2 = ColdZoneShare(20, 50, 298, 170.1);
  EXPECT_DOUBLE_EQ(above, (e2 * 100 * 1e-4 + 50) * 100 / 760);
  EXPECT_DOUBLE_EQ(TwoZoneAdsorbed(5, 20, 50, 100, 77, 1e-4, 0.2, 0.3),
                   5 - FreeSpaceGasFactor(20, 50, 100, 77, 1e-4, 0.2, 0.3));
  EXPECT_DOUBLE_EQ(AdsorbedFromDosedSimple(5, 40, 760, 1e-4), 5 - (760 * 1e-4 + 1) * 40);
  EXPECT_DOUBLE_EQ(DosedFromAdsorbedSimple(AdsorbedFromDosedSimple(5, 40, 760, 1e-4), 40, 760, 1e-4), 5);
}

TEST(GasLawTest, ColdZonePressureLimits) {
  double f = 0;
  EXPECT_EQ(ColdZonePressure(0, 1, 1, 77, 298, &f), 0);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(ColdZonePressure(5, 1, 1, 298, 298, &f), 5);
  // At very low pressure the ratio tends to the square root of the temperature ratio, about 0.508;
  // at high pressure it tends to 1.
  ColdZonePressure(1e-9, 1, 1, 77, 298, &f);
  EXPECT_NEAR(f, std::sqrt(77.0 / 298), 1e-6);
  ColdZonePressure(1e6, 1, 1, 77, 298, &f);
  EXPECT_NEAR(f, 1, 1e-6);
}

TEST(GasLawTest, CalculatedFreeSpaceLessTheSampleVolume) {
  CEnteredPo source(760, 77.35, 298);
  CCalculatedFreeSpace none(source, 20, 50, 0, 2.5, 0.1, 3);
  EXPECT_EQ(none.GetWarmFreeSpace(false), 20);
  // With true the last constructor argument, 3, is added to the cold value.
  EXPECT_EQ(none.GetColdFreeSpace(true), 53);
  CCalculatedFreeSpace sample(source, 20, 50, 1.0, 2.0, 0.1, 3);
  // The sample takes up 1.0 / 2.0 = 0.5, converted to standard temperature: about 0.458 at 298 and
  // 1.766 at 77.35.
  EXPECT_DOUBLE_EQ(sample.GetWarmFreeSpace(false), 20 - 0.5 * kTs / 298);
  EXPECT_DOUBLE_EQ(sample.GetColdFreeSpace(false), 50 - 0.5 * kTs / 77.35);
  CEnteredPo failed(760, 0.0, 298);  // a failed model's analysis temperature
  CCalculatedFreeSpace guarded(failed, 20, 50, 1.0, 2.0, 0.1, 0);
  // A temperature of 0 would divide by zero, so the sample correction is left out.
  EXPECT_EQ(guarded.GetColdFreeSpace(false), 50);
}

TEST(GasLawTest, ModelsBothWaysUndoEachOther) {
  CFixedZ z(0.9);
  using enum EGasLawDirection;
  // With the liquid-volume divisor the way back still gives the dosed quantity.
  const double adsorbed = CompressibilityModelQuantities(AdsorbedFromDosed, 10, 20, 50, 400, 298, 77.35, z, 2e3);
  // Shows that the divisor has an effect; otherwise the round trip below would prove nothing about
  // it.
  EXPECT_NE(adsorbed, AdsorbedFromDosedZ(10, 20, 50, 400, 298, 77.35, z, 0));
  EXPECT_DOUBLE_EQ(CompressibilityModelQuantities(DosedFromAdsorbed, adsorbed, 20, 50, 400, 298, 77.35, z, 2e3), 10);
  EXPECT_DOUBLE_EQ(CompressibilityModelQuantities(DosedFromAdsorbed, 3, 20, 50, 400, 298, 77.35, z),
                   DosedFromAdsorbedZ(3, 20, 50, 400, 298, 77.35, z));
  // 170.0 and 170.1 lie on both sides of the threshold, so both forms have to be undone.
  for (double t : {77.0, 170.0, 170.1, 273.0}) {
    const double a = FreeSpaceModelTempCorrected(AdsorbedFromDosed, 5, 20, 50, 100, t, 1e-4, 0.2, 0.3);
    EXPECT_DOUBLE_EQ(a, AdsorbedFromDosedFactor(5, 20, 50, 100, t, 1e-4, 0.2, 0.3)) << t;
    EXPECT_DOUBLE_EQ(FreeSpaceModelTempCorrected(DosedFromAdsorbed, a, 20, 50, 100, t, 1e-4, 0.2, 0.3), 5) << t;
  }
}
