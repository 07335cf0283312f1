#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "sample/IsothermTextHeader.h"

namespace {

using namespace NIsothermText;

struct SHeaderCase {
  const char* text;
  bool found;
  int pressure;
  int quantity;
};

class IsothermTextHeader : public ::testing::TestWithParam<SHeaderCase> {};

TEST_P(IsothermTextHeader, Case) {
  const SHeaderCase& c = GetParam();
  std::istringstream in(c.text);
  const SHeader header = FindIsothermHeader(in);
  EXPECT_EQ(header.m_found, c.found) << c.text;
  if (!c.found) return;
  EXPECT_EQ(header.m_pressure, c.pressure);
  EXPECT_EQ(header.m_quantity, c.quantity);
  double x = 0;
  in >> x;  // the stream stands at the first data line
  EXPECT_EQ(x, 0.5) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsothermTextHeader,
    ::testing::Values(
        SHeaderCase{"Relative Pressure, Quantity Adsorbed (cm3/g)\n0.5 1\n", true, kRelative, kCm3PerGram},
        SHeaderCase{"Relative Pressure, Quantity Adsorbed (cm3/g)\n0.5 1\nAbsolute\n", false, 0, 0},
        SHeaderCase{"Absolute Pressure (mmHg), Quantity Adsorbed (mmol/g)\n0.5 1\n", true, kMmHg, kMmolPerGram},
        SHeaderCase{"Absolute Pressure (MMHG), Quantity (cm3/g)\n0.5 1\n", true, kMmHg, kCm3PerGram},
        SHeaderCase{"Absolute Pressure (kPa) Quantity (cm\xC2\xB3/g)\r\n0.5 1\r\n", true, kKPa, kCm3PerGram},
        SHeaderCase{"Absolute Pressure (mbar) Quantity (cm\xB3/g)\n0.5 1\n", true, kMbar, kCm3PerGram},
        SHeaderCase{"Absolute Pressure (mmHg)\n(cm3/g)\n0.5 1\n", false, 0, 0},          // quantity on a later line
        SHeaderCase{"Quantity (cm3/g) Absolute Pressure (mmHg)\n0.5 1\n", false, 0, 0},  // pressure after quantity
        SHeaderCase{"Absolute Pressure (mmHg) (cm3/g) (mmol/g)\n0.5 1\n", false, 0, 0},
        SHeaderCase{"Absolute Pressure (mmHg) (cm3/g) (cm\xC2\xB3/g)\n0.5 1\n", false, 0, 0},
        SHeaderCase{"relative pressure (cm3/g)\n0.5 1\n", false, 0, 0},  // lower-case r is not found
        SHeaderCase{"Pressure (mmHg) (cm3/g)\n0.5 1\n", false, 0, 0}));  // a unit needs "Absolute"

TEST(IsothermTextUnits, NistFactorsAndMolarVolume) {
  EXPECT_DOUBLE_EQ(QuantityToCm3PerGram(1.0, kMmolPerGram), 22.414);
  EXPECT_DOUBLE_EQ(QuantityToCm3PerGram(2.5, kCm3PerGram), 2.5);
  EXPECT_DOUBLE_EQ(PressureToMmHg(0.133322387415, kKPa), 1.0);
  EXPECT_DOUBLE_EQ(PressureToMmHg(1013.25, kMbar), 101325.0 / 133.322387415);
  EXPECT_DOUBLE_EQ(PressureToMmHg(101.325, kKPa), 101325.0 / 133.322387415);
  EXPECT_DOUBLE_EQ(PressureToMmHg(0.3, kRelative), 0.3);
}

}  // namespace
