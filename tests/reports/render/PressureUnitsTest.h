// Fixture base of the tests that render values: the "C" number locale with pressures in mmHg before and
// after each test.
#pragma once

#include <gtest/gtest.h>

#include "foundation/numbers/UnitSelection.h"
#include "platform/text/Locale.h"

class CPressureUnitsTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    platform::locale::SetNumberLocaleByName("C");
    GetUnitSelection_GasPressure()->Select(34);
  }
};
