#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fluid/Fluid.h"
#include "platform/fluid/FluidFile.h"

namespace {

using platform::fluid::EvaluateResidual;
using platform::fluid::Fluid;
using platform::fluid::FluidEquation;

const std::vector<std::string> kGases = {"N2", "Ar", "Kr", "CO2", "He", "O2"};

FluidEquation Load(const std::string& stem) {
  FluidEquation equation;
  std::string error;
  const std::string path = std::string(ALDRANE_SOURCE_DIR) + "/resources/fluids/" + stem + ".fld";
  EXPECT_TRUE(platform::fluid::ReadFluidFile(path, equation, error)) << stem << ": " << error;
  return equation;
}

// g / (R T) less its temperature-only part.
double ReducedGibbs(const FluidEquation& eq, double temperature, double density) {
  const double delta = density / eq.reducingDensity;
  const auto r = EvaluateResidual(eq, eq.reducingTemperature / temperature, delta);
  return r.a + delta * r.ad + std::log(delta);
}

struct Published {
  std::string gas;
  double temperature;  // K
  double pressure;     // kPa
  double liquid = 0;   // kg/m3, where the paper gives it
  double vapour = 0;
};

// Normal boiling points and saturation states the equations' papers give.
TEST(FluidTest, SaturationMatchesThePublishedStates) {
  const Published cases[] = {
      {"N2", 77.355, 101.325},                 // normal boiling point
      {"Ar", 87.302, 101.325},                 // normal boiling point
      {"CO2", 273.15, 3485.1, 927.43, 97.65},  // vapour pressure at 0 degrees Celsius
      {"CO2", 216.592, 517.95},                // triple point
      {"O2", 90.188, 101.325},                 // normal boiling point
  };
  for (const Published& c : cases) {
    SCOPED_TRACE(c.gas);
    const Fluid fluid(Load(c.gas));
    const auto byPressure = fluid.SaturationAtPressure(c.pressure);
    ASSERT_TRUE(byPressure);
    EXPECT_NEAR(byPressure->temperature, c.temperature, 1e-3);
    const auto byTemperature = fluid.SaturationAtTemperature(c.temperature);
    ASSERT_TRUE(byTemperature);
    EXPECT_NEAR(byTemperature->pressure / c.pressure, 1, 1e-4);
    if (c.liquid > 0) {
      const double molarMass = fluid.Equation().molarMass;
      EXPECT_NEAR(byTemperature->liquidDensity * molarMass / c.liquid, 1, 1e-4);
      EXPECT_NEAR(byTemperature->vapourDensity * molarMass / c.vapour, 1, 1e-4);
    }
  }
}

// From the triple point to just below the critical point both phases have one pressure and one Gibbs energy,
// and the pressure leads back to the temperature.
TEST(FluidTest, CoexistingPhasesHaveEqualPressureAndGibbsEnergy) {
  for (const std::string& gas : kGases) {
    SCOPED_TRACE(gas);
    const Fluid fluid(Load(gas));
    const FluidEquation& eq = fluid.Equation();
    for (double f : {0.0, 0.1, 0.3, 0.5, 0.7, 0.9, 0.97, 0.995}) {
      const double t = eq.tripleTemperature + f * (eq.criticalTemperature - eq.tripleTemperature);
      SCOPED_TRACE(t);
      const auto sat = fluid.SaturationAtTemperature(t);
      ASSERT_TRUE(sat);
      EXPECT_GT(sat->liquidDensity, sat->vapourDensity);
      EXPECT_NEAR(fluid.Pressure(t, sat->liquidDensity) / sat->pressure, 1, 1e-7);
      EXPECT_NEAR(ReducedGibbs(eq, t, sat->liquidDensity), ReducedGibbs(eq, t, sat->vapourDensity), 1e-9);
      const auto back = fluid.SaturationAtPressure(sat->pressure);
      ASSERT_TRUE(back);
      EXPECT_NEAR(back->temperature, t, 1e-6 * t);
    }
    // Up to the critical point the curve goes on rising.
    double previous = 0;
    for (double e : {1e-3, 1e-4, 1e-5, 1e-6, 1e-8, 0.0}) {
      const auto sat = fluid.SaturationAtTemperature(eq.criticalTemperature * (1 - e));
      ASSERT_TRUE(sat) << e;
      EXPECT_GE(sat->pressure, previous);
      EXPECT_GE(sat->liquidDensity, sat->vapourDensity);
      previous = sat->pressure;
    }
    EXPECT_NEAR(previous, eq.criticalPressure, 1e-3 * eq.criticalPressure);
    EXPECT_FALSE(fluid.SaturationAtTemperature(eq.tripleTemperature * 0.99));
    EXPECT_FALSE(fluid.SaturationAtTemperature(eq.criticalTemperature * 1.001));
    EXPECT_FALSE(fluid.SaturationAtPressure(eq.criticalPressure * 1.001));
  }
}

TEST(FluidTest, CompressibilityTendsToOneAsPressureFalls) {
  for (const std::string& gas : kGases) {
    SCOPED_TRACE(gas);
    const Fluid fluid(Load(gas));
    const FluidEquation& eq = fluid.Equation();
    const double cold = eq.tripleTemperature + 0.2 * (eq.criticalTemperature - eq.tripleTemperature);
    const double coldPressure = fluid.SaturationAtTemperature(cold)->pressure;
    for (double t : {cold, 273.15, 800.0}) {
      double previous = HUGE_VAL;
      for (double p : {coldPressure, 1.0, 1e-2, 1e-5}) {
        const auto rho = fluid.VapourDensity(t, p);
        ASSERT_TRUE(rho) << t << " K " << p << " kPa";
        EXPECT_NEAR(fluid.Pressure(t, *rho) / p, 1, 1e-11);
        const double z = fluid.Compressibility(t, *rho);
        EXPECT_LE(std::abs(z - 1), std::abs(previous - 1) + 1e-15);
        previous = z;
      }
      EXPECT_NEAR(previous, 1, 1e-6);
    }
  }
}

// Z of the dilute gases against their second virial coefficients.
TEST(FluidTest, CompressibilityMatchesTheSecondVirialCoefficient) {
  struct Case {
    std::string gas;
    double temperature, pressure, z;
  };
  const Case cases[] = {
      {"N2", 300, 100, 0.99982},       // B = -4.5 cm3/mol
      {"He", 77.35, 101.325, 1.0018},  // B = 11.7 cm3/mol
      {"CO2", 273.15, 101.325, 0.9933},
      {"Ar", 273.15, 101.325, 0.9990},
  };
  for (const Case& c : cases) {
    const Fluid fluid(Load(c.gas));
    const auto rho = fluid.VapourDensity(c.temperature, c.pressure);
    ASSERT_TRUE(rho) << c.gas;
    EXPECT_NEAR(fluid.Compressibility(c.temperature, *rho), c.z, 1.5e-4) << c.gas;
  }
}

// Above the vapour spinodal there is no vapour root; the liquid's density is not answered in its place.
TEST(FluidTest, NoVapourRootInTheCompressedLiquid) {
  const Fluid fluid(Load("N2"));
  EXPECT_FALSE(fluid.VapourDensity(77.0, 2000.0));
  EXPECT_FALSE(fluid.VapourDensity(77.0, 0.0));
  EXPECT_FALSE(fluid.VapourDensity(0.0, 100.0));
  EXPECT_TRUE(fluid.VapourDensity(300.0, 100000.0));  // supercritical, dense
}

TEST(FluidTest, DensityDerivativesMatchFiniteDifferences) {
  for (const std::string& gas : kGases) {
    SCOPED_TRACE(gas);
    const FluidEquation eq = Load(gas);
    for (double tau : {0.5, 0.98, 1.0001, 1.6}) {
      for (double delta : {1e-3, 0.3, 0.97, 1.02, 2.4}) {
        const double h = 1e-5 * delta;
        const auto r = EvaluateResidual(eq, tau, delta);
        const auto up = EvaluateResidual(eq, tau, delta + h), down = EvaluateResidual(eq, tau, delta - h);
        const double scale = 1 + std::abs(r.ad) + std::abs(r.add);
        EXPECT_NEAR((up.a - down.a) / (2 * h), r.ad, 1e-6 * scale) << tau << " " << delta;
        EXPECT_NEAR((up.ad - down.ad) / (2 * h), r.add, 1e-5 * scale) << tau << " " << delta;
      }
    }
  }
}

// The solid branch is the published sublimation curve where the fluid has one; no value is made up
// below the triple point of a fluid without it.
TEST(FluidTest, SolidBranchFollowsTheSublimationCurveOnly) {
  const Fluid co2(Load("CO2"));
  const auto dryIce = co2.SaturationAtTemperature(194.686, true);  // sublimation point at 1 atm
  ASSERT_TRUE(dryIce);
  EXPECT_NEAR(dryIce->pressure / 101.325, 1, 1e-3);
  EXPECT_EQ(dryIce->liquidDensity, 0);
  const auto back = co2.SaturationAtPressure(101.325, true);
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->temperature, 194.686, 0.02);
  EXPECT_FALSE(co2.SaturationAtPressure(101.325, false));

  const Fluid argon(Load("Ar"));
  const auto solid = argon.SaturationAtTemperature(77.35, true);
  ASSERT_TRUE(solid);
  EXPECT_NEAR(solid->pressure, 26.6, 0.5);
  EXPECT_FALSE(argon.SaturationAtTemperature(77.35, false));
  // Above the triple point the solid flag changes nothing.
  EXPECT_EQ(argon.SaturationAtTemperature(90, true)->pressure, argon.SaturationAtTemperature(90, false)->pressure);

  const Fluid krypton(Load("Kr"));
  EXPECT_FALSE(krypton.SaturationAtTemperature(77.35, true));
  EXPECT_FALSE(krypton.SaturationAtTemperature(77.35, false));
  EXPECT_FALSE(krypton.SaturationAtPressure(1.0, true));
}

}  // namespace
