/*
 * Checks the sources of a saturation pressure: measured readings, readings shifted to an entered
 * value, an entered value, a bath temperature and the readings of a second gas. They run against a
 * gas with two straight-line curves or a two-point table, so the expected numbers can be worked
 * out by hand. A source turns pressure into temperature on the sublimation curve, and temperature
 * into pressure on the vapour curve first.
 */
#include <memory>

#include <gtest/gtest.h>

#include "gas/models/GasCompressibilityBase.h"
#include "gas/po/EnteredPo.h"
#include "gas/po/MeasuredPo.h"
#include "gas/po/PoFromPsat.h"
#include "gas/po/PsatVsT.h"

namespace {

// Saturation P = 10 T on the vapour curve up to 80 K, 5 T on the sublimation curve.
class CLinearGas : public CGasCompressibilityBase {
 public:
  double CalcCompressibility(double, double) override { return 1.0; }
  bool CalcSaturationPressure(double& p, double t, bool solid) override {
    // Past 80 K the answer is false and p keeps its value, which sends the caller to the other
    // curve.
    if (!solid && t > 80) return false;
    p = (solid ? 5 : 10) * t;
    return true;
  }
  bool CalcSaturationTemperature(double& t, double p, bool solid) override {
    if (failTemperature) return false;
    t = p / (solid ? 5 : 10);
    return true;
  }
  double CalcLiquidMolarVolume(double) override { return 0; }
  int32_t GetNumberOfAtoms() override { return 2; }
  double GetMolarMass() override { return 28; }
  double GetCriticalTemperature() override { return 126; }
  double GetCriticalPressure() override { return 25000; }
  double GetTriplePointTemperature() override { return 63; }
  bool failTemperature = false;
};

}  // namespace

TEST(PoSourcesTest, MeasuredReadingsInterpolateInWholeMinutes) {
  // In whole minutes 60000 is minute 1 of 2, giving 700 + 10 / 2 = 705, while 59999 still counts
  // as minute 0.
  CMeasuredPo po({700, 710}, {0, 120000}, 77.3, 298);
  EXPECT_EQ(po.GetPoAt(60000), 705);
  EXPECT_EQ(po.GetPoAt(59999), 700);
  EXPECT_EQ(po.GetPoAt(120000), 710);
  EXPECT_EQ(po.GetPoAt(500000), 710);
  EXPECT_EQ(po.GetPo(), 705);
  // Both readings fall in minute 0, so there is no span to interpolate over and the first one
  // stands.
  CMeasuredPo sameMinute({700, 710}, {1000, 30000}, 77.3, 298);
  EXPECT_EQ(sameMinute.GetPoAt(20000), 700);
  CMeasuredPo none({}, {}, 77.3, 298);
  EXPECT_EQ(none.GetPo(), 0);
  EXPECT_EQ(none.GetPoAt(0), 0);
}

TEST(PoSourcesTest, AdjustedShiftsEveryReadingToTheEnteredPo) {
  CLinearGas gas;
  // The reading at 60000 is 710, so each reading moves up by 50 and the mean becomes 760.
  CAdjustedPo po({700, 710, 720}, {0, 60000, 120000}, 760, 60000, gas, 298);
  EXPECT_EQ(po.GetPoAt(60000), 760);
  EXPECT_EQ(po.GetReadings()[0], 750);
  EXPECT_DOUBLE_EQ(po.GetAnalysisTemperature(), 760.0 / 5);  // from the shifted mean, solid branch
}

TEST(PoSourcesTest, EnteredAndFromTemperature) {
  CLinearGas gas;
  CEnteredPo entered(760, gas, 298);
  EXPECT_EQ(entered.GetAnalysisTemperature(), 152);
  EXPECT_EQ(entered.GetPoAt(123456), 760);
  gas.failTemperature = true;
  EXPECT_EQ(CEnteredPo(760, gas, 298).GetAnalysisTemperature(), 0);

  CPsatVsT table;
  table.Add(700, 76.8);
  table.Add(760, 77.4);
  // 600 lies below the table, so its lowest temperature is used.
  EXPECT_EQ(CEnteredPo(600, table, 298).GetAnalysisTemperature(), 76.8);

  EXPECT_EQ(CPoFromT(77, gas, 298).GetPo(), 770);
  EXPECT_EQ(CPoFromT(90, gas, 298).GetPo(), 450);  // past the vapour curve: the sublimation curve
  EXPECT_EQ(CPoFromT(80, table, 298).GetPo(), 760);
  EXPECT_EQ(CPoFromT(80, table, 298).GetAmbientTemperature(), 298);
}

TEST(PoSourcesTest, FromPsatOfASecondGas) {
  CLinearGas poGas;
  CLinearGas analysisGas;
  // 500 / 5 gives 100 K.
  CPoFromPsat po({500}, {0}, &poGas, &analysisGas, 298);
  EXPECT_EQ(po.GetAnalysisTemperature(), 100);
  EXPECT_EQ(po.GetBathTemperatureAt(0), 100);
  EXPECT_EQ(po.GetPo(), 500);  // 100 K is past the vapour curve: 5 T
  CPoFromPsat nothing({500}, {0}, static_cast<CGasCompressibilityBase*>(nullptr), nullptr, 298);
  EXPECT_EQ(nothing.GetPo(), 0);
  EXPECT_EQ(nothing.GetAnalysisTemperature(), 0);
}
