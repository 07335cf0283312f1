/*
 * Fills the nominal calibration into a zeroed record, so a field without an assignment here starts
 * at 0.
 */
#include "degas/KTRLayouts.h"

SKTRCalRecord KTRDefaultCalRecord() {
  SKTRCalRecord r{};
  r.pressureZeroOffset = 64424508.0f;
  r.pressureScaleFactor = 4.901698e-06f;
  r.vacuumGaugeA = 252329328.0f;
  r.vacuumGaugeB = 7717519.5f;
  r.vacuumLevel = 0.001f;
  r.vacuumReference = 760.0f;
  r.servoA = 982.0f;
  r.servoB = 4095.0f;
  r.servoC = 64424508.0f;
  r.servoD = 268435456.0f;
  return r;
}
